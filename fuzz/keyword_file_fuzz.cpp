// The macro keyword file as both programs read it: KavEd's keyword lookup and KavMacro's editor.
// The editor's save of what it read must read back to the same values.
#include "core/global.h"
#include "core/macro_keyword.h"
#include "fuzz_support.h"
#include "macrotool/core/keyword_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string path = fuzz::WriteInput(kMacroKeywordFile, data, size);
  CMyGlobal global;
  for (int kind = -1; kind <= kKeywordLineBreak + 1; ++kind) global.GetMacroKeyword(kind, kind == -1);
  const keywordfile::Values values = keywordfile::Load(path);
  if (keywordfile::Save(path, values) != 0) fuzz::Fail("keyword file could not be saved");
  if (keywordfile::Load(path) != values) fuzz::Fail("keywords changed across a save and load");
  return 0;
}
