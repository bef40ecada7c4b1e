// Typing into the book window's cells: the first character opens the editor on the cursor cell,
// Enter and Tab store the text and move on, Escape drops it.
#include <QAction>
#include <QInputMethodEvent>
#include <set>

#include "book_window_cmds_fixture.h"
#include "gridview/kav_draw.h"
#include "gridview/my_edit.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace mainwin_test {
namespace {

using EditCmds = BookWindowCmds;

TEST_F(EditCmds, TypedTextIsStoredByEnterAndTabAndDroppedByEscape) {
  struct Case {
    const char* typed;
    Qt::Key end;
    const char16_t* stored;  // text in B2 afterwards
    int col, row;            // cursor afterwards
  } cases[] = {
      {"abc", Qt::Key_Return, u"abc", 1, 2},
      {"xyz", Qt::Key_Tab, u"xyz", 2, 1},
      {"gone", Qt::Key_Escape, u"old", 1, 1},
      {"日本語", Qt::Key_Return, u"日本語", 1, 2},
  };
  for (const Case& c : cases) {
    Put(1, 1, u"old");
    ASSERT_EQ(Cell(1, 1), u"old");
    Type(c.typed);
    EXPECT_TRUE(m_form->IsEditing()) << c.typed;
    // Nothing reaches the sheet while the editor is open.
    EXPECT_EQ(Cell(1, 1), u"old") << c.typed;
    Key(c.end);
    EXPECT_FALSE(m_form->IsEditing()) << c.typed;
    EXPECT_EQ(Cell(1, 1), c.stored) << c.typed;
    EXPECT_EQ(CursorCol(), c.col) << c.typed;
    EXPECT_EQ(CursorRow(), c.row) << c.typed;
  }
  EXPECT_TRUE(m_prompt->Requests().empty());
}

TEST_F(EditCmds, InputMethodTextOpensTheEditorAndIsStored) {
  m_form->MoveCursor(1, 3);
  QInputMethodEvent compose;
  compose.setCommitString(QStringLiteral("漢字"));
  QCoreApplication::sendEvent(m_form, &compose);
  EXPECT_TRUE(m_form->IsEditing());
  Key(Qt::Key_Return);
  EXPECT_EQ(Cell(1, 3), u"漢字");
}

TEST_F(EditCmds, FastTypingKeepsItsOrderAndBackspaceEdits) {
  m_form->MoveCursor(0, 0);
  // Every character is followed by the editor's own Right key; all run before the next key.
  Type("0123456789abcdefghij");
  Key(Qt::Key_Backspace);
  Type("X");
  Key(Qt::Key_Return);
  EXPECT_EQ(Cell(0, 0), u"0123456789abcdefghiX");
  EXPECT_EQ(CursorRow(), 1);
}

TEST_F(EditCmds, EnterMovesRightWithTheReturnButtonButCtrlEnterBreaksTheLine) {
  QToolButton* ret = m_form->findChild<QToolButton*>(QStringLiteral("tb_Ret"));
  m_form->MoveCursor(0, 0);
  Type("a");
  Key(Qt::Key_Return, Qt::ControlModifier);
  Type("b");
  Key(Qt::Key_Return);
  EXPECT_EQ(Cell(0, 0), u"a\r\nb");
  EXPECT_EQ(CursorCol(), 0);
  EXPECT_EQ(CursorRow(), 1);
  if (ret) {
    ret->setChecked(true);
    Type("c");
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(0, 1), u"c");
    EXPECT_EQ(CursorCol(), 1);
    EXPECT_EQ(CursorRow(), 1);
  }
}

TEST_F(EditCmds, EmptyCommitStoresOnlyOverACellWithText) {
  struct Case {
    const char16_t* before;
    int modified;  // the book's flag afterwards
  } cases[] = {{u"", 0}, {u"t", 1}};
  for (const Case& c : cases) {
    if (c.before[0]) Put(3, 3, c.before);
    m_form->SetModifiedMark(0);
    m_form->MoveCursor(3, 3);
    Type("a");
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(3, 3), u"") << c.modified;
    EXPECT_EQ(m_form->Book()->modified, c.modified);
  }
}

TEST_F(EditCmds, ArrowsAndHomeOfATypedEditStoreAndMoveTheCursor) {
  m_form->MoveCursor(2, 2);
  Type("p");
  Key(Qt::Key_Left);
  EXPECT_EQ(Cell(2, 2), u"p");
  EXPECT_EQ(CursorCol(), 1);
  Type("o");
  Key(Qt::Key_Home);
  EXPECT_FALSE(m_form->IsEditing());
  EXPECT_EQ(Cell(1, 2), u"o");
  m_form->MoveCursor(2, 2);
  Type("q");
  Key(Qt::Key_Down);
  EXPECT_EQ(Cell(2, 2), u"q");
  EXPECT_EQ(CursorRow(), 3);
  Type("r");
  Key(Qt::Key_Up);
  EXPECT_EQ(Cell(2, 3), u"r");
  EXPECT_EQ(CursorRow(), 2);
}

TEST_F(EditCmds, TooLongRowIsRefusedWithItsMessageAndTheCellKeepsItsText) {
  // Cells of 2000 wide characters: the seventh would take the row beyond 25000 bytes.
  std::u16string big(2000, u'あ');
  for (int c = 0; c < 7; ++c) Put(c, 0, big.c_str());
  const auto texts = Texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), u"１行内のデータサイズが最大値を超えたため登録出来ません。");
  EXPECT_EQ(Cell(0, 0), big);
  EXPECT_EQ(Cell(6, 0), u"");
}

// Records the texts a render draws.
class TextRecorder : public plat::CanvasRecorder {
 public:
  void OnText(int, int, std::u16string_view text, const plat::Rect*, plat::ColorRef) override {
    texts.insert(std::u16string(text));
  }
  std::set<std::u16string> texts;
};

// Typing opens the editor without painting any cell again; Enter paints the stored row and its
// neighbours alone. Either way the window shows what a full repaint shows.
TEST_F(EditCmds, TypingAndEnterRepaintOnlyTheStoredRowAndShowWhatAFullRepaintShows) {
  for (int r = 0; r < 12; ++r) Put(0, r, (u"row" + plat::Format("%d", r)).c_str());
  Put(2, 4, u"a text long enough to run on over the empty cells right of it");
  Put(4, 5, u"old");
  m_form->MoveCursor(4, 5);
  m_form->Redraw(0);
  TextRecorder rec;
  m_form->Grid()->View().SetRenderRecorder(&rec);
  Type("n");
  EXPECT_TRUE(m_form->IsEditing());
  EXPECT_TRUE(rec.texts.empty());
  Type("ew");
  Key(Qt::Key_Return);
  m_form->Grid()->View().SetRenderRecorder(nullptr);
  ASSERT_EQ(Cell(4, 5), u"new");
  EXPECT_EQ(CursorRow(), 6);
  // Drawn: the stored row, the row above it (for the borders it shares) and the row below; no
  // other row's cells and no row numbers.
  const std::set<std::u16string> allowed = {u"row4", u"a text long enough to run on over the empty cells right of it",
                                            u"row5", u"new", u"row6"};
  for (const auto& text : rec.texts) EXPECT_TRUE(allowed.count(text)) << plat::ToUtf8(text);
  EXPECT_TRUE(rec.texts.count(u"new"));
  const QImage shown = m_form->Grid()->BackBuffer().copy();
  m_form->Redraw(0);
  EXPECT_TRUE(shown == m_form->Grid()->BackBuffer());
}

}  // namespace
}  // namespace mainwin_test
