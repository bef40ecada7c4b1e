// The column and row headers of the back buffer, with the filter mark of filtered columns.
#include <algorithm>

#include "core/db.h"
#include "gridview/kav_draw.h"
#include "platform/base/number.h"

namespace {

// The filter-mark pen colour and the row-number colour used while a filter is active.
constexpr plat::ColorRef kFilterMarkColor = 0xFA4646;
constexpr plat::ColorRef kFilteredNumberColor = 0xFF0000;

// Selects a fresh one-pixel solid pen on each call, so the colour last passed stays selected on dc
// afterwards.
void Line(plat::Canvas& dc, plat::ColorRef colour, int x0, int y0, int x1, int y1) {
  dc.SelectPen(plat::PenStyle::Solid, 1, colour);
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

}  // namespace

// Right edges come from the zoomed running sum, as in GetColumnX, so the header lines up with the
// grid. A column whose zoomed width rounds to zero is skipped by the right > x test. Labels are
// 1-based.
void CMyKavDraw::DrawColumnHeader(plat::Canvas& dc, int firstCol) {
  dc.FillRect({0, 0, m_viewWidth, m_colHeaderHeight}, m_headerColor);
  m_metrics->SetFont(m_headerFont);
  const bool frozenCols = m_fixColStart < m_fixColEnd;
  int col = frozenCols ? m_fixColStart : firstCol;
  int x = m_rowHeaderWidth;
  int64_t sum = 0;
  bool first = true;
  while (x < m_viewWidth && col < kViewMaxColumns) {
    sum += m_sheet->GetColumnWidth(col);
    const int right = static_cast<int>(m_rowHeaderWidth + sum * m_factor);
    if (right > x) {
      const plat::Rect cell{x, 0, right, m_colHeaderHeight};
      const std::u16string number = plat::Format("%d", col + 1);
      const plat::TextSize s = m_metrics->Extent(number);
      dc.TextOut(x + (cell.Width() - s.cx) / 2, 0, number, &cell);
      if (m_reader->FindFilter(m_sheet, col) != -1) DrawFilterMark(dc, cell);
      // The first painted column gets one dark line at x - 1; each later one gets a dark line at x
      // and a white line at x + 1.
      if (first) {
        Line(dc, 0, x - 1, 0, x - 1, m_colHeaderHeight);
      } else {
        Line(dc, 0, x, 0, x, m_colHeaderHeight);
        Line(dc, 0xFFFFFF, x + 1, 0, x + 1, m_colHeaderHeight);
      }
      first = false;
    }
    x = right;
    col = (frozenCols && col + 1 == m_fixColEnd) ? firstCol : col + 1;
  }
  Line(dc, 0, 0, m_colHeaderHeight - 1, m_viewWidth, m_colHeaderHeight - 1);
}

// Draws a small triangle with a stem 4 to 10 pixels in from the cell's bottom-right corner.
void CMyKavDraw::DrawFilterMark(plat::Canvas& dc, const plat::Rect& rect) {
  const int r = rect.right, b = rect.bottom;
  dc.SelectPen(plat::PenStyle::Solid, 1, kFilterMarkColor);
  dc.MoveTo(r - 10, b - 9);
  dc.LineTo(r - 4, b - 9);
  dc.LineTo(r - 7, b - 7);
  dc.LineTo(r - 10, b - 9);
  dc.MoveTo(r - 7, b - 9);
  dc.LineTo(r - 7, b - 4);
}

void CMyKavDraw::DrawRowHeader(plat::Canvas& dc, int rowsScrolled) {
  dc.FillRect({0, m_colHeaderHeight, m_rowHeaderWidth, m_colHeaderHeight + m_viewHeight},
              m_headerColor);
  dc.SetTextColor(m_reader->IsFilterActive(m_sheet) ? kFilteredNumberColor : 0);
  m_metrics->SetFont(m_headerFont);
  const bool frozenRows = m_fixRowStart < m_fixRowEnd;
  int r = frozenRows ? m_fixRowStart : rowsScrolled;
  int y = m_colHeaderHeight;
  int64_t sum = 0;
  int painted = 0;
  int frozenHeight = 0;
  const int extent = GetRowExtent();
  for (int drawn = 0; y < m_viewHeight && drawn < 2000 && r < extent;) {
    sum += m_sheet->GetRowHeight(r);
    // Each height is the difference of truncated zoomed sums, so rounding does not pile up:
    // heights 15 at factor 1.5 paint 22, then 45 - 22 = 23. Rows painted zero high do not count
    // toward the 2000 cap.
    const int h = static_cast<int>(static_cast<double>(sum) * m_factor - painted);
    painted += h;
    if (h > 0) {
      const plat::Rect cell{0, y, m_rowHeaderWidth, y + h};
      const std::u16string number = plat::Format("%d", r + 1);
      const plat::TextSize s = m_metrics->Extent(number);
      dc.TextOut((cell.Width() - s.cx) / 2, y + (h - s.cy) / 2, number, &cell);
      Line(dc, 0, 0, y + h, m_rowHeaderWidth, y + h);
      Line(dc, 0xFFFFFF, 0, y + h + 1, m_rowHeaderWidth, y + h + 1);
      if (frozenRows && r < m_fixRowEnd) frozenHeight += h;
      y += h;
      ++drawn;
    }
    ++r;
    // After the last frozen row, jumps past the rows scrolled out of view.
    if (frozenRows && r == m_fixRowEnd) r = m_fixRowEnd + rowsScrolled;
  }
  // Replaces the value from UpdateFixedRowsHeight with the height actually painted;
  // GetScrollRowToShowAtBottom reads it.
  m_fixRowsHeight = frozenRows ? frozenHeight : 0;
  dc.SetTextColor(0);
  Line(dc, 0, m_rowHeaderWidth - 1, m_colHeaderHeight, m_rowHeaderWidth - 1, m_viewHeight);
}
