// The registration window's other commands: the internal and external editors, the context menu,
// the source copy, the source folder, the console copy, the colour helper, options, keywords,
// about and help.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "core/line.h"
#include "core/paths.h"
#include "dialogs/data_detail_dialog.h"
#include "macrotool/about_box.h"
#include "macrotool/core/tool_options.h"
#include "macrotool/keyword_form.h"
#include "macrotool/main_form.h"
#include "macrotool/option_dialog.h"
#include "platform/ui/help.h"
#include "platform/base/clipboard.h"
#include "platform/base/files.h"
#include "platform/base/number.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"
#include "platform/ui/qstring_text.h"

namespace {


void Caution(const std::u16string& text) {
  // Every refusal in these commands goes through this warning box.
  plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning);
}

constexpr char16_t kAplNotEditable[] =
    u"アプリケーションマクロは編集できません。\nソースコピーでソースを取得してください。";
constexpr char16_t kNoEditor[] = u"オプションより編集エディタを設定してください。";
// Longest source path, in UTF-16 units, that lst_MainDblClick accepts.
constexpr size_t kPathMax = 259;

// The extension is compared case-insensitively in ASCII, so "x.KSM" counts as an application
// source.
bool IsAplSource(const std::u16string& path) { return plat::StrICmpAscii(GetExtPart(path), u"ksm") == 0; }

}  // namespace

void TfrmMain::cmd_EditClick() {
  const std::u16string name = txt_Name->text().toStdU16String();
  if (name.empty()) {
    Caution(u"マクロ名を入力してください。");
    return;
  }
  if (name.size() > static_cast<size_t>(kNameMax)) {
    Caution(u"マクロ名が長すぎます。");
    return;
  }
  // With no row selected, the entry is new, so a name already in the list is refused.
  if (lst_Main->currentRow() < 0 && RowOfName(name) >= 0) {
    Caution(u"既に登録済みです。");
    return;
  }
  std::u16string path = txt_Path->text().toStdU16String();
  // With no source path, a file usersrc/<name>.ksc is chosen and created, and it is shown as the
  // path.
  if (path.empty()) {
    plat::MakeFolder(AppFilePath(u"usersrc"));
    path = AppFilePath(u"usersrc/" + name + u".ksc");
    txt_Path->setText(plat::ToQString(path));
    // An existing source of that name is opened as it is.
    if (path.empty() || (!plat::FileExists(path) && !plat::CreateNewFile(path))) {
      Caution(u"ファイル作成に失敗しました");
      return;
    }
  } else if (IsAplSource(path)) {
    Caution(kAplNotEditable);
    return;
  } else if (!plat::FileExists(path)) {
    Caution(u"ファイルが存在しません。");
    return;
  }
  // An empty m_openEditor seam leaves the editor closed without a message.
  if (m_openEditor) m_openEditor(*this, path);
}

void TfrmMain::OpenExternalEditor(const std::u16string& source) {
  const std::u16string& editor = kavmacro::g_pGlobal->GetEditPath();
  if (editor.empty()) {
    Caution(kNoEditor);
    return;
  }
  // The editor comes from the options, and failing to start it gives a warning.
  if (!m_startProgram(plat::ToQString(editor), plat::ToQString(source))) Caution(u"実行に失敗しました。");
}

void TfrmMain::cmd_EditOpenClick() {
  if (kavmacro::g_pGlobal->GetEditPath().empty()) {
    Caution(kNoEditor);
    return;
  }
  const std::u16string source = txt_Path->text().toStdU16String();
  if (source.empty()) {
    Caution(u"パスの指定がありません。");
    return;
  }
  if (IsAplSource(source)) {
    Caution(kAplNotEditable);
    return;
  }
  if (!plat::FileExists(source)) {
    Caution(u"ファイルが存在しません。");
    return;
  }
  OpenExternalEditor(source);
}

void TfrmMain::lst_MainDblClick() {
  const int action = kavmacro::g_pGlobal->GetDblSyori();
  // With no double-click action set, nothing is checked or shown.
  if (action == kavmacro::kDblNothing) return;
  if (m_nSelIndex < 0) {
    Caution(u"マクロを選択してください。");
    return;
  }
  if (rdo_KindApl->isChecked()) {
    Caution(kAplNotEditable);
    return;
  }
  const std::u16string source = txt_Path->text().toStdU16String();
  if (source.empty()) {
    Caution(u"ファイル名の指定がありません。");
    return;
  }
  if (source.size() > kPathMax) {
    Caution(u"ファイル名が長すぎます。");
    return;
  }
  if (!plat::FileExists(source)) {
    Caution(u"ファイルが存在しません。");
    return;
  }
  if (action == kavmacro::kDblExternalEditor) {
    OpenExternalEditor(source);
  } else {
    // The internal editor path goes through cmd_EditClick, which repeats its own checks on name
    // and path.
    cmd_EditClick();
  }
}

void TfrmMain::PopupMenu1Popup() {
  mnuPopEditB->setEnabled(!kavmacro::g_pGlobal->GetEditPath().empty());
  mnuPopChgPath->setEnabled(rdo_KindUser->isChecked() && lst_Main->currentRow() >= 0);
}

void TfrmMain::cmd_AplCopyClick() {
  // Index 0 does not count as a chosen source.
  if (cbo_AplMacro->currentIndex() <= 0) {
    Caution(u"マクロソースファイルを選択してください。");
    return;
  }
  const std::u16string entry = cbo_AplMacro->currentText().toStdU16String();
  const std::u16string source = AppFilePath(u"macro/" + entry + u".ksm");
  if (!plat::FileExists(source)) {
    Caution(u"ファイルが存在しません。");
    return;
  }
  const QString chosen = AskSourceFile(true, plat::ToQString(entry + u".ksc"));
  if (chosen.isEmpty()) return;
  const std::u16string target = chosen.toStdU16String();
  // The user is asked only when something already exists at the target, and No is the default.
  if (plat::GetPathKind(target) != plat::PathKind::Missing &&
      plat::ShowMessage(u"ファイルが既に存在します。\n上書きしてよろしいですか？", plat::kCaptionConfirm,
                        plat::PromptIcon::Warning, plat::PromptButtons::YesNo, plat::IDNO) != plat::IDYES)
    return;
  if (!plat::CopyFile(source, target)) Caution(u"書き込みに失敗しました。");
}

void TfrmMain::cmd_FolderOpenClick() {
  if (ReadSelectedHeader() != 0) return;
  // Entry 2 of the header list is used as the macro's source path.
  const std::u16string source = m_pHeaderList->GetString(2);
  if (source.empty() || IsAplSource(source)) {
    Caution(u"ユーザー指定のマクロを選択してください。");
    return;
  }
  // The desktop opener runs whatever it is handed (a launcher file starts its program), so only an
  // existing folder named by an absolute path goes to it.
  const size_t slash = source.find_last_of(u"/\\");
  const std::u16string folder =
      slash == std::u16string::npos ? std::u16string() : slash == 0 ? std::u16string(u"/") : source.substr(0, slash);
  if (folder.empty() || folder[0] != u'/' || !plat::FolderExists(folder) || !m_openDocument(plat::ToQString(folder)))
    Caution(u"フォルダを開くのに失敗しました。");
}

void TfrmMain::cmd_ConsoleCopyClick() {
  // Created once, owned by this window and reused. It is shown without being modal, and its text
  // is refilled on each call.
  if (!m_detail) m_detail = new TfrmDataDetail(this, TfrmDataDetail::Variant::KavMacro);
  m_detail->mem_Main->clear();
  for (const std::u16string& line : m_console.lines) m_detail->mem_Main->appendPlainText(plat::ToQString(line));
  m_detail->show();
}

void TfrmMain::mnu_HelpRGBClick() {
  uint32_t colour = 0;
  if (!m_chooseColour(colour)) return;
  // A clipboard that refuses the text is left as it is.
  plat::CurrentClipboard().SetText(
      plat::Format("RGB(%d,%d,%d)", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
}

void TfrmMain::mnu_OptionOptionClick() {
  TfrmOption options(this);
  // Options, keywords and about all run modally through RunDialog, so tests can replace the exec.
  RunDialog(options);
}

void TfrmMain::mnuOptionKeywordEditClick() {
  TfrmKeyword keywords(this);
  RunDialog(keywords);
}

void TfrmMain::HelpAbout1Execute() {
  TAboutBox about(this);
  RunDialog(about);
}

void TfrmMain::cmd_FHelpClick() {
  plat::ShowHelp(plat::HelpTopic::MacroTool, u"ファイルが存在しません。");
}
