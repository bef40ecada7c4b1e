// The sheet's column-filter conditions: a list the filter dialog fills and reads; which rows the
// conditions hide is the dialog's business.
#include <cstring>

#include "core/db.h"

int CMyDB::GetFilterCount() const { return m_filters ? m_filters->GetCount() : 0; }

void CMyDB::ClearFilters() {
  if (!m_filters) return;
  m_filters->Clear();
  m_filterActive = 0;
}

void CMyDB::AddFilter(const FilterCond* cond) {
  if (!cond) return;
  if (!m_filters) m_filters = std::make_unique<CMyLine>(kFilterListBlock);
  if (m_filters->AddLine(cond, sizeof(FilterCond))) m_filterStartRow = cond->startRow;
}

void CMyDB::RemoveFilters(int column, int multi) {
  if (column == -1) {
    ClearFilters();
    return;
  }
  if (!m_filters) return;
  for (int i = m_filters->GetCount() - 1; i >= 0; --i) {
    const FilterCond* cond = GetFilter(i);
    if (!cond || cond->column != column) continue;
    if (multi == -1 || static_cast<uint8_t>(cond->multi) == static_cast<uint8_t>(multi))
      m_filters->DeleteLine(i);
  }
}

int CMyDB::FindFilter(int column) const {
  const int count = GetFilterCount();
  for (int i = 0; i < count; ++i) {
    const FilterCond* cond = GetFilter(i);
    if (cond && cond->column == column) return i;
  }
  return -1;
}

const FilterCond* CMyDB::GetFilter(int index) const {
  if (!m_filters || index < 0 || index >= m_filters->GetCount()) return nullptr;
  if (m_filters->GetLineLen(index) < static_cast<int>(sizeof(FilterCond))) return nullptr;
  return reinterpret_cast<const FilterCond*>(m_filters->GetData(index));
}

void CMyDB::ShiftFilterColumns(int first, int count) {
  if (!m_filters || count == 0) return;
  // From the last to the first, so removing a condition never skips the next one.
  for (int i = m_filters->GetCount() - 1; i >= 0; --i) {
    auto* cond = reinterpret_cast<FilterCond*>(m_filters->GetData(i));
    if (!cond || m_filters->GetLineLen(i) < int(sizeof(FilterCond))) continue;
    if (count > 0) {
      if (cond->column < first) continue;
      if (cond->column + count >= kMaxColumns) {
        m_filters->DeleteLine(i);
        continue;
      }
      cond->column += count;
    } else {
      const int last = first - count - 1;
      if (cond->column < first) continue;
      if (cond->column <= last) {
        m_filters->DeleteLine(i);
        continue;
      }
      cond->column += count;
    }
  }
}
