// The description block at the head of a macro source, read by the command-line compile and by
// the registration window.
#include "core/file.h"
#include "macrotool/core/registration.h"
#include "macrotool/core/source_loader.h"

namespace kavmacro {

namespace {
constexpr char16_t kSetumeiHeader[] = u"<処理説明>";
constexpr size_t kSetumeiLineMax = 80;
constexpr size_t kSetumeiLines = 16;
}  // namespace

// Comment lines before the header are skipped. The block ends at the first line not starting "//",
// at an empty or over-80-character text, or at the sixteenth line. A source with no header still
// returns 0, with no lines.
int ReadSourceSetumeiLines(const std::u16string& path, std::vector<std::u16string>& lines) {
  lines.clear();
  CMyFile f(FileFlavor::KavMacro);
  if (f.Open(path, 0, GetSourceMoziCode()) != 0) return -1;
  int code = f.DetectCharCode();
  if (code >= 0) f.SetCharCode(code);
  bool header = false;
  while (f.ReadLine(0) > 0) {
    std::u16string_view line = f.GetLineField(0);
    if (line.substr(0, 2) != u"//") break;
    size_t start = line.find_first_not_of(u' ', 2);
    // Blanks after "//" are dropped, so a bare "//" gives the empty text that ends the block.
    std::u16string text(start == std::u16string_view::npos ? std::u16string_view() : line.substr(start));
    if (!header) {
      header = text == kSetumeiHeader;
      continue;
    }
    if (text.empty() || text.size() > kSetumeiLineMax) break;
    for (char16_t& ch : text) {
      if (ch < 0x20) ch = u' ';
    }
    lines.push_back(std::move(text));
    if (lines.size() >= kSetumeiLines) break;
  }
  f.Close();
  return 0;
}

}  // namespace kavmacro
