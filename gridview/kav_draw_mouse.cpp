// Mouse presses, moves and releases over the grid: selecting cells, whole columns, whole rows
// and the whole sheet, dragging column and row borders, and starting the fill drag.
#include <algorithm>

#include "core/db.h"
#include "gridview/kav_draw.h"

namespace {

// Pixels either side of a border that still count as hitting the border rather than the cell.
constexpr int kBorderSlack = 2;
// Side, in pixels, of the fill handle square that ends at m_fillX and m_fillY.
constexpr int kFillSquare = 6;

}  // namespace

// Classifies a point against the view: -1 above it, -2 left of it, 9 in the corner box, 1 in the
// column header, 2 in the row header, 0 over cells.
int CMyKavDraw::HitArea(int x, int y) const {
  const int dx = x - m_originX, dy = y - m_originY;
  if (dy < 0) return -1;
  if (dx < 0) return -2;
  const bool header = dy < m_colHeaderHeight, rowHeader = dx < m_rowHeaderWidth;
  if (header && rowHeader) return 9;
  if (header) return 1;
  if (rowHeader) return 2;
  return 0;
}

// Lists each shown column with its right edge, in pixels from the view origin: frozen columns
// first, then columns from m_firstCol through lastCol. The running width is multiplied by m_factor
// each time, so rounding does not build up. For example, widths 50 and 60 at factor 1.5 with a
// 40-pixel header give edges 115 and 205.
std::vector<std::pair<int, int>> CMyKavDraw::ShownColumnEdges(int lastCol) const {
  std::vector<std::pair<int, int>> edges;
  if (!m_sheet) return edges;
  int64_t sum = 0;
  auto add = [&](int col) {
    sum += m_sheet->GetColumnWidth(col);
    edges.emplace_back(col, static_cast<int>(sum * m_factor) + m_rowHeaderWidth);
  };
  for (int c = m_fixColStart; c < m_fixColEnd; ++c) add(c);
  for (int c = m_firstCol; c <= lastCol && c < kViewMaxColumns; ++c) add(c);
  return edges;
}

// Returns what the press started: 9 the whole sheet, 2 a column, 3 a column border drag, 4 a row,
// 5 a row border drag, 1 a cell selection or a fill drag, and 0 nothing.
int CMyKavDraw::OnMouseDown(plat::Canvas& dc, int x, int y, int shift) {
  const int dx = x - m_originX, dy = y - m_originY;
  if (dx < 0 || dy < 0 || !m_sheet) return 0;
  if (dy < m_colHeaderHeight && dx < m_rowHeaderWidth) {
    CancelSelection(dc);
    // The sheet selection gets state 2 straight away, as there is nothing to drag. The rows run
    // from 0 to the last row, and stay at 0 for an empty sheet.
    SetSelection(2, kViewSelSheet, -1, 0, -2, std::max(0, m_sheet->GetRowCount() - 1));
    InvertSelection(dc, m_anchorCol, m_anchorRow, m_endCol, m_endRow);
    UpdateSelectionSum();
    return 9;
  }
  if (dy < m_colHeaderHeight) {
    int result = 0;
    // Includes the column one past m_lastCol, so a partly shown column at the right can be
    // pressed. The first edge the point lies left of, less the slack, picks that column; a point
    // within the slack of an edge grabs the border instead.
    for (const auto& [col, right] : ShownColumnEdges(m_lastCol + 1)) {
      if (right - kBorderSlack > dx) {
        // Shift extends a finished column selection from its old anchor; otherwise the pressed
        // column becomes the anchor.
        const bool keep = shift && m_selState == 2 && m_selKind == kViewSelColumns;
        const int anchor = keep ? m_anchorCol : col;
        CancelSelection(dc);
        SetSelection(1, kViewSelColumns, anchor, -1, col, -2);
        InvertSelection(dc, anchor, -1, col, -2);
        m_cursorCol = col;
        DrawCursor(dc, m_cursorCol, m_cursorRow, 1);
        result = 2;
        break;
      }
      if (dx < right + kBorderSlack) {
        m_dragCol = col;
        m_mouseMode = 3;
        m_guidePos = x;
        // The guide's starting limit is the column's left edge in window coordinates. OnMouseUp
        // subtracts it from the guide position to get the new width.
        m_guideStart = right - Zoomed(m_sheet->GetColumnWidth(col)) + m_originX;
        DrawColumnGuide(dc, x, 0);
        result = 3;
        break;
      }
    }
    UpdateSelectionSum();
    return result;
  }
  if (dx < m_rowHeaderWidth) {
    int sum = 0;
    const int count = std::min(m_bandCount, static_cast<int>(m_bands.size()));
    for (int i = 0; i < count; ++i) {
      // Band tops accumulate from 0 in band order, so band 0, the header strip, moves the sum down
      // before the first row is tested.
      const RowBand& band = m_bands[static_cast<size_t>(i)];
      const int top = sum;
      sum += band.height;
      // The column header's strip is no row: a press just below it selects the first row.
      if (band.row < 0 || band.height <= 0) continue;
      if (sum - kBorderSlack > dy) {
        const bool keep = shift && m_selState == 2 && m_selKind == kViewSelRows;
        const int anchor = keep ? m_anchorRow : band.row;
        CancelSelection(dc);
        SetSelection(1, kViewSelRows, -1, anchor, -2, band.row);
        InvertSelection(dc, -1, anchor, -2, band.row);
        m_cursorRow = band.row;
        DrawCursor(dc, m_cursorCol, m_cursorRow, 1);
        UpdateSelectionSum();
        return 4;
      }
      if (dy < sum + kBorderSlack) {
        m_mouseMode = 5;
        m_dragRow = band.row;
        m_guidePos = y;
        // The row's top edge in window coordinates, used both as the guide limit and as the base
        // for the new height.
        m_guideStart = top + m_originY;
        DrawRowGuide(dc, y, 0);
        return 5;
      }
    }
    return 0;
  }
  // A press inside the fill handle square starts a fill drag. With no selection, the cursor cell
  // becomes a one-cell source.
  if (!m_fillDrag && m_fillX >= 0 && x >= m_fillX - kFillSquare && x <= m_fillX &&
      y >= m_fillY - kFillSquare && y <= m_fillY) {
    if (m_selState == 0) {
      m_anchorCol = m_endCol = m_cursorCol;
      m_anchorRow = m_endRow = m_cursorRow;
    }
    m_selState = 1;
    m_selKind = kViewSelBlock;
    m_fillDrag = 1;
    // The source is stored top-left to bottom-right, whatever direction the selection was made in.
    NormaliseRange(&m_anchorCol, &m_anchorRow, &m_endCol, &m_endRow);
    m_fillSource[0] = m_anchorCol;
    m_fillSource[1] = m_anchorRow;
    m_fillSource[2] = m_endCol;
    m_fillSource[3] = m_endRow;
    return 1;
  }
  // Any other press drops the old selection and its sum first.
  CancelSelection(dc);
  UpdateSelectionSum();
  const int col = std::max(0, GetColumnAtX(x));
  const int row = std::max(0, GetRowAtY(y));
  // Shift selects from the cursor cell to the pressed cell, leaving the cursor in place; a plain
  // press moves the cursor and starts a one-cell block.
  if (shift) {
    SetSelection(1, kViewSelBlock, m_cursorCol, m_cursorRow, col, row);
    InvertSelection(dc, m_anchorCol, m_anchorRow, col, row);
  } else {
    SetSelection(1, kViewSelBlock, col, row, col, row);
    m_cursorCol = col;
    m_cursorRow = row;
    DrawCursor(dc, col, row, 1);
  }
  return 1;
}

// During a border drag, only the guide moves. While a selection is being dragged, its end follows
// the point. Otherwise, negative codes report what lies under the point: -1 a column header, -2 a
// column border, -3 a row header, -4 a row border, -5 the fill handle.
int CMyKavDraw::OnMouseMove(plat::Canvas& dc, int x, int y) {
  if (m_mouseMode == 3) {
    DrawColumnGuide(dc, x, 1);
    return 1;
  }
  if (m_mouseMode == 5) {
    DrawRowGuide(dc, y, 1);
    return 1;
  }
  if (m_selState == 1) {
    int col = m_endCol, row = m_endRow;
    // Whole-row selections keep their end column, and whole-column selections keep their end row.
    if (m_selKind == kViewSelBlock || m_selKind == kViewSelColumns) col = std::max(0, GetColumnAtX(x));
    // Below the last painted row (or with no row painted at all, the view scrolled to its end)
    // there is no row under the point: the end keeps its row instead of jumping to the top.
    if (m_selKind == kViewSelBlock || m_selKind == kViewSelRows) {
      const int at = GetRowAtY(y);
      if (at >= 0) row = at;
    }
    if (col != m_endCol || row != m_endRow) {
      // A one-cell block is not inverted, because the cursor already marks it, so that state is
      // neither erased nor drawn. For example, moving from anchor = end = (2,3) to (3,3) skips the
      // erase and then inverts (2,3) to (3,3). Present follows the same rule.
      const bool single = m_selKind == kViewSelBlock;
      if (!single || m_anchorCol != m_endCol || m_anchorRow != m_endRow) {
        InvertSelection(dc, m_anchorCol, m_anchorRow, m_endCol, m_endRow);
      }
      m_endCol = col;
      m_endRow = row;
      if (!single || m_anchorCol != m_endCol || m_anchorRow != m_endRow) {
        InvertSelection(dc, m_anchorCol, m_anchorRow, m_endCol, m_endRow);
      }
    }
    UpdateSelectionSum();
    return 1;
  }
  const int dx = x - m_originX, dy = y - m_originY;
  if (dx < 0 || dy < 0 || !m_sheet) return 0;
  if (dy < m_colHeaderHeight) {
    if (dx < m_rowHeaderWidth) return 0;
    // Unlike a press, hovering tests only up to m_lastCol.
    for (const auto& [col, right] : ShownColumnEdges(m_lastCol)) {
      if (right - kBorderSlack > dx) return -1;
      if (dx < right + kBorderSlack) return -2;
    }
    return 0;
  }
  if (dx < m_rowHeaderWidth) {
    int sum = 0;
    const int count = std::min(m_bandCount, static_cast<int>(m_bands.size()));
    for (int i = 0; i < count; ++i) {
      const RowBand& band = m_bands[static_cast<size_t>(i)];
      sum += band.height;
      if (band.row < 0 || band.height <= 0) continue;
      if (sum - kBorderSlack > dy) return -3;
      if (dy < sum + kBorderSlack) return -4;
    }
    return 0;
  }
  if (!m_fillDrag && m_fillX >= 0 && x >= m_fillX - kFillSquare && x <= m_fillX &&
      y >= m_fillY - kFillSquare && y <= m_fillY) {
    return -5;
  }
  return 0;
}

// With no border drag, a selection drag ends here. A one-cell block turns back into no selection.
// Any other selection is marked finished (state 2), and a pending fill is carried out and
// repainted. It returns 1 when the fill changed the sheet, and 0 otherwise.
int CMyKavDraw::OnMouseUp(plat::Canvas& dc) {
  if (!m_sheet) return 0;
  if (m_mouseMode <= 0) {
    if (m_selState == 0) return 0;
    if (m_selKind == kViewSelBlock && m_anchorCol == m_endCol && m_anchorRow == m_endRow) {
      m_selState = 0;
      m_fillDrag = 0;
      return 0;
    }
    m_selState = 2;
    int wrote = 0;
    if (m_fillDrag) {
      // A store failure stops the fill after cells were written: those changed the sheet too.
      const int result = FillSeriesFromSource();
      // Result 1, or any value below -1, counts as a change.
      wrote = result == 1 || result < -1 ? 1 : 0;
      m_fillDrag = 0;
      Render(m_firstCol, m_rowsScrolled, 1);
      Present(dc);
    }
    return wrote;
  }
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  GetSelectionRange(&c1, &r1, &c2, &r2);
  m_sheet->FlushRecord();
  if (m_mouseMode == 3) {
    // A border drag inside a selection of whole columns (or the sheet) sizes all of them; any
    // other selection leaves the dragged column alone.
    const bool whole = m_selState != 0 && (m_selKind == kViewSelColumns || m_selKind == kViewSelSheet);
    if (!whole || m_dragCol < c1 || m_dragCol > c2) c1 = c2 = m_dragCol;
    // The guide's distance from the column's left edge, converted back to sheet units and held
    // within 10 to 1000. For example, a guide at 140 with a start at 40 and factor 2 gives 50.
    const int width = std::clamp(static_cast<int>((m_guidePos - m_guideStart) / m_factor), 10, 1000);
    if (m_objects) {
      // Objects right of each resized column are shifted by its change in width. The running edge
      // x moves by the old width, then by the difference, so it tracks the new layout.
      int x = GetColsWidth(c1);
      for (int c = c1; c <= c2; ++c) {
        const int old = m_sheet->GetColumnWidth(c);
        x += old;
        m_objects->ShiftForInsert(x, 0, width - old, 0);
        x += width - old;
      }
    }
    m_sheet->SetColumnWidths(c1, c2, width);
    UpdateFixedColsWidth();
  } else if (m_mouseMode == 5) {
    const bool whole = m_selState != 0 && (m_selKind == kViewSelRows || m_selKind == kViewSelSheet);
    if (!whole || m_dragRow < r1 || m_dragRow > r2) r1 = r2 = m_dragRow;
    const int height = std::clamp(static_cast<int>((m_guidePos - m_guideStart) / m_factor), 10, 800);
    if (m_objects) {
      // Each row's old bottom edge is where objects below get shifted, and y then advances by the
      // new height.
      int y = GetRowsHeight(r1);
      for (int r = r1; r <= r2; ++r) {
        const int old = m_sheet->GetRowHeight(r);
        m_objects->ShiftForInsert(0, y + old, 0, height - old);
        y += height;
      }
    }
    // The height applies to the rows selected just before, so SelectRows must come first.
    m_sheet->SelectRows(r1, r2);
    m_sheet->SetRowHeight(height);
    UpdateFixedRowsHeight();
  }
  // Clearing the mode ends the drag before the repaint, so later moves no longer move a guide.
  m_mouseMode = 0;
  Render(m_firstCol, m_rowsScrolled, 1);
  Present(dc);
  return 0;
}
