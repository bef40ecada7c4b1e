/*
 * Lays out a sheet's frozen and scrolled columns and rows at a zoom percentage, and paints
 * headers, grid lines, the selection and a cursor frame into a QImage back buffer. Sizes come from
 * the sheet's column widths and row heights scaled by Zoomed, and hidden rows take no height.
 * Column and row walks start at the first frozen index and jump from the frozen end to the first
 * scrolled index, so CellAt, Render and LastFullCol/LastFullRow agree on positions. The cursor,
 * selection anchor and end, and m_selState (0 none, 1 dragging, 2 range kept) are changed by the
 * mouse handlers and MoveCursorTo, and are saved to and restored from SheetInfo.
 */
#include "mainwin/plain_grid.h"

#include <QPainter>
#include <algorithm>

#include "core/db.h"
#include "core/db_limits.h"
#include "mainwin/core/book_info.h"

namespace {
// Header sizes in pixels at 100%; they grow with zoom but never shrink below these.
constexpr int kHeaderWidth = 48;
constexpr int kHeaderHeight = 18;
// Colours as the window shows them.
const QColor kGridLine(0xC0, 0xC0, 0xC0);
const QColor kHeaderFace(0xEC, 0xEC, 0xEC);
const QColor kSelection(0xCC, 0xDD, 0xFF);
const QColor kCursor(0xFF, 0x00, 0x00);
}  // namespace

// The sheet is only borrowed; with none, columns are 64 units wide, rows 18 units tall and all
// rows are shown.
void PlainGrid::SetSheet(int, CMyDB* sheet) { m_sheet = sheet; }

void PlainGrid::ResetView() {
  m_zoom = 100;
  m_firstCol = m_rowsScrolled = m_cursorCol = m_cursorRow = 0;
  m_fixColStart = m_fixColEnd = m_fixRowStart = m_fixRowEnd = 0;
  m_selState = 0;
  m_anchorCol = m_anchorRow = m_endCol = m_endRow = 0;
}

// Kept at least 1 so the back buffer always has an area.
void PlainGrid::ResizeView(int width, int height) {
  m_width = std::max(1, width);
  m_height = std::max(1, height);
}

void PlainGrid::SaveViewState(SheetInfo* info) const {
  info->view[kViewCursorColumn] = m_cursorCol;
  info->view[kViewCursorRow] = m_cursorRow;
  info->view[kViewRowsScrolled] = m_rowsScrolled;
  info->view[kViewFirstColumn] = m_firstCol;
  info->view[kViewFrozenColumnStart] = m_fixColStart;
  info->view[kViewFrozenColumnEnd] = m_fixColEnd;
  info->view[kViewFrozenRowStart] = m_fixRowStart;
  info->view[kViewFrozenRowEnd] = m_fixRowEnd;
  info->view[kViewSelState] = m_selState;
  info->view[kViewAnchorColumn] = m_anchorCol;
  info->view[kViewAnchorRow] = m_anchorRow;
  info->view[kViewEndColumn] = m_endCol;
  info->view[kViewEndRow] = m_endRow;
  info->zoom = m_zoom;
}

void PlainGrid::RestoreViewState(const SheetInfo& info) {
  // Stored values may be out of range, so each is clamped and the frozen start is kept at or below
  // its end.
  auto clampCol = [](int c) { return std::clamp(c, 0, kMaxColumns - 1); };
  auto clampRow = [](int r) { return std::clamp(r, 0, kMaxRows - 1); };
  m_cursorCol = clampCol(info.view[kViewCursorColumn]);
  m_cursorRow = clampRow(info.view[kViewCursorRow]);
  m_fixColStart = clampCol(info.view[kViewFrozenColumnStart]);
  m_fixColEnd = clampCol(info.view[kViewFrozenColumnEnd]);
  m_fixRowStart = clampRow(info.view[kViewFrozenRowStart]);
  m_fixRowEnd = clampRow(info.view[kViewFrozenRowEnd]);
  if (m_fixColStart > m_fixColEnd) m_fixColStart = m_fixColEnd;
  if (m_fixRowStart > m_fixRowEnd) m_fixRowStart = m_fixRowEnd;
  // The first scrolled column never falls inside the frozen columns.
  m_firstCol = std::max(clampCol(info.view[kViewFirstColumn]), m_fixColEnd);
  // Capped so that FirstScrolledRow stays a valid row.
  m_rowsScrolled = std::clamp(info.view[kViewRowsScrolled], 0, kMaxRows - 1 - m_fixRowEnd);
  // Only a finished range (2) is kept; a drag in progress (1) comes back as no selection.
  m_selState = info.view[kViewSelState] == 2 ? 2 : 0;
  m_anchorCol = clampCol(info.view[kViewAnchorColumn]);
  m_anchorRow = clampRow(info.view[kViewAnchorRow]);
  m_endCol = clampCol(info.view[kViewEndColumn]);
  m_endRow = clampRow(info.view[kViewEndRow]);
  // A stored zoom of 0 means 100%.
  m_zoom = info.zoom == 0 ? 100 : std::clamp(info.zoom, kMinZoom, kMaxZoom);
}

// At 50% zoom Zoomed(48) is 24, so the width stays 48.
int PlainGrid::RowHeaderWidth() const { return std::max(kHeaderWidth, Zoomed(kHeaderWidth)); }
int PlainGrid::ColHeaderHeight() const { return std::max(kHeaderHeight, Zoomed(kHeaderHeight)); }

int PlainGrid::ColWidth(int col) const {
  int units = m_sheet ? m_sheet->GetColumnWidth(col) : 64;
  return std::max(1, Zoomed(units));
}

bool PlainGrid::RowShown(int row) const { return !m_sheet || m_sheet->IsRecordVisible(row); }

// A hidden row is 0 pixels tall; a shown row is at least 1 pixel.
int PlainGrid::RowHeight(int row) const {
  if (!RowShown(row)) return 0;
  int units = m_sheet ? m_sheet->GetRowHeight(row) : 18;
  return std::max(1, Zoomed(units));
}

int PlainGrid::FixedColsWidth() const {
  int w = 0;
  for (int c = m_fixColStart; c < m_fixColEnd; ++c) w += ColWidth(c);
  return w;
}

int PlainGrid::FixedRowsHeight() const {
  int h = 0;
  for (int r = m_fixRowStart; r < m_fixRowEnd; ++r) h += RowHeight(r);
  return h;
}

int PlainGrid::LastFullCol() const {
  int x = RowHeaderWidth() + FixedColsWidth();
  int col = m_firstCol;
  int last = m_firstCol;
  // Returns m_firstCol even when that column is wider than the space left.
  while (col < kMaxColumns && x + ColWidth(col) <= m_width) {
    x += ColWidth(col);
    last = col++;
  }
  return last;
}

int PlainGrid::LastFullRow() const {
  int y = ColHeaderHeight() + FixedRowsHeight();
  int row = FirstScrolledRow();
  int last = row;
  // Hidden rows add no height and never become the last row; n bounds the walk.
  for (int n = 0; row < kMaxRows && n < kMaxRows; ++n, ++row) {
    int h = RowHeight(row);
    if (y + h > m_height) break;
    y += h;
    if (h > 0) last = row;
  }
  return last;
}

int PlainGrid::MoveCursorTo(int col, int row, int* firstCol, int* rowsScrolled) {
  col = std::clamp(col, 0, kMaxColumns - 1);
  row = std::clamp(row, 0, kMaxRows - 1);
  int oldFirst = m_firstCol, oldRows = m_rowsScrolled;
  m_cursorCol = col;
  m_cursorRow = row;
  // Any cursor move ends the selection; anchor and end collapse onto the new cell.
  m_selState = 0;
  m_anchorCol = m_endCol = col;
  m_anchorRow = m_endRow = row;
  // A cursor inside the frozen columns or rows never scrolls that direction.
  if (col >= m_fixColEnd) {
    if (col < m_firstCol) {
      m_firstCol = col;
    } else if (col > LastFullCol()) {
      // Scroll so that the cursor column becomes the rightmost whole column.
      int room = m_width - RowHeaderWidth() - FixedColsWidth();
      // Walks left while the next column still fits. With room 300 and columns of 64, used goes
      // 64, 128, 192, 256; 320 does not fit, so four columns show, the first being col-3.
      int first = col, used = ColWidth(col);
      while (first > m_fixColEnd && used + ColWidth(first - 1) <= room) used += ColWidth(--first);
      m_firstCol = first;
    }
  }
  if (row >= m_fixRowEnd) {
    if (row < FirstScrolledRow()) {
      // Scrolling back up makes the cursor row the first scrolled row.
      m_rowsScrolled = row - m_fixRowEnd;
    } else if (row > LastFullRow()) {
      // The cursor row becomes the bottom row.
      int room = m_height - ColHeaderHeight() - FixedRowsHeight();
      int first = row, used = RowHeight(row);
      while (first > m_fixRowEnd && used + RowHeight(first - 1) <= room) used += RowHeight(--first);
      m_rowsScrolled = first - m_fixRowEnd;
    }
  }
  *firstCol = m_firstCol;
  *rowsScrolled = m_rowsScrolled;
  // 1 tells the caller that the scroll position changed.
  return (oldFirst != m_firstCol || oldRows != m_rowsScrolled) ? 1 : 0;
}

int PlainGrid::GetRowExtent() const {
  int rows = m_sheet ? m_sheet->GetRowCount() : 0;
  rows = std::max(rows, m_cursorRow + 1);
  // Adds 100 rows of margin past the used rows or the cursor; with 50 rows and the cursor on row
  // 10 this gives 150.
  return std::min(rows + 100, kMaxRows - 1);
}

int PlainGrid::GetColExtent() const {
  int cols = m_sheet ? m_sheet->GetUsedColumnCount() : 0;
  cols = std::max(cols, m_cursorCol + 1);
  // The same rule for columns, with a margin of 20.
  return std::min(cols + 20, kMaxColumns - 1);
}

void PlainGrid::GetSelection(int* col1, int* row1, int* col2, int* row2) const {
  *col1 = std::min(m_anchorCol, m_endCol);
  *col2 = std::max(m_anchorCol, m_endCol);
  *row1 = std::min(m_anchorRow, m_endRow);
  *row2 = std::max(m_anchorRow, m_endRow);
}

// Always reports 0 with a size of 0.
int PlainGrid::GetDragMode(int* size) const {
  *size = 0;
  return 0;
}

int PlainGrid::SetZoom(int percent) {
  // 0 leaves the zoom as it is and only returns it.
  if (percent != 0) m_zoom = std::clamp(percent, kMinZoom, kMaxZoom);
  return m_zoom;
}

int PlainGrid::ToggleFixedPanes(int* colEnd, int* rowEnd) {
  if (HasFixedPanes()) {
    m_fixColStart = m_fixColEnd = m_fixRowStart = m_fixRowEnd = 0;
  } else {
    // Freezing fails (-1) with the cursor on the first cell, or left of or above the shown area.
    if (m_cursorCol == 0 && m_cursorRow == 0) return -1;
    int firstRow = FirstScrolledRow();
    if (m_cursorCol < m_firstCol || m_cursorRow < firstRow) return -1;
    // Freezes from the first shown column and row up to, but not including, the cursor. For
    // example, with m_firstCol 2 and the cursor on column 5, columns 2 to 4 freeze and scrolling
    // starts at 5.
    m_fixColStart = m_firstCol;
    m_fixColEnd = m_cursorCol;
    m_fixRowStart = firstRow;
    m_fixRowEnd = m_cursorRow;
  }
  // Whether panes are set or removed, scrolling restarts just after the frozen part.
  m_firstCol = m_fixColEnd;
  m_rowsScrolled = 0;
  *colEnd = m_fixColEnd;
  *rowEnd = m_fixRowEnd;
  return 0;
}

bool PlainGrid::CellAt(int x, int y, int* col, int* row) const {
  if (x < RowHeaderWidth() || y < ColHeaderHeight() || x >= m_width || y >= m_height) return false;
  int cx = RowHeaderWidth();
  int c = m_fixColStart;
  for (; c < kMaxColumns; ++c) {
    // After the frozen columns the walk jumps to the first scrolled column, as Render lays them
    // out.
    if (c == m_fixColEnd && c < m_firstCol) c = m_firstCol;
    if (c >= kMaxColumns) return false;
    cx += ColWidth(c);
    if (x < cx) break;
  }
  int cy = ColHeaderHeight();
  int r = m_fixRowStart;
  // A hidden row adds no height, so a point never lands on it; at most 2000 rows are checked.
  for (int n = 0; r < kMaxRows && n < 2000; ++r, ++n) {
    if (r == m_fixRowEnd) r = FirstScrolledRow();
    if (r >= kMaxRows) return false;
    cy += RowHeight(r);
    if (y < cy) break;
  }
  if (c >= kMaxColumns || r >= kMaxRows) return false;
  *col = c;
  *row = r;
  return true;
}

// Returns 1 outside the view, -1 on the column header band (the corner included), -3 on the row
// header and 0 on cells.
int PlainGrid::HitArea(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 1;
  if (y < ColHeaderHeight()) return -1;
  if (x < RowHeaderWidth()) return -3;
  return 0;
}

void PlainGrid::OnMouseDown(int x, int y, int shift) {
  int col, row;
  if (!CellAt(x, y, &col, &row)) return;
  // Bit 1 of shift keeps the anchor, so a shift-click extends the selection from the old anchor.
  if (!(shift & 1)) {
    m_anchorCol = col;
    m_anchorRow = row;
  }
  m_cursorCol = m_endCol = col;
  m_cursorRow = m_endRow = row;
  m_selState = 1;
}

int PlainGrid::OnMouseMove(int x, int y) {
  // While dragging, a point outside the cells keeps the last end cell, and the result is 1.
  if (m_selState == 1) {
    int col, row;
    if (CellAt(x, y, &col, &row)) {
      m_endCol = col;
      m_endRow = row;
    }
    return 1;
  }
  int area = HitArea(x, y);
  // Outside the view is reported as 0, the same as the cell area.
  return area == 1 ? 0 : area;
}

void PlainGrid::OnMouseUp(int, int) {
  if (m_selState != 1) return;
  // A drag that ends on its start cell leaves no selection.
  m_selState = (m_anchorCol != m_endCol || m_anchorRow != m_endRow) ? 2 : 0;
}

void PlainGrid::Render(int firstCol, int rowsScrolled, int) {
  // The caller's scroll position becomes the view's, kept outside the frozen columns and never
  // negative.
  m_firstCol = std::max(firstCol, m_fixColEnd);
  m_rowsScrolled = std::max(0, rowsScrolled);
  // The buffer is only allocated again when the view size changes.
  if (m_buffer.width() != m_width || m_buffer.height() != m_height) {
    m_buffer = QImage(m_width, m_height, QImage::Format_RGB32);
  }
  m_buffer.fill(Qt::white);
  QPainter p(&m_buffer);
  QFont font = p.font();
  font.setPixelSize(std::max(8, Zoomed(12)));
  p.setFont(font);
  const int hw = RowHeaderWidth(), hh = ColHeaderHeight();
  int c1, r1, c2, r2;
  GetSelection(&c1, &r1, &c2, &r2);
  // A single-cell range is not shaded; the cursor frame alone marks it.
  bool selShown = m_selState != 0 && (c1 != c2 || r1 != r2);

  // Column positions across the frozen and the scrolled part.
  struct Span { int index, pos, size; };
  std::vector<Span> cols, rows;
  for (int c = m_fixColStart, x = hw; x < m_width && c < kMaxColumns; ++c) {
    // The same jump as in CellAt, so painted cells match hit testing.
    if (c == m_fixColEnd && c < m_firstCol) c = m_firstCol;
    if (c >= kMaxColumns) break;
    cols.push_back({c, x, ColWidth(c)});
    x += ColWidth(c);
  }
  for (int r = m_fixRowStart, y = hh; y < m_height && r < kMaxRows; ++r) {
    if (r == m_fixRowEnd && r < FirstScrolledRow()) r = FirstScrolledRow();
    if (r >= kMaxRows) break;
    int h = RowHeight(r);
    // Hidden rows get no span, so neither lines nor a row number are drawn for them.
    if (h == 0) continue;
    rows.push_back({r, y, h});
    y += h;
  }
  for (const Span& r : rows) {
    for (const Span& c : cols) {
      QRect cell(c.pos, r.pos, c.size, r.size);
      if (selShown && c.index >= c1 && c.index <= c2 && r.index >= r1 && r.index <= r2) {
        p.fillRect(cell, kSelection);
      }
      p.setPen(kGridLine);
      // Each cell draws only its right and bottom edges; the headers close the top and left.
      p.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
      p.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
    }
  }
  // Headers: 1-based column and row numbers.
  p.fillRect(0, 0, m_width, hh, kHeaderFace);
  // The row header band is filled after the column band and covers the top-left corner again.
  p.fillRect(0, 0, hw, m_height, kHeaderFace);
  p.setPen(Qt::gray);
  for (const Span& c : cols) {
    QRect r(c.pos, 0, c.size, hh);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignCenter, QString::number(c.index + 1));
    p.setPen(Qt::gray);
  }
  for (const Span& r : rows) {
    QRect rc(0, r.pos, hw, r.size);
    p.drawRect(rc.adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    p.drawText(rc, Qt::AlignCenter, QString::number(r.index + 1));
    p.setPen(Qt::gray);
  }
  // Frozen pane edges and the cursor frame.
  if (HasFixedPanes()) {
    p.setPen(QPen(Qt::black, 1));
    int fx = hw + FixedColsWidth(), fy = hh + FixedRowsHeight();
    // The edge line is drawn one pixel inside the frozen area, on its last pixel column or row.
    if (m_fixColEnd > 0) p.drawLine(fx - 1, hh, fx - 1, m_height);
    if (m_fixRowEnd > 0) p.drawLine(hw, fy - 1, m_width, fy - 1);
  }
  // The frame is drawn only when the cursor cell is among the laid-out cells; a scrolled-away or
  // hidden cursor gets none.
  for (const Span& r : rows) {
    if (r.index != m_cursorRow) continue;
    for (const Span& c : cols) {
      if (c.index != m_cursorCol) continue;
      p.setPen(QPen(kCursor, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRect(c.pos, r.pos, c.size, r.size).adjusted(1, 1, -1, -1));
    }
  }
}
