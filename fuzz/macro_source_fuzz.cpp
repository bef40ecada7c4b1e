// A macro source: whatever the compiler accepts, it must write as a compiled file that the
// interpreter loads, and that file must run (a bounded number of statements) without a crash.
#include "fuzz_support.h"
#include "macro_run.h"
#include "macrotool/core/compile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string path = fuzz::WriteInput(u"in.kms", data, size);
  CMyCompile compiler;
  if (compiler.LoadSource(path) != 0 || compiler.Compile() != 0) return 0;
  const std::u16string out = fuzz::PathOf(u"out.kmc");
  if (compiler.SaveMacroFile(out) != 0) fuzz::Fail("an accepted source was not written");
  CMyMacro macro;
  if (macro.LoadFile(out) != 0) fuzz::Fail("the interpreter refuses what the compiler wrote");
  fuzz::RunBounded(macro);
  return 0;
}
