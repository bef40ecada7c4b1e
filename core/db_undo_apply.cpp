// Undo playback: writes the state that a step recorded back into the sheet.
#include <algorithm>
#include <cstring>

#include "core/db.h"
#include "core/undo.h"

namespace {

// Little-endian reads. The top byte is shifted as unsigned so that bit 31 is set without a signed
// overflow.
int32_t ReadI32(const uint8_t* p) {
  return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

// Where the walk over a step's records stands.
struct CMyDB::UndoWalk {
  const UndoStep* step = nullptr;
  uint8_t kind = 0;
  // column and row are where the next data record goes. A row-end tag returns column to
  // startColumn.
  int column = 0, row = 0;
  int startColumn = 0, startRow = 0;
  int attrKind = 0;
  // Set by any record that changes rows, columns or formats, and it asks ApplyUndo for a full
  // recalculation.
  bool structureChanged = false;
  bool last = false;  // the record being applied is the step's last
};

void CMyDB::OpenUndoRow(int row) {
  // Without padding, so that a row gets back exactly the cells it had.
  OpenRecordNoPad(row, true);
}

// Stops at the end of the stored rows, so a count larger than what remains is harmless.
void CMyDB::DeleteStoredRows(int row, int count) {
  for (int i = 0; i < count && row < m_records.GetCount(); ++i) m_records.DeleteLine(row);
}

// Short data, or a table without entry 1, is ignored. With takeSizes and a valid font index, the
// default row height comes from that font and the column width is four times it. Formats from 2 up
// that lack their own colours take the new default colours.
void CMyDB::ApplyUndoDefaultFormat(const uint8_t* bytes, int length, bool takeSizes) {
  if (length < static_cast<int>(sizeof(CellFormat)) || m_formatCount < 2) return;
  std::memcpy(&m_formats[1], bytes, sizeof(CellFormat));
  const CellFormat& base = m_formats[1];
  if (takeSizes && base.font < m_fontCount) {
    m_defaultRowHeight = RowHeightForFont(GetFont(base.font)->heightValue);
    SetDefaultColumnWidth(4 * m_defaultRowHeight);
  }
  for (int i = 2; i < m_formatCount; ++i) {
    if (!(m_formats[i].colorFlags & kFormatOwnTextColor)) m_formats[i].textColor = base.textColor;
    if (!(m_formats[i].colorFlags & kFormatOwnBackColor)) m_formats[i].backColor = base.backColor;
  }
}

void CMyDB::ApplyUndoData(UndoWalk& w, const uint8_t* bytes, int length) {
  const UndoStep& s = *w.step;
  switch (w.kind) {
    case UNDO_CELLS:
    case UNDO_GROUP: {
      // Records shorter than an empty cell, or aimed outside the columns, are dropped.
      if (w.column < 0 || w.column >= kMaxColumns || length < kEmptyCellBytes) break;
      // A group record opens, writes and stores its own row. A cells record writes into the row
      // already open and then moves to the next column.
      if (w.kind == UNDO_GROUP) OpenUndoRow(w.row);
      if (GetOpenRow() < 0) break;
      for (int c = m_rec.cellCount; c < w.column; ++c) StoreEmptyCell(c, m_rec.rowFormat);
      m_rec.cells.SetLine(w.column, bytes, length);
      m_rec.cellCount = m_rec.cellsRead = std::max(m_rec.cellCount, w.column + 1);
      if (w.kind == UNDO_GROUP) {
        StoreRecord();
        w.structureChanged = true;
      } else {
        MarkRFuncsDirty(w.column, w.row);
        EvalFunctions(w.column);
        ++w.column;
      }
      break;
    }
    case UNDO_CELL_FORMATS:
      // Only the format-index bits of the recorded head replace the cell's own, and the cell keeps
      // its kCellUtf16 bit. The cell must exist with at least empty-cell length.
      if (length >= 2 && w.column < m_rec.cellCount &&
          m_rec.cells.GetLineLen(w.column) >= kEmptyCellBytes) {
        uint8_t* cell = m_rec.cells.GetData(w.column);
        const uint16_t head = static_cast<uint16_t>((ReadU16(cell) & kCellUtf16) |
                                                    (ReadU16(bytes) & kFormatIndexMask));
        cell[0] = static_cast<uint8_t>(head);
        cell[1] = static_cast<uint8_t>(head >> 8);
      }
      // The column advances even for a skipped record, so later records stay matched to their
      // columns.
      ++w.column;
      break;
    case UNDO_COLUMN_FORMATS:
    case UNDO_COLS_DELETED:
      if (w.column >= 0 && w.column < kMaxColumns) {
        if (length >= static_cast<int>(sizeof(ColumnInfo))) {
          m_columns.SetLine(w.column, bytes, sizeof(ColumnInfo));
          m_columnCount = std::max(m_columnCount, w.column + 1);
        } else if (w.kind == UNDO_COLUMN_FORMATS || w.column < m_columnCount) {
          // A deleted column that had no entry gets none back.
          ResetColumnDef(w.column);
        }
        w.structureChanged = true;
      }
      ++w.column;
      break;
    case UNDO_SHEET_FORMAT:
    case UNDO_WHOLE_SHEET:
      ApplyUndoDefaultFormat(bytes, length, w.kind == UNDO_SHEET_FORMAT);
      break;
    // Each record is one row and restores the attribute of the kind named by the last
    // row-attribute tag. Data shorter than 4 bytes deletes that attribute.
    case UNDO_ROW_ATTR:
      if (GetOpenRow() >= 0) {
        if (length >= 4) {
          PutRowAttr(w.attrKind, ReadI32(bytes));
        } else {
          DeleteRowAttr(w.attrKind);
        }
      }
      ++w.row;
      StoreRecord();
      // The row after the last one was not recorded: opening it would create it when stored.
      if (!w.last) OpenUndoRow(w.row);
      break;
    case UNDO_ROWS_INSERTED:
      // The rows the step inserted, from y1 to y2, are removed starting at startRow.
      DeleteStoredRows(w.startRow, s.y2 - s.y1 + 1);
      w.structureChanged = true;
      break;
    case UNDO_ROWS_DELETED:
    case UNDO_WHOLE_ROWS:
      // Each record puts a row's packed bytes back into its slot, and the row then advances.
      if (w.row >= 0 && w.row < kMaxRows) m_records.SetLine(w.row, bytes, length);
      ++w.row;
      w.structureChanged = true;
      break;
    case UNDO_COLS_INSERTED:
      // The inserted columns are removed by selecting and deleting them, which also leaves them as
      // the selection.
      SelectColumns(s.x1, s.x2);
      DeleteColumns();
      w.structureChanged = true;
      break;
    case UNDO_COLUMN_WIDTHS:
      if (length >= 4) SetColumnWidth(w.column, ReadI32(bytes));
      ++w.column;
      break;
    default:
      break;
  }
}

// The open row is stored and recording is turned off before the walk starts. A null step returns
// null, with the result's column and row left at -1.
const UndoResult* CMyDB::ApplyUndo(const UndoStep* step) {
  m_undoResult.column = m_undoResult.row = -1;
  if (!step) return nullptr;
  StoreRecord();
  const uint8_t previous = SetUndoRecording(0);
  m_undoResult = {step->kind, 0, step->x1, step->y1, step->x1, step->y1};

  UndoWalk w;
  w.step = step;
  w.kind = step->kind;
  // Cell-format steps start one column and one row earlier, clamped at 0. For example, an x1 of 3
  // starts the walk at column 2.
  const int back = step->kind == UNDO_CELL_FORMATS ? 1 : 0;
  w.column = w.startColumn = std::max(step->x1 - back, 0);
  w.row = w.startRow = std::max(step->y1 - back, 0);

  // A step with no records or no data skips the walk but is still marked as modified.
  if (step->count > 0 && step->data) {
    switch (step->kind) {
      case UNDO_ROWS_DELETED:
        if (step->y1 < GetRowCount()) m_records.InsertLines(step->y1, step->y2 - step->y1 + 1);
        break;
      case UNDO_CELLS:
      case UNDO_CELL_FORMATS:
      case UNDO_ROW_ATTR:
        OpenUndoRow(w.startRow);
        break;
      case UNDO_COLS_DELETED:
        // Deleted columns are first reinserted over x1..x2 so that their entries have slots again.
        SelectColumns(step->x1, step->x2);
        InsertColumns(1);
        break;
      case UNDO_WHOLE_SHEET:
        ClearAll(0);
        break;
      default:
        break;
    }

    // Every read is bounded by the step's data length: a record that would run past it ends
    // the walk.
    const uint8_t* p = step->data;
    const uint8_t* end = p + std::max(step->dataLength, 0);
    // fits(n) is true when n is non-negative and at least n bytes remain.
    auto fits = [&](int n) { return n >= 0 && end - p >= n; };
    for (int i = 0; i < step->count && fits(1); ++i) {
      w.last = i == step->count - 1;
      const uint8_t tag = *p++;
      // A tag up to UNDO_TAG_PLAIN_MAX is itself the length. UNDO_TAG_LONG is followed by a 4-byte
      // length, and UNDO_TAG_RANGE_COUNT carries exactly 4 bytes.
      if (tag <= UNDO_TAG_PLAIN_MAX || tag == UNDO_TAG_LONG || tag == UNDO_TAG_RANGE_COUNT) {
        int length = tag;
        if (tag == UNDO_TAG_LONG) {
          if (!fits(4)) break;
          length = ReadI32(p);
          p += 4;
        } else if (tag == UNDO_TAG_RANGE_COUNT) {
          length = 4;
        }
        if (!fits(length)) break;
        ApplyUndoData(w, p, length);
        p += length;
      } else if (tag == UNDO_TAG_ROW_END) {
        w.column = w.startColumn;
        ++w.row;
        StoreRecord();
        if (w.last) break;
        OpenUndoRow(w.row);
      } else if (tag == UNDO_TAG_CELL_COUNT) {
        if (!fits(4)) break;
        const int count = ReadI32(p);
        p += 4;
        // A recorded cell count applies only to an open row and only within 0..kMaxColumns.
        if (GetOpenRow() >= 0 && count >= 0 && count <= kMaxColumns) {
          m_rec.cellCount = m_rec.cellsRead = count;
        }
      } else if (tag == UNDO_TAG_ROW_FORMAT) {
        if (!fits(2)) break;
        if (GetOpenRow() >= 0) SetOpenRowFormat(ReadU16(p));
        p += 2;
      } else if (tag == UNDO_TAG_ROW_ATTR) {
        if (!fits(4)) break;
        w.attrKind = ReadI32(p);
        p += 4;
      } else if (tag == UNDO_TAG_SECTION) {
        if (!fits(1)) break;
        w.kind = *p++;
        StoreRecord();
        const int sectionBack = w.kind == UNDO_CELL_FORMATS ? 1 : 0;
        w.column = w.startColumn = std::max(step->x1 - sectionBack, 0);
        w.row = w.startRow = std::max(step->y1 - sectionBack, 0);
        if (w.kind == UNDO_CELLS || w.kind == UNDO_CELL_FORMATS) OpenUndoRow(w.startRow);
      } else if (tag == UNDO_TAG_NO_ROW) {
        DeleteStoredRows(w.row, 1);
        w.structureChanged = true;
      } else if (tag == UNDO_TAG_END_ROWS) {
        StoreRecord();
        DeleteStoredRows(w.row, m_records.GetCount() - w.row);
        w.structureChanged = true;
      } else if (tag == UNDO_TAG_CELL_ITEM) {
        // The header is 12 bytes: length, then column, then row, followed by the cell data.
        if (!fits(12)) break;
        const int length = ReadI32(p);
        w.column = ReadI32(p + 4);
        w.row = ReadI32(p + 8);
        p += 12;
        if (!fits(length) || length < 0) break;
        ApplyUndoData(w, p, length);
        p += length;
      } else {
        break;  // a tag no recorder writes: nothing after it can be read safely
      }
    }
    // The last open row is stored, and functions marked dirty during the walk are recalculated.
    StoreRecord();
    RecalcDirtyRFuncs();
  }

  SetUndoRecording(previous);
  // A full recalculation follows only when rows, columns or formats changed.
  if (w.structureChanged) RecalcAll();
  SetModified();
  return &m_undoResult;
}
