#include "bench/large/process_memory.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace bench_large {
namespace {

// The figure of the status line that starts with the key (given in kB there).
size_t StatusBytes(const char* key) {
  std::ifstream status("/proc/self/status");
  const std::string prefix(key);
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return size_t(std::strtoull(line.c_str() + prefix.size(), nullptr, 10)) * 1024;
  }
  return 0;
}

}  // namespace

size_t AnonymousBytes() { return StatusBytes("RssAnon:"); }
size_t ResidentBytes() { return StatusBytes("VmRSS:"); }
size_t PeakResidentBytes() { return StatusBytes("VmHWM:"); }
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.close();
  return !clear.fail();
}

}  // namespace bench_large
