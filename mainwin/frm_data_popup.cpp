// The grid's context menus: the cell menu, the column header menu, the row header menu and the
// whole-sheet menu. A menu is built and prepared in GridPopupFor and only shown in ShowGridPopup,
// so tests can trigger its items without a blocking menu loop.
#include <QAction>
#include <QMenu>
#include <QTabBar>
#include <functional>
#include <iterator>
#include <string>

#include "core/db.h"
#include "gridview/kav_draw.h"
#include "mainwin/book_grid.h"
#include "mainwin/core/main_core.h"
#include "mainwin/frm_data.h"
#include "mainwin/frm_data_grid.h"
#include "mainwin/frm_main.h"
#include "platform/base/clipboard.h"
#include "platform/base/prompt.h"

namespace {

// Every action gets an object name so tests can find it. The callback is moved into a lambda
// connected with the menu as context, so the connection ends when the menu is destroyed.
QAction* Item(QMenu* menu, const char* name, const char* caption, std::function<void()> run) {
  QAction* a = menu->addAction(QString::fromUtf8(caption));
  a->setObjectName(QString::fromUtf8(name));
  QObject::connect(a, &QAction::triggered, menu, [run = std::move(run)] { run(); });
  return a;
}

// An entry whose command the window does not carry yet: shown, never enabled.
void Later(QMenu* menu, const char* name, const char* caption) {
  QAction* a = menu->addAction(QString::fromUtf8(caption));
  a->setObjectName(QString::fromUtf8(name));
  a->setEnabled(false);
}

// The run-list sub-menu of a context menu: its first entry opens the run dialog.
void MacroList(QMenu* menu, const char* name) {
  // The sub-menu is disabled as a whole, and its single entry, which has an empty object name, is
  // disabled as well.
  QMenu* sub = menu->addMenu(QStringLiteral("マクロ実行(&M)"));
  sub->setObjectName(QString::fromUtf8(name));
  Later(sub, "", "マクロ実行・リスト追加(&M)...");
  sub->setEnabled(false);
}

// The tag is handed unchanged to the item's handler; the name becomes the action's object name.
struct TagItem {
  const char* name;
  int tag;
  const char* caption;
};

// Each tag here is passed to mnusCellCopyClick as its kind.
const TagItem kTextCopies[] = {
    {"mnusCopyTextTab", 1, "TAB区切-データに『改行』がある時、『”』で囲む"},
    {"mnusCopyTextTabDbl", 2, "TAB区切-全て『”』で囲む"},
    {"mnusCopyTextTabNone", 3, "TAB区切-『”』の囲み無し"},
    {"mnusCopyTextTabRetDbl", 4, "TAB区切-データに『改行』『”』がある時、『”』で囲む"},
    {"mnusCopyTextCSV", 10, "カンマ区切"},
    {"mnusCopyTextCSVDbl", 12, "カンマ区切(ダブルコーテーションで囲む)"},
    {"mnusCopyTextCSVSgl", 17, "カンマ区切(シングルコーテーションで囲む)"},
};

// Each tag here is passed to mnusPasteClick.
const TagItem kTextPastes[] = {
    {"mnusPasteTextTab", kPasteTabByOption, "TAB区切(&T)"},
    {"mnusPasteTextRotation", kPasteTabTransposed, "TAB区切-行列を入れ替えて貼り付け(&R)"},
    {"mnusPasteTextCSV", kPasteComma, "カンマ区切(&C)"},
    {"mnusPasteTextNoRet", kPasteTabNoQuotes, "TAB区切-『”』を文字として貼り付け(&N)"},
    {"mnusPasteTextRetOnly", kPasteTabBreakFields, "TAB区切-『改行』を含む『”』の囲みのみ解釈(&B)"},
    {"mnusPasteText", kPasteTabCommaQuotes, "TAB区切-『”』の囲みを解釈(&D)"},
};

// Each tag here is passed to mnusAreaInsRowClick.
const TagItem kShifts[] = {
    {"mnusAreaInsRow", 0, "セル挿入-下へシフト(&I)"},
    {"mnusAreaInsCol", 1, "セル挿入-右へシフト(&R)"},
    {"mnusAreaDelRow", 10, "セル削除-上へシフト(&U)"},
    {"mnusAreaDelCol", 11, "セル削除-左へシフト(&L)"},
};

// Each tag here is passed to mnusRowRecInsClick.
const TagItem kRowInserts[] = {
    {"mnusRowRecIns", 3, "行挿入(&I)"},
    {"mnusRowRecInsNoKeisen", 2, "行挿入-横罫線なし(&K)"},
    {"mnusRowRecInsSpc", 0, "空白行の挿入(&S)"},
};

}  // namespace

void TfrmData::BuildGridPopups() {
  // All four menus are built together in one call, so checking only the first keeps the whole
  // build to one run. The menus are parented to the window and live as long as it does.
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
    Item(m, (p + "Cut").c_str(), "切り取り(&T)", [copy] { copy(1); });
    Item(m, (p + "Copy").c_str(), "コピー(&C)", [copy] { copy(0); });
    Item(m, (p + "Paste").c_str(), "貼り付け(&P)", [this] { mnusPasteClick(kPastePlain); });
  };

  popRightDet = menu("popRightDet");
  // In the cell menu, cut goes through the column handler while copy goes through the cell handler
  // with kind 0.
  clipItems(popRightDet, "mnusCell", [this](int cut) {
    if (cut) mnusColCopyClick(1);
    else mnusCellCopyClick(0);
  });
  // The text copy and paste variants, each list after its run-list entry.
  auto textMenu = [&](const char* caption, const char* name, const char* macroName,
                      const TagItem* items, size_t count, std::function<void(int)> run) {
    QMenu* sub = popRightDet->addMenu(QString::fromUtf8(caption));
    sub->setObjectName(QString::fromUtf8(name));
    Later(sub, macroName, "マクロ実行・リスト追加(&M)...");
    sub->addSeparator();
    for (size_t i = 0; i < count; ++i) {
      // Each item captures its own tag by value, so the items do not share a loop variable.
      Item(sub, items[i].name, items[i].caption, [run, tag = items[i].tag] { run(tag); });
    }
    sub->addSeparator();
  };
  textMenu("テキストコピー", "mnusCellTextCopy", "mnusCopyMacroRun", kTextCopies, std::size(kTextCopies),
           [this](int tag) { mnusCellCopyClick(tag); });
  textMenu("テキスト貼り付け", "mnusCellTextPaste", "mnusPasteMacroRun", kTextPastes, std::size(kTextPastes),
           [this](int tag) { mnusPasteClick(tag); });
  popRightDet->addSeparator();
  Item(popRightDet, "mnusClear", "クリア(&D)", [this] { mnusClearClick(); });
  popRightDet->addSeparator();
  for (const TagItem& t : kShifts) {
    Item(popRightDet, t.name, t.caption, [this, tag = t.tag] { mnusAreaInsRowClick(tag); });
  }
  popRightDet->addSeparator();
  MacroList(popRightDet, "mnusMacro");

  popRightCol = menu("popRightCol");
  clipItems(popRightCol, "mnusCol", [this](int cut) { mnusColCopyClick(cut); });
  // The insert-copied actions are kept in members so popRightColPopup and popRightRowPopup can
  // reset their text, visibility and enabled state before each showing.
  mnusColInsPaste = Item(popRightCol, "mnusColInsPaste", "コピーした列の挿入(&E)",
                         [this] { mnusColInsPasteClick(); });
  popRightCol->addSeparator();
  Item(popRightCol, "mnusColInsCol", "列挿入(&I)", [this] { mnusColInsColClick(0); });
  Item(popRightCol, "mnusColInsColSpc", "空白列の挿入(&S)", [this] { mnusColInsColClick(1); });
  Item(popRightCol, "mnusColDelCol", "列削除(&D)", [this] { mnusColDelColClick(); });
  Item(popRightCol, "mnusAllClearText", "クリア(&L)", [this] { mnusClearClick(); });
  popRightCol->addSeparator();
  Later(popRightCol, "mnusColFilter", "フィルタ条件指定(&F)...");
  // This item is kept so popRightColPopup can enable it only when the cursor column has a filter.
  mnusColFilterClear = Item(popRightCol, "mnusColFilterClear", "対象列のフィルタ解除(&K)",
                            [this] { mnusColFilterClearClick(); });
  popRightCol->addSeparator();
  MacroList(popRightCol, "mnusMacroListCol");

  popRightRow = menu("popRightRow");
  clipItems(popRightRow, "mnusRow", [this](int cut) { mnusRowCopyClick(cut); });
  mnusRowInsPaste = Item(popRightRow, "mnusRowInsPaste", "コピーした行の挿入(&E)",
                         [this] { mnusRowInsPasteClick(); });
  popRightRow->addSeparator();
  for (const TagItem& t : kRowInserts) {
    Item(popRightRow, t.name, t.caption, [this, tag = t.tag] { mnusRowRecInsClick(tag); });
  }
  Item(popRightRow, "mnusRowRecDel", "行削除(&D)", [this] { mnusRowRecDelClick(); });
  Item(popRightRow, "mnusRowClearText", "クリア(&L)", [this] { mnusClearClick(); });
  popRightRow->addSeparator();
  Item(popRightRow, "mnusRowDefHeight", "行の高さを自動調整(&H)", [this] { mnusRowDefHeightClick(); });
  popRightRow->addSeparator();
  MacroList(popRightRow, "mnusMacroListRow");

  popRightAll = menu("popRightAll");
  // Cut and copy of the whole sheet use the column handler.
  clipItems(popRightAll, "mnusAll", [this](int cut) { mnusColCopyClick(cut); });
  Item(popRightAll, "mnusAllClear", "クリア(&D)", [this] { mnusClearClick(); });
  popRightAll->addSeparator();
  Item(popRightAll, "mnusTabNameCopy", "シート名のコピー(&N)", [this] { mnusTabNameCopyClick(); });
  popRightAll->addSeparator();
  MacroList(popRightAll, "mnusMacroListAll");
}

// The insert-copied item is offered while a copy exists; it works only from whole columns
// (rows) onto whole columns (rows).
void TfrmData::PrepareInsertCopied(QAction* item, int columns) {
  // The copy source comes from the main core, not from this window, so a copy made in another
  // window also shows the item.
  CMyDB* source = m_main->Core().GetCopySource();
  item->setVisible(source != nullptr);
  // The cut wording is used only when the source is this window's sheet and that sheet carries a
  // cut mark; a cut elsewhere shows the copy wording.
  const bool cut = source && source == m_db && source->IsCutMark();
  if (columns) item->setText(cut ? QStringLiteral("切り取った列の挿入(&E)") : QStringLiteral("コピーした列の挿入(&E)"));
  else item->setText(cut ? QStringLiteral("切り取った行の挿入(&E)") : QStringLiteral("コピーした行の挿入(&E)"));
  int kind = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The item is enabled only when the mark's kind (columns or rows) matches this menu and the
  // grid's selection is whole columns or rows of the same kind.
  const bool marked = source && source->GetCopyMark(&kind, &x1, &y1, &x2, &y2) &&
                      kind == (columns ? kSelColumns : kSelRows);
  item->setEnabled(marked && m_grid->View().GetSelectionKind() == (columns ? kViewSelColumns : kViewSelRows));
}

void TfrmData::popRightColPopup() {
  PrepareInsertCopied(mnusColInsPaste, 1);
  // FindFilter returns -1 when no filter is set on the cursor column.
  mnusColFilterClear->setEnabled(m_db && m_db->FindFilter(m_grid->GetCursorCol()) != -1);
}

void TfrmData::popRightRowPopup() { PrepareInsertCopied(mnusRowInsPaste, 0); }

// The position is ignored and the menu is chosen by the selection kind. The prepare step runs on
// every call, so the items reflect the current selection and copy.
QMenu* TfrmData::GridPopupFor(int, int) {
  // Without a grid or a sheet no menu is returned, and ShowGridPopup shows nothing.
  if (!m_grid || !m_db) return nullptr;
  BuildGridPopups();
  switch (m_grid->View().GetSelectionKind()) {
    case kViewSelColumns: popRightColPopup(); return popRightCol;
    case kViewSelRows: popRightRowPopup(); return popRightRow;
    case kViewSelSheet: return popRightAll;
    default: return popRightDet;
  }
}

void TfrmData::ShowGridPopup(int x, int y) {
  QMenu* menu = GridPopupFor(x, y);
  // x and y are relative to pai_Grid; exec runs a blocking menu loop.
  if (menu) menu->exec(pai_Grid->mapToGlobal(QPoint(x, y)));
}

void TfrmData::mnusTabNameCopyClick() {
  const int index = tab_Main->currentIndex();
  // When no tab is current, a warning is shown and the clipboard is left unchanged.
  if (index < 0) {
    plat::ShowMessage(u"シートを選択してください。", plat::kCaptionWarning, plat::PromptIcon::Warning);
    return;
  }
  // The tab's caption is copied exactly as the tab bar shows it.
  plat::CurrentClipboard().SetText(tab_Main->tabText(index).toStdU16String());
}
