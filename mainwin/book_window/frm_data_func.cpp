// Cell functions of the book window: the tool button whose menu opens the set-up dialog for one
// function kind, writing the built function into the selection, and recalculating the sheet.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "core/db.h"
#include "gridview/kav_draw.h"
#include "mainwin/book_window/book_grid.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/dialogs/frm_func.h"
#include "mainwin/book_window/menu_items.h"

namespace {

// Each entry gives an action's object name, the tag passed to mnusCalRSumClick and TfrmCal::Setup,
// and its label. popCalPopup finds actions by these names, so the two lists must stay in step.
const menu_items::TagItem kCalItems[] = {
    {"mnusCalCSum", TfrmCal::kSumC, "（横）集計..."},
    {"mnusCalCCalc", TfrmCal::kCalcC, "（横）四則演算..."},
    {"mnusCalCTIME", TfrmCal::kTimeC, "（横）経過時間..."},
    {"mnuCalCUnion", TfrmCal::kUnionC, "（横）文字列結合..."},
    {"mnusCalRSum", TfrmCal::kSumR, "（縦）集計..."},
};

}  // namespace

void TfrmData::BuildCalButton(QToolBar* bar) {
  tb_Cal = new QToolButton(bar);
  tb_Cal->setObjectName(QStringLiteral("tb_Cal"));
  tb_Cal->setText(QStringLiteral("関数設定処理"));
  tb_Cal->setToolTip(QStringLiteral("選択範囲に関数を設定します"));
  bar->addWidget(tb_Cal);
  popCal = new QMenu(tb_Cal);
  popCal->setObjectName(QStringLiteral("popCal"));
  menu_items::AddTagged(popCal, kCalItems, [this](int tag) { mnusCalRSumClick(tag); });
  connect(popCal, &QMenu::aboutToShow, this, &TfrmData::popCalPopup);
  tb_Cal->setMenu(popCal);
  tb_Cal->setPopupMode(QToolButton::InstantPopup);
}

// Enables the items by the shape of the selection. Whole columns, whole rows or the whole sheet
// disable the four items handled here. Otherwise the three across items need a single column and
// the down item needs a single row. For example, the range (2,5)-(2,9) enables the across items
// and disables mnusCalRSum. mnuCalCUnion is not changed here.
void TfrmData::popCalPopup() {
  if (!m_grid || !popCal) return;
  CMyKavDraw& view = m_grid->View();
  bool across = false, down = false;
  const int kind = view.GetSelectionKind();
  if (kind != kViewSelColumns && kind != kViewSelRows && kind != kViewSelSheet) {
    int c1, r1, c2, r2;
    view.GetSelectionRange(&c1, &r1, &c2, &r2);
    across = c1 == c2;
    down = r1 == r2;
  }
  for (const char* name : {"mnusCalCSum", "mnusCalCCalc", "mnusCalCTIME"}) {
    popCal->findChild<QAction*>(QString::fromUtf8(name))->setEnabled(across);
  }
  popCal->findChild<QAction*>(QStringLiteral("mnusCalRSum"))->setEnabled(down);
}

// The dialog is confined to a block so it is gone before the formula is written. Only a result of
// 1 writes the formula. SetTextToAll fills the selection, and only a non-negative return marks the
// book modified.
void TfrmData::mnusCalRSumClick(int tag) {
  if (!m_grid || !m_db) return;
  CommitEdit();
  std::u16string formula;
  {
    TfrmCal dialog(this);
    dialog.Setup(tag, m_db);
    RunDialog(dialog);
    if (dialog.GetResult() != 1) return;
    formula = dialog.GetFormula();
  }
  if (m_grid->View().SetTextToAll(formula.c_str()) >= 0) SetModifiedMark(1);
  RepaintAll();
  UpdateStatusBar(0);
}

void TfrmData::mnuDataCalRunClick() {
  if (!m_grid || !m_db) return;
  CommitEdit();
  // The open record is flushed before RecalcAll, in the same order used before other whole-sheet
  // reads in this window.
  m_db->FlushRecord();
  m_db->RecalcAll();
  RepaintAll();
  StatusBar1[0]->setText(QStringLiteral("計算実行しました。"));
}
