/*
 * Wraps a grid view held by value: the view renders into its own back buffer, and every render,
 * refresh or cursor move then repaints a white front image through a canvas, which is the image
 * the window shows. View state passes between the sheet info's flat array of integers and the
 * view's state record. Save writes only the positional fields and zoom, while Restore also feeds
 * in the sheet's display settings. Selection is normalised to ordered corners, and zoom is clamped
 * before it reaches the view.
 */
#include "mainwin/book_window/kav_draw_grid.h"

#include <algorithm>

#include "book/book_info.h"
#include "platform/ui/canvas.h"

KavDrawGrid::KavDrawGrid(int screenWidth, int screenHeight, KavObjectLayer* objects) {
  // Sizes are held to at least 1, so a window with zero or negative size still gets a buffer.
  m_draw.CreateBackBuffer(std::max(1, screenWidth), std::max(1, screenHeight), 0, 0, objects);
  // The front image stays 1x1 white until ResizeView gives it the real size.
  m_front = QImage(1, 1, QImage::Format_RGB32);
  m_front.fill(Qt::white);
}

void KavDrawGrid::SetSheet(int sheetNumber, CMyDB* sheet) {
  // A sheet keeps its own font 0: only a sheet added without a default font in the options gets
  // the view's measured font (the book window asks for that when it adds the sheet).
  m_draw.SetSheet(sheetNumber, sheet);
}

void KavDrawGrid::ResizeView(int width, int height) {
  m_width = std::max(1, width);
  m_height = std::max(1, height);
  m_draw.ResizeView(m_width, m_height);
  // The new front image is blank white until the next render presents the view onto it.
  m_front = QImage(m_width, m_height, QImage::Format_RGB32);
  m_front.fill(Qt::white);
}

void KavDrawGrid::SaveViewState(SheetInfo* info) const {
  SheetViewState s;
  m_draw.SaveViewState(&s);
  // RestoreViewState reads this array through the kView* indexes, so the order here must match
  // those constants.
  const int32_t view[kViewInts] = {s.cursorCol, s.cursorRow, s.rowsScrolled, s.firstCol,
                                   s.fixedColStart, s.fixedColEnd, s.fixedRowStart, s.fixedRowEnd,
                                   s.rowHeaderWidth, s.fixedColsWidth, s.fixedRowsHeight, s.selState,
                                   s.selKind, s.anchorCol, s.anchorRow, s.endCol, s.endRow,
                                   s.colExtent, s.rowExtent};
  std::copy(std::begin(view), std::end(view), info->view);
  info->zoom = s.zoom;
}

void KavDrawGrid::RestoreViewState(const SheetInfo& info) {
  SheetViewState s;
  const int32_t* v = info.view;
  s.cursorCol = v[kViewCursorColumn];
  s.cursorRow = v[kViewCursorRow];
  s.rowsScrolled = v[kViewRowsScrolled];
  s.firstCol = v[kViewFirstColumn];
  s.fixedColStart = v[kViewFrozenColumnStart];
  s.fixedColEnd = v[kViewFrozenColumnEnd];
  s.fixedRowStart = v[kViewFrozenRowStart];
  s.fixedRowEnd = v[kViewFrozenRowEnd];
  s.rowHeaderWidth = v[kViewRowHeaderWidth];
  s.fixedColsWidth = v[kViewFrozenWidth];
  s.fixedRowsHeight = v[kViewFrozenHeight];
  s.selState = v[kViewSelState];
  s.selKind = v[kViewSelKind];
  s.anchorCol = v[kViewAnchorColumn];
  s.anchorRow = v[kViewAnchorRow];
  s.endCol = v[kViewEndColumn];
  s.endRow = v[kViewEndRow];
  s.colExtent = v[kViewExtentColumns];
  s.rowExtent = v[kViewExtentRows];
  s.zoom = info.zoom;
  // The display settings come from the sheet info, not from the saved array, so the options page's
  // values take effect on restore.
  s.cellOverflow = info.overflow;
  s.gridKind = info.gridKind;
  s.deleteLock = info.deleteLock;
  s.tabColor = info.tabColor;
  s.cursorLine = info.cursorLine;
  s.bandRows = info.bandRows;
  s.bandStartRow = info.bandStartRow;
  s.bandStartCol = info.bandStartColumn;
  s.bandColor = info.bandColor;
  s.dataEndLine = info.dataEndLine;
  m_draw.RestoreViewState(s);
}

void KavDrawGrid::PresentFront() {
  // The front image is cleared on every present, so nothing from an earlier frame remains.
  m_front.fill(Qt::white);
  plat::Canvas dc(m_front);
  m_draw.Present(dc);
}

void KavDrawGrid::Render(int firstCol, int rowsScrolled, int full) {
  m_draw.Render(firstCol, rowsScrolled, full);
  PresentFront();
}

void KavDrawGrid::RenderRows(int firstCol, int rowsScrolled, int row1, int row2) {
  const bool sameScroll = firstCol == m_draw.GetFirstCol() && rowsScrolled == m_draw.GetRowsScrolled();
  // Only the given rows are re-rendered when the scroll position is unchanged and the view accepts
  // a row render. Otherwise the whole area is rendered with full set to 0.
  if (!sameScroll || !m_draw.RenderRows(row1, row2)) m_draw.Render(firstCol, rowsScrolled, 0);
  PresentFront();
}

void KavDrawGrid::Refresh(int firstCol, int rowsScrolled) {
  const bool sameScroll = firstCol == m_draw.GetFirstCol() && rowsScrolled == m_draw.GetRowsScrolled();
  // If the scroll position is unchanged and the layout is current, the existing back buffer is
  // only presented again.
  if (!sameScroll || !m_draw.IsLayoutCurrent()) m_draw.Render(firstCol, rowsScrolled, 0);
  PresentFront();
}

int KavDrawGrid::MoveCursorTo(int col, int row, int* firstCol, int* rowsScrolled) {
  plat::Canvas dc(m_front);
  return m_draw.MoveCursorTo(dc, col, row, firstCol, rowsScrolled) ? 1 : 0;
}

bool KavDrawGrid::GetCellRect(int col, int row, QRect* rect) {
  const plat::Rect* r = m_draw.GetCellRect(col, row);
  if (!r) return false;
  *rect = QRect(r->left, r->top, r->right - r->left - 1, r->bottom - r->top);
  return true;
}

std::u16string KavDrawGrid::GetCursorText() const {
  const EditLayout* layout = m_draw.GetEditLayout();
  // Gives an empty string when no edit layout or text exists.
  return layout && layout->text ? std::u16string(layout->text) : std::u16string();
}

void KavDrawGrid::GetSelection(int* col1, int* row1, int* col2, int* row2) const {
  SheetViewState s;
  m_draw.SaveViewState(&s);
  // With no selection the range is the single cursor cell. Otherwise the corners are ordered, so
  // anchor (5,3) and end (2,8) give columns 2..5 and rows 3..8.
  if (s.selState == 0) {
    *col1 = *col2 = s.cursorCol;
    *row1 = *row2 = s.cursorRow;
    return;
  }
  *col1 = std::min(s.anchorCol, s.endCol);
  *col2 = std::max(s.anchorCol, s.endCol);
  *row1 = std::min(s.anchorRow, s.endRow);
  *row2 = std::max(s.anchorRow, s.endRow);
}

int KavDrawGrid::SetZoom(int percent) {
  // A percent of 0 keeps the current zoom, and other values are clamped to kMinZoom..kMaxZoom. The
  // zoom the view actually holds is returned.
  m_draw.SetZoom(percent == 0 ? m_draw.GetZoom() : std::clamp(percent, kMinZoom, kMaxZoom));
  return m_draw.GetZoom();
}

int KavDrawGrid::ToggleFixedPanes(int* colEnd, int* rowEnd) {
  m_draw.ToggleFixedPanes(colEnd, rowEnd);
  // Returns -1 when the view reports a negative column end after toggling, else 0.
  return *colEnd < 0 ? -1 : 0;
}

int KavDrawGrid::HitArea(int x, int y) const { return m_draw.HitArea(x, y); }

int KavDrawGrid::OnMouseDown(int x, int y, int shift) {
  plat::Canvas dc(m_front);
  return m_draw.OnMouseDown(dc, x, y, shift & 1);  // Ctrl alone does not extend
}

int KavDrawGrid::OnMouseMove(int x, int y) {
  plat::Canvas dc(m_front);
  return m_draw.OnMouseMove(dc, x, y);
}

// Releases ignore the coordinates, and the view ends the drag where the last move left it.
int KavDrawGrid::OnMouseUp(int, int) {
  plat::Canvas dc(m_front);
  return m_draw.OnMouseUp(dc);
}
