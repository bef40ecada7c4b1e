// Inserting and deleting whole columns: every stored row is unpacked and packed once.
#include <algorithm>

#include "core/db.h"

int CMyDB::InsertColumns(int copyFormat) {
  FlushRecord();
  const DBSelKind selKind = GetSelKind();
  if (selKind == kSelSheet || selKind == kSelRows) return -2;
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  GetSelRange(&c1, &r1, &c2, &r2);
  const int n = c2 - c1 + 1;
  if (n <= 0) return 0;
  const int used = GetUsedColumnCount();
  if ((c1 < used && used + n > kMaxColumns) ||
      (c1 < m_columnCount && m_columnCount + n > kMaxColumns))
    return -1;
  if (RecordInsertUndo(UNDO_COLS_INSERTED, selKind, c1, r1, c2, r2) < 0) return -9999;
  ShiftRFuncs(10, c1, r1, c2, r2);
  const uint8_t previous = SetUndoRecording(0);
  m_widest = 0;
  for (int row = 0; row < m_records.GetCount(); ++row) {
    // An empty row has no cells to move; it takes its look from the column entries.
    if (m_records.GetLineLen(row) <= kEmptyRecordBytes) continue;
    OpenRecordNoPad(row, true);
    if (c1 < m_rec.cellCount) {
      m_rec.cells.InsertLines(c1, n);
      m_rec.cellCount += n;
      m_rec.cellsRead = m_rec.cellCount;
      for (int c = c1; c < c1 + n; ++c) {
        StoreEmptyCell(c, m_rec.rowFormat);
        if (copyFormat == 1) CopyOpenCell(c1 + n, c, true);
      }
    }
    EvalFunctions(-1);
    StoreRecord();
  }
  if (c1 < m_columnCount) {
    m_columns.InsertLines(c1, n);
    m_columnCount += n;
    const ColumnInfo* right = copyFormat == 1 ? GetColumnInfo(c1 + n) : nullptr;
    const ColumnInfo copy = right ? *right : ColumnInfo{};
    for (int c = c1; c < c1 + n; ++c) {
      if (right) {
        m_columns.SetLine(c, &copy, sizeof copy);
      } else {
        ResetColumnDef(c);
      }
    }
  }
  SetUndoRecording(previous);
  ShiftFilterColumns(c1, n);
  SetModified();
  return 0;
}

int CMyDB::DeleteColumns() {
  FlushRecord();
  const DBSelKind selKind = GetSelKind();
  if (selKind != kSelSheet && selKind != kSelColumns) return -1;
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  GetSelRange(&c1, &r1, &c2, &r2);
  const int n = c2 - c1 + 1;
  if (RecordColumnDeleteUndo(selKind, c1, r1, c2, r2) < 0) return -1;
  ShiftRFuncs(11, c1, r1, c2, r2);
  const uint8_t previous = SetUndoRecording(0);
  m_widest = 0;
  for (int row = 0; row < m_records.GetCount(); ++row) {
    if (m_records.GetLineLen(row) <= kEmptyRecordBytes) continue;
    OpenRecordNoPad(row, true);
    if (c1 < m_rec.cellCount) {
      const int k = std::min(n, m_rec.cellCount - c1);
      m_rec.cells.DeleteLines(c1, k);
      m_rec.cellCount -= k;
      m_rec.cellsRead = std::min(m_rec.cellsRead, m_rec.cellCount);
    }
    EvalFunctions(-1);
    StoreRecord();
  }
  if (c1 < m_columnCount) {
    const int k = std::min(n, m_columnCount - c1);
    m_columns.DeleteLines(c1, k);
    m_columnCount -= k;
  }
  SetUndoRecording(previous);
  ShiftFilterColumns(c1, -n);
  SetModified();
  return 0;
}
