// The book window's grid area: cursor moves that scroll the cell into view, zoom and keys that
// keep the cursor shown, the wheel over hidden rows, frozen panes and the drag auto-scroll pace.
#include <QAction>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

#include "mainwin/plain_grid.h"
#include "mainwin_fixture.h"

namespace mainwin_test {
namespace {

class ViewTest : public MainWinTest {
 protected:
  PlainGrid& Grid() { return *static_cast<PlainGrid*>(m_form->Grid()); }
  int FirstRow() { return Grid().GetRowsScrolled(); }  // no frozen rows in these cases
  void ExpectCursorShown() {
    PlainGrid& g = Grid();
    EXPECT_GE(g.GetCursorCol(), g.GetFirstCol());
    EXPECT_LE(g.GetCursorCol(), g.LastFullCol());
    EXPECT_GE(g.GetCursorRow(), FirstRow());
    EXPECT_LE(g.GetCursorRow(), g.LastFullRow());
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
  EXPECT_EQ(Grid().LastFullRow(), 300);
  ExpectCursorShown();
  EXPECT_EQ(m_form->PositionText(), QStringLiteral("行:301　列:3"));
  // Back above the view: the row becomes the first one.
  m_form->MoveCursor(2, 120);
  EXPECT_EQ(FirstRow(), 120);
  // Far right: the column becomes the rightmost whole column.
  m_form->MoveCursor(60, 120);
  EXPECT_EQ(Grid().LastFullCol(), 60);
  ExpectCursorShown();
}

TEST_F(ViewTest, ZoomKeepsTheCursorShownAtEveryStep) {
  // The cursor near the bottom right of the view at 100 %.
  m_form->MoveCursor(Grid().LastFullCol(), Grid().LastFullRow());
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
  up->trigger();  // beyond 250: nothing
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
  int x = Grid().RowHeaderWidth() + 5, y = Grid().ColHeaderHeight() + 5;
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
  PlainGrid& g = Grid();
  int x = g.RowHeaderWidth() + 5, y = g.ColHeaderHeight() + 5;
  m_form->FormMouseDown(Qt::LeftButton, 0, x, y, false);
  int x2 = x + g.ColWidth(0), y2 = y + g.RowHeight(0) + g.RowHeight(1);
  m_form->FormMouseMove(0, x2, y2);
  m_form->FormMouseUp(Qt::LeftButton, 0, x2, y2);
  EXPECT_EQ(m_form->StatusText(1), QStringLiteral("行列:3x2"));
  m_form->MoveCursor(0, 0);
  EXPECT_EQ(m_form->StatusText(1), QStringLiteral("最大:0行 0列"));
}

}  // namespace
}  // namespace mainwin_test
