// The book window's find and replace commands: the find dialog, repeated searches from the
// cursor, searches that go on through the other sheets, the replacement at the cursor, and the
// find-all and replace-all of one sheet with one undo step and a count.
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <algorithm>
#include <utility>
#include <vector>

#include "core/db.h"
#include "core/global.h"
#include "gridview/kav_draw.h"
#include "mainwin/book_window/book_grid.h"
#include "book/book_info.h"
#include "book/core_util.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/frm_data_grid.h"
#include "mainwin/dialogs/frm_find.h"
#include "mainwin/start/frm_main.h"
#include "platform/base/prompt.h"
#include "platform/ui/canvas.h"
#include "platform/ui/qstring_text.h"

namespace {

// The one find dialog of the process; it belongs to the start form and keeps its settings and
// histories between uses, in every window.
QPointer<TfrmFind> g_findDialog;

// There is a condition when the find text is not empty or a special search kind is chosen.
bool HasCondition(const CMyGlobal& g) { return g.GetFindText()[0] != 0 || g.GetSpecialKind() != kFindNormal; }

void Caution(const char16_t* text) { plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning); }

}  // namespace

CMyGlobal* TfrmData::FindCondition() { return m_main->Global(); }

// The dialog is created on first use with the start form as parent. The QPointer turns null if it
// is deleted, and it is then created anew.
TfrmFind* TfrmData::FindDialog() {
  if (!g_findDialog) g_findDialog = new TfrmFind(m_main->Global(), m_main);
  return g_findDialog;
}

void TfrmData::SetFindDialogRunner(std::function<void(TfrmFind&)> run) { m_findRunner = std::move(run); }

void TfrmData::FindStatus(const char16_t* text, bool beep) {
  StatusBar1[0]->setText(plat::ToQString(text));
  if (beep) plat::Beep();
}

// Mode 0 with an existing condition repeats the last search without the dialog. Any other mode, or
// no condition yet, opens the dialog, and mode 2 opens it for replacing.
void TfrmData::FindCommand(int mode, int direction, int notFoundMode) {
  if (!m_grid || !m_db) return;
  CommitEdit();
  CMyGlobal* g = FindCondition();
  if (!g) return;
  CMyKavDraw& view = m_grid->View();
  int step = direction;
  uint8_t replace = 0, replaceNow = 0;
  int col = m_grid->GetCursorCol(), row = m_grid->GetCursorRow();
  if (mode != 0 || !HasCondition(*g)) {
    TfrmFind* dialog = FindDialog();
    // The dialog is placed near this window's bottom-right corner once per window. After that it
    // keeps wherever the user moved it.
    if (!m_findPlaced) {
      dialog->move(std::max(0, x() + width() - dialog->width() - 10),
                   std::max(0, y() + height() - dialog->height() - 20));
      m_findPlaced = true;
    }
    replace = mode == 2 ? 1 : 0;
    dialog->Setup(this, replace, view.HasRangeSelection() ? 1 : 0);
    if (m_findRunner) {
      dialog->FormShow();
      m_findRunner(*dialog);
    } else {
      dialog->exec();
    }
    // Replacing happens while searching unless the replace-confirm mode is on; in that mode the
    // search only moves to the cell and ReplaceOne does the change.
    replaceNow = replace && !(g->IsReplaceMode() && g->IsReplaceConfirm()) ? 1 : 0;
    const int result = dialog->GetResult();
    if (result == TfrmFind::kClosed) return;
    if (result == TfrmFind::kFindAll) {
      FindAll();
      return;
    }
    // Find-from-top starts at the selection's top-left, or else at cell 0,0. With searching across
    // sheets on, it first moves to the first sheet. Step 9 makes the first search test the start
    // cell itself.
    if (result == TfrmFind::kFindTop) {
      if (view.HasRangeSelection()) {
        int c2 = 0, r2 = 0;
        view.GetSelectionRange(&col, &row, &c2, &r2);
      } else {
        col = row = 0;
        if (g->GetFindNextSheet() && m_currentTab != 0 && FindNextSheet(9, m_currentTab, replace) != 1) {
          FindStatus(u"見つかりません(シート間)", true);
          return;
        }
      }
      ScrollToCell(col, row, 0, 0);
      step = 9;
    } else {
      step = result;
    }
  } else {
    replace = g->IsReplaceMode();
    replaceNow = replace && !g->IsReplaceConfirm() ? 1 : 0;
  }
  // A search that only positions the cursor for a confirmed replacement colours nothing.
  const uint8_t mark = replace == 1 && replaceNow == 0 ? 0 : g->IsFindMark();
  // Not-found handling is -1 inside a range, 1 to go on to the next sheets, and otherwise the
  // caller's mode; a selection wins over going on through the sheets.
  int notFound = notFoundMode;
  if (g->GetFindNextSheet()) notFound = 1;
  if (view.HasRangeSelection()) notFound = -1;
  StatusBar1[0]->clear();
  RunFindSteps(step, col, row, replace, replaceNow, mark, notFound);
}

// View.Find gives 1 for a hit, 0 for none and a negative value for a failed replacement. Step 9 is
// used only for the first search and then becomes 1. After a sheet switch the search restarts at
// ±9 from the new cursor.
int TfrmData::RunFindSteps(int step, int col, int row, uint8_t replace, uint8_t replaceNow, uint8_t mark,
                           int notFoundMode) {
  CMyGlobal* g = FindCondition();
  CMyKavDraw& view = m_grid->View();
  const int next = step == 9 ? 1 : step;
  for (;;) {
    const int r = view.Find(step, &col, &row, replaceNow, 1, mark);
    step = next;
    if (r == 1) {
      if (replaceNow || mark) SetModifiedMark(1);
      ScrollToCell(col, row, mark || replace ? 1 : 0, 0);
      if (g->GetFindState() >= 1) {
        g->SetFindState(3);
        RepaintGrid(0);
      }
      return 1;
    }
    if (r < 0) {
      if (replaceNow || mark) SetModifiedMark(1);
      ScrollToCell(col, row, 1, 0);
      if (g->GetFindState() >= 1) g->SetFindState(3);
      Caution(u"置換に失敗しました。");
      plat::Beep();
      return -1;
    }
    if (notFoundMode != 1) {
      FindStatus(notFoundMode == -1 ? u"見つかりません(範囲内)" : u"見つかりません", true);
      return 0;
    }
    // The search continues on another sheet in the search direction. When no sheet holds a hit,
    // the search stops there.
    const int switched = FindNextSheet(step, m_currentTab, replace);
    if (switched != 1) {
      FindStatus(u"見つかりません(シート間)", true);
      return switched < 0 ? -1 : 0;
    }
    step = step < 0 ? -9 : 9;
    col = m_grid->GetCursorCol();
    row = m_grid->GetCursorRow();
  }
}

void TfrmData::FindAll() {
  CMyGlobal* g = FindCondition();
  CMyKavDraw& view = m_grid->View();
  StatusBar1[0]->clear();
  const uint8_t replace = g->IsReplaceMode();
  uint8_t previous = 0;
  bool paused = false;
  // A find-all changes no text, so the cells the undo walk found are the very cells to colour:
  // they are taken from it instead of walking the sheet a second time.
  std::vector<std::pair<int, int>> hits;
  const bool useHits = replace == 0;
  if (!(m_db->IsCardMode() && replace == 1)) {
    // The undo group is recorded first and its count tells whether anything matches. In card mode
    // a replace-all records no group.
    const int recorded = view.RecordReplaceAllUndo(replace, useHits ? &hits : nullptr);
    if (recorded == 0) {
      FindStatus(u"見つかりません", true);
      return;
    }
    if (recorded < 0) {
      FindStatus(u"処理を中断しました", true);
      return;
    }
    // The group holds every cell: the replacements and colours make no steps of their own.
    previous = m_db->SetUndoRecording(0);
    paused = true;
  }
  const auto resume = [&] {
    if (paused) m_db->SetUndoRecording(previous);
  };
  const uint8_t mark = g->IsFindMark();
  uint8_t recalc = 1;
  int count = 0, col = 0, row = 0, lastCol = 0, lastRow = 0;
  size_t next = 0;
  for (;;) {
    int r;
    if (useHits) {
      if (next == hits.size()) break;
      col = hits[next].first;
      row = hits[next].second;
      ++next;
      r = view.MarkHit(col, row, mark);
    } else {
      r = view.Find(9, &col, &row, replace, recalc, mark);
    }
    if (r == 0) break;
    if (r < 0) {
      resume();
      if (count > 0 || replace) SetModifiedMark(1);
      ScrollToCell(col, row, 1, 0);
      Caution(replace ? u"置換に失敗しました。" : u"検索に失敗しました。");
      plat::Beep();
      return;
    }
    lastCol = col;
    lastRow = row;
    // Moving one column past the hit makes the next Find start after it, not on it.
    ++col;
    // From the twelfth cell on the cells are stored without recalculation; the sheet is
    // recalculated once at the end.
    if (++count > 10) recalc = 0;
  }
  if (count == 0) {
    resume();
    FindStatus(u"見つかりません", true);
    return;
  }
  // Recalculation happens only when it was switched off during the loop, and before undo recording
  // resumes.
  if (recalc == 0) m_db->RecalcAll();
  resume();
  if (g->GetFindState() >= 1) g->SetFindState(0);
  SetModifiedMark(1);
  ScrollToCell(lastCol, lastRow, 1, 0);
  const std::u16string text =
      (replace ? QStringLiteral("%1セルを置換しました") : QStringLiteral("%1セルを検索しました")).arg(count).toStdU16String();
  FindStatus(text.c_str(), false);
  plat::ShowMessage(text, plat::kCaptionConfirm, plat::PromptIcon::Information);
}

// Searches only: no replacement or colouring. Mode 9 starts from the top as the dialog's
// find-from-top does. Returns -9 when there is nothing to search for.
int TfrmData::FindNext(int mode) {
  if (!m_grid || !m_db) return -1;
  CMyGlobal* g = FindCondition();
  if (!g) return -1;
  if (!HasCondition(*g)) {
    FindStatus(u"検索キーが指定されていません。", true);
    return -9;
  }
  CMyKavDraw& view = m_grid->View();
  int col = m_grid->GetCursorCol(), row = m_grid->GetCursorRow();
  if (mode == 9) {
    if (view.HasRangeSelection()) {
      int c2 = 0, r2 = 0;
      view.GetSelectionRange(&col, &row, &c2, &r2);
    } else {
      col = row = 0;
      if (g->GetFindNextSheet() && m_currentTab != 0 && FindNextSheet(9, m_currentTab, 0) != 1) {
        FindStatus(u"見つかりません(シート間)", true);
        return -1;
      }
    }
  }
  int notFound = 0;
  if (g->GetFindNextSheet()) notFound = 1;
  if (view.HasRangeSelection()) notFound = -1;
  StatusBar1[0]->clear();
  return RunFindSteps(mode, col, row, 0, 0, 0, notFound);
}

int TfrmData::ReplaceOne() {
  if (!m_grid || !m_db) return -2;
  CMyGlobal* g = FindCondition();
  if (!g || !g->IsReplaceMode() || !g->IsReplaceConfirm()) {
    FindStatus(u"置換モードでない", true);
    return -2;
  }
  CommitEdit();
  StatusBar1[0]->clear();
  int col = m_grid->GetCursorCol(), row = m_grid->GetCursorRow();
  // Step 0 tests the cursor's own cell and replaces it there if it matches.
  const int r = m_grid->View().Find(0, &col, &row, 1, 1, g->IsFindMark());
  if (r == 0) {
    FindStatus(u"置換対象なし", true);
    return 0;
  }
  if (r < 0) {
    Caution(u"置換に失敗しました。");
    plat::Beep();
    return -1;
  }
  SetModifiedMark(1);
  Redraw(1);
  return 1;
}
