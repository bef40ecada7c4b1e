// The registration window's list of registered macros: loading and saving "KavMcList.dat",
// showing an entry's header, reordering, renaming and deleting.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "core/file.h"
#include "core/line.h"
#include "core/paths.h"
#include "dialogs/input_dialog.h"
#include "macrocommon/macro_file_reader.h"
#include "macrotool/core/tool_options.h"
#include "macrotool/core/tool_public.h"
#include "macrotool/main_form.h"
#include "platform/base/files.h"
#include "platform/base/number.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"
#include "platform/ui/qstring_text.h"

namespace {

void Caution(const std::u16string& text) {
  plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning);
}

std::u16string CompiledPath(const std::u16string& name) { return AppFilePath(u"build/" + name + u".kmc"); }

// Valid means non-empty and at most kNameMax UTF-16 units.
bool NameIsValid(const std::u16string& name) {
  return !name.empty() && name.size() <= static_cast<size_t>(TfrmMain::kNameMax);
}

}  // namespace

std::u16string TfrmMain::ListPath() const { return AppFilePath(kMacroListFile); }

std::u16string TfrmMain::ListTimeText(const std::u16string& path) {
  // Seconds, not minutes: KavEd may change the list within the minute of our last look.
  return FileDateText(path, 2);
}

// Mode 0 always reads. Any other mode skips the read when the time stamp equals m_szListTime. Mode
// 2 also warns and returns -1 when it rereads, so callers drop an action aimed at a row that may
// have moved. A missing file returns 0 and leaves the rows alone.
int TfrmMain::LoadMacroList(int mode) {
  const std::u16string path = ListPath();
  if (path.empty() || FileExistKind(path) == 0) return 0;
  const std::u16string now = ListTimeText(path);
  int rc = 0;
  if (mode != 0 && now == m_szListTime) return 0;
  if (mode == 2) {
    Caution(u"更新されているため再読込します。");
    rc = -1;
  }
  MacroNameList list;
  // A list that cannot be read keeps what the window shows.
  if (::LoadMacroList(path, list) == 0) {
    // m_listUpdating stays above zero while the rows are cleared and refilled.
    ++m_listUpdating;
    lst_Main->clear();
    for (const std::u16string& name : list.names) lst_Main->addItem(plat::ToQString(name));
    --m_listUpdating;
    // The encoding is kept so that SaveMacroList writes the file back in the same encoding.
    m_listEncoding = list.encoding;
  }
  // The time stamp is taken even when reading failed, so later mode 1 or 2 calls do not retry
  // until the file changes again.
  m_szListTime = now;
  return rc;
}

void TfrmMain::SaveMacroList() {
  const std::u16string path = ListPath();
  if (path.empty()) return;
  plat::MakeFolder(AppFilePath(u"build"));
  MacroNameList list;
  list.names = ListNames();
  list.encoding = m_listEncoding;
  ::SaveMacroList(path, list);
  // Rereading the time stamp after our own write keeps the next LoadMacroList(2) from reporting it
  // as an outside change.
  m_szListTime = ListTimeText(path);
}

int TfrmMain::ReadMacroHeader(CMyFile& file, int listFlag) {
  std::u16string message;
  if (ReadMacroFileHeader(file, &message) != 0) {
    Caution(message);
    return -1;
  }
  MacroCompileInfo info{};
  if (ReadMacroCompileInfo(file, &info) != 0) return -2;
  if (listFlag) {
    m_pHeaderList->SetLine(0, &info, sizeof info);
  } else {
    SetCommentEdit((info.flags & 2) == 0);
  }
  std::u16string text;
  if (ReadMacroDescription(file, &text) != 0) return -3;
  if (listFlag) {
    m_pHeaderList->SetString(1, text.c_str());
  } else {
    SetCommentText(text);
  }
  if (ReadMacroSourcePath(file, &text) != 0) return -4;
  if (listFlag) {
    m_pHeaderList->SetString(2, text.c_str());
    return 0;
  }
  m_szSourcePath = text;
  // m_bFilling is set while the kind buttons change so that rdo_KindAplClick does not clear the
  // form being filled.
  m_bFilling = 1;
  txt_Path->setText(plat::ToQString(text));
  cbo_AplMacro->setCurrentIndex(-1);
  if (plat::StrICmpAscii(GetExtPart(text), u"ksm") != 0) {
    rdo_KindUser->setChecked(true);
  } else {
    // The combo goes to the blank item first and moves to the exact, case-sensitive base name only
    // when it is found, so a missing bundled file shows as blank.
    cbo_AplMacro->setCurrentIndex(0);
    rdo_KindApl->setChecked(true);
    std::u16string base(GetFileNamePart(text));
    base = base.substr(0, base.rfind(u'.'));
    const int at = cbo_AplMacro->findText(plat::ToQString(base), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0) cbo_AplMacro->setCurrentIndex(at);
  }
  m_bFilling = 0;
  UpdateKindControls();
  return 0;
}

void TfrmMain::lst_MainClick() {
  // A return of -1 means the list was reread, so the clicked row may no longer be the macro the
  // user meant.
  if (LoadMacroList(2) == -1) return;
  m_console.Clear();
  ShowConsole();
  const int sel = lst_Main->currentRow();
  if (sel < 0) return;
  if (sel != m_nSelIndex && m_bModified) {
    if (plat::ShowMessage(u"変更内容が破棄されます。よろしいですか？", plat::kCaptionConfirm, plat::PromptIcon::Warning,
                          plat::PromptButtons::YesNo, plat::IDNO) != plat::IDYES) {
      // After a No the selection goes back to the previous row and the form keeps its changes.
      SelectRow(m_nSelIndex);
      return;
    }
  }
  SetEntryLock(sel);
  if (sel != m_nSelIndex) {
    m_nSelIndex = sel;
    const std::u16string name = RowName(sel);
    if (ReadHeaderOf(name, 0) != 0) return;
    txt_Name->setText(plat::ToQString(name));
    m_bAskOverwrite = 0;
    cmd_Clear->setEnabled(true);
  }
  m_bModified = 0;
}

// Every failure returns -1. Code -1 from ReadMacroHeader has already shown its message; other
// codes are shown with their number, for example "(-3)" when the description cannot be read. The
// file is closed before any message appears.
int TfrmMain::ReadHeaderOf(const std::u16string& name, int listFlag) {
  const std::u16string path = CompiledPath(name);
  CMyFile file(FileFlavor::KavMacro);
  if (path.empty() || file.Open(path, 0) != 0) {
    Caution(u"読み込みに失敗しました。");
    return -1;
  }
  const int rc = ReadMacroHeader(file, listFlag);
  file.Close();
  if (rc == -1) return -1;
  if (rc < 0) {
    Caution(plat::FormatUtf8("不正なデータです。(%d)", rc));
    return -1;
  }
  return 0;
}

int TfrmMain::SelectedRow() {
  const int sel = lst_Main->currentRow();
  if (sel < 0) Caution(u"マクロを選択してください。");
  return sel;
}

int TfrmMain::ReadSelectedHeader() {
  const int sel = SelectedRow();
  return sel < 0 ? -1 : ReadHeaderOf(RowName(sel), 1);
}

void TfrmMain::FollowListChange(const std::u16string& name, const std::u16string* newName, const char16_t* done) {
  // The list is saved before the run lists are updated, and the form is cleared without a
  // question; newName null means the macro was deleted.
  SaveMacroList();
  RenameInRunLists([this](int slot) { return m_pGlobal->GetMacroListFileName(slot); }, name, newName);
  cmd_ClearClick(false);
  m_console.Clear();
  m_console.Add(done);
  m_console.Add(u"※本体メニューへ内容が即座に反映されないことがあります。");
  ShowConsole();
}

void TfrmMain::cmd_UpClick(int tag) {
  if (LoadMacroList(2) == -1) return;
  const int sel = SelectedRow();
  if (sel < 0) return;
  // tag is the row offset: with sel 2 and tag -1 the target is row 1. A move past either end only
  // beeps.
  const int target = sel + tag;
  if (target < 0 || target >= lst_Main->count()) {
    plat::Beep();
    return;
  }
  const QString moved = lst_Main->item(sel)->text();
  lst_Main->item(sel)->setText(lst_Main->item(target)->text());
  lst_Main->item(target)->setText(moved);
  SelectRow(target);
  m_nSelIndex = target;
  SaveMacroList();
}

void TfrmMain::mnuPopRNameClick() {
  if (LoadMacroList(2) == -1) return;
  const int sel = SelectedRow();
  if (sel < 0) return;
  const std::u16string oldName = RowName(sel);
  if (!NameIsValid(oldName)) {
    Caution(u"不正なマクロ名です。");
    return;
  }
  TfrmInput input(this, TfrmInput::OkRule::KavMacro);
  input.Setup(TfrmInput::ModeName, u"新マクロ名", kNameMax, oldName.c_str());
  RunDialog(input);
  if (input.GetResult() != 1) return;
  const std::u16string newName = input.GetText();
  if (newName == oldName) {
    Caution(u"変更がありません。");
    return;
  }
  const std::vector<std::u16string> names = ListNames();
  for (size_t i = 0; i < names.size(); ++i) {
    // The duplicate check ignores ASCII case and skips the renamed row itself, so a rename that
    // changes only case passes.
    if (static_cast<int>(i) != sel && plat::StrICmpAscii(names[i], newName) == 0) {
      Caution(u"既に登録された名前です。");
      return;
    }
  }
  // The name becomes a file name in "build": a pasted separator or symbol must not reach it.
  for (char16_t c : newName) {
    if (!kavmacro::CMyPublic::IsNameChar(c)) {
      Caution(u"不正なマクロ名です。");
      return;
    }
  }
  const bool caseOnly = plat::StrICmpAscii(oldName, newName) == 0;
  // A failed file rename is ignored when the names differ only in ASCII case, and the row still
  // takes the new spelling.
  if (!RenameCompiledMacro(oldName, newName) && !caseOnly) {
    Caution(u"ファイル名変更に失敗しました。");
    return;
  }
  lst_Main->item(sel)->setText(plat::ToQString(newName));
  FollowListChange(oldName, &newName, u"マクロ名を変更しました。");
}

void TfrmMain::mnuPopDelClick() {
  if (LoadMacroList(2) == -1) return;
  const int sel = SelectedRow();
  if (sel < 0) return;
  const std::u16string name = RowName(sel);
  if (!NameIsValid(name)) {
    Caution(u"不正なマクロ名です。");
    return;
  }
  if (plat::ShowMessage(u"マクロを削除します。よろしいですか？", plat::kCaptionConfirm, plat::PromptIcon::Question,
                        plat::PromptButtons::YesNo, plat::IDYES) != plat::IDYES)
    return;
  ++m_listUpdating;
  // takeItem removes the row and hands it over, so it is deleted here; the result of deleting the
  // compiled file is not checked.
  delete lst_Main->takeItem(sel);
  --m_listUpdating;
  const std::u16string compiled = CompiledPath(name);
  if (!compiled.empty()) plat::DeleteFile(compiled);
  FollowListChange(name, nullptr, u"マクロを削除しました。");
}
