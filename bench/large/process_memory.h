// The process's memory as the kernel counts it (/proc/self/status), for the benchmarks' memory
// figures: each in bytes, 0 where the system does not tell.
#pragma once
#include <cstddef>

namespace bench_large {

inline constexpr double kMiB = 1024.0 * 1024.0;

// The anonymous resident memory (RssAnon): the heap and the pages the row pools map for
// themselves, which the heap's own figures do not see.
size_t AnonymousBytes();
// The resident memory (VmRSS).
size_t ResidentBytes();
// The peak of resident memory (VmHWM) since the last ResetPeak.
size_t PeakResidentBytes();
// Starts a new peak of resident memory at the present figure; false where the system does not let
// it (PeakResidentBytes then stays the peak since the process started).
bool ResetPeak();

}  // namespace bench_large
