// The grid's context menus: the cell menu, the column header menu, the row header menu and the
// whole-sheet menu. A menu is built and prepared in GridPopupFor and only shown in ShowGridPopup,
// so tests can trigger its items without a blocking menu loop.
#include <QAction>
#include <QMenu>
#include <QTabBar>
#include <functional>
#include <string>

#include "core/db.h"
#include "gridview/kav_draw.h"
#include "mainwin/book_window/book_grid.h"
#include "book/main_core.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/frm_data_obj.h"
#include "mainwin/book_window/frm_data_grid.h"
#include "mainwin/start/frm_main.h"
#include "mainwin/book_window/menu_items.h"
#include "platform/base/clipboard.h"
#include "platform/base/prompt.h"

namespace {

using menu_items::Add;
using menu_items::AddTagged;
using menu_items::Sub;
using menu_items::TagItem;

// The number on each entry is the tag that the text-copy handler mnusCellCopyClick receives.
const TagItem kTextCopies[] = {
    {"mnusCopyTextTab", 1, "TAB区切-データに『改行』がある時、『”』で囲む"},
    {"mnusCopyTextTabDbl", 2, "TAB区切-全て『”』で囲む"},
    {"mnusCopyTextTabNone", 3, "TAB区切-『”』の囲み無し"},
    {"mnusCopyTextTabRetDbl", 4, "TAB区切-データに『改行』『”』がある時、『”』で囲む"},
    {"mnusCopyTextCSV", 10, "カンマ区切"},
    {"mnusCopyTextCSVDbl", 12, "カンマ区切(ダブルコーテーションで囲む)"},
    {"mnusCopyTextCSVSgl", 17, "カンマ区切(シングルコーテーションで囲む)"},
};

// Each entry's tag selects a parsing mode in mnusPasteClick.
const TagItem kTextPastes[] = {
    {"mnusPasteTextTab", kPasteTabByOption, "TAB区切(&T)"},
    {"mnusPasteTextRotation", kPasteTabTransposed, "TAB区切-行列を入れ替えて貼り付け(&R)"},
    {"mnusPasteTextCSV", kPasteComma, "カンマ区切(&C)"},
    {"mnusPasteTextNoRet", kPasteTabNoQuotes, "TAB区切-『”』を文字として貼り付け(&N)"},
    {"mnusPasteTextRetOnly", kPasteTabBreakFields, "TAB区切-『改行』を含む『”』の囲みのみ解釈(&B)"},
    {"mnusPasteText", kPasteTabCommaQuotes, "TAB区切-『”』の囲みを解釈(&D)"},
};

// Tags 0 and 1 insert cells and tags 10 and 11 delete them. The low digit chooses the direction (0
// for rows down or up, 1 for columns right or left).
const TagItem kShifts[] = {
    {"mnusAreaInsRow", 0, "セル挿入-下へシフト(&I)"},
    {"mnusAreaInsCol", 1, "セル挿入-右へシフト(&R)"},
    {"mnusAreaDelRow", 10, "セル削除-上へシフト(&U)"},
    {"mnusAreaDelCol", 11, "セル削除-左へシフト(&L)"},
};

// The tag passed to mnusRowRecIns sets the insert variant: 3 is a normal insert, 2 inserts without
// horizontal rules and 0 inserts a blank row.
const TagItem kRowInserts[] = {
    {"mnusRowRecIns", 3, "行挿入(&I)"},
    {"mnusRowRecInsNoKeisen", 2, "行挿入-横罫線なし(&K)"},
    {"mnusRowRecInsSpc", 0, "空白行の挿入(&S)"},
};

}  // namespace

// The menus are built once per window; a non-null popRightDet shows they already exist, so later
// calls return at once.
void TfrmData::BuildGridPopups() {
  if (popRightDet) return;
  auto menu = [this](const char* name) {
    QMenu* m = new QMenu(this);
    m->setObjectName(QString::fromUtf8(name));
    return m;
  };
  // Cut, copy and paste open every menu; the cut and copy of whole rows and columns mark them
  // for the insert-copied items.
  auto clipItems = [this](QMenu* m, const char* prefix, std::function<void(int)> copy) {
    const std::string p(prefix);
    Add(m, (p + "Cut").c_str(), "切り取り(&T)", [copy] { copy(1); });
    Add(m, (p + "Copy").c_str(), "コピー(&C)", [copy] { copy(0); });
    Add(m, (p + "Paste").c_str(), "貼り付け(&P)", [this] { mnusPasteClick(kPastePlain); });
  };

  popRightDet = menu("popRightDet");
  // In the cell menu, cut goes through the column copy handler with 1, while copy goes through
  // mnusCellCopyClick with tag 0.
  clipItems(popRightDet, "mnusCell", [this](int cut) {
    if (cut) mnusColCopyClick(1);
    else mnusCellCopyClick(0);
  });
  // The text copy and paste variants, each list after its run-list entry.
  QMenu* copies = Sub(popRightDet, "mnusCellTextCopy", "テキストコピー");
  AddRunListItem(copies, 8, "mnusCopyMacroRun");
  copies->addSeparator();
  AddTagged(copies, kTextCopies, [this](int tag) { mnusCellCopyClick(tag); });
  copies->addSeparator();
  QMenu* pastes = Sub(popRightDet, "mnusCellTextPaste", "テキスト貼り付け");
  AddRunListItem(pastes, 9, "mnusPasteMacroRun");
  pastes->addSeparator();
  AddTagged(pastes, kTextPastes, [this](int tag) { mnusPasteClick(tag); });
  pastes->addSeparator();
  // The action counts are taken after the fixed items and the trailing separator. GridPopupFor
  // hands them to BuildRunListMenu for slots 8 and 9 each time the cell menu is prepared.
  m_runListFirst[8] = int(copies->actions().size());
  m_runListFirst[9] = int(pastes->actions().size());
  popRightDet->addSeparator();
  Add(popRightDet, "mnusDataDetail", "データ詳細(&I)...", [this] { mnusDataDetailClick(); });
  Add(popRightDet, "mnusClear", "クリア(&D)", [this] { mnusClearClick(); });
  popRightDet->addSeparator();
  AddTagged(popRightDet, kShifts, [this](int tag) { mnusAreaInsRowClick(tag); });
  popRightDet->addSeparator();
  Add(popRightDet, "mnusCellSheetMove", "シート移動(セル内容のシート名)", [this] { mnusCellSheetMoveClick(); });
  Add(popRightDet, "mnusCardFieldSel", "カードフィールド設定...", [this] { mnusCardFieldSelClick(); });
  popRightDet->addSeparator();
  AddRunListMenu(popRightDet, 1, "mnusMacro", "マクロ実行(&M)");

  popRightCol = menu("popRightCol");
  clipItems(popRightCol, "mnusCol", [this](int cut) { mnusColCopyClick(cut); });
  mnusColInsPaste = Add(popRightCol, "mnusColInsPaste", "コピーした列の挿入(&E)",
                         [this] { mnusColInsPasteClick(); });
  popRightCol->addSeparator();
  Add(popRightCol, "mnusColInsCol", "列挿入(&I)", [this] { mnusColInsColClick(0); });
  Add(popRightCol, "mnusColInsColSpc", "空白列の挿入(&S)", [this] { mnusColInsColClick(1); });
  Add(popRightCol, "mnusColDelCol", "列削除(&D)", [this] { mnusColDelColClick(); });
  Add(popRightCol, "mnusAllClearText", "クリア(&L)", [this] { mnusClearClick(); });
  popRightCol->addSeparator();
  Add(popRightCol, "mnusColFilter", "フィルタ条件指定(&F)...", [this] { OpenFilterDialog(0); });
  mnusColFilterClear = Add(popRightCol, "mnusColFilterClear", "対象列のフィルタ解除(&K)",
                            [this] { mnusColFilterClearClick(); });
  popRightCol->addSeparator();
  AddRunListMenu(popRightCol, 2, "mnusMacroListCol", "マクロ実行(&M)");

  popRightRow = menu("popRightRow");
  clipItems(popRightRow, "mnusRow", [this](int cut) { mnusRowCopyClick(cut); });
  mnusRowInsPaste = Add(popRightRow, "mnusRowInsPaste", "コピーした行の挿入(&E)",
                         [this] { mnusRowInsPasteClick(); });
  popRightRow->addSeparator();
  AddTagged(popRightRow, kRowInserts, [this](int tag) { mnusRowRecInsClick(tag); });
  Add(popRightRow, "mnusRowRecDel", "行削除(&D)", [this] { mnusRowRecDelClick(); });
  Add(popRightRow, "mnusRowClearText", "クリア(&L)", [this] { mnusClearClick(); });
  popRightRow->addSeparator();
  Add(popRightRow, "mnusRowDefHeight", "行の高さを自動調整(&H)", [this] { mnusRowDefHeightClick(); });
  popRightRow->addSeparator();
  AddRunListMenu(popRightRow, 3, "mnusMacroListRow", "マクロ実行(&M)");

  popRightAll = menu("popRightAll");
  // The whole-sheet menu reuses the column copy handler for its cut and copy.
  clipItems(popRightAll, "mnusAll", [this](int cut) { mnusColCopyClick(cut); });
  Add(popRightAll, "mnusAllClear", "クリア(&D)", [this] { mnusClearClick(); });
  Add(popRightAll, "mnusAllDel", "全データ削除(&A)", [this] { mnusAllDelClick(); });
  popRightAll->addSeparator();
  Add(popRightAll, "mnusTabNameCopy", "シート名のコピー(&N)", [this] { mnusTabNameCopyClick(); });
  popRightAll->addSeparator();
  AddRunListMenu(popRightAll, 4, "mnusMacroListAll", "マクロ実行(&M)");
  // AddRowColumnTools runs only after all four menus exist.
  AddRowColumnTools();
}

// The insert-copied item is offered while a copy exists; it works only from whole columns
// (rows) onto whole columns (rows).
void TfrmData::PrepareInsertCopied(QAction* item, int columns) {
  // The copy source comes from the shared core and may belong to another book window. The item
  // reads as "cut" only when that source is this window's own db and it carries a cut mark.
  CMyDB* source = m_main->Core().GetCopySource();
  item->setVisible(source != nullptr);
  const bool cut = source && source == m_db && source->IsCutMark();
  if (columns) item->setText(cut ? QStringLiteral("切り取った列の挿入(&E)") : QStringLiteral("コピーした列の挿入(&E)"));
  else item->setText(cut ? QStringLiteral("切り取った行の挿入(&E)") : QStringLiteral("コピーした行の挿入(&E)"));
  int kind = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The item is enabled only when the copy mark's kind matches the menu (columns or rows) and the
  // grid's current selection is of the same kind. For example, after copying columns, a row
  // selection shows the row item but leaves it disabled.
  const bool marked = source && source->GetCopyMark(&kind, &x1, &y1, &x2, &y2) &&
                      kind == (columns ? kSelColumns : kSelRows);
  item->setEnabled(marked && m_grid->View().GetSelectionKind() == (columns ? kViewSelColumns : kViewSelRows));
}

void TfrmData::popRightColPopup() {
  PrepareInsertCopied(mnusColInsPaste, 1);
  // Filter clearing is offered only when FindFilter finds a filter on the cursor's column, that
  // is, when it returns anything other than -1.
  mnusColFilterClear->setEnabled(m_db && m_db->FindFilter(m_grid->GetCursorCol()) != -1);
}

void TfrmData::popRightRowPopup() { PrepareInsertCopied(mnusRowInsPaste, 0); }

// Picks the menu for the grid's current state and readies it without showing it, returning null
// when there is no grid or db. The click coordinates are not used. Column, row and whole-sheet
// selections are checked first. Next comes the object menu if any object is selected, and
// otherwise the cell menu. Only the run-list slots of the menu returned are rebuilt.
QMenu* TfrmData::GridPopupFor(int, int) {
  if (!m_grid || !m_db) return nullptr;
  BuildGridPopups();
  auto runLists = [this](std::initializer_list<int> which) {
    for (int slot : which) BuildRunListMenu(slot, m_runListMenus[slot], m_runListFirst[slot]);
  };
  switch (m_grid->View().GetSelectionKind()) {
    case kViewSelColumns: popRightColPopup(); runLists({2}); return popRightCol;
    case kViewSelRows: popRightRowPopup(); runLists({3}); return popRightRow;
    case kViewSelSheet: runLists({4}); return popRightAll;
    default: break;
  }
  // A column, row or sheet selection takes priority over selected drawing objects, so the object
  // menu appears only for an ordinary cell selection.
  if (ObjectController().CountSelected() > 0) return popObjMenu;
  runLists({1, 8, 9});
  return popRightDet;
}

void TfrmData::ShowGridPopup(int x, int y) {
  QMenu* menu = GridPopupFor(x, y);
  // The point is in grid coordinates and is mapped to the screen before exec, which blocks until
  // the menu closes.
  if (menu) menu->exec(pai_Grid->mapToGlobal(QPoint(x, y)));
}

void TfrmData::mnusTabNameCopyClick() {
  const int index = tab_Main->currentIndex();
  // currentIndex is -1 when the tab bar holds no tabs.
  if (index < 0) {
    plat::ShowMessage(u"シートを選択してください。", plat::kCaptionWarning, plat::PromptIcon::Warning);
    return;
  }
  plat::CurrentClipboard().SetText(tab_Main->tabText(index).toStdU16String());
}
