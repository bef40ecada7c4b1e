// Running macros from the book window: a registered macro by name, each quit kind's follow-up,
// run-list menu items, a user key, the book macro (hand-over file, compile by the real tool, run,
// foreign books), names that would leave the folder "build", and the list data files.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/global.h"
#include "dialogs/data_detail_dialog.h"
#include "dialogs/input_dialog.h"
#include "macro_fixture.h"
#include "macrocommon/macro_file_format.h"
#include "macroruntime/book_macro_file.h"
#include "gridview/kav_draw.h"
#include "mainwin/book_window/book_grid.h"
#include "mainwin/dialogs/frm_list.h"
#include "test_child.h"

namespace mainwin_test {
namespace {

namespace fs = std::filesystem;
using Strs = std::vector<std::u16string>;

class MacroRun : public MacroWindowTest {};

TEST_F(MacroRun, RegisteredMacroRunsAndEachQuitKindIsFollowedUp) {
  Compile("setv", u"cell(1, 1) = \"x\";\r\n");
  Compile("qmsg", u"quit_msg(\"済み\");\r\n");
  Compile("qerr", u"quit_msg_err(\"だめ\");\r\n");
  Compile("qnext", u"quit_macro(\"setv\");\r\n");
  Compile("qagain", u"quit_macro(\"qnext\");\r\n");
  Compile("qlong", u"quit_macro(\"abcdefghijklmno\");\r\n");
  Compile("qsheet", u"quit(\"二\", 3, 2);\r\n");
  Compile("qnone", u"quit(\"無い\");\r\n");
  Compile("bad", u"int r;\r\nr = 0;\r\ncell(r, 1) = \"x\";\r\n");
  m_form->AddSheet(u"二", 0);
  m_form->SelectSheetByIndex(0);

  EXPECT_EQ(m_form->RunMacro(u"setv", 0, -1), 0);
  EXPECT_EQ(Cell(0, 0), u"x");
  EXPECT_EQ(m_form->StatusText(4), QStringLiteral("正常にマクロを実行しました。"));
  m_form->CurrentDB()->SetCellText(0, 0, u"", 1);

  m_form->RunMacro(u"qmsg", 0, -1);
  m_form->RunMacro(u"qerr", 0, -1);
  ASSERT_EQ(m_prompt->Requests().size(), 2u);
  EXPECT_EQ(m_prompt->Requests()[0].caption, u"確認");
  EXPECT_EQ(m_prompt->Requests()[0].icon, plat::PromptIcon::Information);
  EXPECT_EQ(m_prompt->Requests()[1].caption, u"注意");
  m_prompt->ClearRequests();

  // quit_macro runs its follow-up once; a follow-up's own quit_macro is refused.
  m_form->RunMacro(u"qnext", 0, -1);
  EXPECT_EQ(Cell(0, 0), u"x");
  m_form->CurrentDB()->SetCellText(0, 0, u"", 1);
  m_form->RunMacro(u"qagain", 0, -1);
  EXPECT_EQ(Cell(0, 0), u"");
  m_form->RunMacro(u"qlong", 0, -1);
  EXPECT_EQ(Texts(), (Strs{u"quit_macro()は１回のみ有効です。", u"不正な再実行のマクロ名が指定されました。"}));
  m_prompt->ClearRequests();

  // quit with a sheet: an existing one becomes current with the cursor placed; a missing one is
  // reported in the status bar.
  m_form->RunMacro(u"qsheet", 0, -1);
  EXPECT_EQ(m_form->Tabs()->currentIndex(), 1);
  EXPECT_EQ(m_form->Grid()->GetCursorRow(), 2);
  EXPECT_EQ(m_form->Grid()->GetCursorCol(), 1);
  m_form->RunMacro(u"qnone", 0, -1);
  EXPECT_EQ(m_form->Tabs()->currentIndex(), 1);
  EXPECT_EQ(m_form->StatusText(4), QStringLiteral("正常にマクロを実行しました。(シート移動先なし）"));

  // An error stops the run with the interpreter's text; a missing file with the loader's.
  m_form->RunMacro(u"bad", 0, -1);
  m_form->RunMacro(u"none", 0, -1);
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_NE(Texts()[0].find(u"3"), std::u16string::npos) << plat::ToUtf8(Texts()[0]);  // the source line
  EXPECT_EQ(Texts()[1], u"マクロの読込に失敗しました。");
}

TEST_F(MacroRun, NamesThatWouldLeaveTheBuildFolderAreRefused) {
  fs::create_directories(m_dir / "build" / "sub");
  Compile("setv", u"cell(1, 1) = \"x\";\r\n");
  fs::copy_file(m_dir / "build" / "setv.kmc", m_dir / "setv.kmc");
  fs::copy_file(m_dir / "build" / "setv.kmc", m_dir / "build" / "sub" / "s.kmc");
  for (const char16_t* name : {u"../setv", u"sub/s", u"sub\\s", u"c:x", u"abcdefghijklmnop"}) m_form->RunMacro(name, 0, -1);
  EXPECT_EQ(Texts(), (Strs{u"マクロ名が正しくありません。", u"マクロ名が正しくありません。", u"マクロ名が正しくありません。",
                           u"マクロ名が正しくありません。", u"マクロ名が長すぎます。"}));
  EXPECT_EQ(Cell(0, 0), u"");
}

TEST_F(MacroRun, QuitListShowsTheListInActionMode) {
  Compile("ql", u"quit_list(\"places\", \"行き先\", \"選んでください\");\r\n");
  Compile("qbad", u"quit_list(\"pl\", \"t\", \"m\");\r\n");
  fs::create_directories(m_dir / "list_data");
  WriteListFile(m_dir / "list_data" / "places.lst", {u"列:2 行:3", u"SET:入れる"});
  m_form->mnuMacroListReViewClick();
  EXPECT_EQ(Texts(), Strs{u"表示するリストがありません。"});
  m_form->RunMacro(u"ql", 0, -1);
  TfrmList* list = m_form->QuitList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(list->windowTitle(), QStringLiteral("行き先"));
  EXPECT_EQ(list->lbl_Msg->text(), QStringLiteral("選んでください"));
  ASSERT_EQ(list->GetItemCount(), 2);
  list->SelectRow(0, 1);
  list->cmd_OkClick();
  EXPECT_EQ(m_form->Grid()->GetCursorCol(), 1);
  EXPECT_EQ(m_form->Grid()->GetCursorRow(), 2);
  EXPECT_TRUE(list->isVisible());  // action mode keeps it open
  list->hide();
  m_form->mnuMacroListReViewClick();
  EXPECT_TRUE(list->isVisible());
}

TEST_F(MacroRun, RunListMenusReadTheirFilesWhenStale) {
  Compile("setv", u"cell(1, 1) = \"x\";\r\n");
  Compile("setw", u"cell(1, 2) = \"w\";\r\n");
  QMenu* menu = m_form->RunListMenu(0);
  ASSERT_NE(menu, nullptr);
  m_form->mnuMacroClick();
  ASSERT_EQ(menu->actions().size(), 2);  // the run item and its separator only
  EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("マクロの実行・リスト追加(&M)..."));
  WriteListFile(m_dir / "McListMenu.dat", {u"setv"});
  m_form->mnuMacroClick();  // a missing file left the menu stale: read now
  ASSERT_EQ(menu->actions().size(), 3);
  EXPECT_EQ(menu->actions()[2]->text(), QStringLiteral("setv"));
  WriteListFile(m_dir / "McListMenu.dat", {u"setw"});
  m_form->mnuMacroClick();  // current: not read again
  EXPECT_EQ(menu->actions()[2]->text(), QStringLiteral("setv"));
  m_form->InvalidateRunListMenus();
  m_form->mnuMacroClick();
  ASSERT_EQ(menu->actions().size(), 3);
  EXPECT_EQ(menu->actions()[2]->text(), QStringLiteral("setw"));
  menu->actions()[2]->trigger();
  EXPECT_EQ(Cell(1, 0), u"w");

  // The cell menu's run list and the text-copy list are read when the menu is prepared.
  WriteListFile(m_dir / "McListRMenuCell.dat", {u"setv"});
  WriteListFile(m_dir / "McListCopy.dat", {u"setv", u"setw"});
  m_form->GridPopupFor(5, 5);
  QMenu* cell = m_form->RunListMenu(1);
  ASSERT_EQ(cell->actions().size(), 3);
  cell->actions()[2]->trigger();
  EXPECT_EQ(Cell(0, 0), u"x");
  QMenu* copy = m_form->RunListMenu(8);
  EXPECT_EQ(copy->actions().back()->text(), QStringLiteral("setw"));
}

TEST_F(MacroRun, UserKeyRunsItsMacro) {
  Compile("setv", u"cell(1, 1) = \"k\";\r\n");
  const int32_t id = G().RegisterUserKeyMacro(u"setv", nullptr);
  ASSERT_GE(id, 1000);
  G().SetUserKey(0, id, false);
  EXPECT_EQ(m_form->RunUserKey(id), 0);
  EXPECT_EQ(Cell(0, 0), u"k");
  EXPECT_TRUE(Texts().empty());
}

TEST_F(MacroRun, BookMacroIsHandedOverCompiledAndRun) {
  BookInfo* book = m_form->Book();
  // No book macro yet.
  EXPECT_EQ(m_form->RunBookMacro(0), -1);
  book->macroLines = new CMyLine(2048);
  for (const char16_t* line : {u"int\ta;", u"", u"a = get_para();", u"cell(1, 1) = a;"})
    book->macroLines->SetString(book->macroLines->GetCount(), line);
  m_prompt->ClearRequests();
  m_prompt->Push(plat::IDNO);
  EXPECT_EQ(m_form->RunBookMacro(0), 0);  // not confirmed
  EXPECT_FALSE(fs::exists(plat::ToUtf8(BookMacroSourcePath())));
  EXPECT_EQ(m_form->RunBookMacro(0), 0);  // Yes is the default answer
  EXPECT_EQ(Texts(), (Strs{u"ブックマクロを実行します。よろしいですか？", u"ブックマクロを実行します。よろしいですか？"}));
  EXPECT_EQ(FileBytes(plat::ToUtf8(BookMacroSourcePath())),
            Units(u"\uFEFFint\ta;\r\n\r\na = get_para();\r\ncell(1, 1) = a;\r\n"));
  EXPECT_EQ(Cell(0, 0), u"0");
  // A macro button's value runs it without asking and reaches get_para().
  m_prompt->ClearRequests();
  EXPECT_EQ(m_form->RunBookMacro(7), 0);
  EXPECT_EQ(Cell(0, 0), u"7");
  EXPECT_TRUE(Texts().empty());
  // Each process has its own hand-over name, short enough for the tool.
  EXPECT_LE(BookMacroName().size(), 15u);
  EXPECT_NE(BookMacroName().find(plat::FromUtf8(std::to_string(::getpid()))), std::u16string::npos);
}

// The book macro compiles under this process's name into what the unnamed one-argument compile
// gives (no description from its // lines, the unnamed flags), and neither file outlives the
// window that made them.
TEST_F(MacroRun, BookMacroCompilesAsAnUnnamedSourceAndGoesWithItsWindow) {
  BookInfo* book = m_form->Book();
  book->macroLines = new CMyLine(2048);
  for (const char16_t* line : {u"//<処理説明>", u"// 説明の行", u"int a;", u"cell(1, 1) = \"b\";"})
    book->macroLines->SetString(book->macroLines->GetCount(), line);
  ASSERT_EQ(m_form->RunBookMacro(5), 0);
  EXPECT_EQ(Cell(0, 0), u"b");
  const fs::path source = plat::ToUtf8(BookMacroSourcePath());
  const fs::path compiled = m_dir / "build" / (plat::ToUtf8(BookMacroName()) + ".kmc");
  ASSERT_TRUE(fs::exists(compiled));
  // The same source compiled with one argument, as an unnamed source.
  int exitCode = -1;
  ASSERT_EQ(RunKavMacro({BookMacroSourcePath()}, &exitCode), 0);
  ASSERT_EQ(exitCode, 0);
  std::string mine = FileBytes(compiled), one = FileBytes(m_dir / "build" / "KavEDSheetMacro00001.kmc");
  ASSERT_GE(mine.size(), 76u);
  ASSERT_GE(one.size(), 76u);
  // The source's time may differ by a second: the rest is byte for byte the same.
  std::fill(mine.begin() + 32, mine.begin() + 76, '\0');
  std::fill(one.begin() + 32, one.begin() + 76, '\0');
  EXPECT_EQ(mine, one);
  MacroCompileInfo info{};
  std::memcpy(&info, mine.data() + 20, sizeof info);
  EXPECT_EQ(info.flags, 1);
  m_form->SetModifiedMark(0);  // nothing to save on closing
  m_prompt->Push(plat::IDNO);
  EXPECT_TRUE(m_form->close());
  EXPECT_FALSE(fs::exists(source));
  EXPECT_FALSE(fs::exists(compiled));
}

// At start the hand-over files of processes that no longer run are removed; those of running
// processes and other files stay.
TEST_F(MacroRun, StaleBookMacroFilesOfEndedProcessesAreRemovedAtStart) {
  const pid_t ended = testchild::EndedProcessId();
  ASSERT_GT(ended, 0);
  char digits[16];
  std::snprintf(digits, sizeof digits, "%08ld", long(ended));
  const std::string dead = std::string("KavEDSM") + digits;
  std::snprintf(digits, sizeof digits, "%08ld", long(::getppid()));
  const std::string running = std::string("KavEDSM") + digits;
  const std::vector<std::string> kept = {running + ".kst", running + ".kmc", "KavEDSMabcdefgh.kst", dead + ".ksc",
                                         "mine.kmc"};
  for (const std::string& name : kept) std::ofstream(m_dir / "build" / name) << "x";
  for (const char* ext : {".kst", ".kmc"}) std::ofstream(m_dir / "build" / (dead + ext)) << "x";
  Restart();
  for (const char* ext : {".kst", ".kmc"}) EXPECT_FALSE(fs::exists(m_dir / "build" / (dead + ext))) << ext;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(m_dir / "build" / name)) << name;
}

TEST_F(MacroRun, ForeignBookMacroRunsOnlyAfterPermission) {
  BookInfo* book = m_form->Book();
  book->macroLines = new CMyLine(2048);
  book->macroLines->SetString(0, u"cell(1, 1) = \"f\";");
  book->macroOwnerId = G().GetKavId() + 1;
  EXPECT_EQ(m_form->RunBookMacro(5), 0);
  EXPECT_EQ(Cell(0, 0), u"");
  m_form->mnuMacroBooKyokaClick();  // No is the default
  EXPECT_NE(book->macroOwnerId, 0);
  m_prompt->Push(plat::IDYES);
  m_form->mnuMacroBooKyokaClick();
  EXPECT_EQ(book->macroOwnerId, 0);
  m_form->mnuMacroBooKyokaClick();
  EXPECT_EQ(m_form->RunBookMacro(5), 0);
  EXPECT_EQ(Cell(0, 0), u"f");
  ASSERT_EQ(m_prompt->Requests().size(), 4u);
  EXPECT_EQ(m_prompt->Requests()[0].caption, u"停止");
  EXPECT_EQ(m_prompt->Requests()[1].caption, u"信用出来るファイルですか？");
  EXPECT_EQ(m_prompt->Requests()[3].text, u"ブックマクロは実行可能です。");
}

TEST_F(MacroRun, FailedBookMacroCompileShowsTheLogAndAMissingToolIsReported) {
  BookInfo* book = m_form->Book();
  book->macroLines = new CMyLine(2048);
  book->macroLines->SetString(0, u"this is not a macro");
  QString log;
  m_runner = [&](QDialog& d) {
    if (auto* detail = dynamic_cast<TfrmDataDetail*>(&d)) {
      EXPECT_EQ(detail->windowTitle(), QStringLiteral("ブックマクロのログ情報"));
      log = detail->mem_Main->toPlainText();
    }
  };
  EXPECT_EQ(m_form->RunBookMacro(1), -1);
  EXPECT_FALSE(log.isEmpty());
  fs::remove(m_dir / "build" / "KavMacroCMP.log");
  m_form->ShowCompileLog();
  fs::remove(m_dir / "KavMacro");
  EXPECT_EQ(m_form->RunBookMacro(1), -1);
  EXPECT_TRUE(fs::exists(plat::ToUtf8(BookMacroSourcePath())));  // written before the refusal
  EXPECT_EQ(Texts(), (Strs{u"ログファイルが存在しません。", u"ファイルが見付かりません。"}));
}

TEST_F(MacroRun, ListDataFilesAreMadeEditedAndDeleted) {
  // New: the file is made only when the list dialog saves it.
  m_runner = [&](QDialog& d) {
    if (auto* in = dynamic_cast<TfrmInput*>(&d)) {
      in->txt_Data->setText(QStringLiteral("names"));
      in->cmd_OkClick();
    } else if (auto* list = dynamic_cast<TfrmList*>(&d)) {
      EXPECT_EQ(list->lbl_Msg->text(), QStringLiteral("リスト(names.lst)データを編集します。"));
      list->SetDialogRunner([](QDialog& w) {
        auto& in = dynamic_cast<TfrmInput&>(w);
        in.txt_Data->setText(QStringLiteral("一"));
        in.cmd_OkClick();
      });
      list->cmd_AddClick();
    }
  };
  m_form->mnuMacroListDataNewClick();
  EXPECT_EQ(ReadListFile(m_dir / "list_data" / "names.lst"), Strs{u"一"});
  // An existing name asks first; No leaves the file alone.
  m_form->mnuMacroListDataNewClick();
  EXPECT_EQ(Texts(), Strs{u"既にファイルが存在します。\n上書きしてよろしいですか？"});
  EXPECT_EQ(ReadListFile(m_dir / "list_data" / "names.lst"), Strs{u"一"});
  // Delete: the chooser lists the files; Yes deletes.
  m_prompt->ClearRequests();
  m_runner = [&](QDialog& d) {
    auto& list = dynamic_cast<TfrmList&>(d);
    ASSERT_EQ(list.GetItemCount(), 1);
    list.SelectRow(0, 1);
    list.cmd_OkClick();
  };
  m_prompt->Push(plat::IDYES);
  m_form->mnuMacroListDataEditClick(1);
  EXPECT_EQ(Texts(), Strs{u"ファイル(names.lst)を削除します。\nよろしいですか？"});
  EXPECT_FALSE(fs::exists(m_dir / "list_data" / "names.lst"));
}

// The menu's run-list editor picks from the registered list as the macro tool wrote it: a
// Shift-JIS name whose bytes are also valid UTF-8 ("ﾃｱ" is C3 B1) stays that name.
TEST_F(MacroRun, RunListEditorOfTheMenuPicksRegisteredNames) {
  std::ofstream(m_dir / "build" / "KavMcList.dat", std::ios::binary) << "one\r\n\xC3\xB1\r\n";
  int shown = 0;
  m_runner = [&](QDialog& d) {
    auto& list = dynamic_cast<TfrmList&>(d);
    if (++shown == 1) {  // where the list goes: メインメニュー（編集）
      list.SelectRow(0, 1);
      list.cmd_OkClick();
      return;
    }
    list.SetDialogRunner([](QDialog& p) {
      auto& pick = dynamic_cast<TfrmList&>(p);
      ASSERT_EQ(pick.GetItemCount(), 2);
      pick.SelectRow(1, 1);
      pick.cmd_OkClick();
    });
    list.cmd_AddClick();
    list.cmd_CloseClick();
  };
  m_form->mnuMacroListEditClick();
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(ReadListFile(m_dir / "McListMenuEdit.dat"), Strs{u"ﾃｱ"});
  EXPECT_TRUE(Texts().empty());
}

TEST_F(MacroRun, FrozenAreaFollowsWidthsTheMacroChanged) {
  Compile("wide", u"col_width(1) = 200;\r\n");
  m_form->MoveCursor(1, 1);
  m_form->mnuOptionColFixClick();
  ASSERT_TRUE(m_form->Grid()->HasFixedPanes());
  const int before = m_form->Grid()->View().GetFixedColsWidth();
  const int oldWidth = m_form->CurrentDB()->GetColumnWidth(0);
  m_form->RunMacro(u"wide", 0, -1);
  EXPECT_EQ(m_form->Grid()->View().GetFixedColsWidth() - before, 200 - oldWidth);
}

TEST_F(MacroRun, InputAndListBuiltInsUseTheWindowsDialogs) {
  Compile("ask",
          u"string s;\r\nint n;\r\ns = input(\"名前\", 10, \"初期\");\r\ncell(1, 1) = s;\r\n"
          u"create_array_str(2);\r\narray_str(0) = \"甲\";\r\narray_str(1) = \"乙\";\r\n"
          u"n = select_array_str(\"選択\", \"選んで\");\r\ncell(1, 2) = n;\r\n");
  m_runner = [](QDialog& d) {
    if (auto* in = dynamic_cast<TfrmInput*>(&d)) {
      EXPECT_EQ(in->GetText(), u"初期");
      in->txt_Data->setText(QStringLiteral("入力"));
      in->cmd_OkClick();
    } else if (auto* list = dynamic_cast<TfrmList*>(&d)) {
      EXPECT_EQ(list->windowTitle(), QStringLiteral("選択"));
      ASSERT_EQ(list->GetItemCount(), 2);
      list->SelectRow(1, 1);
      list->cmd_OkClick();
    }
  };
  m_form->RunMacro(u"ask", 0, -1);
  EXPECT_EQ(Cell(0, 0), u"入力");
  EXPECT_EQ(Cell(1, 0), u"1");
  EXPECT_TRUE(Texts().empty());
}

TEST_F(MacroRun, ButtonEditModeIsOneSwitchForEveryWindow) {
  m_form->mnuFileNewClick();
  m_form->mnuFileOpenFormClick();
  TfrmData* other = m_main->Window(1);
  ASSERT_NE(other, nullptr);
  QAction* mine = m_form->FindMenuAction(QStringLiteral("ボタン編集モード(&M)"));
  QAction* theirs = other->FindMenuAction(QStringLiteral("ボタン編集モード(&M)"));
  ASSERT_TRUE(mine && theirs);
  m_form->mnuMacroModeBtnEditClick();
  EXPECT_TRUE(mine->isChecked());
  other->mnuMacroClick();
  EXPECT_TRUE(theirs->isChecked());
  other->mnuMacroModeBtnEditClick();
  m_form->mnuMacroClick();
  EXPECT_FALSE(mine->isChecked());
}

}  // namespace
}  // namespace mainwin_test
