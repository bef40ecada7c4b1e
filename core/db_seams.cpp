// Calls into concerns that are not built yet. Each body stands in until its own file replaces it.
#include <algorithm>
#include <string>

#include "core/db.h"

// Until pasting between sheets lands: no format can be imported (0, as for a full table).
int CMyDB::ImportFormat(CMyDB* source, const CellFormat* format) { return 0; }

// Until pasting between sheets lands: the column entry is left as it is.
int CMyDB::CopyColumnDefFrom(int toColumn, CMyDB* source, int sourceColumn) { return 0; }

// Until copy marks land: forgetting the mark only drops its two flags.
void CMyDB::ClearCopyMark() {
  m_copyMark = false;
  m_cutMark = false;
}

// Until pasting between sheets lands: copies the texts and formats of one row of this sheet
// (another sheet's formats cannot be imported yet, so its cells keep the row's format).
int CMyDB::CopyRowCellsFrom(int mode, int toColumn, int toRow, CMyDB* source, int sourceRow,
                            int firstColumn, int lastColumn) {
  if (!source) return -1;
  OpenRecord(toRow);
  if (!source->BeginRead(firstColumn, sourceRow, 0)) {
    StoreRecord();
    return 0;
  }
  for (int c = firstColumn, to = toColumn; c <= lastColumn; ++c, ++to) {
    std::u16string text = source->ReadText();
    const int result = StoreCellText(to, text.c_str(), 0);
    if (result < 0) {
      StoreRecord();
      return result;
    }
    if (source == this) SetOpenCellFormat(to, ReadFormatIndex());
    if (!source->ReadNext()) break;
  }
  EvalFunctions(-1);
  StoreRecord();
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
