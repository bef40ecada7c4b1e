// Geometry of the grid view: column and row edges from running sums, the cell under a point, the
// cell rectangles through the band list, zoomed fonts, frozen sizes and scroll targets.
#include <algorithm>

#include "core/db.h"
#include "gridview/kav_draw.h"

namespace {

// Default font handed out by GetZoomedFont when there is no sheet or no font at the index asked
// for, so that method never returns null.
const CellFont kNoFont{};

}  // namespace

// Sums the unzoomed widths of columns 0 to n-1, capped at kViewMaxColumns, with no row header or
// zoom added; 0 without a sheet.
int CMyKavDraw::GetColsWidth(int n) const {
  if (!m_sheet) return 0;
  int sum = 0;
  for (int c = 0; c < n && c < kViewMaxColumns; ++c) sum += m_sheet->GetColumnWidth(c);
  return sum;
}

int CMyKavDraw::GetRowsHeight(int n) const {
  if (!m_sheet) return 0;
  int sum = 0;
  for (int r = 0; r < n && r < kViewMaxRows; ++r) sum += m_sheet->GetRowHeight(r);
  return sum;
}

// Left edge in view pixels: frozen columns from m_fixColStart come first, then scrolled columns
// from m_firstCol. Columns left of the frozen block, scrolled out between m_fixColEnd and
// m_firstCol, or past m_lastCol + 1 give -1; m_lastCol + 1 is allowed and gives the right edge of
// the last column. The zoom is applied once to the running sum, as DrawColumnHeader does. Example:
// frozen 0-1, m_firstCol 5, widths 10, factor 1.0, header 30: column 6 gives 20 + 10 + 30 = 60.
int CMyKavDraw::GetColumnX(int col) const {
  if (!m_sheet || col > m_lastCol + 1 || col < m_fixColStart) return -1;
  if (col >= m_fixColEnd && col < m_firstCol) return -1;
  int64_t sum = 0;
  if (col < m_fixColEnd) {
    for (int c = m_fixColStart; c < col; ++c) sum += m_sheet->GetColumnWidth(c);
  } else {
    for (int c = m_fixColStart; c < m_fixColEnd; ++c) sum += m_sheet->GetColumnWidth(c);
    for (int c = m_firstCol; c < col; ++c) sum += m_sheet->GetColumnWidth(c);
  }
  return static_cast<int>(sum * m_factor + m_rowHeaderWidth);
}

// Walks the columns in display order until the zoomed right edge passes x. A point inside the row
// header lands in the first column because the header width is part of every edge. A point right
// of every column gives m_lastCol + 1, which the clamp below pulls back into m_colExtent.
int CMyKavDraw::GetColumnAtX(int x) {
  x -= m_originX;
  if (x < 0 || !m_sheet) return -1;
  int64_t sum = 0;
  int col = m_fixColStart < m_fixColEnd ? m_fixColStart : m_firstCol;
  int result = m_lastCol + 1;
  for (int steps = 0; col <= m_lastCol && steps < kViewMaxColumns; ++steps) {
    sum += m_sheet->GetColumnWidth(col);
    if (x < static_cast<int>(sum * m_factor + m_rowHeaderWidth)) {
      result = col;
      break;
    }
    col = (col + 1 == m_fixColEnd) ? m_firstCol : col + 1;
  }
  if (result >= m_colExtent) result = std::max(0, m_colExtent - 1);
  return result;
}

// Band 0's height counts toward y, but only bands from index 1 on can be returned. A y below every
// band gives the last band's row; with no bands the result is 0.
int CMyKavDraw::GetRowAtY(int y) const {
  if (m_bandCount <= 0 || m_bands.empty()) return 0;
  y -= m_originY;
  int sum = 0;
  int row = -1;
  for (int n = 0; n < m_bandCount && n < static_cast<int>(m_bands.size()); ++n) {
    sum += m_bands[n].height;
    row = m_bands[n].row;
    if (n >= 1 && sum > y) return row;
  }
  return row;
}

// Tries index directly, then scans back toward index 1 for the row. Meeting a smaller row first
// means the row has no band, so a zero-high copy of the next band is made. m_scratchBand is
// overwritten by the next such call. exact is 1 only when a real band matched.
const RowBand* CMyKavDraw::FindBand(int index, int row, int* exact) {
  *exact = 0;
  const int count = std::min(m_bandCount, static_cast<int>(m_bands.size()));
  if (count <= 0 || index < 0) return nullptr;
  if (index < count && m_bands[index].row == row) {
    *exact = 1;
    return &m_bands[index];
  }
  if (index >= count) index = count - 1;
  for (; index >= 1; --index) {
    if (m_bands[index].row == row) {
      *exact = 1;
      return &m_bands[index];
    }
    if (m_bands[index].row < row) {
      // A row without a strip (hidden) sits at the top of the next strip, zero high.
      if (index + 1 >= count) return nullptr;
      m_scratchBand = m_bands[index + 1];
      m_scratchBand.row = row;
      m_scratchBand.height = 0;
      return &m_scratchBand;
    }
  }
  m_scratchBand = m_bands[0];
  m_scratchBand.row = row;
  m_scratchBand.height = 0;
  return &m_scratchBand;
}

const RowBand* CMyKavDraw::BandOfRow(int row) {
  if (row < m_fixRowStart) return nullptr;
  int display = row;
  if (row >= m_fixRowEnd) {
    if (row - m_fixRowEnd < m_rowsScrolled || row > m_lastRow) return nullptr;
    display = row - m_rowsScrolled;
  }
  // Band 0 comes before the first row, hence the +1. Example: rows 0-1 frozen, 10 rows scrolled:
  // row 15 shows at display 5, band index 6.
  const int index = display - m_fixRowStart + 1;
  if (index < 0) return nullptr;
  int exact = 0;
  return FindBand(index, row, &exact);
}

// The result lives in m_cellRect and is replaced on each call; null when the row or column is not
// on screen. The right edge is one pixel past the zoomed width.
const plat::Rect* CMyKavDraw::GetCellRect(int col, int row) {
  m_cellRect = {-1, -1, 0, 0};
  const RowBand* band = BandOfRow(row);
  if (!band) return nullptr;
  const int x = GetColumnX(col);
  if (x == -1) return nullptr;
  m_cellRect.top = band->viewY + m_originY;
  m_cellRect.bottom = m_cellRect.top + band->height;
  m_cellRect.left = x + m_originX;
  m_cellRect.right = m_cellRect.left + Zoomed(m_sheet->GetColumnWidth(col)) + 1;
  return &m_cellRect;
}

// At factor 1.0 the sheet's own font is returned. Otherwise a copy is scaled into one of three
// slots, clamped to 0-2, so up to three zoomed fonts stay valid at once until their slot is
// reused. heightValue scales without its 2 extra units: 14 at 1.5 gives 12 * 1.5 + 2 = 20.
const CellFont* CMyKavDraw::GetZoomedFont(int slot, int fontIndex) {
  const CellFont* font = m_sheet ? m_sheet->GetFont(fontIndex) : nullptr;
  if (!font) font = &kNoFont;
  if (m_factor == 1.0) return font;
  CellFont& z = m_zoomedFonts[static_cast<size_t>(std::clamp(slot, 0, 2))];
  z = *font;
  z.desc.lfHeight = static_cast<int32_t>(font->desc.lfHeight * m_factor);
  z.heightValue = static_cast<int32_t>((font->heightValue - 2) * m_factor + 2);
  z.widthValue = static_cast<int32_t>(font->widthValue * m_factor);
  return &z;
}

// Caches the zoomed width of the frozen columns; GetFirstColToShowAtRight reads this cached value.
int CMyKavDraw::UpdateFixedColsWidth() {
  int64_t sum = 0;
  if (m_sheet) {
    for (int c = m_fixColStart; c < m_fixColEnd; ++c) sum += m_sheet->GetColumnWidth(c);
  }
  m_fixColsWidth = Zoomed(sum);
  return m_fixColsWidth;
}

int CMyKavDraw::UpdateFixedRowsHeight() {
  int64_t sum = 0;
  if (m_sheet) {
    // At most 1000 frozen rows are summed.
    for (int r = m_fixRowStart; r < m_fixRowEnd && r - m_fixRowStart < 1000; ++r) {
      sum += m_sheet->GetRowHeight(r);
    }
  }
  m_fixRowsHeight = Zoomed(sum);
  return m_fixRowsHeight;
}

// Walks back from index, adding zoomed sizes to base until the end reaches limit. It returns the
// first item that still fits with index at the far end, index itself if that item alone overflows,
// and 0 if everything fits. Example: base 50, limit 200, sizes 40: sums 90, 130, 170, 210 give
// index - 2.
int CMyKavDraw::FirstToShowAtEnd(int index, int base, int limit, bool rows) const {
  int64_t sum = 0;
  for (int i = index; i >= 0; --i) {
    sum += rows ? m_sheet->GetRowHeight(i) : m_sheet->GetColumnWidth(i);
    if (static_cast<int>(base + sum * m_factor) >= limit) return i == index ? index : i + 1;
  }
  return 0;
}

// Converts the first row to show into a scroll count past the frozen rows, never below 0. It uses
// m_fixRowsHeight, which DrawRowHeader also overwrites.
int CMyKavDraw::GetScrollRowToShowAtBottom(int row) const {
  if (!m_sheet) return 0;
  const int first = FirstToShowAtEnd(row, m_colHeaderHeight + m_fixRowsHeight, m_viewHeight, true);
  return std::max(0, first - m_fixRowEnd);
}

// Gives a column index, never one inside the frozen block.
int CMyKavDraw::GetFirstColToShowAtRight(int col) const {
  if (!m_sheet) return 0;
  const int first = FirstToShowAtEnd(col, m_rowHeaderWidth + m_fixColsWidth, m_viewWidth, false);
  return std::max(first, m_fixColEnd);
}

// Looks upward first, then downward as far as the row count; returns row unchanged when no row is
// visible.
int CMyKavDraw::NearestVisibleRow(int row) const {
  if (!m_sheet || m_sheet->IsRecordVisible(row)) return row;
  for (int r = row - 1; r >= 0; --r) {
    if (m_sheet->IsRecordVisible(r)) return r;
  }
  const int rows = m_sheet->GetRowCount();
  for (int r = row + 1; r <= rows && r < kViewMaxRows; ++r) {
    if (m_sheet->IsRecordVisible(r)) return r;
  }
  return row;
}

// Adds heights from row until the page overflows; the row before the overflowing one is the last
// that fits. Without overflow within 5000 rows, the position reached is returned, clamped. If the
// nearest visible row falls at or above row (for example row alone is taller than the view), the
// search restarts at row and moves down past hidden rows.
int CMyKavDraw::GetLastRowOfPage(int row) const {
  if (!m_sheet) return row;
  int64_t sum = 0;
  int r = row;
  int result = -1;
  for (int n = 0; n < 5000 && r < kViewMaxRows; ++n, ++r) {
    sum += m_sheet->GetRowHeight(r);
    if (static_cast<int>(m_colHeaderHeight + m_fixRowsHeight + sum * m_factor) > m_viewHeight) {
      result = r - 1;
      break;
    }
  }
  if (result < 0) return std::min(r, kViewMaxRows - 1);
  result = NearestVisibleRow(result);
  if (result <= row) {
    result = row;
    const int rows = m_sheet->GetRowCount();
    while (result < rows && !m_sheet->IsRecordVisible(result)) ++result;
  }
  return result;
}

int CMyKavDraw::GetLastColOfPage(int col) const {
  if (!m_sheet) return col;
  int64_t sum = 0;
  int c = col;
  for (int n = 0; n < 5000 && c < kViewMaxColumns; ++n, ++c) {
    sum += m_sheet->GetColumnWidth(c);
    if (static_cast<int>(m_rowHeaderWidth + m_fixColsWidth + sum * m_factor) > m_viewWidth) {
      // A first column wider than the view is still returned as the page's last column.
      return c == col ? col : c - 1;
    }
  }
  return std::min(c, kViewMaxColumns - 1);
}

// Passes the sheet objects four cumulative unzoomed edges per axis: the start of the frozen block,
// its end, the end of the scrolled-out part, and an end well past the last visible column or row.
void CMyKavDraw::SyncObjectView() {
  if (!m_objects || !m_sheet) return;
  auto colSum = [&](int from, int to) {
    int s = 0;
    for (int c = std::max(0, from); c < to && c < kViewMaxColumns; ++c) s += m_sheet->GetColumnWidth(c);
    return s;
  };
  auto rowSum = [&](int from, int to) { return m_sheet->SumRowHeights(from, std::min(to, kViewMaxRows)); };
  const int x1 = colSum(0, m_fixColStart);
  const int x2 = x1 + colSum(m_fixColStart, m_fixColEnd);
  const int x3 = x2 + colSum(m_fixColEnd, m_firstCol);
  const int x4 = x3 + colSum(m_firstCol, m_fixColEnd + m_firstCol + m_lastCol + 2);
  m_objects->SetViewX(x1, x2, x3, x4);
  const int scrolledTop = m_fixRowEnd + m_rowsScrolled;
  const int y1 = rowSum(0, m_fixRowStart);
  const int y2 = y1 + rowSum(m_fixRowStart, m_fixRowEnd);
  const int y3 = y2 + rowSum(m_fixRowEnd, scrolledTop);
  const int y4 = y3 + rowSum(scrolledTop, scrolledTop + m_lastRow + 2);
  m_objects->SetViewY(y1, y2, y3, y4);
}
