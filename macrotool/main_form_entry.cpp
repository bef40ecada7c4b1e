// The entry shown in the registration window: the source kind and file, the name, the description
// and starting a new entry.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/paths.h"
#include "macrotool/main_form.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"
#include "platform/ui/last_folder.h"
#include "platform/ui/qstring_text.h"

namespace {


// Only the one colour role on this widget changes; its other palette entries stay as they were.
void SetTextColour(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(role, colour);
  w->setPalette(p);
}

}  // namespace

// Returns -1 when the folder holds no .ksm file, otherwise the number listed. A file whose whole
// name is longer than kNameMax counts as a match but is not listed, so the result can be 0. Items
// drop the last extension, so "a.b.ksm" is listed as "a.b".
int TfrmMain::ListSourceFiles() {
  cbo_AplMacro->clear();
  cbo_AplMacro->addItem(QString());
  const std::u16string folder = AppFilePath(u"macro");
  int matched = 0, added = 0;
  for (const std::u16string& name : plat::ListFolder(folder)) {
    if (plat::StrICmpAscii(GetExtPart(name), u"ksm") != 0) continue;
    // Names that FileExists rejects are skipped and do not count toward the -1 result.
    if (!plat::FileExists(folder + u"/" + name)) continue;
    ++matched;
    if (name.size() > static_cast<size_t>(kNameMax)) continue;
    cbo_AplMacro->addItem(plat::ToQString(std::u16string_view(name).substr(0, name.rfind(u'.'))));
    ++added;
  }
  return matched == 0 ? -1 : added;
}

void TfrmMain::UpdateKindControls() {
  const bool apl = rdo_KindApl->isChecked();
  cbo_AplMacro->setVisible(apl);
  cmd_AplCopy->setEnabled(apl);
  txt_Path->setVisible(!apl);
  cmd_Path->setVisible(!apl);
  cmd_Edit->setVisible(!apl);
}

void TfrmMain::rdo_KindAplClick() {
  // ReadMacroHeader sets m_bFilling while it checks the radio buttons; without this guard, filling
  // the form for a registered macro would clear it again.
  if (m_bFilling) return;
  SelectRow(-1);
  m_nSelIndex = -1;
  cbo_AplMacro->setCurrentIndex(-1);
  txt_Path->clear();
  txt_Name->clear();
  SetCommentText(u"");
  cmd_Clear->setEnabled(false);
  SetEntryLock(-1);
  UpdateKindControls();
}

void TfrmMain::SetEntryLock(int index) {
  // A negative index opens every field for a new entry. Any row locks the name, the source
  // controls and both kind buttons, and greys the path text.
  const bool open = index < 0;
  txt_Name->setEnabled(open);
  cmd_Path->setEnabled(open);
  cbo_AplMacro->setEnabled(open);
  rdo_KindApl->setEnabled(open);
  rdo_KindUser->setEnabled(open);
  SetTextColour(txt_Path, QPalette::Text, open ? palette().color(QPalette::WindowText) : QColor(Qt::gray));
}

// With keepName 0 and the name field enabled, the name becomes the file name up to its first dot
// ("tool.v2.ksm" gives "tool"), or is cleared when the whole file name is longer than kNameMax.
// Returns -1 when the lines cannot be read, leaving the description empty.
int TfrmMain::ReadSetumeiFromSource(const std::u16string& path, int keepName) {
  if (!keepName && txt_Name->isEnabled()) {
    const std::u16string_view file = GetFileNamePart(path);
    txt_Name->setText(file.size() > static_cast<size_t>(kNameMax) ? QString() : plat::ToQString(file.substr(0, file.find(u'.'))));
  }
  SetCommentText(u"");
  std::vector<std::u16string> lines;
  if (kavmacro::ReadSourceSetumeiLines(path, lines) != 0) return -1;
  std::u16string text;
  for (const std::u16string& line : lines) text += (text.empty() ? u"" : u"\r\n") + line;
  // The memo holds 400 characters; what does not fit is cut off.
  if (text.size() > static_cast<size_t>(kCommentMax)) text.resize(kCommentMax);
  SetCommentText(text);
  // A name taken from a new source makes the next compile ask before it overwrites a registered
  // macro.
  if (!keepName) m_bAskOverwrite = 1;
  return 0;
}

void TfrmMain::cbo_AplMacroChange() {
  const int index = cbo_AplMacro->currentIndex();
  // The blank item, or no item, clears the name and description.
  if (index <= 0) {
    txt_Name->clear();
    SetCommentText(u"");
    return;
  }
  m_szSourcePath = AppFilePath(u"macro/" + cbo_AplMacro->currentText().toStdU16String() + u".ksm");
  ReadSetumeiFromSource(m_szSourcePath, 0);
  // Picking a file switches the description back to being read from the source.
  SetCommentEdit(false);
  cmd_Clear->setEnabled(true);
  m_bModified = 1;
}

QString TfrmMain::AskSourceFile(bool save, const QString& name) {
  using plat::FileDialogKind;
  // The start path comes from the folder last used for macro sources, with the usersrc folder as
  // the fallback.
  const QString start = plat::LastFolder::StartPath(FileDialogKind::MacroSource, name, plat::ToQString(AppFilePath(u"usersrc")));
  const QString chosen = save ? m_chooseSaveFile(start) : m_chooseOpenFile(start);
  plat::LastFolder::Remember(FileDialogKind::MacroSource, chosen);
  return chosen;
}

// Returns 1 when the dialog is cancelled, with the path, name and description left as they were.
int TfrmMain::ChooseSourceFile(int keepName) {
  const QString chosen = AskSourceFile(false, QString());
  if (chosen.isEmpty()) return 1;
  txt_Path->setText(chosen);
  m_szSourcePath = chosen.toStdU16String();
  ReadSetumeiFromSource(m_szSourcePath, keepName);
  SetCommentEdit(false);
  cmd_Clear->setEnabled(true);
  m_bModified = 1;
  return 0;
}

void TfrmMain::mnuPopChgPathClick() {
  // keepName 1 keeps the registered name while only the source path changes.
  if (ChooseSourceFile(1) == 0)
    plat::ShowMessage(u"パスを変更しました。\n内容を更新するにはコンパイルが必要です。", plat::kCaptionWarning,
                      plat::PromptIcon::Warning);
}

void TfrmMain::chk_CommentEditClick() {
  const bool typed = chk_CommentEdit->isChecked();
  // When the description is not typed, the memo is read-only, painted in the button colour and
  // shown with its label.
  txt_Comment->setReadOnly(!typed);
  SetTextColour(txt_Comment, QPalette::Base, palette().color(typed ? QPalette::Base : QPalette::Button));
  lbl_Setumei->setVisible(!typed);
  m_bModified = 1;
}

void TfrmMain::txt_NameChange() {
  // Any name edit makes the next compile ask before it overwrites a registered macro.
  m_bAskOverwrite = 1;
  cmd_Clear->setEnabled(true);
  m_bModified = 1;
}

void TfrmMain::txt_CommentChange() {
  m_bModified = 1;
  const std::u16string text = CommentText();
  if (text.size() <= static_cast<size_t>(kCommentMax)) return;
  // Typing or pasting past the memo's limit keeps only what fits.
  std::u16string cut = text.substr(0, kCommentMax);
  // Dropping a CR left at the cut avoids a CR with no LF after it.
  if (!cut.empty() && cut.back() == u'\r') cut.pop_back();
  SetCommentText(cut);
  txt_Comment->moveCursor(QTextCursor::End);
}

void TfrmMain::cmd_ClearClick(bool fromUser) {
  // A call with fromUser false, as from FollowListChange, skips the question. The user is asked
  // only when the form holds changes, and the default answer is No.
  if (fromUser && m_bModified &&
      plat::ShowMessage(u"内容をクリアします。よろしいですか？", plat::kCaptionConfirm, plat::PromptIcon::Warning,
                        plat::PromptButtons::YesNo, plat::IDNO) != plat::IDYES)
    return;
  SelectRow(-1);
  m_nSelIndex = -1;
  txt_Path->clear();
  txt_Name->clear();
  SetCommentText(u"");
  SetCommentEdit(false);
  SetEntryLock(-1);
  txt_Name->setFocus();
  cbo_AplMacro->setCurrentIndex(-1);
  cmd_Clear->setEnabled(false);
  m_bModified = 0;
}
