/*
 * Reads a whole file into memory and returns it as UTF-16 lines. Open loads the bytes with the
 * caller's code. DetectBom may replace that code and skip a byte-order mark. The first ReadLine
 * then decodes everything once, starting after the mark, so DetectBom has to run before the first
 * ReadLine; later calls no longer change the decoded text.
 */
#include "macrotool/core/source_reader.h"

#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

namespace kavmacro {

namespace {
enum { kUtf16LE = 0, kUtf16BE = 1, kUtf8 = 2, kAnsi = 10 };

bool StartsWith(const std::string& s, const char* mark, size_t n) { return s.size() >= n && s.compare(0, n, mark, n) == 0; }
}  // namespace

int MacroSourceReader::Open(const std::u16string& path, int moziCode) {
  // Closing first means a reopened reader never keeps the previous file's bytes, mark offset,
  // position or text; a failed open leaves it closed, so ReadLine returns false.
  Close();
  if (!plat::FileExists(path) || !plat::ReadWholeFile(path, m_bytes)) return -1;
  m_code = moziCode;
  m_open = true;
  return 0;
}

void MacroSourceReader::Close() {
  m_bytes.clear();
  m_text.clear();
  m_start = m_pos = 0;
  m_bom = m_open = m_decoded = false;
}

int MacroSourceReader::DetectBom() {
  m_bom = false;
  if (StartsWith(m_bytes, "\xFF\xFE", 2)) {
    m_code = kUtf16LE, m_start = 2;
  } else if (StartsWith(m_bytes, "\xFE\xFF", 2)) {
    m_code = kUtf16BE, m_start = 2;
  } else if (StartsWith(m_bytes, "\xEF\xBB\xBF", 3)) {
    m_code = kUtf8, m_start = 3;
  } else {
    return m_code;
  }
  m_bom = true;
  return m_code;
}

bool MacroSourceReader::Decode() {
  // m_decoded is set before the switch, so a failed decode is not retried and its warning appears
  // only once.
  const std::string_view bytes = std::string_view(m_bytes).substr(m_start);
  m_decoded = true;
  switch (m_code) {
    case kUtf8:
      m_text = plat::FromUtf8(bytes);
      return true;
    case kAnsi:
      if (plat::FromCp932(bytes, m_text)) return true;
      m_text.clear();
      plat::ShowMessage(u"読込失敗", plat::kCaptionWarning, plat::PromptIcon::Warning);
      return false;
    // Every code other than 2 and 10 is read here as UTF-16, big-endian only for code 1; the bytes
    // 41 00 give 0x0041 little-endian and 0x4100 big-endian.
    default: {
      // UTF-16 in either byte order; an odd last byte of a truncated file is dropped.
      const bool be = m_code == kUtf16BE;
      m_text.resize(bytes.size() / 2);
      for (size_t i = 0; i < m_text.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(bytes[2 * i]), b1 = static_cast<unsigned char>(bytes[2 * i + 1]);
        m_text[i] = be ? char16_t(b0 << 8 | b1) : char16_t(b1 << 8 | b0);
      }
      return true;
    }
  }
}

bool MacroSourceReader::ReadLine(std::u16string& line) {
  line.clear();
  if (!m_open) return false;
  if (!m_decoded) Decode();
  // An empty file or a failed decode leaves no text, so the first call already returns false.
  if (m_pos >= m_text.size()) return false;
  size_t end = m_pos;
  while (end < m_text.size() && m_text[end] != u'\r' && m_text[end] != u'\n') ++end;
  line.assign(m_text, m_pos, end - m_pos);
  // A CR LF pair ends one line, while a lone CR or LF ends one each: "a\r\nb" gives "a" then "b",
  // and a final line end adds no empty line.
  if (end < m_text.size() && m_text[end] == u'\r') ++end;
  if (end < m_text.size() && m_text[end] == u'\n') ++end;
  m_pos = end;
  return true;
}

}  // namespace kavmacro
