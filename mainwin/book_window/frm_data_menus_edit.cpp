// The edit and data menus of the book window and the sorting, sizing and row items of the row and
// column context menus.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <functional>
#include <iterator>

#include "core/db.h"
#include "gridview/kav_draw.h"
#include "mainwin/book_window/book_grid.h"
#include "mainwin/book_window/frm_data_grid.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/menu_items.h"

namespace {

using menu_items::Add;
using menu_items::AddTagged;
using menu_items::Sub;
using menu_items::TagItem;

const TagItem kCharForms[] = {
    {"mnuEditChgHan", 4, "半角に変換(&H)"},        {"mnuEditChgZen", 3, "全角に変換(&Z)"},
    {"mnuEditChgHiragana", 5, "ひらがなに変換(&G)"}, {"mnuEditChgKana", 6, "カタカナに変換(&K)"},
    {"menuEditChgUpperCase", 1, "大文字に変換(&U)"}, {"mnuEditChgLowerCase", 2, "小文字に変換(&L)"},
};

const TagItem kUnions[] = {
    {"mnuEditColUnionNON", 0, "区切文字なし"},
    {"mnuEditColUnionSpc", 1, "半角スペース区切(空列除く)"},
    {"mnuEditColUnionSpcW", 2, "全角スペース区切(空列除く)"},
    {"mnuEditColUnionKanma", 3, "区切文字(カンマ)"},
    {"mnuEditColUnionEtc", 99, "区切文字(任意)..."},
};

const TagItem kSplits[] = {
    {"mnuEditDivSpc", 1, "区切文字(半角スペース)"}, {"mnuEditDivSpcW", 2, "区切文字(全角スペース)"},
    {"mnuEditDivKanma", 3, "区切文字(カンマ)"},     {"mnuEditDivAidaSpc", 11, "間(スペース)"},
    {"mnuEditDivEtc", 99, "区切文字(任意)..."},
};

const TagItem kDataSorts[] = {
    {"mnuDataSortUp", 0, "昇順(文字)(&A)"},
    {"mnuDataSortDown", 1, "降順(文字)(&D)"},
    {"mnuDataSortNumUp", 2, "昇順(数値)(&N)"},
    {"mnuDataSortNumDown", 3, "降順(数値)(&M)"},
};

// The row menu's sorts are the data menu's four, under their own names.
const char* const kRowSortNames[] = {"mnusSortUp", "mnusSortDown", "mnusSortNumUp", "mnusSortNumDown"};
static_assert(std::size(kRowSortNames) == std::size(kDataSorts));

const TagItem kLengths[] = {
    {"mnuDataGetLenMozii", 0, "文字数"},
    {"mnuDataGetLenSJIS", 1, "SHIFT-JIS"},
};

}  // namespace

void TfrmData::BuildEditMenus() {
  mnuEdit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
  mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
  Add(mnuEdit, "mnuEditUndo", "元に戻す(&Z)", [this] { mnuEditUndoClick(); })
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  mnuEdit->addSeparator();
  Add(mnuEdit, "mnuEditAutoSeq", "連続データ(&R)", [this] { mnuEditAutoSeqClick(); })
      ->setShortcut(QKeySequence(Qt::Key_F4));
  Add(mnuEdit, "mnuEditNullVal", "空カラムに値をセット(&V)...", [this] { mnuEditNullValClick(); });
  Add(mnuEdit, "mnuEditSisoku", "クイック四則演算(&O)", [this] { mnuEditSisokuClick(); })
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  AddTagged(Sub(mnuEdit, "mnuEditChg", "文字の変換(&C)"), kCharForms,
            [this](int tag) { menuEditChgUpperCaseClick(tag); });
  mnuEdit->addSeparator();
  AddTagged(Sub(mnuEdit, "mnuEditColUnion", "列の文字列結合"), kUnions,
            [this](int tag) { mnuEditColUnionNONClick(tag); });
  AddTagged(Sub(mnuEdit, "mnuEditDiv", "文字列の分割"), kSplits, [this](int tag) { mnuEditDivSpcClick(tag); });
  Add(mnuEdit, "mnuEditCmp", "列の相違比較", [this] { mnuEditCmpClick(); });
  Add(mnuEdit, "mnuEditGroup", "選択列をグループ化", [this] { mnuEditGroupClick(); });
  mnuEdit->addSeparator();
  AddRunListMenu(mnuEdit, 5, "mnuEditMacroList", "マクロ実行(&M)");
  connect(mnuEdit, &QMenu::aboutToShow, this, &TfrmData::mnuEditClick);

  BuildFindMenu();

  QMenu* data = menuBar()->addMenu(QStringLiteral("データ(&D)"));
  data->setObjectName(QStringLiteral("mnuData"));
  AddTagged(Sub(data, "mnuDataSort", "ソート(&S)"), kDataSorts, [this](int tag) { mnuDataSortUpClick(tag); });
  Add(data, "mnuDataCalRun", "計算実行(&C)", [this] { mnuDataCalRunClick(); });
  AddTagged(Sub(data, "mnuDataGetLen", "サイズ取得"), kLengths, [this](int tag) { mnuDataGetLenMoziiClick(tag); });
  data->addSeparator();
  Add(data, "mnuDataFilterRun", "カーソル列のフィルタ条件指定...", [this] { OpenFilterDialog(0); });
  Add(data, "mnuDataFilterClear", "カーソル列のフィルタ解除", [this] { mnusColFilterClearClick(); });
  Add(data, "mnuDataFilterAllClear", "全フィルタ解除", [this] { ClearAllFilters(); });
  Add(data, "mnuDataFilterChk", "フィルタ条件確認...", [this] { OpenFilterDialog(1); });
  data->addSeparator();
  Add(data, "mnuDataCardOut", "抽出データ作成(新規シートへ）...", [this] { mnuDataCardOutClick(); });
  data->addSeparator();
  AddRunListMenu(data, 7, "mnuDataMacroList", "マクロ実行(&M)");
  connect(data, &QMenu::aboutToShow, this, &TfrmData::mnuDataClick);
}

void TfrmData::AddRowColumnTools() {
  // Column menu: fit widths, before the filter items.
  QAction* filter = popRightCol->findChild<QAction*>(QStringLiteral("mnusColFilter"));
  QAction* autoSize = new QAction(QStringLiteral("列幅の自動調整(&W)"), popRightCol);
  autoSize->setObjectName(QStringLiteral("mnusColAutoSize"));
  connect(autoSize, &QAction::triggered, this, [this] { mnusColAutoSizeClick(); });
  popRightCol->insertAction(filter, autoSize);
  popRightCol->insertSeparator(filter);

  // Row menu: sorting from the cursor row, and the showing and hiding of rows (reached by user
  // keys; the sub-menu itself is not shown).
  QAction* height = popRightRow->findChild<QAction*>(QStringLiteral("mnusRowDefHeight"));
  QMenu* sort = new QMenu(QStringLiteral("ソート(カーソル行以下)(&S)"), popRightRow);
  sort->setObjectName(QStringLiteral("mnusSort"));
  for (size_t i = 0; i < std::size(kDataSorts); ++i) {
    Add(sort, kRowSortNames[i], kDataSorts[i].caption, [this, tag = kDataSorts[i].tag] { mnusSortUpClick(tag); });
  }
  popRightRow->insertMenu(height, sort);
  QMenu* view = new QMenu(QStringLiteral("表示/非表示"), popRightRow);
  view->setObjectName(QStringLiteral("mnusRowView"));
  Add(view, "mnusRowViewOn", "表示(&V)", [this] { mnusRowViewOnClick(); });
  Add(view, "mnusRowViewOff", "非表示(&D)", [this] { mnusRowViewOffClick(); });
  popRightRow->insertMenu(height, view)->setVisible(false);
}

namespace {
// The sort and column tools work on whole columns of the sheet: a card shows one record only.
const char* const kSheetTools[] = {"mnuDataSort", "mnuEditColUnion", "mnuEditDiv",
                                   "mnuEditCmp",  "mnuEditGroup",    "mnuDataGetLen"};

// An item by its name, whether a plain item or the item of a sub-menu.
QAction* ItemNamed(QObject* root, const char* name) {
  const QString n = QString::fromUtf8(name);
  if (QMenu* sub = root->findChild<QMenu*>(n)) return sub->menuAction();
  return root->findChild<QAction*>(n);
}
}  // namespace

void TfrmData::EnableSheetTools() {
  const bool card = m_db && m_db->IsCardMode();
  for (const char* name : kSheetTools) {
    if (QAction* a = ItemNamed(menuBar(), name)) a->setEnabled(!card);
  }
}

void TfrmData::mnuEditClick() {
  const bool card = m_db && m_db->IsCardMode();
  for (const char* name : {"mnuEditNullVal", "mnuEditChgHan", "mnuEditChgZen", "mnuEditChgHiragana",
                           "mnuEditChgKana", "menuEditChgUpperCase", "mnuEditChgLowerCase"}) {
    if (QAction* a = mnuEdit->findChild<QAction*>(QString::fromUtf8(name))) a->setEnabled(!card);
  }
  // The column tools of this menu follow the card mode too, whichever menu opens first.
  EnableSheetTools();
}

void TfrmData::mnuDataClick() {
  if (!m_grid || !m_db) return;
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  m_grid->View().GetSelectionRange(&c1, &r1, &c2, &r2);
  // A one-row selection sorts to the sheet's end.
  const bool toEnd = r1 == r2;
  int top = toEnd ? 0 : r1, bottom = r2;
  if (m_grid->HasFixedPanes()) {
    // Frozen rows never move.
    top = std::max(top, m_grid->GetFixedRowEnd());
    bottom = std::max(bottom, top);
  }
  const bool records = m_db->GetRowsPerRecord() > 0;
  QString caption;
  if (toEnd) {
    if (records) top = m_db->GetRecordTopRow();
    caption = QString::asprintf("ソート(%d行～終端行)(&S)", top + 1);
  } else {
    // The last row is the template the automatic copy repeats: it stays where it is.
    if (records && m_db->GetAutoCopyLastRecord() > 0 && bottom == m_db->GetRowCount() - 1) {
      bottom = std::max(bottom - 1, top);
    }
    caption = QString::asprintf("ソート(%d行～%d行)(&S)", top + 1, bottom + 1);
  }
  if (QAction* sort = ItemNamed(menuBar(), "mnuDataSort")) sort->setText(caption);
  EnableSheetTools();
  BuildRunListMenu(7, m_runListMenus[7], m_runListFirst[7]);
}
