// A printed PDF's text layer named after the glyphs drawn, as a print job does before the file is
// put in place. The input is the file, then optionally a line "%%printed" and one line per font
// of the glyphs drawn in it ("glyph:UTF-16 hex" each). What comes out must read again.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "objects/core/pdf_text_layer.h"

namespace {

constexpr std::string_view kPrinted = "\n%%printed\n";

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "12:9577 13: 14:D842DFB7" as the glyphs of one font.
pdftext::PrintedFont ReadFont(std::string_view line) {
  pdftext::PrintedFont font;
  size_t at = 0;
  while (at < line.size()) {
    size_t end = line.find(' ', at);
    if (end == std::string_view::npos) end = line.size();
    std::string_view item = line.substr(at, end - at);
    at = end + 1;
    size_t colon = item.find(':');
    if (colon == std::string_view::npos) continue;
    uint32_t glyph = 0;
    for (char c : item.substr(0, colon)) glyph = glyph * 10 + static_cast<uint32_t>(c >= '0' && c <= '9' ? c - '0' : 0);
    std::u16string text;
    std::string_view hex = item.substr(colon + 1);
    for (size_t i = 0; i + 4 <= hex.size(); i += 4) {
      uint32_t unit = 0;
      for (size_t j = i; j < i + 4; ++j) unit = unit << 4 | static_cast<uint32_t>(Hex(hex[j]) & 0xF);
      text += static_cast<char16_t>(unit);
    }
    font.glyphs.push_back({glyph, static_cast<uint32_t>(font.texts.size())});
    font.texts.push_back(text);
  }
  return font;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t split = input.rfind(kPrinted);
  std::string_view pdf = input.substr(0, split);
  std::vector<pdftext::PrintedFont> printed;
  if (split != std::string_view::npos) {
    std::string_view rest = input.substr(split + kPrinted.size());
    while (!rest.empty()) {
      size_t end = rest.find('\n');
      printed.push_back(ReadFont(rest.substr(0, end)));
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
  }
  std::string out = "untouched";
  pdftext::Rewrite result = pdftext::MendTextLayer(pdf, printed, out);
  if (result != pdftext::Rewrite::Rewritten) {
    if (out != "untouched") fuzz::Fail("a file left as it was still gave an output");
    return 0;
  }
  if (pdftext::IsComplete(pdf) && !pdftext::IsComplete(out)) fuzz::Fail("a complete file came out incomplete");
  std::string again;
  if (pdftext::MendTextLayer(out, printed, again) == pdftext::Rewrite::Unreadable)
    fuzz::Fail("a rewritten file did not read back");
  return 0;
}
