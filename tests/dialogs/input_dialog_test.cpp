/*
 * Drives the input dialog through real key and mouse events and through direct calls, checking the
 * result (1 after OK, 0 otherwise), the length limit, the key filter of name mode and the warnings
 * OK raises under each program's rule. The ScriptedPrompt fixture collects the prompts the dialog
 * asks for, so tests can check their text, caption and icon, or that there were none.
 */
#include "dialogs/input_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/base/prompt.h"
#include "platform/ui/qstring_text.h"

namespace {

class InputDialogTest : public ::testing::Test {
 protected:
  plat::ScriptedPrompt prompt;
};

TEST_F(InputDialogTest, TypedTextAndOkGiveResultOne) {
  TfrmInput dlg(nullptr, TfrmInput::OkRule::KavEd);
  dlg.Setup(TfrmInput::ModeAny, u"シート名", 20, nullptr);
  // exec() runs a modal loop and returns only when the dialog closes, so the typing and the click
  // are queued with a zero timer to run inside that loop.
  QTimer::singleShot(0, [&] {
    QTest::keyClicks(dlg.txt_Data, "Sheet2");
    QTest::mouseClick(dlg.cmd_Ok, Qt::LeftButton);
  });
  dlg.exec();
  EXPECT_EQ(dlg.GetResult(), 1);
  EXPECT_EQ(dlg.GetText(), u"Sheet2");
  EXPECT_TRUE(prompt.Requests().empty());
}

TEST_F(InputDialogTest, EnterPressesOkAndCancelGivesZero) {
  TfrmInput dlg(nullptr);
  dlg.Setup(TfrmInput::ModeAny, u"名前", 0, u"abc");
  QTimer::singleShot(0, [&] { QTest::keyClick(dlg.txt_Data, Qt::Key_Return); });
  dlg.exec();
  EXPECT_EQ(dlg.GetResult(), 1);

  TfrmInput dlg2(nullptr);
  dlg2.Setup(TfrmInput::ModeAny, u"名前", 0, u"abc");
  QTimer::singleShot(0, [&] { QTest::mouseClick(dlg2.cmd_Cancel, Qt::LeftButton); });
  dlg2.exec();
  EXPECT_EQ(dlg2.GetResult(), 0);
}

TEST_F(InputDialogTest, SetupLimitsLengthAndFillsText) {
  TfrmInput dlg(nullptr);
  // A limit of 3 cuts the preset "abcdef" to "abc"; the next Setup, with limit 0 and null text,
  // empties the field and sets no limit, as the long typed text shows.
  dlg.Setup(TfrmInput::ModeAny, u"題", 3, u"abcdef");
  EXPECT_EQ(dlg.GetText(), u"abc");
  dlg.Setup(TfrmInput::ModeAny, u"題", 0, nullptr);
  EXPECT_EQ(dlg.GetText(), u"");
  QTest::keyClicks(dlg.txt_Data, "a long text that no limit of 0 may cut");
  EXPECT_EQ(dlg.GetText(), u"a long text that no limit of 0 may cut");
}

TEST_F(InputDialogTest, NameModeDropsSymbolsWhileTyping) {
  TfrmInput dlg(nullptr);
  dlg.Setup(TfrmInput::ModeName, u"名前", 50, nullptr);
  // Name mode drops the space, '/', '.', '-', '[', ']', ':', '?', '{' and '}' but keeps letters,
  // '_', '@' and '`', so these 26 keys leave the 16 characters below.
  QTest::keyClicks(dlg.txt_Data, "a b/c.d-e_f@g`h[i]j:k?l{m}");
  EXPECT_EQ(dlg.GetText(), u"abcde_f@g`hijklm");
  QTest::keyClick(dlg.txt_Data, Qt::Key_Backspace);
  EXPECT_EQ(dlg.GetText(), u"abcde_f@g`hijkl");

  // Mode 0 keeps every character.
  TfrmInput any(nullptr);
  any.Setup(TfrmInput::ModeAny, u"名前", 50, nullptr);
  QTest::keyClicks(any.txt_Data, "a b/c");
  EXPECT_EQ(any.GetText(), u"a b/c");
}

TEST_F(InputDialogTest, KeyFilterTable) {
  TfrmInput dlg(nullptr);
  dlg.Setup(TfrmInput::ModeName, u"", 0, nullptr);
  struct Case { char16_t key; bool kept; } cases[] = {
      {u' ', false}, {u'/', false}, {u'!', false}, {u':', false}, {u'?', false}, {u'[', false},
      {u'^', false}, {u'{', false}, {u'~', false}, {u'0', true},  {u'9', true},  {u'@', true},
      {u'_', true},  {u'`', true},  {u'A', true},  {u'z', true},  {8, true},     {13, true},
      {u'漢', true}, {u'ｱ', true},  {9, true},     {127, true}};
  // txt_DataKeyPress returns whether a key is kept: in this table only ASCII punctuation other
  // than '@', '_' and '`' is dropped, while digits, letters, the control codes 8, 9, 13 and 127
  // and non-ASCII characters pass.
  for (const Case& c : cases) EXPECT_EQ(dlg.txt_DataKeyPress(c.key), c.kept) << int(c.key);
}

struct OkCase {
  const char16_t* text;
  TfrmInput::OkRule rule;
  int result;
  const char16_t* message;
};

TEST_F(InputDialogTest, OkRulesOfBothPrograms) {
  const OkCase cases[] = {
      {u"", TfrmInput::OkRule::KavEd, 0, u"入力してください。"},
      {u"", TfrmInput::OkRule::KavMacro, 0, u"入力してください。"},
      {u"a\tb", TfrmInput::OkRule::KavEd, 0, u"不正な文字が入力されています。"},
      {u"a\rb", TfrmInput::OkRule::KavEd, 0, u"不正な文字が入力されています。"},
      {u"a\nb", TfrmInput::OkRule::KavEd, 0, u"不正な文字が入力されています。"},
      {u"\nab", TfrmInput::OkRule::KavEd, 1, nullptr},
      {u"a\tb", TfrmInput::OkRule::KavMacro, 1, nullptr},
      {u"a b/c", TfrmInput::OkRule::KavEd, 1, nullptr},
      {u"a b/c", TfrmInput::OkRule::KavMacro, 1, nullptr},
  };
  for (const OkCase& c : cases) {
    prompt.ClearRequests();
    TfrmInput dlg(nullptr, c.rule);
    dlg.Setup(TfrmInput::ModeName, u"", 0, nullptr);
    // Set directly: pasted or preset text never passes the key filter.
    dlg.txt_Data->setText(plat::ToQString(c.text));
    // Calling cmd_OkClick runs the OK rule on the set text: empty text warns under both rules, a
    // tab, CR or LF warns only under KavEd, yet a leading LF passes there.
    dlg.cmd_OkClick();
    EXPECT_EQ(dlg.GetResult(), c.result) << plat::ToQString(c.text).toStdString();
    if (c.message) {
      ASSERT_EQ(prompt.Requests().size(), 1u);
      EXPECT_EQ(prompt.Requests()[0].text, c.message);
      EXPECT_EQ(prompt.Requests()[0].caption, u"注意");
      EXPECT_EQ(prompt.Requests()[0].icon, plat::PromptIcon::Warning);
    } else {
      EXPECT_TRUE(prompt.Requests().empty());
    }
  }
}

TEST_F(InputDialogTest, FormLooksAsDesigned) {
  TfrmInput dlg(nullptr);
  EXPECT_EQ(dlg.windowTitle(), plat::ToQString(u"カヴエド"));
  EXPECT_EQ(dlg.size(), QSize(378, 126));
  EXPECT_EQ(dlg.cmd_Ok->text(), plat::ToQString(u"OK(&O)"));
  EXPECT_EQ(dlg.cmd_Cancel->text(), plat::ToQString(u"キャンセル(&C)"));
  // Being the default button is what lets Enter in the field press OK; the result stays 0 until OK
  // is clicked.
  EXPECT_TRUE(dlg.cmd_Ok->isDefault());
  EXPECT_EQ(dlg.GetResult(), 0);
}

}  // namespace
