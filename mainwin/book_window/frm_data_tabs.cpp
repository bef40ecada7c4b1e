// The book window's sheet tabs: changing the shown sheet and the navigation between sheets (by
// position, by name, first, back, last, the chooser).
#include <QStatusBar>
#include <QTabBar>
#include <QLabel>

#include "core/db.h"
#include "core/global.h"
#include "core/line.h"
#include "mainwin/book_window/book_grid.h"
#include "book/book_info.h"
#include "book/core_util.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/start/frm_main.h"
#include "mainwin/dialogs/sheet_sel_dialog.h"
#include "platform/base/prompt.h"

using mainwin_core::SheetAt;
using mainwin_core::Warn;

// Skipped while m_updating is raised, so tab moves made by this window's own code do not repeat
// the work. Otherwise the open edit is committed, the record flushed and the view of the sheet
// being left is stored, all before another sheet is bound.
void TfrmData::tab_MainChanging() {
  if (m_updating) return;
  CommitEdit();
  if (m_db) m_db->FlushRecord();
  StoreSheetView();
}

void TfrmData::tab_MainChange() {
  if (m_updating || !m_book) return;
  const int position = tab_Main->currentIndex();
  SheetInfo* info = SheetAt(Sheets(), position);
  // The tab bar has already moved when it reports a change: the sheet left is still bound.
  if (info && position == m_currentTab && info->sheetIndex == m_sheetIndex &&
      m_db == m_main->Core().GetSheetDB(info->sheetIndex)) {
    return;
  }
  // The tab bar is put back on m_currentTab with m_updating raised, so the reset does not come
  // back into this method; then the reason is shown.
  auto back = [this](const char16_t* text) {
    m_updating = 1;
    tab_Main->setCurrentIndex(m_currentTab);
    m_updating = 0;
    Warn(text);
  };
  if (!info) return back(u"データがありません。");
  if (!m_main->Core().GetSheetDB(info->sheetIndex)) return back(u"DBがありません。");
  // Only after both checks pass is the old sheet stored and the new one bound.
  tab_MainChanging();
  BindSheetAt(position);
  if (CMyGlobal* g = m_main->Global(); g && g->GetFindState() > 0) g->SetFindState(0);
  UpdateStatusBar(2);
}

// Returns true only if the tab bar ends on position. tab_MainChange may refuse the sheet and put
// the old tab back, and then this returns false.
bool TfrmData::SelectSheetByIndex(int position) {
  if (position == tab_Main->currentIndex()) return true;
  if (position < 0 || position >= tab_Main->count()) return false;
  tab_MainChanging();
  m_updating = 1;
  tab_Main->setCurrentIndex(position);
  m_updating = 0;
  // m_updating kept the tab bar's change from reaching this method, so it is called here by hand.
  tab_MainChange();
  return tab_Main->currentIndex() == position;
}

bool TfrmData::SelectSheetByName(const std::u16string& name) {
  for (int i = 0; i < tab_Main->count(); ++i) {
    if (tab_Main->tabText(i).toStdU16String() == name) return SelectSheetByIndex(i);
  }
  return false;
}

void TfrmData::SetSheetChooser(std::function<void(TfrmSheetSel&)> chooser) {
  m_sheetChooser = std::move(chooser);
}

int TfrmData::ChooseSheet() {
  std::vector<std::u16string> names;
  for (int i = 0; i < tab_Main->count(); ++i) names.push_back(tab_Main->tabText(i).toStdU16String());
  TfrmSheetSel chooser(this);
  chooser.Setup(names, tab_Main->currentIndex(), frameGeometry());
  // A chooser that has been set runs instead of the modal exec, and the result is still read from
  // the dialog.
  if (m_sheetChooser) {
    m_sheetChooser(chooser);
  } else {
    chooser.exec();
  }
  return chooser.GetResult();
}

// Modes: 0 asks the chooser, 1 goes to the first sheet, 2 goes back, 3 goes to the last sheet, 4
// goes to the sheet named by the cursor cell's text, and 5 goes to position. Returns the new
// position, or -1 when nothing changed. For example, with 4 tabs and the current one at 2, mode 1
// stores backTab 2 and shows 0, and a later mode 2 shows 2 again.
int TfrmData::SelectSheet(int mode, int position) {
  if (!m_book) return -1;
  CommitEdit();
  if (m_db) m_db->FlushRecord();
  const int n = tab_Main->count();
  const int current = tab_Main->currentIndex();
  int result = -1;
  switch (mode) {
    case 0:
      result = ChooseSheet();
      break;
    case 1:
      if (current > 0) m_book->backTab = current;
      result = 0;
      break;
    case 2:
      result = m_book->backTab;
      // Only positions from 1 up count as a back target, because mode 1 never stores 0. A stale
      // value is cleared.
      if (result < 1 || result >= n) {
        m_book->backTab = 0;
        plat::Beep();
        return -1;
      }
      break;
    case 3:
      result = n - 1;
      break;
    case 4: {
      const std::u16string name = m_grid ? m_grid->GetCursorText() : std::u16string();
      // The first tab whose caption equals the cursor text wins. Empty cursor text matches no tab.
      for (int i = 0; !name.empty() && i < n && result < 0; ++i) {
        if (tab_Main->tabText(i).toStdU16String() == name) result = i;
      }
      if (result < 0) {
        StatusBar1[0]->setText(QStringLiteral("対象シートなし"));
        plat::Beep();
        return -1;
      }
      break;
    }
    case 5:
      result = position;
      break;
    default:
      plat::Beep();
      return -1;
  }
  // A position past the last tab changes nothing, so it is reported as nothing changed.
  if (result < 0 || result == current || result >= n) return -1;
  SelectSheetByIndex(result);
  return result;
}
