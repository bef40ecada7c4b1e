// A compiled macro file from outside: loaded, and when it loads, run for a bounded number of
// statements.
#include "fuzz_support.h"
#include "macro_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string path = fuzz::WriteInput(u"in.kmc", data, size);
  CMyMacro macro;
  if (macro.LoadFile(path) == 0) fuzz::RunBounded(macro);
  return 0;
}
