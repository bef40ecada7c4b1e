// The book window's copy, cut and paste: the exact clipboard text of each copy kind, the internal
// copy between places and when the clipboard wins over it, and the editor's own clipboard.
#include "book_window_cmds_fixture.h"
#include "gridview/my_edit.h"
#include "book/main_core.h"

namespace mainwin_test {
namespace {

class ClipCmds : public BookWindowCmds {
 protected:
  void SetUp() override {
    BookWindowCmds::SetUp();
    Put(1, 1, u"a");
    Put(2, 1, u"b\"q");
    Put(1, 2, u"c\r\nd");
    Put(2, 2, u"e,f");
  }
  // B2:C3 selected with Shift and the arrows.
  void SelectBlock() {
    m_form->MoveCursor(0, 1);
    Key(Qt::Key_Right);  // drops an earlier selection
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
  }
  CMyDB* Source() { return m_main->Core().GetCopySource(); }
  // Goes to a cell with an arrow key, which ends a selection as a user's move does.
  void Go(int col, int row) {
    m_form->MoveCursor(col, row + 1);
    Key(Qt::Key_Up);
  }
};

TEST_F(ClipCmds, EachCopyKindPutsItsExactText) {
  struct Case {
    int tag;  // the copy command's tag
    const char16_t* text;
  } cases[] = {
      // The plain copy quotes for line breaks only while that option is on (its default).
      {0, u"a\tb\"q\r\n\"c\r\nd\"\te,f\r\n"},
      {1, u"a\tb\"q\r\n\"c\r\nd\"\te,f\r\n"},
      {2, u"\"a\"\t\"b\"\"q\"\r\n\"c\r\nd\"\t\"e,f\"\r\n"},
      {3, u"a\tb\"q\r\nc\r\nd\te,f\r\n"},
      {4, u"a\t\"b\"\"q\"\r\n\"c\r\nd\"\te,f\r\n"},
      {10, u"a,\"b\"\"q\"\r\n\"c\r\nd\",\"e,f\"\r\n"},
      {12, u"\"a\",\"b\"\"q\"\r\n\"c\r\nd\",\"e,f\"\r\n"},
      {17, u"'a','b\"q'\r\n'c\r\nd','e,f'\r\n"},
  };
  for (const Case& c : cases) {
    SelectBlock();
    m_clip.SetText(u"");
    m_form->mnusCellCopyClick(c.tag);
    EXPECT_EQ(ClipText(), c.text) << c.tag;
    // A text copy keeps no internal copy; the plain copy does.
    EXPECT_EQ(Source() != nullptr, c.tag == 0) << c.tag;
  }
}

TEST_F(ClipCmds, CtrlCThenCtrlVCopiesTheBlockAndCanPasteAgain) {
  SelectBlock();
  Key(Qt::Key_C, Qt::ControlModifier);
  ASSERT_EQ(Source(), &Db());
  Go(4, 5);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Cell(4, 5), u"a");
  EXPECT_EQ(Cell(5, 6), u"e,f");
  EXPECT_EQ(Cell(4, 6), u"c\r\nd");
  Go(0, 8);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Cell(1, 8), u"b\"q");
  EXPECT_EQ(Source(), &Db());
}

TEST_F(ClipCmds, PastedCutMovesTheBlockAndIsForgotten) {
  SelectBlock();
  Key(Qt::Key_X, Qt::ControlModifier);
  Go(5, 5);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Cell(5, 5), u"a");
  EXPECT_EQ(Cell(1, 1), u"");
  EXPECT_EQ(Source(), nullptr);
}

TEST_F(ClipCmds, ClipboardTextWinsOverTheInternalCopyWhenNewerOrAsked) {
  // Another program copied since: its text is pasted and the internal copy forgotten.
  SelectBlock();
  Key(Qt::Key_C, Qt::ControlModifier);
  m_clip.SetText(u"x1\ty1\ny2\tz2\n");
  Go(0, 6);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Cell(0, 6), u"x1");
  EXPECT_EQ(Cell(1, 7), u"z2");
  EXPECT_EQ(Source(), nullptr);
  // Shift+Ctrl+V pastes the clipboard text although this program's copy is newest.
  SelectBlock();
  Key(Qt::Key_C, Qt::ControlModifier);
  ASSERT_NE(Source(), nullptr);
  Go(0, 9);
  Key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Source(), nullptr);
  EXPECT_EQ(Cell(0, 9), u"a");
  // A paste item with a tag never uses the internal copy: CSV reading of the copied TSV text
  // refuses its TAB characters under "停止".
  SelectBlock();
  Key(Qt::Key_C, Qt::ControlModifier);
  Go(0, 12);
  m_form->mnusPasteClick(1);  // CSV
  EXPECT_EQ(Source(), nullptr);
  ASSERT_FALSE(m_prompt->Requests().empty());
  EXPECT_EQ(m_prompt->Requests().back().text, u"カンマ区切りでタブ文字は使用出来ません。");
  EXPECT_EQ(m_prompt->Requests().back().caption, u"停止");
  EXPECT_EQ(Cell(0, 12), u"");
}

TEST_F(ClipCmds, ClosingTheCopySourcesBookDropsItBeforeAPaste) {
  CMyMainCore& core = m_main->Core();
  int book = core.NewBook();
  ASSERT_GE(book, 0);
  SheetInfo* info = mainwin_core::SheetAt(core.GetBook(book)->sheets, 0);
  CMyDB* other = core.GetSheetDB(info->sheetIndex);
  ASSERT_EQ(other->SetCellText(0, 0, u"elsewhere", 1), 0);
  other->SetSelection(0, 0, 0, 0);
  other->SetCopyMark(0);
  core.SetCopySource(other);
  m_clip.SetText(u"");
  core.CloseBook(book);
  EXPECT_EQ(Source(), nullptr);
  m_clip.SetText(u"fromclip");
  Go(3, 3);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Cell(3, 3), u"fromclip");
}

TEST_F(ClipCmds, EditorPastesAtTheCaretWithinItsLimit) {
  Go(6, 0);
  m_clip.SetText(u"XY");
  Type("ab");
  Key(Qt::Key_V, Qt::ControlModifier);
  Type("c");
  Key(Qt::Key_Return);
  EXPECT_EQ(Cell(6, 0), u"abXYc");
  // Beyond 2000 characters the paste is refused and the text stays.
  Go(6, 1);
  m_clip.SetText(std::u16string(1999, u'z'));
  Type("ab");
  Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_FALSE(Texts().empty());
  EXPECT_EQ(Texts().back(), u"文字数が最大数を超えるため貼り付け出来ません。");
  Key(Qt::Key_Return);
  EXPECT_EQ(Cell(6, 1), u"ab");
  // An empty clipboard only beeps.
  Go(6, 2);
  m_clip.Clear();
  Type("q");
  Key(Qt::Key_V, Qt::ControlModifier);
  Key(Qt::Key_Return);
  EXPECT_EQ(Cell(6, 2), u"q");
}

}  // namespace
}  // namespace mainwin_test
