// Navigation keys: moving the cursor, extending the selection with Shift, the Ctrl+arrow walk
// over runs of equal texts, and the scroll that each move asks of the window.
#include <algorithm>

#include "core/db.h"
#include "gridview/kav_draw.h"

// Step 0 includes row itself. With step -1 the rows above are searched first; if none is visible,
// the search goes on downward from row - 1. -1 means no visible row below kViewMaxRows.
int CMyKavDraw::NextVisibleRow(int row, int step) const {
  if (!m_sheet) return -1;
  if (step == -1) {
    for (int r = row - 1; r >= 0; --r) {
      if (m_sheet->IsRecordVisible(r)) return r;
    }
  }
  for (int r = std::max(0, row + step); r < kViewMaxRows; ++r) {
    if (m_sheet->IsRecordVisible(r)) return r;
  }
  return -1;
}

// Moves the cursor off a hidden row to the first visible row at or below it and redraws it when dc
// is given; 1 when it moved.
int CMyKavDraw::SkipHiddenRow(plat::Canvas* dc) {
  if (!m_sheet || m_sheet->IsRecordVisible(m_cursorRow)) return 0;
  const int row = NextVisibleRow(m_cursorRow, 0);
  if (row == -1) return 0;
  m_cursorRow = row;
  if (dc) DrawCursor(*dc, m_cursorCol, m_cursorRow, 1);
  return 1;
}

void CMyKavDraw::CancelSelection(plat::Canvas& dc) {
  if (m_selState <= 0) return;
  m_selState = 0;
  m_selKind = 0;
  m_fillDrag = 0;
  Present(dc);  // the back buffer has no inversion; the cursor is drawn again
}

const char16_t* CMyKavDraw::GetCursorText() {
  if (!m_sheet) return u"";
  // Pending edits are flushed first so the read sees them; a failed read or no sheet gives an
  // empty string.
  m_sheet->FlushRecord();
  if (!m_sheet->BeginRead(m_cursorCol, m_cursorRow, 0)) return u"";
  const char16_t* text = m_sheet->ReadText();
  return text ? text : u"";
}

// Has no null-sheet check, so m_sheet must be set.
const CellAttr& CMyKavDraw::GetCursorAttr() { return m_sheet->GetCellAttr(m_cursorCol, m_cursorRow); }

// The first visible cell past the start picks the mode. If it matches the start text, the walk
// stops at the first cell that differs. If it is empty, the walk stops at the first non-empty
// cell. If it holds other text, the walk stops at the first empty cell. Example: A, A, A, B stops
// on B. Limits are the last used column going right, the last row going down, m_fixRowStart going
// up and 0 going left.
int CMyKavDraw::RunWalk(int dx, int dy) {
  const bool vertical = dy != 0;
  const int start = vertical ? m_cursorRow : m_cursorCol;
  const int step = vertical ? dy : dx;
  int limit = 0;
  if (dx > 0) limit = std::max(0, m_sheet->GetUsedColumnCount() - 1);
  if (dy > 0) limit = std::max(0, m_sheet->GetRowCount() - 1);
  if (dy < 0) limit = m_fixRowStart;
  auto text = [&](int at) {
    return vertical ? StoredText(m_cursorCol, at) : StoredText(at, m_cursorRow);
  };
  m_sheet->FlushRecord();
  std::u16string ref = text(start);
  bool first = true, untilEmpty = false;
  int lastSeen = start;
  for (int pos = start + step; step > 0 ? pos <= limit : pos >= limit; pos += step) {
    if (vertical && !m_sheet->IsRecordVisible(pos)) continue;  // passed over unseen
    lastSeen = pos;
    const std::u16string t = text(pos);
    if (first) {
      first = false;
      if (t != ref) {
        if (t.empty()) ref.clear();
        else untilEmpty = true;
      }
      continue;
    }
    if (untilEmpty ? t.empty() : t != ref) return pos;
  }
  // No stop: the limit, or on a hidden last row the last visible row looked at.
  if (vertical && !m_sheet->IsRecordVisible(limit)) return lastSeen;
  return step > 0 ? std::max(limit, start) : std::min(limit, start);
}

// With Shift the cursor returns to the anchor and the moved position becomes the selection end.
// Inversion toggles, so the old rectangle is inverted again to erase it before the new one is
// drawn. Without Shift the selection is dropped.
void CMyKavDraw::FinishKeyMove(plat::Canvas& dc, int shift, bool hadSelection, int oldEndCol,
                               int oldEndRow) {
  if (!hadSelection) {
    DrawCursor(dc, m_cursorCol, m_cursorRow, 1);
    return;
  }
  const int movedCol = m_cursorCol, movedRow = m_cursorRow;
  if (shift) {
    m_cursorCol = m_anchorCol;
    m_cursorRow = m_anchorRow;
  }
  DrawCursor(dc, m_cursorCol, m_cursorRow, 1);
  const bool multi = m_anchorCol != oldEndCol || m_anchorRow != oldEndRow;
  if (movedCol == oldEndCol && movedRow == oldEndRow && !multi) return;
  if (multi) InvertSelection(dc, m_anchorCol, m_anchorRow, oldEndCol, oldEndRow);
  if (shift) {
    if (m_anchorCol != movedCol || m_anchorRow != movedRow) {
      InvertSelection(dc, m_anchorCol, m_anchorRow, movedCol, movedRow);
    }
    m_endCol = movedCol;
    m_endRow = movedRow;
  } else {
    m_selState = 0;
    m_fillDrag = 0;
  }
}

// Drops any selection, then asks for the scroll that brings the cursor back into view: -2
// horizontal, -3 vertical, -4 both, -1 none.
int CMyKavDraw::OtherKey(plat::Canvas& dc, int* firstCol, int* rowsScrolled) {
  if (m_selState != 0) {
    if (m_anchorCol != m_endCol || m_anchorRow != m_endRow) {
      InvertSelection(dc, m_anchorCol, m_anchorRow, m_endCol, m_endRow);
    }
    m_selState = 0;
    m_fillDrag = 0;
  }
  int result = -1;
  if (m_cursorCol >= m_fixColEnd && m_cursorCol < m_firstCol) {
    *firstCol = m_cursorCol;
    result = -2;
  } else if (m_cursorCol > m_lastCol) {
    *firstCol = GetFirstColToShowAtRight(m_cursorCol);
    result = -2;
  }
  if (m_cursorRow >= m_fixRowEnd) {
    bool vertical = false;
    if (m_cursorRow - m_fixRowEnd < m_rowsScrolled) {
      *rowsScrolled = m_cursorRow - m_fixRowEnd;
      vertical = true;
    } else if (m_cursorRow > m_lastRow) {
      *rowsScrolled = GetScrollRowToShowAtBottom(m_cursorRow);
      vertical = true;
    }
    if (vertical) result = result == -1 ? -3 : -4;
  }
  return result;
}
