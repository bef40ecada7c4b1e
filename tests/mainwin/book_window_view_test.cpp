// The book window's grid area: cursor moves that scroll the cell into view, zoom and keys that
// keep the cursor shown, the wheel over hidden rows, frozen panes and the drag auto-scroll pace.
#include <QAction>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

#include "mainwin/book_window/book_grid.h"
#include "mainwin_fixture.h"

namespace mainwin_test {
namespace {

class ViewTest : public MainWinTest {
 protected:
  BookGrid& Grid() { return *m_form->Grid(); }
  int FirstRow() { return Grid().GetRowsScrolled(); }  // no frozen rows in these cases
  // The cell is drawn in the grid area (its top left corner inside it).
  bool Shown(int col, int row) {
    QRect r;
    if (!Grid().GetCellRect(col, row, &r)) return false;
    const QImage& area = Grid().BackBuffer();
    return r.left() >= 0 && r.top() >= 0 && r.left() < area.width() && r.top() < area.height();
  }
  // The cell reaches beyond the right or bottom edge, or is not drawn at all.
  bool CutOff(int col, int row) {
    QRect r;
    if (!Grid().GetCellRect(col, row, &r)) return true;
    const QImage& area = Grid().BackBuffer();
    return r.right() >= area.width() || r.bottom() >= area.height();
  }
  QPoint Inside(int col, int row) {
    QRect r;
    EXPECT_TRUE(Grid().GetCellRect(col, row, &r));
    return r.center();
  }
  void ExpectCursorShown() {
    BookGrid& g = Grid();
    EXPECT_TRUE(Shown(g.GetCursorCol(), g.GetCursorRow())) << g.GetCursorCol() << "," << g.GetCursorRow() << " at " << g.GetZoom() << "%";
    EXPECT_EQ(m_form->RowBar()->value(), g.GetRowsScrolled());
    EXPECT_EQ(m_form->ColBar()->value(), g.GetFirstCol());
  }
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(m_form, &press);
  }
};

TEST_F(ViewTest, MoveCursorFarBelowMakesTheRowTheBottomRow) {
  m_form->MoveCursor(2, 300);
  ExpectCursorShown();
  EXPECT_TRUE(CutOff(2, 301));
  EXPECT_EQ(m_form->PositionText(), QStringLiteral("行:301　列:3"));
  // Back above the view: the row becomes the first one.
  m_form->MoveCursor(2, 120);
  EXPECT_EQ(FirstRow(), 120);
  // Far right: the column becomes the rightmost whole column.
  m_form->MoveCursor(60, 120);
  ExpectCursorShown();
  EXPECT_TRUE(CutOff(61, 120));
}

TEST_F(ViewTest, ZoomKeepsTheCursorShownAtEveryStep) {
  // The cursor near the bottom right of the view at 100 %.
  m_form->MoveCursor(9, 18);
  ExpectCursorShown();
  QAction* up = m_form->FindMenuAction(QStringLiteral("表示拡大(&U)"));
  QAction* down = m_form->FindMenuAction(QStringLiteral("表示縮小(&D)"));
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->shortcut(), QKeySequence(Qt::Key_F9));
  EXPECT_EQ(down->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F9));
  for (int zoom = 110; zoom <= 250; zoom += 10) {
    up->trigger();
    EXPECT_EQ(Grid().GetZoom(), zoom);
    ExpectCursorShown();
  }
  up->trigger();  // beyond 250: held there (with a beep)
  EXPECT_EQ(Grid().GetZoom(), 250);
  EXPECT_EQ(m_form->StatusText(3), QStringLiteral("250%"));
  for (int i = 0; i < 25; ++i) down->trigger();
  EXPECT_EQ(Grid().GetZoom(), 50);
  ExpectCursorShown();
  m_form->FindMenuAction(QStringLiteral("原寸(&G)"))->trigger();
  EXPECT_EQ(Grid().GetZoom(), 100);
  ExpectCursorShown();
}

TEST_F(ViewTest, CursorKeysScrollTheCursorIntoView) {
  for (int i = 0; i < 80; ++i) Key(Qt::Key_Down);
  EXPECT_EQ(Grid().GetCursorRow(), 80);
  ExpectCursorShown();
  for (int i = 0; i < 40; ++i) Key(Qt::Key_Right);
  EXPECT_EQ(Grid().GetCursorCol(), 40);
  ExpectCursorShown();
  Key(Qt::Key_PageDown);
  ExpectCursorShown();
  for (int i = 0; i < 200; ++i) Key(Qt::Key_Up);
  EXPECT_EQ(Grid().GetCursorRow(), 0);
  EXPECT_EQ(FirstRow(), 0);
}

TEST_F(ViewTest, WheelSkipsHiddenRowsOneVisibleRowANotch) {
  CMyDB* db = m_form->CurrentDB();
  ASSERT_NE(db, nullptr);
  db->OpenRecord(20);
  db->StoreRecord();
  for (int row = 4; row <= 8; ++row) ASSERT_TRUE(db->SetRecordHidden(row, true));
  m_form->RowBar()->setValue(3);
  m_form->FormMouseWheelDown();
  EXPECT_EQ(m_form->RowBar()->value(), 9);
  m_form->FormMouseWheelUp();
  EXPECT_EQ(m_form->RowBar()->value(), 3);
  m_form->RowBar()->setValue(0);
  m_form->FormMouseWheelUp();  // no row above: nothing
  EXPECT_EQ(m_form->RowBar()->value(), 0);
  // The cursor is not moved by the wheel.
  EXPECT_EQ(Grid().GetCursorRow(), 0);
}

TEST_F(ViewTest, FreezingAtTheCursorSetsTheBarMinimumAndReleasingClearsIt) {
  m_form->MoveCursor(3, 2);
  m_form->mnuOptionColFixClick();
  EXPECT_TRUE(Grid().HasFixedPanes());
  EXPECT_EQ(m_form->ColBar()->minimum(), 3);
  EXPECT_EQ(m_form->ColBar()->value(), 3);
  EXPECT_EQ(m_form->RowBar()->value(), 0);
  EXPECT_EQ(Grid().GetCursorCol(), 0);
  EXPECT_EQ(Grid().GetCursorRow(), 0);
  m_form->mnuOptionColFixClick();
  EXPECT_FALSE(Grid().HasFixedPanes());
  EXPECT_EQ(m_form->ColBar()->minimum(), 0);
  // At the top left cell there is nothing to freeze: the button returns.
  m_form->MoveCursor(0, 0);
  m_form->mnuOptionColFixClick();
  EXPECT_FALSE(Grid().HasFixedPanes());
}

TEST_F(ViewTest, DragBelowTheGridScrollsFasterWhileHeldAndSlowsWhenMovedBack) {
  QPoint p = Inside(0, 0);
  int x = p.x(), y = p.y();
  m_form->FormMouseDown(Qt::LeftButton, 0, x, y, false);
  int below = Grid().BackBuffer().height() + 30;
  m_form->FormMouseMove(0, x, below);
  QTimer* timer = m_form->AutoScrollTimer();
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 700);
  std::vector<int> intervals;
  for (int i = 0; i < 8; ++i) {
    m_form->Timer1Timer();
    intervals.push_back(timer->interval());
  }
  EXPECT_EQ(intervals, (std::vector<int>{670, 640, 610, 580, 550, 520, 490, 460}));
  EXPECT_EQ(m_form->RowBar()->value(), 8);
  m_form->FormMouseMove(0, x, below + 20);  // further out
  m_form->Timer1Timer();
  EXPECT_EQ(timer->interval(), 310);
  m_form->FormMouseMove(0, x, below + 10);  // back up a little
  m_form->Timer1Timer();
  EXPECT_EQ(timer->interval(), 510);
  // At the bar's end nothing scrolls and the pace returns to 700.
  m_form->RowBar()->setValue(m_form->RowBar()->maximum());
  m_form->Timer1Timer();
  EXPECT_EQ(timer->interval(), 700);
  // Back inside the grid the timer stops; the release keeps the dragged selection.
  m_form->FormMouseMove(0, x, y);
  EXPECT_FALSE(timer->isActive());
  m_form->FormMouseUp(Qt::LeftButton, 0, x, y);
  EXPECT_EQ(Grid().GetSelectionState(), 2);
}

TEST_F(ViewTest, SelectionShowsItsSizeInTheStatusBar) {
  QPoint p = Inside(0, 0), q = Inside(1, 2);
  int x = p.x(), y = p.y(), x2 = q.x(), y2 = q.y();
  m_form->FormMouseDown(Qt::LeftButton, 0, x, y, false);
  m_form->FormMouseMove(0, x2, y2);
  m_form->FormMouseUp(Qt::LeftButton, 0, x2, y2);
  EXPECT_EQ(m_form->StatusText(1), QStringLiteral("行列:3x2"));
  // A click on one cell ends the range.
  m_form->FormMouseDown(Qt::LeftButton, 0, x, y, false);
  m_form->FormMouseUp(Qt::LeftButton, 0, x, y);
  EXPECT_EQ(m_form->StatusText(1), QStringLiteral("最大:0行 0列"));
}

}  // namespace
}  // namespace mainwin_test
