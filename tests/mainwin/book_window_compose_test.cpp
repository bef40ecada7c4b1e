// Composing Japanese in the book window and editing a cell's own text: the input method's
// preedit is drawn at the cell in the editor's font, the window tells the input method where
// its caret is (and that it moved), the commit is stored; F2 and a double click edit the text
// that is there.
#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabBar>

#include "book_window_cmds_fixture.h"
#include "gridview/edit_overlay.h"
#include "gridview/my_edit.h"

namespace mainwin_test {
namespace {

class ComposeCmds : public BookWindowCmds {
 protected:
  void SetUp() override {
    BookWindowCmds::SetUp();
    m_area = m_form->findChild<QWidget*>(QStringLiteral("pai_Grid"));
    ASSERT_NE(m_area, nullptr);
    m_form->show();
    QCoreApplication::processEvents();
  }
  // The grid area as shown; painting it also brings the input method up to date.
  QImage Shown() { return m_area->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // The cell in window coordinates, where the input method's rectangles are.
  QRect CellInWindow(int col, int row) {
    QRect r;
    EXPECT_TRUE(m_form->Grid()->GetCellRect(col, row, &r));
    return r.translated(m_area->mapTo(m_form, QPoint(0, 0)));
  }
  QRect CellInArea(int col, int row) {
    QRect r;
    EXPECT_TRUE(m_form->Grid()->GetCellRect(col, row, &r));
    return r;
  }
  QRect ReportedCaret() {
    QInputMethodQueryEvent q(Qt::ImCursorRectangle);
    QCoreApplication::sendEvent(m_form, &q);
    return q.value(Qt::ImCursorRectangle).toRect();
  }
  void Compose(const QString& preedit, int cursor) {
    QList<QInputMethodEvent::Attribute> attrs{{QInputMethodEvent::Cursor, cursor, 1, QVariant()}};
    QInputMethodEvent e(preedit, attrs);
    QCoreApplication::sendEvent(m_form, &e);
  }
  void Commit(const QString& text) {
    QInputMethodEvent e;
    e.setCommitString(text);
    QCoreApplication::sendEvent(m_form, &e);
  }
  // The box around every pixel that differs between two images of the same size; empty when
  // none does.
  static QRect Changed(const QImage& a, const QImage& b) {
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) {
        if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
      }
    }
    return box;
  }
  static int DarkPixels(const QImage& img, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
      for (int x = r.left(); x <= r.right(); ++x) n += qGray(img.pixel(x, y)) < 100;
    }
    return n;
  }
  QWidget* m_area = nullptr;
};

TEST_F(ComposeCmds, PreeditIsDrawnAtTheCellAndTheCommitIsStored) {
  Put(1, 3, u"old");
  m_form->MoveCursor(1, 3);
  const QRect cell = CellInArea(1, 3);
  Shown();
  // Before anything is composed the input method already hears of the cursor cell.
  EXPECT_TRUE(CellInWindow(1, 3).contains(ReportedCaret().topLeft())) << "closed editor";

  const QString preedit = QStringLiteral("にほん");
  Compose(preedit, 2);
  ASSERT_TRUE(m_form->IsEditing()) << "a composition opens the editor";
  const QImage composing = Shown();
  EXPECT_EQ(Cell(1, 3), u"old") << "a composition is not text yet";

  // Without the composition the open editor is empty: what differs is the drawn preedit.
  Compose(QString(), 0);
  ASSERT_TRUE(m_form->IsEditing());
  const QImage empty = Shown();
  const QRect drawn = Changed(composing, empty);
  ASSERT_FALSE(drawn.isEmpty()) << "the preedit is drawn";
  // The editor is at least one line of its font high, which may reach below a low row.
  const CMyEdit& editor = *m_form->Editor();
  const QRect editorBox(editor.Left(), editor.Top(), editor.PresentedWidth(), editor.Height());
  EXPECT_TRUE((cell | editorBox).contains(drawn)) << "drawn at the cell";
  EXPECT_LE(drawn.left() - cell.left(), 4) << "at the caret of the empty editor";
  EXPECT_GT(DarkPixels(composing, drawn), 20);
  const QFontMetrics editorFont(edit_overlay::CompositionFont(*m_form->Editor()));
  EXPECT_NEAR(drawn.width(), editorFont.horizontalAdvance(preedit), 3) << "in the editor's font";

  // The caret the input method is told of sits at the composition's cursor, after two characters.
  Compose(preedit, 2);
  Shown();
  const QRect caret = ReportedCaret();
  const QRect cellInWindow = CellInWindow(1, 3);
  EXPECT_TRUE(cellInWindow.contains(caret.topLeft()));
  EXPECT_NEAR(caret.left() - cellInWindow.left(), editorFont.horizontalAdvance(preedit.left(2)), 5);
  EXPECT_EQ(caret.height(), m_form->Editor()->CaretRect().Height());

  Commit(QStringLiteral("日本"));
  EXPECT_TRUE(Changed(Shown(), empty).width() < editorFont.horizontalAdvance(preedit))
      << "the preedit is gone, the shorter committed text shows";
  Key(Qt::Key_Return);
  EXPECT_EQ(Cell(1, 3), u"日本");
  EXPECT_EQ(CursorRow(), 4);
}

TEST_F(ComposeCmds, TheInputMethodIsToldWhenTheCaretMoves) {
  int told = 0;
  QObject::connect(QGuiApplication::inputMethod(), &QInputMethod::cursorRectangleChanged, m_form,
                   [&] { ++told; });
  m_form->MoveCursor(0, 0);
  Shown();
  QRect before = ReportedCaret();
  const int start = told;
  // A cursor move, typing in the open editor and the caret moving within it are each told.
  m_form->MoveCursor(2, 5);
  Shown();
  EXPECT_GT(told, start);
  EXPECT_NE(ReportedCaret(), before);
  EXPECT_TRUE(CellInWindow(2, 5).contains(ReportedCaret().topLeft()));
  before = ReportedCaret();
  int mark = told;
  Type("ab");
  EXPECT_GT(told, mark) << "typing moves the caret";
  EXPECT_GT(ReportedCaret().left(), before.left());
  mark = told;
  before = ReportedCaret();
  Key(Qt::Key_Return, Qt::ShiftModifier);  // a line break within the cell
  EXPECT_GT(told, mark);
  EXPECT_GT(ReportedCaret().top(), before.top());
  // Nothing moved: nothing is told again.
  mark = told;
  Shown();
  EXPECT_EQ(told, mark);
}

TEST_F(ComposeCmds, F2AndDoubleClickEditTheCellsTextFromItsEnd) {
  enum How { F2, DoubleClick };
  struct Case {
    How how;
    const char* typed;
    Qt::Key before;  // a key pressed in the editor before typing, or 0
    const char16_t* stored;
  } cases[] = {
      {F2, "new", Qt::Key(0), u"oldnew"},
      {DoubleClick, "new", Qt::Key(0), u"oldnew"},
      {F2, "x", Qt::Key_Home, u"xold"},  // Home moves within the text, not to column A
      {DoubleClick, "日本", Qt::Key(0), u"old日本"},
  };
  for (const Case& c : cases) {
    Put(1, 1, u"old");
    m_form->MoveCursor(1, 1);
    if (c.how == F2) {
      Key(Qt::Key_F2);
    } else {
      QTest::mouseDClick(m_area, Qt::LeftButton, Qt::NoModifier, CellInArea(1, 1).center());
    }
    ASSERT_TRUE(m_form->IsEditing()) << c.how;
    EXPECT_EQ(m_form->Editor()->GetText(), u"old") << c.how;
    EXPECT_EQ(m_form->Editor()->CaretIndex(), 3) << c.how;
    if (c.before) Key(c.before);
    Type(c.typed);
    EXPECT_TRUE(m_form->IsEditing()) << c.how;
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(1, 1), c.stored) << c.how;
    EXPECT_EQ(CursorCol(), 1) << c.how;
    EXPECT_EQ(CursorRow(), 2) << c.how;
  }
}

TEST_F(ComposeCmds, ADoubleClickPairedWithAnEarlierClickEditsTheCellUnderThePointer) {
  // A fast user clicks a cell, types, presses Enter and double-clicks the same cell: the double
  // click then arrives while the cursor is on the row below.
  Put(2, 3, u"old");
  m_form->MoveCursor(2, 4);
  const QPoint at = CellInArea(2, 3).center();
  QMouseEvent dbl(QEvent::MouseButtonDblClick, at, m_area->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
  QCoreApplication::sendEvent(m_area, &dbl);
  QTest::mouseRelease(m_area, Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_TRUE(m_form->IsEditing());
  EXPECT_EQ(CursorRow(), 3);
  EXPECT_EQ(m_form->Editor()->GetText(), u"old");
  Type("!");
  Key(Qt::Key_Return);
  EXPECT_EQ(Cell(2, 3), u"old!");
  EXPECT_EQ(Cell(2, 4), u"");
}

TEST_F(ComposeCmds, OnlyTheWindowTakesTheKeyboardFocus) {
  // On a real display the first activation hands the focus to the first control that accepts
  // it; a tool button or the tabs would then take Tab and the arrows from the grid.
  QStringList takers;
  for (QWidget* w = m_form->nextInFocusChain(); w != m_form; w = w->nextInFocusChain()) {
    if (w->window() == m_form && w->isVisible() && w->focusPolicy() != Qt::NoFocus) {
      takers << QString::fromUtf8(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
    }
  }
  EXPECT_TRUE(takers.isEmpty()) << takers.join(QStringLiteral(", ")).toStdString();
  m_form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_form));
  m_form->MoveCursor(0, 0);
  for (const char* p = "ab"; *p; ++p) QTest::keyClick(QApplication::focusWidget(), *p);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  for (const char* p = "cd"; *p; ++p) QTest::keyClick(QApplication::focusWidget(), *p);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Row(0), (Strs{u"ab", u"cd"}));
}

TEST_F(ComposeCmds, AClickOutsideTheEditorStoresTheEditAndMovesTheCursor) {
  Put(1, 1, u"old");
  m_form->MoveCursor(1, 1);
  Key(Qt::Key_F2);
  Type("!");
  // A click inside the editor only places its caret.
  QTest::mouseClick(m_area, Qt::LeftButton, Qt::NoModifier, CellInArea(1, 1).topLeft() + QPoint(4, 4));
  EXPECT_TRUE(m_form->IsEditing());
  EXPECT_EQ(m_form->Editor()->CaretIndex(), 0);
  QTest::mouseClick(m_area, Qt::LeftButton, Qt::NoModifier, CellInArea(3, 4).center());
  EXPECT_FALSE(m_form->IsEditing());
  EXPECT_EQ(Cell(1, 1), u"old!");
  EXPECT_EQ(CursorCol(), 3);
  EXPECT_EQ(CursorRow(), 4);
}

}  // namespace
}  // namespace mainwin_test
