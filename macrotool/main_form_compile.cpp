// The registration window's compile commands: compiling the entry in the form and registering its
// name, recompiling one registered macro, and recompiling them all.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "core/paths.h"
#include "macrotool/code_view_form.h"
#include "macrotool/core/compile.h"
#include "macrotool/main_form.h"
#include "platform/base/files.h"
#include "platform/base/number.h"
#include "platform/base/prompt.h"
#include "platform/ui/qstring_text.h"

namespace {

void Caution(const std::u16string& text) {
  plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning);
}

// SetEditorSourcePath rejects any path longer than this many UTF-16 units.
constexpr size_t kSourcePathMax = 259;

}  // namespace

// Returns -1 and keeps the previous m_szSourcePath when the path is too long, 0 otherwise; an
// empty path is accepted and stored.
int TfrmMain::SetEditorSourcePath(const std::u16string& path) {
  if (path.size() > kSourcePathMax) return -1;
  m_szSourcePath = path;
  return 0;
}

// Each line the check reports goes to the console through the lambda, the console is shown once
// afterwards, and the count of failures from CheckCompiledLines is passed back unchanged.
int TfrmMain::CheckCodeLines() {
  const int failures =
      kavmacro::CheckCompiledLines(*m_pCompile, [this](std::u16string line) { m_console.Add(std::move(line)); });
  ShowConsole();
  return failures;
}

// Returns 0 on success and also when the user answers No to a prompt; -1 to -6 come from checks
// before anything is read, -10 from loading the source and -11 from saving. A nonzero noConfirm
// skips only the compile question, not the overwrite question.
int TfrmMain::CompileMacro(int noConfirm) {
  // The result is reset first, so an early return leaves an empty result rather than the previous
  // compile's.
  m_CompileResult = kavmacro::MacroCompileResult{};
  m_console.Clear();
  ShowConsole();
  // Mode 1 rereads the list file only when its time stamp changed, so the RowOfName lookup below
  // sees the list as it is on disk.
  LoadMacroList(1);

  std::u16string name = txt_Name->text().toStdU16String();
  if (name.empty()) {
    Caution(u"マクロ名を入力してください。");
    return -1;
  }
  std::u16string source;
  if (rdo_KindApl->isChecked()) {
    // Index 0 is the blank first item that ListSourceFiles adds, so an index of 0 or less means no
    // source file was picked.
    if (cbo_AplMacro->currentIndex() <= 0) {
      Caution(u"マクロソースファイルを選択してください。");
      return -2;
    }
    source = AppFilePath(u"macro/" + cbo_AplMacro->currentText().toStdU16String() + u".ksm");
  } else {
    source = txt_Path->text().toStdU16String();
    if (source.empty()) {
      Caution(u"マクロソースファイルを入力してください。");
      return -3;
    }
    if (!plat::FileExists(source)) {
      Caution(u"ファイルが存在しません。");
      return -4;
    }
  }
  // This check covers both kinds, including the bundled file, which is not tested with FileExists
  // above.
  if (FileExistKind(source) == 0) {
    Caution(u"ファイルが存在しません。");
    return -5;
  }
  CMyCompile& compiler = *m_pCompile;
  if (compiler.SetSourcePath(source) != 0) {
    Caution(u"ファイルが正しくありません。");
    return -6;
  }
  const bool fromSource = !chk_CommentEdit->isChecked();
  // When the description is not typed by hand, it is reread from m_szSourcePath with keepName 1,
  // so the name the user entered is not replaced.
  if (fromSource) ReadSetumeiFromSource(m_szSourcePath, 1);
  std::u16string description = CommentText();
  // The compiled file allows no control character but the CR LF between lines; a TAB there would
  // make the file unreadable for both programs.
  for (size_t i = 0; i < description.size(); ++i) {
    const char16_t c = description[i];
    // Example: in "a\r\nb" the CR at index 1 has an LF after it and the LF at index 2 has a CR
    // before it, so both are kept; a lone CR, a lone LF or a TAB becomes a space.
    const bool lineEnd = (c == u'\r' && i + 1 < description.size() && description[i + 1] == u'\n') ||
                         (c == u'\n' && i > 0 && description[i - 1] == u'\r');
    if (c < 0x20 && !lineEnd) description[i] = u' ';
  }
  compiler.SetSetumei(description);
  if (!noConfirm && plat::ShowMessage(u"コンパイルします。よろしいですか？", plat::kCaptionConfirm,
                                      plat::PromptIcon::Question, plat::PromptButtons::YesNo,
                                      plat::IDYES) != plat::IDYES)
    return 0;

  plat::MakeFolder(AppFilePath(u"build"));
  const int listed = RowOfName(name);
  // The overwrite question is asked once; after a Yes the flag is cleared, so another compile of
  // the same entry does not ask again. Its default answer is No.
  if (listed >= 0 && m_bAskOverwrite) {
    if (plat::ShowMessage(u"上書きします。よろしいですか？", plat::kCaptionConfirm, plat::PromptIcon::Warning,
                          plat::PromptButtons::YesNo, plat::IDNO) != plat::IDYES)
      return 0;
    m_bAskOverwrite = 0;
  }
  // A name typed in other case compiles onto the registered macro: the list keeps its name and
  // the compiled file must carry that name to be found.
  if (listed >= 0) name = RowName(listed);
  const std::u16string target = AppFilePath(u"build/" + name + u".kmc");

  m_console.Add(u"ファイル読込開始・・・");
  const int loaded = compiler.LoadSource(source);
  // The code page text is logged whether or not loading succeeded.
  if (!compiler.GetCodePageText().empty()) m_console.Add(compiler.GetCodePageText());
  if (loaded < 0) {
    if (!compiler.GetErrorText().empty()) m_console.Add(compiler.GetErrorText());
    m_console.Add(u"ファイルの読み込みに失敗しました。");
    m_console.red = true;
    ShowConsole();
    Caution(u"ファイルの読み込みに失敗しました。");
    return -10;
  }
  m_console.Add(u"ファイル読込正常終了");
  if (chk_Word->isChecked()) kavmacro::AddTokenDump(compiler, m_console);
  kavmacro::CompileWithConsole(compiler, m_console, &m_CompileResult);
  ShowConsole();
  // The debug view opens only after a compile with result 0, and it runs as a modal dialog before
  // the file is saved.
  if (m_CompileResult.result == 0 && chk_Debug->isChecked()) {
    TfrmDebug view(this);
    view.ShowCompiled(0, compiler);
    RunDialog(view);
  }

  compiler.SetHeaderFlag1(0);
  // Header flag 2 is 1 when the description came from the source and 0 when it was typed.
  compiler.SetHeaderFlag2(fromSource ? 1 : 0);
  // An empty target is reported as save failure -1 without any attempt to write.
  const int saved = target.empty() ? -1 : kavmacro::SaveCompiledFile(compiler, target);
  if (saved != 0) {
    kavmacro::ReportSaveFailure(m_console, saved, target);
    ShowConsole();
    return -11;
  }
  // A new name is appended as the last row, selected, remembered as m_nSelIndex and locked, so its
  // name and source can no longer be edited.
  if (listed < 0) {
    lst_Main->addItem(plat::ToQString(name));
    const int row = lst_Main->count() - 1;
    SelectRow(row);
    m_nSelIndex = row;
    SetEntryLock(row);
  }
  // The list is saved for overwrites too, which also refreshes m_szListTime.
  SaveMacroList();
  m_bAskOverwrite = 0;
  m_bModified = 0;
  ShowConsole();
  return 0;
}

int TfrmMain::RecompileMacro(const std::u16string& kmcPath) {
  const int rc = kavmacro::RecompileMacroFile(*m_pCompile, kmcPath, m_console);
  ShowConsole();
  return rc;
}

// Names longer than kNameMax are reported and skipped without being counted as failures; only a
// negative result from RecompileMacroFile counts. The wait cursor is restored before the closing
// message appears.
void TfrmMain::cmd_AllRecompileClick() {
  if (plat::ShowMessage(u"全マクロを再コンパイルします。\nよろしいですか？", plat::kCaptionConfirm,
                        plat::PromptIcon::Question, plat::PromptButtons::YesNo, plat::IDYES) != plat::IDYES)
    return;
  LoadMacroList(1);
  m_console.Clear();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  int failed = 0;
  for (const std::u16string& name : ListNames()) {
    m_console.Add(name + u" ―――――――――――");
    if (name.size() > static_cast<size_t>(kNameMax)) {
      m_console.Add(u"名前が長すぎます。");
      continue;
    }
    if (kavmacro::RecompileMacroFile(*m_pCompile, AppFilePath(u"build/" + name + u".kmc"), m_console) < 0) ++failed;
  }
  ShowConsole();
  QApplication::restoreOverrideCursor();
  if (failed > 0) {
    Caution(plat::FormatUtf8("一括再コンパイルを完了しました。\n%d件のマクロにエラーが発生しています。\n詳細はコンソールを確認ください。",
                         failed));
  } else {
    plat::ShowMessage(u"一括再コンパイルを完了しました。", plat::kCaptionConfirm, plat::PromptIcon::Information);
  }
}
