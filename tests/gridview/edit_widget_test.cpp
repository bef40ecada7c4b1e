/*
 * Checks the Qt widget around the cell editor: key and input method events sent to it reach the
 * CMyEdit it wraps, and it answers input method queries and paints the editor onto its front
 * image. The fixture attaches the editor to the widget and opens it over "ab" on a pale
 * background; FixedMetrics makes a half-width column 6 pixels and a full-width character 12, so
 * positions can be traced by hand.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <string_view>

#include "fixed_metrics.h"
#include "gridview/edit_widget.h"

namespace {

class EditWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_widget.resize(300, 120);
    m_edit.Attach(&m_widget, 640, 480);
    Open(u"ab");
  }
  void Open(std::u16string_view text) {
    EditOpen o;
    o.left = 10;
    o.top = 20;
    o.width = 100;
    o.height = 16;
    o.maxWidth = 280;
    o.maxHeight = 90;
    o.text = text;
    o.limit = kCellEditLimit;
    m_format.backColor = 0xC8FFFF;
    o.format = &m_format;
    o.font.lfHeight = 12;
    o.font.SetFace(u"ＭＳ ゴシック");
    ASSERT_EQ(m_edit.BeginEdit(o), 0);
  }
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(&m_widget, &e);
  }

  CellFormat m_format = kBlankFormat;
  FixedMetrics m_metrics;
  CMyEdit m_edit{&m_metrics};
  // Declared after m_edit so that, by member order, the editor is already built when the widget
  // takes it.
  EditWidget m_widget{m_edit};
};

}  // namespace

TEST_F(EditWidgetTest, KeyEventsTypeMoveAndEnd) {
  Key(Qt::Key_End);
  Key(Qt::Key_X, Qt::NoModifier, "x");
  Key(Qt::Key_Return, Qt::ControlModifier);
  Key(Qt::Key_Y, Qt::ShiftModifier, "Y");
  EXPECT_EQ(m_edit.GetText(), u"abx\r\nY");
  Key(Qt::Key_C, Qt::ControlModifier, "\x03");  // a command of the window, not a character
  EXPECT_EQ(m_edit.GetText(), u"abx\r\nY");
  int result = 0;
  // A plain Return ends the edit; the widget emits keyHandedBack carrying the editor's result 2.
  QObject::connect(&m_widget, &EditWidget::keyHandedBack, [&](int, int r) { result = r; });
  Key(Qt::Key_Return);
  EXPECT_EQ(result, 2);
  EXPECT_FALSE(m_edit.IsEditing());
}

TEST_F(EditWidgetTest, InputMethodCommitsAtTheCaretAndIsToldWhereToCompose) {
  QInputMethodEvent pre(u"にほん"_qs, {});
  QApplication::sendEvent(&m_widget, &pre);
  EXPECT_EQ(m_widget.Preedit(), u"にほん"_qs);
  EXPECT_EQ(m_edit.GetText(), u"ab") << "composition is not text yet";
  QInputMethodEvent commit;
  commit.setCommitString(u"日本\U0001F600"_qs);
  QApplication::sendEvent(&m_widget, &commit);
  EXPECT_EQ(m_edit.GetText(), u"日本\U0001F600ab");
  EXPECT_EQ(m_edit.CaretIndex(), 4);
  EXPECT_TRUE(m_widget.Preedit().isEmpty());

  QRect r = m_widget.inputMethodQuery(Qt::ImCursorRectangle).toRect();
  // 12 is where the text starts, two pixels right of the editor's left of 10; the other 36 pixels
  // are the display width of 日本 and the emoji before the caret.
  EXPECT_EQ(r.left(), 12 + 12 + 12 + 6 + 6);
  EXPECT_EQ(r.top(), 21 + 2);
  QFont f = m_widget.inputMethodQuery(Qt::ImFont).value<QFont>();
  // The query reports this family, not the face set in Open.
  EXPECT_EQ(f.family(), QString("Noto Sans Mono CJK JP"));
  EXPECT_TRUE(m_widget.inputMethodQuery(Qt::ImEnabled).toBool());
  EXPECT_TRUE(m_widget.testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(EditWidgetTest, PaintsTheSurfaceOntoTheWindowWithTheSelectionInverted) {
  const QImage& front = m_widget.Front();
  // (13, 22) lies inside the editor, whose text area starts at (12, 21); (5, 5) lies above and
  // left of it.
  EXPECT_EQ(plat::ToColorRef(front.pixel(13, 22)), 0xC8FFFFu) << "background of the editor";
  EXPECT_EQ(plat::ToColorRef(front.pixel(5, 5)), 0xFFFFFFu) << "outside it";
  Key(Qt::Key_Home);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  // The inverted block covers both characters (12 pixels) from the editor's left.
  EXPECT_EQ(plat::ToColorRef(front.pixel(12 + 11, 21 + 13)), 0xC8FFFFu ^ 0xFFFFFFu);
  // x = 25 lies past the inverted block, which spans 12 to 23, so it keeps the plain background.
  EXPECT_EQ(plat::ToColorRef(front.pixel(12 + 13, 21 + 13)), 0xC8FFFFu);
}

// The input method reads the caret's line as it is, whatever a cell's text starts or ends with: a
// leading U+FEFF is no byte order mark to drop, nor a leading U+FFFE one that swaps the rest.
TEST_F(EditWidgetTest, InputMethodReadsTheCaretLineUnitForUnit) {
  struct Case {
    const char* name;
    std::u16string_view text;
    int downs;  // lines the caret moves down from the first
    std::u16string_view line;
  };
  const Case cases[] = {
      {"a leading U+FEFF", u"\uFEFFab", 0, u"\uFEFFab"},
      {"a leading U+FFFE before a tab", u"\uFFFEab\tc", 0, u"\uFFFEab\tc"},
      {"a trailing U+FEFF", u"ab\uFEFF", 0, u"ab\uFEFF"},
      {"the second line of a text with a line break", u"a\r\n\uFFFEb\tc\uFEFF", 1, u"\uFFFEb\tc\uFEFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Closes the edit left open by the fixture or the previous case before Open starts again on
    // this case's text.
    m_edit.EndEdit();
    Open(c.text);
    // Each Down moves one line, so ImSurroundingText then returns only that line, without its CR
    // LF.
    for (int i = 0; i < c.downs; ++i) Key(Qt::Key_Down);
    EXPECT_EQ(m_widget.inputMethodQuery(Qt::ImSurroundingText).toString().toStdU16String(), c.line);
  }
}
