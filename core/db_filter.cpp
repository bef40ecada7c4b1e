// The sheet's column-filter conditions: a list the filter dialog fills and reads, and the marking
// of the rows they hide.
#include <cstring>

#include "core/db.h"
#include "core/match.h"

// Zero while no list has been made.
int CMyDB::GetFilterCount() const { return m_filters ? m_filters->GetCount() : 0; }

void CMyDB::ClearFilters() {
  if (!m_filters) return;
  m_filters->Clear();
  m_filterActive = 0;
}

void CMyDB::AddFilter(const FilterCond* cond) {
  if (!cond) return;
  if (!m_filters) m_filters = std::make_unique<CMyLine>(kFilterListBlock);
  // The list is made on the first add, and each successful add sets m_filterStartRow to that
  // condition's startRow.
  if (m_filters->AddLine(cond, sizeof(FilterCond))) m_filterStartRow = cond->startRow;
}

void CMyDB::RemoveFilters(int column, int multi) {
  // Column -1 clears every condition.
  if (column == -1) {
    ClearFilters();
    return;
  }
  if (!m_filters) return;
  for (int i = m_filters->GetCount() - 1; i >= 0; --i) {
    const FilterCond* cond = GetFilter(i);
    if (!cond || cond->column != column) continue;
    // Multi -1 removes every condition of the column; otherwise only those whose low byte of multi
    // matches are removed, walking backwards so a deletion never skips an entry.
    if (multi == -1 || static_cast<uint8_t>(cond->multi) == static_cast<uint8_t>(multi))
      m_filters->DeleteLine(i);
  }
}

int CMyDB::FindFilter(int column) const {
  const int count = GetFilterCount();
  for (int i = 0; i < count; ++i) {
    const FilterCond* cond = GetFilter(i);
    // First match in list order, or -1.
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
    // Inserting columns at first moves conditions at or after it right, and drops those that would
    // reach kMaxColumns.
    if (count > 0) {
      if (cond->column < first) continue;
      if (cond->column + count >= kMaxColumns) {
        m_filters->DeleteLine(i);
        continue;
      }
      cond->column += count;
    } else {
      // Deleting columns: for first 3 and count -2, last is 4, so conditions on columns 3 and 4
      // are removed and one on column 7 moves to 5.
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

int CMyDB::MarkFilteredRows() {
  // Marks are cleared first, so with no conditions the result is 0 and no row stays marked.
  ClearFilteredFlags();
  const int conditions = GetFilterCount();
  int marked = 0;
  for (int row = 0; conditions > 0 && row < GetRowCount(); ++row) {
    bool fails = false;
    for (int i = 0; i < conditions && !fails;) {
      const FilterCond* cond = GetFilter(i);
      // A condition applies only from its startRow on.
      if (!cond || cond->startRow > row) {
        ++i;
        continue;
      }
      std::u16string text;
      // A cell whose text cannot be read is matched as an empty string.
      if (BeginRead(cond->column, row, 0)) {
        const char16_t* t = ReadDisplayText(1);
        if (t) text = t;
      }
      if (cond->multi == 1) {
        // A keyword group: this condition and the following keywords of the same column.
        bool any = false;
        int j = i;
        // The group ends at a condition with a different column, a multi other than 1, or the end
        // of the list, and i then jumps past it.
        for (const FilterCond* k = cond; k && k->multi == 1 && k->column == cond->column; k = GetFilter(++j)) {
          any = any || MatchKindTest(text.c_str(), k->keyword, k->match, k->except != 0, false) == 1;
        }
        fails = !any;
        i = j;
      } else {
        fails = MatchKindTest(text.c_str(), cond->keyword, cond->match, cond->except != 0, false) != 1;
        ++i;
      }
    }
    // A row is hidden when any applicable condition or keyword group fails.
    if (fails) {
      SetRecordFiltered(row, true);
      ++marked;
    }
  }
  return marked;
}
