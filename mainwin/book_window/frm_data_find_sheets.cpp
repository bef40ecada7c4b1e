// Finding across the sheets of a book, and the find menu of the book window.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <algorithm>

#include "core/db.h"
#include "core/global.h"
#include "gridview/kav_draw.h"
#include "mainwin/book_window/book_grid.h"
#include "book/book_info.h"
#include "book/core_util.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/frm_data_grid.h"
#include "mainwin/start/frm_main.h"
#include "mainwin/book_window/menu_items.h"
#include "platform/ui/canvas.h"

// Returns 1 as soon as one cell's display text in a visible record meets the find condition held
// by FindCondition(), and 0 if none does or if the sheet, the condition or the grid is missing. It
// scans rows from 0 and, within each row, columns from 0 to the last used column. The tests belong
// to the current grid's view even when the sheet is another tab's.
int TfrmData::SheetHasMatch(CMyDB* sheet, uint8_t replace) {
  CMyGlobal* g = FindCondition();
  if (!sheet || !g || !m_grid) return 0;
  CMyKavDraw& view = m_grid->View();
  const int32_t special = g->GetSpecialKind();
  // A replace value of 1 takes the replace scope; any other value takes the find scope.
  const int scope = replace == 1 ? g->GetReplaceScope() : g->GetFindScope();
  // This is the mode passed to ReadDisplayText: 1 for special finds or for scope 2, and 9
  // otherwise.
  const int mode = special != kFindNormal || scope == 2 ? 1 : 9;
  const std::u16string pattern = g->GetFindText();
  const int32_t kind = g->GetMatchKind();
  // Compare and length are read only for length finds and stay 0 for the other kinds.
  const int32_t compare = special == kFindLength ? g->GetLengthCompare() : 0;
  const int32_t length = special == kFindLength ? g->GetLengthValue() : 0;
  sheet->FlushRecord();
  // The max with 0 keeps the loops valid on an empty sheet: with 0 rows, lastRow is 0 and row 0 is
  // still tried (BeginRead then decides).
  const int lastRow = std::max(sheet->GetRowCount() - 1, 0);
  const int lastCol = std::max(sheet->GetUsedColumnCount() - 1, 0);
  for (int r = 0; r <= lastRow; ++r) {
    // BeginRead places the reader at column 0 of row r, and each later column is reached by
    // ReadNext, so columns must be read in order.
    if (!sheet->IsRecordVisible(r) || !sheet->BeginRead(0, r, 0)) continue;
    for (int c = 0; c <= lastCol; ++c) {
      if (c > 0) sheet->ReadNext();
      const char16_t* text = sheet->ReadDisplayText(mode);
      const uint8_t hit = special == kFindNormal ? view.TestCondition(text, pattern.c_str(), kind)
                                                 : view.TestSpecialCondition(special, compare, text, length);
      if (hit) return 1;
    }
  }
  return 0;
}

// Returns true without switching when the tab is already current. Otherwise it reports whether
// SelectSheet really made the tab current, since the switch can fail to happen.
bool TfrmData::SwitchSheetForFind(int tab) {
  if (tab == m_currentTab) return true;
  SelectSheet(5, tab);
  return m_currentTab == tab;
}

// Checks the tabs from tab+direction, stepping by direction. A direction of 9 means a forward
// search from tab 0. It returns 1 after moving to the first sheet with a match, 0 when none
// matches, -1 for missing sheet info or a failed switch, and -2 for a missing sheet. For example,
// tab 2 with direction -1 checks tab 1 and then tab 0.
int TfrmData::FindNextSheet(int direction, int tab, uint8_t replace) {
  if (!m_grid) return 0;
  int first = tab + direction;
  if (direction == 9) {
    direction = 1;
    first = 0;
  }
  // The walk stops at either end of the tab bar and does not wrap around.
  for (int t = first; t >= 0 && t < tab_Main->count(); t += direction) {
    SheetInfo* info = mainwin_core::SheetAt(Sheets(), t);
    if (!info) return -1;
    CMyDB* sheet = m_main->Core().GetSheetDB(info->sheetIndex);
    if (!sheet) return -2;
    if (!SheetHasMatch(sheet, replace)) continue;
    if (!SwitchSheetForFind(t)) return -1;
    {
      plat::Canvas dc(m_grid->Front());
      m_grid->View().CancelSelection(dc);
    }
    // A forward search starts at cell (0,0) and a backward one at the last used column of the last
    // row, so the next find in that direction covers the whole new sheet. m_db is now that
    // sheet's.
    int col = 0, row = 0;
    if (direction == -1) {
      col = std::max(m_db->GetUsedColumnCount() - 1, 0);
      row = std::max(m_db->GetRowCount() - 1, 0);
    }
    ScrollToCell(col, row, 1, 0);
    return 1;
  }
  return 0;
}

void TfrmData::BuildFindMenu() {
  using menu_items::Add;
  QMenu* find = menuBar()->addMenu(QStringLiteral("検索(&S)"));
  find->setObjectName(QStringLiteral("mnuFind"));
  Add(find, "mnuFindFind", "検索(&F)...", [this] { FindCommand(1, 1, 0); })
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  Add(find, "mnuFindUp", "上検索(&U)", [this] { FindCommand(0, -1, 0); })
      ->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
  Add(find, "mnuFindDown", "下検索(&D)", [this] { FindCommand(0, 1, 0); })
      ->setShortcut(QKeySequence(Qt::Key_F3));
  // The pointer is kept so that mnuFindClick and mnuFindSheetDownClick can set its check state.
  mnuFindSheetDown = Add(find, "mnuFindSheetDown", "シート越え検索有無(&S)", [this] { mnuFindSheetDownClick(); });
  mnuFindSheetDown->setCheckable(true);
  mnuFindSheetDown->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F3));
  Add(find, "mnuFindReplace", "置換(&R)...", [this] { FindCommand(2, 1, 0); })
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  find->addSeparator();
  AddRunListMenu(find, 6, "mnuFindMacroList", "マクロ実行(&M)");
  // The check state is refreshed each time the menu opens, from the global flag, which is shared
  // by every window.
  connect(find, &QMenu::aboutToShow, this, &TfrmData::mnuFindClick);
}

void TfrmData::mnuFindClick() {
  const CMyGlobal* g = m_main->Global();
  // With no global settings, the item shows unchecked.
  mnuFindSheetDown->setChecked(g && g->GetFindNextSheet());
}

void TfrmData::mnuFindSheetDownClick() {
  CMyGlobal* g = m_main->Global();
  if (!g) return;
  // Toggles the flag between 0 and 1, then shows the new state on the menu and in the first status
  // bar panel.
  g->SetFindNextSheet(g->GetFindNextSheet() ? 0 : 1);
  mnuFindSheetDown->setChecked(g->GetFindNextSheet() != 0);
  StatusBar1[0]->setText(g->GetFindNextSheet() ? QStringLiteral("シート越え検索：ON")
                                               : QStringLiteral("シート越え検索：OFF"));
}
