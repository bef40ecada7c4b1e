/*
 * Reads a whole file, works out its encoding and hands back its text as UTF-16 lines. ReadListText
 * tests in a fixed order: a UTF-16 little- or big-endian mark, then a UTF-8 mark whose remaining
 * bytes must be valid, then any zero byte (taken as unmarked UTF-16 little-endian), then valid
 * UTF-8, and otherwise a CP932 conversion. The decoded text then goes through SplitLines. The
 * helpers serve only ReadListText.
 */
#include "book/list_text_file.h"

#include <cstdint>

#include "platform/base/files.h"
#include "platform/base/text.h"

namespace {

bool ValidUtf8(const std::string& s, size_t from) {
  for (size_t i = from; i < s.size();) {
    const auto c = static_cast<uint8_t>(s[i]);
    // The lead byte sets the number of continuation bytes that must follow. C0 and C1 are refused
    // as two-byte leads, and a sequence cut off by the end of the text fails, for example a lone
    // trailing 0xC3.
    int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (more < 0 || (more == 1 && c < 0xC2) || i + more >= s.size()) return false;
    for (int k = 1; k <= more; ++k)
      if ((static_cast<uint8_t>(s[i + k]) & 0xC0) != 0x80) return false;
    i += more + 1;
  }
  return true;
}

std::u16string FromUtf16(const std::string& s, size_t from, bool bigEndian) {
  std::u16string out;
  out.reserve((s.size() - from) / 2);
  // A trailing odd byte is dropped: five bytes after the mark give two units.
  for (size_t i = from; i + 1 < s.size(); i += 2) {
    const auto a = static_cast<uint8_t>(s[i]), b = static_cast<uint8_t>(s[i + 1]);
    out.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
  }
  return out;
}

void SplitLines(const std::u16string& text, std::vector<std::u16string>* lines) {
  lines->clear();
  std::u16string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t ch = text[i];
    if (ch == u'\r' || ch == u'\n') {
      lines->push_back(line);
      line.clear();
      if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      line.push_back(ch);
    }
  }
  // A break always ends a line, so "a\n\nb" gives "a", "", "b", while a final break adds no empty
  // line.
  if (!line.empty()) lines->push_back(line);
}

}  // namespace

int ReadListText(const std::u16string& path, std::vector<std::u16string>* lines, ListTextEncoding* encoding) {
  std::string bytes;
  if (!plat::ReadWholeFile(path, bytes)) return -1;
  auto starts = [&](const char* mark, size_t n) { return bytes.size() >= n && bytes.compare(0, n, mark, n) == 0; };
  // *encoding is written only on the paths that decode. An empty file counts as valid UTF-8 and
  // yields 0 lines.
  std::u16string text;
  if (starts("\xFF\xFE", 2)) {
    *encoding = ListTextEncoding::Utf16LeBom;
    text = FromUtf16(bytes, 2, false);
  } else if (starts("\xFE\xFF", 2)) {
    *encoding = ListTextEncoding::Utf16BeBom;
    text = FromUtf16(bytes, 2, true);
  } else if (starts("\xEF\xBB\xBF", 3)) {
    if (!ValidUtf8(bytes, 3)) return -2;
    *encoding = ListTextEncoding::Utf8Bom;
    text = plat::FromUtf8(std::string_view(bytes).substr(3));
  } else if (bytes.find('\0') != std::string::npos) {
    // No text of the other encodings holds a zero byte.
    *encoding = ListTextEncoding::Utf16Le;
    text = FromUtf16(bytes, 0, false);
  } else if (ValidUtf8(bytes, 0)) {
    *encoding = ListTextEncoding::Utf8;
    text = plat::FromUtf8(bytes);
  } else {
    if (!plat::FromCp932(bytes, text)) return -2;
    *encoding = ListTextEncoding::Cp932;
  }
  SplitLines(text, lines);
  return static_cast<int>(lines->size());
}
