// Commands on the cursor cell, rows and columns, each undone back to the sheet it started from.
#include <cmath>
#include <string>
#include <vector>

#include "kav_draw_cmds_fixture.h"

namespace {

// The sheet's own cells with an extraction in force.
class FilteredCells : public KavSheetCells {
 public:
  // Reports an extraction for any sheet. Every other read is inherited from KavSheetCells.
  bool IsFilterActive(CMyDB*) const override { return true; }
};

class CmdsTest : public SheetViewTest {
 protected:
  // Fills columns 0..3 by rows 0..5 with the column letter and the row digit, so (2,3) holds c3.
  void SetUp() override {
    SheetViewTest::SetUp();
    for (int r = 0; r < 6; ++r) {
      for (int c = 0; c < 4; ++c) {
        Put(c, r, std::u16string(1, char16_t(u'a' + c)) + char16_t(u'0' + r));
      }
    }
  }
};

// Inserting rows 1..2 empties (1,1). Deleting them brings b3 up. Inserting one column at 1 empties
// (1,1). Deleting columns 1..2 brings d1 left. Deleting all empties the cell. A single undo
// restores the sheet after each command.
TEST_F(CmdsTest, RowAndColumnCommandsUndoToTheSameSheet) {
  struct Case {
    const char* name;
    int kind, a, b;
    int (*run)(CMyKavDraw&, plat::Canvas&);
    std::u16string probe;  // text of cell (1, 1) afterwards
  } cases[] = {
      {"insert rows", kViewSelRows, 1, 2, [](CMyKavDraw& d, plat::Canvas& dc) { return d.InsertRows(dc, 0); }, u""},
      {"delete rows", kViewSelRows, 1, 2, [](CMyKavDraw& d, plat::Canvas& dc) { return d.DeleteRows(dc); }, u"b3"},
      {"insert columns", kViewSelColumns, 1, 1, [](CMyKavDraw& d, plat::Canvas& dc) { return d.InsertColumns(dc, 1); }, u""},
      {"delete columns", kViewSelColumns, 1, 2, [](CMyKavDraw& d, plat::Canvas& dc) { return d.DeleteColumns(dc); }, u"d1"},
      {"delete all", kViewSelSheet, 0, 0, [](CMyKavDraw& d, plat::Canvas& dc) { return d.DeleteAllData(dc); }, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = Snapshot();
    if (c.kind == kViewSelRows) m_draw.SelectRows(c.a, c.b, 0, 0);
    if (c.kind == kViewSelColumns) m_draw.SelectColumns(c.a, c.b, 0, 0);
    // The whole-sheet selection passes -1 and -2 in the column places, with rows 0..5.
    if (c.kind == kViewSelSheet) m_draw.SetSelection(2, kViewSelSheet, -1, 0, -2, 5);
    EXPECT_EQ(c.run(m_draw, m_front), 0);
    EXPECT_EQ(Cell(1, 1), c.probe);
    EXPECT_NE(Snapshot(), before);
    Undo();
    EXPECT_EQ(Snapshot(), before);
    m_draw.SetSelection(0, 0, 0, 0, 0, 0);
  }
  EXPECT_TRUE(m_prompt.Requests().empty());
}

// With no selection, neither delete touches the sheet, and both return 0.
TEST_F(CmdsTest, StructuralCommandsNeedAFinishedSelection) {
  const auto before = Snapshot();
  EXPECT_EQ(m_draw.DeleteRows(m_front), 0);
  EXPECT_EQ(m_draw.DeleteColumns(m_front), 0);
  EXPECT_EQ(Snapshot(), before);
}

// Freezing at cursor (1,2) gives a row end of 2. Selections of rows 1..3 and of columns 0..2 reach
// into the frozen panes and are refused with -1, a warning and no change. Rows 2..3 start at the
// frozen end and are allowed, so a2 moves down to row 4.
TEST_F(CmdsTest, FrozenPanesRefuseInsertsAndDeletesInsideThem) {
  CursorTo(1, 2);
  int colEnd = 0, rowEnd = 0;
  m_draw.ToggleFixedPanes(&colEnd, &rowEnd);
  ASSERT_EQ(rowEnd, 2);
  const auto before = Snapshot();
  m_draw.SelectRows(1, 3, 0, 0);
  EXPECT_EQ(m_draw.InsertRows(m_front, 0), -1);
  m_draw.SelectRows(1, 3, 0, 0);
  EXPECT_EQ(m_draw.DeleteRows(m_front), -1);
  m_draw.SelectColumns(0, 2, 0, 0);
  EXPECT_EQ(m_draw.InsertColumns(m_front, 1), -1);
  m_draw.SelectColumns(0, 2, 0, 0);
  EXPECT_EQ(m_draw.DeleteColumns(m_front), -1);
  EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"固定行への追加は出来ません。", u"固定行の削除は出来ません。",
                                                     u"固定列への追加は出来ません。", u"固定列の削除は出来ません。"}));
  EXPECT_EQ(m_prompt.Requests()[0].caption, u"注意");
  EXPECT_EQ(Snapshot(), before);
  m_draw.SelectRows(2, 3, 0, 0);  // from the frozen end on it is allowed
  EXPECT_EQ(m_draw.InsertRows(m_front, 0), 0);
  EXPECT_EQ(Cell(0, 4), u"a2");
}

// Rows 2..4 are excluded, so of the selected rows 1..5 only rows 1 and 5 are shown. Two rows are
// inserted, the row count goes from 6 to 8, and a1 moves to row 3.
TEST_F(CmdsTest, ExtractionLimitsInsertsAndRefusesShifts) {
  FilteredCells filtered;
  m_draw.SetCellReader(&filtered);
  m_sheet.FlushRecord();
  m_sheet.SetRecordFiltered(2, true);
  m_sheet.SetRecordFiltered(3, true);
  m_sheet.SetRecordFiltered(4, true);
  m_draw.SelectRows(1, 5, 0, 0);
  EXPECT_EQ(m_draw.InsertRows(m_front, 0), 0);
  EXPECT_EQ(m_sheet.GetRowCount(), 8);  // two visible rows of five: two rows inserted
  EXPECT_EQ(Cell(0, 3), u"a1");
  CursorTo(0, 0);
  EXPECT_EQ(m_draw.ShiftCells(m_front, 0, 0), -1);
  EXPECT_EQ(Messages(), std::vector<std::u16string>{u"抽出中は使用できません。"});
  // The reader is reset because filtered goes out of scope at the end of the test.
  m_draw.SetCellReader(nullptr);
}

TEST_F(CmdsTest, ShiftCellsAndTypedTextUndo) {
  const auto before = Snapshot();
  m_draw.SetSelection(2, kViewSelBlock, 1, 1, 1, 2);
  // Shifting the block (1,1)-(1,2) with 11 brings c1 into (1,1).
  EXPECT_EQ(m_draw.ShiftCells(m_front, 11, 0), 0);
  EXPECT_EQ(Cell(1, 1), u"c1");
  Undo();
  EXPECT_EQ(Snapshot(), before);
  m_draw.SetSelection(0, 0, 0, 0, 0, 0);
  CursorTo(3, 3);
  EXPECT_EQ(m_draw.SetCursorText(m_front, u"typed"), 0);
  EXPECT_EQ(std::u16string(m_draw.GetCursorText()), u"typed");
  Undo();
  EXPECT_EQ(Snapshot(), before);
  // A row that would pass 25000 bytes keeps its cell and says so.
  for (int c = 4; c < 16; ++c) Put(c, 0, std::u16string(1000, u'w'));
  CursorTo(16, 0);
  // Row 0 holds a0..d0 plus twelve 1000-character cells. Another 1000 characters would make the
  // row too large, so the call returns -103 and the cell stays empty.
  EXPECT_EQ(m_draw.SetCursorText(m_front, std::u16string(1000, u'x').c_str()), -103);
  EXPECT_EQ(Messages(), std::vector<std::u16string>{u"１行内のデータサイズが最大値を超えたため登録出来ません。"});
  EXPECT_EQ(Cell(16, 0), u"");
}

TEST_F(CmdsTest, HideShowAndRowHeights) {
  m_draw.SetSelection(2, kViewSelRows, -1, 2, -2, 4);
  EXPECT_TRUE(m_draw.HideRows());
  EXPECT_FALSE(m_sheet.IsRecordVisible(3));
  m_draw.SetSelection(2, kViewSelRows, -1, 5, -2, 5);
  // Showing row 5 also shows the hidden rows 2..4 directly above it.
  EXPECT_TRUE(m_draw.ShowRows());  // also the hidden run 2..4 directly above
  for (int r = 2; r <= 5; ++r) EXPECT_TRUE(m_sheet.IsRecordVisible(r)) << r;
  m_draw.SetSelection(0, 0, 0, 0, 0, 0);
  CursorTo(0, 1);
  const int standard = m_sheet.GetDefaultRowHeight();
  m_draw.SetZoom(150);
  for (int delta : {-1, 0, 1}) {
    // At 150% zoom, three neighbouring pixel values each map back to the standard height.
    m_draw.SetRowHeightFromPixels(static_cast<int>(std::ceil((standard + delta - 2) * 1.5)) + 2);
    EXPECT_EQ(m_sheet.GetRowHeight(1), standard) << delta;
  }
  m_draw.SetZoom(100);
  // 5000 is limited to 800.
  EXPECT_EQ(m_draw.SetCursorRowHeight(5000), 0);
  EXPECT_EQ(m_sheet.GetRowHeight(1), 800);
  Undo();
  EXPECT_EQ(m_sheet.GetRowHeight(1), standard);
}

}  // namespace
