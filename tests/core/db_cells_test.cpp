/*
 * Cell storage of CMyDB, as seen through its public calls. Each cell item starts with a two-byte
 * header whose low bits hold a format index and whose 0x80 bit in the second byte marks UTF-16
 * text. Then comes the text and a one- or two-byte terminator. SetCellText edits one open row
 * buffer, which FlushRecord packs into the stored record. Reads go through a cursor: BeginRead
 * positions it, ReadNext steps it, and ReadText, ReadDisplayText and ReadFormat read the item it
 * stands on. The tests also cover input conversion by display type, size limits, undo steps and
 * the whole-row store, which must match cell-by-cell stores byte for byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/db.h"
#include "sheet_test_util.h"
#include "core/undo.h"
#include "platform/base/prompt.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies exactly one item using its own size, so neighbouring items are never compared. A missing
// item gives an empty vector instead of a read through null.
Bytes ItemBytes(const uint8_t* item) {
  return item ? Bytes(item, item + CMyDB::GetItemSize(item)) : Bytes();
}

// Put and Text go through the shared sheet helpers; the remaining tests call CMyDB directly.
class Cells : public ::testing::Test {
 protected:
  void Put(int column, int row, const std::u16string& text) { sheet_test::Put(sheet, column, row, text, 0); }
  std::u16string Text(int column, int row) { return sheet_test::ReadCell(sheet, column, row); }
  // A format of the table with the display type, decimals and thousands flag given.
  int AddFormat(uint8_t displayType, uint8_t decimals = 0, uint8_t flags2 = 0) {
    // Starts from the blank format and changes only the given fields. The returned table index is
    // what SetOpenCellFormat and column entries take.
    CellFormat f = kBlankFormat;
    f.displayType = displayType;
    f.displayParam = decimals;
    f.flags2 = flags2;
    return sheet.FindOrAddFormat(f);
  }
  CMyDB sheet;
};

// Single-byte storage needs fewer than 100 characters, no leading '=', and only characters from
// the visible ASCII range up to '}'. TAB, tilde and Japanese force UTF-16.
TEST_F(Cells, StorageFormFollowsLengthFirstCharacterAndRange) {
  struct Case {
    std::u16string text;
    bool singleByte;
  };
  const std::u16string ascii99(99, u'a');
  const std::vector<Case> cases = {
      {u"abc", true},
      {u"", true},
      {u"}", true},                          // 125 is still single-byte
      {ascii99, true},
      {ascii99 + u"a", false},               // 100 characters
      {u"=abc", false},
      {u"a=b", true},                        // only a first "=" matters
      {u"a\tb", false},                      // TAB is below 20
      {u"a~", false},                        // tilde is 126
      {u"日本", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    ASSERT_EQ(sheet.SetCellText(0, 0, c.text.c_str(), 0), 0);
    const uint8_t* item = sheet.BeginRead(0, 0, 0);
    ASSERT_NE(item, nullptr);
    // The 0x80 bit of the second header byte is clear only for single-byte storage.
    EXPECT_EQ((item[1] & 0x80) == 0, c.singleByte);
    EXPECT_EQ(std::u16string(sheet.ReadText()), c.text);
  }
}

TEST_F(Cells, ExactItemBytes) {
  ASSERT_EQ(sheet.SetCellText(0, 0, u"abc", 0), 0);
  // "abc" is header 01 00, the three bytes and one terminator byte. In UTF-16 the header becomes
  // 01 80, each character takes two bytes and the terminator two.
  EXPECT_EQ(ItemBytes(sheet.BeginRead(0, 0, 0)), (Bytes{0x01, 0x00, 'a', 'b', 'c', 0x00}));
  ASSERT_EQ(sheet.SetCellText(1, 0, u"=abc", 0), 0);
  const Bytes utf16 = {0x01, 0x80, '=', 0, 'a', 0, 'b', 0, 'c', 0, 0, 0};
  EXPECT_EQ(ItemBytes(sheet.BeginRead(1, 0, 0)), utf16);
  ASSERT_EQ(sheet.SetCellText(0, 0, u"", 0), 0);
  EXPECT_EQ(ItemBytes(sheet.BeginRead(0, 0, 0)), (Bytes{0x01, 0x00, 0x00}));
  // The same bytes once the row is packed and read back from the stored record.
  sheet.FlushRecord();
  // Packing the row with FlushRecord must not change an item's bytes.
  EXPECT_EQ(ItemBytes(sheet.BeginRead(1, 0, 0)), utf16);
}

TEST_F(Cells, StoreKeepsTheCellFormat) {
  CellFormat other = kBlankFormat;
  other.align = 2;
  const int g = sheet.FindOrAddFormat(other);
  // Index 1 is the built-in format, so a larger index proves the format survives the store.
  ASSERT_GT(g, 1);
  ASSERT_EQ(sheet.SetCellText(0, 0, u"x", 0), 0);
  sheet.SetOpenCellFormat(0, g);
  // Changing from single-byte to UTF-16 storage rebuilds the item, and the item keeps format g.
  ASSERT_EQ(sheet.SetCellText(0, 0, u"日本", 0), 0);
  sheet.BeginRead(0, 0, 0);
  EXPECT_EQ(sheet.ReadFormat().align, 2);
}

// A cell stored past the row's end takes the row format, as do the empty cells of the gap; a text
// read from the cell itself (it points into the row buffer) can be stored back unchanged.
TEST_F(Cells, GrowingRowsAndTextsReadFromTheCellItself) {
  CellFormat rowFormat = kBlankFormat;
  rowFormat.align = 3;
  const int r = sheet.FindOrAddFormat(rowFormat);
  ASSERT_EQ(sheet.SetCellText(0, 0, u"a", 0), 0);
  // SetCellText left row 0 open, so this sets that row's format. Storing at column 4 then creates
  // columns 1 to 3 as empty cells carrying it.
  sheet.SetOpenRowFormat(r);
  ASSERT_EQ(sheet.SetCellText(4, 0, u"表", 0), 0);
  for (int c = 1; c <= 4; ++c) {
    const uint8_t* item = sheet.BeginRead(c, 0, 0);
    ASSERT_NE(item, nullptr);
    // The header is read as a little-endian 16-bit value, and the mask keeps its format bits.
    EXPECT_EQ((item[0] | (item[1] << 8)) & kFormatIndexMask, r) << c;
  }
  EXPECT_EQ(Text(4, 0), u"表");

  // Each storage form is tried: UTF-16 with a formula and TAB, a 1500-character UTF-16 text (3000
  // bytes), and single-byte text. In each case the pointer handed back comes from the sheet's own
  // read.
  for (const std::u16string& text : {std::u16string(u"=表\t1"), std::u16string(1500, u'長'), std::u16string(u"ab")}) {
    ASSERT_EQ(sheet.SetCellText(2, 1, text.c_str(), 0), 0);
    sheet.BeginRead(2, 1, 0);
    const char16_t* own = sheet.ReadText();
    ASSERT_EQ(sheet.SetCellText(2, 1, own, 0), 0);
    EXPECT_EQ(Text(2, 1), text);
  }
}

TEST_F(Cells, OutsideTheSheetIsRefused) {
  // Columns run 0 to 999 and rows 0 to 499999. Anything outside gives -2, while the far corner is
  // accepted.
  for (auto [c, r] : std::vector<std::pair<int, int>>{{-1, 0}, {1000, 0}, {0, -1}, {0, 500000}}) {
    EXPECT_EQ(sheet.SetCellText(c, r, u"a", 0), -2) << c << "," << r;
  }
  EXPECT_EQ(sheet.SetCellText(999, 499999, u"a", 0), 0);
}

TEST_F(Cells, StoreWithoutOpenRowIsRefused) {
  // StoreCellText writes into the open row only, and with none open it returns -1.
  EXPECT_EQ(sheet.StoreCellText(0, u"a", 0), -1);
}

TEST_F(Cells, TooLongTextLeavesTheCellUnchanged) {
  Put(0, 0, u"old");
  // 2000 characters is the most a cell takes. 2001 gives -100 and the cell keeps its old text.
  EXPECT_EQ(sheet.SetCellText(0, 0, std::u16string(2001, u'x').c_str(), 0), -100);
  EXPECT_EQ(Text(0, 0), u"old");
  EXPECT_EQ(sheet.SetCellText(0, 0, std::u16string(2000, u'x').c_str(), 0), 0);
  EXPECT_EQ(Text(0, 0).size(), 2000u);
}

TEST_F(Cells, RowByteLimitRefusesTheCellThatWouldPassIt) {
  // 20 tildes are UTF-16: 44 bytes a cell; header 3 and end 2 bytes leave room for 568 cells.
  const std::u16string tildes(20, u'~');
  // Each cell takes 2 header + 40 text + 2 terminator = 44 bytes, so 568 cells come to 3 + 568 ×
  // 44 + 2 = 24997 bytes. A 569th would make 25041.
  for (int c = 0; c < 568; ++c) ASSERT_EQ(sheet.SetCellText(c, 0, tildes.c_str(), 0), 0) << c;
  EXPECT_EQ(sheet.SetCellText(568, 0, tildes.c_str(), 0), -103);
  EXPECT_EQ(sheet.BeginRead(568, 0, 0), nullptr);  // no cell was added
  sheet.FlushRecord();
  EXPECT_LE(sheet.GetRecordSize(0), kMaxRowBytes);
  // Replacing a cell counts the row without the cell's old text.
  // The row holds 24997 bytes: one more character (2 bytes) fits, two more do not.
  EXPECT_EQ(sheet.SetCellText(0, 0, (tildes + u"~~").c_str(), 0), -103);
  EXPECT_EQ(Text(0, 0), tildes);
  EXPECT_EQ(sheet.SetCellText(0, 0, (tildes + u"~").c_str(), 0), 0);
}

TEST_F(Cells, RefusalsAreShownWithTheirMessage) {
  plat::ScriptedPrompt prompt;
  // ShowStoreError returns the code it is given and shows nothing for 0. The refusals -103 and
  // -100 each show their own message, both with the same caption and a warning icon.
  EXPECT_EQ(CMyDB::ShowStoreError(0), 0);
  EXPECT_TRUE(prompt.Requests().empty());
  const std::u16string tildes(20, u'~');
  for (int c = 0; c < 568; ++c) ASSERT_EQ(sheet.SetCellText(c, 0, tildes.c_str(), 0), 0);
  EXPECT_EQ(CMyDB::ShowStoreError(sheet.SetCellText(568, 0, tildes.c_str(), 0)), -103);
  EXPECT_EQ(CMyDB::ShowStoreError(
                sheet.SetCellText(0, 1, std::u16string(2001, u'x').c_str(), 0)),
            -100);
  ASSERT_EQ(prompt.Requests().size(), 2u);
  EXPECT_EQ(prompt.Requests()[0].text, u"１行内のデータサイズが最大値を超えたため登録出来ません。");
  EXPECT_EQ(prompt.Requests()[1].text, u"登録に失敗しました。");
  for (const auto& r : prompt.Requests()) {
    EXPECT_EQ(r.caption, u"注意");
    EXPECT_EQ(r.icon, plat::PromptIcon::Warning);
  }
}

struct ConvertCase {
  const char16_t* input;
  // The default of 0 matters only to the decimal cases.
  const char16_t* expected;  // null: stored as typed
  int decimals = 0;
};

void CheckConversions(const std::vector<ConvertCase>& cases,
                      const std::function<const char16_t*(const ConvertCase&)>& convert) {
  for (const ConvertCase& c : cases) {
    const std::u16string in(c.input);
    SCOPED_TRACE(std::string(in.begin(), in.end()) + " d=" + std::to_string(c.decimals));
    const char16_t* got = convert(c);
    if (!c.expected) {
      EXPECT_EQ(got, nullptr);
    } else {
      ASSERT_NE(got, nullptr);
      EXPECT_EQ(std::u16string(got), c.expected);
    }
  }
}

// With year text 2024, four digits read as month and day, while six or eight digits carry their
// own year. A time of 0:00, zero seconds or fractional seconds is dropped from the result, and
// hours and minutes are zero-padded. February 29 is accepted only in a leap year.
TEST_F(Cells, DateInput) {
  sheet.SetYearText(u"2024");
  CheckConversions(
      {
          {u"1231", u"2024/12/31"},
          {u"991231", u"1999/12/31"},
          {u"120131", u"2012/01/31"},
          {u"20241231", u"2024/12/31"},
          {u"1/5", u"2024/01/05"},
          {u"24/1/5", u"2024/01/05"},
          {u"2024.1.5", u"2024/01/05"},
          {u"2024/1/5 9:05", u"2024/01/05 09:05"},
          {u"2024/1/5 0:00", u"2024/01/05"},
          {u"2024/1/5   9:5:7", u"2024/01/05 09:05:07"},
          {u"2024/1/5 9:05:00", u"2024/01/05 09:05"},
          {u"2024/1/5 0:0:0.5", u"2024/01/05"},
          {u"2024/1/5 30:99", u"2024/01/05 30:99"},  // times are not range-checked
          {u"2024/2/29", u"2024/02/29"},
          {u"2024-2-30", nullptr},
          {u"2023/2/29", nullptr},
          {u"2024/13/1", nullptr},
          {u"0/1/5", u"2000/01/05"},                // "00" takes the year text's century
          {u"0/0/5", nullptr},
          {u"123/1/5", nullptr},                    // no group of 3 digits
          {u"2024/1/", nullptr},
          {u"2024//5", nullptr},
          {u"1/2/3/4", nullptr},
          {u"12345", nullptr},
          {u"1231 9:00", nullptr},                  // digits only: nothing may follow
          {u"2024/1/5 9", nullptr},
          {u"2024/1/5 9:05.5", nullptr},
          {u"2024/1/5 123:00", nullptr},
          {u"abc", nullptr},
      },
      [&](const ConvertCase& c) { return sheet.ConvertDateInput(c.input); });
}

// A four-digit input takes its year from the year text; a six-digit input brings its own. The
// converted text can be read back through GetMessage.
TEST_F(Cells, DateYearPrefixComesFromTheYearText) {
  sheet.SetYearText(u"1987");
  ASSERT_NE(sheet.ConvertDateInput(u"0704"), nullptr);
  EXPECT_EQ(std::u16string(sheet.GetMessage()), u"1987/07/04");
  ASSERT_NE(sheet.ConvertDateInput(u"850704"), nullptr);
  EXPECT_EQ(std::u16string(sheet.GetMessage()), u"1985/07/04");
}

// Four digits read as HHMM. Parts are zero-padded and not range-checked, and anything after a
// blank is ignored, so "9.30 pm" gives 09:30. Three digits are rejected.
TEST_F(Cells, TimeInput) {
  CheckConversions(
      {
          {u"0930", u"09:30"},
          {u"9:3:5", u"09:03:05"},
          {u"9:30", u"09:30"},
          {u"9.30 pm", u"09:30"},
          {u"25:99", u"25:99"},
          {u"930", nullptr},
          {u"9:", nullptr},
          {u"123:4", nullptr},
          {u"1:2:3:4", nullptr},
          {u"12:34:567", nullptr},
          {u"01:02:034", nullptr},  // more than 8 characters before the blank
      },
      [&](const ConvertCase& c) { return sheet.ConvertTimeInput(c.input); });
}

// The result is padded to the given decimals, and trailing zeros are trimmed only down to that
// count. Extra significant digits stay ("3.14159" at 2), and commas before the point are kept. A
// leading point, 6 or -1 decimals, or 18 digits is rejected.
TEST_F(Cells, DecimalInput) {
  CheckConversions(
      {
          {u"3", u"3.00", 2},          {u"3.5", u"3.50", 2},          {u"3.1000", u"3.10", 2},
          {u"3.14159", u"3.14159", 2}, {u"3.0", u"3", 0},             {u"3", u"3", 0},
          {u"3.25", u"3.25", 0},       {u"3.10", u"3.1", 1},          {u"+7", u"+7.0", 1},
          {u"-1,234.5", u"-1,234.50", 2}, {u"3.", u"3.00", 2},        {u"0.000", u"0.000", 3},
          {u".5", nullptr, 2},         {u"-.5", nullptr, 2},          {u"1.2.3", nullptr, 2},
          {u"1.2,3", nullptr, 2},      {u"12a", nullptr, 2},          {u"-", nullptr, 2},
          {u"1", nullptr, 6},          {u"1", nullptr, -1},
          {u"12345678901234567", u"12345678901234567", 0},
          {u"123456789012345678", nullptr, 0},
      },
      [&](const ConvertCase& c) { return sheet.ConvertDecimalInput(c.input, c.decimals); });
}

// An empty input returns null and also clears the text the previous conversion left in the
// message.
TEST_F(Cells, EmptyInputEmptiesTheMessage) {
  ASSERT_NE(sheet.ConvertTimeInput(u"0930"), nullptr);
  EXPECT_EQ(sheet.ConvertDateInput(u""), nullptr);
  EXPECT_EQ(std::u16string(sheet.GetMessage()), u"");
}

TEST_F(Cells, TypedTextIsConvertedByTheCellsDisplayType) {
  sheet.SetYearText(u"2024");
  const int date = AddFormat(kDisplayDate);
  const int time = AddFormat(kDisplayTime);
  const int fixed = AddFormat(kDisplayFixedDecimals, 2);
  // Storing at column 2 opens row 0 with cells 0 to 2, so SetOpenCellFormat has cells to mark
  // before the typed texts arrive.
  ASSERT_EQ(sheet.SetCellText(0, 0, u"", 0), 0);
  ASSERT_EQ(sheet.SetCellText(2, 0, u"", 0), 0);
  sheet.SetOpenCellFormat(0, date);
  sheet.SetOpenCellFormat(1, time);
  sheet.SetOpenCellFormat(2, fixed);
  ASSERT_EQ(sheet.SetCellText(0, 0, u"1231", 0), 0);
  ASSERT_EQ(sheet.SetCellText(1, 0, u"0930", 0), 0);
  ASSERT_EQ(sheet.SetCellText(2, 0, u"3.1000", 0), 0);
  ASSERT_EQ(sheet.SetCellText(3, 0, u"1231", 0), 0);  // standard: kept
  EXPECT_EQ(Text(0, 0), u"2024/12/31");
  EXPECT_EQ(Text(1, 0), u"09:30");
  EXPECT_EQ(Text(2, 0), u"3.10");
  EXPECT_EQ(Text(3, 0), u"1231");
  // An unparsable time is stored exactly as typed, not refused.
  ASSERT_EQ(sheet.SetCellText(1, 0, u"930", 0), 0);  // unparsable: as typed
  EXPECT_EQ(Text(1, 0), u"930");
  // StoreCellText without the convert flag keeps the text.
  ASSERT_EQ(sheet.StoreCellText(0, u"1231", 0), 0);
  EXPECT_EQ(Text(0, 0), u"1231");
}

class Reading : public Cells {
 protected:
  // Each test starts with row 0 holding "a" to "c" and row 1 holding six "x" cells.
  void SetUp() override {
    // Row 0 holds 3 cells, row 1 six, so the widest cell count is 6.
    for (int c = 0; c < 3; ++c) Put(c, 0, std::u16string(1, static_cast<char16_t>(u'a' + c)));
    for (int c = 0; c < 6; ++c) Put(c, 1, u"x");
  }
};

TEST_F(Reading, StoredRowEndsWithItsEndMarkerOnce) {
  // Column 5 is past row 0's three cells but below the widest count of 6, so the cursor lands on
  // the end item: two zero header bytes that read as empty text.
  const uint8_t* end = sheet.BeginRead(5, 0, 0);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end[0] | end[1], 0);
  EXPECT_EQ(std::u16string(sheet.ReadText()), u"");
  EXPECT_EQ(std::u16string(sheet.ReadDisplayText(1)), u"");
  EXPECT_EQ(sheet.ReadNext(), nullptr);

  std::u16string seen;
  const uint8_t* item = sheet.BeginRead(0, 0, 0);
  // Reading stops at the zero header. ReadNext returns that end item once and null from then on.
  for (; item && (item[0] | item[1]); item = sheet.ReadNext()) seen += sheet.ReadText();
  EXPECT_EQ(seen, u"abc");
  ASSERT_NE(item, nullptr);  // the end marker, once
  EXPECT_EQ(sheet.ReadNext(), nullptr);
  EXPECT_EQ(sheet.ReadNext(), nullptr);
}

TEST_F(Reading, NothingToReadGivesNull) {
  // A column at the widest count, a row past the last or a negative column gives null, and
  // ReadText then gives an empty text.
  EXPECT_EQ(sheet.BeginRead(6, 1, 0), nullptr);    // at the widest cell count
  EXPECT_EQ(sheet.BeginRead(0, 7, 0), nullptr);    // no such row
  EXPECT_EQ(sheet.BeginRead(-1, 0, 0), nullptr);
  EXPECT_EQ(std::u16string(sheet.ReadText()), u"");
  CMyDB empty;
  EXPECT_EQ(empty.BeginRead(0, 0, 0), nullptr);
}

TEST_F(Reading, OpenRowIsReadFromTheBufferUnlessStoredOnly) {
  // The last argument picks the source: 0 reads the open row's buffer, and 1 here gives row 0's
  // stored text. Column 3 lies past the buffer's three cells, so there is no end item and the
  // result is null.
  ASSERT_EQ(sheet.SetCellText(1, 0, u"new", 0), 0);  // row 0 open, not stored
  sheet.BeginRead(1, 0, 0);
  EXPECT_EQ(std::u16string(sheet.ReadText()), u"new");
  sheet.BeginRead(1, 0, 1);
  EXPECT_EQ(std::u16string(sheet.ReadText()), u"b");
  EXPECT_EQ(sheet.BeginRead(3, 0, 0), nullptr);  // past the buffer's cell count
  // A never-stored buffer cell reads as the built-in empty cell of format 1.
  ASSERT_EQ(sheet.SetCellText(5, 0, u"z", 0), 0);
  const uint8_t* gap = sheet.BeginRead(4, 0, 0);
  ASSERT_NE(gap, nullptr);
  EXPECT_EQ(std::u16string(sheet.ReadText()), u"");
  ASSERT_NE(sheet.ReadNext(), nullptr);
  EXPECT_EQ(std::u16string(sheet.ReadText()), u"z");
  EXPECT_EQ(sheet.ReadNext(), nullptr);
}

TEST_F(Reading, DisplayModesOfFunctionCells) {
  struct Case {
    std::u16string text;
    int mode;
    std::u16string shown;
    int calcKind;
  };
  // Mode 0 (and 9) shows the formula before the TAB, modes 1 and 2 the value after it (empty if
  // there is none), and mode 5 the whole text. The calc kind is 1 for "=C:", 2 for "=R:" and 0 for
  // plain text, whose TAB is shown in every mode.
  const std::vector<Case> cases = {
      {u"=C:SUM(1,2)\t3", 0, u"=C:SUM(1,2)", 1},
      {u"=C:SUM(1,2)\t3", 9, u"=C:SUM(1,2)", 1},
      {u"=C:SUM(1,2)\t3", 1, u"3", 1},
      {u"=C:SUM(1,2)\t3", 2, u"3", 1},
      {u"=C:SUM(1,2)\t3", 5, u"=C:SUM(1,2)\t3", 1},
      {u"=C:SUM(1,2)", 1, u"", 1},
      {u"=R:SUM(A1:A3)\t6", 1, u"6", 2},
      {u"=R:SUM(A1:A3)\t6", 0, u"=R:SUM(A1:A3)", 2},
      {u"plain\ttext", 0, u"plain\ttext", 0},
      {u"plain\ttext", 1, u"plain\ttext", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()) + " mode " + std::to_string(c.mode));
    Put(0, 2, c.text);
    sheet.BeginRead(0, 2, 0);
    EXPECT_EQ(std::u16string(sheet.ReadDisplayText(c.mode)), c.shown);
    EXPECT_EQ(sheet.GetLastCalcKind(), c.calcKind);
  }
}

TEST_F(Reading, FormulaPartIsCutAt101Characters) {
  const std::u16string formula = u"=C:CALC(" + std::u16string(120, u'1') + u")";
  Put(0, 2, formula + u"\t1");
  sheet.BeginRead(0, 2, 0);
  // The formula is 129 characters long; only the first 101 are shown.
  EXPECT_EQ(std::u16string(sheet.ReadDisplayText(0)), formula.substr(0, 101));
}

TEST_F(Reading, ThousandsSeparatorsInMode2) {
  const int thousands = AddFormat(0, 0, kFormatThousands);
  struct Case {
    std::u16string text;
    std::u16string shown;
  };
  // Mode 2 adds thousands separators when the format has the thousands flag. A value over 13
  // characters and UTF-16 plain text are shown unchanged.
  const std::vector<Case> cases = {
      {u"1234567", u"1,234,567"},
      {u"-1234", u"-1,234"},
      {u"123", u"123"},
      {u"=C:SUM(1)\t1234567", u"1,234,567"},
      {u"=C:SUM(1)\t12345678901234", u"12345678901234"},  // value over 13 characters
      {u"１２３４", u"１２３４"},                            // UTF-16 plain text: left alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    ASSERT_EQ(sheet.SetCellText(0, 3, c.text.c_str(), 0), 0);
    // The format is set on the open row after the text is stored. It is then flushed, so the reads
    // come from the stored record.
    sheet.SetOpenCellFormat(0, thousands);
    sheet.FlushRecord();
    sheet.BeginRead(0, 3, 0);
    EXPECT_EQ(std::u16string(sheet.ReadDisplayText(2)), c.shown);
    sheet.BeginRead(0, 3, 0);
    // For plain text find returns npos, and npos + 1 wraps to 0, so the whole text is expected.
    EXPECT_EQ(std::u16string(sheet.ReadDisplayText(1)), c.text.substr(c.text.find(u'\t') + 1));
  }
}

TEST_F(Reading, FormatInForceAtAnEndItem) {
  CellFormat rowFormat = kBlankFormat;
  rowFormat.align = 3;
  const int r = sheet.FindOrAddFormat(rowFormat);
  sheet.OpenRecord(0);
  sheet.SetOpenRowFormat(r);
  sheet.FlushRecord();
  // Row 0 was opened and flushed without cells, so column 5 is past its cells and reads the row's
  // format.
  sheet.BeginRead(5, 0, 0);  // past the row's cells: the row's format
  EXPECT_EQ(sheet.ReadFormat().align, 3);
  sheet.OpenRecord(0);
  sheet.BeginRead(5, 0, 1);  // the open row's buffer format wins
  EXPECT_EQ(sheet.ReadFormat().align, 3);
  sheet.FlushRecord();
  // An empty row: the column entry's format.
  CellFormat columnFormat = kBlankFormat;
  columnFormat.align = 1;
  sheet.ColumnDefAt(2)->format = static_cast<int16_t>(sheet.FindOrAddFormat(columnFormat));
  // Row 9 has no record, so the format comes from column 2's entry.
  sheet.BeginRead(2, 9, 0);
  EXPECT_EQ(sheet.ReadFormat().align, 1);
}

TEST_F(Reading, SavedCursorsAndTheSecondConversionBuffer) {
  sheet.BeginRead(0, 0, 0);
  // The single-byte text is widened into the current conversion buffer. NextTextBuffer moves later
  // reads to the other buffer, so this pointer is not overwritten. The saved cursor in slot 0
  // brings reading back to (0,0), and the next cell is (1,0).
  const char16_t* first = sheet.ReadText();  // single-byte: widened into the current buffer
  sheet.SaveReadPos(0);
  sheet.NextTextBuffer();
  sheet.BeginRead(2, 0, 0);
  EXPECT_EQ(std::u16string(sheet.ReadText()), u"c");
  EXPECT_EQ(std::u16string(first), u"a");  // still valid in the other buffer
  sheet.RestoreReadPos(0);
  EXPECT_EQ(std::u16string(sheet.ReadText()), u"a");
  ASSERT_NE(sheet.ReadNext(), nullptr);
  EXPECT_EQ(std::u16string(sheet.ReadText()), u"b");
}

TEST_F(Reading, CellAttributes) {
  CellFormat f = kBlankFormat;
  f.align = 0x0E;  // right, vertical bits 0x0C
  f.displayType = kDisplayFixedDecimals;
  f.displayParam = 3;
  f.colorFlags = kFormatOwnTextColor;
  f.textColor = 0x0000FF;
  ASSERT_EQ(sheet.SetCellText(0, 0, u"1", 0), 0);
  sheet.SetOpenCellFormat(0, sheet.FindOrAddFormat(f));
  sheet.FlushRecord();
  const CellAttr& a = sheet.GetCellAttr(0, 0);
  // 0x0E splits into its low two bits, 2 for hAlign, and bits 0x0C for vAlign.
  EXPECT_EQ(a.hAlign, 2);
  EXPECT_EQ(a.vAlign, 0x0C);
  EXPECT_EQ(a.displayType, kDisplayFixedDecimals);
  EXPECT_EQ(a.decimals, 3);
  EXPECT_EQ(a.colorFlags, kFormatOwnTextColor);
  EXPECT_EQ(a.textColor, 0x0000FF);
  f.displayType = kDisplayDate;
  sheet.OpenRecord(0);
  sheet.SetOpenCellFormat(0, sheet.FindOrAddFormat(f));
  // After reopening row 0, the date format's attributes report 0 decimals.
  EXPECT_EQ(sheet.GetCellAttr(0, 0).decimals, 0);  // decimals only for display type 21
}

TEST_F(Cells, UndoRecordsTheOldItemBeforeTheStore) {
  CMyUndo undo;
  // Steps are tagged with the sheet number 3. The steps Put recorded are popped, so the next step
  // belongs to the store.
  sheet.SetUndo(3, &undo);
  Put(0, 0, u"old");
  while (undo.PopStep()) {
  }
  ASSERT_EQ(sheet.SetCellText(0, 0, u"new", 0), 0);
  const UndoStep* step = undo.PopStep();
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->sheet, 3);
  EXPECT_EQ(step->x1, 0);
  EXPECT_EQ(step->y1, 0);
  const Bytes old = {0x01, 0x00, 'o', 'l', 'd', 0x00};
  const Bytes data(step->data, step->data + step->dataLength);
  // The old item's bytes must be somewhere in the step's data; their place in it is not checked.
  EXPECT_NE(std::search(data.begin(), data.end(), old.begin(), old.end()), data.end());

  // A cell the row never held records the cell count instead; a refused text keeps its step.
  const int before = undo.StepCount();
  // The step is recorded before the length check, so a refused text still adds one, with kind
  // UNDO_CELLS at column 4.
  EXPECT_EQ(sheet.SetCellText(4, 0, std::u16string(2001, u'x').c_str(), 0), -100);
  EXPECT_EQ(undo.StepCount(), before + 1);
  step = undo.PopStep();
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->kind, UNDO_CELLS);
  EXPECT_EQ(step->x1, 4);
}

TEST_F(Cells, SetCellTextStoresTheRowTheBufferHeldFirst) {
  Put(0, 0, u"a");
  // Row 7 is opened, and StoreCellText writes into it. SetCellText on row 0 then stores row 7
  // before opening row 0, so no text is lost.
  sheet.OpenRecord(7);  // opened without moving the cursor
  ASSERT_EQ(sheet.StoreCellText(0, u"seven", 0), 0);
  ASSERT_EQ(sheet.SetCellText(1, 0, u"b", 0), 0);
  sheet.FlushRecord();
  EXPECT_EQ(Text(0, 7), u"seven");
  EXPECT_EQ(Text(0, 0), u"a");
  EXPECT_EQ(Text(1, 0), u"b");
}

TEST_F(Cells, StoreMarksTheSheetModified) {
  EXPECT_FALSE(sheet.IsModified());
  ASSERT_EQ(sheet.SetCellText(0, 0, u"a", 0), 0);
  EXPECT_TRUE(sheet.IsModified());
}

}  // namespace

// The import stores a whole line at once where the sheet allows that; the sheet must come out as
// if every cell had been typed with SetCellText, and where it does not allow that, nothing may
// change before the caller stores the cells one by one.
TEST(StoreNewRowCells, GivesTheRowsOfSetCellTextOrLeavesTheRowToIt) {
  // Thirteen cells of 1000 UTF-16 characters take 2004 bytes each: 3 + 13 × 2004 + 2 = 26057. That
  // is more than the 25041 bytes already refused, so the whole-row store must decline.
  const std::u16string japanese(1000, u'表');
  struct Case {
    const char* what;
    std::function<void(CMyDB&, CMyUndo&)> setUp;
    std::vector<std::u16string> cells;
    bool whole;  // stored at once
  };
  const std::vector<Case> cases = {
      {"plain", [](CMyDB&, CMyUndo&) {}, {u"1", u"山田", u"", u"=1+2", u"a~", std::u16string(99, u'x'), std::u16string(100, u'x')}, true},
      {"every kind of character, short and long",
       [](CMyDB&, CMyUndo&) {},
       {u"ﾔﾏﾀﾞ ﾀﾛｳ", u"東京都千代田区丸の内一丁目一番一号ビル", u"caf\u00E9 \u2603 \U0001F600", u"ＡＢＣ１２３", u"\u00A0", u"x\u3000y",
        std::u16string(40, u'ｱ')},
       true},
      {"column entries pad the row and lend their formats",
       [](CMyDB& s, CMyUndo&) {
         s.SetColumnWidth(5, 80);
         CellFormat f = kBlankFormat;
         f.textColor = 7;
         s.ColumnDefAt(1)->format = static_cast<int16_t>(s.FindOrAddFormat(f));
       },
       {u"a", u"b"}, true},
      {"a column that converts input",
       [](CMyDB& s, CMyUndo&) {
         CellFormat f = kBlankFormat;
         f.displayType = kDisplayDate;
         s.SetYearText(u"2024");
         s.ColumnDefAt(0)->format = static_cast<int16_t>(s.FindOrAddFormat(f));
       },
       {u"1231", u"x"}, false},
      {"the row holds cells already", [](CMyDB& s, CMyUndo&) { sheet_test::Put(s, 3, 2, u"old"); }, {u"new"}, false},
      {"the row is open", [](CMyDB& s, CMyUndo&) { s.SetCellText(4, 2, u"open", 0); }, {u"new"}, false},
      {"another row is open", [](CMyDB& s, CMyUndo&) { s.SetCellText(1, 1, u"open", 0); }, {u"new", u"b"}, true},
      {"undo is recorded", [](CMyDB& s, CMyUndo& u) { s.SetUndo(1, &u); }, {u"a"}, false},
      {"undo is attached but off",
       [](CMyDB& s, CMyUndo& u) {
         s.SetUndo(1, &u);
         s.SetUndoRecording(0);
       },
       {u"a"}, true},
      {"a text over the cell limit", [](CMyDB&, CMyUndo&) {}, {u"a", std::u16string(2001, u'x')}, false},
      {"a row near its byte limit", [](CMyDB&, CMyUndo&) {}, std::vector<std::u16string>(13, japanese), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMyUndo undoWhole, undoByCell;
    CMyDB whole, byCell;
    c.setUp(whole, undoWhole);
    c.setUp(byCell, undoByCell);
    std::u16string texts;
    std::vector<size_t> starts, ends;
    // All texts go into one buffer with a NUL after each. starts and ends hold offsets, and each
    // end points at that NUL.
    for (const auto& t : c.cells) {
      starts.push_back(texts.size());
      texts += t;
      ends.push_back(texts.size());
      texts += u'\0';
    }
    const int row = 2;
    // StoreNewRowCells returns true when it has stored the row. On false the sheet must be
    // unchanged, so whole is then filled cell by cell like byCell.
    const bool stored = whole.StoreNewRowCells(row, texts.data(), starts.data(), ends.data(), int(c.cells.size()));
    EXPECT_EQ(stored, c.whole);
    std::vector<int> results[2];
    // results[1] collects byCell's return codes and results[0] whole's. The two are compared only
    // when both sheets were filled cell by cell.
    for (CMyDB* s : stored ? std::vector<CMyDB*>{&byCell} : std::vector<CMyDB*>{&whole, &byCell})
      for (size_t k = 0; k < c.cells.size(); ++k)
        results[s == &byCell].push_back(s->SetCellText(int(k), row, c.cells[k].c_str(), 0));
    if (!stored) { EXPECT_EQ(results[0], results[1]); }
    EXPECT_EQ(whole.GetCursorColumn(), byCell.GetCursorColumn());
    EXPECT_EQ(whole.GetCursorRow(), byCell.GetCursorRow());
    EXPECT_EQ(whole.IsModified(), byCell.IsModified());
    // Both sheets are flushed so their records are compared in stored form, byte for byte.
    whole.FlushRecord();
    byCell.FlushRecord();
    ASSERT_EQ(whole.GetRowCount(), byCell.GetRowCount());
    EXPECT_EQ(whole.GetWidestCellCount(), byCell.GetWidestCellCount());
    for (int r = 0; r < whole.GetRowCount(); ++r) {
      const uint8_t* a = whole.GetRecordData(r);
      const uint8_t* b = byCell.GetRecordData(r);
      EXPECT_EQ(Bytes(a, a + whole.GetRecordSize(r)), Bytes(b, b + byCell.GetRecordSize(r))) << r;
    }
  }
}
