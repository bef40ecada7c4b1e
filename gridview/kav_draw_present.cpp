// Presenting the back buffer on the window, then what is drawn there directly: the grey area past
// the data, the data-end lines and the copy frame, followed by the cursor and the selection.
#include <algorithm>

#include "core/db.h"
#include "gridview/kav_draw.h"

namespace {

constexpr plat::ColorRef kOutsideColor = 0x7D7D7D;
constexpr plat::ColorRef kCopyFrameColor = 0xB40AAA;

// Style 2 has no case of its own and is drawn in the default colour with a dotted pen.
plat::ColorRef DataEndColor(int style) {
  switch (style) {
    case 3: return 0x32FF32;
    case 4: return 0xFF3232;
    case 5: return 0x3232FF;
    default: return 0x640064;
  }
}

}  // namespace

// Copies the rendered bands from the back buffer to the window. Each band's bufferY gives its
// place in the buffer. At most 2000 bands are copied, and copying stops once the view height is
// passed. Since this overwrites every XOR mark, the cursor is then drawn fresh with eraseOld 0,
// and a selection larger than one cell is inverted again.
void CMyKavDraw::Present(plat::Canvas& dc) {
  if (!m_sheet || m_buffer.isNull()) return;
  int sum = 0;
  const int count = std::min({m_bandCount, static_cast<int>(m_bands.size()), 2000});
  for (int i = 0; i < count; ++i) {
    const RowBand& b = m_bands[static_cast<size_t>(i)];
    if (b.height <= 0) continue;
    dc.BitBlt(m_originX, m_originY + sum, m_viewWidth, b.height, m_buffer, 0, b.bufferY);
    sum += b.height;
    if (sum > m_viewHeight) break;
  }
  // Objects are drawn onto the window here. Whenever a pass reports drawing, the column header
  // strip with the frozen rows, and the row header with the frozen columns, are copied back from
  // the buffer so objects do not cover them. The first pass copies only the strips that have
  // scrolled content beside them.
  if (m_objects && (HasFixedPanes() || m_selectedObject)) {
    // The header height is taken from band 0 when one exists, because Render writes the header
    // strip there.
    const int headerH = m_bands.empty() ? m_colHeaderHeight : m_bands[0].height;
    auto copyHeaders = [&](bool top, bool left) {
      if (top) {
        dc.BitBlt(m_originX, m_originY, m_viewWidth, headerH + m_fixRowsHeight, m_buffer, 0, 0);
      }
      if (left) {
        dc.BitBlt(m_originX, m_originY + headerH, m_rowHeaderWidth + m_fixColsWidth,
                  m_viewHeight - headerH, m_buffer, 0, headerH);
      }
    };
    if (m_objects->DrawAllScreen(dc, 10) != 0) {
      copyHeaders(m_rowsScrolled > 0, m_fixColEnd < m_firstCol);
    }
    if (m_objects->DrawAllScreen(dc, 5) != 0) copyHeaders(true, true);
  }
  // Below the last band there are no rows, and that area is filled grey.
  if (sum < m_viewHeight) {
    dc.FillRect({0, m_originY + sum, m_originX + m_viewWidth, m_originY + m_viewHeight}, kOutsideColor);
  }
  // Once the last column reaches the sheet's column extent, everything right of it is filled grey.
  // The x position adds up widths from m_firstCol to the extent, plus the frozen columns' width.
  if (m_lastCol >= m_colExtent - 1) {
    int64_t units = 0;
    for (int c = m_firstCol; c < m_colExtent; ++c) units += m_sheet->GetColumnWidth(c);
    const int x = static_cast<int>(m_originX + m_rowHeaderWidth + units * m_factor) + m_fixColsWidth;
    dc.FillRect({x, m_originY, m_originX + m_viewWidth, m_originY + m_viewHeight}, kOutsideColor);
  }
  if (m_dataEndLine > 0) DrawDataEndLines(dc);
  DrawCopyFrame(dc);
  DrawCursor(dc, m_cursorCol, m_cursorRow, 0);
  if (m_selState > 0 && (m_anchorCol != m_endCol || m_anchorRow != m_endRow)) {
    InvertSelection(dc, m_anchorCol, m_anchorRow, m_endCol, m_endRow);
  }
}

// Marks where the data ends. In mode 1 the last data row lies below the painted rows, and only a
// full-height vertical line is drawn. In mode 2 that row is painted, and the vertical line stops
// under it, with a horizontal line beneath it. Nothing is drawn when the sheet has no rows or the
// last row has no band.
void CMyKavDraw::DrawDataEndLines(plat::Canvas& dc) {
  const int rows = m_sheet->GetRowCount();
  if (rows <= 0) return;
  const int last = rows - 1;
  int mode = 0;
  int bandY = 0, bandH = 0;
  if (last > m_lastRow + 1) {
    mode = 1;
  } else if (const RowBand* b = BandOfRow(last)) {
    mode = 2;
    bandY = b->viewY;
    bandH = b->height;
  }
  if (mode == 0) return;
  // These lines use the copy op, not XOR, because Present draws them before the XOR cursor and
  // selection that go over them.
  dc.SetRop2(plat::Rop::Copy);
  dc.SelectPen(m_dataEndLine == 2 ? plat::PenStyle::Dot : plat::PenStyle::Solid, 1,
               DataEndColor(m_dataEndLine));
  const int used = m_sheet->GetUsedColumnCount();
  // The left edge of the first column past the used ones, or -1 when that column is not shown.
  int x = GetColumnX(used);
  const bool colShown = x != -1;
  if (colShown) {
    x = x + m_originX - 1;
    dc.MoveTo(x + 2, 0);
    dc.LineTo(x + 2, mode == 2 ? bandY + m_originY + bandH + 1 : m_originY + m_viewHeight);
  }
  if (mode == 2) {
    const int y = bandY + m_originY + bandH + 1;
    if (colShown) {
      dc.MoveTo(0, y);
      dc.LineTo(x + 2, y);
    } else if (used - 1 > m_lastCol || last > m_lastRow) {
      dc.MoveTo(0, y);
      dc.LineTo(m_originX + m_viewWidth, y);
    }
  }
}

// Traces a closed rectangle with whatever pen and raster op are selected; callers set XOR
// themselves.
void CMyKavDraw::XorFrame(plat::Canvas& dc, int left, int top, int right, int bottom) {
  dc.MoveTo(left, top);
  dc.LineTo(right, top);
  dc.LineTo(right, bottom);
  dc.LineTo(left, bottom);
  dc.LineTo(left, top);
}

// Draws a dotted XOR frame around the copy mark the reader reports, clipped to the view the way
// InvertRange clips a selection. Without frozen rows, the first shown row is m_rowsScrolled.
// Nothing is drawn when there is no mark, or when the range lies wholly outside the shown rows or
// columns.
void CMyKavDraw::DrawCopyFrame(plat::Canvas& dc) {
  int kind = 0, c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  if (!m_reader->GetCopyMark(m_sheet, &kind, &c1, &r1, &c2, &r2)) return;
  const plat::Rop old = dc.SetRop2(plat::Rop::Xor);
  dc.SelectPen(plat::PenStyle::Dot, 1, kCopyFrameColor);
  const int viewRight = m_originX + m_viewWidth;
  const int viewBottom = m_originY + m_viewHeight;
  if (kind == kSelSheet) {
    XorFrame(dc, m_originX + m_rowHeaderWidth, m_originY + m_colHeaderHeight, viewRight, viewBottom);
    dc.SetRop2(old);
    return;
  }
  if (c1 > c2) std::swap(c1, c2);
  if (r1 > r2) std::swap(r1, r2);
  // The first shown row: the first frozen row, or the first scrolled row without frozen rows.
  const bool frozenRows = m_fixRowStart < m_fixRowEnd;
  const int firstShown = frozenRows ? m_fixRowStart : m_rowsScrolled;
  const int scrolledTop = m_fixRowEnd + m_rowsScrolled;
  if (kind == kSelRows) {
    c1 = m_fixColStart - 1;
    c2 = m_lastCol + 1;
  } else if (c2 < m_fixColStart || c1 > m_lastCol + 1) {
    dc.SetRop2(old);
    return;
  }
  if (kind == kSelColumns) {
    r1 = firstShown - 1;
    r2 = m_lastRow + 1;
  } else if (r2 < firstShown || r1 > m_lastRow ||
             (frozenRows && r1 >= m_fixRowEnd && r2 < scrolledTop)) {
    dc.SetRop2(old);
    return;
  }
  int left = -1, top = -1, right = -1, bottom = -1;
  ClipMarkColumns(&c1, &c2, m_rowHeaderWidth, &left, &right);
  if (r1 < firstShown) {
    top = m_originY + m_colHeaderHeight;
    r1 = firstShown;
  } else if (frozenRows && r1 >= m_fixRowEnd && r1 < scrolledTop) {
    // Starts among the rows scrolled out below the frozen ones: clip to the frozen separator.
    top = m_originY + m_colHeaderHeight + m_fixRowsHeight;
    r1 = scrolledTop;
  }
  if (r2 > m_lastRow) {
    bottom = viewBottom;
    r2 = m_lastRow;
  }
  if (FillMarkEdges(c1, r1, c2, r2, &left, &top, &right, &bottom)) {
    XorFrame(dc, left, top, right, bottom);
  }
  dc.SetRop2(old);
}

// Sets the left edge when col1 lies before the frozen columns (at the header) or among the columns
// scrolled out (at the frozen separator). It sets the right edge when col2 lies past the last
// column (at the view's right edge). Each clamped column is moved to one that has a cell
// rectangle. Edges left at -1 are filled in by FillMarkEdges.
void CMyKavDraw::ClipMarkColumns(int* col1, int* col2, int headerX, int* left, int* right) const {
  if (*col1 < m_fixColStart) {
    *left = m_originX + headerX;
    *col1 = m_fixColStart;
  } else if (*col1 >= m_fixColEnd && *col1 < m_firstCol) {
    *left = m_originX + headerX + m_fixColsWidth;
    *col1 = m_firstCol;
  }
  if (*col2 > m_lastCol) {
    *right = m_originX + m_viewWidth;
    *col2 = m_lastCol;
  }
}

// Takes unset edges from the corner cells' rectangles. It returns false when either corner cell
// has no rectangle, even if every edge was already set, so callers draw nothing then.
bool CMyKavDraw::FillMarkEdges(int col1, int row1, int col2, int row2, int* left, int* top,
                               int* right, int* bottom) {
  const plat::Rect* a = GetCellRect(col1, row1);
  if (!a) return false;
  if (*left < 0) *left = a->left;
  if (*top < 0) *top = a->top;
  const plat::Rect* b = GetCellRect(col2, row2);
  if (!b) return false;
  if (*right < 0) *right = b->right;
  if (*bottom < 0) *bottom = b->bottom;
  return true;
}
