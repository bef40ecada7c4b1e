// CMyKavPrn: set-up and the division of a sheet into pages.
#include "objects/kav_prn.h"

#include <algorithm>
#include <climits>

#include "core/db.h"
#include "core/db_limits.h"
#include "objects/core/obj_math.h"
#include "objects/obj_syori.h"

using objmath::Trunc;

// The row pages of one layout. The pages read the heights of the rows (their own, the default
// one, hidden and filtered rows at 0), the row count and how far the objects reach down; the
// fingerprint catches a sheet that changed any of them under a layout: the stored rows' change
// count (a row's height or flags, rows added, deleted or sorted), the row count, the default
// height, the objects' bottom. The paper, the scale and the title rows are set through the
// setters, which forget the pages.
struct CMyKavPrn::RowPaging {
  const CMyDB* db = nullptr;
  uint64_t rowsChanges = 0;
  int rowCount = 0, defaultHeight = 0, objectsBottom = 0;
  int limit = 0;
  std::vector<int> starts;     // the first body row of each row page
  std::vector<int64_t> above;  // the heights of the rows above each start, added up
};

CMyKavPrn::CMyKavPrn() = default;
CMyKavPrn::~CMyKavPrn() = default;

void CMyKavPrn::ForgetPaging() { m_paging.reset(); }

int CMyKavPrn::SetPage(CMyDB* sheet, CMyObjSyori* objects, int paperWidth, int paperHeight, int left, int top,
                       int right, int bottom, double xScale, double yScale) {
  if (!(xScale > 0) || !(yScale > 0)) return -1;
  ForgetPaging();
  if (sheet) m_db = sheet;
  if (objects) m_objects = objects;
  m_paperWidth = paperWidth;
  m_paperHeight = paperHeight;
  m_left = left, m_top = top, m_right = right, m_bottom = bottom;
  m_printHeight = paperHeight - top - bottom;
  m_printWidth = paperWidth - left - right;
  SetScale(xScale, yScale);
  if (m_objects) m_objects->SetOrigin(left, top);
  return 0;
}

int CMyKavPrn::SetScale(double xScale, double yScale) {
  // A scale of 0 would divide by zero in every page walk: it is refused.
  if (!(xScale > 0) || !(yScale > 0)) return -1;
  ForgetPaging();
  m_xScale = xScale;
  m_yScale = yScale;
  if (m_objects) m_objects->SetScale(xScale, yScale);
  return 0;
}

void CMyKavPrn::SetTitleRows(int first, int last) {
  ClearTitleRows();
  if (last >= first && first >= 0) m_titleFirst = first, m_titleLast = last;
}

void CMyKavPrn::ClearTitleRows() {
  ForgetPaging();
  m_titleFirst = m_titleLast = -1;
}

void CMyKavPrn::SetCardTopRecord(int record) {
  if (m_db) m_db->SetCardTopRecord(record);
}

void CMyKavPrn::GetMargins(int* left, int* top, int* right, int* bottom) const {
  *left = m_left, *top = m_top, *right = m_right, *bottom = m_bottom;
}

namespace {
// How many lines, of the sizes size(0), size(1), ..., it takes to reach extent (at most limit).
template <class Size>
int CountCovering(int extent, int limit, Size size) {
  int64_t sum = 0;
  int lines = 0;
  while (sum < extent && lines < limit) sum += size(lines++);
  return lines;
}
}  // namespace

int CMyKavPrn::RowsCoveringObjects() const {
  int b = m_objects ? m_objects->GetObjectsBottom() : 0;
  if (b <= 0 || !m_db) return 0;
  return CountCovering(b, kMaxRows, [this](int row) { return m_db->GetRowHeight(row); });
}

int CMyKavPrn::ColumnsCoveringObjects() const {
  int r = m_objects ? m_objects->GetObjectsRight() : 0;
  if (r <= 0 || !m_db) return 0;
  return CountCovering(r, kMaxColumns, [this](int column) { return m_db->GetColumnWidth(column); });
}

int CMyKavPrn::WalkRowLimit() const {
  return m_db ? std::min(kMaxRows, std::max(m_db->GetRowCount(), RowsCoveringObjects())) : 0;
}

int CMyKavPrn::RowLimit() const { return m_db ? Paging().limit : 0; }

int CMyKavPrn::ColumnLimit() const {
  return m_db ? std::min(kMaxColumns, std::max(m_db->GetUsedColumnCount(), ColumnsCoveringObjects())) : 0;
}

int CMyKavPrn::WalkColumns(int first, int limit, std::vector<int>* rightEdges) const {
  // Edges are measured from the left margin, as the page is drawn.
  double sum = 0;
  int col = first;
  for (; col < limit; ++col) {
    sum += std::max(0, m_db->GetColumnWidth(col));
    int edge = Trunc(sum * m_xScale);
    if (edge > m_printWidth && col != first) break;
    if (rightEdges) rightEdges->push_back(edge);
  }
  return col;
}

CMyKavPrn::Band CMyKavPrn::FindColumnBand(int k) const {
  if (k <= 1 || !m_db) return {0, 1};
  int limit = ColumnLimit();
  int band = 1, col = 0;
  while (col < limit) {
    int next = WalkColumns(col, limit, nullptr);
    if (next >= limit) break;
    col = next;
    if (++band >= k) return {col, band};
  }
  return {limit, band};
}

int CMyKavPrn::CountColumnBands() const { return FindColumnBand(INT_MAX).count; }

int CMyKavPrn::GetColumnBandStart(int k) const {
  if (k < 1) return -1;
  int limit = ColumnLimit();
  if (k == 1) return 0;
  Band b = FindColumnBand(k);
  return b.count < k || b.first >= limit ? -1 : b.first;
}

bool CMyKavPrn::TitleRowsApply(int start) const {
  if (m_titleFirst < 0 || !m_db) return false;
  int limit = RowLimit();
  double s = 0;
  int d = 0;
  for (int row = start; row < limit; ++row) {
    if (row >= m_titleFirst && row <= m_titleLast) return false;
    int h = m_db->GetRowHeight(row);
    if (h <= 0) continue;
    s += h;
    d += Trunc(m_yScale * s - d);
    if (d > m_printHeight) break;
  }
  return true;
}

int CMyKavPrn::ReserveTitleRows(int& y, double& s) const {
  int limit = RowLimit();
  int row = m_titleFirst;
  for (; row < limit && row <= m_titleLast; ++row) {
    int h = m_db->GetRowHeight(row);
    if (h <= 0) continue;
    double sum = s + h;
    int next = y + Trunc(sum * m_yScale - y);
    if (next > m_top + m_printHeight) break;
    s = sum;
    y = next;
  }
  return row;
}

int CMyKavPrn::NextPageRow(int start) const {
  int limit = RowLimit();
  if (!m_db) return limit;
  int y = m_top;
  double s = Trunc(m_top / m_yScale);
  if (TitleRowsApply(start)) ReserveTitleRows(y, s);
  for (int row = start; row < limit; ++row) {
    int h = m_db->GetRowHeight(row);
    if (h <= 0) continue;
    s += h;
    y += Trunc(s * m_yScale - y);
    // A row taller than the page is printed alone (and cut); every page moves on by a row.
    if (y > m_top + m_printHeight) return row == start ? row + 1 : row;
  }
  return limit;
}

const CMyKavPrn::RowPaging& CMyKavPrn::Paging() const {
  const int bottom = m_objects ? m_objects->GetObjectsBottom() : 0;
  const int rows = m_db ? m_db->GetRowCount() : 0;
  const int height = m_db ? m_db->GetDefaultRowHeight() : 0;
  const uint64_t changes = m_db ? m_db->GetRowsChangeCount() : 0;
  if (m_paging && m_paging->db == m_db && m_paging->rowsChanges == changes && m_paging->rowCount == rows &&
      m_paging->defaultHeight == height && m_paging->objectsBottom == bottom)
    return *m_paging;
  auto paging = std::make_unique<RowPaging>();
  paging->db = m_db;
  paging->rowsChanges = changes;
  paging->rowCount = rows;
  paging->defaultHeight = height;
  paging->objectsBottom = bottom;
  paging->limit = WalkRowLimit();
  paging->starts.push_back(0);
  paging->above.push_back(0);
  // Kept before the walk: the walk asks for the limit, which it already holds.
  m_paging = std::move(paging);
  RowPaging& p = *m_paging;
  int64_t sum = 0;
  for (int r = 0; r < p.limit && m_db;) {
    const int next = NextPageRow(r);
    for (; r < next && r < p.limit; ++r) sum += m_db->GetRowHeight(r);
    if (next >= p.limit) break;
    p.starts.push_back(next);
    p.above.push_back(sum);
  }
  return p;
}

int64_t CMyKavPrn::RowsAbove(int row) const {
  if (!m_db || row <= 0) return 0;
  const RowPaging& p = Paging();
  const size_t k = size_t(std::upper_bound(p.starts.begin(), p.starts.end(), row) - p.starts.begin()) - 1;
  int64_t sum = p.above[k];
  for (int r = p.starts[k]; r < row && r < kMaxRows; ++r) sum += m_db->GetRowHeight(r);
  return sum;
}

int CMyKavPrn::CountRowPages() const { return int(Paging().starts.size()); }

int CMyKavPrn::GetRowPageStart(int k) const {
  if (k < 1) return -1;
  if (k == 1) return 0;
  const RowPaging& p = Paging();
  return size_t(k) > p.starts.size() ? -1 : p.starts[size_t(k - 1)];
}

int CMyKavPrn::CountPages() const {
  int64_t pages = int64_t(CountColumnBands()) * CountRowPages();
  return pages > INT_MAX ? -1 : int(pages);
}
