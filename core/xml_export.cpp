// CMyXml: opening and closing the file, the workbook's fixed parts and text output.
#include <new>

#include "core/db.h"
#include "core/file.h"
#include "core/xml_export.h"
#include "platform/base/prompt.h"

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
  if (!m_file) return 0;
  if (m_writeFailed) {
    m_file->Discard();  // a part not written: the old file stays
  } else if (m_file->Close() != 0) {
    m_writeFailed = true;
  }
  m_file.reset();
  return m_writeFailed ? -1 : 0;
}

void CMyXml::Put(std::u16string_view text) {
  if (!m_file || !m_file->IsOpen()) return;
  if (!text.empty() && m_file->WriteText(text) == 0) m_writeFailed = true;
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
  for (char16_t c : text) {
    switch (c) {
      case u'"': out += u"&quot;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'&': out += u"&amp;"; break;
      case u'\n': out += u"&#10;"; break;
      case u'\r': break;
      default:
        // Other control characters have no form an XML 1.0 file may hold, not even as a
        // character reference: they are left out so the workbook always parses.
        if (c < 0x20 && c != u'\t') break;
        out += c;
        break;
    }
  }
}
