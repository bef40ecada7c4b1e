// Construction, set-up, display options, zoom and scroll extents of the grid view.
#include "gridview/kav_draw.h"

#include <algorithm>

#include "core/db.h"
#include "core/global.h"
#include "platform/ui/metrics_qt.h"

namespace {

// Extra pixels added to each side of the back buffer, so that small growth of the view needs no
// new buffer.
constexpr int kBufferMargin = 50;
constexpr int kHeaderFontHeight = 12;
constexpr char16_t kGothicFace[] = u"ＭＳ ゴシック";

plat::LogFontW GothicFont(int height, int width) {
  plat::LogFontW lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfCharSet = plat::kShiftJisCharSet;
  lf.lfPitchAndFamily = 0x31;
  lf.SetFace(kGothicFace);
  return lf;
}

}  // namespace

// Without caller metrics, the view measures with its own Qt metrics, owned by m_ownMetrics.
CMyKavDraw::CMyKavDraw(plat::TextMetrics* metrics) : m_metrics(metrics) {
  if (!m_metrics) {
    m_ownMetrics = std::make_unique<plat::QtTextMetrics>();
    m_metrics = m_ownMetrics.get();
  }
  // Null installs the view's own reader and settings objects.
  SetCellReader(nullptr);
  SetGlobal(nullptr);
  m_bands.reserve(64);
  ResetView();
  m_colHeaderHeight = 16;
}

CMyKavDraw::~CMyKavDraw() = default;

int CMyKavDraw::CreateBackBuffer(int screenWidth, int screenHeight, int originX, int originY,
                                 KavObjectLayer* objects) {
  m_originX = originX;
  m_originY = originY;
  m_objects = objects;
  if (m_objects) m_objects->SetViewOffset(originX, originY);
  // At least 1×1 even for zero or negative screen sizes; for example, 800×600 gives 850×650.
  m_bufferWidth = std::max(1, screenWidth + kBufferMargin);
  m_bufferHeight = std::max(1, screenHeight + kBufferMargin);
  m_buffer = plat::MakeBackBuffer(m_bufferWidth, m_bufferHeight);
  CreateHeaderFont(0, kHeaderFontHeight);
  return 0;
}

void CMyKavDraw::ResizeView(int width, int height) {
  // The buffer only grows: with width 900 against 850, it becomes 950. Before CreateBackBuffer,
  // only the view size is recorded.
  if (!m_buffer.isNull() && (width > m_bufferWidth || height > m_bufferHeight)) {
    if (width > m_bufferWidth) m_bufferWidth = width + kBufferMargin;
    if (height > m_bufferHeight) m_bufferHeight = height + kBufferMargin;
    m_buffer = plat::MakeBackBuffer(m_bufferWidth, m_bufferHeight);
  }
  m_viewWidth = width;
  m_viewHeight = height;
}

void CMyKavDraw::MeasureHeader(int* width, int* height, std::u16string_view text) {
  // Leaves the header font selected on the shared metrics, so later measuring must set its own
  // font.
  m_metrics->SetFont(m_headerFont);
  plat::TextSize s = m_metrics->Extent(text);
  *width = s.cx;
  *height = s.cy;
}

int CMyKavDraw::CreateHeaderFont(int width, int height) {
  m_headerFont = GothicFont(Zoomed(height), Zoomed(width));
  m_hasHeaderFont = true;
  int w = 0, h = 0;
  MeasureHeader(&w, &h, u"W");
  m_headerCharW = w;
  // The header row height is the height of "W" plus 2 pixels.
  m_headerCharH = h + 2;
  return 0;
}

void CMyKavDraw::InitDefaultCellFont(CMyDB* sheet) {
  if (!sheet) return;
  CellFont font{};
  // Unzoomed height 12, whatever the current zoom.
  font.desc = GothicFont(kHeaderFontHeight, 0);
  m_metrics->SetFont(font.desc);
  plat::TextSize s = m_metrics->Extent(u"W");
  font.heightValue = s.cy + 2;
  font.widthValue = s.cx;
  sheet->SetDefaultFont(font);
}

void CMyKavDraw::ResetView() {
  m_cursorShown = 1;
  m_cursorCol = m_cursorRow = 0;
  m_drawnCol = m_drawnRow = 0;
  m_cursorDrawn = 0;
  m_firstCol = m_lastCol = 0;
  m_rowsScrolled = m_lastRow = 0;
  m_fixColStart = m_fixColEnd = 0;
  m_fixRowStart = m_fixRowEnd = 0;
  // Uses the current factor, so a reset after zooming keeps zoomed header sizes.
  m_rowHeaderWidth = Zoomed(40);
  m_fixColsWidth = m_fixRowsHeight = 0;
  m_colHeaderHeight = Zoomed(16);
  m_selState = m_selKind = 0;
  m_anchorCol = m_anchorRow = m_endCol = m_endRow = 0;
  m_mouseMode = 0;
  m_guidePos = m_guideStart = 0;
  m_dragCol = m_dragRow = 0;
  m_colExtent = 100;
  m_rowExtent = 500;
}

void CMyKavDraw::SetSheet(int sheetNumber, CMyDB* sheet) {
  m_sheetNumber = sheetNumber;
  m_sheet = sheet;
}

void CMyKavDraw::SetViewOrigin(int x, int y) {
  m_originX = x;
  m_originY = y;
}

void CMyKavDraw::SetCellReader(KavCellReader* reader) {
  if (reader) {
    m_reader = reader;
    return;
  }
  // Created once and reused each time null is passed again.
  if (!m_ownReader) m_ownReader = std::make_unique<KavSheetCells>();
  m_reader = m_ownReader.get();
}

void CMyKavDraw::SetGlobal(CMyGlobal* global) {
  if (global) {
    m_global = global;
    return;
  }
  if (!m_ownGlobal) m_ownGlobal = std::make_unique<CMyGlobal>();
  m_global = m_ownGlobal.get();
}

const RowBand* CMyKavDraw::GetBand(int index) const {
  // Checked against the vector's size, not m_bandCount.
  if (index < 0 || index >= static_cast<int>(m_bands.size())) return nullptr;
  return &m_bands[index];
}

int CMyKavDraw::GetFormatCount() const { return m_sheet ? m_sheet->GetFormatCount() : 0; }

bool CMyKavDraw::HasRangeSelection() const {
  // Only state 2 counts. A block needs more than one cell; other kinds always count.
  if (m_selState != 2) return false;
  if (m_selKind == kViewSelBlock) return m_anchorCol != m_endCol || m_anchorRow != m_endRow;
  return true;
}

int CMyKavDraw::GetDragMode(int* size) const {
  if (m_mouseMode == 3 || m_mouseMode == 5) {
    *size = static_cast<int>(std::max(10, m_guidePos - m_guideStart) / m_factor);
  } else {
    *size = 0;
  }
  return m_mouseMode;
}

void CMyKavDraw::SetSelection(int state, int kind, int anchorCol, int anchorRow, int endCol,
                              int endRow) {
  m_selState = state;
  m_selKind = kind;
  m_anchorCol = anchorCol;
  m_anchorRow = anchorRow;
  m_endCol = endCol;
  m_endRow = endRow;
}

void CMyKavDraw::SetMouseMode(int mode, int guideStart, int guidePos) {
  m_mouseMode = mode;
  m_guideStart = guideStart;
  m_guidePos = guidePos;
}

int CMyKavDraw::Zoomed(int64_t units) const {
  // Truncates toward zero: 40 at factor 1.5 gives 60, and 12 at 0.75 gives 9.
  return static_cast<int>(static_cast<double>(units) * m_factor);
}

int CMyKavDraw::SetZoom(int percent) {
  // An out-of-range percent keeps the old zoom, but fonts, heights and objects are still
  // recomputed.
  if (percent >= 50 && percent <= 250) m_zoom = percent;
  m_factor = m_zoom * 0.01;
  // Never below 16 pixels, even below 100 percent.
  m_colHeaderHeight = std::max(16, Zoomed(16));
  CreateHeaderFont(0, kHeaderFontHeight);
  UpdateFixedRowsHeight();
  if (m_objects) {
    m_objects->SetScale(m_factor, m_factor);
    // Objects are placed from the header corner, shifted by the view origin.
    m_objects->SetOrigin(m_rowHeaderWidth + m_originX, m_colHeaderHeight + m_originY);
  }
  return 0;
}

bool CMyKavDraw::IsZoomSynced() const {
  if (!m_objects) return true;
  // Uses the same expression as SetZoom, so the exact comparison matches right after SetZoom.
  return m_objects->GetScale(0) == m_zoom * 0.01;
}

int CMyKavDraw::GetRowExtent() const {
  const int rows = m_sheet ? m_sheet->GetRowCount() : 0;
  // Row count plus 500, capped at kViewMaxRows.
  return std::min(rows + 500, kViewMaxRows);
}

int CMyKavDraw::GetColExtent() {
  const int used = m_sheet ? m_sheet->GetUsedColumnCount() : 0;
  const int wanted = std::min(used + 50, kViewMaxColumns);
  // Only grows with use; ResetView sets it back to 100.
  if (m_colExtent < wanted) m_colExtent = wanted;
  return m_colExtent;
}
