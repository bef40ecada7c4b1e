// Clearing, inserting and deleting rows and columns, and the alignment rule of cell texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db.h"
#include "core/undo.h"
#include "sheet_test_util.h"

namespace {

// Each test starts from five stored rows of three cells. Each cell holds its column letter and row
// digit, so column 1 of row 2 reads "b2".
class RowCol : public ::testing::Test {
 protected:
  void SetUp() override {
    // Row 0 a heading with a line under it, rows 1..4 data; row 2 has its own height and a
    // boxed cell, column 1 its own width.
    for (int r = 0; r < 5; ++r) {
      for (int c = 0; c < 3; ++c) Put(c, r, Text(c, r));
    }
    CellFormat underline = kBlankFormat;
    underline.border[3] = 2;
    // The format indices are kept so that tests can compare them with what FormatAt finds later.
    underlined = sheet.FindOrAddFormat(underline);
    CellFormat boxed = kBlankFormat;
    boxed.border[0] = boxed.border[1] = boxed.border[2] = boxed.border[3] = 1;
    boxed_ = sheet.FindOrAddFormat(boxed);
    // Cell formats and row attributes are set on the open record and only reach the sheet through
    // StoreRecord.
    sheet.OpenRecord(0);
    for (int c = 0; c < 3; ++c) sheet.SetOpenCellFormat(c, underlined);
    sheet.StoreRecord();
    sheet.OpenRecord(2);
    sheet.SetOpenCellFormat(1, boxed_);
    sheet.PutRowAttr(kRowAttrHeight, 30);
    sheet.StoreRecord();
    sheet.SetColumnWidth(1, 90);
  }
  // Builds one letter and one digit, so it is meant for c < 26 and r < 10, for example Text(2, 4)
  // == u"c4".
  static std::u16string Text(int c, int r) {
    return std::u16string(1, u'a' + c) + std::u16string(1, u'0' + r);
  }
  void Put(int c, int r, const std::u16string& text) { sheet_test::Put(sheet, c, r, text); }
  std::u16string Cell(int c, int r) { return sheet_test::Cell(sheet, c, r); }
  // Finds the cell's format by address among the sheet's formats, starting at 1, so an equal copy
  // at another index does not count. It returns 1 when no index matches.
  int FormatAt(int c, int r) {
    sheet.OpenRecord(r);
    const CellFormat& f = sheet.GetOpenCellFormat(c);
    sheet.CloseRecordBuffer();
    for (int i = 1; i < sheet.GetFormatCount(); ++i) {
      if (&sheet.GetFormat(i) == &f) return i;
    }
    return 1;
  }
  CMyDB sheet;
  int underlined = 0, boxed_ = 0;
};

// A block selection and a column selection are both refused with -2. Selecting rows 5..6, just
// past the five stored rows, makes kind 1 a no-op, while kind 2 stores rows up to 7.
TEST_F(RowCol, InsertRowsRefusesAndIgnores) {
  sheet.SetSelection(0, 1, 2, 2);
  EXPECT_EQ(sheet.InsertRows(0), -2);  // a block
  sheet.SelectColumns(0, 1);
  EXPECT_EQ(sheet.InsertRows(0), -2);
  sheet.SelectRows(5, 6);  // at the end: nothing to move
  EXPECT_EQ(sheet.InsertRows(1), 0);
  EXPECT_EQ(sheet.GetStoredRowCount(), 5);
  // Kind 2 looks at the row above the point: inserting at the end is done.
  EXPECT_EQ(sheet.InsertRows(2), 0);
  EXPECT_EQ(sheet.GetStoredRowCount(), 7);
}

// Row kMaxRows - 2 is filled, so kMaxRows - 1 rows are stored. Two more rows would pass the limit,
// so the call returns -1 and nothing moves, but one more row fits exactly.
TEST_F(RowCol, InsertRowsOverTheLimitChangesNothing) {
  Put(0, kMaxRows - 2, u"last");
  sheet.SelectRows(0, 1);
  EXPECT_EQ(sheet.InsertRows(0), -1);
  EXPECT_EQ(sheet.GetStoredRowCount(), kMaxRows - 1);
  EXPECT_EQ(Cell(0, 0), u"a0");
  sheet.SelectRows(0, 0);
  EXPECT_EQ(sheet.InsertRows(0), 0);
  EXPECT_EQ(Cell(0, kMaxRows - 1), u"last");
}

// Kinds 0 and 3 give blank rows of format 1 and default height. Kind 1 copies format and height
// from row 2, the first selected row. In every case the new rows are visible and the old row 2,
// now row 5, stays hidden.
TEST_F(RowCol, InsertRowsKindsTakeTheirTemplate) {
  struct Case {
    int kind;
    int expectFormat;  // format of column 1 in the new rows
    int expectHeight;
  };
  const Case cases[] = {{0, 1, kDefaultRowHeight}, {1, -1, 30}, {3, 1, kDefaultRowHeight}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.kind);
    sheet.Reset();
    // The framework runs SetUp once per test, so each case resets the sheet and rebuilds it by
    // hand.
    SetUp();
    sheet.SetRecordHidden(2, true);
    sheet.SelectRows(2, 4);  // three rows above the hidden, boxed row 2
    ASSERT_EQ(sheet.InsertRows(k.kind), 0);
    EXPECT_EQ(sheet.GetStoredRowCount(), 8);
    for (int r = 2; r <= 4; ++r) {
      EXPECT_TRUE(sheet.IsRecordVisible(r));
      EXPECT_EQ(Cell(0, r), u"");
      EXPECT_EQ(Cell(1, r), u"");
      EXPECT_EQ(sheet.GetRowHeight(r), k.expectHeight);
      EXPECT_EQ(FormatAt(1, r), k.expectFormat < 0 ? boxed_ : k.expectFormat);
    }
    EXPECT_EQ(Cell(1, 5), u"b2");
    EXPECT_TRUE(sheet.IsRecordHidden(5));
  }
}

// With kind 2 the heading's bottom line, border[3] == 2, does not stay on row 0 or go to the new
// rows. It reappears as border[1] == 2 on the old row 1, now row 3.
TEST_F(RowCol, InsertRowsKind2CarriesTheLineDown) {
  sheet.SelectRows(1, 2);
  ASSERT_EQ(sheet.InsertRows(2), 0);
  // The heading loses its line, the new rows have none, the moved row 1 (now 3) gets it on top.
  EXPECT_EQ(sheet.GetFormat(FormatAt(0, 0)).border[3], 0);
  for (int r = 1; r <= 2; ++r) {
    EXPECT_EQ(sheet.GetFormat(FormatAt(0, r)).border[1], 0);
    EXPECT_EQ(sheet.GetFormat(FormatAt(0, r)).border[3], 0);
  }
  EXPECT_EQ(sheet.GetFormat(FormatAt(0, 3)).border[1], 2);
  EXPECT_EQ(Cell(0, 3), u"a1");
  EXPECT_EQ(Cell(0, 0), u"a0");
}

// The R function in row 4 is counted in the sheet's function list. Two rows inserted above it move
// its entry to row 6. Only the formula prefix is compared, because the cell text may carry a value
// after a tab.
TEST_F(RowCol, InsertRowsMovesColumnFunctions) {
  Put(2, 4, u"=R:SUM(1,4)");
  ASSERT_EQ(sheet.GetRFuncCount(), 1);
  sheet.SelectRows(1, 2);
  ASSERT_EQ(sheet.InsertRows(0), 0);
  EXPECT_EQ(sheet.GetRFuncEntry(0)->row, 6);
  EXPECT_EQ(Cell(2, 6).substr(0, 11), u"=R:SUM(1,4)");
}

// Rows 5..11 hold a0x..a6x and row 7 is hidden. Deleting 5..9 removes only the four visible rows,
// one undo step each. That leaves 12 - 4 = 8 rows, with a2x moving up to row 5 and a5x to row 6.
TEST_F(RowCol, DeleteRowsKeepsHiddenRowsWithAStepEach) {
  CMyUndo undo;
  sheet.SetUndo(1, &undo);
  for (int r = 5; r < 12; ++r) Put(0, r, Text(0, r - 5) + u"x");
  sheet.SetRecordHidden(7, true);
  sheet.SelectRows(5, 9);
  const int steps = undo.StepCount();
  ASSERT_EQ(sheet.DeleteRows(), 0);
  EXPECT_EQ(undo.StepCount() - steps, 4);  // rows 9, 8, 6, 5
  EXPECT_EQ(sheet.GetStoredRowCount(), 8);
  EXPECT_TRUE(sheet.IsRecordHidden(5));
  EXPECT_EQ(Cell(0, 5), u"a2x");
  EXPECT_EQ(Cell(0, 6), u"a5x");
  sheet.SetSelection(0, 0, 1, 1);
  EXPECT_EQ(sheet.DeleteRows(), -1);
}

// Only rows 3 and 4 of the selection exist, so three rows remain.
TEST_F(RowCol, DeleteRowsPastTheEndDeletesWhatIsThere) {
  sheet.SelectRows(3, 20);
  ASSERT_EQ(sheet.DeleteRows(), 0);
  EXPECT_EQ(sheet.GetStoredRowCount(), 3);
  EXPECT_EQ(Cell(2, 2), u"c2");
}

// The widest row has 995 cells. Ten more columns would make 1005 and are refused with -1, but five
// more make 1000 and fit, moving "wide" to column 999.
TEST_F(RowCol, InsertColumnsLimitsAndSelection) {
  sheet.SelectRows(0, 1);
  EXPECT_EQ(sheet.InsertColumns(0), -2);
  sheet.SelectAll();
  EXPECT_EQ(sheet.InsertColumns(0), -2);
  Put(994, 1, u"wide");  // the widest row has 995 cells
  sheet.SelectColumns(0, 9);
  EXPECT_EQ(sheet.InsertColumns(0), -1);
  EXPECT_EQ(Cell(994, 1), u"wide");
  sheet.SelectColumns(0, 4);
  EXPECT_EQ(sheet.InsertColumns(0), 0);
  EXPECT_EQ(Cell(999, 1), u"wide");
}

// With kind 1, the two new columns take format and width from the column pushed to the right. Kind
// 0 at column 0 gives format 1 and the default width.
TEST_F(RowCol, InsertColumnsMovesCellsEntriesAndFunctions) {
  Put(2, 4, u"=R:SUM(1,4)");
  sheet.SelectColumns(1, 2);
  ASSERT_EQ(sheet.InsertColumns(1), 0);
  EXPECT_EQ(Cell(0, 2), u"a2");
  EXPECT_EQ(Cell(1, 2), u"");
  EXPECT_EQ(Cell(3, 2), u"b2");
  EXPECT_EQ(FormatAt(1, 2), boxed_);  // copied from the column now to the right
  EXPECT_EQ(FormatAt(2, 2), boxed_);
  EXPECT_EQ(sheet.GetColumnWidth(3), 90);
  EXPECT_EQ(sheet.GetColumnWidth(1), 90);
  EXPECT_EQ(sheet.GetRFuncEntry(0)->column, 4);

  sheet.SelectColumns(0, 0);
  ASSERT_EQ(sheet.InsertColumns(0), 0);
  EXPECT_EQ(FormatAt(0, 2), 1);
  EXPECT_EQ(sheet.GetColumnWidth(0), kDefaultColumnWidth);
}

// Functions in columns 1 and 2 shift to columns 0 and 1. Deleting column 0 again removes the
// function that sat in it, leaving one at column 0.
TEST_F(RowCol, DeleteColumnsMovesCellsEntriesAndFunctions) {
  Put(2, 4, u"=R:SUM(1,4)");
  Put(1, 4, u"=R:SUM(1,4)");
  sheet.SelectColumns(0, 0);
  ASSERT_EQ(sheet.DeleteColumns(), 0);
  EXPECT_EQ(Cell(0, 2), u"b2");
  EXPECT_EQ(FormatAt(0, 2), boxed_);
  EXPECT_EQ(sheet.GetColumnWidth(0), 90);
  ASSERT_EQ(sheet.GetRFuncCount(), 2);
  sheet.SelectColumns(0, 0);
  ASSERT_EQ(sheet.DeleteColumns(), 0);
  ASSERT_EQ(sheet.GetRFuncCount(), 1);
  EXPECT_EQ(sheet.GetRFuncEntry(0)->column, 0);
  sheet.SelectRows(0, 0);
  EXPECT_EQ(sheet.DeleteColumns(), -1);
}

// The arguments read as kind, first column, first row, last column, last row. Kind 0 clears texts
// only and kind 1 clears texts and formats. Cell (2,0) lies outside the second range, so it keeps
// its underline.
TEST_F(RowCol, ClearRangeKindsAndHiddenRows) {
  sheet.SetRecordHidden(3, true);
  ASSERT_EQ(sheet.ClearRange(0, 1, 1, 2, 3), 0);  // texts only
  EXPECT_EQ(Cell(1, 2), u"");
  EXPECT_EQ(FormatAt(1, 2), boxed_);
  EXPECT_EQ(Cell(1, 3), u"b3");  // hidden rows keep their contents
  EXPECT_EQ(Cell(0, 2), u"a2");
  ASSERT_EQ(sheet.ClearRange(1, 0, 0, 1, 2), 0);  // texts and formats
  EXPECT_EQ(Cell(0, 0), u"");
  EXPECT_EQ(FormatAt(0, 0), 1);
  EXPECT_EQ(FormatAt(2, 0), underlined);
  EXPECT_EQ(FormatAt(1, 2), 1);
  // Rows past the end are not created.
  ASSERT_EQ(sheet.ClearRange(1, 0, 4, 5, 40), 0);
  EXPECT_EQ(sheet.GetStoredRowCount(), 5);
}

// After the clear, the function cell's text ends with a tab and the recomputed value, 0.
TEST_F(RowCol, ClearSelectionRecalculatesColumnFunctions) {
  Put(1, 4, u"=R:SUM(1,2)");
  sheet.SetSelection(1, 1, 1, 1);
  ASSERT_EQ(sheet.ClearSelection(0), 0);
  EXPECT_EQ(Cell(1, 4), u"=R:SUM(1,2)\t0");
}

// With align 0, number-like texts give 2 and anything else gives 1, so 17 bare digits give 1 while
// a sign plus 16 digits gives 2. Align 2 holds only up to 64 characters without a carriage return.
// Aligns 1 and 3 are returned as they are.
TEST(TextAlign, Rules) {
  struct Case {
    std::u16string text;
    int align;
    int expect;
  };
  const std::u16string right64(64, u'x'), right65(65, u'x');
  const Case cases[] = {
      {u"-1,234.5", 0, 2},  {u"1.2.3", 0, 1},        {u"", 0, 1},
      {u"12345678901234567", 0, 1}, {u"+1234567890123456", 0, 2}, {u"12a", 0, 1},
      {right64, 2, 2},      {right65, 2, 1},        {u"a\rb", 2, 1},
      {u"123", 1, 1},       {u"abc", 3, 3},
  };
  for (const Case& k : cases) {
    CellFormat f = kBlankFormat;
    f.align = static_cast<uint8_t>(k.align);
    // Each UTF-16 unit is cut to one char, which reads right only for the ASCII cases here.
    EXPECT_EQ(CMyDB::GetTextAlign(k.text.c_str(), f), k.expect)
        << std::string(k.text.begin(), k.text.end());
  }
}

}  // namespace
