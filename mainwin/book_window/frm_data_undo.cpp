// The book window's undo command: the newest step of the book's store is played back on its
// sheet, which becomes the shown one when it is not.
#include <QApplication>
#include <QScrollBar>
#include <QTabBar>
#include <algorithm>
#include <vector>

#include "core/db.h"
#include "core/line.h"
#include "core/undo.h"
#include "gridview/kav_draw.h"
#include "mainwin/book_window/book_grid.h"
#include "book/book_info.h"
#include "book/core_util.h"
#include "book/main_core.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/frm_data_grid.h"
#include "mainwin/start/frm_main.h"
#include "mainwin/book_window/frm_data_obj.h"
#include "platform/base/prompt.h"
#include "platform/ui/canvas.h"

namespace {

// The drawing objects are not part of the undo history: a step that gives rows or columns back
// or takes them away moves the objects by the same change in the sheet's layout, so that they
// stay over the cells they were placed over.
class UndoObjectShift {
 public:
  UndoObjectShift(CMyObjSyori& objects, const CMyKavDraw& view, const CMyDB& db, const UndoStep& step)
      : m_objects(objects), m_view(view), m_db(db), m_step(step),
        m_active(objects.CountObjects() > 0 && step.count > 0 && step.data) {}

  // Before the playback: inserted rows or columns are about to go, and the sizes that a resize
  // step restores are measured as they are now.
  void Before() {
    if (!m_active) return;
    const UndoStep& s = m_step;
    switch (s.kind) {
      case UNDO_ROWS_INSERTED: {
        const int top = m_view.GetRowsHeight(s.y1);
        m_objects.ShiftForInsert(0, top, 0, top - m_view.GetRowsHeight(s.y2 + 1));
        break;
      }
      case UNDO_COLS_INSERTED: {
        const int left = m_view.GetColsWidth(s.x1);
        m_objects.ShiftForInsert(left, 0, left - m_view.GetColsWidth(s.x2 + 1), 0);
        break;
      }
      case UNDO_ROW_ATTR:
        // Rows past the stored ones keep the default height; one more covers a row the
        // playback may store.
        m_first = std::min(s.y1, s.y2);
        m_last = std::min(std::max(s.y1, s.y2), m_db.GetRowCount());
        m_start = m_view.GetRowsHeight(m_first);
        m_before = Sizes(true);
        break;
      case UNDO_COLUMN_WIDTHS:
        m_first = std::min(s.x1, s.x2);
        m_last = std::max(s.x1, s.x2);
        m_start = m_view.GetColsWidth(m_first);
        m_before = Sizes(false);
        break;
      default:
        break;
    }
  }

  // After the playback: deleted rows or columns are back, resized ones have their old sizes.
  void After() {
    if (!m_active) return;
    const UndoStep& s = m_step;
    switch (s.kind) {
      case UNDO_ROWS_DELETED: {
        const int top = m_view.GetRowsHeight(s.y1);
        m_objects.ShiftForInsert(0, top, 0, m_view.GetRowsHeight(s.y2 + 1) - top);
        break;
      }
      case UNDO_COLS_DELETED: {
        const int left = m_view.GetColsWidth(s.x1);
        m_objects.ShiftForInsert(left, 0, m_view.GetColsWidth(s.x2 + 1) - left, 0);
        break;
      }
      case UNDO_ROW_ATTR:
        ShiftByResize(true);
        break;
      case UNDO_COLUMN_WIDTHS:
        ShiftByResize(false);
        break;
      default:
        break;
    }
  }

 private:
  std::vector<int> Sizes(bool rows) const {
    std::vector<int> sizes;
    for (int i = m_first; i <= m_last; ++i) sizes.push_back(rows ? m_db.GetRowHeight(i) : m_db.GetColumnWidth(i));
    return sizes;
  }

  // Every object at or past the far edge of a resized row (column), as that edge lay before the
  // playback, moves by the change of that row; an object past several moves by their sum.
  void ShiftByResize(bool rows) {
    const std::vector<int> after = Sizes(rows);
    if (after.size() != m_before.size() || m_before.empty()) return;
    std::vector<int> edges, moves{0};
    int edge = m_start;
    for (size_t i = 0; i < m_before.size(); ++i) {
      edge += m_before[i];
      edges.push_back(edge);
      moves.push_back(moves.back() + after[i] - m_before[i]);
    }
    if (moves.back() == 0 && after == m_before) return;
    CMyObjList* list = m_objects.GetList();
    for (int i = 0; list && i < list->GetCount(); ++i) {
      CMyObj* o = list->GetAt(i);
      if (!o || !o->IsLive()) continue;
      const int at = rows ? std::min(o->GetY1(), o->GetY2()) : std::min(o->GetX1(), o->GetX2());
      const size_t passed = size_t(std::upper_bound(edges.begin(), edges.end(), at) - edges.begin());
      const int move = moves[passed];
      if (move != 0) o->MoveBy(rows ? 0 : move, rows ? move : 0);
    }
  }

  CMyObjSyori& m_objects;
  const CMyKavDraw& m_view;
  const CMyDB& m_db;
  const UndoStep& m_step;
  const bool m_active;
  int m_first = 0, m_last = -1, m_start = 0;
  std::vector<int> m_before;
};

}  // namespace

void TfrmData::mnuEditUndoClick() {
  if (!m_grid || !m_book) return;
  if (IsEditing()) {
    QApplication::beep();
    return;
  }
  DropCopySource(0);
  ObjectController().ClearCopy();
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
  CMyKavDraw& view = m_grid->View();
  SyncObjectList();
  UndoObjectShift objects(ObjectController(), view, *db, *step);
  objects.Before();
  const UndoResult* result = db->ApplyUndo(step);
  objects.After();
  SetModifiedMark(1);
  if (result) {
    view.UpdateFixedColsWidth();
    ScrollToCell(std::max(0, result->column), std::max(0, result->row), 1, 0);
  }
  UpdateScrollRanges();
  m_grid->Render(scr_Bottom->value(), scr_Right->value(), 1);
  pai_Grid->update();
  UpdateStatusBar(0);
}
