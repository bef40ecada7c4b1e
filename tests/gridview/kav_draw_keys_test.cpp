// Navigation keys: the key table, the Ctrl+arrow walk, Shift selections and Delete.
#include <string>
#include <vector>

#include "kav_draw_cmds_fixture.h"

namespace {

// Fixture that sends one key at a time through MoveCursorByKey on the front canvas and keeps the
// two values that call writes back.
class KeysTest : public SheetViewTest {
 protected:
  // Ctrl and Shift are passed as 0/1 flags; the call's result code is returned unchanged, and the
  // first-column and rows-scrolled outputs are stored in m_first and m_scrolled.
  int Key(int key, int ctrl = 0, int shift = 0) {
    int first = 0, scrolled = 0;
    const int result = m_draw.MoveCursorByKey(m_front, key, ctrl, shift, &first, &scrolled);
    m_first = first;
    m_scrolled = scrolled;
    return result;
  }
  void Range(int* c1, int* r1, int* c2, int* r2) { m_draw.GetSelectionRange(c1, r1, c2, r2); }
  // Hold the outputs of the most recent Key call only; each call overwrites both.
  int m_first = 0, m_scrolled = 0;
};

TEST_F(KeysTest, CtrlRightStopsWhereTheRunChanges) {
  // Each case lists the texts of row 0 from column 0 on, and the column where Ctrl+Right from
  // column 0 must stop.
  struct Case {
    std::vector<std::u16string> texts;
    int stop;
  } cases[] = {
      {{u"A", u"A", u"A", u"B"}, 3},
      {{u"A", u"B", u"C", u"", u"D"}, 3},
      {{u"A", u"", u"", u"D"}, 3},
      {{u"A", u"A", u"A"}, 2},
  };
  for (const Case& c : cases) {
    // A fresh sheet per case, attached as sheet 0, so the texts of one case never reach the next.
    CMyDB sheet;
    m_draw.SetSheet(0, &sheet);
    for (size_t i = 0; i < c.texts.size(); ++i) sheet.SetCellText(static_cast<int>(i), 0, c.texts[i].c_str(), 1);
    // The record is flushed before the cursor is placed and the walk reads row 0.
    sheet.FlushRecord();
    CursorTo(0, 0);
    Key(CMyKavDraw::kKeyRight, 1);
    // The text count is streamed only to tell the failing case apart.
    EXPECT_EQ(m_draw.GetCursorCol(), c.stop) << c.texts.size();
    // Back to the left the walk ends at column 0 at the latest.
    Key(CMyKavDraw::kKeyLeft, 1);
    EXPECT_LT(m_draw.GetCursorCol(), c.stop);
  }
}

TEST_F(KeysTest, CtrlDownPassesHiddenRowsAndStaysOnTheLastVisible) {
  // Rows 0 to 4 hold text and rows 3 and 4 are hidden, so Ctrl+Down from row 0 must end on row 2,
  // the last visible one.
  for (int r = 0; r < 5; ++r) Put(0, r, u"a");
  Hide(3);
  Hide(4);
  CursorTo(0, 0);
  Key(CMyKavDraw::kKeyDown, 1);
  EXPECT_EQ(m_draw.GetCursorRow(), 2);
  // With row 6 filled and rows 3 to 5 hidden, Ctrl+Down from row 2 crosses all three hidden rows
  // and lands on 6.
  Put(0, 6, u"b");
  Hide(5);
  CursorTo(0, 2);
  Key(CMyKavDraw::kKeyDown, 1);
  EXPECT_EQ(m_draw.GetCursorRow(), 6);
  Key(CMyKavDraw::kKeyUp);
  EXPECT_EQ(m_draw.GetCursorRow(), 2);  // Up skips the hidden rows too
}

TEST_F(KeysTest, ShiftExtendsFromTheAnchorAndAPlainKeyDropsIt) {
  CursorTo(1, 1);
  // Shift alone moves nothing and returns 0, but it leaves a selection in state 2 anchored at the
  // cursor.
  EXPECT_EQ(Key(CMyKavDraw::kKeyShift, 0, 1), 0);
  EXPECT_EQ(m_draw.GetSelectionState(), 2);
  Key(CMyKavDraw::kKeyDown, 0, 1);
  Key(CMyKavDraw::kKeyDown, 0, 1);
  int c1, r1, c2, r2;
  Range(&c1, &r1, &c2, &r2);
  // After two Shift+Down steps the block runs from the anchor row 1 to row 3, while the cursor
  // itself stays on row 1.
  EXPECT_EQ((std::vector<int>{c1, r1, c2, r2}), (std::vector<int>{1, 1, 1, 3}));
  EXPECT_EQ(m_draw.GetCursorRow(), 1);
  Key(CMyKavDraw::kKeyDown);
  EXPECT_EQ(m_draw.GetSelectionState(), 0);
  EXPECT_EQ(m_draw.GetCursorRow(), 2);
}

TEST_F(KeysTest, ShiftOnWholeRowsStartsABlockAtTheCursor) {
  // For a whole-row, whole-column and whole-sheet selection alike, Shift+Down drops that selection
  // and opens a block of one column, from the cursor row 4 down to row 5.
  for (int kind : {kViewSelRows, kViewSelColumns, kViewSelSheet}) {
    CursorTo(2, 4);
    if (kind == kViewSelRows) m_draw.SetSelection(2, kind, -1, 4, -2, 6);
    if (kind == kViewSelColumns) m_draw.SetSelection(2, kind, 2, -1, 3, -2);
    if (kind == kViewSelSheet) m_draw.SetSelection(2, kind, -1, 0, -2, 9);
    Key(CMyKavDraw::kKeyDown, 0, 1);
    EXPECT_EQ(m_draw.GetCursorCol(), 2) << kind;
    EXPECT_EQ(m_draw.GetCursorRow(), 4) << kind;
    int c1, r1, c2, r2;
    Range(&c1, &r1, &c2, &r2);
    EXPECT_EQ((std::vector<int>{c1, r1, c2, r2}), (std::vector<int>{2, 4, 2, 5})) << kind;
  }
}

TEST_F(KeysTest, EdgesClampAndEndGoesToTheRowThenTheSheet) {
  Put(0, 0, u"x");
  Put(2, 0, u"z");
  Put(5, 1, u"far");
  CursorTo(0, 0);
  // End from (0, 0) stops on column 2, the last text of row 0; a second End goes on to column 5,
  // the last used column of the sheet, which holds a text only in row 1.
  EXPECT_EQ(Key(CMyKavDraw::kKeyEnd), 0);
  EXPECT_EQ(m_draw.GetCursorCol(), 2);
  Key(CMyKavDraw::kKeyEnd);
  EXPECT_EQ(m_draw.GetCursorCol(), 5);
  const int last = m_draw.GetColExtent() - 1;
  CursorTo(last, 0);
  // At the last column Right returns 2 and leaves the cursor where it is; at (0, 0), Left and Up
  // return 0.
  EXPECT_EQ(Key(CMyKavDraw::kKeyRight), 2);
  EXPECT_EQ(m_draw.GetCursorCol(), last);
  CursorTo(0, 0);
  EXPECT_EQ(Key(CMyKavDraw::kKeyLeft), 0);
  EXPECT_EQ(Key(CMyKavDraw::kKeyUp), 0);
  EXPECT_EQ(m_draw.GetCursorRow(), 0);
  // Down past the last shown row asks for a vertical scroll that shows it at the bottom.
  CursorTo(0, m_draw.GetLastVisibleRow());
  EXPECT_EQ(Key(CMyKavDraw::kKeyDown), 1);
  EXPECT_EQ(m_scrolled, m_draw.GetScrollRowToShowAtBottom(m_draw.GetCursorRow()));
  // Ctrl+Enter returns its own code, 11.
  EXPECT_EQ(Key(CMyKavDraw::kKeyEnter, 1), 11);  // Ctrl+Enter: next row, first column
  EXPECT_EQ(m_draw.GetCursorCol(), 0);
}

TEST_F(KeysTest, NextVisibleRowSearchesAsAsked) {
  // Rows 0 to 2 are hidden, so row 3 is the first visible row.
  Hide(1);
  Hide(2);
  Hide(0);
  struct Case {
    int row, step, expect;
  } cases[] = {{3, -1, 3}, {5, -1, 4}, {0, 0, 3}, {0, 1, 3}, {3, 1, 4}, {kViewMaxRows - 1, 1, -1}};
  for (const Case& c : cases) EXPECT_EQ(m_draw.NextVisibleRow(c.row, c.step), c.expect) << c.row;
  CursorTo(0, 1);
  // With the cursor on hidden row 1, SkipHiddenRow moves it to row 3 and returns 1; without a
  // canvas it returns 0.
  EXPECT_EQ(m_draw.SkipHiddenRow(&m_front), 1);
  EXPECT_EQ(m_draw.GetCursorRow(), 3);
  EXPECT_EQ(m_draw.SkipHiddenRow(nullptr), 0);
}

TEST_F(KeysTest, DeleteClearsTheSelectionWithOneUndo) {
  Put(0, 0, u"a");
  Put(1, 0, u"b");
  Put(1, 1, u"c");
  Put(3, 3, u"keep");
  const auto before = Snapshot();
  CursorTo(0, 0);
  m_draw.SetSelection(2, kViewSelBlock, 0, 0, 1, 1);
  // Delete on the block (0, 0)-(1, 1) returns 3, drops the selection and clears only the cells
  // inside it; a single Undo must then restore the whole snapshot.
  EXPECT_EQ(Key(CMyKavDraw::kKeyDelete), 3);
  EXPECT_EQ(m_draw.GetSelectionState(), 0);
  EXPECT_EQ(Cell(1, 1), u"");
  EXPECT_EQ(Cell(3, 3), u"keep");
  Undo();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(KeysTest, OtherKeysDropTheSelectionAndAskForTheCursorsScroll) {
  CursorTo(1, 1);
  m_draw.SetSelection(2, kViewSelBlock, 1, 1, 2, 2);
  // A key outside the navigation set returns -1 and drops the selection.
  EXPECT_EQ(Key(65), -1);
  EXPECT_EQ(m_draw.GetSelectionState(), 0);
  m_draw.Render(0, 20, 1);
  // Once the view is rendered 20 rows down, the same key returns -3 and asks for a scroll through
  // m_scrolled.
  EXPECT_EQ(Key(65), -3);
  EXPECT_EQ(m_scrolled, 1);
  EXPECT_EQ(Key(CMyKavDraw::kKeyUp), 1);  // the view goes back toward the top
}

}  // namespace
