// CMyKavPrn: drawing one page: cells with their texts and borders, the objects, the margins.
#include <algorithm>

#include "core/db.h"
#include "core/db_limits.h"
#include "objects/core/obj.h"
#include "objects/core/obj_math.h"
#include "objects/kav_prn.h"
#include "objects/obj_syori.h"
#include "platform/ui/canvas.h"

using objmath::Trunc;

namespace {
// One carry slot per page column position 0..250; a cell further right neither reads a carried
// border nor writes one, because DrawRow and DrawBottomBorders check the position against the
// vector size.
constexpr int kCarryPositions = 251;
constexpr plat::ColorRef kGridPen = 0xDCDCC8;

// One cell of a row as the page shows it.
struct PageCell {
  // Sheet column, kept so that column - firstColumn gives the page position that indexes the carry
  // vectors.
  int column;
  // Device x of the cell's edges; each cell's right is the next cell's left.
  int left, right;
  std::u16string text;
  CellFormat format;
};
}  // namespace

FontDesc CMyKavPrn::ScaledFont(int index) const {
  const CellFont* font = index == 0 ? m_db->GetDefaultFont() : m_db->GetFont(index);
  if (!font) font = m_db->GetDefaultFont();
  FontDesc f = font ? font->desc : FontDesc{};
  f.lfHeight = objmath::FontHeight(f.lfHeight * m_yScale);
  return f;
}

// Pages are numbered across first: with 3 bands across, page 5 is row page (4 / 3) + 1 = 2 and
// band (4 % 3) + 1 = 2. A page outside 1..CountPages(), or a count of -1, draws nothing.
void CMyKavPrn::RenderPage(plat::Canvas& dc, int n) {
  int pages = CountPages();
  if (!m_db || n < 1 || pages < 0 || n > pages) return;
  int across = CountColumnBands();
  int firstRow = GetRowPageStart((n - 1) / across + 1);
  int firstColumn = GetColumnBandStart((n - 1) % across + 1);
  // A page past the division (first row or column -1) shows nothing but white paper.
  if (firstRow < 0) firstRow = RowLimit();
  if (firstColumn < 0) firstColumn = ColumnLimit();
  RenderBody(dc, firstColumn, firstRow);
  // The carry vectors are emptied once the page is done; RenderBody sizes them again at its start.
  m_carryRead.clear();
  m_carryWrite.clear();
}

// Order matters: the body rows first (below the reserved title rows when they apply), then the
// last row's bottom edges, then the objects framed by SetObjectView, then the white margins, and
// the title rows last, over the objects.
void CMyKavPrn::RenderBody(plat::Canvas& dc, int firstColumn, int firstRow) {
  dc.SetBkMode(plat::BkMode::Transparent);
  dc.SelectFont(CreateBaseFont(Trunc(m_yScale * 12)));
  dc.SetTextColor(0);
  dc.SelectBrush(0xFFFFFF);
  // Forgetting the pen code makes SelectBorderPen select the grid pen even when an earlier page
  // left code 0 recorded.
  m_penCode = -1;
  SelectBorderPen(dc, 0);
  SelectDefaultFont(dc);
  m_carryRead.assign(kCarryPositions, 0);
  m_carryWrite.assign(kCarryPositions, 0);
  int limit = RowLimit();
  int y = m_top;
  // s is the running sum in sheet units, starting at the top margin converted to them; each row
  // height is derived from it as Trunc(s * m_yScale - y), so truncation does not add up. With
  // m_top 0, scale 1.5 and rows of 15: 22, then Trunc(45 - 22) = 23.
  double s = Trunc(m_top / m_yScale);
  int titleStart = 0, titleEnd = 0;
  bool titles = TitleRowsApply(firstRow);
  if (titles) {
    titleStart = m_titleFirst;
    // Only y and s move past the title rows here; the title rows themselves are drawn after the
    // objects.
    titleEnd = ReserveTitleRows(y, s);
  }
  m_bottomY = 9999999;
  m_rightEnd = 9999999;
  // DrawRow recomputes the stop column for each row; this walk gives the value kept when no row is
  // drawn.
  m_stopColumn = WalkColumns(firstColumn, kMaxColumns, nullptr);
  int row = firstRow;
  bool first = true;
  for (; row < limit; ++row) {
    int h = m_db->GetRowHeight(row);
    // Rows of height 0 or less take no space and are not drawn.
    if (h <= 0) continue;
    s += h;
    int dh = Trunc(s * m_yScale - y);
    // A row crossing the printable bottom is still drawn when it is the page's first, so a row
    // taller than the page is printed and passed. Otherwise it is left for the next page, and its
    // top becomes where the bottom margin starts.
    if (y + dh > m_top + m_printHeight) {
      if (first) {
        DrawRow(dc, firstColumn, row, y, dh);
        y += dh;
        ++row;
      } else {
        m_bottomY = y;
      }
      break;
    }
    DrawRow(dc, firstColumn, row, y, dh);
    y += dh;
    first = false;
  }
  // The last drawn row's bottom borders are still in m_carryWrite; they are drawn along the body's
  // bottom y.
  DrawBottomBorders(dc, firstColumn, y);
  m_carryRead.assign(kCarryPositions, 0);
  m_carryWrite.assign(kCarryPositions, 0);
  // row is one past the last body row drawn, so the object layer is given the body rows from
  // firstRow up to row.
  SetObjectView(firstColumn, m_stopColumn, titleStart, titleEnd, firstRow, row);
  // The margins are whitened only when DrawAll returns 1; painted after the objects, they cover
  // any object parts that reach outside the printed area.
  if (m_objects && m_objects->DrawAll(dc, kMaskAllPanes) == 1) PaintMargins(dc, m_rightEnd, m_bottomY, titles);
  if (titles) {
    // The title rows are drawn last, over whatever the objects left there.
    int ty = m_top;
    double ts = Trunc(m_top / m_yScale);
    for (int r = m_titleFirst; r < limit && r <= m_titleLast; ++r) {
      int h = m_db->GetRowHeight(r);
      if (h <= 0) continue;
      double sum = ts + h;
      // next is the title row's bottom; a title row that would end below the printable area stops
      // the loop instead of being clipped.
      int next = ty + Trunc(sum * m_yScale - ty);
      if (next > m_top + m_printHeight) break;
      DrawRow(dc, firstColumn, r, ty, next - ty);
      ts = sum;
      ty = next;
    }
  }
  ReleaseCellObjects(dc);
}

void CMyKavPrn::SelectBorderPen(plat::Canvas& dc, int code) {
  if (code == m_penCode) return;
  m_penCode = code;
  if (code == 0) {
    dc.SelectPen(plat::PenStyle::Solid, 1, kGridPen);
  } else if (code == 3) {
    dc.SelectPen(plat::PenStyle::Solid, 2, 0);
  } else if (code == 2) {
    dc.SelectPen(plat::PenStyle::Dot, 1, 0);
  } else {
    dc.SelectPen(plat::PenStyle::Solid, 1, 0);
  }
}

void CMyKavPrn::DrawEdge(plat::Canvas& dc, int code, int x0, int y0, int x1, int y1) {
  if (code == 0) return;
  SelectBorderPen(dc, code);
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

void CMyKavPrn::DrawHorizontalEdge(plat::Canvas& dc, int code, int left, int right, int y) {
  if (code == 3) {
    DrawEdge(dc, code, left - 1, y, right, y);
  } else {
    DrawEdge(dc, code, left, y, right + 1, y);
  }
}

// The page's base font at 12 sheet units scaled by m_yScale, selected before and after the cells;
// each cell's own font comes from ScaledFont.
plat::LogFontW CMyKavPrn::CreateBaseFont(int height) const {
  plat::LogFontW f;
  f.lfHeight = height;
  f.SetFace(u"ＭＳ ゴシック");
  f.lfCharSet = plat::kShiftJisCharSet;
  f.lfPitchAndFamily = 0x31;
  return f;
}

// The recorded state is set to match the selection just made, so ApplyCellFormat compares the
// first cell against the default font, black text and a white brush.
void CMyKavPrn::SelectDefaultFont(plat::Canvas& dc) {
  dc.SelectFont(ScaledFont(0));
  m_fontIndex = 0;
  m_textColour = 0;
  m_brushColour = 0xFFFFFF;
}

void CMyKavPrn::ApplyCellFormat(plat::Canvas& dc, const CellFormat& format) {
  // Only what differs from the previous cell is selected anew.
  if (uint32_t(format.textColor) != m_textColour) {
    m_textColour = uint32_t(format.textColor);
    dc.SetTextColor(m_textColour);
  }
  // The brush colour is not compared: it is stored every time and passed straight to FillRect.
  m_brushColour = uint32_t(format.backColor);
  if (format.font != m_fontIndex) {
    m_fontIndex = format.font;
    dc.SelectFont(ScaledFont(format.font));
  }
}

// Forgetting the font and pen codes makes the next page select them again; the canvas is left with
// the base font, a one-pixel black pen and a white brush.
void CMyKavPrn::ReleaseCellObjects(plat::Canvas& dc) {
  m_fontIndex = -1;
  m_penCode = -1;
  dc.SelectFont(CreateBaseFont(Trunc(m_yScale * 12)));
  dc.SelectPen(plat::PenStyle::Solid, 1, 0);
  dc.SelectBrush(0xFFFFFF);
}

void CMyKavPrn::DrawRow(plat::Canvas& dc, int firstColumn, int row, int y, int h) {
  // After the swap, the previous row's bottom borders are read as this row's carried top borders,
  // and the write side is cleared for this row's own bottoms.
  std::swap(m_carryRead, m_carryWrite);
  std::fill(m_carryWrite.begin(), m_carryWrite.end(), 0);
  // The cells of the row that fit the page: one walk shared with the band division.
  std::vector<int> edges;
  // edges[i] is the right edge of column firstColumn + i, measured from m_left.
  int stop = WalkColumns(firstColumn, kMaxColumns, &edges);
  m_stopColumn = stop;
  std::vector<PageCell> cells;
  int x = m_left;
  // Reading is sequential: BeginRead starts at the row's first column and each later column is
  // reached by ReadNext.
  m_db->BeginRead(firstColumn, row, 0);
  for (int c = firstColumn; c < stop; ++c) {
    if (c > firstColumn) m_db->ReadNext();
    PageCell cell{c, x, m_left + edges[size_t(c - firstColumn)], m_db->ReadDisplayText(2), m_db->ReadFormat()};
    x = cell.right;
    cells.push_back(cell);
  }
  // The last cell's right edge is where PaintMargins starts the right margin.
  m_rightEnd = x;
  // Spans: a cell and the empty cells after it, over which its text may run on.
  size_t i = 0;
  while (i < cells.size()) {
    size_t end = i + 1;
    while (end < cells.size() && cells[end].text.empty()) {
      const PageCell& e = cells[end];
      DrawCellText(dc, e.left, y, e.right, y + h, u"", e.format);
      ++end;
    }
    const PageCell& head = cells[i];
    // textEnd is how far the head's text reaches. For cells [A, "", ""] the empties are filled
    // first, then A's unclipped text is drawn over them. With head.left 100 and a reach of 70,
    // textEnd is 170: an empty cell starting at 150 gets no left edge, while one starting at 180
    // keeps it. A reach of 0 keeps every edge.
    int textEnd = head.left + DrawCellText(dc, head.left, y, head.right, y + h, head.text, head.format);
    for (size_t k = i; k < end; ++k) {
      const PageCell& c = cells[k];
      // A left edge combines the cell's left border code with the previous cell's right border
      // code by bitwise OR.
      int leftCode = c.format.border[0] | (k > 0 ? cells[k - 1].format.border[2] : 0);
      if (k == i || c.left >= textEnd) DrawEdge(dc, leftCode, c.left, y, c.left, y + h);
      size_t pos = size_t(c.column - firstColumn);
      int carried = pos < m_carryRead.size() ? m_carryRead[pos] : 0;
      // The top edge ORs the cell's top border with the bottom border that the row above left at
      // the same page position.
      DrawHorizontalEdge(dc, c.format.border[1] | carried, c.left, c.right, y);
      if (pos < m_carryWrite.size()) m_carryWrite[pos] = c.format.border[3];
    }
    i = end;
  }
}

// The same column walk as DrawRow, so these bottom edges line up with the cells drawn above them.
void CMyKavPrn::DrawBottomBorders(plat::Canvas& dc, int firstColumn, int y) {
  std::vector<int> edges;
  int stop = WalkColumns(firstColumn, kMaxColumns, &edges);
  int x = m_left;
  for (int c = firstColumn; c < stop; ++c) {
    size_t pos = size_t(c - firstColumn);
    int right = m_left + edges[pos];
    DrawHorizontalEdge(dc, pos < m_carryWrite.size() ? m_carryWrite[pos] : 0, x, right, y);
    x = right;
  }
}

// The cell is filled with its background first. Lines end at CR (an LF right after it is skipped)
// and are drawn left-aligned, one pitch apart, starting 3 scaled units in. The result is the reach
// from left that DrawRow uses; right-aligned and centred last lines are clipped to the cell and
// return 0.
int CMyKavPrn::DrawCellText(plat::Canvas& dc, int left, int top, int right, int bottom, const std::u16string& text,
                            const CellFormat& format) {
  ApplyCellFormat(dc, format);
  dc.FillRect({left, top, right, bottom}, m_brushColour);
  if (text.empty()) return 0;
  const CellFont* font = format.font == 0 ? m_db->GetDefaultFont() : m_db->GetFont(format.font);
  int px = Trunc(m_xScale * 3), py = Trunc(m_yScale * 3);
  // The pitch is the font's heightValue (12 without a font) scaled vertically.
  int pitch = Trunc((font ? font->heightValue : 12) * m_yScale);
  int y = top + py;
  int align = CMyDB::GetTextAlign(text.c_str(), format);
  // Bits 0x0C choose vertical placement: 8 moves the text down by the spare space, 12 by half of
  // it, and 0 or 4 keep it at the top.
  int vertical = format.align & 0x0C;
  int reach = 0;
  size_t start = 0;
  bool broke = false;
  for (;;) {
    size_t cr = text.find(u'\r', start);
    if (cr == std::u16string::npos) break;
    std::u16string_view line(text.data() + start, cr - start);
    if (!line.empty()) {
      dc.TextOut(left + px, y, line);
      // The reach of the broken lines includes the 3-unit indent plus 8 pixels.
      reach = std::max(reach, dc.TextExtent(line).cx + px + 8);
    }
    y += pitch;
    broke = true;
    start = cr + 1;
    if (start < text.size() && text[start] == u'\n') ++start;
  }
  std::u16string_view last(text.data() + start, text.size() - start);
  if (broke) {
    // After a break the remaining lines are left- and top-aligned.
    align = 1;
    vertical = 0;
  }
  // The spare space is the cell height less one pitch and 2 pixels: a 40-pixel cell with pitch 24
  // has 14, so bottom text moves down 14 and centred text moves down 7.
  int spare = (bottom - top) - pitch - 2;
  if (vertical == 8 && spare > 0) y += spare;
  if (vertical == 12 && spare / 2 > 0) y += spare / 2;
  // A text ending in a break draws nothing more and returns the reach of its earlier lines.
  if (last.empty()) return reach;
  int width = dc.TextExtent(last).cx;
  plat::Rect clip{left, top, right, bottom};
  // Right-aligned and centred text returns 0, so the empty neighbours of such a cell keep their
  // left edges.
  if (align == 2) {
    dc.TextOut(right - px - 1 - width, y, last, &clip);
    return 0;
  }
  if (align == 3) {
    dc.TextOut(left + ((right - 1 - left) - width) / 2, y, last, &clip);
    return 0;
  }
  dc.TextOut(left + px, y, last);
  return std::max(reach, width + px);
}

// Each white band stops b pixels (2 at the object layer's vertical scale) short of the printed
// area, so edges drawn on its boundary stay visible; the top band reaches m_top exactly when title
// rows are shown.
void CMyKavPrn::PaintMargins(plat::Canvas& dc, int rightEnd, int bottomY, bool titlesShown) {
  int b = Trunc(2 * CMyObj::GetScaleY());
  int w = m_paperWidth, h = m_paperHeight;
  dc.FillRect({0, 0, w, titlesShown ? m_top : m_top - b}, 0xFFFFFF);
  dc.FillRect({0, 0, m_left - b, h}, 0xFFFFFF);
  // A right end past the paper width, such as the 9999999 left when no row set it, falls back to
  // the right margin; the bottom is handled the same way.
  int rightFrom = rightEnd > w ? w - m_right + b : rightEnd + b;
  dc.FillRect({rightFrom, 0, w, h}, 0xFFFFFF);
  int bottomFrom = bottomY > h ? h - m_bottom + b : bottomY + b;
  dc.FillRect({0, bottomFrom, w, h}, 0xFFFFFF);
}

// The page's column and row boundaries become offsets in sheet units from the sheet's origin,
// capped at INT32_MAX: x from the widths of the columns before each boundary, y from RowsAbove.
void CMyKavPrn::SetObjectView(int firstColumn, int stopColumn, int titleStart, int titleEnd, int firstRow,
                              int bodyEnd) {
  if (!m_objects) return;
  auto columns = [&](int end) {
    int64_t sum = 0;
    for (int c = 0; c < end && c < kMaxColumns; ++c) sum += m_db->GetColumnWidth(c);
    return int(std::min<int64_t>(sum, INT32_MAX));
  };
  auto rows = [&](int end) { return int(std::min<int64_t>(RowsAbove(end), INT32_MAX)); };
  m_objects->SetViewX(0, 0, columns(firstColumn), columns(stopColumn));
  m_objects->SetViewY(rows(titleStart), rows(titleEnd), rows(firstRow), rows(bodyEnd));
}
