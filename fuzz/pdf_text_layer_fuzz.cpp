// A PDF file's character maps rewritten as a print job does before the file is put in place. What
// comes out must read again, and a second rewrite must find nothing left to change.
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "objects/core/pdf_text_layer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view pdf(reinterpret_cast<const char*>(data), size);
  std::unordered_set<char32_t> printed = {0x2F47};
  auto remap = [&](char32_t c) { return pdftext::PrintedCharacter(c, size % 2 ? &printed : nullptr); };
  std::string out = "untouched";
  pdftext::Rewrite result = pdftext::RemapTextLayer(pdf, remap, out);
  if (result != pdftext::Rewrite::Rewritten) {
    if (out != "untouched") fuzz::Fail("a file left as it was still gave an output");
    return 0;
  }
  std::string again;
  if (pdftext::RemapTextLayer(out, remap, again) != pdftext::Rewrite::Unchanged)
    fuzz::Fail("a rewritten file did not read back unchanged");
  return 0;
}
