// The macro menu of the book window and the run-list menus of the other menus: the macro items
// read from the ten run-list files, the run-list editor, the list data files that macros use, the
// registration tool and the button edit mode.
#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

#include "core/global.h"
#include "core/line.h"
#include "core/paths.h"
#include "dialogs/input_dialog.h"
#include "macrocommon/macro_list.h"
#include "objects/core/obj.h"
#include "macroruntime/ui/kavmacro_run.h"
#include "mainwin/book_window/book_grid.h"
#include "book/core_util.h"
#include "macroruntime/ui/frm_book_macro_edit.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/dialogs/frm_list.h"
#include "mainwin/start/frm_main.h"
#include "mainwin/book_window/menu_items.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"
#include "platform/ui/qstring_text.h"

namespace {

using mainwin_core::Warn;
using menu_items::Add;

// The run-list editor's targets in the order offered; row n edits slot MacroListMenuIndex(n).
const char16_t* const kTargets[10] = {u"メインメニュー（編集）",
                                      u"メインメニュー（検索）",
                                      u"メインメニュー（データ）",
                                      u"メインメニュー（マクロ）",
                                      u"右クリックメニュー（セル選択中）",
                                      u"右クリックメニュー（列選択中）",
                                      u"右クリックメニュー（行選択中）",
                                      u"右クリックメニュー（全体選択中）",
                                      u"右クリックメニュー（コピー）",
                                      u"右クリックメニュー（貼り付け）"};

}  // namespace

// Adds the run item to a run-list menu and registers that menu under its slot. Each time the menu
// opens, the list is rebuilt from the slot's file. The lambda reads m_runListMenus[slot] and
// m_runListFirst[slot] at show time, so values set after this call (such as AddRunListMenu's first
// index) are the ones used.
void TfrmData::AddRunListItem(QMenu* menu, int slot, const char* name) {
  // Only slot 0, the macro menu's own list, gets the caption with "の".
  Add(menu, name, slot == 0 ? "マクロの実行・リスト追加(&M)..." : "マクロ実行・リスト追加(&M)...",
      [this, slot] { mnuMacroRunClick(slot); });
  m_runListMenus[slot] = menu;
  connect(menu, &QMenu::aboutToShow, this, [this, slot] {
    BuildRunListMenu(slot, m_runListMenus[slot], m_runListFirst[slot]);
  });
}

// Creates a sub-menu whose first two entries are fixed: the run item and a separator. The items
// read from the slot's run-list file follow them.
QMenu* TfrmData::AddRunListMenu(QMenu* parent, int slot, const char* name, const char* caption) {
  QMenu* sub = menu_items::Sub(parent, name, caption);
  // Only slot 0's run item gets an object name, so that item alone can be found by name.
  AddRunListItem(sub, slot, slot == 0 ? "mnuMacroMainRun" : "");
  sub->addSeparator();
  // Indices 0 and 1 hold the run item and the separator. BuildRunListMenu therefore clears and
  // refills from index 2 and leaves the fixed entries in place.
  m_runListFirst[slot] = 2;
  return sub;
}

void TfrmData::BuildMacroMenu() {
  QMenu* macro = menuBar()->addMenu(QStringLiteral("マクロ(&M)"));
  macro->setObjectName(QStringLiteral("mnuMacro"));
  Add(macro, "mnuMacroAdd", "マクロの登録(&A)...", [this] { mnuMacroAddClick(); });
  // Slot 0 is this menu's run list. The edit and data menus use slots 5 and 7.
  AddRunListMenu(macro, 0, "mnuMacroList", "マクロ実行(&R)...");
  Add(macro, "mnuMacroListEdit", "マクロ実行リスト編集...", [this] { mnuMacroListEditClick(); });
  macro->addSeparator();
  // The check mark is not kept here: mnuMacroClick sets it from the object layer each time the
  // menu opens.
  QAction* mode = Add(macro, "mnuMacroModeBtnEdit", "ボタン編集モード(&M)", [this] { mnuMacroModeBtnEditClick(); });
  mode->setCheckable(true);
  // Only clears the built flags. Each run-list menu reads its file again the next time it opens.
  Add(macro, "mnuMacroInRedraw", "マクロ登録更新の反映(&U)", [this] { InvalidateRunListMenus(); });
  QMenu* data = menu_items::Sub(macro, "mnuMacroListData", "リストデータ編集(&L)");
  Add(data, "mnuMacroListDataNew", "新規追加(&N)...", [this] { mnuMacroListDataNewClick(); });
  Add(data, "mnuMacroListDataEdit", "編集(&E)...", [this] { mnuMacroListDataEditClick(0); });
  Add(data, "mnuMacroListDataDel", "削除(&D)...", [this] { mnuMacroListDataEditClick(1); });
  macro->addSeparator();
  Add(macro, "mnuMacroBookEdit", "ブックマクロ編集(&E)...", [this] { mnuMacroBookEditClick(); })
      ->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));
  Add(macro, "mnuMacroBookRun", "ブックマクロ実行(&B)...", [this] { RunBookMacro(0); })
      ->setShortcut(QKeySequence(Qt::Key_F6));
  Add(macro, "mnuMacroBooKyoka", "外部ブックマクロの実行許可(&K)", [this] { mnuMacroBooKyokaClick(); });
  Add(macro, "mnuMacroListReView", "QuitList画面の再描画(&V)", [this] { mnuMacroListReViewClick(); })
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  // This connection is in addition to the sub-menu's own aboutToShow. Both calls end in
  // BuildRunListMenu, and its built flag keeps the file from being read twice.
  connect(macro, &QMenu::aboutToShow, this, &TfrmData::mnuMacroClick);
  // Reached only through their keys.
  QAction* shortcutRun = new QAction(QStringLiteral("マクロのショートカット実行(&S)"), this);
  shortcutRun->setObjectName(QStringLiteral("mnuMacroStRun"));
  shortcutRun->setShortcut(QKeySequence(Qt::Key_F5));
  connect(shortcutRun, &QAction::triggered, this, [this] { mnuMacroStRunClick(); });
  addAction(shortcutRun);
  QAction* dialogRun = new QAction(QStringLiteral("マクロの実行ショートカット..."), this);
  dialogRun->setObjectName(QStringLiteral("mnuMacroRun"));
  dialogRun->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  connect(dialogRun, &QAction::triggered, this, [this] { mnuMacroRunClick(-1); });
  addAction(dialogRun);
}

// Runs when the macro menu opens. It syncs the edit-mode check with the object layer, then fills
// slot 0's list so the run sub-menu is ready before it is hovered.
void TfrmData::mnuMacroClick() {
  // The action is looked up by its exact caption, mnemonic included. Renaming the item in
  // BuildMacroMenu without changing this caption would leave the check mark stale.
  if (QAction* mode = FindMenuAction(QStringLiteral("ボタン編集モード(&M)"))) mode->setChecked(CMyObj::GetButtonEditMode() == 1);
  BuildRunListMenu(0, m_runListMenus[0], m_runListFirst[0]);
}

// Nothing is rebuilt here. The work is deferred to the next aboutToShow of each menu.
void TfrmData::InvalidateRunListMenus() {
  for (uint8_t& built : m_runListBuilt) built = 0;
}

// Returns at once for a slot outside 0–9, a null menu, or a slot already built. Otherwise every
// action from index first onwards is removed before the file is read again.
void TfrmData::BuildRunListMenu(int slot, QMenu* menu, int first) {
  if (slot < 0 || slot >= 10 || !menu || m_runListBuilt[slot]) return;
  const QList<QAction*> items = menu->actions();
  for (int i = first; i < items.size(); ++i) {
    menu->removeAction(items[i]);
    // The removed action is deleted once control returns to the event loop rather than inside this
    // handler, which may be running during the menu's aboutToShow.
    items[i]->deleteLater();
  }
  CMyGlobal* global = m_main->Global();
  // With no global object, or no file name for the slot, the path stays empty and the menu keeps
  // only its fixed items.
  const std::u16string file = global ? std::u16string(plat::View(global->GetMacroListFileName(slot))) : u"";
  const std::u16string path = file.empty() ? file : AppFilePath(file);
  // On a missing or unreadable file the built flag stays 0. The old items are already gone, so the
  // menu shows only its fixed entries and the next open tries the file again.
  if (path.empty() || !plat::FileExists(path)) return;
  CMyLine lines(2048);
  if (lines.LoadFromFile(path) < 0) return;
  // Each line of the file becomes one item whose caption is the macro name. The name is captured
  // by value, so it outlives this call.
  for (int i = 0; i < lines.GetCount(); ++i) {
    const std::u16string name(plat::View(lines.GetString(i)));
    QAction* item = menu->addAction(plat::ToQString(name));
    connect(item, &QAction::triggered, this, [this, name] {
      // The length is checked when the item is clicked, not when the list is built. A 31-character
      // line still appears in the menu, but clicking it only warns.
      if (name.size() > 30) {
        Warn(u"マクロ名が長すぎます。");
        return;
      }
      RunMacro(name.c_str(), 0, -1);
    });
  }
  m_runListBuilt[slot] = 1;
}

// Checks that the registration tool's file exists, then starts the tool. A start failure is
// reported with a warning.
void TfrmData::mnuMacroAddClick() {
  const std::u16string tool = KavMacroPath();
  if (!plat::FileExists(tool)) {
    Warn(u"ファイルが見付かりません。");
    return;
  }
  // The tool runs on its own with its registration window; nothing is waited for.
  if (!StartKavMacroDetached()) Warn(u"実行に失敗しました。");
}

void TfrmData::mnuMacroModeBtnEditClick() {
  // The object layer keeps the switch: it decides how macro buttons react.
  CMyObj::SetButtonEditMode(CMyObj::GetButtonEditMode() ? 0 : 1);
  if (QAction* mode = FindMenuAction(QStringLiteral("ボタン編集モード(&M)"))) mode->setChecked(CMyObj::GetButtonEditMode() == 1);
  // The grid is repainted so macro buttons drawn on it reflect the new mode.
  RepaintGrid(0);
}

// Runs two dialogs in turn. The first picks one of the ten targets. MacroListMenuIndex maps that
// row to a slot, and a negative slot ends the command. The second edits that slot's file, with new
// entries added from the macro list file.
void TfrmData::mnuMacroListEditClick() {
  CMyLine targets(2048);
  // Passing GetCount() as the index appends, so rows keep kTargets' order.
  for (const char16_t* t : kTargets) targets.SetString(targets.GetCount(), t);
  TfrmList choose(this);
  choose.SetTexts(u"マクロ実行リスト", u"マクロ実行リストの編集先を選択してください。", nullptr);
  choose.SetLines(&targets);
  RunMacroDialog(choose);
  const int row = choose.GetSelectedIndex();
  const int slot = CMyGlobal::MacroListMenuIndex(row);
  CMyGlobal* global = m_main->Global();
  if (slot < 0 || !global) return;
  const std::u16string file(plat::View(global->GetMacroListFileName(slot)));
  TfrmList edit(this);
  edit.SetDialogRunner(m_macroRunner);
  std::u16string prompt = u"『";
  prompt += kTargets[row];
  prompt += u"』のマクロ実行リストを編集します。";
  edit.SetTexts(u"マクロ実行リスト編集", prompt.c_str(), nullptr);
  edit.LoadListFile(AppFilePath(file), 0);
  edit.SetButtonMode(1, 1, 0);
  edit.EnableAdd(AppFilePath(kMacroListFile), u"マクロ一覧", u"マクロを選択します。", 1, 20, 0);
  RunMacroDialog(edit);
  // The menus are invalidated only when the editor reports a save, so cancelling leaves them
  // unchanged.
  if (edit.GetListSaved() == 1) InvalidateRunListMenus();
}

// Asks for a name of at most 30 characters and turns it into "list_data/<name>.lst". That file is
// created or overwritten through the list-data editor.
void TfrmData::mnuMacroListDataNewClick() {
  TfrmInput input(this);
  input.Setup(TfrmInput::ModeName, u"リストファイル追加", 30);
  RunMacroDialog(input);
  if (input.GetResult() != 1) return;
  std::u16string name = input.GetText();
  // The name becomes a file of "list_data": its extension is always ".lst".
  const size_t dot = name.rfind(u'.');
  // Everything from the last dot on is dropped. "a.b.txt" becomes "a.b", which is saved as
  // "a.b.lst".
  if (dot != std::u16string::npos) name.erase(dot);
  // An empty name, a name with "/", "\" or ":", or a name containing ".." is refused. This keeps
  // the file inside list_data.
  if (name.empty() || name.find_first_of(u"/\\:") != std::u16string::npos || name.find(u"..") != std::u16string::npos) {
    Warn(u"ファイル名が長すぎます。");
    return;
  }
  const std::u16string folder = AppFilePath(u"list_data");
  // The list_data folder is created on first use.
  if (!folder.empty() && !plat::FolderExists(folder)) plat::MakeFolders(folder);
  const std::u16string path = AppFilePath(u"list_data/" + name + u".lst");
  if (path.empty()) return;
  if (plat::FolderExists(path)) {
    Warn(u"フォルダのため指定できません。");
    return;
  }
  // An existing file is overwritten only on an explicit Yes. No is the default button.
  if (plat::FileExists(path) &&
      plat::ShowMessage(u"既にファイルが存在します。\n上書きしてよろしいですか？", plat::kCaptionConfirm,
                        plat::PromptIcon::Warning, plat::PromptButtons::YesNo, plat::IDNO) != plat::IDYES)
    return;
  EditListDataFile(path);
}

// Tag 0 opens the chosen .lst file in the editor and tag 1 deletes it. The file is chosen from the
// names in list_data that end in ".lst" and have more than four characters, so a bare ".lst" is
// skipped.
void TfrmData::mnuMacroListDataEditClick(int tag) {
  CMyLine names(2048);
  for (const std::u16string& entry : plat::ListFolder(AppFilePath(u"list_data"))) {
    if (entry.size() > 4 && entry.compare(entry.size() - 4, 4, u".lst") == 0) names.SetString(names.GetCount(), entry.c_str());
  }
  TfrmList choose(this);
  choose.SetTexts(u"リストファイル選択",
                  tag == 0 ? u"編集するリストファイルを選択します。" : u"削除するリストファイルを選択します。", nullptr);
  choose.SetLines(&names);
  RunMacroDialog(choose);
  if (choose.GetSelectedIndex() < 0) return;
  const std::u16string name = choose.GetItem(choose.GetSelectedIndex());
  // Names of 35 characters or more are refused before any path is built.
  if (name.empty() || name.size() >= 35) {
    Warn(u"ファイル名が長すぎます。");
    return;
  }
  const std::u16string path = AppFilePath(u"list_data/" + name);
  if (path.empty()) return;
  if (tag == 1) {
    // The file is deleted only on Yes. No is the default, and the command ends either way without
    // opening the editor.
    if (plat::ShowMessage(u"ファイル(" + name + u")を削除します。\nよろしいですか？", plat::kCaptionConfirm,
                          plat::PromptIcon::Warning, plat::PromptButtons::YesNo, plat::IDNO) == plat::IDYES)
      plat::DeleteFile(path);
    return;
  }
  EditListDataFile(path);
}

// Returns 0 in every case. The list editor itself loads and saves the file at path.
int TfrmData::EditListDataFile(const std::u16string& path) {
  TfrmList list(this);
  list.SetDialogRunner(m_macroRunner);
  list.SetTexts(u"リストデータ編集", u"リスト($F)データを編集します。", nullptr);
  list.SetButtonMode(1, 1, 0);
  list.LoadListFile(path, 0);
  list.EnableEdit(u"リストデータ編集", 50, 200, 1);
  RunMacroDialog(list);
  return 0;
}

void TfrmData::mnuMacroBookEditClick() {
  if (!m_book) return;
  // The book's own macro lines are used when present. Otherwise the core is asked for the lines of
  // this book number.
  CMyLine* lines = m_book->macroLines ? m_book->macroLines : m_main->Core().GetBookMacroLines(m_bookNo);
  if (!lines) {
    Warn(u"ブックマクロの作成に失敗しました。");
    return;
  }
  TfrmBookMacroEdit editor(this, m_main->Global());
  editor.SetLines(lines);
  RunMacroDialog(editor);
  // The book is marked modified only when the editor reports an update.
  if (editor.GetUpdated() == 1) SetModifiedMark(1);
}
