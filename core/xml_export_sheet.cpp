// CMyXml: one Worksheet element: the column widths, the visible rows and their cells.
#include <charconv>
#include <cstring>

#include "core/db.h"
#include "core/xml_export.h"
#include "platform/base/number.h"

int CMyXml::WriteSheet(CMyDB* db, int sheet, const char16_t* name) {
  if (!m_file) return -1;
  if (!db || sheet < 0 || sheet >= m_sheetCount) return -2;
  m_sheet = db;
  m_currentSheet = sheet;
  const int rows = db->GetRowCount();
  const int columns = db->GetUsedColumnCount();
  m_line = u" <Worksheet ss:Name=\"";
  // A name holding a quote, < or & would break the element: it is escaped like cell text.
  AppendEscaped(m_line, name ? name : u"");
  m_line += u"\">\r\n";
  m_line += plat::Format(
      "  <Table ss:ExpandedColumnCount=\"%d\" ss:ExpandedRowCount=\"%d\" x:FullColumns=\"1\" x:FullRows=\"1\" "
      "ss:DefaultColumnWidth=\"54\" ss:DefaultRowHeight=\"18.75\"> \r\n",
      columns, rows);
  for (int c = 0; c < columns; ++c) {
    m_line += plat::Format("   <Column ss:AutoFitWidth=\"0\" ss:Width=\"%d\" />\r\n",
                           int(db->GetColumnWidth(c) * m_widthFactor));
  }
  Put(m_line);
  m_lastFormat = nullptr;
  for (int r = 0; r < rows; ++r) {
    if (!db->IsRecordVisible(r)) continue;
    PutAscii("   <Row ss:Height=\"");
    PutInt(int(db->GetRowHeight(r) * m_heightFactor));
    PutAscii("\">\r\n");
    for (int c = 0; c < columns; ++c) {
      if (c == 0) {
        db->BeginRead(0, r, 0);
      } else {
        db->ReadNext();
      }
      WriteCell(db->ReadDisplayText(1), db->ReadFormat());
    }
    PutAscii("   </Row>\r\n\r\n");
  }
  PutAscii("  </Table>\r\n </Worksheet>\r\n");
  return 0;
}

namespace {

template <size_t N>
char* Lit(char* out, const char (&text)[N]) {
  std::memcpy(out, text, N - 1);
  return out + N - 1;
}

char* Decimal(char* out, int value) { return std::to_chars(out, out + 12, value).ptr; }

// False where GetTextAlign cannot find the number alignment of an automatically aligned text:
// its first character (after a sign) is no digit, point or comma. Most texts end here unread.
bool MayReadAsNumber(const char16_t* text) {
  char16_t c = text[0];
  if (c == u'+' || c == u'-') c = text[1];
  return c == 0 || c == u'.' || c == u',' || (c >= u'0' && c <= u'9');
}

}  // namespace

void CMyXml::WriteCell(const char16_t* text, const CellFormat& format) {
  std::u16string_view value(text ? text : u"");
  const int wrap = value.find(u'\n') != std::u16string_view::npos ? 1 : 0;
  if (&format != m_lastFormat || wrap != m_lastWrap) {
    m_lastFormat = &format;
    m_lastWrap = wrap;
    m_lastStyle = FindStyleId(&format, wrap);
  }
  // Room for the tags and the value escaped at six bytes a unit at most.
  char* const start = Room(value.size() * 6 + 128);
  if (!start) return;
  char* out = start;
  if (m_lastStyle != 0) {
    out = Lit(out, "    <Cell ss:StyleID=\"s");
    out = Decimal(out, m_lastStyle);
    out = Lit(out, "\">");
  } else {
    out = Lit(out, "    <Cell>");
  }
  if (!value.empty()) {
    bool number = (format.align & 0x03) == 0 && MayReadAsNumber(text) && CMyDB::GetTextAlign(text, format) == 2;
    // Leading zeros (and "0.5") would be lost as a number: such values stay text.
    if (value[0] == u'0') number = false;
    // A Number holds plain digits: thousands separators are dropped, and a lone sign or point
    // (which reads as a number on the sheet) stays text so that the file still loads. A value
    // GetTextAlign reads as a number is a sign and at most 16 digits, points and commas.
    char digits[32];
    size_t n = 0;
    if (number) {
      bool anyDigit = false;
      for (char16_t ch : value) {
        if (ch == u',') continue;
        if (ch >= u'0' && ch <= u'9') anyDigit = true;
        if (n < sizeof digits) digits[n++] = char(ch);
      }
      number = anyDigit;
    }
    if (number) {
      out = Lit(out, "<Data ss:Type=\"Number\">");
      std::memcpy(out, digits, n);
      out += n;
    } else {
      out = Lit(out, "<Data ss:Type=\"String\">");
      out = EscapeUtf8(out, value);
    }
    out = Lit(out, "</Data>");
  }
  out = Lit(out, "</Cell>\r\n");
  Wrote(size_t(out - start));
}
