// The registration window against a temporary program folder: registering by compile, the list
// file, showing, reordering, renaming and deleting entries with their run lists, recompiling, and
// the commands that open other windows and programs.
#include "macrotool/main_form.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "core/line.h"
#include "core/paths.h"
#include "dialogs/input_dialog.h"
#include "macrocommon/macro_file_format.h"
#include "macrotool/code_view_form.h"
#include "macrotool/core/tool_options.h"
#include "macrotool/keyword_form.h"
#include "core/file_test_util.h"
#include "platform/ui/help.h"
#include "platform/ui/last_folder.h"
#include "platform/ui/qstring_text.h"
#include "tool_folder.h"
#include "ui/scripted_opener.h"
#include "platform/base/clipboard.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

namespace {

std::string Cp932(const std::u16string& text) {
  std::string out;
  plat::ToCp932(text, out);
  return out;
}


// Sources without byte-order mark are UTF-8 by the options' default.
const std::string kGoodSource = plat::ToUtf8(u"//<処理説明>\r\n// 行を数える\r\nint a;\r\na = 1;\r\n");
const std::string kPostCheckSource = "int a;\r\nins_row(0);\r\n";
const std::string kBrokenSource = "int a\r\n";

class RegistrationWindow : public ::testing::Test {
 protected:
  void SetUp() override { plat::LastFolder::ForgetAll(); }  // a fresh run
  void TearDown() override { form.reset(); }
  TfrmMain& Open() {
    form = std::make_unique<TfrmMain>();
    form->m_runDialog = [this](QDialog& d) {
      dialogs.push_back(d.metaObject()->className());
      if (onDialog) onDialog(d);
    };
    return *form;
  }
  // Compiles a user source under a name as the user does: kind, file, name, compile (Yes).
  int CompileUser(const std::u16string& source, const std::u16string& name) {
    TfrmMain& f = *form;
    if (!f.rdo_KindUser->isChecked()) {
      f.rdo_KindUser->setChecked(true);
      f.rdo_KindAplClick();
    }
    f.m_chooseOpenFile = [&](const QString&) { return plat::ToQString(source); };
    f.cmd_PathClick();
    f.txt_Name->setText(plat::ToQString(name));
    prompt.Push(plat::IDYES);  // compile?
    return f.CompileMacro(0);
  }
  std::vector<std::u16string> Rows() const {
    std::vector<std::u16string> names;
    for (int i = 0; i < form->lst_Main->count(); ++i) names.push_back(form->lst_Main->item(i)->text().toStdU16String());
    return names;
  }
  std::vector<std::u16string> Texts() const {
    std::vector<std::u16string> texts;
    for (const plat::PromptRequest& r : prompt.Requests()) texts.push_back(r.text);
    return texts;
  }
  MacroCompileInfo Info(const std::string& name) {
    std::string bytes;
    MacroCompileInfo info{};
    if (plat::ReadWholeFile(dir.Path("prog/build/" + name + ".kmc"), bytes) && bytes.size() >= 76)
      std::memcpy(&info, bytes.data() + 20, sizeof info);
    return info;
  }
  std::string Bytes(const std::string& name) {
    std::string bytes;
    plat::ReadWholeFile(dir.Path(name), bytes);
    return bytes;
  }
  // Another program rewrites the list: make its time text differ from the window's.
  void ChangeListOutside(const std::string& bytes) {
    dir.Write("prog/build/KavMcList.dat", bytes);
    const std::string path = plat::ToUtf8(dir.Path("prog/build/KavMcList.dat"));
    const timespec times[2] = {{981173106, 0}, {981173106, 0}};  // 2001-02-03 04:05:06 UTC
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }

  ToolFolder folder;
  TempDir& dir = folder.dir;
  plat::ScriptedPrompt prompt;
  std::unique_ptr<TfrmMain> form;
  std::vector<std::string> dialogs;
  std::function<void(QDialog&)> onDialog;
};

TEST_F(RegistrationWindow, StartsWithTheListTheSourcesAndTheWelcome) {
  dir.Write("prog/build/KavMcList.dat", Cp932(u"表示\r\nbeta\r\n"));
  dir.Write("prog/macro/abcdefghijk.ksm", "");   // 15 characters with the extension: listed
  dir.Write("prog/macro/abcdefghijkl.ksm", "");  // 16: not listed
  dir.Write("prog/macro/other.txt", "");
  TfrmMain& f = Open();
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"表示", u"beta"}));
  ASSERT_EQ(f.cbo_AplMacro->count(), 2);
  EXPECT_EQ(f.cbo_AplMacro->itemText(0), QString());
  EXPECT_EQ(f.cbo_AplMacro->itemText(1), QStringLiteral("abcdefghijk"));
  EXPECT_EQ(f.Console().lines.front(), u"【マクロ登録へようこそ！】");
  EXPECT_EQ(f.Console().lines.size(), 6u);
  EXPECT_TRUE(f.rdo_KindApl->isChecked());
  EXPECT_TRUE(f.txt_Path->isHidden());
  EXPECT_TRUE(f.chk_Debug->isHidden());
  EXPECT_FALSE(f.cmd_Clear->isEnabled());
}

TEST_F(RegistrationWindow, CompileRegistersANewNameAlsoAfterErrors) {
  const std::u16string good = dir.Write("src/good.ksc", kGoodSource);
  const std::u16string broken = dir.Write("src/broken.ksc", kBrokenSource);
  const std::u16string checked = dir.Write("src/checked.ksc", kPostCheckSource);
  TfrmMain& f = Open();

  ASSERT_EQ(CompileUser(good, u"表A"), 0);
  EXPECT_EQ(f.txt_Comment->toPlainText(), plat::ToQString(u"行を数える"));
  EXPECT_EQ(Rows(), std::vector<std::u16string>{u"表A"});
  EXPECT_EQ(f.SelIndex(), 0);
  EXPECT_FALSE(f.txt_Name->isEnabled());  // a registered entry is locked
  EXPECT_EQ(f.Console().lines.back(), u"コンパイルに成功しました。");
  EXPECT_FALSE(f.Console().red);
  EXPECT_EQ(Info("表A").flags, 2);  // description from the source
  EXPECT_EQ(Info("表A").errorFlag, 0);
  // The list file is Shift-JIS when no list existed.
  EXPECT_EQ(Bytes("prog/build/KavMcList.dat"), Cp932(u"表A\r\n"));

  // A compile-pass error: registered, written with the error flag, reported in red.
  f.cmd_ClearClick(false);
  ASSERT_EQ(CompileUser(broken, u"broken"), 0);
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"表A", u"broken"}));
  EXPECT_EQ(Info("broken").errorFlag, -1);
  EXPECT_TRUE(f.Console().red);
  EXPECT_NE(f.GetCompileResult().result, 0);
  EXPECT_EQ(f.GetCompileResult().errorLine, 1);
  EXPECT_EQ(f.GetCompileResult().message, u"1行目:終端文字を指定してください。(-1044)");

  // A post-check failure: marked in the file, and the result block says the compile failed, at
  // the first refused line.
  f.cmd_ClearClick(false);
  ASSERT_EQ(CompileUser(checked, u"checked"), 0);
  EXPECT_EQ(Info("checked").errorFlag, -1);
  EXPECT_EQ(f.GetCompileResult().result, -1);
  EXPECT_EQ(f.GetCompileResult().errorLine, 2);
  EXPECT_EQ(f.GetCompileResult().message.substr(0, 4), u"2行目:");
  EXPECT_TRUE(f.Console().red);
}

TEST_F(RegistrationWindow, CompileRefusals) {
  const std::u16string good = dir.Write("src/good.ksc", kGoodSource);
  TfrmMain& f = Open();
  prompt.ClearRequests();
  EXPECT_EQ(f.CompileMacro(0), -1);  // no name
  f.txt_Name->setText(QStringLiteral("x"));
  EXPECT_EQ(f.CompileMacro(0), -2);  // no application source chosen
  f.rdo_KindUser->setChecked(true);
  f.rdo_KindAplClick();
  f.txt_Name->setText(QStringLiteral("x"));
  EXPECT_EQ(f.CompileMacro(0), -3);  // no path
  f.txt_Path->setText(plat::ToQString(dir.Path("src/missing.ksc")));
  EXPECT_EQ(f.CompileMacro(0), -4);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"マクロ名を入力してください。", u"マクロソースファイルを選択してください。",
                                                  u"マクロソースファイルを入力してください。", u"ファイルが存在しません。"}));
  // Answering No to the question writes nothing.
  f.txt_Path->setText(plat::ToQString(good));
  prompt.Push(plat::IDNO);
  EXPECT_EQ(f.CompileMacro(0), 0);
  EXPECT_TRUE(Rows().empty());
  EXPECT_FALSE(plat::FileExists(dir.Path("prog/build/x.kmc")));
  // The editor window's compile asks nothing.
  prompt.ClearRequests();
  EXPECT_EQ(f.CompileMacro(1), 0);
  EXPECT_TRUE(prompt.Requests().empty());
  EXPECT_EQ(Rows(), std::vector<std::u16string>{u"x"});
}

TEST_F(RegistrationWindow, ANameInOtherCaseCompilesOntoTheRegisteredMacro) {
  const std::u16string good = dir.Write("src/good.ksc", kGoodSource);
  TfrmMain& f = Open();
  ASSERT_EQ(CompileUser(good, u"Macro"), 0);
  f.cmd_ClearClick(false);
  prompt.ClearRequests();
  prompt.Push(plat::IDYES);  // overwrite?
  ASSERT_EQ(CompileUser(good, u"MACRO"), 0);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"コンパイルします。よろしいですか？", u"上書きします。よろしいですか？"}));
  EXPECT_EQ(Rows(), std::vector<std::u16string>{u"Macro"});
  EXPECT_FALSE(plat::FileExists(dir.Path("prog/build/MACRO.kmc")));
}

TEST_F(RegistrationWindow, ShowingAnEntryReloadsAListChangedOutside) {
  const std::u16string good = dir.Write("src/good.ksc", kGoodSource);
  TfrmMain& f = Open();
  ASSERT_EQ(CompileUser(good, u"one"), 0);
  f.cmd_ClearClick(false);
  ASSERT_EQ(CompileUser(good, u"two"), 0);
  f.cmd_ClearClick(false);

  ChangeListOutside("two\r\none\r\nthree\r\n");
  prompt.ClearRequests();
  f.lst_Main->setCurrentRow(0);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"更新されているため再読込します。"});
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"two", u"one", u"three"}));
  EXPECT_EQ(f.SelIndex(), -1);
  EXPECT_TRUE(f.txt_Name->text().isEmpty());

  // The next click shows the entry: name, description, source and kind, locked.
  prompt.ClearRequests();
  f.lst_Main->setCurrentRow(1);
  EXPECT_TRUE(prompt.Requests().empty());
  EXPECT_EQ(f.txt_Name->text(), QStringLiteral("one"));
  EXPECT_EQ(f.txt_Comment->toPlainText(), plat::ToQString(u"行を数える"));
  EXPECT_EQ(f.txt_Path->text().toStdU16String(), good);
  EXPECT_EQ(f.SourcePath(), good);
  EXPECT_TRUE(f.rdo_KindUser->isChecked());
  EXPECT_FALSE(f.chk_CommentEdit->isChecked());
  EXPECT_FALSE(f.txt_Name->isEnabled());
  EXPECT_FALSE(f.Modified());

  // A registered name without a compiled file is reported.
  f.lst_Main->setCurrentRow(2);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"読み込みに失敗しました。"});
}

TEST_F(RegistrationWindow, DiscardQuestionGuardsAChangedEntry) {
  dir.Write("prog/build/KavMcList.dat", "a\r\nb\r\n");
  TfrmMain& f = Open();
  f.txt_Name->setText(QStringLiteral("typed"));
  ASSERT_TRUE(f.Modified());
  prompt.Push(plat::IDNO);
  f.lst_Main->setCurrentRow(1);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"変更内容が破棄されます。よろしいですか？"});
  EXPECT_EQ(prompt.Requests()[0].defaultAnswer, plat::IDNO);
  EXPECT_EQ(f.lst_Main->currentRow(), -1);
  EXPECT_EQ(f.txt_Name->text(), QStringLiteral("typed"));
}

TEST_F(RegistrationWindow, ReorderSavesInTheEncodingTheListWasReadWith) {
  dir.Write("prog/build/KavMcList.dat", "\xEF\xBB\xBF" "a\r\n\xE8\xA1\xA8\r\n");
  TfrmMain& f = Open();
  f.lst_Main->setCurrentRow(0);
  f.cmd_UpClick(-1);
  EXPECT_EQ(ToolFolder::Beeps(), 1);
  f.cmd_UpClick(1);
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"表", u"a"}));
  EXPECT_EQ(f.lst_Main->currentRow(), 1);
  EXPECT_EQ(Bytes("prog/build/KavMcList.dat"), "\xEF\xBB\xBF" "\xE8\xA1\xA8\r\na\r\n");
  f.cmd_UpClick(1);
  EXPECT_EQ(ToolFolder::Beeps(), 2);
}

TEST_F(RegistrationWindow, RenameMovesTheFileAndTheFirstRunListEntry) {
  dir.Write("prog/build/KavMcList.dat", "abc\r\ndef\r\nghi\r\n");
  dir.Write("prog/build/abc.kmc", "ABC");
  dir.Write("prog/build/xyz.kmc", "old xyz");
  dir.Write("prog/McListMenu.dat", filetest::Utf16Bytes(u"ABC\r\nabc\r\n"));
  dir.Write("prog/McListCopy.dat", filetest::Utf16Bytes(u"q\r\nabc\r\n"));
  TfrmMain& f = Open();
  auto rename = [&](int row, const std::u16string& to) {
    onDialog = [to](QDialog& d) {
      auto& input = dynamic_cast<TfrmInput&>(d);
      input.txt_Data->setText(plat::ToQString(to));
      input.cmd_OkClick();
    };
    f.lst_Main->setCurrentRow(row);
    prompt.ClearRequests();
    f.mnuPopRNameClick();
  };
  rename(0, u"abc");
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"変更がありません。"});
  rename(0, u"DEF");
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"既に登録された名前です。"});
  rename(0, u"a/b");
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"不正なマクロ名です。"});
  rename(1, u"zz");  // def has no compiled file
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"ファイル名変更に失敗しました。"});
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"abc", u"def", u"ghi"}));

  rename(0, u"xyz");
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"xyz", u"def", u"ghi"}));
  EXPECT_EQ(Bytes("prog/build/xyz.kmc"), "ABC");  // the file of the new name was replaced
  EXPECT_FALSE(plat::FileExists(dir.Path("prog/build/abc.kmc")));
  EXPECT_EQ(Bytes("prog/McListMenu.dat"), filetest::Utf16Bytes(u"xyz\r\nabc\r\n"));
  EXPECT_EQ(Bytes("prog/McListCopy.dat"), filetest::Utf16Bytes(u"q\r\nxyz\r\n"));
  EXPECT_FALSE(plat::FileExists(dir.Path("prog/McListPaste.dat")));
  EXPECT_EQ(Bytes("prog/build/KavMcList.dat"), "xyz\r\ndef\r\nghi\r\n");
  EXPECT_EQ(f.Console().lines.front(), u"マクロ名を変更しました。");
  EXPECT_EQ(f.SelIndex(), -1);

  // Only the case changes: the entry, the run lists and the file follow.
  rename(0, u"XYZ");
  EXPECT_EQ(Rows().front(), u"XYZ");
  EXPECT_EQ(Bytes("prog/build/XYZ.kmc"), "ABC");
  EXPECT_EQ(Bytes("prog/McListMenu.dat"), filetest::Utf16Bytes(u"XYZ\r\nabc\r\n"));
}

TEST_F(RegistrationWindow, DeleteRemovesTheEntryItsFileAndItsRunListEntries) {
  dir.Write("prog/build/KavMcList.dat", "abc\r\ndef\r\n");
  dir.Write("prog/build/abc.kmc", "ABC");
  dir.Write("prog/McListMenu.dat", filetest::Utf16Bytes(u"x\r\nABC\r\nabc\r\n"));
  dir.Write("prog/src/abc.ksc", "keep");
  TfrmMain& f = Open();
  f.lst_Main->setCurrentRow(0);
  prompt.ClearRequests();
  prompt.Push(plat::IDNO);
  f.mnuPopDelClick();
  EXPECT_EQ(Rows().size(), 2u);
  prompt.Push(plat::IDYES);
  f.mnuPopDelClick();
  EXPECT_EQ(Rows(), std::vector<std::u16string>{u"def"});
  EXPECT_FALSE(plat::FileExists(dir.Path("prog/build/abc.kmc")));
  EXPECT_EQ(Bytes("prog/McListMenu.dat"), filetest::Utf16Bytes(u"x\r\nabc\r\n"));
  EXPECT_EQ(Bytes("prog/build/KavMcList.dat"), "def\r\n");
  EXPECT_EQ(Bytes("prog/src/abc.ksc"), "keep");
  EXPECT_EQ(f.Console().lines.front(), u"マクロを削除しました。");
  // Without a selection the commands refuse.
  prompt.ClearRequests();
  f.mnuPopDelClick();
  f.mnuPopRNameClick();
  f.cmd_UpClick(1);
  EXPECT_EQ(Texts(), std::vector<std::u16string>(3, u"マクロを選択してください。"));
}

TEST_F(RegistrationWindow, RecompileAllCountsTheMacrosThatWereNotWritten) {
  const std::u16string good = dir.Write("src/good.ksc", kGoodSource);
  const std::u16string broken = dir.Write("src/broken.ksc", kBrokenSource);
  const std::u16string gone = dir.Write("src/gone.ksc", kGoodSource);
  TfrmMain& f = Open();
  for (auto [source, name] : {std::pair{good, u"good"}, {broken, u"broken"}, {gone, u"gone"}}) {
    ASSERT_EQ(CompileUser(source, name), 0);
    f.cmd_ClearClick(false);
  }
  const MacroCompileInfo before = Info("good");
  plat::DeleteFile(gone);
  dir.Write("prog/build/foreign.kmc", "not a macro file at all");
  const std::string list = Bytes("prog/build/KavMcList.dat") + "foreign\r\nmissing\r\n0123456789abcdef\r\n";
  ChangeListOutside(list);

  prompt.ClearRequests();
  prompt.Push(plat::IDYES);
  f.cmd_AllRecompileClick();
  ASSERT_EQ(prompt.Requests().size(), 2u);
  EXPECT_EQ(prompt.Requests()[1].text,
            u"一括再コンパイルを完了しました。\n3件のマクロにエラーが発生しています。\n詳細はコンソールを確認ください。");
  const std::vector<std::u16string>& lines = f.Console().lines;
  auto has = [&](const std::u16string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has(u"ソースファイルが存在しません。"));
  EXPECT_TRUE(has(u"カヴエドマクロでないファイルです。"));
  EXPECT_TRUE(has(u"マクロファイルが存在しません。"));
  EXPECT_TRUE(has(u"名前が長すぎます。"));
  EXPECT_TRUE(has(u"0123456789abcdef ―――――――――――"));
  // The macro with errors was written again, still marked; the good one keeps its description flag.
  EXPECT_EQ(Info("broken").errorFlag, -1);
  EXPECT_EQ(Info("good").flags, before.flags);
  EXPECT_EQ(Info("good").errorFlag, 0);
}

// KavMacro's help opens the macro page of the program folder's help at the registration
// window's topic; without the page it says the file is missing.
TEST_F(RegistrationWindow, HelpOpensTheMacroPage) {
  TfrmMain& f = Open();
  QUrl opened;
  plat::SetHelpOpenerForTests([&](const QUrl& url) {
    opened = url;
    return true;
  });
  f.cmd_FHelpClick();
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"ファイルが存在しません。"}));
  EXPECT_TRUE(opened.isEmpty());
  dir.Write("prog/help/macro.html", "<h2 id=\"tool\"></h2>");
  f.mnu_Help->trigger();
  EXPECT_EQ(opened.toLocalFile().toStdU16String(), dir.Path("prog/help/macro.html"));
  EXPECT_EQ(opened.fragment(), QStringLiteral("tool"));
  EXPECT_EQ(Texts().size(), 1u);
  plat::SetHelpOpenerForTests(nullptr);
}

// A page that is there but that no browser took says it could not be opened, and where it is.
TEST_F(RegistrationWindow, HelpThatDoesNotOpenSaysSo) {
  TfrmMain& f = Open();
  plat::SetHelpOpenerForTests([](const QUrl&) { return false; });
  dir.Write("prog/help/macro.html", "<h2 id=\"tool\"></h2>");
  f.cmd_FHelpClick();
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"ヘルプを開くことが出来ませんでした。\n" + dir.Path("prog/help/macro.html")}));
  plat::SetHelpOpenerForTests(nullptr);
}

// The desktop's opener tells by its exit code whether it opened the page; one that fails is told,
// with the page's path, when it ends, also when the window that asked has been closed meanwhile.
TEST_F(RegistrationWindow, HelpSaysWhenTheDesktopsOpenerFails) {
  dir.Write("prog/help/macro.html", "<h2 id=\"tool\"></h2>");
  const std::u16string failed = u"ヘルプを開くことが出来ませんでした。\n" + dir.Path("prog/help/macro.html");
  struct Case {
    int exitCode;
    bool closeWindow;  // before the opener ends
    std::vector<std::u16string> said;
  } cases[] = {
      {1, false, {failed}},
      {1, true, {failed}},
      {0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.exitCode << (c.closeWindow ? ", window closed" : ""));
    TfrmMain& f = Open();
    prompt.ClearRequests();
    uitest::ScriptedOpener opener(c.exitCode);
    f.mnu_Help->trigger();
    if (c.closeWindow) form.reset();
    ASSERT_TRUE(uitest::HelpOpenersEnded());
    EXPECT_EQ(Texts(), c.said);
    EXPECT_NE(opener.Arguments().find("macro.html#tool"), std::string::npos) << opener.Arguments();
  }
}

// The source dialogs start in "usersrc" until a source is chosen; then where it was chosen.
TEST_F(RegistrationWindow, SourceDialogsStartWhereTheLastSourceWasChosen) {
  dir.Write("prog/macro/apl.ksm", kGoodSource);
  dir.Write("src/mine.ksc", kGoodSource);
  TfrmMain& f = Open();
  std::vector<QString> starts;
  QString answer;
  f.m_chooseOpenFile = [&](const QString& start) {
    starts.push_back(start);
    return answer;
  };
  f.m_chooseSaveFile = f.m_chooseOpenFile;
  f.rdo_KindUser->setChecked(true);
  f.rdo_KindAplClick();
  f.cmd_PathClick();  // cancelled
  answer = plat::ToQString(dir.Path("src/mine.ksc"));
  f.cmd_PathClick();
  answer.clear();
  f.cmd_PathClick();
  f.rdo_KindApl->setChecked(true);
  f.rdo_KindAplClick();
  f.cbo_AplMacro->setCurrentIndex(1);
  f.cbo_AplMacroChange();
  f.cmd_AplCopyClick();
  const QString usersrc = plat::ToQString(dir.Path("prog/usersrc"));
  const QString src = plat::ToQString(dir.Path("src"));
  EXPECT_EQ(starts, (std::vector<QString>{usersrc, usersrc, src, src + QStringLiteral("/apl.ksc")}));
}

TEST_F(RegistrationWindow, FolderCommandOpensTheFolderOfAUserSource) {
  const std::u16string good = dir.Write("src/good.ksc", kGoodSource);
  dir.Write("prog/macro/apl.ksm", kGoodSource);
  TfrmMain& f = Open();
  ASSERT_EQ(CompileUser(good, u"user"), 0);
  f.cmd_ClearClick(false);
  f.rdo_KindApl->setChecked(true);
  f.rdo_KindAplClick();
  f.cbo_AplMacro->setCurrentIndex(1);
  f.cbo_AplMacroChange();
  prompt.Push(plat::IDYES);
  ASSERT_EQ(f.CompileMacro(0), 0);
  QString opened;
  f.m_openDocument = [&](const QString& path) {
    opened = path;
    return true;
  };
  f.lst_Main->setCurrentRow(0);
  f.cmd_FolderOpenClick();
  EXPECT_EQ(opened.toStdU16String() + u"/", dir.Path("src/"));
  EXPECT_EQ(f.HeaderList().GetString(2), good);
  prompt.ClearRequests();
  f.lst_Main->setCurrentRow(1);
  f.cmd_FolderOpenClick();
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"ユーザー指定のマクロを選択してください。"});
}

// The opener runs a launcher file it is handed, so a folder part that is a file (a name holding a
// backslash) or a folder gone since the compile never reaches it.
TEST_F(RegistrationWindow, FolderCommandOpensOnlyAnExistingFolder) {
  struct Case {
    const char* source;
    const char* replaceFolderWithFile;  // the source's folder, turned into a file after the compile
    const char16_t* name;
  };
  const Case cases[] = {{"src/launch.desktop\\good.ksc", nullptr, u"one"}, {"gone/good.ksc", "gone", u"two"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    dir.Write("src/launch.desktop", "[Desktop Entry]\nExec=false\n");
    const std::u16string source = dir.Write(c.source, kGoodSource);
    TfrmMain& f = Open();
    ASSERT_EQ(CompileUser(source, c.name), 0);
    if (c.replaceFolderWithFile) {
      const std::u16string folder = dir.Path(c.replaceFolderWithFile);
      ASSERT_TRUE(std::filesystem::remove_all(plat::ToUtf8(folder)));
      dir.Write(c.replaceFolderWithFile, "[Desktop Entry]\nExec=false\n");
    }
    bool opened = false;
    f.m_openDocument = [&](const QString&) { return opened = true; };
    prompt.ClearRequests();
    f.lst_Main->setCurrentRow(f.lst_Main->count() - 1);
    f.cmd_FolderOpenClick();
    EXPECT_FALSE(opened);
    EXPECT_EQ(Texts(), std::vector<std::u16string>{u"フォルダを開くのに失敗しました。"});
  }
}

TEST_F(RegistrationWindow, EditorCommands) {
  dir.Write("prog/macro/apl.ksm", kGoodSource);
  TfrmMain& f = Open();
  QString program, argument;
  f.m_startProgram = [&](const QString& p, const QString& a) {
    program = p;
    argument = a;
    return true;
  };
  std::u16string opened;
  f.m_openEditor = [&](TfrmMain&, const std::u16string& path) { opened = path; };

  // The context menu offers the external editor once an editor path is set.
  f.PopupMenu1Popup();
  EXPECT_FALSE(f.mnuPopEditB->isEnabled());
  kavmacro::g_pGlobal->SetEditPath(u"/usr/bin/my editor");
  f.PopupMenu1Popup();
  EXPECT_TRUE(f.mnuPopEditB->isEnabled());
  EXPECT_FALSE(f.mnuPopChgPath->isEnabled());

  // A new user entry without a path: the internal editor gets a new empty usersrc file.
  f.rdo_KindUser->setChecked(true);
  f.rdo_KindAplClick();
  f.txt_Name->setText(QStringLiteral("neu"));
  f.cmd_EditClick();
  EXPECT_EQ(opened, dir.Path("prog/usersrc/neu.ksc"));
  EXPECT_EQ(Bytes("prog/usersrc/neu.ksc"), "");

  // The external editor gets the path with a blank as one argument.
  const std::u16string spaced = dir.Write("src/with blank.ksc", "x");
  f.txt_Path->setText(plat::ToQString(spaced));
  f.cmd_EditOpenClick();
  EXPECT_EQ(program, QStringLiteral("/usr/bin/my editor"));
  EXPECT_EQ(argument.toStdU16String(), spaced);

  prompt.ClearRequests();
  f.txt_Path->setText(plat::ToQString(dir.Path("prog/macro/apl.ksm")));
  f.cmd_EditOpenClick();
  f.cmd_EditClick();
  f.txt_Path->setText(plat::ToQString(dir.Path("src/none.ksc")));
  f.cmd_EditClick();
  const std::u16string apl = u"アプリケーションマクロは編集できません。\nソースコピーでソースを取得してください。";
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{apl, apl, u"ファイルが存在しません。"}));
}

TEST_F(RegistrationWindow, SourceCopyKeywordsDebugViewAndColour) {
  dir.Write("prog/macro/apl.ksm", kGoodSource);
  dir.Write("prog/KavMcListDebug.dat", "");
  TfrmMain& f = Open();
  EXPECT_FALSE(f.chk_Debug->isHidden());

  // Source copy of the chosen application macro; an existing target is kept on No.
  f.cbo_AplMacro->setCurrentIndex(1);
  f.cbo_AplMacroChange();
  EXPECT_EQ(f.txt_Name->text(), QStringLiteral("apl"));
  const std::u16string target = dir.Path("copy.ksc");
  QString proposed;
  f.m_chooseSaveFile = [&](const QString& p) {
    proposed = p;
    return plat::ToQString(target);
  };
  f.cmd_AplCopyClick();
  EXPECT_TRUE(proposed.endsWith(QStringLiteral("usersrc/apl.ksc")));
  EXPECT_EQ(Bytes("copy.ksc"), kGoodSource);
  dir.Write("copy.ksc", "mine");
  prompt.Push(plat::IDNO);
  f.cmd_AplCopyClick();
  EXPECT_EQ(Bytes("copy.ksc"), "mine");
  // A target the copy cannot be written to is said, not passed over.
  prompt.ClearRequests();
  f.m_chooseSaveFile = [&](const QString&) { return plat::ToQString(dir.Path("no/such/copy.ksc")); };
  f.cmd_AplCopyClick();
  ASSERT_EQ(prompt.Requests().size(), 1u);
  EXPECT_EQ(prompt.Requests()[0].text, u"書き込みに失敗しました。");

  // The debug check box opens the compiled-code view after the compile.
  f.chk_Debug->setChecked(true);
  int rows = 0;
  onDialog = [&](QDialog& d) {
    if (auto* view = dynamic_cast<TfrmDebug*>(&d)) rows = view->gri_Main->rowCount();
  };
  prompt.Push(plat::IDYES);
  ASSERT_EQ(f.CompileMacro(0), 0);
  EXPECT_GT(rows, 2);
  EXPECT_EQ(Info("apl").flags, 2);

  f.mnuOptionKeywordEditClick();
  f.HelpAbout1Execute();
  f.mnu_OptionOptionClick();
  EXPECT_EQ(dialogs, (std::vector<std::string>{"TfrmDebug", "TfrmKeyword", "TAboutBox", "TfrmOption"}));

  plat::MemoryClipboard clip;
  plat::Clipboard* previous = plat::SetClipboard(&clip);
  f.m_chooseColour = [](uint32_t& c) {
    c = 0x00030201;
    return true;
  };
  f.mnu_HelpRGBClick();
  std::u16string text;
  clip.GetText(text);
  EXPECT_EQ(text, u"RGB(1,2,3)");
  plat::SetClipboard(previous);
}

}  // namespace
