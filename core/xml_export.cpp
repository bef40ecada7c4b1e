// CMyXml: opening and closing the file, the workbook's fixed parts and text output.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>

#include "core/db.h"
#include "core/file.h"
#include "core/xml_export.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

namespace {
constexpr const char16_t* kTooManySheets = u"出力可能なシート数をオーバーしました。";
constexpr const char16_t* kWriteFailed = u"書き込みに失敗しました。";
constexpr const char16_t* kNoMemory = u"メモリが足りません。";

void Warn(const char16_t* text) {
  plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning);
}

double Factor(int percent) {
  double f = percent * 0.01;
  if (f < 0.5) return 0.5;
  if (f > 1.5) return 1.5;
  return f;
}
}  // namespace

CMyXml::CMyXml() = default;

// A workbook not closed was abandoned midway: the old file stays.
CMyXml::~CMyXml() {
  if (m_file) m_file->Discard();
}

int CMyXml::Open(const std::u16string& path, int sheetCount, int widthPercent, int heightPercent) {
  if (sheetCount > kMaxSheets) {
    Warn(kTooManySheets);
    return -1;
  }
  m_styleCounter = kFirstStyle;
  m_widthFactor = Factor(widthPercent);
  m_heightFactor = Factor(heightPercent);
  for (int& base : m_styleBase) base = 0;
  Close();
  m_writeFailed = false;
  m_file = std::make_unique<CMyFile>();
  if (m_file->Open(path, 1, kMoziUtf8) != 0) {
    m_file.reset();
    Warn(kWriteFailed);
    return -1;
  }
  try {
    m_styles.assign(size_t(sheetCount < 0 ? 0 : sheetCount) + 5, SheetStyles{});
  } catch (const std::bad_alloc&) {
    m_styles.clear();
    Warn(kNoMemory);
    return -1;
  }
  m_sheetCount = sheetCount < 0 ? 0 : sheetCount;
  return 0;
}

int CMyXml::Close() {
  m_styles.clear();
  m_sheetCount = 0;
  m_sheet = nullptr;
  m_lastFormat = nullptr;
  if (!m_file) return 0;
  FlushOut();
  if (m_writeFailed) {
    m_file->Discard();  // a part not written: the old file stays
  } else if (m_file->Close() != 0) {
    m_writeFailed = true;
  }
  m_file.reset();
  return m_writeFailed ? -1 : 0;
}

namespace {

constexpr size_t kOutFlush = size_t(1) << 20;

// Units with no form an XML 1.0 file may hold, not even as a character reference: the control
// characters but TAB, LF and CR, and U+FFFE and U+FFFF. Surrogates count only in pairs.
bool IsForbiddenUnit(char16_t c) { return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c >= 0xFFFE; }
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

char* PutUtf8(char* out, char32_t c) {
  if (c < 0x80) {
    *out++ = char(c);
  } else if (c < 0x800) {
    *out++ = char(0xC0 | (c >> 6));
    *out++ = char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = char(0xE0 | (c >> 12));
    *out++ = char(0x80 | ((c >> 6) & 0x3F));
    *out++ = char(0x80 | (c & 0x3F));
  } else {
    *out++ = char(0xF0 | (c >> 18));
    *out++ = char(0x80 | ((c >> 12) & 0x3F));
    *out++ = char(0x80 | ((c >> 6) & 0x3F));
    *out++ = char(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace

char* CMyXml::Room(size_t n) {
  if (m_writeFailed || !m_file || !m_file->IsOpen()) return nullptr;
  if (m_outUsed + n > m_outSize) {
    FlushOut();
    if (m_writeFailed) return nullptr;
    if (n > m_outSize) {
      const size_t size = std::max(n, kOutFlush * 2);
      std::unique_ptr<char[]> grown(new (std::nothrow) char[size]);
      if (!grown) {
        m_writeFailed = true;
        return nullptr;
      }
      m_out = std::move(grown);
      m_outSize = size;
    }
  }
  return m_out.get() + m_outUsed;
}

void CMyXml::FlushOut() {
  if (m_outUsed == 0) return;
  if (!m_writeFailed && m_file && m_file->WriteUncounted(m_out.get(), uint32_t(m_outUsed)) == 0) m_writeFailed = true;
  m_outUsed = 0;
}

void CMyXml::Put(std::u16string_view text) {
  if (text.empty()) return;
  std::string bytes;
  plat::AppendUtf8(text, bytes);
  PutAscii(bytes);
}

void CMyXml::PutAscii(std::string_view text) {
  char* out = Room(text.size());
  if (!out) return;
  std::memcpy(out, text.data(), text.size());
  Wrote(text.size());
}

void CMyXml::PutInt(int value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  PutAscii(std::string_view(digits, size_t(end - digits)));
}

char* CMyXml::EscapeUtf8(char* out, std::u16string_view text) {
  // A high surrogate waits for the next unit that is kept: the units left out between the two
  // halves of a pair do not part them, as they did not when the escaped text was converted whole.
  // A half without its other half is left out like every other unit XML forbids.
  char16_t high = 0;
  for (const char16_t c : text) {
    if (c == u'\r' || IsForbiddenUnit(c)) continue;  // left out, as AppendEscaped leaves them out
    if (c < 0x80) {
      high = 0;
      const char* entity = nullptr;
      switch (c) {
        case u'"': entity = "&quot;"; break;
        case u'<': entity = "&lt;"; break;
        case u'>': entity = "&gt;"; break;
        case u'&': entity = "&amp;"; break;
        case u'\n': entity = "&#10;"; break;
        default: break;
      }
      if (entity) {
        const size_t n = std::strlen(entity);
        std::memcpy(out, entity, n);
        out += n;
      } else {
        *out++ = char(c);
      }
      continue;
    }
    if (IsHighSurrogate(c)) {
      high = c;
      continue;
    }
    if (IsLowSurrogate(c)) {
      if (high) out = PutUtf8(out, 0x10000 + ((char32_t(high) - 0xD800) << 10) + (c - 0xDC00));
      high = 0;
      continue;
    }
    high = 0;
    if (c >= 0x800) {  // most Japanese text: three bytes
      out[0] = char(0xE0 | (c >> 12));
      out[1] = char(0x80 | ((c >> 6) & 0x3F));
      out[2] = char(0x80 | (c & 0x3F));
      out += 3;
    } else {
      out = PutUtf8(out, c);
    }
  }
  return out;
}

void CMyXml::Wrote(size_t n) {
  m_outUsed += n;
  if (m_outUsed >= kOutFlush) FlushOut();
}

void CMyXml::WriteHeader() {
  Put(u"<?xml version=\"1.0\"?>\r\n"
      u"<?mso-application progid=\"Excel.Sheet\"?>\r\n"
      u"<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\r\n"
      u" xmlns:o=\"urn:schemas-microsoft-com:office:office\"\r\n"
      u" xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\r\n"
      u" xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"\r\n"
      u" xmlns:html=\"http://www.w3.org/TR/REC-html40\">\r\n"
      u" <ExcelWorkbook xmlns=\"urn:schemas-microsoft-com:office:excel\">\r\n"
      u"  <WindowHeight>9345</WindowHeight>\r\n"
      u"  <WindowWidth>16035</WindowWidth>\r\n"
      u"  <WindowTopX>0</WindowTopX>\r\n"
      u"  <WindowTopY>30</WindowTopY>\r\n"
      u"  <ProtectStructure>False</ProtectStructure>\r\n"
      u"  <ProtectWindows>False</ProtectWindows>\r\n"
      u" </ExcelWorkbook>\r\n");
}

void CMyXml::CloseStyles() { Put(u" </Styles>\r\n"); }

void CMyXml::CloseWorkbook() { Put(u"</Workbook>\r\n"); }

void CMyXml::AppendEscaped(std::u16string& out, std::u16string_view text) {
  const size_t start = out.size();
  for (char16_t c : text) {
    switch (c) {
      case u'"': out += u"&quot;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'&': out += u"&amp;"; break;
      case u'\n': out += u"&#10;"; break;
      case u'\r': break;
      default:
        // Units XML 1.0 forbids are left out so the workbook always parses.
        if (!IsForbiddenUnit(c)) out += c;
        break;
    }
  }
  // Halves of surrogate pairs that found no other half go too: a file holds no lone half.
  size_t kept = start;
  for (size_t i = start; i < out.size(); ++i) {
    const char16_t c = out[i];
    if (IsHighSurrogate(c)) {
      if (i + 1 < out.size() && IsLowSurrogate(out[i + 1])) {
        out[kept++] = c;
        out[kept++] = out[++i];
      }
      continue;
    }
    if (IsLowSurrogate(c)) continue;
    out[kept++] = c;
  }
  out.resize(kept);
}
