// Shifting cells to open or close a gap inside a sheet. Every move copies whole cell items
// (text and format) out of the stored row before the target row is written, so a row shifted
// within itself moves every cell intact.
#include <algorithm>
#include <vector>

#include "core/db.h"

// Returns 0, or -103 when the target row would pack larger than kMaxRowBytes. In that case the
// target buffer is closed without being stored. Every source item is read and the source buffer
// closed before the target row is opened, because both rows go through the single m_rec buffer.
int CMyDB::CopyStoredCells(int fromRow, int fromColumn, int toRow, int toColumn, int count) {
  if (count <= 0) return 0;
  OpenRecord(fromRow);
  std::vector<std::vector<uint8_t>> items(count);  // empty: the source has no cell there
  for (int i = 0; i < count; ++i) {
    const int c = fromColumn + i;
    // Columns past the source row's last cell stay empty items.
    if (c >= m_rec.cellCount) break;
    const int length = m_rec.cells.GetLineLen(c);
    const uint8_t* data = m_rec.cells.GetData(c);
    // A cell shorter than kEmptyCellBytes is rebuilt as a three-byte empty cell. It carries the
    // column's format, or the row format past the defined columns, with the low byte first.
    if (length >= kEmptyCellBytes) {
      items[i].assign(data, data + length);
    } else {
      const int format = c < m_columnCount ? ColumnFormatIndex(c) : m_rec.rowFormat;
      items[i] = {static_cast<uint8_t>(format), static_cast<uint8_t>(format >> 8), 0};
    }
  }
  CloseRecordBuffer();
  OpenRecord(toRow);
  for (int i = 0; i < count; ++i) {
    const int c = toColumn + i;
    if (c >= kMaxColumns) break;
    if (!items[i].empty()) {
      // Before an item lands past the row's end, the gap is filled with empty cells in the row
      // format, so the cell indices stay contiguous.
      for (int pad = m_rec.cellCount; pad < c; ++pad) StoreEmptyCell(pad, m_rec.rowFormat);
      m_rec.cells.SetLine(c, items[i].data(), static_cast<int>(items[i].size()));
      m_rec.cellCount = std::max(m_rec.cellCount, c + 1);
    } else if (c < m_rec.cellCount) {
      StoreEmptyCell(c, c < m_columnCount ? ColumnFormatIndex(c) : m_rec.rowFormat);
    }
  }
  if (GetPackedSize() > kMaxRowBytes) {
    CloseRecordBuffer();
    return -103;
  }
  StoreRecord();
  return 0;
}

// Kinds 0 and 1 insert, and 10 and 11 delete. Direction 0 works on rows (insert pushes cells down,
// delete pulls them up), and direction 1 works within rows (right and left). Card mode gives -8,
// and any other kind gives -1.
int CMyDB::ShiftCells(int kind) {
  if (IsCardMode()) return -8;
  if (kind == 0 || kind == 1) return InsertCellsShift(kind);
  if (kind == 10 || kind == 11) return DeleteCellsShift(kind - 10);
  return -1;
}

// The open row is flushed first, so stored rows are current. Whole-row, whole-column and
// whole-sheet selections are refused with -1.
int CMyDB::GetShiftSelection(DBSelKind* kind, int* x1, int* y1, int* x2, int* y2) {
  FlushRecord();
  *kind = GetSelKind();
  if (*kind == kSelRows || *kind == kSelColumns || *kind == kSelSheet) return -1;
  GetSelRange(x1, y1, x2, y2);
  return 0;
}

int CMyDB::InsertCellsShift(int direction) {
  DBSelKind selKind = kSelCell;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (GetShiftSelection(&selKind, &x1, &y1, &x2, &y2) < 0) return -1;
  const int rows = m_records.GetCount();
  const int w = x2 - x1 + 1, h = y2 - y1 + 1;
  int widest = 0;
  if (direction == 0) {
    if (y1 >= rows) return 0;
    // Shifting down must leave the new last row below kMaxRows.
    if (rows + h >= kMaxRows) return -2;
    const int lastColumn = std::max(GetUsedColumnCount() - 1, x2);
    if (RecordRangeUndo(selKind, x1, y1, lastColumn, rows + h - 1) < 0) return -9999;
  } else {
    // widest is the longest cell count among the selected rows that exist.
    for (int row = y1; row <= std::min(y2, rows - 1); ++row)
      widest = std::max(widest, GetRecordCellCount(row));
    if (widest <= x1) return 0;
    // For example, with widest 10 and w 3, the last moved cell lands at column 12, which must not
    // pass kMaxColumns - 1.
    if (widest - 1 + w > kMaxColumns - 1) return -2;
    if (RecordRangeUndo(selKind, x1, y1, widest - 1 + w, y2) < 0) return -9999;
  }
  // The whole affected range was recorded above, so recording stays off while cells move and is
  // restored afterwards.
  const uint8_t previous = SetUndoRecording(0);
  int result = 0;
  if (direction == 0) {
    // Rows go bottom-up so each source is read before a lower move overwrites it. With 5 rows, y1
    // 1 and h 2, the moves are 4→6, 3→5, 2→4 and 1→3.
    for (int row = rows - 1; row >= y1 && result >= 0; --row)
      result = CopyStoredCells(row, x1, row + h, x1, w);
  } else {
    for (int row = std::min(y2, rows - 1); row >= y1 && result >= 0; --row)
      result = CopyStoredCells(row, x1, row, x1 + w, widest - x1);
  }
  // The opened gap is cleared only when every move succeeded.
  if (result >= 0) ClearCells(0, x1, y1, x2, y2, true);
  RecalcAll();  // moved "=R:" cells are listed where they now stand
  SetUndoRecording(previous);
  SetModified();
  // The result is 0, or the first negative result from a move.
  return std::min(result, 0);
}

int CMyDB::DeleteCellsShift(int direction) {
  DBSelKind selKind = kSelCell;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (GetShiftSelection(&selKind, &x1, &y1, &x2, &y2) < 0) return -1;
  const int rows = m_records.GetCount();
  const int w = x2 - x1 + 1, h = y2 - y1 + 1;
  const int used = GetUsedColumnCount();
  int sourceLast = 0;
  if (direction == 0) {
    if (y1 >= rows) return 0;
    // The rows read run from y2 + 1 to sourceLast, at least y2 + h, so each of the h rows at the
    // bottom is read even past the stored rows.
    sourceLast = std::max(rows - 1, y2 + h);
    if (RecordRangeUndo(selKind, x1, y1, x2, rows - 1) < 0) return -9999;
  } else {
    if (used <= x1) return 0;
    sourceLast = std::max(used - 1, x2 + w);
    if (RecordRangeUndo(selKind, x1, y1, std::max(used - 1, x2), y2) < 0) return -9999;
  }
  const uint8_t previous = SetUndoRecording(0);
  int result = 0;
  if (direction == 0) {
    // Rows past the end are read as empty and never written: nothing is created below.
    for (int from = y2 + 1, to = y1; from <= sourceLast && to < rows && result >= 0; ++from, ++to)
      result = CopyStoredCells(from, x1, to, x1, w);
    // The last h rows of the read range now hold cells that were moved up, so they are cleared.
    if (result >= 0) ClearCells(1, x1, sourceLast - h + 1, x2, sourceLast, true);
  } else {
    // Each selected row that exists pulls the cells right of x2 onto x1, through sourceLast.
    for (int row = y1; row <= std::min(y2, rows - 1) && result >= 0; ++row)
      result = CopyStoredCells(row, x2 + 1, row, x1, sourceLast - x2);
    if (result >= 0) ClearCells(1, sourceLast - w + 1, y1, sourceLast, y2, true);
  }
  RecalcAll();
  SetUndoRecording(previous);
  SetModified();
  return std::min(result, 0);
}
