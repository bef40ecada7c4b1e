// User-defined keys: the assignment dialog driven through its handlers, the assignments kept in
// the settings file, and every kind of command carried out by Ctrl(+Shift)+digit key presses.
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <functional>

#include "book_window_cmds_fixture.h"
#include "book_window_list_file.h"
#include "core/global.h"
#include "macrocommon/macro_list.h"
#include "mainwin/dialogs/frm_user_key.h"
#include "platform/ui/qstring_text.h"

namespace mainwin_test {
namespace {

// Adds to the command fixture a way to drive the user-key dialog, and helpers to assign keys and
// read results.
class UserKeys : public BookWindowCmds {
 protected:
  CMyGlobal& G() { return *m_main->Global(); }
  // The next dialog is played by play instead of its modal loop.
  void Play(std::function<void(TfrmUserKey&)> play) {
    // The runner takes the place of the modal loop. It checks that the dialog is the user-key
    // form, counts each opening in m_opened, and then plays it. An ASSERT failure returns only
    // from this lambda.
    m_form->SetDialogRunner([this, play](QDialog& d) {
      auto* f = qobject_cast<TfrmUserKey*>(&d);
      ASSERT_NE(f, nullptr);
      ++m_opened;
      play(*f);
    });
  }
  void OpenDialog() {
    // The dialog is reached through its menu action, which must exist and be enabled.
    QAction* a = m_form->findChild<QAction*>(QStringLiteral("mnuOptionUserKey"));
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
  }
  // Chooses key row, kind and function text and applies.
  static void Choose(TfrmUserKey& f, int row, int kind, const char16_t* function) {
    f.lst_UserKey->setCurrentRow(row);
    f.lst_UserKeyClick();
    f.cbo_Kind->setCurrentIndex(kind);
    f.cbo_KindChange();
    const auto found = f.lst_Syori->findItems(plat::ToQString(function), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    f.lst_Syori->setCurrentItem(found[0]);
    f.lst_SyoriClick();
    f.cmd_OkClick();
  }
  std::u16string Line(TfrmUserKey& f, int row) { return f.lst_UserKey->item(row)->text().toStdU16String(); }
  CellFormat FormatAt(int c, int r) {
    CMyDB& db = Db();
    // Pending record data is flushed first, so the read sees the last write to column c, row r.
    db.FlushRecord();
    EXPECT_TRUE(db.BeginRead(c, r, 0));
    return db.ReadFormat();
  }
  void PressDigit(int digit, bool shifted) {
    // Digits map onto Key_0 upward, so PressDigit(7, true) sends Ctrl+Shift+7.
    Key(Qt::Key(Qt::Key_0 + digit), Qt::ControlModifier | (shifted ? Qt::ShiftModifier : Qt::NoModifier));
  }
  // Writes the registered-macro list the way the macro tool saves it.
  void RegisterMacros(const MacroNameList& list) {
    // The list file goes to build/KavMcList.dat under the test directory.
    std::filesystem::create_directories(m_dir / "build");
    ASSERT_EQ(SaveMacroList(plat::FromUtf8((m_dir / "build" / "KavMcList.dat").string()), list), 0);
  }
  int m_opened = 0;
};

TEST_F(UserKeys, FreshInstallationListsEveryKeyAndGreysTheReservedOne) {
  Play([this](TfrmUserKey& f) {
    // Rows 0..8 are Ctrl+1..9 and rows 9..17 are Shift+Ctrl+1..9. Row r is stored as key index
    // r%9, shifted when r>=9, so row 12 is key (3, shifted).
    ASSERT_EQ(f.lst_UserKey->count(), 18);
    EXPECT_EQ(Line(f, 0), u"CTL+1： （未定義)");
    EXPECT_EQ(Line(f, 8), u"CTL+9： （未定義)");
    EXPECT_EQ(Line(f, 10), u"SHIFT+CTL+2： （使用不可)");
    EXPECT_EQ(f.Commands().size(), 64u);
    EXPECT_FALSE(f.cmd_Ok->isEnabled());
    f.lst_UserKey->setCurrentRow(3);
    f.lst_UserKeyClick();
    EXPECT_TRUE(f.cbo_Kind->isEnabled());
    f.lst_UserKey->setCurrentRow(10);
    f.lst_UserKeyClick();
    // Selecting the reserved row disables kind, function and OK.
    EXPECT_FALSE(f.cbo_Kind->isEnabled());
    EXPECT_FALSE(f.lst_Syori->isEnabled());
    EXPECT_FALSE(f.cmd_Ok->isEnabled());
  });
  OpenDialog();
  EXPECT_EQ(m_opened, 1);
}

TEST_F(UserKeys, ApplyStoresCodesRefusesAndAsksBeforeOverwriting) {
  Play([this](TfrmUserKey& f) {
    // Applying with no key selected is refused first. Then a key without a function is refused
    // with the second message.
    f.Apply();
    f.lst_UserKey->setCurrentRow(0);
    f.lst_SyoriClick();
    f.lst_Syori->setCurrentRow(-1);
    f.Apply();
    EXPECT_EQ(Texts(), (Strs{u"設定キーを選択してください。", u"機能を選択してください。"}));
    m_prompt->ClearRequests();

    Choose(f, 0, 1, u"配置：横縦-中央");
    // Choosing this function stores code 186 for key (0, unshifted) without asking, because the
    // key was undefined.
    EXPECT_EQ(G().GetUserKey(0, false), 186);
    EXPECT_EQ(Line(f, 0), u"CTL+1： 配置：横縦-中央");
    EXPECT_EQ(f.lst_UserKey->currentRow(), 0);
    EXPECT_TRUE(Texts().empty());

    // An already defined key asks before overwriting. No keeps 186, and Yes stores 321.
    m_prompt->Push(plat::IDNO);
    Choose(f, 0, 3, u"背景色：白");
    EXPECT_EQ(G().GetUserKey(0, false), 186);
    m_prompt->Push(plat::IDYES);
    Choose(f, 0, 3, u"背景色：白");
    EXPECT_EQ(G().GetUserKey(0, false), 321);
    EXPECT_EQ(Texts(), (Strs{u"既に定義されています。上書きしてよろしいですか？",
                             u"既に定義されています。上書きしてよろしいですか？"}));

    // Row 12 is stored as key (3, shifted).
    Choose(f, 12, 5, u"文字変換：ﾊﾝｶｸ");
    EXPECT_EQ(G().GetUserKey(3, true), 53);
    EXPECT_EQ(Line(f, 12), u"SHIFT+CTL+4： 文字変換：ﾊﾝｶｸ");
    // Reopening a key selects its kind and function.
    f.lst_UserKey->setCurrentRow(0);
    f.lst_UserKeyClick();
    EXPECT_EQ(f.cbo_Kind->currentIndex(), 3);
    EXPECT_EQ(f.lst_Syori->currentItem()->text(), QStringLiteral("背景色：白"));
    // "（未定義）" clears the key again.
    m_prompt->Push(plat::IDYES);
    // Clearing a defined key also asks first, then stores 0.
    Choose(f, 0, 0, u"（未定義）");
    EXPECT_EQ(G().GetUserKey(0, false), 0);
  });
  OpenDialog();
}

TEST_F(UserKeys, MacrosReuseTheirIdIgnoringCaseAndMissingOnesAreReported) {
  RegisterMacros({{u"Alpha", u"beta"}, MacroListEncoding::Ansi});
  WriteListFile(m_dir / "UserKeyMcList.dat", {u"ALPHA", u"gone"});
  // Macro codes are 1000 plus the name's position in UserKeyMcList.dat, so 1001 points at the
  // second name, gone.
  G().SetUserKey(5, 1001, false);
  Play([this](TfrmUserKey& f) {
    EXPECT_EQ(Line(f, 5), u"CTL+6： マクロ(gone)");
    // Alpha matches the listed ALPHA in any case and reuses position 0, giving 1000. beta is not
    // listed, so it is appended at position 2, giving 1002.
    Choose(f, 1, 7, u"Alpha");
    EXPECT_EQ(G().GetUserKey(1, false), 1000);
    Choose(f, 2, 7, u"beta");
    EXPECT_EQ(G().GetUserKey(2, false), 1002);
    EXPECT_EQ(Line(f, 2), u"CTL+3： マクロ(beta)");
    m_prompt->ClearRequests();
    f.lst_UserKey->setCurrentRow(5);
    f.lst_UserKeyClick();
    // A key whose macro is missing from the registered list selects the macro kind with no
    // function and reports the missing macro.
    EXPECT_EQ(f.cbo_Kind->currentIndex(), 7);
    EXPECT_EQ(f.lst_Syori->currentRow(), -1);
    EXPECT_EQ(Texts(), Strs{u"対象マクロが存在しません。"});
  });
  OpenDialog();
  // The list file keeps its earlier names in order, with the new name appended.
  EXPECT_EQ(ReadListFile(m_dir / "UserKeyMcList.dat"), (Strs{u"ALPHA", u"gone", u"beta"}));
}

TEST_F(UserKeys, RegisteredMacrosAreListedInEveryEncodingTheListFileComesIn) {
  const Strs names = {u"集計マクロ", u"beta"};
  for (MacroListEncoding encoding : {MacroListEncoding::Ansi, MacroListEncoding::Utf8Bom,
                                     MacroListEncoding::Utf16LeBom, MacroListEncoding::Utf16BeBom}) {
    // The trace labels any failure with the encoding's numeric value.
    SCOPED_TRACE(static_cast<int>(encoding));
    RegisterMacros({names, encoding});
    Play([&names](TfrmUserKey& f) {
      f.cbo_Kind->setCurrentIndex(TfrmUserKey::kMacroKind);
      f.cbo_KindChange();
      Strs listed;
      for (int i = 0; i < f.lst_Syori->count(); ++i) listed.push_back(f.lst_Syori->item(i)->text().toStdU16String());
      // The registered names are listed in file order, whatever the encoding.
      EXPECT_EQ(listed, names);
    });
    OpenDialog();
  }
}

TEST_F(UserKeys, AssignmentsSurviveTheSettingsFile) {
  Play([](TfrmUserKey& f) {
    Choose(f, 8, 2, u"罫線：全方向細線");
    Choose(f, 17, 6, u"終端シートへ");
  });
  OpenDialog();
  // Saving and loading into a fresh global shows that the codes pass through the settings file.
  G().SaveIni();
  CMyGlobal again;
  again.LoadIni();
  EXPECT_EQ(again.GetUserKey(8, false), 223);
  EXPECT_EQ(again.GetUserKey(8, true), 6);
  // Row 10, the reserved Shift+Ctrl+2, reads back as -1.
  EXPECT_EQ(again.GetUserKey(1, true), -1);
}

TEST_F(UserKeys, FormatKeysChangeTheSelectedCells) {
  struct Case {
    int32_t code;
    std::function<void(const CellFormat&)> check;
  } cases[] = {
      {186, [](const CellFormat& f) { EXPECT_EQ(f.align, 3 | 12); }},
      {177, [](const CellFormat& f) { EXPECT_EQ(f.align & 3, 1); }},
      {188, [](const CellFormat& f) { EXPECT_EQ(f.align & 12, 8); }},
      {180, [](const CellFormat& f) { EXPECT_EQ(f.align & 12, 4); }},
      {102, [](const CellFormat& f) { EXPECT_EQ(f.displayType, 30); }},
      {101, [](const CellFormat& f) { EXPECT_EQ(f.flags2 & kFormatThousands, 1); }},
      {223, [](const CellFormat& f) { EXPECT_EQ(std::vector<int>(f.border, f.border + 4), (std::vector<int>{1, 1, 1, 1})); }},
      {274, [](const CellFormat& f) { EXPECT_EQ(std::vector<int>(f.border, f.border + 4), (std::vector<int>{0, 1, 0, 0})); }},
      {352, [](const CellFormat& f) { EXPECT_EQ(f.border[0], 3); }},
      {324, [](const CellFormat& f) {
         EXPECT_EQ(f.backColor, 0x241CED);
         EXPECT_TRUE(f.colorFlags & kFormatOwnBackColor);
       }},
      {342, [](const CellFormat& f) {
         EXPECT_EQ(f.textColor, 0x241CED);
         EXPECT_TRUE(f.colorFlags & kFormatOwnTextColor);
       }},
  };
  // Each case uses its own row, so an earlier format cannot satisfy a later check.
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Put(1, row, u"x");
    m_form->MoveCursor(1, row);
    // Every case goes to Shift+Ctrl+7, which is key (6, shifted). The mark is cleared first, so
    // the press itself must set it.
    G().SetUserKey(6, c.code, true);
    m_form->SetModifiedMark(0);
    PressDigit(7, true);
    EXPECT_EQ(m_form->StatusText(2), QStringLiteral("変更あり"));
    c.check(FormatAt(1, row));
    EXPECT_TRUE(Texts().empty());
    ++row;
  }
}

TEST_F(UserKeys, ConversionAndWindowKeys) {
  Put(0, 0, u"abc");
  m_form->MoveCursor(0, 0);
  G().SetUserKey(0, 50, false);
  PressDigit(1, false);
  EXPECT_EQ(Cell(0, 0), u"ABC");
  G().SetUserKey(0, 52, false);
  PressDigit(1, false);
  EXPECT_EQ(Cell(0, 0), u"ＡＢＣ");

  // Two added sheets make three tabs. Code 4 selects index 0, and code 6 selects the last tab,
  // index 2.
  m_form->AddSheet(nullptr, 0);
  m_form->AddSheet(nullptr, 0);
  G().SetUserKey(1, 4, false);
  G().SetUserKey(2, 6, false);
  PressDigit(2, false);
  EXPECT_EQ(m_form->Tabs()->currentIndex(), 0);
  PressDigit(3, false);
  EXPECT_EQ(m_form->Tabs()->currentIndex(), 2);

  // Code 2 opens the user-key dialog, which the empty play closes at once, counted by m_opened.
  G().SetUserKey(3, 2, false);
  Play([](TfrmUserKey&) {});
  PressDigit(4, false);
  EXPECT_EQ(m_opened, 1);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(UserKeys, RefusalsAreShownVerbatim) {
  WriteListFile(m_dir / "UserKeyMcList.dat", {u"alpha"});
  // Codes go to Ctrl+3 through Ctrl+6. Ctrl+1 stays unassigned, and Shift+Ctrl+2 is the reserved
  // key.
  G().SetUserKey(2, 8, false);
  G().SetUserKey(3, 1000, false);
  G().SetUserKey(4, 1007, false);
  G().SetUserKey(5, 600, false);
  Put(0, 0, u"a");
  const auto before = Snapshot();
  PressDigit(2, true);   // the reserved key
  PressDigit(1, false);  // never assigned
  PressDigit(3, false);  // code outside the table
  PressDigit(4, false);  // a macro whose compiled file is missing: the loader says so
  PressDigit(5, false);  // a macro id without a name
  PressDigit(6, false);  // a format code without a format
  EXPECT_EQ(Texts(), (Strs{u"使用出来ないユーザー定義キーです。", u"ユーザー定義キーに機能が割り当てられていません。",
                           u"ユーザー定義キーに機能が割り当てられていません。", u"マクロの読込に失敗しました。",
                           u"ユーザー定義キーに機能が割り当てられていません。",
                           u"ユーザー定義キーに機能が割り当てられていません。"}));
  // Every refusal uses the same caption.
  for (const plat::PromptRequest& r : m_prompt->Requests()) EXPECT_EQ(r.caption, u"注意");
  // None of the refused keys touches the sheet.
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(UserKeys, AnOpenEditorTakesTheKey) {
  G().SetUserKey(0, 50, false);
  m_form->MoveCursor(0, 0);
  Type("ab");
  ASSERT_TRUE(m_form->IsEditing());
  // While the editor is open the key press raises no message, so no user-key command runs.
  PressDigit(1, false);
  EXPECT_TRUE(Texts().empty());
}

}  // namespace
}  // namespace mainwin_test
