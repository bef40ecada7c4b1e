// Helpers of the file-layer tests: a fresh temporary folder and whole-file bytes.
#pragma once
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/base/files.h"
#include "platform/base/text.h"
#include "test_child.h"

namespace filetest {

inline std::u16string MakeTempDir() {
  std::string t = plat::ToUtf8(plat::TempFolder()) + "kavfileXXXXXX";
  char* d = mkdtemp(t.data());
  return plat::FromUtf8(d ? d : "/tmp") + u"/";
}

inline void WriteBytes(const std::u16string& path, const std::string& bytes) {
  plat::File f;
  if (f.Open(path, plat::File::CreateAlways)) f.Write(bytes.data(), bytes.size());
}

// Reads past any lock, so a test can look at a file while a writer holds it.
inline std::string ReadBytes(const std::u16string& path) {
  std::ifstream in(plat::ToUtf8(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs run() in a child process that may write no file beyond limit bytes, forked once this
// process has no other thread, and ended after seconds; the child's wait status (-1 when no child
// could be made), exit code 0 when run() returned true. A write past the limit fails as on a full
// disk, or, with killed, ends the child there as a crash mid-save would.
template <class Run>
int RunUnderFileSizeLimit(rlim_t limit, Run run, bool killed = false, unsigned seconds = 120) {
  return testchild::ForkAlone(
      [&] {
        ::signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
        rlimit cap{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &cap);
        // A child killed at the limit would otherwise dump core where core dumps are on: a copy of
        // the test's memory written for every stop of every sweep, which nothing reads.
        rlimit nocore{0, 0};
        ::setrlimit(RLIMIT_CORE, &nocore);
        ::_exit(run() ? 0 : 1);
      },
      seconds);
}

// Runs run() under the file-size limit, its writes failing midway as on a full disk; true when
// run() returned true there.
template <class Run>
bool UnderFileSizeLimit(rlim_t limit, Run run) {
  const int status = RunUnderFileSizeLimit(limit, run);
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs run() in a child process, forked once this process has no other thread, that is killed
// after seconds; true when it returned true in time. A read that waits on a FIFO or a device
// fails the test instead of hanging it. (A test process with other threads, Qt's for one, runs
// such a part in a fresh process instead: testchild::PassesInFreshProcess.)
template <class Run>
bool FinishesWithin(unsigned seconds, Run run) {
  const int status = testchild::ForkAlone([&] { ::_exit(run() ? 0 : 1); }, seconds);
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A FIFO at path (nobody writes to it: opening it for reading in the ordinary way waits forever).
inline bool MakeFifo(const std::u16string& path) { return ::mkfifo(plat::ToUtf8(path).c_str(), 0600) == 0; }

// UTF-16LE bytes of a text.
inline std::string Utf16Bytes(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) {
    out += char(c & 0xFF);
    out += char(c >> 8);
  }
  return out;
}

}  // namespace filetest
