// Inserting and deleting whole columns: every stored row is unpacked and packed once.
#include <algorithm>

#include "core/db.h"

// Inserts when count is positive and removes -count columns when negative, in every stored row and
// then in the column entries. Undo recording is off while the rows change, and m_widest starts at
// 0 so that PackRecord rebuilds it as each row is stored.
void CMyDB::MoveColumns(int c1, int count, int copyFormat) {
  const uint8_t previous = SetUndoRecording(0);
  m_widest = 0;
  for (int row = 0; row < m_records.GetCount(); ++row) {
    // An empty row has no cells to move; it takes its look from the column entries.
    if (m_records.GetLineLen(row) <= kEmptyRecordBytes) continue;
    // No padding, so that storing a row does not add empty cells up to a column count that is
    // itself changing.
    OpenRecordNoPad(row, true);
    if (c1 < m_rec.cellCount && count > 0) {
      m_rec.cells.InsertLines(c1, count);
      m_rec.cellCount += count;
      m_rec.cellsRead = m_rec.cellCount;
      for (int c = c1; c < c1 + count; ++c) {
        StoreEmptyCell(c, m_rec.rowFormat);
        // The cell pushed right from c1 now sits at c1 + count, so each new cell takes its format.
        if (copyFormat == 1) CopyOpenCell(c1 + count, c, true);
      }
    } else if (c1 < m_rec.cellCount) {
      // Removal stops at the row's own cells: with 5 cells, c1 = 3 and count = -4, k = min(4, 2) =
      // 2.
      const int k = std::min(-count, m_rec.cellCount - c1);
      m_rec.cells.DeleteLines(c1, k);
      m_rec.cellCount -= k;
      m_rec.cellsRead = std::min(m_rec.cellsRead, m_rec.cellCount);
    }
    EvalFunctions(-1);
    StoreRecord();
  }
  if (c1 < m_columnCount && count > 0) {
    m_columns.InsertLines(c1, count);
    m_columnCount += count;
    // The entry at c1 + count is the one that stood at c1 before the insert.
    const ColumnInfo* right = copyFormat == 1 ? GetColumnInfo(c1 + count) : nullptr;
    const ColumnInfo copy = right ? *right : ColumnInfo{};
    for (int c = c1; c < c1 + count; ++c) {
      if (right) {
        m_columns.SetLine(c, &copy, sizeof copy);
      } else {
        ResetColumnDef(c);
      }
    }
  } else if (c1 < m_columnCount) {
    const int k = std::min(-count, m_columnCount - c1);
    m_columns.DeleteLines(c1, k);
    m_columnCount -= k;
  }
  SetUndoRecording(previous);
  ShiftFilterColumns(c1, count);
  SetModified();
}

int CMyDB::InsertColumns(int copyFormat) {
  FlushRecord();
  const DBSelKind selKind = GetSelKind();
  if (selKind == kSelSheet || selKind == kSelRows) return -2;
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  GetSelRange(&c1, &r1, &c2, &r2);
  const int n = c2 - c1 + 1;
  if (n <= 0) return 0;
  const int used = GetUsedColumnCount();
  // Columns past both the widest row and the column entries are not moved, so the limit is checked
  // only where c1 lies inside them.
  if ((c1 < used && used + n > kMaxColumns) ||
      (c1 < m_columnCount && m_columnCount + n > kMaxColumns))
    return -1;
  if (RecordInsertUndo(UNDO_COLS_INSERTED, selKind, c1, r1, c2, r2) < 0) return -9999;
  ShiftRFuncs(10, c1, r1, c2, r2);
  MoveColumns(c1, n, copyFormat);
  return 0;
}

int CMyDB::DeleteColumns() {
  FlushRecord();
  const DBSelKind selKind = GetSelKind();
  if (selKind != kSelSheet && selKind != kSelColumns) return -1;
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  GetSelRange(&c1, &r1, &c2, &r2);
  if (RecordColumnDeleteUndo(selKind, c1, r1, c2, r2) < 0) return -1;
  ShiftRFuncs(11, c1, r1, c2, r2);
  // A negative count means deletion: columns 2 to 4 give -3.
  MoveColumns(c1, -(c2 - c1 + 1), 0);
  return 0;
}
