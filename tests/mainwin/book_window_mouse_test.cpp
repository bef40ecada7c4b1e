// Mouse selection and border drags on the book window's grid area, driven by real mouse events.
#include <QTest>
#include <vector>

#include "gridview/kav_draw.h"
#include "mainwin/book_window/book_grid.h"
#include "book/book_info.h"
#include "mainwin_fixture.h"

namespace mainwin_test {
namespace {

// Fixture whose helpers work in grid cells and pixels: mouse events go to the grid's paint area,
// so every point is relative to that widget.
class MouseTest : public MainWinTest {
 protected:
  void SetUp() override {
    MainWinTest::SetUp();
    // The area is found by its object name, and every test depends on it; a renamed widget fails
    // set-up here rather than sending clicks to nothing.
    m_area = m_form->findChild<QWidget*>(QStringLiteral("pai_Grid"));
    ASSERT_NE(m_area, nullptr);
  }
  CMyKavDraw& View() { return m_form->Grid()->View(); }
  // Centre of a cell in area pixels; if the cell has no rectangle the check fails and the point is
  // meaningless.
  QPoint Centre(int col, int row) {
    QRect r;
    EXPECT_TRUE(m_form->Grid()->GetCellRect(col, row, &r));
    return r.center();
  }
  // Half the header height is a y inside the column-header band, used to press on headers and
  // column borders.
  int Header() { return View().GetColHeaderHeight(); }
  // Press, a single move straight to the target and release: there are no steps in between.
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mousePress(m_area, Qt::LeftButton, mods, from);
    QTest::mouseMove(m_area, to);
    QTest::mouseRelease(m_area, Qt::LeftButton, mods, to);
  }
  // Returned in the order first column, first row, last column, last row.
  std::vector<int> Range() {
    int c1, r1, c2, r2;
    View().GetSelectionRange(&c1, &r1, &c2, &r2);
    return {c1, r1, c2, r2};
  }
  QWidget* m_area = nullptr;
};

TEST_F(MouseTest, DraggingOverCellsSelectsABlockAndShiftExtendsIt) {
  Drag(Centre(1, 1), Centre(3, 4));
  EXPECT_EQ(View().GetSelectionState(), 2);
  EXPECT_EQ(View().GetSelectionKind(), kViewSelBlock);
  EXPECT_EQ(Range(), (std::vector<int>{1, 1, 3, 4}));
  EXPECT_EQ(m_form->Grid()->GetCursorCol(), 1);
  EXPECT_EQ(m_form->Grid()->GetCursorRow(), 1);
  // The status reads rows by columns: rows 1..4 give 4 and columns 1..3 give 3, hence "4x3".
  EXPECT_EQ(m_form->StatusText(1), QStringLiteral("行列:4x3"));
  // Shift+click extends from the cursor; Ctrl alone starts afresh.
  QTest::mouseClick(m_area, Qt::LeftButton, Qt::ShiftModifier, Centre(4, 6));
  EXPECT_EQ(Range(), (std::vector<int>{1, 1, 4, 6}));
  QTest::mouseClick(m_area, Qt::LeftButton, Qt::ControlModifier, Centre(2, 2));
  EXPECT_EQ(View().GetSelectionState(), 0);
  EXPECT_EQ(m_form->Grid()->GetCursorCol(), 2);
  EXPECT_EQ(m_form->Grid()->GetCursorRow(), 2);
}

TEST_F(MouseTest, HeadersSelectWholeColumnsRowsAndTheSheet) {
  const int rows = m_form->CurrentDB()->GetRowCount();
  Drag(QPoint(Centre(2, 0).x(), Header() / 2), QPoint(Centre(4, 0).x(), Header() / 2));
  EXPECT_EQ(View().GetSelectionKind(), kViewSelColumns);
  // A column selection spans every row, 0 to rows-1; max keeps the end at 0 when the sheet has no
  // rows.
  EXPECT_EQ(Range(), (std::vector<int>{2, 0, 4, std::max(0, rows - 1)}));
  EXPECT_EQ(m_form->Grid()->GetCursorCol(), 2);  // the pressed column

  // x = 5 lies in the row header on the left, so this drags down over rows 3..5.
  Drag(QPoint(5, Centre(0, 3).y()), QPoint(5, Centre(0, 5).y()));
  EXPECT_EQ(View().GetSelectionKind(), kViewSelRows);
  std::vector<int> r = Range();
  EXPECT_EQ(r[1], 3);
  EXPECT_EQ(r[3], 5);
  EXPECT_EQ(m_form->Grid()->GetCursorRow(), 3);

  // (3, 3) is the corner where both headers meet; a click there selects the whole sheet.
  QTest::mouseClick(m_area, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  EXPECT_EQ(View().GetSelectionKind(), kViewSelSheet);
  EXPECT_EQ(View().GetSelectionState(), 2);
}

TEST_F(MouseTest, BorderDragsResizeTheColumnAndTheRow) {
  CMyDB* db = m_form->CurrentDB();
  const int width = db->GetColumnWidth(1), height = db->GetRowHeight(2);
  const int nextLeft = Centre(2, 0).x();
  // The left edge of column 2 is the border shared with column 1, so dragging it resizes column 1.
  const int edge = View().GetColumnX(2);
  Drag(QPoint(edge, Header() / 2), QPoint(edge + 40, Header() / 2));
  EXPECT_EQ(db->GetColumnWidth(1), width + 40);
  // Compared with column 1's old width, so this relies on both columns starting at the same width.
  EXPECT_EQ(db->GetColumnWidth(2), width);  // the neighbour keeps its width
  EXPECT_EQ(Centre(2, 0).x(), nextLeft + 40);
  EXPECT_EQ(View().GetSelectionState(), 0);  // a border drag selects nothing

  const int nextTop = Centre(0, 3).y();
  // The bottom edge of row 2 is its border with row 3.
  const int bottom = View().GetCellRect(0, 2)->bottom;
  Drag(QPoint(5, bottom), QPoint(5, bottom + 15));
  EXPECT_EQ(db->GetRowHeight(2), height + 15);
  EXPECT_EQ(db->GetRowHeight(3), height);
  EXPECT_EQ(Centre(0, 3).y(), nextTop + 15);
}

TEST_F(MouseTest, FillHandleDragContinuesTheSeriesAndMarksTheBook) {
  CMyDB* db = m_form->CurrentDB();
  // "No.08" then "No.10" is a step of 2, so filling down to row 4 should give "No.12" in row 3 and
  // "No.14" in row 4.
  db->SetCellText(1, 1, u"No.08", 0);
  db->SetCellText(1, 2, u"No.10", 0);
  db->FlushRecord();
  m_form->Redraw(0);
  // The mark is cleared first so the check at the end can only pass if the fill drag set it.
  m_form->SetModifiedMark(0);
  Drag(Centre(1, 1), Centre(1, 2));
  int hx = -1, hy = -1;
  View().GetFillHandle(&hx, &hy);
  ASSERT_GE(hx, 0);
  // Pressed 2 pixels up and left of the point GetFillHandle reported.
  Drag(QPoint(hx - 2, hy - 2), Centre(1, 4));
  db->FlushRecord();
  for (auto [row, text] : {std::pair{3, u"No.12"}, std::pair{4, u"No.14"}}) {
    ASSERT_TRUE(db->BeginRead(1, row, 0)) << row;
    EXPECT_EQ(std::u16string(db->ReadText()), text) << row;
  }
  EXPECT_EQ(m_form->Book()->modified, 1);
}

}  // namespace
}  // namespace mainwin_test
