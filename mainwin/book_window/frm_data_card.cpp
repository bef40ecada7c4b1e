// Card mode of the book window: switching it on and off, paging through the data sheet's records,
// the page label and the Card menu. The sheet keeps the card state; the window only shows it.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "core/db.h"
#include "mainwin/book_window/book_grid.h"
#include "book/book_info.h"
#include "book/core_util.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/start/frm_main.h"
#include "mainwin/dialogs/frm_option.h"
#include "mainwin/book_window/menu_items.h"
#include "mainwin/book_window/tool_palette.h"

using mainwin_core::SheetAt;
using mainwin_core::Warn;

namespace {
// Paging needs card mode.
void EnablePaging(QMenu* menu, bool on) {
  // Items are found by object name, so these names must match those given in BuildCardMenu; a name
  // not found is skipped.
  for (const char* name : {"mnuCardPagePrev", "mnuCardPageNext", "mnuCardNew"}) {
    if (QAction* a = menu->findChild<QAction*>(QString::fromUtf8(name))) a->setEnabled(on);
  }
}
}  // namespace

// Checks the card link in order (link set, sheet entry, sheet data, rows per record, no circular
// link) and returns null at the first failure; show nonzero warns with that step's message, while
// 0 stays silent for the refresh and paint paths.
CMyDB* TfrmData::GetCardDataSheet(int show) {
  auto refuse = [show](const char16_t* text) -> CMyDB* {
    if (show) Warn(text);
    return nullptr;
  };
  if (!m_db) return nullptr;
  const int card = m_db->GetCardSheet();
  if (card == -1) return refuse(u"カード連携されていません。\n（[オプション]-[レコード・カード]より設定）");
  const SheetInfo* info = SheetAt(Sheets(), card);
  if (!info) return refuse(u"シートデータがありません。");
  CMyDB* data = m_main->Core().GetSheetDB(info->sheetIndex);
  if (!data) return refuse(u"カードDBがありません。");
  if (data->GetRowsPerRecord() <= 0) return refuse(u"カード連携先のレコード定義がありません。");
  // A sheet that is its own data sheet, or that a card of its data sheet shows, cannot be used.
  if (CMyDB::IsCircularLink(m_db, data)) return refuse(u"カードDBがありません。");
  return data;
}

// Each refusal unchecks the button, and at the end the button is set from IsCardMode, so it shows
// the mode the sheet is really in.
void TfrmData::SwitchCardMode(int on) {
  if (!m_grid || !m_db) return;
  // An open edit belongs to the cell as it is now: committed after the switch, its text would
  // land in the other sheet.
  CommitEdit();
  if (on) {
    CMyDB* data = GetCardDataSheet(1);
    if (!data) {
      tb_CardMode->setChecked(false);
      return;
    }
    // info is not null here, because GetCardDataSheet has just found the same sheet entry; card
    // mode starts at the data sheet's stored cursor row.
    const SheetInfo* info = SheetAt(Sheets(), m_db->GetCardSheet());
    if (m_db->SetCardMode(1, data, info->view[kViewCursorRow]) == -1) {
      Warn(u"カード連携先のレコード定義がありません。");
      tb_CardMode->setChecked(false);
      return;
    }
    ShowCardPalette(true);
    const int card = m_db->GetCardSheet();
    // The tab at the card sheet's index gives the data sheet's name; an index past the last tab
    // leaves the label empty.
    lbl_CardLink->setText(card < tab_Main->count() ? tab_Main->tabText(card) : QString());
    SetCardListScroll(data);
    UpdateCardPageLabel();
  } else {
    m_db->SetCardMode(0, nullptr, 0);
    ShowCardPalette(false);
  }
  tb_CardMode->setChecked(m_db->IsCardMode());
  RepaintCardList();
  Redraw(0);
}

// Brings the palette, labels and button in line with the sheet without any message. Returns 1 when
// the palette changed either way; while a valid card link stays shown it returns force, otherwise
// 0. Only a result of 1 repaints the tool panel and the card list.
int TfrmData::RefreshCardState(int force) {
  if (!pai_LinkCard) return 0;
  CMyDB* data = m_db && m_db->IsCardMode() ? GetCardDataSheet(0) : nullptr;
  // The list's scroll bar shows again only when the pointer reaches the list's left edge.
  scr_LinkCard->hide();
  int result = 0;
  if (data) {
    result = force;
    if (GetPaletteMode() != ToolPalette::kCardMode) {
      ShowCardPalette(true);
      result = 1;
    }
    const int card = m_db->GetCardSheet();
    lbl_CardLink->setText(card < tab_Main->count() ? tab_Main->tabText(card) : QString());
    SetCardListScroll(data);
    UpdateCardPageLabel();
  } else if (GetPaletteMode() == ToolPalette::kCardMode) {
    ShowCardPalette(false);
    result = 1;
  }
  if (result == 1) {
    pai_Tool->update();
    RepaintCardList();
  }
  tb_CardMode->setChecked(data != nullptr);
  return result;
}

void TfrmData::CardMoveCommand(int kind, int value) {
  if (!m_grid || !m_db || !m_db->IsCardMode()) return;
  CommitEdit();
  // Kinds below 10 pass kind and value to MoveCard; any other kind calls MoveCardVisible with 1
  // and value. A negative row leaves the stored cursor row as it was.
  const int row = kind < 10 ? m_db->MoveCard(kind, value) : m_db->MoveCardVisible(1, value);
  // The data sheet opens on the card's record, and card mode starts there again.
  if (SheetInfo* info = SheetAt(Sheets(), m_db->GetCardSheet()); info && row >= 0) {
    info->view[kViewCursorRow] = row;
  }
  UpdateCardPageLabel();
  Redraw(0);
  RepaintCardList();
}

void TfrmData::UpdateCardPageLabel() {
  if (!m_db || !m_db->IsCardMode()) return;
  const int page = m_db->GetCardPageNo();
  const int pages = m_db->GetCardPageCount();
  m_cardPage = page;
  // A page past the page count shows as new: page 4 of 3 pages reads "4/New", page 2 of 3 reads
  // "2/3".
  lbl_CardPage->setText(pages < page ? QStringLiteral("%1/New").arg(page)
                                     : QStringLiteral("%1/%2").arg(page).arg(pages));
}

void TfrmData::SetCardListScroll(CMyDB* data) {
  if (!data || !m_db) return;
  // Example: records from row 10 to row 40 at 3 rows each make 10; at 2 records per card the
  // maximum is 5, one step per card. Zero rows or records per card count as 1, and at least one
  // record is assumed.
  const int r = std::max(data->GetRowsPerRecord(), 1);
  const int records = std::max((data->GetRecordEndRow() - data->GetRecordTopRow()) / r, 1);
  scr_LinkCard->setMaximum(records / std::max(m_db->GetRecordsPerCard(), 1));
}

void TfrmData::tb_CardModeClick() { SwitchCardMode(tb_CardMode->isChecked() ? 1 : 0); }

void TfrmData::mnuCardClick() {
  const bool on = m_db && m_db->IsCardMode();
  mnuCardONOFF->setChecked(on);
  mnuCardONOFF->setText(on ? QStringLiteral("カードモード(ON)(&M)") : QStringLiteral("カードモード(OFF)(&M)"));
  EnablePaging(mnuCard, on);
}

void TfrmData::mnuCardONOFFClick() {
  const bool on = !(m_db && m_db->IsCardMode());
  // The button is set first so that a refusal in SwitchCardMode can uncheck it again.
  tb_CardMode->setChecked(on);
  SwitchCardMode(on ? 1 : 0);
}

// The tag is the direction: -1 from the previous-page item, 1 from the next-page item.
void TfrmData::mnuCardPagePrevClick(int tag) { CardMoveCommand(2, tag); }

void TfrmData::mnuCardNewClick() { CardMoveCommand(5, 1); }

void TfrmData::mnuCardOptionClick() { ExchangeOptions(TfrmOption::kPageRecord); }

void TfrmData::BuildCardMenu(QMenu* menu) {
  using menu_items::Add;
  mnuCard = menu;
  mnuCard->setObjectName(QStringLiteral("mnuCard"));
  mnuCardONOFF = Add(menu, "mnuCardONOFF", "カードモードON(&M)", [this] { mnuCardONOFFClick(); });
  mnuCardONOFF->setCheckable(true);
  Add(menu, "mnuCardNew", "新規カード(&C)", [this] { mnuCardNewClick(); });
  Add(menu, "mnuCardFieldSet", "カードフィールド設定(&F)...", [this] { mnuCardFieldSetClick(); });
  Add(menu, "mnuCardLinkRen", "連携項目のレコード相対位置を再番(&R)", [this] { mnuCardLinkRenClick(); });
  menu->addSeparator();
  Add(menu, "mnuCardPagePrev", "前ページ(&P)", [this] { mnuCardPagePrevClick(-1); });
  Add(menu, "mnuCardPageNext", "次ページ(&N)", [this] { mnuCardPagePrevClick(1); });
  menu->addSeparator();
  Add(menu, "mnuCardOption", "オプション(カード)(&O)...", [this] { mnuCardOptionClick(); });
  connect(menu, &QMenu::aboutToShow, this, &TfrmData::mnuCardClick);
  // The paging items follow card mode each time the menu opens.
  EnablePaging(menu, false);
}

void TfrmData::BuildCardButton(QToolBar* bar) {
  tb_CardMode = new QToolButton(bar);
  tb_CardMode->setObjectName(QStringLiteral("tb_CardMode"));
  tb_CardMode->setText(QStringLiteral("カードモード"));
  tb_CardMode->setToolTip(QStringLiteral("カードモードの切り替え"));
  tb_CardMode->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogInfoView));
  tb_CardMode->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  tb_CardMode->setCheckable(true);
  bar->addWidget(tb_CardMode);
  // clicked comes only from the user, not from setChecked, so the other paths that set the button
  // start no second switch.
  connect(tb_CardMode, &QToolButton::clicked, this, &TfrmData::tb_CardModeClick);
}
