// Cursor, frozen panes, view selection, operation range, the edit layout and the view state.
#include <algorithm>

#include "core/db.h"
#include "gridview/kav_draw.h"
#include "platform/base/prompt.h"

namespace {

// Shows text as a warning prompt with the warning caption and icon.
void Warn(const char16_t* text) {
  plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning);
}

}  // namespace

// When panes are frozen, this clears them and puts the first shown column back where the frozen
// columns began, reporting 0 and 0. Otherwise it freezes the columns and rows before the cursor
// and reports the cursor's column and row, or -1 and -1 after a warning.
void CMyKavDraw::ToggleFixedPanes(int* colEnd, int* rowEnd) {
  if (m_fixColEnd > 0 || m_fixRowEnd > 0) {
    m_firstCol = m_fixColStart;
    m_fixColStart = m_fixColEnd = 0;
    m_fixColsWidth = 0;
    m_fixRowStart = m_fixRowEnd = 0;
    m_fixRowsHeight = 0;
    *colEnd = *rowEnd = 0;
    return;
  }
  *colEnd = *rowEnd = -1;
  if (m_cursorCol < m_firstCol) return Warn(u"列の固定位置を指定してください。");
  if (m_cursorRow < m_rowsScrolled) return Warn(u"行の固定位置を指定してください。");
  // When rows are scrolled, the cursor may not sit on the first scrolled row itself; rows above it
  // are already refused by the line before.
  if (m_rowsScrolled > 0 && m_cursorRow <= m_rowsScrolled) return Warn(u"固定行を指定してください。");
  m_fixColStart = m_firstCol;
  m_fixColEnd = m_cursorCol;
  m_firstCol = m_cursorCol;
  m_fixRowStart = m_rowsScrolled;
  m_fixRowEnd = m_cursorRow;
  // Measured only after the frozen column range has been set.
  UpdateFixedColsWidth();
  *colEnd = m_cursorCol;
  *rowEnd = m_cursorRow;
}

// Returns a mask: 1 when rows must scroll, 2 when columns must. The new positions go out through
// the pointers without being applied. Rows before m_fixRowEnd never change the scroll, and the
// cursor is drawn here only when nothing has to move.
int CMyKavDraw::MoveCursorTo(plat::Canvas& dc, int col, int row, int* firstCol, int* rowsScrolled) {
  int first = m_firstCol;
  int scrolled = m_rowsScrolled;
  int need = 0;
  if (row >= m_fixRowEnd) {
    if (row - m_fixRowEnd < scrolled) {
      // For example, m_fixRowEnd 2, scrolled 10 and row 5 give 3, so row 5 becomes the first
      // scrolled row.
      scrolled = std::max(0, row - m_fixRowEnd);
      need |= 1;
    } else if (row > m_lastRow) {
      scrolled = GetScrollRowToShowAtBottom(row);
      need |= 1;
    }
  }
  if (col > m_lastCol) {
    first = GetFirstColToShowAtRight(col);
    need |= 2;
  } else if (col >= m_fixColEnd && col < m_firstCol) {
    first = col;
    need |= 2;
  }
  m_cursorCol = col;
  m_cursorRow = row;
  *firstCol = first;
  *rowsScrolled = scrolled;
  // A selection of one cell follows the cursor and drops back to state 0.
  if (m_selState != 0 && m_anchorCol == m_endCol && m_anchorRow == m_endRow) {
    m_selState = 0;
    m_anchorCol = m_endCol = col;
    m_anchorRow = m_endRow = row;
  }
  if (need == 0) DrawCursor(dc, col, row, 1);
  return need;
}

// Clamps into the view's limits, then orders each pair; for example, col1 -3 and col2 5 become 0
// and 5.
void CMyKavDraw::NormaliseRange(int* col1, int* row1, int* col2, int* row2) {
  *col1 = std::clamp(*col1, 0, kViewMaxColumns - 1);
  *col2 = std::clamp(*col2, 0, kViewMaxColumns - 1);
  *row1 = std::clamp(*row1, 0, kViewMaxRows - 1);
  *row2 = std::clamp(*row2, 0, kViewMaxRows - 1);
  if (*col1 > *col2) std::swap(*col1, *col2);
  if (*row1 > *row2) std::swap(*row1, *row2);
}

void CMyKavDraw::SelectColumns(int col1, int col2, int pass, int markKind) {
  int r1 = 0, r2 = 0;
  NormaliseRange(&col1, &r1, &col2, &r2);
  // The negative rows make GetOperationRange span every row; pass 1 also selects in the sheet and
  // sets its copy mark.
  SetSelection(2, kViewSelColumns, col1, -1, col2, -2);
  m_cursorCol = col1;
  if (pass == 1 && m_sheet) {
    m_sheet->SelectColumns(col1, col2);
    m_reader->SetCopyMark(m_sheet, markKind);
  }
}

void CMyKavDraw::SelectRows(int row1, int row2, int pass, int markKind) {
  int c1 = 0, c2 = 0;
  NormaliseRange(&c1, &row1, &c2, &row2);
  SetSelection(2, kViewSelRows, -1, row1, -2, row2);
  m_cursorRow = row1;
  if (pass == 1 && m_sheet) {
    m_sheet->SelectRows(row1, row2);
    m_reader->SetCopyMark(m_sheet, markKind);
  }
}

// Gives the selection, or every used column and row when nothing is selected; a negative end
// stands for the whole extent. A range of one cell also resets m_selState to 0.
void CMyKavDraw::GetOperationRange(int* col1, int* row1, int* col2, int* row2) {
  const int rows = m_sheet ? m_sheet->GetRowCount() : 0;
  // Open ends stop at the last column and the last row (never one past them).
  const int lastCol = std::clamp(m_colExtent - 1, 0, kViewMaxColumns - 1);
  // A sheet with no rows still gives row 0.
  const int lastRow = std::clamp(rows - 1, 0, kViewMaxRows - 1);
  if (m_selState != 0) {
    *col1 = std::min(m_anchorCol, m_endCol);
    *col2 = std::max(m_anchorCol, m_endCol);
    if (*col1 < 0) {
      *col1 = 0;
      *col2 = lastCol;
    }
    *row1 = std::min(m_anchorRow, m_endRow);
    *row2 = std::max(m_anchorRow, m_endRow);
    if (*row1 < 0) {
      *row1 = 0;
      *row2 = lastRow;
    }
  } else {
    *col1 = 0;
    *col2 = lastCol;
    *row1 = 0;
    *row2 = lastRow;
  }
  if (*col1 == *col2 && *row1 == *row2) m_selState = 0;
}

// Cells with their own back colour are never banded. Rows from m_bandStartRow alternate in groups
// of m_bandRows, and the second group of each pair is banded: with bandRows 2 and start 1, rows 1
// and 2 are not banded and rows 3 and 4 are.
bool CMyKavDraw::BandApplies(const CellFormat& format, int row, int col) const {
  if (m_bandRows <= 0 || (format.colorFlags & kFormatOwnBackColor) || !m_sheet) return false;
  if (col < m_bandStartCol || col >= m_sheet->GetUsedColumnCount()) return false;
  if (row >= m_sheet->GetRowCount() || row < m_bandStartRow) return false;
  return (row - m_bandStartRow) % (2 * m_bandRows) >= m_bandRows;
}

// The result points into m_editLayout, m_editText and m_bandedFormat, so it is valid only until
// the next call. It is null when the cursor cell has no rect. The +1 and -1 leave out the cell's
// left pixel column.
const EditLayout* CMyKavDraw::GetEditLayout() {
  const plat::Rect* r = GetCellRect(m_cursorCol, m_cursorRow);
  if (!r) return nullptr;
  EditLayout& l = m_editLayout;
  l = EditLayout{};
  l.left = r->left + 1;
  l.top = r->top;
  l.width = r->right - r->left - 1;
  l.height = r->bottom - r->top;
  m_reader->BeginRead(m_sheet, m_cursorCol, m_cursorRow);
  m_editText = m_reader->ReadDisplayText(9);
  m_bandedFormat = m_reader->ReadFormat();
  if (BandApplies(m_bandedFormat, m_cursorRow, m_cursorCol)) {
    m_bandedFormat.backColor = static_cast<int32_t>(m_bandColor);
  }
  l.text = m_editText.c_str();
  l.format = &m_bandedFormat;
  l.zoomedFont = GetZoomedFont(1, m_bandedFormat.font);
  l.align = static_cast<uint8_t>(m_reader->GetTextAlign(m_editText, m_bandedFormat));
  l.zoom = m_zoom;
  l.font = m_sheet->GetFont(m_bandedFormat.font);
  // Vertical alignment from this layout's own zoomed font.
  const int h = l.zoomedFont->heightValue;
  // Bits 0x0C give the vertical alignment: 8 moves the text to the bottom, 12 centres it, and
  // anything else stays at the top. For example, height 20 and font 12 give +6 for bottom and +3
  // for centre.
  const int v = m_bandedFormat.align & 0x0C;
  if (v == 8) l.top += std::max(0, l.height - h - 2);
  if (v == 12) l.top += std::max(0, (l.height - h - 2) / 2);
  // Right-aligned text is held to the cell's width; other text may run to the view's right edge.
  l.roomWidth = l.align == 2 ? l.width : m_viewWidth + m_originX - l.left;
  l.roomHeight = m_viewHeight - l.top;
  return &l;
}

// RestoreViewState reads back exactly these fields.
void CMyKavDraw::SaveViewState(SheetViewState* s) const {
  s->cursorCol = m_cursorCol;
  s->cursorRow = m_cursorRow;
  s->rowsScrolled = m_rowsScrolled;
  s->firstCol = m_firstCol;
  s->fixedColStart = m_fixColStart;
  s->fixedColEnd = m_fixColEnd;
  s->fixedRowStart = m_fixRowStart;
  s->fixedRowEnd = m_fixRowEnd;
  s->rowHeaderWidth = m_rowHeaderWidth;
  s->fixedColsWidth = m_fixColsWidth;
  s->fixedRowsHeight = m_fixRowsHeight;
  s->selState = m_selState;
  s->selKind = m_selKind;
  s->anchorCol = m_anchorCol;
  s->anchorRow = m_anchorRow;
  s->endCol = m_endCol;
  s->endRow = m_endRow;
  s->colExtent = m_colExtent;
  s->rowExtent = m_rowExtent;
  s->zoom = m_zoom;
  s->cellOverflow = m_cellOverflow;
  s->gridKind = m_gridKind;
  s->deleteLock = m_deleteLock;
  s->tabColor = m_tabColor;
  s->cursorLine = m_cursorLine;
  s->bandRows = m_bandRows;
  s->bandStartRow = m_bandStartRow;
  s->bandStartCol = m_bandStartCol;
  s->bandColor = static_cast<int32_t>(m_bandColor);
  s->dataEndLine = m_dataEndLine;
}

void CMyKavDraw::RestoreViewState(const SheetViewState& s) {
  m_cursorCol = s.cursorCol;
  m_cursorRow = s.cursorRow;
  m_rowsScrolled = s.rowsScrolled;
  m_firstCol = s.firstCol;
  m_fixColStart = s.fixedColStart;
  m_fixColEnd = s.fixedColEnd;
  m_fixRowStart = s.fixedRowStart;
  m_fixRowEnd = s.fixedRowEnd;
  m_rowHeaderWidth = s.rowHeaderWidth;
  m_fixColsWidth = s.fixedColsWidth;
  m_fixRowsHeight = s.fixedRowsHeight;
  m_selState = s.selState;
  m_selKind = s.selKind;
  m_anchorCol = s.anchorCol;
  m_anchorRow = s.anchorRow;
  m_endCol = s.endCol;
  m_endRow = s.endRow;
  m_colExtent = s.colExtent;
  m_rowExtent = s.rowExtent;
  // A stored zoom of 0 is read as 100.
  m_zoom = s.zoom == 0 ? 100 : s.zoom;
  m_cellOverflow = s.cellOverflow;
  m_gridKind = s.gridKind;
  m_deleteLock = s.deleteLock;
  m_tabColor = s.tabColor;
  m_cursorLine = s.cursorLine;
  m_bandRows = s.bandRows;
  m_bandStartRow = s.bandStartRow;
  m_bandStartCol = s.bandStartCol;
  m_bandColor = static_cast<plat::ColorRef>(s.bandColor);
  m_dataEndLine = s.dataEndLine;
}
