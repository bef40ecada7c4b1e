// The key table of the cursor: each navigation key's movement and the scroll it asks for.
#include <algorithm>

#include "core/db.h"
#include "gridview/kav_draw.h"

// Results: 1 for a vertical change, 2 horizontal, 3 delete, 10 added when the other axis must also
// scroll, and OtherKey's negative codes for any other key. The outputs start at the current
// scroll, so an unchanged value means no scroll on that axis.
int CMyKavDraw::MoveCursorByKey(plat::Canvas& dc, int key, int ctrl, int shift, int* firstCol,
                                int* rowsScrolled) {
  *firstCol = m_firstCol;
  *rowsScrolled = m_rowsScrolled;
  if (!m_sheet) return -1;
  // Ctrl+Home and Ctrl+End go to the top and bottom rows by way of the PageUp and PageDown
  // branches.
  if (ctrl && key == kKeyHome) key = kKeyPageUp;
  if (ctrl && key == kKeyEnd) key = kKeyPageDown;
  // The first Shift opens a one-cell block at the cursor. Later keys move from the selection end,
  // and FinishKeyMove then puts the cursor back on the anchor.
  if (shift) {
    if (m_selState == 0) {
      SetSelection(2, kViewSelBlock, m_cursorCol, m_cursorRow, m_cursorCol, m_cursorRow);
    } else if (key != kKeyShift) {
      if (m_selKind != kViewSelBlock) {
        // A whole-row, whole-column or whole-sheet selection has open ends (-1, -2): Shift+key
        // starts a block at the cursor instead of walking from an open end.
        InvertSelection(dc, m_anchorCol, m_anchorRow, m_endCol, m_endRow);
        SetSelection(2, kViewSelBlock, m_cursorCol, m_cursorRow, m_cursorCol, m_cursorRow);
      }
      m_cursorCol = m_endCol;
      m_cursorRow = m_endRow;
    }
  }
  if (key == kKeyShift) return 0;
  const bool hadSelection = m_selState != 0;
  const int oldEndCol = m_endCol, oldEndRow = m_endRow;
  const int colExt = GetColExtent();
  const int rowExt = GetRowExtent();
  // Scroll values are taken before any branch, since the outputs may change while m_rowsScrolled
  // does not.
  const int fr1 = m_fixRowEnd, rs = m_rowsScrolled;
  int result = 0;

  auto followH = [&]() {
    if (m_cursorCol > m_lastCol) {
      *firstCol = GetFirstColToShowAtRight(m_cursorCol);
      return true;
    }
    if (m_cursorCol >= m_fixColEnd && m_cursorCol < m_firstCol) {
      *firstCol = m_cursorCol;
      return true;
    }
    return false;
  };
  // Result 11 marks a horizontal key whose row is off screen as well.
  auto followV = [&]() {  // after a horizontal key
    if (m_cursorRow < fr1) return;
    if (m_cursorRow - fr1 < rs) {
      *rowsScrolled = std::max(0, m_cursorRow - fr1);
      result = 11;
    } else if (m_cursorRow > m_lastRow) {
      *rowsScrolled = GetScrollRowToShowAtBottom(m_cursorRow);
      result = 11;
    }
  };
  auto followV2 = [&]() {  // after a vertical key
    if (m_cursorRow < fr1) return;
    if (m_cursorRow > m_lastRow) {
      *rowsScrolled = GetScrollRowToShowAtBottom(m_cursorRow);
      result = 1;
    } else if (m_cursorRow - fr1 < rs) {
      *rowsScrolled = m_cursorRow - fr1;
      result = 1;
    }
  };
  auto firstVisibleFrom = [&](int row) {
    const int r = NextVisibleRow(row, 0);
    return r == -1 ? row : r;
  };

  switch (key) {
    case kKeyTab:
    case kKeyRight:
    case kKeyEnd:
      if (m_cursorCol >= colExt - 1) {
        m_cursorCol = std::max(0, colExt - 1);
        result = 2;
        break;
      }
      if (key == kKeyEnd) {
        // GetLastFilledColumn minus 1 is taken as the row's last filled column; from there or
        // beyond, End goes to the last used column.
        const int lastFilled = m_sheet->GetLastFilledColumn(m_cursorRow, 0) - 1;
        const int target = m_cursorCol < lastFilled ? lastFilled
                                                     : std::max(0, m_sheet->GetUsedColumnCount() - 1);
        if (target > m_lastCol) {
          *firstCol = GetFirstColToShowAtRight(target);
          result = 2;
        } else if (target < m_firstCol) {
          *firstCol = target;
          result = 2;
        }
        m_cursorCol = target;
        followV();
      } else {
        if (key == kKeyRight && ctrl && !shift) {
          if (m_cursorCol < m_sheet->GetUsedColumnCount() - 1) m_cursorCol = RunWalk(1, 0);
        } else {
          ++m_cursorCol;
        }
        if (followH()) result = 2;
        followV();
      }
      m_cursorCol = std::min(m_cursorCol, colExt - 1);
      break;
    case kKeyLeft:
    case kKeyHome:
      // At or left of the first frozen column, Left and Home only scroll back.
      if (m_cursorCol <= m_fixColStart) {
        if (m_cursorCol < m_firstCol) {
          *firstCol = m_cursorCol;
          result = 2;
        }
        break;
      }
      if (key == kKeyHome) {
        m_cursorCol = m_fixColStart;
        *firstCol = 0;
        result = 2;
      } else {
        if (ctrl && !shift) {
          if (m_cursorCol > 0) m_cursorCol = RunWalk(-1, 0);
        } else {
          --m_cursorCol;
        }
        if (followH()) result = 2;
      }
      followV();
      break;
    case kKeyEnter:
    case kKeyDown:
    case kKeyPageDown:
      if (m_cursorRow >= rowExt - 1) {
        m_cursorRow = std::max(0, rowExt - 1);
        result = 1;
        break;
      }
      // Ctrl+PageDown goes to the last row, or to the nearest visible row above it when the last
      // row is hidden.
      if (key == kKeyPageDown && ctrl) {
        const int last = m_sheet->GetRowCount() - 1;
        if (m_cursorRow < last) {
          m_cursorRow = last;
          if (!m_sheet->IsRecordVisible(last)) m_cursorRow = std::max(0, NextVisibleRow(last, -1));
        }
        *rowsScrolled = GetScrollRowToShowAtBottom(m_cursorRow);
        result = 1;
      } else if (key == kKeyPageDown) {
        int scrolled = 0;
        bool page = true;
        if (m_cursorRow < m_lastRow) {
          m_cursorRow = m_lastRow;
          page = !m_sheet->IsRecordVisible(m_lastRow);
          if (page) scrolled = NextVisibleRow(m_lastRow, 1) - fr1;
        } else {
          scrolled = m_lastRow - fr1;
        }
        if (page) {
          scrolled = std::min(std::max(scrolled, rs + 1), rowExt - 1);
          *rowsScrolled = scrolled;
          m_cursorRow = std::max(0, GetLastRowOfPage(scrolled + fr1));
        }
        result = 1;
      } else if (key == kKeyDown && ctrl && !shift) {
        if (m_cursorRow < m_sheet->GetRowCount() - 1) m_cursorRow = RunWalk(0, 1);
        followV2();
      } else {
        const int next = NextVisibleRow(m_cursorRow, 1);
        if (next != -1) m_cursorRow = next;
        followV2();
        // Ctrl+Enter moves down and back to the first frozen column.
        if (key == kKeyEnter && ctrl) {
          m_cursorCol = m_fixColStart;
          *firstCol = 0;
          result += 10;
        }
      }
      break;
    case kKeyUp:
    case kKeyPageUp:
      // On the top frozen row, Up and PageUp only undo any scroll.
      if (m_cursorRow <= m_fixRowStart) {
        if (rs > 0) {
          *rowsScrolled = 0;
          result = 1;
        }
        break;
      }
      if (key == kKeyPageUp && ctrl) {
        m_cursorRow = firstVisibleFrom(m_fixRowStart);
        *rowsScrolled = std::max(0, m_cursorRow - fr1);
        result = 1;
      } else if (key == kKeyPageUp) {
        if (m_cursorRow < fr1) {
          m_cursorRow = firstVisibleFrom(m_fixRowStart);
        } else {
          // The first press goes to the top scrolled row fr1 + rs. At the top already, or when
          // that row is hidden and the next visible row is at or below the old cursor, the view
          // pages up so the old top ends at the bottom. If that would not change the scroll, the
          // row above it is used so the view still moves.
          bool pageUp = m_cursorRow - fr1 <= rs;
          if (!pageUp) {
            const int oldRow = m_cursorRow;
            m_cursorRow = firstVisibleFrom(fr1 + rs);
            if (m_cursorRow != fr1 + rs) {
              *rowsScrolled = m_cursorRow - fr1;
              pageUp = m_cursorRow >= oldRow;
            }
          }
          if (pageUp) {
            int scrolled = GetScrollRowToShowAtBottom(fr1 + rs);
            if (scrolled == rs && scrolled > 0) scrolled = GetScrollRowToShowAtBottom(fr1 + rs - 1);
            *rowsScrolled = scrolled;
            m_cursorRow = firstVisibleFrom(fr1 + scrolled);
          }
        }
        result = 1;
      } else {
        int row = -1;
        if (ctrl && !shift) {
          if (m_cursorRow > 0) row = RunWalk(0, -1);
        } else {
          row = NextVisibleRow(m_cursorRow, -1);
        }
        if (row != -1) {
          m_cursorRow = row;
          if (m_cursorRow >= fr1) {
            // A row above the scrolled top becomes the new top.
            if (m_cursorRow - fr1 < rs) {
              *rowsScrolled = ctrl && !shift ? std::max(0, m_cursorRow - fr1)
                                             : std::max(0, std::min(rs - 1, m_cursorRow - fr1));
              result = 1;
            } else if (m_cursorRow > m_lastRow) {
              *rowsScrolled = GetScrollRowToShowAtBottom(m_cursorRow);
              result = 1;
            }
          }
        }
      }
      break;
    case kKeyDelete:
      ClearSelectedText();
      result = 3;
      break;
    default:
      return OtherKey(dc, firstCol, rowsScrolled);
  }
  // A vertical key whose column is off screen also scrolls horizontally, unless 10 was already
  // added.
  const bool vertical = key == kKeyEnter || key == kKeyDown || key == kKeyPageDown ||
                        key == kKeyUp || key == kKeyPageUp;
  if (vertical && result < 10 && followH()) result += 10;
  // Runs for every handled key, Delete included.
  FinishKeyMove(dc, shift, hadSelection, oldEndCol, oldEndRow);
  UpdateSelectionSum();
  return result;
}
