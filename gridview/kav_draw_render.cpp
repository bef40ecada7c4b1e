// Rendering the sheet into the back buffer: the row walk with its band list, the cells of one row
// strip (backgrounds, texts running on over empty cells, grid lines and borders) and the cached
// brush, font, colours and pens that keep a row of like cells free of object changes.
#include <algorithm>

#include "core/db.h"
#include "core/global.h"
#include "gridview/kav_draw.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace {

constexpr plat::ColorRef kSeparatorColor = 0x505050;
constexpr plat::ColorRef kFilterLineColor = 0xB40000;
constexpr plat::ColorRef kRetMarkColor = 0xA7B037;
constexpr plat::ColorRef kFormulaMarkColor = 0x00AA00;

// Grid line colour by the view's grid kind; any kind other than 1 or 2 gets the last colour.
plat::ColorRef GridColor(int kind) {
  if (kind == 1) return 0xFFFFFF;
  if (kind == 2) return 0xF5F5F5;
  return 0xDCDCC8;
}

// A cell with its own background colour shows no grid line on its left and top edges unless it has
// a border there.
bool OwnBack(const CellFormat& f) { return (f.colorFlags & kFormatOwnBackColor) != 0; }

// One cell of a row strip as the walk keeps it until its edges are drawn.
struct StripCell {
  plat::Rect rect;
  std::u16string text;
  int isFunction = 0;
  CellFormat format = kBlankFormat;
  int col = 0;
};

}  // namespace

// Grows the band list as needed but never shrinks it, so readers must limit themselves to
// m_bandCount.
void CMyKavDraw::SetBand(int index, const RowBand& band) {
  if (index >= static_cast<int>(m_bands.size())) m_bands.resize(static_cast<size_t>(index) + 1);
  m_bands[static_cast<size_t>(index)] = band;
}

bool CMyKavDraw::RowShown(int row) const {
  if (row < m_fixRowStart || row > m_lastRow + 1) return false;
  return row < m_fixRowEnd || row - m_fixRowEnd >= m_rowsScrolled;
}

// Paints the headers, the rows and the objects into the back buffer, and records each painted row
// as a band. Frozen rows come first, then the walk jumps to m_fixRowEnd + rowsScrolled. It also
// sets m_firstCol, m_lastCol, m_lastRow and m_bandCount, which the drawing and mouse code read.
// The buffer is made once, 50 pixels larger than the view each way.
void CMyKavDraw::Render(int firstCol, int rowsScrolled, int full) {
  if (!m_sheet) return;
  if (m_buffer.isNull()) {
    m_bufferWidth = m_viewWidth + 50;
    m_bufferHeight = m_viewHeight + 50;
    m_buffer = plat::MakeBackBuffer(m_bufferWidth, m_bufferHeight);
  }
  m_borderCount[0] = m_borderCount[1] = 0;
  m_selectedObject = 0;
  plat::Canvas dc(m_buffer);
  dc.SetRecorder(m_recorder);
  dc.SetBkMode(plat::BkMode::Transparent);
  dc.SelectFont(m_headerFont);
  dc.SetTextColor(0);

  // The row header is as wide as the largest number it may show.
  int w = 0, h = 0;
  // The width is measured on rowsScrolled * 100 + 99, so scrolling 5 rows measures "599". It never
  // goes below 40 pixels.
  MeasureHeader(&w, &h, plat::Format("%d", rowsScrolled * 100 + 99));
  const int headerWidth = std::max(40, w + 6);
  const bool widthChanged = headerWidth != m_rowHeaderWidth;
  if (widthChanged) {
    m_rowHeaderWidth = headerWidth;
    // Objects get the new origin at once, so their positions follow the wider or narrower header.
    if (m_objects) m_objects->SetOrigin(m_rowHeaderWidth + m_originX, m_colHeaderHeight + m_originY);
  }
  m_gridColor = GridColor(m_gridKind);
  dc.SelectBrush(0xFFFFFF);
  dc.SelectPen(plat::PenStyle::Solid, 1, m_gridColor);
  m_curPen = 0;
  m_linePenKind = 1;
  // Band 0 is the column header strip; it is written again when a full render asks for it, the
  // header width changes, or no band exists yet.
  if (full == 1 || widthChanged || m_bands.empty()) SetBand(0, {0, m_colHeaderHeight, 0, 0, -1});

  const bool filtered = m_reader->IsFilterActive(m_sheet);
  const int filterHeaderRow = filtered ? m_reader->GetFilterStartRow(m_sheet) - 1 : -2;
  int filterY = -1;

  BeginCellCache(dc);
  m_firstCol = m_lastCol = firstCol;
  m_rowsScrolled = rowsScrolled;
  m_lastRow = rowsScrolled + m_fixRowStart;
  const bool frozenRows = m_fixRowStart < m_fixRowEnd;
  int r = frozenRows ? m_fixRowStart : rowsScrolled;
  if (frozenRows && r >= m_fixRowEnd) r = m_fixRowEnd + rowsScrolled;
  int y = m_colHeaderHeight;
  int index = 1;
  const int extent = GetRowExtent();
  int64_t sum = 0;
  int painted = 0;
  bool stoppedAtBottom = false;
  int frozenHeight = 0;
  while (r < extent) {
    sum += m_sheet->GetRowHeight(r);
    // Each strip is the scaled running total minus what is already painted, so rounding never
    // builds up. For example, heights 15 and 15 at factor 1.1 give 16.5 → 16 and then 33 − 16 =
    // 17.
    const int stripH = static_cast<int>(static_cast<double>(sum) * m_factor - painted);
    painted += stripH;
    if (r == filterHeaderRow && stripH > 0) filterY = y + stripH;
    // Rows scaled to zero pixels get neither a band nor any painting, but still advance m_lastRow.
    if (stripH > 0) {
      PaintRow(dc, firstCol, r, y, stripH);
      SetBand(index, {0, stripH, y, y, r});
      if (frozenRows && r < m_fixRowEnd) frozenHeight += stripH;
      // The row that starts at or below the view bottom is still painted and written as a band.
      // Breaking before ++index leaves it out of m_bandCount.
      if (y >= m_viewHeight) {
        stoppedAtBottom = true;
        break;
      }
      y += stripH;
      ++index;
    }
    ++m_lastRow;
    ++r;
    if (frozenRows && r == m_fixRowEnd) r = m_fixRowEnd + rowsScrolled;
  }
  EndCellCache(dc);
  if (frozenRows) m_fixRowsHeight = frozenHeight;

  m_lastRow = NearestVisibleRow(m_lastRow - 1);
  if (stoppedAtBottom) m_lastRow = NearestVisibleRow(m_lastRow - 1);
  m_lastRow = std::max(m_lastRow, rowsScrolled);
  m_bandCount = index;

  // Separators of the frozen panes, and the line under the filter header row.
  const bool frozenCols = m_fixColEnd > 0;
  if (frozenCols || m_fixRowEnd > 0) {
    if (frozenCols) {
      dc.SelectPen(plat::PenStyle::Solid, 1, kSeparatorColor);
      dc.MoveTo(m_rowHeaderWidth + m_fixColsWidth, m_colHeaderHeight);
      dc.LineTo(m_rowHeaderWidth + m_fixColsWidth, m_viewHeight);
    }
    if (m_fixRowEnd > 0) {
      if (filtered) {
        dc.SelectPen(plat::PenStyle::Dot, 1, kFilterLineColor);
      } else {
        dc.SelectPen(plat::PenStyle::Solid, 1, kSeparatorColor);
      }
      dc.MoveTo(m_rowHeaderWidth, m_colHeaderHeight + m_fixRowsHeight);
      dc.LineTo(m_viewWidth, m_colHeaderHeight + m_fixRowsHeight);
    }
  } else if (filterY >= 0) {
    dc.SelectPen(plat::PenStyle::Dot, 1, kFilterLineColor);
    dc.MoveTo(m_rowHeaderWidth, filterY);
    dc.LineTo(m_viewWidth, filterY);
  }

  // The last column whose right edge lies inside the view.
  {
    // Walks frozen columns, then scrolled ones, until a right edge reaches the view width; col
    // ends one past the column that crossed. For example, with m_firstCol 5, if column 7 crosses,
    // col ends at 8 and m_lastCol becomes 6. It is never less than m_firstCol.
    int col = m_fixColStart < m_fixColEnd ? m_fixColStart : firstCol;
    int64_t colSum = 0;
    for (int steps = 0; col < kViewMaxColumns && steps < kViewMaxColumns; ++steps) {
      colSum += m_sheet->GetColumnWidth(col);
      col = (col + 1 == m_fixColEnd) ? firstCol : col + 1;
      if (static_cast<int>(m_rowHeaderWidth + colSum * m_factor) >= m_viewWidth) break;
    }
    m_lastCol = std::max(col - 2, m_firstCol);
  }

  bool objectsDrawn = false;
  if (m_objects) {
    // Objects are painted into the buffer only without frozen panes. The origin is switched to
    // buffer coordinates for that, then back to window coordinates for the mouse and Present.
    SyncObjectView();
    if (!HasFixedPanes()) {
      m_objects->SetOrigin(m_rowHeaderWidth, m_colHeaderHeight);
      const int drawn = m_objects->DrawAllScreen(dc, 26);
      objectsDrawn = drawn != 0;
      if (drawn == 2) m_selectedObject = 1;
      m_objects->SetOrigin(m_rowHeaderWidth + m_originX, m_colHeaderHeight + m_originY);
    }
  }

  dc.SetBkMode(plat::BkMode::Transparent);
  dc.SelectFont(m_headerFont);
  dc.SetTextColor(0);
  // Otherwise the column header already in the buffer is left as it is.
  if (full == 1 || widthChanged || objectsDrawn) DrawColumnHeader(dc, firstCol);
  DrawRowHeader(dc, rowsScrolled);
  KeepStripLayout(!objectsDrawn && !filtered && !frozenCols && m_fixRowEnd <= 0);
}

// Selects the zoomed default font and sets the cached font, text colour and background to match
// the canvas. SelectCellColors relies on these caches to skip redundant changes, so they must
// agree with the canvas before the first cell.
void CMyKavDraw::BeginCellCache(plat::Canvas& dc) {
  const CellFont* font0 = m_sheet->GetDefaultFont();
  m_defaultCellFont = font0 ? *font0 : CellFont{};
  m_defaultCellFont.desc.lfHeight = Zoomed(m_defaultCellFont.desc.lfHeight);
  m_defaultCellFont.desc.lfWidth = Zoomed(m_defaultCellFont.desc.lfWidth);
  dc.SelectFont(m_defaultCellFont.desc);
  m_metrics->SetFont(m_defaultCellFont.desc);
  m_curFont = 0;
  m_curText = 0;
  dc.SetTextColor(0);
  m_curBack = 0xFFFFFF;
}

void CMyKavDraw::EndCellCache(plat::Canvas& dc) {
  dc.SetTextColor(0);
  // -1 matches no font index, so the next SelectCellColors always selects a font again.
  m_curFont = -1;
}


// Changes the text colour and font only when they differ from the cached ones. The background is
// not selected into the canvas; it is stored in m_curBack for the FillRect that follows, and takes
// the band colour wherever BandApplies says so.
void CMyKavDraw::SelectCellColors(plat::Canvas& dc, const CellFormat& format, int row, int col) {
  const auto text = static_cast<plat::ColorRef>(format.textColor);
  if (text != m_curText) {
    dc.SetTextColor(text);
    m_curText = text;
  }
  m_curBack = BandApplies(format, row, col) ? m_bandColor : static_cast<plat::ColorRef>(format.backColor);
  if (format.font != m_curFont) {
    if (format.font == 0) {
      dc.SelectFont(m_defaultCellFont.desc);
      m_metrics->SetFont(m_defaultCellFont.desc);
    } else {
      const CellFont* f = GetZoomedFont(0, format.font);
      dc.SelectFont(f->desc);
      m_metrics->SetFont(f->desc);
    }
    m_curFont = format.font;
  }
}

// Kind 0 is the grid pen in the grid colour, 3 a two-pixel black pen, 2 dotted black, and any
// other kind a thin black pen. m_linePenKind keeps the last kind other than 0. Setting m_curPen to
// a value no kind uses forces the next call to select a pen.
void CMyKavDraw::SelectLinePen(plat::Canvas& dc, int kind) {
  if (kind == m_curPen) return;
  if (kind == 0) {
    dc.SelectPen(plat::PenStyle::Solid, 1, m_gridColor);
  } else if (kind == 3) {
    dc.SelectPen(plat::PenStyle::Solid, 2, 0);
  } else if (kind == 2) {
    dc.SelectPen(plat::PenStyle::Dot, 1, 0);
  } else {
    dc.SelectPen(plat::PenStyle::Solid, 1, 0);
  }
  if (kind != 0) m_linePenKind = static_cast<uint8_t>(kind);
  m_curPen = static_cast<uint8_t>(kind);
}

// Paints one row strip and its cell edges. Two border arrays alternate by parity: this row writes
// its cells' bottom borders into one, while the other holds the row above's. A cell's top line ORs
// the border above it with its own top border; its left line ORs the previous cell's right border
// with its own left one. At most 251 bottom borders are kept, and positions past the row above's
// count read as 0.
void CMyKavDraw::PaintRow(plat::Canvas& dc, int firstCol, int row, int top, int height) {
  const int bottom = top + height;
  const int wr = m_parity;
  m_parity ^= 1;
  const int rd = m_parity;
  uint8_t* written = m_borders[wr];
  const uint8_t* above = m_borders[rd];
  const int aboveCount = m_borderCount[rd];
  int writtenCount = 0;
  int position = 0;

  const bool frozenCols = m_fixColStart < m_fixColEnd;
  int col = frozenCols ? m_fixColStart : firstCol;
  // The reader walks right through the row cell by cell; at the frozen seam, BeginRead restarts it
  // at firstCol.
  m_reader->BeginRead(m_sheet, col, row);
  int64_t sum = m_sheet->GetColumnWidth(col);
  auto readCell = [&](StripCell& c, int left) {
    c.col = col;
    // Right edges come from the running width, scaled, so neighbouring cells share an edge
    // exactly.
    c.rect = {left, top, static_cast<int>(m_rowHeaderWidth + sum * m_factor), bottom};
    c.text = m_reader->ReadDisplayText(2);
    c.isFunction = m_reader->GetLastCalcKind() != 0 ? 1 : 0;
    c.format = m_reader->ReadFormat();
  };
  // pending is the last cell that ends a run; span holds the empty cells after it that its text
  // may run over.
  StripCell pending;
  readCell(pending, m_rowHeaderWidth);
  static thread_local std::vector<StripCell> span;
  span.clear();
  int carried = 0;
  int lastX = m_rowHeaderWidth;

  // Draws pending's text after the empty cells' backgrounds are already down, so overflowing text
  // lands on top of them. It then draws the left and top edges of pending and of each cell in
  // span. An edge between span cells is drawn only where the text ends left of it. For example,
  // text reaching 80 pixels over two 50-pixel cells gets no edge at 50 and an edge at 100.
  auto finish = [&]() {
    const plat::Rect& pr = pending.rect;
    if (pr.right <= pr.left) return;  // a column that truncates to no pixels
    // How far the text reaches matters only where empty cells follow that it may run over.
    const int reach = DrawCellText(dc, pr, pending.text, pending.format, pending.isFunction, row,
                                   pending.col, !span.empty());
    const int textEnd = pr.left + reach;
    auto leftEdge = [&](const StripCell& c, int x) {
      const int kind = carried | c.format.border[0];
      if (!OwnBack(c.format) || kind != 0) {
        SelectLinePen(dc, kind);
        // A plain grid line starts one pixel below the top, leaving the top line alone.
        dc.MoveTo(x, kind == 0 ? top + 1 : top);
        dc.LineTo(x, bottom);
      }
    };
    leftEdge(pending, pr.left);
    carried = pending.format.border[2];
    int x = pr.left;
    const size_t n = span.size() + 1;
    for (size_t i = 0; i < n; ++i) {
      const StripCell& c = i == 0 ? pending : span[i - 1];
      const int width = c.rect.right - c.rect.left;
      const int kind = (position < aboveCount ? above[position] : 0) | c.format.border[1];
      ++position;
      if (!OwnBack(c.format) || kind != 0) {
        SelectLinePen(dc, kind);
        // Offsets keep lines meeting at corners: a grid line starts one pixel right of the corner,
        // and a two-pixel border starts one pixel left and stops at the cell's right edge.
        const int from = kind == 0 ? x + 1 : kind == 3 ? x - 1 : x;
        const int to = kind == 3 ? x + width : x + width + 1;
        dc.MoveTo(from, top);
        dc.LineTo(to, top);
      }
      if (writtenCount < 251) written[writtenCount++] = c.format.border[3];
      x += width;
      if (i + 1 < n) {
        const StripCell& next = span[i];
        if (x >= textEnd) leftEdge(next, x);
        carried = next.format.border[2];
      }
    }
    lastX = x;
  };

  for (;;) {
    bool seam = false;
    if (frozenCols && col + 1 == m_fixColEnd) {
      col = firstCol;
      seam = true;
      m_reader->BeginRead(m_sheet, col, row);
    } else {
      ++col;
      m_reader->ReadNext();
    }
    if (col >= kViewMaxColumns) break;
    const int left = static_cast<int>(m_rowHeaderWidth + sum * m_factor);
    if (left >= m_viewWidth) break;
    sum += m_sheet->GetColumnWidth(col);
    StripCell c;
    readCell(c, left);
    // Cells narrower than a pixel are skipped entirely and take no border position.
    if (c.rect.right <= c.rect.left) continue;
    // With overflow on, an empty cell joins the span, except at the frozen seam. Any other cell
    // closes the run and becomes the new pending.
    if (c.text.empty() && !seam && m_cellOverflow == 1) {
      DrawCellText(dc, c.rect, c.text, c.format, c.isFunction, row, c.col);
      span.push_back(std::move(c));
    } else {
      finish();
      pending = std::move(c);
      span.clear();
    }
  }
  finish();
  m_borderCount[wr] = writtenCount;
  SelectLinePen(dc, 0);
  // The top line is carried on with the grid pen past the last cell to the right edge of the view.
  dc.MoveTo(lastX + 1, top);
  dc.LineTo(m_viewWidth, top);
}

// Fills the background and draws the formula mark. Text is split at CR, a following LF is skipped,
// and each line steps down by the font's height value. Lines before the last are always drawn from
// the left; the last line follows the alignment. The return value is how far the text reaches
// right of rect.left. Right-aligned and centred last lines add nothing to it, and an empty text
// returns 0.
int CMyKavDraw::DrawCellText(plat::Canvas& dc, const plat::Rect& rect, std::u16string_view text,
                             const CellFormat& format, int isFunction, int row, int col, bool needReach) {
  const CellFont* zf = GetZoomedFont(2, format.font);
  SelectCellColors(dc, format, row, col);
  dc.FillRect(rect, m_curBack);
  if (isFunction == 1) DrawFormulaMark(dc, rect.left, rect.top);
  if (text.empty()) return 0;
  int align = m_reader->GetTextAlign(text, format);
  // The vertical bits move a single line down: 8 to the bottom, 12 to the middle. Any other value
  // leaves it at the top.
  const int vertical = format.align & 0x0C;
  int y = rect.top + 3;
  int reach = 0;
  bool hadBreak = false;
  int spaceHeight = -1;
  size_t i = 0;
  for (;;) {
    const size_t cr = text.find(u'\r', i);
    if (cr == std::u16string_view::npos) break;
    const std::u16string_view line = text.substr(i, cr - i);
    plat::TextSize s{0, 0};
    if (line.empty()) {
      // An empty line takes the height of one space, measured once per call.
      if (spaceHeight < 0) spaceHeight = m_metrics->Extent(u" ").cy;
      s.cy = spaceHeight;
    } else {
      s = m_metrics->Extent(line);
      // Lines before a break add 8 pixels to their reach.
      reach = std::max(reach, s.cx + 3 + 8);
      OutputText(dc, rect.left + 3, y, line);
    }
    if (m_global->IsCellRetView()) {
      const int x = rect.left + s.cx;
      dc.SelectPen(plat::PenStyle::Solid, 1, kRetMarkColor);
      dc.MoveTo(x + 6, y + 2);
      dc.LineTo(x + 6, y + s.cy - 3);
      dc.MoveTo(x + 9, y + s.cy - 6);
      dc.LineTo(x + 6, y + s.cy - 3);
      dc.LineTo(x + 3, y + s.cy - 6);
      m_curPen = 0xFF;  // the line pen must be selected again
    }
    hadBreak = true;
    y += zf->heightValue;
    i = cr + 1;
    if (i < text.size() && text[i] == u'\n') ++i;
  }
  const std::u16string_view last = text.substr(std::min(i, text.size()));
  if (last.empty()) return reach;
  // Text that had a break always draws its last line from the left.
  if (hadBreak) {
    align = 1;
  } else if (vertical == 8) {
    y += std::max(0, rect.Height() - zf->heightValue - 2);
  } else if (vertical == 12) {
    const int d = (rect.Height() - zf->heightValue - 2) / 2;
    if (d > 0) y += d;
  }
  if (align != 2 && align != 3 && !needReach) {
    // Left aligned with nothing to run over: its width is not needed, and measuring a text
    // shapes it as drawing does.
    OutputText(dc, rect.left + 3, y, last);
    return reach;
  }
  const plat::TextSize s = m_metrics->Extent(last);
  if (align == 2) {
    // A right-aligned text ends 4 pixels inside the cell and is clipped to it, so a long text is
    // cut at the left edge instead of spilling out.
    const plat::Rect clip{rect.left, y, rect.right - 4, rect.bottom - 1};
    OutputText(dc, clip.right - s.cx, y, last, &clip);
  } else if (align == 3) {
    const plat::Rect clip{rect.left, y, rect.right - 1, rect.bottom - 1};
    OutputText(dc, clip.left + (clip.Width() - s.cx) / 2, y, last, &clip);
  } else {
    OutputText(dc, rect.left + 3, y, last);
    // Only left-aligned text reports its width, so only it can run over the empty cells after it.
    reach = std::max(reach, s.cx + 3);
  }
  return reach;
}

void CMyKavDraw::OutputText(plat::Canvas& dc, int x, int y, std::u16string_view text,
                            const plat::Rect* clip) {
  dc.TextOut(x, y, text, clip);
}

// A 4-pixel square in the top left corner marks a cell whose value came from a calculation, when
// that option is on.
void CMyKavDraw::DrawFormulaMark(plat::Canvas& dc, int left, int top) {
  if (!m_global->GetFormulaMark()) return;
  dc.FillRect({left, top, left + 4, top + 4}, kFormulaMarkColor);
}
