// The editor window with its registration window: opening a source, save and compile with the
// error line, the clipboard limits, templates, the close question and the status bar.
#include "macrotool/edit_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QRadioButton>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/file_test_util.h"
#include "core/paths.h"
#include "gridview/fixed_metrics.h"
#include "macrotool/core/tool_options.h"
#include "macrotool/main_form.h"
#include "macrotool/prg_edit_area.h"
#include "platform/ui/qstring_text.h"
#include "tool_folder.h"
#include "platform/base/clipboard.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

namespace {

class EditorWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    previousClipboard = plat::SetClipboard(&clipboard);
    main = std::make_unique<TfrmMain>();
    main->rdo_KindUser->setChecked(true);
    main->rdo_KindAplClick();
  }
  void TearDown() override {
    edit.reset();
    main.reset();
    plat::SetClipboard(previousClipboard);
  }
  // Opens a source written as bytes under the name the registration window shows.
  TfrmEdit& Open(const std::string& bytes, const std::u16string& name = u"mac") {
    source = dir.Write("usersrc/src.ksc", bytes);
    main->txt_Path->setText(plat::ToQString(source));
    main->txt_Name->setText(plat::ToQString(name));
    edit = std::make_unique<TfrmEdit>(main.get(), &metrics);
    edit->resize(600, 400);
    EXPECT_EQ(edit->OpenSource(main.get(), source), 0);
    return *edit;
  }
  std::string Bytes() {
    std::string bytes;
    plat::ReadWholeFile(source, bytes);
    return bytes;
  }

  ToolFolder folder;
  TempDir& dir = folder.dir;
  FixedMetrics metrics;
  plat::ScriptedPrompt prompt;
  plat::MemoryClipboard clipboard;
  plat::Clipboard* previousClipboard = nullptr;
  std::unique_ptr<TfrmMain> main;
  std::unique_ptr<TfrmEdit> edit;
  std::u16string source;
};

TEST_F(EditorWindow, SaveAndCompilePutsTheCaretOnTheErrorLine) {
  // Source line 1 is 300 characters: two editor lines. Line 10 lacks its terminator.
  std::string text = "//" + std::string(298, 'x') + "\r\n";
  for (int i = 2; i <= 9; ++i) text += "int a" + std::to_string(i) + ";\r\n";
  text += "int z\r\n";
  TfrmEdit& e = Open(text);
  EXPECT_EQ(e.StatusText(1), QStringLiteral("UTF8"));
  kavmacro::g_pGlobal->SetEditShowErr(1);
  e.tb_SaveCmpClick();
  const kavmacro::MacroCompileResult& r = main->GetCompileResult();
  ASSERT_NE(r.result, 0);
  ASSERT_EQ(r.errorLine, 10);
  EXPECT_EQ(e.StatusText(3).toStdU16String(), u"11行目-改行位置" + r.message);
  EXPECT_EQ(e.Editor().GetCurrentLine(), 10);
  EXPECT_EQ(e.StatusText(0), QStringLiteral(" 11-1"));
  ASSERT_EQ(prompt.Requests().size(), 1u);
  EXPECT_EQ(prompt.Requests()[0].text, u"正常に保存しました。\n発生したコンパイルエラーについてはステータスバー参照ください。");
  // The compile registered the macro and wrote its file, errors and all.
  EXPECT_TRUE(plat::FileExists(dir.Path("prog/build/mac.kmc")));
  // The result stays for ten further status updates.
  for (int i = 0; i < 9; ++i) e.UpdateStatus();
  EXPECT_FALSE(e.StatusText(3).isEmpty());
  e.UpdateStatus();
  EXPECT_TRUE(e.StatusText(3).isEmpty());
}

// Save and compile never says "正常終了しました" when the compile failed: a post-check that refuses
// a line fails it as a failed pass does (with the line), and so does a compile refused before it ran.
TEST_F(EditorWindow, SaveAndCompileShowsAFailedPostCheckOrARefusedCompile) {
  struct Case {
    const char* what;
    std::string source;
    std::u16string name;
    std::u16string status;  // what the status bar begins with
    int caretLine;          // -1: the caret stays
    std::vector<std::u16string> boxes;
  };
  const Case cases[] = {
      {"post-check", "int a;\r\nins_row(0);\r\n", u"mac", u"2行目:", 1,
       {u"正常に保存しました。\n発生したコンパイルエラーについてはステータスバー参照ください。"}},
      {"refused", "int a;\r\n", u"", u"コンパイルに失敗しました。", -1, {u"マクロ名を入力してください。"}},
  };
  kavmacro::g_pGlobal->SetEditShowErr(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prompt.ClearRequests();
    TfrmEdit& e = Open(c.source, c.name);
    e.tb_SaveCmpClick();
    const std::u16string status = e.StatusText(3).toStdU16String();
    EXPECT_EQ(status.substr(0, c.status.size()), c.status) << plat::ToUtf8(status);
    if (c.caretLine >= 0) {
      EXPECT_EQ(main->GetCompileResult().result, -1);
      EXPECT_EQ(main->GetCompileResult().errorLine, 2);
      EXPECT_EQ(e.Editor().GetCurrentLine(), c.caretLine);
    }
    std::vector<std::u16string> boxes;
    for (const plat::PromptRequest& r : prompt.Requests()) boxes.push_back(r.text);
    EXPECT_EQ(boxes, c.boxes);
  }
}

TEST_F(EditorWindow, SavesInTheCodeItReadWithTheMarkByTheOption) {
  TfrmEdit& e = Open("\xEF\xBB\xBF" "int a;\r\n");
  EXPECT_EQ(e.StatusText(1), QStringLiteral("UTF8*"));
  kavmacro::g_pGlobal->SetBom(0);
  e.FormKeyPress(u' ', false);
  EXPECT_EQ(e.StatusText(2), plat::ToQString(u"更新"));
  e.tb_SaveCmpClick();
  EXPECT_EQ(Bytes(), " int a;\r\n");
  EXPECT_EQ(e.StatusText(3), plat::ToQString(u"正常終了しました"));
  EXPECT_TRUE(e.StatusText(2).isEmpty());
  TfrmEdit other(main.get(), &metrics);
  ASSERT_EQ(other.OpenSource(main.get(), source), 0);
  EXPECT_EQ(other.StatusText(1), QStringLiteral("UTF8"));
}

TEST_F(EditorWindow, ClipboardLimitsAndUndoBeep) {
  TfrmEdit& e = Open("");
  clipboard.SetText(std::u16string(10001, u'a'));
  e.FormKeyPress(22, true);
  ASSERT_EQ(prompt.Requests().size(), 1u);
  EXPECT_EQ(prompt.Requests()[0].text, u"文字数が最大数を超えるため貼り付け出来ません。");
  EXPECT_EQ(e.Editor().GetTextLength(), 0);
  clipboard.SetText(std::u16string(10000, u'a'));
  e.FormKeyPress(22, true);
  EXPECT_EQ(e.Editor().GetTextLength(), 10000);
  // Cut without a selection changes nothing; undo twice: the paste, then nothing (a beep).
  e.FormKeyPress(24, true);
  EXPECT_EQ(e.Editor().GetTextLength(), 10000);
  e.FormKeyPress(26, true);
  EXPECT_EQ(e.Editor().GetTextLength(), 0);
  EXPECT_EQ(ToolFolder::Beeps(), 0);
  e.FormKeyPress(26, true);
  EXPECT_EQ(ToolFolder::Beeps(), 1);
  // Select all and copy.
  e.FormKeyPress(u'q', false);
  e.FormKeyPress(1, true);
  e.FormKeyPress(3, true);
  std::u16string copied;
  clipboard.GetText(copied);
  EXPECT_EQ(copied, u"q");
}

TEST_F(EditorWindow, TemplatesGoInAndEndUpSelected) {
  dir.Write("prog/macro/fixform8.kfx", filetest::Utf16Bytes(u"// title\r\n//\r\n"));
  dir.Write("prog/macro/fixform1.kfx", "");
  TfrmEdit& e = Open("a\r\nb\r\n");
  e.Editor().MoveCaret(1, 0, false);
  e.mnuEditFormatTitleClick(8);
  EXPECT_EQ(e.Editor().Text(0), u"// title\r\n");
  EXPECT_EQ(e.Editor().Text(2), u"a\r\n");
  EXPECT_EQ(e.Editor().AnchorLine(), 0);
  EXPECT_EQ(e.Editor().GetCurrentLine(), 2);
  e.mnuEditFormatTitleClick(1);
  e.mnuEditFormatTitleClick(2);
  ASSERT_EQ(prompt.Requests().size(), 2u);
  EXPECT_EQ(prompt.Requests()[0].text, u"対象データが存在しません。");
  EXPECT_EQ(prompt.Requests()[1].text, u"ファイルが存在しません。");
}

TEST_F(EditorWindow, ClosingAChangedSourceAsksFirst) {
  TfrmEdit& e = Open("a");
  EXPECT_TRUE(e.FormCloseQuery());
  e.FormKeyPress(u'b', false);
  prompt.Push(plat::IDNO);
  EXPECT_FALSE(e.FormCloseQuery());
  EXPECT_EQ(prompt.Requests().back().text, u"内容が破棄されます。よろしいですか？");
  EXPECT_EQ(prompt.Requests().back().defaultAnswer, plat::IDNO);
  prompt.Push(plat::IDYES);
  EXPECT_TRUE(e.FormCloseQuery());
  EXPECT_EQ(Bytes(), "a");  // nothing was saved
}

TEST_F(EditorWindow, KeysReachTheEditorThroughTheTextArea) {
  TfrmEdit& e = Open("ab");
  QTest::keyClicks(e.area, QStringLiteral("x"));
  QTest::keyClick(e.area, Qt::Key_Home);
  QTest::keyClick(e.area, Qt::Key_Delete);  // deletes; never types the key's character
  QTest::keyClick(e.area, Qt::Key_Tab);
  QTest::keyClick(e.area, Qt::Key_Return);
  EXPECT_EQ(e.Editor().Text(0), u"\t\r\n");
  EXPECT_EQ(e.Editor().Text(1), u"\tab");  // the new line keeps the indentation
  EXPECT_EQ(e.StatusText(0), QStringLiteral(" 2-2"));
  // Text committed by the input method goes in at the caret.
  QInputMethodEvent commit;
  commit.setCommitString(plat::ToQString(u"表"));
  QApplication::sendEvent(e.area, &commit);
  EXPECT_EQ(e.Editor().Text(1), u"\t表ab");
  EXPECT_EQ(e.Editor().GetCaretColumn(), 2);
}

TEST_F(EditorWindow, WithoutRegistrationWindowSaveRefuses) {
  source = dir.Write("usersrc/x.ksc", "a");
  TfrmEdit e(nullptr, &metrics);
  ASSERT_EQ(e.OpenSource(nullptr, source), 0);
  e.tb_SaveCmpClick();
  e.tb_ConsoleClick();
  ASSERT_EQ(prompt.Requests().size(), 2u);
  EXPECT_EQ(prompt.Requests()[0].text, u"親フォームがありません。");
  EXPECT_EQ(e.OpenSource(nullptr, std::u16string(260, u'p')), -1);
}

TEST_F(EditorWindow, TheRegistrationWindowOpensTheEditorOnANewUserSource) {
  bool opened = false;
  main->m_runDialog = [&](QDialog& d) { opened = dynamic_cast<TfrmEdit*>(&d) != nullptr; };
  main->txt_Name->setText(QStringLiteral("fresh"));
  main->cmd_EditClick();
  EXPECT_TRUE(opened);
  EXPECT_TRUE(plat::FileExists(dir.Path("prog/usersrc/fresh.ksc")));
}

}  // namespace
