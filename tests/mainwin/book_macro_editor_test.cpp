// The book macro editor: storing with its limits, compiling through the real tool with the log in
// the console, indentation, tabs on selected lines, templates, closing while changed, and the book
// window's command around it.
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "core/global.h"
#include "macro_fixture.h"
#include "macroruntime/book_macro_file.h"
#include "macroruntime/ui/frm_book_macro_edit.h"

namespace mainwin_test {
namespace {

namespace fs = std::filesystem;
using Strs = std::vector<std::u16string>;

// Fixture for the macro editor tests; every test hands m_lines to a fresh editor through SetLines,
// and Save writes into that store.
class BookMacroEditor : public MacroWindowTest {
 protected:
  // Copies the store into a vector so a whole store can be compared in one EXPECT_EQ against a
  // Strs value.
  std::vector<std::u16string> Lines() const {
    std::vector<std::u16string> out;
    for (int i = 0; i < m_lines.GetCount(); ++i) out.emplace_back(m_lines.GetString(i));
    return out;
  }
  CMyLine m_lines{2048};
};

// Save either replaces the whole store or leaves it exactly as it was and shows a single message.
TEST_F(BookMacroEditor, StoreKeepsTheLimitsOfTheBookFile) {
  TfrmBookMacroEdit e(m_form, &G());
  e.SetLines(&m_lines);
  // Saving stays disabled until the text changes; each setPlainText in the loop enables it again.
  EXPECT_FALSE(e.cmd_Save->isEnabled());
  struct Case {
    const char* name;
    QString text;
    bool stored;
    const char16_t* message;
  };
  // The cases sit on either side of each limit. For example, "a\n" repeated 9999 times plus "a"
  // holds 9999 line ends, which makes 10000 lines. The 1001-character line gets its own message
  // rather than the 500-character one.
  const Case cases[] = {
      {"10000 lines", QString(QStringLiteral("a\n")).repeated(9999) + QStringLiteral("a"), true, nullptr},
      {"10001 lines", QString(QStringLiteral("a\n")).repeated(10000) + QStringLiteral("a"), false, u"10000行を超えました。"},
      {"a line the book file holds", QString(499, u'x'), true, nullptr},
      {"a line the book file cannot hold", QString(500, u'x'), false, u"ブックマクロの行サイズが大きいです。"},
      {"over 1000", QString(1001, u'x'), false, u"１行あたりの文字数が1000を超えました。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The store is reseeded with "old" each round so that a refused save can be seen to keep the
    // earlier content.
    m_lines.Clear();
    m_lines.SetString(0, u"old");
    m_prompt->ClearRequests();
    e.mem_Main->setPlainText(c.text);
    EXPECT_TRUE(e.cmd_Save->isEnabled());
    EXPECT_EQ(e.Save(false), c.stored);
    if (c.stored) {
      // The stored count is the number of line ends plus one: 9999 line ends give 10000 lines.
      EXPECT_EQ(m_lines.GetCount(), int(c.text.count(u'\n')) + 1);
      EXPECT_TRUE(Texts().empty());
      EXPECT_FALSE(e.cmd_Save->isEnabled());
    } else {
      EXPECT_EQ(Lines(), Strs{u"old"});
      EXPECT_EQ(Texts(), Strs{c.message});
    }
  }
  // Some cases stored, and the editor reports this as 1.
  EXPECT_EQ(e.GetUpdated(), 1);
}

TEST_F(BookMacroEditor, CompileShowsTheLogRedOnFailure) {
  TfrmBookMacroEdit e(m_form, &G());
  e.SetLines(&m_lines);
  e.mem_Main->setPlainText(QStringLiteral("not a macro"));
  // Text that does not compile fills the console with the tool's log and styles it red.
  e.cmd_CompileClick();
  EXPECT_FALSE(e.mem_Console->toPlainText().isEmpty());
  EXPECT_TRUE(e.mem_Console->styleSheet().contains(QStringLiteral("red")));
  e.mem_Main->setPlainText(QStringLiteral("int a;\n"));
  e.cmd_CompileClick();
  // A later successful compile takes the red style away again.
  EXPECT_FALSE(e.mem_Console->styleSheet().contains(QStringLiteral("red")));
  EXPECT_TRUE(e.mem_Console->toPlainText().contains(QStringLiteral("コンパイルに成功しました。")));
  // The source is written with a BOM and CRLF line ends. "int a;\n" holds two lines, "int a;" and
  // an empty one, and each gets a CRLF.
  EXPECT_EQ(FileBytes(plat::ToUtf8(BookMacroSourcePath())), Units(u"\uFEFFint a;\r\n\r\n"));
  // The compiled file lands in the build folder under the book macro's name with the .kmc
  // extension.
  EXPECT_TRUE(fs::exists(m_dir / "build" / (plat::ToUtf8(BookMacroName()) + ".kmc")));
  // Neither file outlives the editor that made them.
  e.show();
  // The changed text makes closing ask a question; the pushed IDYES answers it so that close()
  // succeeds.
  m_prompt->Push(plat::IDYES);  // drop the unsaved text
  EXPECT_TRUE(e.close());
  EXPECT_FALSE(fs::exists(plat::ToUtf8(BookMacroSourcePath())));
  EXPECT_FALSE(fs::exists(m_dir / "build" / (plat::ToUtf8(BookMacroName()) + ".kmc")));
}

TEST_F(BookMacroEditor, EnterKeepsTheIndentationAndTabsFollowTheSelection) {
  TfrmBookMacroEdit e(m_form, &G());
  e.SetLines(&m_lines);
  e.mem_Main->setPlainText(QStringLiteral("\tif(a)"));
  QTextCursor c = e.mem_Main->textCursor();
  c.movePosition(QTextCursor::End);
  e.mem_Main->setTextCursor(c);
  QTest::keyClick(e.mem_Main, Qt::Key_Return);
  EXPECT_EQ(e.mem_Main->toPlainText(), QStringLiteral("\tif(a)\n\t"));
  EXPECT_EQ(e.lbl_Gyo->text(), QStringLiteral("2"));
  c.movePosition(QTextCursor::Start);
  e.mem_Main->setTextCursor(c);
  QTest::keyClick(e.mem_Main, Qt::Key_Return);  // at a line's start: no indentation
  EXPECT_EQ(e.mem_Main->toPlainText(), QStringLiteral("\n\tif(a)\n\t"));

  e.mem_Main->setPlainText(QStringLiteral("a\n\tb\nc"));
  e.mem_Main->selectAll();
  // With argument 1, one leading tab is taken from each selected line that has one, and "a" and
  // "c" stay as they are. With 0, one tab is added to every selected line.
  e.mnu_EditTabAddClick(1);
  EXPECT_EQ(e.mem_Main->toPlainText(), QStringLiteral("a\nb\nc"));
  e.mem_Main->selectAll();
  e.mnu_EditTabAddClick(0);
  EXPECT_EQ(e.mem_Main->toPlainText(), QStringLiteral("\ta\n\tb\n\tc"));
}

TEST_F(BookMacroEditor, TemplatesAndCommandsAreInserted) {
  TfrmBookMacroEdit e(m_form, &G());
  e.SetLines(&m_lines);
  e.mem_Main->setPlainText(QStringLiteral("x\ny"));
  // Template row 1 is read from macro/fixform1.kfx. While that file is missing, a message is shown
  // and the text is unchanged.
  e.mnuEditTempleRowClick(1);
  EXPECT_EQ(Texts(), Strs{u"ファイルが存在しません。"});
  EXPECT_EQ(e.mem_Main->toPlainText(), QStringLiteral("x\ny"));
  fs::create_directories(m_dir / "macro");
  WriteListFile(m_dir / "macro" / "fixform1.kfx", {u"t1", u"t2"});
  QTextCursor c = e.mem_Main->textCursor();
  c.movePosition(QTextCursor::End);
  e.mem_Main->setTextCursor(c);
  // The template's lines are inserted as whole lines before the line that holds the cursor, so
  // "x\ny" with the cursor after "y" becomes "x\nt1\nt2\ny".
  e.mnuEditTempleRowClick(1);
  EXPECT_EQ(e.mem_Main->toPlainText(), QStringLiteral("x\nt1\nt2\ny"));
  const auto& rows = TfrmBookMacroEdit::CommandRows();
  // The command list has 132 rows; row 0 is a heading row, while row 1 inserts a statement.
  EXPECT_EQ(rows.size(), 132u);
  EXPECT_EQ(rows[0], u"--【処理】＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝");
  e.mem_Main->setPlainText(QString());
  e.lst_CommandDblClick(1);
  EXPECT_EQ(e.mem_Main->toPlainText(), QStringLiteral("if(条件)"));
}

TEST_F(BookMacroEditor, ClosingAfterAChangeAsksAndTheWindowMarksTheBook) {
  {
    TfrmBookMacroEdit e(m_form, &G());
    e.SetLines(&m_lines);
    e.mem_Main->setPlainText(QStringLiteral("int a;"));
    // Without a pushed answer the prompt returns No, so closing is refused.
    EXPECT_FALSE(e.FormCloseQuery());  // No is the default
    m_prompt->Push(plat::IDYES);
    // Yes lets the editor close without saving.
    EXPECT_TRUE(e.FormCloseQuery());
    e.Save(false);
    m_prompt->ClearRequests();
    // Once the text is stored, closing asks nothing.
    EXPECT_TRUE(e.FormCloseQuery());
    EXPECT_TRUE(Texts().empty());
  }
  // The window's command makes the book's list and marks the book when the editor stored it.
  EXPECT_EQ(m_form->Book()->macroLines, nullptr);
  // Drives the modal editor that the window opens: it types new text and stores it through the
  // File menu's save.
  m_runner = [](QDialog& d) {
    auto& e = dynamic_cast<TfrmBookMacroEdit&>(d);
    e.mem_Main->setPlainText(QStringLiteral("int b;"));
    e.mnuFileSaveClick();
  };
  // After the editor stored, the book holds the saved line and is marked as modified.
  m_form->mnuMacroBookEditClick();
  ASSERT_NE(m_form->Book()->macroLines, nullptr);
  EXPECT_EQ(std::u16string(m_form->Book()->macroLines->GetString(0)), u"int b;");
  EXPECT_EQ(m_form->Book()->modified, 1);
}

}  // namespace
}  // namespace mainwin_test
