// Calls into concerns that are not built yet. Each body stands in until its own file replaces it.
#include <algorithm>
#include <string>

#include "core/db.h"

// Until clearing lands: the cells of the visible rows are emptied (kind 1 with the row format).
int CMyDB::ClearRange(int kind, int c1, int r1, int c2, int r2) {
  FlushRecord();
  // Rows past the stored ones are not made by a clear.
  for (int row = std::max(r1, 0); row <= std::min(r2, m_records.GetCount() - 1); ++row) {
    if (!IsRecordVisible(row)) continue;
    OpenRecord(row);
    if (kind == 1) {
      if (c1 < m_rec.cellCount) FillEmptyCells(c1, std::max(c1, std::min(c2, m_rec.cellCount - 1)),
                                               m_rec.headerLength <= 1 ? 1 : m_rec.rowFormat);
    } else {
      for (int c = c1; c <= c2 && c < m_rec.cellCount; ++c) StoreCellText(c, u"", 0);
    }
    EvalFunctions(-1);
    StoreRecord();
  }
  RecalcDirtyRFuncs();
  return 0;
}

// Until clearing lands: the rows and column entries go, with a whole-sheet step first on request.
int CMyDB::ClearAll(int undoFlag) {
  if (undoFlag == 1 && RecordWholeSheetUndo() < 0) return -1;
  m_columns.Clear();
  m_columnCount = 0;
  m_records.Clear();
  return 0;
}

// Until column inserts land: empty cells and entries are inserted at the selected columns.
int CMyDB::InsertColumns(int copyFormat) {
  FlushRecord();
  const DBSelKind kind = GetSelKind();
  if (kind == kSelSheet || kind == kSelRows) return -2;
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  GetSelRange(&c1, &r1, &c2, &r2);
  const int n = c2 - c1 + 1;
  if (n <= 0 || std::max(m_widest, m_columnCount) + n > kMaxColumns) return -1;
  if (RecordInsertUndo(UNDO_COLS_INSERTED, kind, c1, r1, c2, r2) < 0) return -1;
  const uint8_t previous = SetUndoRecording(0);
  m_widest = 0;
  for (int row = 0; row < m_records.GetCount(); ++row) {
    OpenRecordNoPad(row, true);
    if (c1 < m_rec.cellCount) {
      m_rec.cells.InsertLines(c1, n);
      m_rec.cellCount += n;
      for (int c = c1; c < c1 + n; ++c) {
        StoreEmptyCell(c, m_rec.rowFormat);
        if (copyFormat == 1) CopyOpenCell(c1 + n, c, true);
      }
    }
    StoreRecord();
  }
  if (c1 < m_columnCount) {
    m_columns.InsertLines(c1, n);
    m_columnCount += n;
    for (int c = c1; c < c1 + n; ++c) {
      const ColumnInfo* right = GetColumnInfo(c1 + n);
      if (copyFormat == 1 && right) {
        const ColumnInfo copy = *right;
        m_columns.SetLine(c, &copy, sizeof copy);
      } else {
        ResetColumnDef(c);
      }
    }
  }
  SetUndoRecording(previous);
  SetModified();
  return 0;
}

// Until column deletes land: the cells and entries of the selected columns are removed.
int CMyDB::DeleteColumns() {
  FlushRecord();
  const DBSelKind kind = GetSelKind();
  if (kind != kSelSheet && kind != kSelColumns) return -1;
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  GetSelRange(&c1, &r1, &c2, &r2);
  if (RecordColumnDeleteUndo(kind, c1, r1, c2, r2) < 0) return -1;
  const uint8_t previous = SetUndoRecording(0);
  m_widest = 0;
  for (int row = 0; row < m_records.GetCount(); ++row) {
    OpenRecordNoPad(row, true);
    for (int i = 0; i <= c2 - c1 && c1 < m_rec.cellCount; ++i) {
      m_rec.cells.DeleteLine(c1);
      --m_rec.cellCount;
    }
    StoreRecord();
  }
  for (int i = 0; i <= c2 - c1 && c1 < m_columnCount; ++i) {
    m_columns.DeleteLine(c1);
    --m_columnCount;
  }
  SetUndoRecording(previous);
  SetModified();
  return 0;
}
