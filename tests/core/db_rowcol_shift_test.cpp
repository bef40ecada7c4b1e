// Shifting cells, and undo of every row, column and shift operation giving back the whole sheet.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/db.h"
#include "core/undo.h"
#include "sheet_test_util.h"
#include "platform/base/prompt.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Rows byte for byte, column entries and widths, row count.
struct Picture {
  // Each stored row's bytes. A row no longer than kEmptyRecordBytes is kept as an empty vector.
  std::vector<Bytes> rows;
  // Format and width of columns 0..11.
  std::vector<std::pair<int, int>> columns;
  bool operator==(const Picture&) const = default;
};

Picture Shoot(const CMyDB& s) {
  Picture p;
  for (int r = 0; r < s.GetStoredRowCount(); ++r) {
    const uint8_t* d = s.GetRecordData(r);
    const int n = s.GetRecordSize(r);
    // Rows at or under kEmptyRecordBytes all compare equal as empty, however their few bytes
    // differ.
    p.rows.push_back(n > kEmptyRecordBytes ? Bytes(d, d + n) : Bytes());
  }
  for (int c = 0; c < 12; ++c) {
    const ColumnInfo* info = s.GetColumnInfo(c);
    // A column with no ColumnInfo counts as format 0.
    p.columns.emplace_back(info ? info->format : 0, s.GetColumnWidth(c));
  }
  return p;
}

// Fixture: texts a0..e5 in a 5x6 grid. Row 1 has height 28 and a bottom border on cell (2,1),
// column 2 is 80 wide, and an R: formula replaces d5.
class Shift : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int r = 0; r < 6; ++r) {
      for (int c = 0; c < 5; ++c) Put(c, r, std::u16string{char16_t(u'a' + c), char16_t(u'0' + r)});
    }
    CellFormat bold = kBlankFormat;
    bold.border[3] = 1;
    bold_ = sheet.FindOrAddFormat(bold);
    // The row is opened before its cell format and row height are set, and StoreRecord writes them
    // back together.
    sheet.OpenRecord(1);
    sheet.SetOpenCellFormat(2, bold_);
    sheet.PutRowAttr(kRowAttrHeight, 28);
    sheet.StoreRecord();
    sheet.SetColumnWidth(2, 80);
    // This formula is the sheet's one R function entry, at row 5, which
    // ColumnFunctionFollowsAShift moves.
    Put(3, 5, u"=R:SUM(1,5)");
  }
  void Put(int c, int r, const std::u16string& text) { sheet_test::Put(sheet, c, r, text); }
  std::u16string Cell(int c, int r) { return sheet_test::Cell(sheet, c, r); }
  std::vector<std::u16string> Row(int r, int n) {
    std::vector<std::u16string> out;
    for (int c = 0; c < n; ++c) out.push_back(Cell(c, r));
    return out;
  }
  std::vector<std::u16string> Column(int c, int n) {
    std::vector<std::u16string> out;
    for (int r = 0; r < n; ++r) out.push_back(Cell(c, r));
    return out;
  }
  // Returns border[3] of the cell's format after a flush. 1 means the fixture's bordered format is
  // there.
  int BorderBelow(int c, int r) {
    sheet.FlushRecord();
    sheet.BeginRead(c, r, 0);
    return sheet.ReadFormat().border[3];
  }
  CMyDB sheet;
  int bold_ = 0;
};

// Code 1 shifts right by the selection width of 2: b1 lands in column 3 and c1 with its border in
// column 4. Row 3 lies outside the selection and is unchanged.
TEST_F(Shift, RightMovesEveryCellOfTheRowIntact) {
  sheet.SetSelection(1, 1, 2, 2);
  ASSERT_EQ(sheet.ShiftCells(1), 0);
  const std::vector<std::u16string> row1 = {u"a1", u"", u"", u"b1", u"c1", u"d1", u"e1"};
  EXPECT_EQ(Row(1, 7), row1);
  EXPECT_EQ(BorderBelow(4, 1), 1);  // c1's format went with it
  EXPECT_EQ(BorderBelow(2, 1), 1);  // the gap keeps its format, only the text goes
  EXPECT_EQ(Row(3, 3), (std::vector<std::u16string>{u"a3", u"b3", u"c3"}));
}

// Code 11 removes columns 1..2 of row 1 and pulls d1 and e1 left. The border at (2,1) reads 0 once
// d1's format replaces c1's.
TEST_F(Shift, LeftPullsCellsAndClearsTheEnd) {
  sheet.SetSelection(1, 1, 2, 1);
  ASSERT_EQ(sheet.ShiftCells(11), 0);
  EXPECT_EQ(Row(1, 5), (std::vector<std::u16string>{u"a1", u"d1", u"e1", u"", u""}));
  EXPECT_EQ(BorderBelow(2, 1), 0);
  EXPECT_EQ(Row(2, 3), (std::vector<std::u16string>{u"a2", u"b2", u"c2"}));
}

// Code 0 moves columns 0..1 down by two rows, which grows the sheet from 6 to 8 rows. Column 2 is
// untouched.
TEST_F(Shift, DownMovesTheColumnsAndGrowsTheSheet) {
  sheet.SetSelection(0, 2, 1, 3);
  ASSERT_EQ(sheet.ShiftCells(0), 0);
  EXPECT_EQ(sheet.GetStoredRowCount(), 8);
  EXPECT_EQ(Column(0, 8), (std::vector<std::u16string>{u"a0", u"a1", u"", u"", u"a2", u"a3",
                                                        u"a4", u"a5"}));
  EXPECT_EQ(Cell(2, 2), u"c2");
  EXPECT_EQ(Cell(2, 4), u"c4");
}

// Code 10 pulls cells up. At the bottom the row count stays 6 and the vacated rows read empty;
// higher up, b3..b5 move into rows 1..3.
TEST_F(Shift, UpAtTheBottomPullsUpEmptyRows) {
  sheet.SetSelection(0, 4, 0, 5);
  ASSERT_EQ(sheet.ShiftCells(10), 0);
  EXPECT_EQ(sheet.GetStoredRowCount(), 6);
  EXPECT_EQ(Column(0, 6), (std::vector<std::u16string>{u"a0", u"a1", u"a2", u"a3", u"", u""}));
  sheet.SetSelection(1, 1, 1, 2);
  ASSERT_EQ(sheet.ShiftCells(10), 0);
  EXPECT_EQ(Column(1, 6), (std::vector<std::u16string>{u"b0", u"b3", u"b4", u"b5", u"", u""}));
}

// Whole rows, whole columns and the whole sheet are refused with -1. A selection ending at column
// 999 has nothing to move and succeeds. A 996-column shift would push e0 from column 4 to 1000.
TEST_F(Shift, RefusalsAndLimits) {
  sheet.SelectRows(1, 2);
  EXPECT_EQ(sheet.ShiftCells(0), -1);
  sheet.SelectColumns(1, 2);
  EXPECT_EQ(sheet.ShiftCells(11), -1);
  sheet.SelectAll();
  EXPECT_EQ(sheet.ShiftCells(10), -1);
  sheet.SetSelection(998, 0, 999, 0);  // nothing right of the selection
  EXPECT_EQ(sheet.ShiftCells(1), 0);
  sheet.SetSelection(0, 0, 995, 0);  // e0 would pass column 999
  EXPECT_EQ(sheet.ShiftCells(1), -2);
  sheet.SetSelection(0, 10, 0, 12);  // below the last row
  EXPECT_EQ(sheet.ShiftCells(0), 0);
  EXPECT_EQ(sheet.GetStoredRowCount(), 6);
  // Row kMaxRows - 2 now holds "z", so shifting down by even one row is refused and a0 stays.
  Put(0, kMaxRows - 2, u"z");
  sheet.SetSelection(0, 0, 0, 0);
  EXPECT_EQ(sheet.ShiftCells(0), -2);  // the sheet would reach 500000 rows
  EXPECT_EQ(Cell(0, 0), u"a0");
}

// Shifting (3,0) down one row moves the formula from row 5 to 6, and its R function entry follows.
TEST_F(Shift, ColumnFunctionFollowsAShift) {
  sheet.SetSelection(3, 0, 3, 0);
  ASSERT_EQ(sheet.ShiftCells(0), 0);
  ASSERT_EQ(sheet.GetRFuncCount(), 1);
  EXPECT_EQ(sheet.GetRFuncEntry(0)->row, 6);
  EXPECT_EQ(Cell(3, 6).substr(0, 11), u"=R:SUM(1,5)");
}

// Every operation, then undo of the steps it wrote: the sheet is as before, byte for byte.
TEST_F(Shift, UndoGivesBackTheWholeSheet) {
  // Each operation makes its own selection and returns its result code, which must be 0.
  struct Op {
    const char* name;
    std::function<int(CMyDB&)> run;
  };
  const std::vector<Op> ops = {
      {"insert rows 0", [](CMyDB& s) { s.SelectRows(1, 2); return s.InsertRows(0); }},
      {"insert rows 1", [](CMyDB& s) { s.SelectRows(1, 3); return s.InsertRows(1); }},
      {"insert rows 2", [](CMyDB& s) { s.SelectRows(2, 3); return s.InsertRows(2); }},
      {"insert rows 3", [](CMyDB& s) { s.SelectRows(2, 2); return s.InsertRows(3); }},
      {"insert rows all", [](CMyDB& s) { s.SelectAll(); return s.InsertRows(1); }},
      {"delete rows", [](CMyDB& s) { s.SelectRows(1, 2); return s.DeleteRows(); }},
      {"delete rows hidden", [](CMyDB& s) { s.SelectRows(1, 4); return s.DeleteRows(); }},
      {"insert columns", [](CMyDB& s) { s.SelectColumns(1, 2); return s.InsertColumns(1); }},
      {"insert columns plain", [](CMyDB& s) { s.SelectColumns(0, 0); return s.InsertColumns(0); }},
      {"delete columns", [](CMyDB& s) { s.SelectColumns(1, 2); return s.DeleteColumns(); }},
      {"delete all columns", [](CMyDB& s) { s.SelectAll(); return s.DeleteColumns(); }},
      {"clear texts", [](CMyDB& s) { s.SetSelection(1, 0, 3, 2); return s.ClearSelection(0); }},
      {"clear formats", [](CMyDB& s) { s.SetSelection(0, 1, 4, 4); return s.ClearSelection(1); }},
      {"clear all", [](CMyDB& s) { return s.ClearAll(1); }},
      {"shift down", [](CMyDB& s) { s.SetSelection(1, 1, 2, 2); return s.ShiftCells(0); }},
      {"shift right", [](CMyDB& s) { s.SetSelection(1, 1, 2, 2); return s.ShiftCells(1); }},
      {"shift up", [](CMyDB& s) { s.SetSelection(1, 1, 2, 2); return s.ShiftCells(10); }},
      {"shift left", [](CMyDB& s) { s.SetSelection(1, 1, 2, 2); return s.ShiftCells(11); }},
  };
  // Each operation starts from a freshly rebuilt fixture with row 3 hidden and its own undo store
  // recording.
  for (const Op& op : ops) {
    SCOPED_TRACE(op.name);
    sheet.Reset();
    SetUp();
    sheet.SetRecordHidden(3, true);  // deletes go round it
    CMyUndo undo;
    sheet.SetUndo(1, &undo);
    const Picture before = Shoot(sheet);
    // The formula's text is kept aside, so the check after undo shows it came back.
    const std::u16string sum = Cell(3, 5);
    ASSERT_EQ(op.run(sheet), 0);
    ASSERT_GT(undo.StepCount(), 0);
    // The operation must really change the sheet; otherwise the comparison after undo would prove
    // nothing.
    EXPECT_FALSE(Shoot(sheet) == before);
    while (undo.StepCount() > 0) sheet.ApplyUndo(undo.PopStep());
    // Flushes so the bytes written by the last undo step are stored before the snapshot.
    sheet.FlushRecord();
    const Picture after = Shoot(sheet);
    EXPECT_EQ(after.rows, before.rows);
    EXPECT_EQ(after.columns, before.columns);
    EXPECT_EQ(Cell(3, 5), sum);
    // Detaches the undo store before this iteration's local CMyUndo is destroyed.
    sheet.SetUndo(0, nullptr);
  }
}

TEST_F(Shift, DeclinedUndoLeavesTheSheetAlone) {
  // A store too small for the step: the question comes, No keeps the sheet as it was.
  CMyUndo undo;
  // Forty 200-character cells in column 6 make each step larger than the smallest allowed store,
  // so every operation below asks the question.
  undo.SetMaxSize(CMyUndo::kMinMaxSize);
  for (int r = 0; r < 40; ++r) Put(6, r, std::u16string(200, u'x'));
  sheet.SetUndo(1, &undo);
  const Picture before = Shoot(sheet);
  plat::ScriptedPrompt prompt;
  // Eight No answers are queued, more than the five operations can use.
  for (int i = 0; i < 8; ++i) prompt.Push(plat::IDNO);
  sheet.SetSelection(0, 0, 6, 39);
  // A declined shift returns -9999, while the other declined operations return -1.
  EXPECT_EQ(sheet.ShiftCells(1), -9999);
  EXPECT_EQ(sheet.ClearSelection(0), -1);
  sheet.SelectRows(0, 39);
  EXPECT_EQ(sheet.DeleteRows(), -1);
  sheet.SelectColumns(6, 6);
  EXPECT_EQ(sheet.DeleteColumns(), -1);
  EXPECT_EQ(sheet.ClearAll(1), -1);
  EXPECT_TRUE(Shoot(sheet) == before);
  sheet.SetUndo(0, nullptr);
}

}  // namespace
