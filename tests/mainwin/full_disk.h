// Running part of a test as on a full disk, in this process so that the window's own messages can
// be looked at afterwards.
#pragma once
#include <sys/resource.h>

#include <csignal>
#include <functional>

namespace mainwin_test {

// Runs write() with every write beyond the first 64 bytes of a file failing; the limit and the
// signal are put back afterwards. False (write() not run) when the limit could not be set.
inline bool OnFullDisk(const std::function<void()>& write) {
  struct rlimit old;
  if (getrlimit(RLIMIT_FSIZE, &old) != 0) return false;
  struct rlimit small = old;
  small.rlim_cur = 64;
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  const bool limited = setrlimit(RLIMIT_FSIZE, &small) == 0;
  if (limited) write();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  return limited;
}

}  // namespace mainwin_test
