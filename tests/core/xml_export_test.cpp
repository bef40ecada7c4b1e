// The SpreadsheetML writer: the exact text of a small book (header, styles, widths, rows, value
// types, escaping, wrap variants), style numbering over two sheets, the size factors and the
// refusals of Open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db.h"
#include "core/xml_export.h"
#include "file_test_util.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"
#include "sheet_test_util.h"

using sheet_test::Put;

namespace {

// The fixed start of every workbook, up to the end of the ExcelWorkbook element, with CR LF after
// each line; the exact test expects it ahead of the Styles element.
const std::string kHeader =
    "<?xml version=\"1.0\"?>\r\n"
    "<?mso-application progid=\"Excel.Sheet\"?>\r\n"
    "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\r\n"
    " xmlns:o=\"urn:schemas-microsoft-com:office:office\"\r\n"
    " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\r\n"
    " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"\r\n"
    " xmlns:html=\"http://www.w3.org/TR/REC-html40\">\r\n"
    " <ExcelWorkbook xmlns=\"urn:schemas-microsoft-com:office:excel\">\r\n"
    "  <WindowHeight>9345</WindowHeight>\r\n"
    "  <WindowWidth>16035</WindowWidth>\r\n"
    "  <WindowTopX>0</WindowTopX>\r\n"
    "  <WindowTopY>30</WindowTopY>\r\n"
    "  <ProtectStructure>False</ProtectStructure>\r\n"
    "  <ProtectWindows>False</ProtectWindows>\r\n"
    " </ExcelWorkbook>\r\n";

// Sets the sheet's default font from a height and a face. Exports show a height of -16 as ss:Size
// 12 and -24 as 18, three quarters of the magnitude.
void SetFont(CMyDB& sheet, int height, const char16_t* face) {
  CellFont f = {};
  f.desc.lfHeight = height;
  plat::StrCopy(f.desc.lfFaceName, 32, face);
  f.heightValue = 16;
  sheet.SetDefaultFont(f);
}

// Each test gets a new temporary directory, an output path inside it and a scripted prompt that
// records messages, so tests can check which messages an export showed.
class XmlExport : public ::testing::Test {
 protected:
  std::u16string dir = filetest::MakeTempDir();
  std::u16string path = dir + u"out.xml";
  plat::ScriptedPrompt prompt;

  // Writes the sheets in the book window's order.
  std::string Export(std::initializer_list<std::pair<CMyDB*, const char16_t*>> sheets, int x = 100,
                     int y = 100) {
    // The writer needs this order: Open with the sheet count and the width and height percentages,
    // the header, the default style, the styles of every sheet, CloseStyles, then each sheet's
    // table, CloseWorkbook and Close. All styles therefore come before any Worksheet element.
    CMyXml xml;
    EXPECT_EQ(xml.Open(path, int(sheets.size()), x, y), 0);
    xml.WriteHeader();
    // Only the first sheet gives the default style.
    xml.WriteDefaultStyle(sheets.begin()->first);
    int i = 0;
    for (const auto& s : sheets) EXPECT_EQ(xml.WriteSheetStyles(s.first, i++), 0);
    xml.CloseStyles();
    i = 0;
    // Sheet indexes start again at 0, matching the indexes the styles were written with.
    for (const auto& s : sheets) EXPECT_EQ(xml.WriteSheet(s.first, i++, s.second), 0);
    xml.CloseWorkbook();
    EXPECT_EQ(xml.Close(), 0);
    return filetest::ReadBytes(path);
  }
};

// Covers value types ("0123" stays a String, "1,234" loses its comma as a Number), escaping, the
// wrap variant, a hidden row left out, a formula written as its result, and a width scaled by 75
// percent.
TEST_F(XmlExport, WritesOneSheetExactly) {
  CMyDB sheet;
  SetFont(sheet, -16, u"ＭＳ ゴシック");
  Put(sheet, 0, 0, u"0123");
  Put(sheet, 1, 0, u"123");
  Put(sheet, 2, 0, u"1,234");
  Put(sheet, 3, 0, u"ABC");
  Put(sheet, 0, 1, u"a\r\nb");
  Put(sheet, 1, 1, u"\"x<y & z\"");
  Put(sheet, 2, 1, u"-");
  Put(sheet, 0, 2, u"hidden");
  ASSERT_TRUE(sheet.SetRecordHidden(2, true));
  Put(sheet, 0, 3, u"=C:CALC('1+1')");
  sheet.SetColumnWidth(0, 80);
  // A right-aligned number is a text in the file: only automatic alignment makes Numbers.
  sheet.SetSelection(3, 3, 3, 3);
  ASSERT_EQ(sheet.SetHAlign(2), 0);
  Put(sheet, 3, 3, u"77");

  std::string got = Export({{&sheet, u"表<1>"}}, 75, 100);
  // One Style per format, numbered from s10 in table order. Each has Vertical Top, and Right only
  // when the low two align bits are 2.
  const int formats = sheet.GetFormatCount();
  std::string styles;
  int id = 10;
  for (int i = 0; i < formats; ++i) {
    const CellFormat& f = sheet.GetFormat(i);
    std::string align = (f.align & 3) == 2 ? "ss:Horizontal=\"Right\" " : "";
    styles += "  <Style ss:ID=\"s" + std::to_string(id++) + "\">\r\n   <Alignment " + align +
              "ss:Vertical=\"Top\"  />  </Style>\r\n";
  }
  // The wrap variant of the format of "a CR LF b".
  sheet.BeginRead(0, 1, 0);
  int base = 0;
  for (int i = 0; i < formats; ++i) {
    if (&sheet.GetFormat(i) == &sheet.ReadFormat()) base = 10 + i;
  }
  sheet.BeginRead(3, 3, 0);
  int right = 0;
  for (int i = 0; i < formats; ++i) {
    if (&sheet.GetFormat(i) == &sheet.ReadFormat()) right = 10 + i;
  }
  // The CR LF cell's format must be found, and the right-aligned cell must use a different format
  // and so a different style.
  ASSERT_NE(base, 0);
  ASSERT_NE(right, base);
  // After the loop, id is 10 plus the format count. The wrap variant takes that next ID, and only
  // the cell holding a line break uses it.
  styles += "  <Style ss:ID=\"s" + std::to_string(id) +
            "\">\r\n   <Alignment ss:Vertical=\"Top\" ss:WrapText=\"1\"  />  </Style>\r\n";
  const std::string s = "s" + std::to_string(base);
  const std::string cell = "    <Cell ss:StyleID=\"" + s + "\">";
  // Columns without a set width use the sheet's width times 0.75, truncated. Column 0's 80 becomes
  // 60.
  const std::string width = std::to_string(int(sheet.GetColumnWidth(1) * 0.75));
  // Row heights stay unscaled because the height percentage is 100.
  const std::string height = std::to_string(sheet.GetRowHeight(0));
  std::string expected =
      kHeader + " <Styles>\r\n  <Style ss:ID=\"Default\" ss:Name=\"Normal\" >\r\n"
      "   <Alignment ss:Vertical=\"Top\"/>\r\n   <Font ss:FontName=\"ＭＳ ゴシック\" ss:Size=\"12\" />\r\n"
      "  </Style>\r\n" + styles + " </Styles>\r\n"
      " <Worksheet ss:Name=\"表&lt;1&gt;\">\r\n"
      "  <Table ss:ExpandedColumnCount=\"4\" ss:ExpandedRowCount=\"4\" x:FullColumns=\"1\" x:FullRows=\"1\" "
      "ss:DefaultColumnWidth=\"54\" ss:DefaultRowHeight=\"18.75\"> \r\n"
      "   <Column ss:AutoFitWidth=\"0\" ss:Width=\"60\" />\r\n"
      "   <Column ss:AutoFitWidth=\"0\" ss:Width=\"" + width + "\" />\r\n"
      "   <Column ss:AutoFitWidth=\"0\" ss:Width=\"" + width + "\" />\r\n"
      "   <Column ss:AutoFitWidth=\"0\" ss:Width=\"" + width + "\" />\r\n"
      "   <Row ss:Height=\"" + height + "\">\r\n" +
      cell + "<Data ss:Type=\"String\">0123</Data></Cell>\r\n" +
      cell + "<Data ss:Type=\"Number\">123</Data></Cell>\r\n" +
      cell + "<Data ss:Type=\"Number\">1234</Data></Cell>\r\n" +
      cell + "<Data ss:Type=\"String\">ABC</Data></Cell>\r\n"
      "   </Row>\r\n\r\n"
      "   <Row ss:Height=\"" + height + "\">\r\n"
      "    <Cell ss:StyleID=\"s" + std::to_string(id) + "\"><Data ss:Type=\"String\">a&#10;b</Data></Cell>\r\n" +
      cell + "<Data ss:Type=\"String\">&quot;x&lt;y &amp; z&quot;</Data></Cell>\r\n" +
      cell + "<Data ss:Type=\"String\">-</Data></Cell>\r\n" +
      cell + "</Cell>\r\n"
      "   </Row>\r\n\r\n"
      "   <Row ss:Height=\"" + height + "\">\r\n" +
      cell + "<Data ss:Type=\"Number\">2</Data></Cell>\r\n" +
      cell + "</Cell>\r\n" + cell + "</Cell>\r\n"
      "    <Cell ss:StyleID=\"s" + std::to_string(right) + "\"><Data ss:Type=\"String\">77</Data></Cell>\r\n"
      "   </Row>\r\n\r\n"
      "  </Table>\r\n </Worksheet>\r\n</Workbook>\r\n";
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(prompt.Requests().empty());
}

// The border values 1, 0, 3 and 2 come out as Left weight 1, Right weight 3 and Bottom weight 2,
// with no Top element, so a zero writes no border. Also checks alignment 3 and 12 as Center,
// colours and an escaped face name.
TEST_F(XmlExport, WritesEachPartOfAStyle) {
  CMyDB sheet;
  SetFont(sheet, -16, u"Face");
  Put(sheet, 0, 0, u"x");
  sheet.SetSelection(0, 0, 0, 0);
  ASSERT_EQ(sheet.SetBorders(1, 0, 3, 2), 0);
  ASSERT_EQ(sheet.SetHAlign(3), 0);
  ASSERT_EQ(sheet.SetVAlign(12), 0);
  ASSERT_EQ(sheet.SetBackColor(0x0000FF), 0);
  ASSERT_EQ(sheet.SetTextColor(0x00AB12), 0);
  CellFont font = *sheet.GetFont(0);
  font.desc.lfHeight = -24;
  plat::StrCopy(font.desc.lfFaceName, 32, u"A&B");
  ASSERT_EQ(sheet.SetFont(&font), 0);
  std::string got = Export({{&sheet, u"S"}});
  const std::string style =
      "   <Borders>\r\n"
      "    <Border ss:Position=\"Bottom\" ss:LineStyle=\"Continuous\" ss:Weight=\"2\"/>\r\n"
      "    <Border ss:Position=\"Left\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>\r\n"
      "    <Border ss:Position=\"Right\" ss:LineStyle=\"Continuous\" ss:Weight=\"3\"/>\r\n"
      "   </Borders>\r\n"
      "   <Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Center\"  />"
      "   <Interior ss:Color=\"#ff0000\" ss:Pattern=\"Solid\"/>\r\n"
      "   <Font ss:FontName=\"A&amp;B\" ss:Size=\"18\" ss:Color=\"#12ab00\" />\r\n"
      "  </Style>\r\n";
  EXPECT_NE(got.find(style), std::string::npos) << got;
}

// ColorText writes the low byte first in lowercase hex, so 0x0000FF is "ff0000". With the font
// left as the default, the Font element carries only the colour.
TEST_F(XmlExport, ColorTextAndFontOnlyColour) {
  EXPECT_EQ(CMyXml::ColorText(0x0000FF), u"ff0000");
  EXPECT_EQ(CMyXml::ColorText(0x00AB12), u"12ab00");
  CMyDB sheet;
  SetFont(sheet, -16, u"F");
  Put(sheet, 0, 0, u"x");
  sheet.SetSelection(0, 0, 0, 0);
  ASSERT_EQ(sheet.SetVAlign(8), 0);
  ASSERT_EQ(sheet.SetTextColor(0x102030), 0);
  std::string got = Export({{&sheet, u"S"}});
  EXPECT_NE(got.find("   <Alignment ss:Vertical=\"Bottom\"  />   <Font ss:Color=\"#302010\" />\r\n  </Style>"),
            std::string::npos)
      << got;
}

// Style IDs run on across sheets. For example, with 2 formats in each sheet, the first sheet uses
// s10 and s11 and wrap s12, and the second uses s13 and s14 and wrap s15. No ID follows the last
// wrap.
TEST_F(XmlExport, NumbersStylesPerSheet) {
  CMyDB first, second;
  SetFont(first, -16, u"F");
  SetFont(second, -16, u"F");
  Put(first, 0, 0, u"a\r\nb");
  Put(second, 0, 0, u"c\r\nd");
  std::string got = Export({{&first, u"one"}, {&second, u"two"}});
  const int n1 = first.GetFormatCount(), n2 = second.GetFormatCount();
  // The wrap variant closes the first sheet's styles; the second sheet's start after it.
  const int wrap1 = 10 + n1, wrap2 = wrap1 + 1 + n2;
  EXPECT_NE(got.find("<Style ss:ID=\"s" + std::to_string(wrap1) + "\">\r\n   <Alignment ss:Vertical=\"Top\" ss:WrapText"),
            std::string::npos);
  EXPECT_NE(got.find("<Cell ss:StyleID=\"s" + std::to_string(wrap1) + "\"><Data ss:Type=\"String\">a&#10;b"),
            std::string::npos);
  EXPECT_NE(got.find("<Cell ss:StyleID=\"s" + std::to_string(wrap2) + "\"><Data ss:Type=\"String\">c&#10;d"),
            std::string::npos);
  EXPECT_EQ(got.find("<Style ss:ID=\"s" + std::to_string(wrap2 + 1) + "\""), std::string::npos);
  EXPECT_LT(got.find("ss:Name=\"one\""), got.find("ss:Name=\"two\""));
}

// Percentages are clamped to 50 to 150. With a column width of 80, 30 percent gives 40, as 50
// would, and 200 gives 120. Row heights use the same factor, truncated.
TEST_F(XmlExport, FactorsAreKeptBetweenHalfAndOneAndAHalf) {
  struct Case {
    int percent, width;
  } cases[] = {{75, 60}, {30, 40}, {200, 120}, {100, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    CMyDB sheet;
    Put(sheet, 0, 0, u"x");
    sheet.SetColumnWidth(0, 80);
    std::string got = Export({{&sheet, u"S"}}, c.percent, c.percent);
    EXPECT_NE(got.find("<Column ss:AutoFitWidth=\"0\" ss:Width=\"" + std::to_string(c.width) + "\" />"),
              std::string::npos);
    // Width and height get the same percentage, so the clamped factor can be read back from the
    // expected width.
    const int h = int(sheet.GetRowHeight(0) * (c.width / 80.0));
    EXPECT_NE(got.find("<Row ss:Height=\"" + std::to_string(h) + "\">"), std::string::npos);
  }
}

// Control characters other than TAB, LF and CR cannot stand in an XML file: cell texts and sheet
// names lose them, so the workbook still parses.
TEST_F(XmlExport, ControlCharactersAreLeftOutOfCellsAndNames) {
  // "a\x01b\x1Fc\td" should come out as "abc\td". A cell holding only \x07 has no text left.
  CMyDB sheet;
  Put(sheet, 0, 0, u"a\x01" u"b\x1F" u"c\td");
  Put(sheet, 1, 0, u"\x07");
  const std::string got = Export({{&sheet, u"n\x02m"}});
  // UTF-8 lead and continuation bytes are at least 0x80, so only control characters can fail this
  // check.
  for (size_t i = 0; i < got.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(got[i]);
    EXPECT_TRUE(c >= 0x20 || c == '\t' || c == '\r' || c == '\n') << "byte " << int(c) << " at " << i;
  }
  EXPECT_NE(got.find(">abc\td</Data>"), std::string::npos);
  EXPECT_NE(got.find("ss:Name=\"nm\""), std::string::npos);
}

TEST_F(XmlExport, RefusesTooManySheetsAndUnwritableTargets) {
  {
    CMyXml xml;
    // Too many sheets is refused before any file is made.
    EXPECT_EQ(xml.Open(path, 101, 75, 75), -1);
    EXPECT_EQ(filetest::ReadBytes(path), "");
    EXPECT_EQ(plat::FileExists(path), false);
  }
  {
    CMyXml xml;
    // Both a missing directory and a path that names a directory fail to open, and each shows a
    // message. That gives three messages in all, with the sheet-count one first.
    EXPECT_EQ(xml.Open(dir + u"missing/out.xml", 1, 75, 75), -1);
    EXPECT_EQ(xml.Open(dir, 1, 75, 75), -1);
  }
  ASSERT_EQ(prompt.Requests().size(), 3u);
  EXPECT_EQ(prompt.Requests()[0].text, u"出力可能なシート数をオーバーしました。");
  EXPECT_EQ(prompt.Requests()[1].text, u"書き込みに失敗しました。");
  EXPECT_EQ(prompt.Requests()[0].caption, u"注意");
  EXPECT_EQ(prompt.Requests()[0].icon, plat::PromptIcon::Warning);

  CMyDB sheet;
  CMyXml xml;
  // Writing before Open returns -1, and index 1 in a book opened for one sheet returns -2.
  EXPECT_EQ(xml.WriteSheetStyles(&sheet, 0), -1);
  EXPECT_EQ(xml.WriteSheet(&sheet, 0, u"x"), -1);
  ASSERT_EQ(xml.Open(path, 1, 75, 75), 0);
  EXPECT_EQ(xml.WriteSheetStyles(&sheet, 1), -2);
  EXPECT_EQ(xml.WriteSheet(&sheet, 1, u"x"), -2);
}

}  // namespace

namespace {

// A cell text as the workbook held it when it was escaped first and converted whole afterwards.
std::string EscapedThenConverted(const std::u16string& text) {
  // The reference result: escape the whole UTF-16 text, then convert it to UTF-8 in one step.
  std::u16string escaped;
  CMyXml::AppendEscaped(escaped, text);
  std::string bytes;
  plat::AppendUtf8(escaped, bytes);
  return bytes;
}

std::string EscapedInOnePass(const std::u16string& text) {
  // Six bytes per unit covers the longest escape, "&quot;", and the at most three UTF-8 bytes of a
  // unit; the extra byte is spare. EscapeUtf8 returns the end of what it wrote.
  std::string buffer(text.size() * 6 + 1, '\0');
  char* end = CMyXml::EscapeUtf8(buffer.data(), text);
  return std::string(buffer.data(), end);
}

}  // namespace

// Cells are escaped and converted to UTF-8 in one pass: every sequence of up to three units out of
// reserved characters, line feeds, CRs and other control characters, characters of one, two and
// three bytes and both halves of surrogate pairs (pairs parted by a left-out character, lone
// halves, halves in the wrong order) gives the bytes of escaping first and converting after.
TEST_F(XmlExport, OnePassEscapingGivesTheBytesOfEscapingThenConverting) {
  // There are 21 units. The pairs 0x7F/0x80 and 0x7FF/0x800 sit on the one-, two- and three-byte
  // boundaries, and the last four are high and low surrogate halves. With 0 to 3 units each, that
  // makes 1 + 21 + 441 + 9261 = 9724 texts.
  const std::u16string units = {u'a',    u'"',    u'<',    u'>',    u'&',    u'\n',   u'\r',   u'\t',
                                u'\x01', u'\x1F', u'\x7F', u'\x80', u'\x07FF', u'\x0800', u'表',
                                u'\xFFFD', u'\xFFFF', char16_t(0xD83D), char16_t(0xDE00), char16_t(0xDBFF),
                                char16_t(0xDC00)};
  std::vector<std::u16string> texts = {u""};
  for (char16_t a : units) {
    texts.push_back(std::u16string(1, a));
    for (char16_t b : units) {
      texts.push_back(std::u16string{a, b});
      for (char16_t c : units) texts.push_back(std::u16string{a, b, c});
    }
  }
  texts.push_back(u"備考: \"至急\", 確認済み\n二行目の備考\U0001F600\r\n<end>");
  for (const std::u16string& t : texts) {
    std::string units16;
    // Unit numbers go in the failure message because the text itself may not print.
    for (char16_t u : t) units16 += std::to_string(int(u)) + " ";
    ASSERT_EQ(EscapedInOnePass(t), EscapedThenConverted(t)) << "units " << units16;
  }
}

// Whether a value is written as a Number, and with which digits, for values round the quick
// refusal of texts that cannot read as numbers: a sign, a point or a comma first, leading zeros,
// full-width digits, long values and right-aligned cells.
TEST_F(XmlExport, NumberCellsAreThoseThatReadAsNumbers) {
  const std::vector<std::u16string> values = {
      u"1",  u"-1", u"+1", u"-",  u"+",     u".",      u",",       u".5",    u"-.5", u"1,234", u"1.2.3",
      u"0",  u"00", u"0.5", u"-0", u"12a",  u"a12",    u"１２",    u"1 2",   u"+-1", u"1234567890123456",
      u"12345678901234567", u"-1234567890123456", u",,", u"1,", u",1", u"-,5", u"=C:SUM(1,2)", u"1\n2"};
  CMyDB sheet;
  for (size_t i = 0; i < values.size(); ++i) Put(sheet, 0, int(i), values[i]);
  // One right-aligned "77" after the values shows that alignment alone turns a number into a
  // String.
  const int right = int(values.size());
  Put(sheet, 0, right, u"77");
  sheet.SetSelection(0, right, 0, right);
  ASSERT_EQ(sheet.SetHAlign(2), 0);
  const std::string got = Export({{&sheet, u"S"}});
  for (int r = 0; r <= right; ++r) {
    sheet.BeginRead(0, r, 0);
    // Expected output uses the displayed text, so a formula cell is checked by its result.
    const std::u16string shown = sheet.ReadDisplayText(1);
    const CellFormat& format = sheet.ReadFormat();
    // The rule as it stands: automatic alignment, read as a number, no leading zero, a digit.
    bool number = (format.align & 3) == 0 && CMyDB::GetTextAlign(shown.c_str(), format) == 2 && shown[0] != u'0';
    std::string digits;
    for (char16_t c : shown) {
      if (c != u',') digits += char(c);
    }
    number = number && digits.find_first_of("0123456789") != std::string::npos;
    const std::string data = number ? "<Data ss:Type=\"Number\">" + digits + "</Data>"
                                    : "<Data ss:Type=\"String\">" + EscapedThenConverted(shown) + "</Data>";
    EXPECT_NE(got.find(">" + data + "</Cell>\r\n"), std::string::npos) << "row " << r << ": " << data;
  }
  EXPECT_NE(got.find("<Data ss:Type=\"Number\">1234</Data>"), std::string::npos);
  EXPECT_NE(got.find("<Data ss:Type=\"String\">-</Data>"), std::string::npos);
  EXPECT_NE(got.find("<Data ss:Type=\"String\">77</Data>"), std::string::npos);
}
