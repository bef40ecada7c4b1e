// Exclusive-or marks drawn on the window: the cell cursor with its find emphasis, header marks
// and cursor line, the inverted selection, the resize guides, and the quick sum of the selection.
#include <algorithm>

#include "core/db.h"
#include "core/global.h"
#include "gridview/kav_draw.h"
#include "platform/base/number.h"

namespace {

constexpr plat::ColorRef kCursorColor = 0x64FF64;
constexpr plat::ColorRef kFindCursorColor = 0x5AFF5A;
constexpr plat::ColorRef kHeaderMarkColor = 0x1E1E1E;
constexpr plat::ColorRef kCursorLineColor = 0x646400;
constexpr plat::ColorRef kGuideColor = 0x7D7D7D;

// Draws a closed outline through the points with the selected pen.
void Outline(plat::Canvas& dc, int l, int t, int r, int b) {
  dc.MoveTo(l, t);
  dc.LineTo(l, b);
  dc.LineTo(r, b);
  dc.LineTo(r, t);
  dc.LineTo(l, t);
}

}  // namespace

// Draws the cursor frame, the marks in both headers and the optional cursor line with the
// exclusive-or op. Drawing the same cell a second time gives back the pixels underneath, and
// DrawCursor and ShowCursor erase the cursor this way. It returns -1, drawing nothing, when the
// row lies beyond m_lastRow + 1 or has no painted band; otherwise it returns 0.
int CMyKavDraw::DrawCursorFrame(plat::Canvas& dc, int col, int row) {
  if (row > m_lastRow + 1) return -1;
  const RowBand* band = BandOfRow(row);
  if (!band) return -1;
  const int y = band->viewY + m_originY;
  const int h = band->height;
  const plat::Rop old = dc.SetRop2(plat::Rop::Xor);
  const int colX = GetColumnX(col);
  if (colX != -1) {
    const int x = colX + m_originX - 1;
    const int w = Zoomed(m_sheet->GetColumnWidth(col)) + 1;
    dc.SelectPen(plat::PenStyle::Solid, 3, kCursorColor);
    // The frame sits just outside the cell: one pixel beyond the left and top edges and two beyond
    // the right edge, so a three-pixel pen leaves the cell's own text uncovered.
    Outline(dc, x - 1, y - 1, x + w + 2, y + h + 1);
    // With no selection, the cursor cell's lower right corner becomes the fill handle. OnMouseDown
    // and OnMouseMove test a press against a small square ending at m_fillX and m_fillY.
    if (m_selState == 0) {
      m_fillX = x + w;
      m_fillY = y + h;
    }
    // State 1 only moves to 2, with no emphasis. At 2 or above, a wider frame is drawn for find
    // cursor kinds 1 and 2. Above 2, the state drops to 4 when drawing a new cell (DrawCursor has
    // just cleared m_cursorDrawn), and to 0 when erasing. The erase pass therefore still sees a
    // value above 2 and XORs the emphasis away, and the next new frame is drawn plain.
    const int state = m_global->GetFindState();
    if (state == 1) {
      m_global->SetFindState(2);
    } else if (state >= 2) {
      if (m_global->GetFindCursorKind() == 1) {
        dc.SelectPen(plat::PenStyle::Solid, 5, kFindCursorColor);
        Outline(dc, x - 4, y - 4, x + w + 5, y + h + 4);
      } else if (m_global->GetFindCursorKind() == 2) {
        dc.SelectPen(plat::PenStyle::Solid, 8, kFindCursorColor);
        Outline(dc, x - 7, y - 7, x + w + 8, y + h + 7);
      }
      if (state > 2) m_global->SetFindState(m_cursorDrawn ? 0 : 4);
    }
    // Inverts the cell's slice of the column header and of the row header, so each header shows
    // where the cursor is.
    dc.XorRect({x, m_originY, x + w, m_originY + m_colHeaderHeight}, kHeaderMarkColor);
    dc.XorRect({m_originX, y, m_originX + m_rowHeaderWidth, y + h}, kHeaderMarkColor);
  }
  // The cursor line runs under the row across the whole width, even when the column is not shown.
  if (m_cursorLine == 1) {
    dc.SelectPen(plat::PenStyle::Solid, 1, kCursorLineColor);
    dc.MoveTo(0, y + h + 1);
    dc.LineTo(m_originX + m_viewWidth, y + h + 1);
  }
  dc.SetRop2(old);
  return 0;
}

// m_drawnCol and m_drawnRow record where a frame is actually on screen, which may differ from
// m_cursorCol and m_cursorRow. With eraseOld set to 1, that old frame is XORed away first. If the
// new row is not painted, nothing stays drawn: a find state above 2 is reset, and the fill handle
// is hidden unless a selection owns it.
void CMyKavDraw::DrawCursor(plat::Canvas& dc, int col, int row, int eraseOld) {
  if (!m_cursorShown) return;
  if (eraseOld == 1 && m_cursorDrawn) DrawCursorFrame(dc, m_drawnCol, m_drawnRow);
  m_cursorDrawn = 0;
  m_drawnCol = col;
  m_drawnRow = row;
  if (DrawCursorFrame(dc, col, row) != 0) {
    if (m_global->GetFindState() > 2) m_global->SetFindState(0);
    if (m_selState == 0) m_fillX = m_fillY = -1;
    return;
  }
  m_cursorDrawn = 1;
}

// Turning the cursor on draws it at m_cursorCol and m_cursorRow. Turning it off XORs away any
// frame still drawn before clearing the flags.
void CMyKavDraw::ShowCursor(plat::Canvas& dc, int show) {
  if (show == 1) {
    m_cursorShown = 1;
    DrawCursor(dc, m_cursorCol, m_cursorRow, 1);
    return;
  }
  if (m_cursorDrawn) DrawCursorFrame(dc, m_drawnCol, m_drawnRow);
  m_cursorDrawn = 0;
  m_cursorShown = 0;
}

int CMyKavDraw::InvertSelection(plat::Canvas& dc, int anchorCol, int anchorRow, int endCol, int endRow) {
  return InvertRange(dc, anchorCol, anchorRow, endCol, endRow);
}

void CMyKavDraw::InvertBox(plat::Canvas& dc, int x, int y, int w, int h, plat::ColorRef colour) {
  dc.XorRect({x, y, x + w, y + h}, colour);
}

// XOR-fills the rectangle covering the range, so a second call with the same corners restores the
// window. OnMouseMove pairs its calls this way. It returns -1 when there is no selection, no
// sheet, or the range lies wholly outside the painted cells. Outside a fill drag, the fill handle
// is hidden first and set again only for block kinds.
int CMyKavDraw::InvertRange(plat::Canvas& dc, int col1, int row1, int col2, int row2) {
  if (m_selState == 0 || !m_sheet) return -1;
  if (!m_fillDrag) m_fillX = m_fillY = -1;
  const plat::ColorRef colour = m_global->GetCursorColor();
  const int kind = m_selKind;
  // A sheet selection inverts the whole view, headers included, without looking at the corners.
  if (kind == kViewSelSheet) {
    InvertBox(dc, m_originX, m_originY, m_viewWidth, m_viewHeight, colour);
    return 0;
  }
  if (col1 > col2) std::swap(col1, col2);
  if (row1 > row2) std::swap(row1, row2);
  // Rows from m_fixRowEnd up to scrolledTop are scrolled out under the frozen rows. For example,
  // frozen rows ending at 3 with 10 rows scrolled hide rows 3 to 12, and scrolledTop is 13.
  const int scrolledTop = m_fixRowEnd + m_rowsScrolled;
  auto scrolledOut = [&](int r) { return r >= m_fixRowEnd && r < scrolledTop; };
  // Whole rows reach one column past each side, so ClipMarkColumns pins their edges to the header
  // and to the right edge of the view.
  if (kind == kViewSelRows) {
    col1 = m_fixColStart - 1;
    col2 = m_lastCol + 1;
  } else if (col2 < m_fixColStart || col1 > m_lastCol + 1) {
    return -1;
  }
  if (kind == kViewSelColumns) {
    row1 = m_rowsScrolled - 1;
    row2 = m_lastRow + 1;
  } else if (row2 < m_fixRowStart || (scrolledOut(row1) && scrolledOut(row2)) || row1 > m_lastRow) {
    return -1;
  }
  // Whole rows start at x = 0 and whole columns at y = 0, so the inverted band also covers their
  // own header.
  const int headerX = kind == kViewSelRows ? 0 : m_rowHeaderWidth;
  const int headerY = kind == kViewSelColumns ? 0 : m_colHeaderHeight;
  int left = -1, top = -1, right = -1, bottom = -1;
  ClipMarkColumns(&col1, &col2, headerX, &left, &right);
  // An edge clipped here is already set, so FillMarkEdges only needs the clamped row for a cell
  // rectangle. GetCellRect still has to find that row, or nothing is drawn.
  if (row1 < m_fixRowStart || kind == kViewSelColumns) {
    top = m_originY + headerY;
    row1 = scrolledTop;
  } else if (scrolledOut(row1)) {
    top = m_originY + m_colHeaderHeight + m_fixRowsHeight;
    row1 = scrolledTop;
  }
  // An end past the last painted row runs to the bottom of the view.
  if (row2 > m_lastRow) {
    bottom = m_originY + m_viewHeight;
    row2 = m_lastRow;
  } else if (scrolledOut(row2)) {
    row2 = m_fixRowEnd - 1;
  }
  if (!FillMarkEdges(col1, row1, col2, row2, &left, &top, &right, &bottom)) return -1;
  InvertBox(dc, left, top, right - left, bottom - top, colour);
  // The block's bottom right corner becomes the fill handle, except during a fill drag, which
  // keeps its own corner.
  if (!m_fillDrag && (kind == 0 || kind == kViewSelBlock)) {
    m_fillX = right;
    m_fillY = bottom;
  }
  if (kind == kViewSelBlock) {
    InvertBox(dc, left, m_originY, right - left, m_colHeaderHeight, colour);
    InvertBox(dc, m_originX, top, m_rowHeaderWidth, bottom - top, colour);
  }
  return 0;
}

// Moves the XOR guide line during a column border drag. It returns -1, leaving the old line in
// place, when no guide is active, x reaches the view's right edge, or x is not right of the
// column's left edge in m_guideStart. A column therefore cannot be dragged to zero width. The
// first call passes 0, since no old line is drawn yet.
int CMyKavDraw::DrawColumnGuide(plat::Canvas& dc, int x, int eraseOld) {
  if (m_guidePos < 0 || x >= m_originX + m_viewWidth || x <= m_guideStart) return -1;
  const plat::Rop old = dc.SetRop2(plat::Rop::Xor);
  dc.SelectPen(plat::PenStyle::Solid, 3, kGuideColor);
  if (eraseOld == 1) {
    dc.MoveTo(m_guidePos, m_originY);
    dc.LineTo(m_guidePos, m_originY + m_viewHeight);
  }
  dc.MoveTo(x, m_originY);
  dc.LineTo(x, m_originY + m_viewHeight);
  m_guidePos = x;
  dc.SetRop2(old);
  return 0;
}

int CMyKavDraw::DrawRowGuide(plat::Canvas& dc, int y, int eraseOld) {
  // Row guides must stay more than 10 pixels below the row's top edge.
  if (m_guidePos < 0 || y >= m_originY + m_viewHeight || y <= m_guideStart + 10) return -1;
  const plat::Rop old = dc.SetRop2(plat::Rop::Xor);
  dc.SelectPen(plat::PenStyle::Solid, 3, kGuideColor);
  if (eraseOld == 1) {
    dc.MoveTo(m_originX, m_guidePos);
    dc.LineTo(m_originX + m_viewWidth, m_guidePos);
  }
  dc.MoveTo(m_originX, y);
  dc.LineTo(m_originX + m_viewWidth, y);
  m_guidePos = y;
  dc.SetRop2(old);
  return 0;
}

// Sums the values of a selection lying in one row or one column. Each cell's display text is
// parsed as a number, and records the sheet reports as not visible are skipped. For example,
// column 2 with rows 0 to 4 and row 3 not visible reads 4 cells. The result is the count of cells
// read. It is 0 when the calculation switch is off, which leaves the old sum standing, and also
// when the same bounds were already summed.
int CMyKavDraw::UpdateSelectionSum() {
  auto clear = [&]() {
    m_sumValid = 0;
    m_sumBounds[0] = -1;
    return 0;
  };
  if (m_selState == 0 || !m_sheet) return clear();
  if (!m_global->GetCalOn()) return 0;
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  GetSelectionRange(&c1, &r1, &c2, &r2);
  // A selection spanning more than one row and more than one column has no quick sum.
  if (c1 != c2 && r1 != r2) return clear();
  if (m_sumValid && m_sumBounds[0] == c1 && m_sumBounds[1] == r1 && m_sumBounds[2] == c2 &&
      m_sumBounds[3] == r2) {
    return 0;
  }
  double sum = 0.0;
  int count = 0;
  for (int r = r1; r <= r2; ++r) {
    if (!m_sheet->IsRecordVisible(r)) continue;
    // Each row starts a fresh read at c1, and ReadNext steps right one cell at a time.
    m_reader->BeginRead(m_sheet, c1, r);
    for (int c = c1; c <= c2; ++c) {
      if (c > c1) m_reader->ReadNext();
      const std::u16string text = m_reader->ReadDisplayText(1);
      sum += plat::WcsToD(text.c_str());
      ++count;
    }
  }
  m_sumBounds[0] = c1;
  m_sumBounds[1] = r1;
  m_sumBounds[2] = c2;
  m_sumBounds[3] = r2;
  m_sumValid = 1;
  m_sum = sum;
  return count;
}
