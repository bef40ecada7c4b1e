// The cursor cell and the block selection of a sheet.
#include <algorithm>

#include "core/db.h"

namespace {
// A column index is valid from 0 to kMaxColumns - 1, and RowOk applies the same rule with
// kMaxRows.
bool ColumnOk(int c) { return c >= 0 && c < kMaxColumns; }
bool RowOk(int r) { return r >= 0 && r < kMaxRows; }
}  // namespace

// Returns -1 and changes nothing for an out-of-range cell, otherwise 0. An endBlock of 1 also
// drops the block selection, and any other value keeps it. The open record is stored only when the
// row actually changes.
int CMyDB::SetCursor(int column, int row, int endBlock) {
  if (!ColumnOk(column) || !RowOk(row)) return -1;
  // Leaving the row stores its open record, so that the row is never left unpacked.
  if (GetOpenRow() >= 0 && row != m_cursorRow) StoreRecord();
  m_cursorColumn = column;
  m_cursorRow = row;
  if (endBlock == 1) m_block = false;
  return 0;
}

// The anchor is checked before the cursor moves, and SetCursor gets endBlock 0, so a failed call
// leaves the block fields as they were. The anchor may lie after the cursor corner, because
// GetSelRange orders the bounds.
int CMyDB::SetSelection(int anchorColumn, int anchorRow, int column, int row) {
  if (!ColumnOk(anchorColumn) || !RowOk(anchorRow)) return -1;
  if (SetCursor(column, row, 0) != 0) return -1;
  m_block = true;
  m_selColumnFrom = anchorColumn;
  m_selRowFrom = anchorRow;
  m_selColumnTo = column;
  m_selRowTo = row;
  return 0;
}

int CMyDB::SelectAll() {
  m_block = true;
  // A -1 in both the column and the row bounds means every column and every row, which GetSelKind
  // reports as kSelSheet.
  m_selColumnFrom = m_selRowFrom = m_selColumnTo = m_selRowTo = -1;
  return 0;
}

int CMyDB::SelectColumns(int first, int last) {
  if (!ColumnOk(first) || !ColumnOk(last)) return -1;
  m_block = true;
  m_selColumnFrom = first;
  m_selColumnTo = last;
  m_selRowFrom = m_selRowTo = -1;
  return 0;
}

int CMyDB::SelectRows(int first, int last) {
  if (!RowOk(first) || !RowOk(last)) return -1;
  m_block = true;
  m_selColumnFrom = m_selColumnTo = -1;
  m_selRowFrom = first;
  m_selRowTo = last;
  return 0;
}

// The -1 bounds decide the whole-row, whole-column and whole-sheet kinds. A block whose two
// corners coincide still counts as one cell. For example, (2,3) to (2,3) gives kSelCell, and (2,3)
// to (4,3) gives kSelBlock.
DBSelKind CMyDB::GetSelKind() const {
  if (!m_block) return kSelCell;
  const bool allColumns = m_selColumnFrom == -1;
  const bool allRows = m_selRowFrom == -1;
  if (allColumns && allRows) return kSelSheet;
  if (allColumns) return kSelRows;
  if (allRows) return kSelColumns;
  if (m_selColumnFrom != m_selColumnTo || m_selRowFrom != m_selRowTo) return kSelBlock;
  return kSelCell;
}

// Only non-null out pointers are written. Without a block, the range is the cursor cell alone. An
// all-columns bound spans 0 to m_widest - 1, and an all-rows bound spans 0 to the stored row count
// - 1. Both are clamped at 0, so an empty sheet gives 0..0. An anchor column of 5 with a cursor
// column of 2 gives 2..5.
void CMyDB::GetSelRange(int* firstColumn, int* firstRow, int* lastColumn, int* lastRow) const {
  int c1 = m_cursorColumn, r1 = m_cursorRow, c2 = m_cursorColumn, r2 = m_cursorRow;
  if (m_block) {
    if (m_selColumnFrom == -1) {
      c1 = 0;
      c2 = std::max(m_widest - 1, 0);
    } else {
      c1 = std::min(m_selColumnFrom, m_selColumnTo);
      c2 = std::max(m_selColumnFrom, m_selColumnTo);
    }
    if (m_selRowFrom == -1) {
      r1 = 0;
      r2 = std::max(m_records.GetCount() - 1, 0);
    } else {
      r1 = std::min(m_selRowFrom, m_selRowTo);
      r2 = std::max(m_selRowFrom, m_selRowTo);
    }
  }
  if (firstColumn) *firstColumn = c1;
  if (firstRow) *firstRow = r1;
  if (lastColumn) *lastColumn = c2;
  if (lastRow) *lastRow = r2;
}
