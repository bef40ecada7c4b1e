// Painting again only the row strips a cell change touched. A full render shapes the text of every
// shown cell; after one stored cell only its row strip differs, together with the top edge of the
// row below (which shows the changed row's bottom borders). That is valid only while the strips
// and columns stand where the last full render put them, so each full render keeps a key of its
// layout, and a partial render that finds another layout leaves the work to a full one.
#include <algorithm>

#include "core/db.h"
#include "gridview/kav_draw.h"

void CMyKavDraw::MakeStripLayout(std::vector<int64_t>* key, std::vector<RowBand>* strips) const {
  key->clear();
  strips->clear();
  key->insert(key->end(), {reinterpret_cast<intptr_t>(m_sheet), m_firstCol, m_rowsScrolled, m_zoom,
                           m_viewWidth, m_viewHeight, m_rowHeaderWidth, m_colHeaderHeight, m_gridKind,
                           m_cellOverflow, m_bandRows, m_bandStartRow, m_bandStartCol,
                           static_cast<int64_t>(m_bandColor)});
  // The column edges up to the first column that starts past the view, as PaintRow walks them.
  int64_t colSum = 0;
  for (int col = m_firstCol; col < kViewMaxColumns; ++col) {
    if (static_cast<int>(m_rowHeaderWidth + colSum * m_factor) >= m_viewWidth) break;
    colSum += m_sheet->GetColumnWidth(col);
    key->push_back(colSum);
  }
  // The strips as Render walks them without frozen rows, the one below the view included.
  const int extent = GetRowExtent();
  int y = m_colHeaderHeight;
  int64_t sum = 0;
  int painted = 0;
  for (int r = m_rowsScrolled; r < extent; ++r) {
    sum += m_sheet->GetRowHeight(r);
    const int stripH = static_cast<int>(static_cast<double>(sum) * m_factor - painted);
    painted += stripH;
    if (stripH <= 0) continue;
    strips->push_back({0, stripH, y, y, r});
    key->insert(key->end(), {r, y, stripH});
    if (y >= m_viewHeight) break;
    y += stripH;
  }
}

void CMyKavDraw::KeepStripLayout(bool eligible) {
  m_stripKey.clear();
  m_strips.clear();
  if (eligible) MakeStripLayout(&m_stripKey, &m_strips);
}

bool CMyKavDraw::IsLayoutCurrent() const {
  if (!m_sheet || m_buffer.isNull() || m_stripKey.empty() || HasFixedPanes()) return false;
  if (m_reader->IsFilterActive(m_sheet)) return false;
  std::vector<int64_t> key;
  std::vector<RowBand> strips;
  MakeStripLayout(&key, &strips);
  return key == m_stripKey;
}

bool CMyKavDraw::RenderRows(int row1, int row2) {
  if (!IsLayoutCurrent()) return false;
  const std::vector<RowBand>& strips = m_strips;
  if (row1 > row2) std::swap(row1, row2);
  const int n = static_cast<int>(strips.size());
  int first = 0;
  while (first < n && strips[static_cast<size_t>(first)].row < row1) ++first;
  int last = first;
  while (last < n && strips[static_cast<size_t>(last)].row <= row2) ++last;
  if (first == last) return true;  // none of the rows is shown
  // From the row above (its bottom borders are the changed rows' top edges; its own pixels stay
  // clipped out) to the row below, whose top edge shows the last changed row's bottom borders.
  const int from = std::max(0, first - 1);
  const int to = std::min(n - 1, last);
  for (int i = from; i <= to; ++i) {
    // A strip of one pixel row has its top edge on its bottom row: left to a full render.
    if (strips[static_cast<size_t>(i)].height < 2) return false;
  }
  // A double top edge covers the last pixel row of the strip above it, so the clip takes in that
  // row above the first changed strip (not the column header's), and leaves out the last row of
  // the row below, which the next strip's top edge may cover.
  const RowBand& top = strips[static_cast<size_t>(first)];
  const RowBand& bottom = strips[static_cast<size_t>(to)];
  const int clipTop = first > 0 ? top.viewY - 1 : top.viewY;
  const int clipBottom = bottom.viewY + bottom.height - (to == last ? 1 : 0);

  m_borderCount[0] = m_borderCount[1] = 0;
  plat::Canvas dc(m_buffer);
  dc.SetRecorder(m_recorder);
  dc.SetBkMode(plat::BkMode::Transparent);
  dc.SelectBrush(0xFFFFFF);
  dc.SelectPen(plat::PenStyle::Solid, 1, m_gridColor);
  m_curPen = 0;
  m_linePenKind = 1;
  dc.SetClip({m_rowHeaderWidth, clipTop, m_bufferWidth, clipBottom});
  BeginCellCache(dc);
  for (int i = from; i <= to; ++i) {
    const RowBand& s = strips[static_cast<size_t>(i)];
    PaintRow(dc, m_firstCol, s.row, s.viewY, s.height);
  }
  EndCellCache(dc);
  dc.ClearClip();
  return true;
}
