// The macro run dialog: listing registered macros with their comments, running, recompiling with
// the real tool, reordering, renaming and deleting (with compiled files, run lists and user keys),
// the filter, the F5 macro, run lists and add-on macros; list files in their exact bytes.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/global.h"
#include "dialogs/input_dialog.h"
#include "platform/ui/qstring_text.h"
#include "macro_fixture.h"
#include "mainwin/dialogs/frm_list.h"
#include "mainwin/dialogs/frm_macro_run.h"

namespace mainwin_test {
namespace {

namespace fs = std::filesystem;
using Strs = std::vector<std::u16string>;

class RunDialog : public MacroWindowTest {
 protected:
  void Register(const std::string& bytes) {
    std::ofstream(m_dir / "build" / "KavMcList.dat", std::ios::binary | std::ios::trunc) << bytes;
  }
  std::unique_ptr<TfrmMacroRun> Open() {
    auto d = std::make_unique<TfrmMacroRun>(m_form);
    d->SetDialogRunner([this](QDialog& w) {
      if (auto* in = dynamic_cast<TfrmInput*>(&w)) {
        if (m_typed.empty()) return in->cmd_CancelClick();
        in->txt_Data->setText(plat::ToQString(m_typed.front()));
        m_typed.erase(m_typed.begin());
        in->cmd_OkClick();
      } else if (m_runner) {
        m_runner(w);
      }
    });
    return d;
  }
  std::vector<std::u16string> Rows(TfrmMacroRun& d) {
    std::vector<std::u16string> rows;
    for (int i = 0; i < d.lst_Main->count(); ++i) rows.push_back(d.lst_Main->item(i)->text().toStdU16String());
    return rows;
  }
  std::vector<std::u16string> m_typed;
};

TEST_F(RunDialog, ListsRunsAndAsksForRecompiles) {
  Compile("good", u"//<処理説明>\r\n// 合計する\r\nint a;\r\n");
  Register("good\r\nmissing\r\n");
  auto d = Open();
  EXPECT_EQ(Rows(*d), (Strs{u"good", u"missing"}));
  d->SelectMacro(0);
  EXPECT_EQ(d->GetComment(), u"合計する");
  d->SelectMacro(1);  // no compiled file: the comment stays
  EXPECT_EQ(d->GetComment(), u"合計する");
  d->cmd_RunClick();
  EXPECT_EQ(Texts(), Strs{u"再コンパイルを行ってください。"});
  EXPECT_EQ(d->GetRunRequested(), 0);
  d->SelectMacro(0);
  d->cmd_RunClick();
  EXPECT_EQ(d->GetRunRequested(), 1);
  EXPECT_EQ(d->GetMacroName(), u"good");
  EXPECT_EQ(d->GetSelectedIndex(), 0);
}

TEST_F(RunDialog, DamagedCompiledFilesAreReportedAndNeverRun) {
  Compile("good", u"//<処理説明>\r\n// 説明\r\nint a;\r\n");
  const std::string whole = FileBytes(m_dir / "build" / "good.kmc");
  struct Case {
    const char* name;
    std::string bytes;
    Strs messages;  // when the row is chosen, then when 実行 is pressed
    int runRequested;
  };
  std::string otherMagic = whole;
  otherMagic[0] = 'X';
  const Case cases[] = {
      {"five bytes", whole.substr(0, 5), {u"不正なファイルです。", u"再コンパイルを行ってください。"}, 0},
      {"another magic", otherMagic, {u"カヴエドマクロでないファイルです。", u"再コンパイルを行ってください。"}, 0},
      {"header only", whole.substr(0, 12), {u"再コンパイルを行ってください。"}, 0},
      {"cut in record 10", whole.substr(0, 40), {u"再コンパイルを行ってください。"}, 0},
      // The comment and the source path are cut off, the compile record is whole: the code runs.
      {"cut after record 10", whole.substr(0, 76), {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(m_dir / "build" / "bad.kmc", std::ios::binary | std::ios::trunc) << c.bytes;
    Register("bad\r\n");
    m_prompt->ClearRequests();
    auto d = Open();
    d->SelectMacro(0);
    d->cmd_RunClick();
    EXPECT_EQ(Texts(), c.messages);
    EXPECT_EQ(d->GetRunRequested(), c.runRequested);
  }
}

TEST_F(RunDialog, OldCodeIsRecompiledWithTheRealTool) {
  Compile("old", u"int a;\r\n");
  // Make the file look compiled by another code version (record 10 starts after the 12-byte
  // header and the 8-byte record header).
  std::string bytes = FileBytes(m_dir / "build" / "old.kmc");
  bytes[20] = 11;
  std::ofstream(m_dir / "build" / "old.kmc", std::ios::binary | std::ios::trunc) << bytes;
  Register("old\r\n");
  auto d = Open();
  d->SelectMacro(0);
  d->cmd_RunClick();  // No is the default
  m_prompt->Push(plat::IDYES);
  d->cmd_RunClick();
  EXPECT_EQ(Texts(), (Strs{u"コンパイルバージョンが違います。\n再コンパイルしてよろしいですか？",
                           u"コンパイルバージョンが違います。\n再コンパイルしてよろしいですか？", u"正常にコンパイルしました。"}));
  d->cmd_RunClick();
  EXPECT_EQ(d->GetRunRequested(), 1);
  // A source that is gone cannot be recompiled.
  bytes = FileBytes(m_dir / "build" / "old.kmc");
  bytes[20] = 11;
  std::ofstream(m_dir / "build" / "old.kmc", std::ios::binary | std::ios::trunc) << bytes;
  fs::remove(m_dir / "old.kms");
  auto again = Open();
  again->SelectMacro(0);
  m_prompt->ClearRequests();
  m_prompt->Push(plat::IDYES);
  again->cmd_RunClick();
  EXPECT_EQ(Texts().back(), u"コンパイル元ソースが存在しません。");
}

TEST_F(RunDialog, ReorderBeepsAtTheEndsAndIsSavedOnClose) {
  Register("a\r\nb\r\nc\r\n");
  auto d = Open();
  d->btn_ListUpClick(-1);
  d->SelectMacro(0);
  d->btn_ListUpClick(-1);  // beep
  d->btn_ListUpClick(1);
  d->btn_ListUpClick(1);
  d->btn_ListUpClick(1);  // beep
  EXPECT_EQ(FileBytes(m_dir / "build" / "KavMcList.dat"), "a\r\nb\r\nc\r\n");
  d->cmd_CancelClick();
  EXPECT_EQ(FileBytes(m_dir / "build" / "KavMcList.dat"), "b\r\nc\r\na\r\n");
  EXPECT_EQ(Texts(), Strs{u"マクロを選択してください。"});
}

TEST_F(RunDialog, RenameMovesTheFileAndFollowsInRunListsAndUserKeys) {
  Compile("abc", u"int a;\r\n");
  Compile("def", u"int d;\r\n");
  Register("abc\r\ndef\r\nxyz\r\n");
  WriteListFile(m_dir / "McListMenu.dat", {u"ABC", u"q", u"abc"});
  WriteListFile(m_dir / "McListCopy.dat", {u"abc"});
  const int32_t id = G().RegisterUserKeyMacro(u"abc", nullptr);
  G().SetUserKey(0, id, false);
  auto d = Open();
  d->SelectMacro(0);
  // Another row's name (in any letter case) is refused and asked again; then a new name.
  m_typed = {u"DEF", u"ghi"};
  d->mnusChgNameClick();
  EXPECT_EQ(Texts(), Strs{u"既に登録された名前です。"});
  EXPECT_EQ(Rows(*d), (Strs{u"ghi", u"def", u"xyz"}));
  EXPECT_EQ(FileBytes(m_dir / "build" / "KavMcList.dat"), "ghi\r\ndef\r\nxyz\r\n");
  EXPECT_TRUE(fs::exists(m_dir / "build" / "ghi.kmc"));
  EXPECT_FALSE(fs::exists(m_dir / "build" / "abc.kmc"));
  // Only the first equal entry of a run list follows.
  EXPECT_EQ(FileBytes(m_dir / "McListMenu.dat"), Units(u"ghi\r\nq\r\nabc\r\n"));
  EXPECT_EQ(FileBytes(m_dir / "McListCopy.dat"), Units(u"ghi\r\n"));
  EXPECT_EQ(std::u16string(G().GetUserKeyMacroName(G().GetUserKey(0, false))), u"ghi");
  EXPECT_EQ(d->GetListsChanged(), 1);
  // A change of letter case only: the file follows (names are case-sensitive file names here),
  // and so do the run lists and user keys.
  m_typed = {u"GHI"};
  d->mnusChgNameClick();
  EXPECT_TRUE(fs::exists(m_dir / "build" / "GHI.kmc"));
  EXPECT_FALSE(fs::exists(m_dir / "build" / "ghi.kmc"));
  EXPECT_EQ(FileBytes(m_dir / "McListCopy.dat"), Units(u"GHI\r\n"));
  EXPECT_EQ(std::u16string(G().GetUserKeyMacroName(G().GetUserKey(0, false))), u"GHI");
  EXPECT_TRUE(Texts().size() == 1u);
  fs::copy_file(m_dir / "build" / "GHI.kmc", m_dir / "build" / "ghi.kmc");
  // Renaming onto the name of a compiled file that is no longer registered replaces that file.
  d->SelectMacro(1);
  m_typed = {u"ghi2"};
  fs::copy_file(m_dir / "build" / "ghi.kmc", m_dir / "build" / "ghi2.kmc");
  const std::string defBytes = FileBytes(m_dir / "build" / "def.kmc");
  d->mnusChgNameClick();
  EXPECT_EQ(FileBytes(m_dir / "build" / "ghi2.kmc"), defBytes);
}

TEST_F(RunDialog, DeleteRemovesTheMacroEverywhere) {
  Compile("gone", u"int a;\r\n");
  Register("keep\r\ngone\r\n");
  for (const char* file : {"McListMenu.dat", "McListRMenuCell.dat", "McListPaste.dat"})
    WriteListFile(m_dir / file, {u"keep", u"GONE"});
  const int32_t id = G().RegisterUserKeyMacro(u"gone", nullptr);
  G().SetUserKey(2, id, false);
  G().SetUserKey(4, id, true);
  auto d = Open();
  d->SelectMacro(1);
  d->mnusDelClick();  // No is the default
  EXPECT_TRUE(fs::exists(m_dir / "build" / "gone.kmc"));
  m_prompt->Push(plat::IDYES);
  d->mnusDelClick();
  EXPECT_FALSE(fs::exists(m_dir / "build" / "gone.kmc"));
  EXPECT_EQ(FileBytes(m_dir / "build" / "KavMcList.dat"), "keep\r\n");
  for (const char* file : {"McListMenu.dat", "McListRMenuCell.dat", "McListPaste.dat"})
    EXPECT_EQ(FileBytes(m_dir / file), Units(u"keep\r\n")) << file;
  EXPECT_EQ(G().GetUserKey(2, false), 0);
  EXPECT_EQ(G().GetUserKey(4, true), 0);
  EXPECT_EQ(d->GetListsChanged(), 1);
  // Outside the registered list nothing can be deleted.
  d->cmd_SelRunList->setCurrentIndex(5);
  d->SelectMacro(0);
  m_prompt->ClearRequests();
  d->mnusDelClick();
  EXPECT_EQ(Texts(), Strs{u"マクロリストでありません。"});
}

TEST_F(RunDialog, RunListsFilterAndTheF5Macro) {
  Register("XAB1\r\nabc\r\na-b\r\n");
  auto d = Open();
  d->cmd_SelRunList->setCurrentIndex(1);
  d->txt_Sel->setText(QStringLiteral("ab"));
  EXPECT_EQ(Rows(*d), (Strs{u"XAB1", u"abc"}));
  d->txt_Sel->clear();
  EXPECT_EQ(Rows(*d).size(), 3u);

  // Adding to the target run list: at most 20, no name twice in any letter case.
  d->cmd_SelRunList->setCurrentIndex(0);
  d->SetRunListTarget(0);
  EXPECT_EQ(d->windowTitle(), QStringLiteral("マクロ実行・リスト追加　　―　 メニュー（マクロ）"));
  std::vector<std::u16string> nineteen;
  for (int i = 0; i < 19; ++i) nineteen.push_back(u"m" + plat::FromUtf8(std::to_string(i)));
  WriteListFile(m_dir / "McListMenu.dat", nineteen);
  d->SelectMacro(1);
  EXPECT_EQ(d->AddToRunList(0), 0);
  nineteen.push_back(u"abc");
  EXPECT_EQ(ReadListFile(m_dir / "McListMenu.dat"), nineteen);
  d->SelectMacro(0);
  EXPECT_EQ(d->AddToRunList(0), -1);
  WriteListFile(m_dir / "McListMenu.dat", {u"ABC"});
  d->SelectMacro(1);
  EXPECT_EQ(d->AddToRunList(0), -1);
  EXPECT_EQ(Texts(), (Strs{u"これ以上追加することは出来ません。", u"既に登録されています。"}));
  // Entry 5 shows run list 0 ("メニュー(マクロ)").
  d->cmd_SelRunList->setCurrentIndex(5);
  EXPECT_EQ(Rows(*d), Strs{u"ABC"});
  EXPECT_TRUE(d->cmd_RunListEdit->isVisibleTo(d.get()));

  // F5: a name over 15 characters leaves the old one.
  d->cmd_SelRunList->setCurrentIndex(0);
  d->SelectMacro(1);
  d->cmd_CtlClick();
  EXPECT_EQ(d->txt_Ctl->text(), QStringLiteral("abc"));
  Register("abcdefghijklmnop\r\n");
  auto other = Open();
  other->SelectMacro(0);
  other->cmd_CtlClick();
  EXPECT_EQ(std::u16string(G().GetStMacroName()), u"abc");
  other->cmd_CtlClsClick();
  EXPECT_EQ(std::u16string(G().GetStMacroName()), u"");
}

// The registered list is read as the macro tool writes it: Shift-JIS unless a byte-order mark
// says otherwise, also where its bytes happen to be valid UTF-8 ("ﾃｱ" is C3 B1, "ñ" in UTF-8).
TEST_F(RunDialog, RunListEditorAddsFromTheRegisteredList) {
  struct Case {
    std::string registered;
    std::u16string picked;
  } cases[] = {
      {"one\r\ntwo\r\n", u"two"},
      {"one\r\n\xC3\xB1\r\n", u"ﾃｱ"},
      {"\xEF\xBB\xBF" "one\r\n\xE8\xA1\xA8\r\n", u"表"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.picked));
    fs::remove(m_dir / "McListMenuEdit.dat");
    Register(c.registered);
    auto d = Open();
    d->cmd_SelRunList->setCurrentIndex(2);  // メニュー(編集): slot 5
    m_runner = [&](QDialog& w) {
      auto& list = dynamic_cast<TfrmList&>(w);
      EXPECT_EQ(list.lbl_Msg->text(), QStringLiteral("『メインメニュー（編集）』のマクロ実行リストを編集します。"));
      list.SetDialogRunner([](QDialog& p) {
        auto& pick = dynamic_cast<TfrmList&>(p);
        pick.SelectRow(1, 1);
        pick.cmd_OkClick();
      });
      list.cmd_AddClick();
      list.cmd_CloseClick();
    };
    d->cmd_RunListEditClick();
    EXPECT_EQ(FileBytes(m_dir / "McListMenuEdit.dat"), Units(c.picked + u"\r\n"));
    EXPECT_EQ(Rows(*d), Strs{c.picked});
    EXPECT_EQ(d->GetListsChanged(), 1);
  }
}

TEST_F(RunDialog, AddOnSourceIsCompiledUnderItsNewName) {
  fs::create_directories(m_dir / "macro");
  const std::u16string source = u"\uFEFFint a;\r\n";
  std::ofstream(m_dir / "macro" / "x.ksm", std::ios::binary)
      .write(reinterpret_cast<const char*>(source.data()), std::streamsize(source.size() * 2));
  Register("first\r\n");
  auto d = Open();
  m_runner = [&](QDialog& w) {
    auto& pick = dynamic_cast<TfrmList&>(w);
    ASSERT_EQ(pick.GetItemCount(), 1);
    EXPECT_EQ(pick.GetItem(0), u"x");
    pick.SelectRow(0, 1);
    pick.cmd_OkClick();
  };
  m_typed = {u"y"};
  d->cmd_AddonAddClick();
  EXPECT_TRUE(fs::exists(m_dir / "build" / "y.kmc"));
  EXPECT_EQ(FileBytes(m_dir / "build" / "KavMcList.dat"), "first\r\ny\r\n");
  EXPECT_EQ(d->GetSelectedIndex(), 1);
  EXPECT_EQ(Texts(), Strs{u"正常にコンパイルしました。"});
}

TEST_F(RunDialog, BookWindowRunsWhatTheDialogChose) {
  Compile("setv", u"cell(1, 1) = \"d\";\r\n");
  Register("setv\r\n");
  m_runner = [&](QDialog& w) {
    if (auto* d = dynamic_cast<TfrmMacroRun*>(&w)) {
      d->SelectMacro(0);
      d->cmd_RunClick();
    }
  };
  m_form->mnuMacroRunClick(-1);
  EXPECT_EQ(Cell(0, 0), u"d");
  // Closed without a run: nothing runs.
  m_form->CurrentDB()->SetCellText(0, 0, u"", 1);
  m_runner = [&](QDialog& w) { dynamic_cast<TfrmMacroRun&>(w).cmd_CancelClick(); };
  EXPECT_EQ(m_form->RunMacroFile(nullptr, 0, nullptr, -1), 0);
  EXPECT_EQ(Cell(0, 0), u"");
}

}  // namespace
}  // namespace mainwin_test
