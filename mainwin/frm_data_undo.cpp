// The book window's undo command: the newest step of the book's store is played back on its
// sheet, which becomes the shown one when it is not.
#include <QApplication>
#include <QScrollBar>
#include <QTabBar>
#include <algorithm>

#include "core/db.h"
#include "core/line.h"
#include "core/undo.h"
#include "gridview/kav_draw.h"
#include "mainwin/book_grid.h"
#include "mainwin/core/book_info.h"
#include "mainwin/core/core_util.h"
#include "mainwin/core/main_core.h"
#include "mainwin/frm_data.h"
#include "mainwin/frm_data_grid.h"
#include "mainwin/frm_main.h"
#include "platform/base/prompt.h"
#include "platform/ui/canvas.h"

void TfrmData::mnuEditUndoClick() {
  if (!m_grid || !m_book) return;
  if (IsEditing()) {
    QApplication::beep();
    return;
  }
  DropCopySource(0);
  CMyUndo* undo = m_book->undo;
  for (;;) {
    const UndoStep* step = undo ? undo->PopStep() : nullptr;
    if (!step) {
      QApplication::beep();
      return;
    }
    if (step->sheet == m_sheetIndex) {
      PlayBackUndo(m_db, step);
      return;
    }
    StoreSheetView();
    CMyLine* sheets = m_book->sheets;
    const int count = sheets ? sheets->GetCount() : 0;
    for (int position = 0; position < count; ++position) {
      SheetInfo* info = mainwin_core::SheetAt(sheets, position);
      if (!info) {
        plat::ShowMessage(u"見つかりません。", plat::kCaptionWarning, plat::PromptIcon::Warning);
        return;
      }
      if (info->sheetIndex != step->sheet) continue;
      tab_Main->setCurrentIndex(position);
      tab_MainChange();
      PlayBackUndo(m_main->Core().GetSheetDB(info->sheetIndex), step);
      return;
    }
    // The step's sheet was deleted since: the next older step is taken.
  }
}

void TfrmData::PlayBackUndo(CMyDB* db, const UndoStep* step) {
  if (!db) return;
  const UndoResult* result = db->ApplyUndo(step);
  SetModifiedMark(1);
  CMyKavDraw& view = m_grid->View();
  if (result) {
    view.UpdateFixedColsWidth();
    ScrollToCell(std::max(0, result->column), std::max(0, result->row), 1, 0);
  }
  UpdateScrollRanges();
  m_grid->Render(scr_Bottom->value(), scr_Right->value(), 1);
  pai_Grid->update();
  UpdateStatusBar(0);
}
