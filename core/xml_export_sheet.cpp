// CMyXml: one Worksheet element: the column widths, the visible rows and their cells.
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
  for (int r = 0; r < rows; ++r) {
    if (!db->IsRecordVisible(r)) continue;
    Put(plat::Format("   <Row ss:Height=\"%d\">\r\n", int(db->GetRowHeight(r) * m_heightFactor)));
    for (int c = 0; c < columns; ++c) {
      if (c == 0) {
        db->BeginRead(0, r, 0);
      } else {
        db->ReadNext();
      }
      WriteCell(db->ReadDisplayText(1), db->ReadFormat());
    }
    Put(u"   </Row>\r\n\r\n");
  }
  Put(u"  </Table>\r\n </Worksheet>\r\n");
  return 0;
}

void CMyXml::WriteCell(const char16_t* text, const CellFormat& format) {
  std::u16string_view value(text ? text : u"");
  const int wrap = value.find(u'\n') != std::u16string_view::npos ? 1 : 0;
  const int style = FindStyleId(&format, wrap);
  m_line.assign(u"    <Cell");
  if (style != 0) {
    m_line += u" ss:StyleID=\"s";
    m_line += plat::IntToText(style);
    m_line += u'"';
  }
  m_line += u'>';
  if (!value.empty()) {
    bool number = (format.align & 0x03) == 0 && CMyDB::GetTextAlign(text, format) == 2;
    // Leading zeros (and "0.5") would be lost as a number: such values stay text.
    if (value[0] == u'0') number = false;
    // A Number holds plain digits: thousands separators are dropped, and a lone sign or point
    // (which reads as a number on the sheet) stays text so that the file still loads.
    thread_local std::u16string digits;  // reused: one cell after another
    digits.clear();
    if (number) {
      bool anyDigit = false;
      for (char16_t ch : value) {
        if (ch == u',') continue;
        if (ch >= u'0' && ch <= u'9') anyDigit = true;
        digits += ch;
      }
      number = anyDigit;
    }
    m_line += number ? u"<Data ss:Type=\"Number\">" : u"<Data ss:Type=\"String\">";
    // The whole value is converted at once, so a surrogate pair is never split.
    if (number) {
      m_line += digits;
    } else {
      AppendEscaped(m_line, value);
    }
    m_line += u"</Data>";
  }
  m_line += u"</Cell>\r\n";
  Put(m_line);
}
