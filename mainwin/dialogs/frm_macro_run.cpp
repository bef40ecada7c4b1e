/*
 * Runs, compiles and manages registered macros. The drop-down picks the view: entry 0 shows every
 * name in the macro list file, entry 1 shows a filtered copy of those names, and later entries
 * show a run-list file for one menu slot. Selecting a name reads its compiled file's header to get
 * the version, the comment and the source path. Run accepts with m_runRequested set when the
 * compiled version is current, and otherwise offers to recompile through the external tool.
 * Reordering, renaming and deleting change m_registered; renames and deletes also reach the run
 * lists and user keys. Pending reorders are saved when the view changes or the dialog closes.
 */
#include "mainwin/dialogs/frm_macro_run.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/file.h"
#include "core/global.h"
#include "core/line.h"
#include "core/paths.h"
#include "dialogs/input_dialog.h"
#include "macrocommon/macro_file_reader.h"
#include "macroruntime/macro_names.h"
#include "macroruntime/ui/kavmacro_run.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/dialogs/frm_list.h"
#include "mainwin/start/frm_main.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"
#include "platform/ui/font.h"
#include "platform/ui/qstring_text.h"

namespace {


// Warnings use the shared warning caption and icon; the answer is ignored.
void Warn(const char16_t* text) { plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning); }

// Returns true for any answer other than Yes, so callers stop on true. No is passed as the default
// button.
bool AskNo(const char16_t* text, plat::PromptIcon icon = plat::PromptIcon::Question) {
  return plat::ShowMessage(text, plat::kCaptionConfirm, icon, plat::PromptButtons::YesNo, plat::IDNO) != plat::IDYES;
}

// The drop-down's run-list names by slot, in the caption after a run-list target.
const char16_t* const kTargetNames[10] = {u"メニュー（マクロ）", u"右メニュー（セル）", u"右メニュー（列）",
                                          u"右メニュー（行）", u"右メニュー（全体）", u"メニュー（編集）",
                                          u"メニュー（検索）", u"メニュー（データ）", u"右メニュー（テキストコピー）",
                                          u"右メニュー（テキスト貼り付け）"};
// The run-list editor's titles by slot.
const char16_t* const kEditTitles[10] = {
    u"『メインメニュー（マクロ）』", u"『右クリックメニュー（セル選択中）』", u"『右クリックメニュー（列選択中）』",
    u"『右クリックメニュー（行選択中）』", u"『右クリックメニュー（全体選択中）』", u"『メインメニュー（編集）』",
    u"『メインメニュー（検索）』", u"『メインメニュー（データ）』", u"『右クリックメニュー（コピー）』",
    u"『右クリックメニュー（貼り付け）』"};
// Entry 0 is all registered names and entry 1 is the filtered view; every later entry e maps to
// run-list slot MacroListMenuIndex(e - 2), as ShownSlot does.
const char16_t* const kEntries[12] = {u"＜全て＞",         u"＜抽出＞",         u"メニュー(編集)",   u"メニュー(検索)",
                                      u"メニュー(データ)", u"メニュー(マクロ)", u"右メニュー(セル)", u"右メニュー(列)",
                                      u"右メニュー(行)",   u"右メニュー(全体)", u"コピー",           u"貼付"};

}  // namespace

// Builds the widgets first. The filter box and the run-list edit button start hidden because entry
// 0, the all view, is shown first. FormCreate then fills the view.
TfrmMacroRun::TfrmMacroRun(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("マクロ実行"));
  Label1 = new QLabel(QStringLiteral("マクロ一覧"), this);
  cmd_SelRunList = new QComboBox(this);
  cmd_SelRunList->setMaxVisibleItems(15);
  for (const char16_t* e : kEntries) cmd_SelRunList->addItem(plat::ToQString(e));
  cmd_AddonAdd = new QPushButton(QStringLiteral("追加..."), this);
  txt_Sel = new QLineEdit(this);
  // The filter text is limited to 30 characters.
  txt_Sel->setMaxLength(30);
  txt_Sel->hide();
  cmd_RunListEdit = new QPushButton(QStringLiteral("リスト編集..."), this);
  cmd_RunListEdit->hide();
  cmd_Ctl = new QPushButton(QStringLiteral("F5に設定"), this);
  txt_Ctl = new QLineEdit(this);
  txt_Ctl->setReadOnly(true);
  cmd_CtlCls = new QToolButton(this);
  cmd_CtlCls->setText(QStringLiteral("×"));
  lst_Main = new QListWidget(this);
  lst_Main->setFont(QFont(plat::SubstituteFace(u"ＭＳ Ｐゴシック")));
  lst_Main->setContextMenuPolicy(Qt::CustomContextMenu);
  popMain = new QMenu(this);
  mnusChgName = popMain->addAction(QStringLiteral("名前変更(&N)..."), this, &TfrmMacroRun::mnusChgNameClick);
  mnusDel = popMain->addAction(QStringLiteral("削除(&D)"), this, &TfrmMacroRun::mnusDelClick);
  txt_Comment = new QPlainTextEdit(this);
  txt_Comment->setReadOnly(true);
  txt_Comment->setFont(QFont(plat::SubstituteFace(u"ＭＳ ゴシック")));
  btn_ListUp = new QToolButton(this);
  btn_ListUp->setText(QStringLiteral("↑"));
  btn_ListDown = new QToolButton(this);
  btn_ListDown->setText(QStringLiteral("↓"));
  cmd_RunListAdd = new QPushButton(QStringLiteral("マクロ実行リストへ追加"), this);
  cmd_Run = new QPushButton(QStringLiteral("実行(&R)"), this);
  // Run is the default button, so Return runs the selected macro.
  cmd_Run->setDefault(true);
  cmd_Cancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);

  auto* top = new QHBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(cmd_SelRunList),
                     static_cast<QWidget*>(cmd_AddonAdd), static_cast<QWidget*>(txt_Sel),
                     static_cast<QWidget*>(cmd_RunListEdit)})
    top->addWidget(w);
  top->addStretch();
  top->addWidget(cmd_Ctl);
  top->addWidget(txt_Ctl);
  top->addWidget(cmd_CtlCls);
  auto* arrows = new QVBoxLayout;
  arrows->addWidget(btn_ListUp);
  arrows->addWidget(btn_ListDown);
  arrows->addStretch();
  auto* middle = new QHBoxLayout;
  middle->addWidget(lst_Main, 1);
  middle->addLayout(arrows);
  middle->addWidget(txt_Comment, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(cmd_RunListAdd);
  bottom->addStretch();
  bottom->addWidget(cmd_Run);
  bottom->addWidget(cmd_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(middle, 1);
  layout->addLayout(bottom);
  resize(636, 297);

  // Each change of the current row rereads the selected macro's header, unless signals are blocked
  // at that moment.
  connect(lst_Main, &QListWidget::currentRowChanged, this, [this] { lst_MainClick(); });
  connect(lst_Main, &QListWidget::itemDoubleClicked, this, [this] { cmd_RunClick(); });
  // The rename/delete menu pops up at the clicked point, mapped from list to screen coordinates.
  connect(lst_Main, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { popMain->popup(lst_Main->mapToGlobal(p)); });
  // Any change of entry first saves a pending reorder and then reloads the shown names.
  connect(cmd_SelRunList, &QComboBox::currentIndexChanged, this, [this] { cmd_SelRunListChange(); });
  connect(txt_Sel, &QLineEdit::textChanged, this, [this] { txt_SelChange(); });
  connect(cmd_AddonAdd, &QPushButton::clicked, this, &TfrmMacroRun::cmd_AddonAddClick);
  connect(cmd_RunListEdit, &QPushButton::clicked, this, &TfrmMacroRun::cmd_RunListEditClick);
  connect(cmd_Ctl, &QPushButton::clicked, this, &TfrmMacroRun::cmd_CtlClick);
  connect(cmd_CtlCls, &QToolButton::clicked, this, &TfrmMacroRun::cmd_CtlClsClick);
  // Tag -1 moves the selected name up and tag 1 moves it down.
  connect(btn_ListUp, &QToolButton::clicked, this, [this] { btn_ListUpClick(-1); });
  connect(btn_ListDown, &QToolButton::clicked, this, [this] { btn_ListUpClick(1); });
  connect(cmd_RunListAdd, &QPushButton::clicked, this, &TfrmMacroRun::cmd_RunListAddClick);
  connect(cmd_Run, &QPushButton::clicked, this, &TfrmMacroRun::cmd_RunClick);
  connect(cmd_Cancel, &QPushButton::clicked, this, &TfrmMacroRun::cmd_CancelClick);
  // Called last because it writes to txt_Ctl, lst_Main and cmd_SelRunList, which must already
  // exist.
  FormCreate();
}

// FormClose runs at most once, so closing through done() and then destroying the dialog saves a
// pending reorder only once.
TfrmMacroRun::~TfrmMacroRun() { FormClose(); }

// Only a TfrmData owner that has a main form yields the global object. Otherwise this returns
// null, and global-dependent actions (the F5 macro, run-list paths, user keys) do nothing.
CMyGlobal* TfrmMacroRun::Global() const {
  auto* book = qobject_cast<TfrmData*>(parentWidget());
  return book && book->MainForm() ? book->MainForm()->Global() : nullptr;
}

// A runner set by tests answers nested dialogs instead of entering their modal loop.
void TfrmMacroRun::RunDialog(QDialog& dialog) {
  if (m_runner) {
    m_runner(dialog);
  } else {
    dialog.exec();
  }
}

// Empty when there is no global object, or when the slot has no run-list file name.
std::u16string TfrmMacroRun::RunListFile(int slot) const {
  CMyGlobal* g = Global();
  return g ? std::u16string(plat::View(g->GetMacroListFileName(slot))) : std::u16string();
}

std::u16string TfrmMacroRun::RunListPath(int slot) const {
  const std::u16string file = RunListFile(slot);
  // An empty name stays empty, so callers can test for "no run list" instead of getting a bare
  // folder path.
  return file.empty() ? file : AppFilePath(file);
}

// Entries 0 and 1 give -1; for example, entry 5 gives MacroListMenuIndex(3).
int TfrmMacroRun::ShownSlot() const {
  const int entry = cmd_SelRunList->currentIndex();
  return entry >= 2 ? CMyGlobal::MacroListMenuIndex(entry - 2) : -1;
}

// ---- set-up and results ----

void TfrmMacroRun::FormCreate() {
  // Shows the name currently set as the F5 macro.
  if (CMyGlobal* g = Global()) txt_Ctl->setText(plat::ToQString(g->GetStMacroName()));
  m_allMode = 1;
  m_registered = MacroNameList{};
  const std::u16string path = AppFilePath(kMacroListFile);
  // A missing file, or one that fails to load, gives an empty list rather than whatever the reader
  // left behind.
  if (plat::FileExists(path) && LoadMacroList(path, m_registered) != 0) m_registered = MacroNameList{};
  ShowNames(m_registered.names);
  // Signals are blocked so that setting entry 0 does not run cmd_SelRunListChange, which would
  // load the file a second time.
  cmd_SelRunList->blockSignals(true);
  cmd_SelRunList->setCurrentIndex(0);
  cmd_SelRunList->blockSignals(false);
}

void TfrmMacroRun::ShowNames(const std::vector<std::u16string>& names) {
  // Signals stay blocked while the list is refilled, so no header is read and the comment panel is
  // left to the caller; the list ends with no current row.
  lst_Main->blockSignals(true);
  lst_Main->clear();
  for (const std::u16string& n : names) lst_Main->addItem(plat::ToQString(n));
  lst_Main->setCurrentRow(-1);
  lst_Main->blockSignals(false);
}

void TfrmMacroRun::SelectMacro(int row) {
  // Rows outside the list are ignored.
  if (row < 0 || row >= lst_Main->count()) return;
  // One header read, whether or not the row changes.
  lst_Main->blockSignals(true);
  lst_Main->setCurrentRow(row);
  lst_Main->blockSignals(false);
  lst_MainClick();
}

void TfrmMacroRun::SetRunListTarget(int slot) {
  m_target = slot;
  // The add-to-run-list button is shown only when a target slot is set; -1 means no target.
  cmd_RunListAdd->setVisible(slot != -1);
  if (slot != -1)
    setWindowTitle(QStringLiteral("マクロ実行・リスト追加　　―　 ") +
                   (slot >= 0 && slot < 10 ? plat::ToQString(kTargetNames[slot]) : QString()));
}

int TfrmMacroRun::GetSelectedIndex() const { return lst_Main->currentRow(); }

std::u16string TfrmMacroRun::SelectedName() const {
  // Returns empty text when no row is current.
  QListWidgetItem* item = lst_Main->currentItem();
  return item && lst_Main->currentRow() >= 0 ? item->text().toStdU16String() : std::u16string();
}

std::u16string TfrmMacroRun::GetComment() const { return txt_Comment->toPlainText().toStdU16String(); }

// ---- the selected macro's header ----

void TfrmMacroRun::lst_MainClick() {
  // With no current row, the comment is cleared and m_info keeps its previous value.
  if (lst_Main->currentRow() < 0) {
    txt_Comment->clear();
    return;
  }
  // m_info is reset before the read. If the name is refused or the file cannot be opened, the
  // version stays 0, which cmd_RunClick answers by asking for a recompile.
  m_info = MacroCompileInfo{};
  const std::u16string name = SelectedName();
  // A name that would leave the folder "build" has no compiled file there.
  if (!IsPlainMacroName(name, kNameMax)) return;
  CMyFile file;
  // The compiled file is build/<name>.kmc in the application folder.
  if (file.Open(AppFilePath(u"build/" + name + u".kmc"), 0) != 0) return;
  ReadMacroHeader(file);
  file.Close();
}

// The parts are read in file order, and the result tells which step failed: -1 for the file header
// (warned with the reader's message), -2 for the compile info, -3 for the description and -4 for
// the source path. m_info is stored as soon as the compile info is read, so a later failure still
// leaves the version set.
int TfrmMacroRun::ReadMacroHeader(CMyFile& file) {
  std::u16string message;
  if (ReadMacroFileHeader(file, &message) != 0) {
    Warn(message.c_str());
    return -1;
  }
  MacroCompileInfo info{};
  if (ReadMacroCompileInfo(file, &info) != 0) return -2;
  m_info = info;
  std::u16string comment, source;
  if (ReadMacroDescription(file, &comment) != 0) return -3;
  txt_Comment->setPlainText(plat::ToQString(comment));
  if (ReadMacroSourcePath(file, &source) != 0) return -4;
  m_sourcePath = source;
  return 0;
}

// ---- run and compile ----

void TfrmMacroRun::cmd_RunClick() {
  // Without a selected row, nothing runs.
  if (lst_Main->currentRow() < 0) {
    Warn(u"マクロを選択してください。");
    return;
  }
  const std::u16string name = SelectedName();
  // Names of 30 or more characters are refused before anything else.
  if (name.size() >= 30) {
    Warn(u"名前が長いです。");
    return;
  }
  // The name is stored before the version checks, so it reflects the last attempt even when the
  // run is not accepted.
  m_macroName = name;
  // Version 0 means no header was read, because the compiled file was missing or unreadable.
  if (m_info.version == 0) {
    Warn(u"再コンパイルを行ってください。");
    return;
  }
  // The macro runs only when its version matches kMacroCodeVersion and errorFlag is not -1;
  // accepting with m_runRequested set hands the run to the caller.
  if (m_info.version == kMacroCodeVersion && m_info.errorFlag != -1) {
    m_runRequested = 1;
    accept();
    return;
  }
  // Same version but errorFlag -1 asks about a failed compile; any other version asks about a
  // version mismatch.
  const char16_t* question = m_info.version == kMacroCodeVersion
                                 ? u"コンパイルが成立していません。\n再コンパイルしてよろしいですか？"
                                 : u"コンパイルバージョンが違います。\n再コンパイルしてよろしいですか？";
  // Only a Yes answer recompiles, as a non-addon compile.
  if (!AskNo(question, plat::PromptIcon::Warning)) Compile(name, 0);
}

// Needs m_sourcePath from the last header read, or from the addon path set by cmd_AddonAddClick.
int TfrmMacroRun::Compile(const std::u16string& name, int addon) {
  if (m_sourcePath.empty() || !plat::FileExists(m_sourcePath)) {
    Warn(u"コンパイル元ソースが存在しません。");
    return -1;
  }
  if (!plat::FileExists(KavMacroPath())) {
    Warn(u"実行ファイルが見付かりません。");
    return -1;
  }
  // The tool refuses names it cannot store; say so before starting it.
  if (const char16_t* refusal = MacroNameRefusal(name)) {
    Warn(refusal);
    return -1;
  }
  std::vector<std::u16string> args{m_sourcePath, name};
  // -R is added only for a non-addon compile whose m_info.flags lacks bit value 2. For example,
  // flags 1 adds -R, while flags 3 or any addon compile does not.
  if (addon == 0 && (m_info.flags & 2) == 0) args.push_back(u"-R");
  int exitCode = -1;
  // When the tool cannot be run, this returns -1 without a warning of its own.
  if (RunKavMacro(args, &exitCode) != 0) return -1;
  // A nonzero exit code from the tool counts as a compile error.
  if (exitCode != 0) {
    Warn(u"コンパイルエラー。\n詳細はカヴエドマクロ編集画面で確認ください。");
    return -1;
  }
  plat::ShowMessage(u"正常にコンパイルしました。", plat::kCaptionConfirm, plat::PromptIcon::Information);
  // Rereads the header, so m_info and the comment now describe the new compiled file.
  lst_MainClick();
  return 0;
}

void TfrmMacroRun::cmd_CancelClick() {
  // Cancel clears the run request before closing.
  m_runRequested = 0;
  reject();
}

// ---- the F5 macro ----

void TfrmMacroRun::cmd_CtlClick() {
  if (lst_Main->currentRow() < 0) {
    Warn(u"マクロを選択してください。");
    return;
  }
  CMyGlobal* g = Global();
  if (!g) return;
  // The text box shows what the global object holds after the change, not the name as it was
  // typed.
  g->SetStMacroName(SelectedName().c_str());
  txt_Ctl->setText(plat::ToQString(g->GetStMacroName()));
}

void TfrmMacroRun::cmd_CtlClsClick() {
  CMyGlobal* g = Global();
  if (!g) return;
  // An empty name clears the F5 macro.
  g->SetStMacroName(u"");
  txt_Ctl->setText(plat::ToQString(g->GetStMacroName()));
}

// ---- the registered list ----

void TfrmMacroRun::btn_ListUpClick(int tag) {
  // Reordering changes m_registered, so it is allowed only in the all view.
  if (!m_allMode) {
    Warn(u"マクロリストでありません。");
    return;
  }
  const int row = lst_Main->currentRow();
  if (row < 0) {
    Warn(u"マクロを選択してください。");
    return;
  }
  // For example, row 0 with tag -1 gives target -1, which only beeps.
  const int target = row + tag;
  // The target must fit both the widget and the name vector, so the two stay in step.
  if (target < 0 || target >= lst_Main->count() || target >= static_cast<int>(m_registered.names.size())) {
    plat::Beep();
    return;
  }
  // The selection follows the moved name, so the comment already shown still matches it; signals
  // are blocked so no header is reread.
  std::swap(m_registered.names[row], m_registered.names[target]);
  lst_Main->blockSignals(true);
  lst_Main->item(row)->setText(plat::ToQString(m_registered.names[row]));
  lst_Main->item(target)->setText(plat::ToQString(m_registered.names[target]));
  lst_Main->setCurrentRow(target);
  lst_Main->blockSignals(false);
  // Marked dirty instead of saved; the save happens on a view switch or on close.
  m_listDirty = 1;
}

// Only the all view saves. The dirty mark is cleared even after a failed write, so the failure is
// warned once.
void TfrmMacroRun::SaveList() {
  if (!m_allMode) return;
  if (SaveMacroList(AppFilePath(kMacroListFile), m_registered) != 0) Warn(u"書き込みに失敗しました。");
  m_listDirty = 0;
}

// Drops the filter snapshot and writes any pending reorder.
void TfrmMacroRun::FormClose() {
  if (m_closed) return;
  m_closed = true;
  m_extract.reset();
  if (m_listDirty) SaveList();
}

// The save happens before the base class closes the dialog.
void TfrmMacroRun::done(int r) {
  FormClose();
  QDialog::done(r);
}

// Returns a row valid for m_registered in the all view, or -1 after a warning.
int TfrmMacroRun::RegisteredRow() {
  if (!m_allMode) {
    Warn(u"マクロリストでありません。");
    return -1;
  }
  const int row = lst_Main->currentRow();
  if (row < 0 || row >= static_cast<int>(m_registered.names.size())) {
    Warn(u"マクロを選択してください。");
    return -1;
  }
  return row;
}

// Hands one slot's run-list file to RenameInRunList; a slot without a file returns 0. Delete
// passes a null newName.
int TfrmMacroRun::RemoveFromRunLists(int slot, const std::u16string& name, const std::u16string* newName) {
  const std::u16string path = RunListPath(slot);
  if (path.empty()) return 0;
  return RenameInRunList(path, name, newName);
}

void TfrmMacroRun::mnusDelClick() {
  const int row = RegisteredRow();
  if (row < 0) return;
  // Returns when the user answers anything but Yes.
  if (AskNo(u"選択中のマクロを削除します。\nよろしいですか？")) return;
  const std::u16string name = m_registered.names[row];
  // The plain-name check keeps the delete inside the build folder.
  if (IsPlainMacroName(name, kNameMax)) plat::DeleteFile(AppFilePath(u"build/" + name + u".kmc"));
  m_registered.names.erase(m_registered.names.begin() + row);
  ShowNames(m_registered.names);
  txt_Comment->clear();
  // Deletes are saved at once rather than marked dirty.
  SaveList();
  // The name is taken out of every run list, and the user keys forget it.
  RenameInRunLists([this](int slot) { return RunListFile(slot); }, name, nullptr);
  if (CMyGlobal* g = Global()) ForgetUserKeyMacro(*g, name);
  // Tells the caller that menus built from these lists need rebuilding.
  m_listsChanged = 1;
}

void TfrmMacroRun::mnusChgNameClick() {
  const int row = RegisteredRow();
  if (row < 0) return;
  const std::u16string old = m_registered.names[row];
  std::u16string typed = old;
  // A refused name reopens the input with the typed text kept, until it is accepted or cancelled.
  for (;;) {
    TfrmInput input(this);
    input.Setup(TfrmInput::ModeName, u"マクロ名", 30, typed.c_str());
    RunDialog(input);
    if (input.GetResult() != 1) return;
    typed = input.GetText();
    // An unchanged name, or a cancel, ends without any change.
    if (typed == old) return;
    if (plat::StrICmpAscii(typed, old) == 0) break;  // only the letter case changes
    // An empty name is refused and the input reopens.
    if (typed.empty()) {
      Warn(u"名前を入力してください。");
      continue;
    }
    // A name already in the list is refused and the input reopens.
    if (FindMacroName(m_registered.names, typed) >= 0) {
      Warn(u"既に登録された名前です。");
      continue;
    }
    break;
  }
  // The compiled file follows the name; on this system a change of case is a different file name.
  if (IsPlainMacroName(old, kNameMax) && IsPlainMacroName(typed, kNameMax)) RenameCompiledMacro(old, typed);
  // The list entry and the widget row both take the new name; signals are blocked so the header is
  // not reread.
  m_registered.names[row] = typed;
  lst_Main->blockSignals(true);
  lst_Main->item(row)->setText(plat::ToQString(typed));
  lst_Main->blockSignals(false);
  SaveList();
  // Run lists are updated to the new name after the list file is saved.
  RenameInRunLists([this](int slot) { return RunListFile(slot); }, old, &typed);
  // User keys name the macro by its text: a change of case must reach them too, since the
  // compiled file now has the new case.
  if (CMyGlobal* g = Global()) g->RegisterUserKeyMacro(old.c_str(), typed.c_str());
  m_listsChanged = 1;
}

// ---- switching lists ----

void TfrmMacroRun::SetListControls(bool all, bool extract) {
  // The all view allows adding, reordering, renaming and deleting. The filtered view shows the
  // filter box. A run-list view shows only the edit button. Adding to a run list needs the all or
  // the filtered view.
  cmd_AddonAdd->setVisible(all);
  txt_Sel->setVisible(extract);
  cmd_RunListEdit->setVisible(!all && !extract);
  cmd_RunListAdd->setEnabled(all || extract);
  for (QWidget* w : {static_cast<QWidget*>(btn_ListUp), static_cast<QWidget*>(btn_ListDown)}) w->setEnabled(all);
  mnusChgName->setEnabled(all);
  mnusDel->setEnabled(all);
}

void TfrmMacroRun::cmd_SelRunListChange() {
  // A pending reorder is saved first, because the registered list may be reloaded from the file
  // below.
  if (m_listDirty) SaveList();
  const int entry = cmd_SelRunList->currentIndex();
  m_allMode = entry == 0;
  m_extractMode = entry == 1;
  if (entry <= 1) {
    MacroNameList list;
    const std::u16string path = AppFilePath(kMacroListFile);
    // When the reload fails, the names already in memory stay.
    if (plat::FileExists(path) && LoadMacroList(path, list) == 0) m_registered = list;
    ShowNames(m_registered.names);
    if (m_extractMode) {
      // The filter works on a snapshot taken here; the filter box is cleared with signals blocked
      // so it does not filter an empty text twice.
      m_extract = std::make_unique<MacroNameList>(m_registered);
      txt_Sel->blockSignals(true);
      txt_Sel->clear();
      txt_Sel->blockSignals(false);
      txt_Sel->setFocus();
    }
  } else {
    // A run-list view reads one name per line; a missing or unreadable file shows an empty list.
    CMyLine lines(2048);
    const std::u16string path = RunListPath(ShownSlot());
    std::vector<std::u16string> names;
    if (!path.empty() && plat::FileExists(path) && lines.LoadFromFile(path) >= 0)
      for (int i = 0; i < lines.GetCount(); ++i) names.emplace_back(plat::View(lines.GetString(i)));
    ShowNames(names);
  }
  SetListControls(m_allMode, m_extractMode);
  txt_Comment->clear();
}

// Matches are case-insensitive substrings in snapshot order, so "ab" keeps "xAby", and an empty
// filter shows every name.
void TfrmMacroRun::txt_SelChange() {
  if (!m_extractMode || !m_extract) return;
  const std::u16string filter = txt_Sel->text().toStdU16String();
  std::vector<std::u16string> shown;
  for (const std::u16string& n : m_extract->names)
    if (filter.empty() || CMyGlobal::FindTextNoCase(0, n.c_str(), filter.c_str()) >= 0) shown.push_back(n);
  ShowNames(shown);
}

// ---- run lists ----

void TfrmMacroRun::cmd_RunListEditClick() {
  // Uses the shown run list, or else the add target; the slot must be 0 to 9 and have a file.
  int slot = ShownSlot();
  if (slot < 0) slot = m_target;
  if (slot < 0 || slot >= 10 || RunListPath(slot).empty()) {
    Warn(u"対象がありません。");
    return;
  }
  TfrmList list(this);
  // Tests reach the list dialog's nested pick through this dialog's runner.
  list.SetDialogRunner(m_runner);
  list.SetTexts(u"マクロ実行リストの編集", (std::u16string(kEditTitles[slot]) + u"のマクロ実行リストを編集します。").c_str(),
                nullptr);
  // Loader 0 reads the run-list file form, while loader 1 below reads the macro list file for
  // picking.
  list.LoadListFile(RunListPath(slot), 0);
  // Delete mode 1 with reordering, and no action mode.
  list.SetButtonMode(1, 1, 0);
  // Adds are picked from the registered names, with at most kRunListMax items and duplicates set
  // to 0.
  list.EnableAdd(AppFilePath(kMacroListFile), u"マクロ一覧", u"マクロを選択します。", 1, kRunListMax, 0);
  RunDialog(list);
  // When the list was saved, the caller is told that lists changed, and any view other than entry
  // 0 is reloaded.
  if (list.GetListSaved()) {
    m_listsChanged = 1;
    if (cmd_SelRunList->currentIndex() != 0) cmd_SelRunListChange();
  }
}

int TfrmMacroRun::AddToRunList(int slot) {
  if (lst_Main->currentRow() < 0) {
    Warn(u"マクロを選択してください。");
    return -1;
  }
  const std::u16string path = RunListPath(slot);
  if (path.empty()) {
    Warn(u"設定先がありません。");
    return -1;
  }
  CMyLine lines(2048);
  // A missing file starts an empty list, which SaveToFile creates.
  if (plat::FileExists(path)) lines.LoadFromFile(path);
  if (lines.GetCount() >= kRunListMax) {
    Warn(u"これ以上追加することは出来ません。");
    return -1;
  }
  const std::u16string name = SelectedName();
  for (int i = 0; i < lines.GetCount(); ++i) {
    // The duplicate test ignores ASCII letter case.
    if (plat::StrICmpAscii(plat::View(lines.GetString(i)), name) == 0) {
      Warn(u"既に登録されています。");
      return -1;
    }
  }
  // The name is appended at the end of the list.
  lines.SetString(lines.GetCount(), name.c_str());
  if (lines.SaveToFile(path) < 0) {
    Warn(u"書き込みに失敗しました。");
    return -1;
  }
  m_listsChanged = 1;
  return 0;
}

void TfrmMacroRun::cmd_RunListAddClick() {
  if (AddToRunList(m_target) != 0) return;
  // Closes after a successful add, without a run request.
  m_runRequested = 0;
  reject();
}

void TfrmMacroRun::cmd_AddonAddClick() {
  CMyLine files(2048);
  const std::vector<std::u16string> entries = plat::ListFolder(AppFilePath(u"macro"));
  int looked = 0;
  for (const std::u16string& entry : entries) {
    // At most 10000 folder entries are examined.
    if (++looked > 10000) break;
    // Keeps names ending in .ksm in any ASCII case, but skips the bare ".ksm" and entries over 30
    // characters; "foo.ksm" becomes "foo".
    if (entry.size() <= 4 || plat::StrICmpAscii(std::u16string_view(entry).substr(entry.size() - 4), u".ksm") != 0)
      continue;
    if (entry.size() > 30) continue;
    files.SetString(files.GetCount(), entry.substr(0, entry.size() - 4).c_str());
  }
  TfrmList pick(this);
  pick.SetTexts(u"ADDONマクロ追加", u"追加するADDONマクロを選択します。", nullptr);
  // The picker shows this local list and never deletes it.
  pick.SetLines(&files);
  RunDialog(pick);
  // When nothing is picked, nothing happens.
  if (pick.GetSelectedIndex() < 0) return;
  const std::u16string file = pick.GetItem(pick.GetSelectedIndex());

  TfrmInput input(this);
  // The macro name defaults to the picked file name.
  input.Setup(TfrmInput::ModeName, u"マクロ名", 30, file.c_str());
  RunDialog(input);
  if (input.GetResult() != 1) return;
  const std::u16string name = input.GetText();
  const int existing = FindMacroName(m_registered.names, name);
  // A taken name is overwritten only after a Yes.
  if (existing >= 0 && AskNo(u"重複してます。上書きします。よろしいですか？")) return;
  // Compiling as an addon sets no -R flag and uses the picked source file.
  m_sourcePath = AppFilePath(u"macro/" + file + u".ksm");
  if (Compile(name, 1) != 0) return;
  // A new name is appended; an existing one is replaced in place.
  int row = existing;
  if (row < 0) {
    m_registered.names.push_back(name);
    row = static_cast<int>(m_registered.names.size()) - 1;
  } else {
    m_registered.names[row] = name;
  }
  ShowNames(m_registered.names);
  // The list is saved at once, and the row is selected so its header is shown.
  SaveList();
  SelectMacro(row);
}
