// Mouse selection of cells, columns, rows and the sheet, and border drags that resize.
#include <vector>

#include "kav_draw_cmds_fixture.h"

namespace {

class MouseTest : public SheetViewTest {
 protected:
  void SetUp() override {
    SheetViewTest::SetUp();
    for (int r = 0; r < 20; ++r) Put(0, r, u"r");
    m_draw.Render(0, 0, 1);
  }
  // Centre of a shown cell.
  void CellPoint(int col, int row, int* x, int* y) {
    const plat::Rect* r = m_draw.GetCellRect(col, row);
    ASSERT_NE(r, nullptr);
    *x = (r->left + r->right) / 2;
    *y = (r->top + r->bottom) / 2;
  }
  std::vector<int> Range() {
    int c1, r1, c2, r2;
    m_draw.GetSelectionRange(&c1, &r1, &c2, &r2);
    return {c1, r1, c2, r2};
  }
  int Header() const { return m_draw.GetColHeaderHeight(); }
  // Right edge of a column in the column header, and bottom of a row in the row header.
  int ColRight(int col) { return m_draw.GetColumnX(col + 1); }
  int RowBottom(int row) { return m_draw.GetCellRect(0, row)->bottom; }
};

TEST_F(MouseTest, DragSelectsABlockAndAClickSelectsNothing) {
  int x, y, x2, y2;
  CellPoint(2, 3, &x, &y);
  EXPECT_EQ(m_draw.OnMouseDown(m_front, x, y, 0), 1);
  m_draw.OnMouseUp(m_front);
  EXPECT_EQ(m_draw.GetSelectionState(), 0);
  EXPECT_EQ(m_draw.GetCursorCol(), 2);
  EXPECT_EQ(m_draw.GetCursorRow(), 3);
  CellPoint(1, 1, &x, &y);
  CellPoint(3, 4, &x2, &y2);
  m_draw.OnMouseDown(m_front, x, y, 0);
  EXPECT_EQ(m_draw.OnMouseMove(m_front, x2, y2), 1);
  m_draw.OnMouseUp(m_front);
  EXPECT_EQ(m_draw.GetSelectionState(), 2);
  EXPECT_EQ(Range(), (std::vector<int>{1, 1, 3, 4}));
  // Shift+press extends from the cursor.
  CellPoint(4, 6, &x2, &y2);
  m_draw.OnMouseDown(m_front, x2, y2, 1);
  m_draw.OnMouseUp(m_front);
  EXPECT_EQ(Range(), (std::vector<int>{1, 1, 4, 6}));
}

TEST_F(MouseTest, HeadersSelectColumnsRowsAndTheSheet) {
  int x, y;
  CellPoint(2, 5, &x, &y);
  EXPECT_EQ(m_draw.OnMouseDown(m_front, x, Header() / 2, 0), 2);
  m_draw.OnMouseUp(m_front);
  EXPECT_EQ(m_draw.GetSelectionKind(), kViewSelColumns);
  CellPoint(4, 5, &x, &y);
  m_draw.OnMouseDown(m_front, x, Header() / 2, 1);  // Shift keeps the column anchor
  m_draw.OnMouseUp(m_front);
  EXPECT_EQ(Range(), (std::vector<int>{2, 0, 4, 19}));
  EXPECT_EQ(m_draw.OnMouseDown(m_front, 5, y, 0), 4);
  m_draw.OnMouseUp(m_front);
  EXPECT_EQ(m_draw.GetSelectionKind(), kViewSelRows);
  EXPECT_EQ(Range()[1], 5);
  EXPECT_EQ(m_draw.OnMouseDown(m_front, 5, 5, 0), 9);
  m_draw.OnMouseUp(m_front);
  EXPECT_EQ(m_draw.GetSelectionKind(), kViewSelSheet);
  EXPECT_EQ(Range(), (std::vector<int>{0, 0, 0, 19}));
  // Just below the column header is the first row, never a resize of the header strip.
  EXPECT_EQ(m_draw.OnMouseDown(m_front, 5, Header() + 1, 0), 4);
  m_draw.OnMouseUp(m_front);
  EXPECT_EQ(Range()[1], 0);
}

TEST_F(MouseTest, HoverCodesAndHitAreas) {
  int x, y;
  CellPoint(1, 2, &x, &y);
  EXPECT_EQ(m_draw.OnMouseMove(m_front, x, Header() / 2), -1);
  EXPECT_EQ(m_draw.OnMouseMove(m_front, ColRight(1), Header() / 2), -2);
  EXPECT_EQ(m_draw.OnMouseMove(m_front, 5, y), -3);
  EXPECT_EQ(m_draw.OnMouseMove(m_front, 5, RowBottom(2)), -4);
  EXPECT_EQ(m_draw.OnMouseMove(m_front, x, y), 0);
  EXPECT_EQ(m_draw.HitArea(5, 5), 9);
  EXPECT_EQ(m_draw.HitArea(x, 5), 1);
  EXPECT_EQ(m_draw.HitArea(5, y), 2);
  EXPECT_EQ(m_draw.HitArea(x, y), 0);
}

TEST_F(MouseTest, ColumnBorderDragSizesTheWholeColumnSelectionInOneUndo) {
  const int old = m_sheet.GetColumnWidth(1);
  m_draw.SelectColumns(0, 4, 0, 0);
  const int steps = m_undo.StepCount();
  EXPECT_EQ(m_draw.OnMouseDown(m_front, ColRight(1), Header() / 2, 0), 3);
  EXPECT_EQ(m_draw.OnMouseMove(m_front, ColRight(1) + 20, Header() / 2), 1);
  m_draw.OnMouseUp(m_front);
  for (int c = 0; c <= 4; ++c) EXPECT_EQ(m_sheet.GetColumnWidth(c), old + 20) << c;
  EXPECT_NE(m_sheet.GetColumnWidth(5), old + 20);
  EXPECT_EQ(m_undo.StepCount(), steps + 1);
  // Outside a whole-column selection only the dragged column changes.
  m_draw.SetSelection(2, kViewSelBlock, 0, 0, 3, 3);
  m_draw.OnMouseDown(m_front, ColRight(2), Header() / 2, 0);
  m_draw.OnMouseMove(m_front, ColRight(2) - 5, Header() / 2);
  m_draw.OnMouseUp(m_front);
  EXPECT_EQ(m_sheet.GetColumnWidth(2), old + 15);
  EXPECT_EQ(m_sheet.GetColumnWidth(1), old + 20);
}

TEST_F(MouseTest, RowBorderDragKeepsToItsRowUnlessWholeRowsAreSelected) {
  const int old = m_sheet.GetRowHeight(3);
  m_draw.SelectColumns(0, 2, 0, 0);  // whole columns: rows are not part of it
  EXPECT_EQ(m_draw.OnMouseDown(m_front, 5, RowBottom(3), 0), 5);
  m_draw.OnMouseMove(m_front, 5, RowBottom(3) + 10);
  m_draw.OnMouseUp(m_front);
  EXPECT_EQ(m_sheet.GetRowHeight(3), old + 10);
  EXPECT_EQ(m_sheet.GetRowHeight(4), old);
  EXPECT_EQ(m_sheet.GetRowHeight(10), old);
  m_draw.SelectRows(5, 7, 0, 0);
  m_draw.OnMouseDown(m_front, 5, RowBottom(6), 0);
  m_draw.OnMouseMove(m_front, 5, RowBottom(6) + 4);
  m_draw.OnMouseUp(m_front);
  for (int r = 5; r <= 7; ++r) EXPECT_EQ(m_sheet.GetRowHeight(r), old + 4) << r;
  EXPECT_EQ(m_sheet.GetRowHeight(8), old);
  // A drag that the guide does not follow up past the row's top gives at least 10.
  m_draw.SetSelection(0, 0, 0, 0, 0, 0);
  m_draw.SetZoom(50);
  m_draw.Render(0, 0, 1);
  m_draw.OnMouseDown(m_front, 5, RowBottom(1), 0);
  m_draw.OnMouseMove(m_front, 5, RowBottom(1) - 100);
  m_draw.OnMouseUp(m_front);
  EXPECT_GE(m_sheet.GetRowHeight(1), 10);
}

}  // namespace

namespace {

// With the view scrolled past the last row nothing is painted below the header; a drag there
// must keep the end row it had, not jump to the top row.
TEST_F(MouseTest, DragWithNoRowPaintedKeepsTheEndRow) {
  int x, y, x2, y2;
  CellPoint(1, 2, &x, &y);
  CellPoint(3, 5, &x2, &y2);
  m_draw.OnMouseDown(m_front, x, y, 0);
  m_draw.OnMouseMove(m_front, x2, y2);
  m_draw.Render(0, m_draw.GetRowExtent(), 1);
  ASSERT_EQ(m_draw.GetRowAtY(y2), -1);
  m_draw.OnMouseMove(m_front, x2, y2);
  m_draw.OnMouseUp(m_front);
  EXPECT_EQ(m_draw.GetSelectionState(), 2);
  EXPECT_EQ(Range(), (std::vector<int>{1, 2, 3, 5}));
}

}  // namespace
