// Undo recording: the sheet writes the present state of what an operation is about to change
// into the book's undo store, and asks the user when that state cannot be kept.
#include <algorithm>

#include "core/db.h"
#include "core/undo.h"
#include "platform/base/prompt.h"

namespace {

int ClampColumn(int c) { return std::clamp(c, 0, kMaxColumns - 1); }
int ClampRow(int r) { return std::clamp(r, 0, kMaxRows - 1); }

}  // namespace

// Recording happens only with an undo store attached and recording; every Record method returns 0
// at once otherwise, so the operation goes on unrecorded.
bool CMyDB::UndoActive() const { return m_undo && m_undo->IsRecording(); }

int CMyDB::ClearUndo() {
  if (!m_undo) return -1;
  m_undo->Clear();
  return 0;
}

// Every recording path ends here: a negative result means filling failed, and any other result
// commits the area.
int CMyDB::CloseUndoArea(int result) {
  if (!m_undo) return 0;
  // A committed area that the store cannot hold is as lost as one that failed while filling,
  // so the user hears of both.
  if (result >= 0 && m_undo->CloseArea(1) >= 0) return 0;
  // The failed area is closed with 0, not committed, before the user is asked.
  m_undo->CloseArea(0);
  // The default button is No, and any answer but Yes returns -1; after Yes the whole undo store is
  // cleared and 0 is returned.
  const int answer = plat::ShowMessage(u"UNDOを出来ませんが処理を継続します。\nよろしいですか？",
                                       plat::kCaptionConfirm, plat::PromptIcon::Warning,
                                       plat::PromptButtons::YesNo, plat::IDNO);
  if (answer != plat::IDYES) return -1;
  m_undo->Clear();
  return 0;
}

// One entry per column in order; a column without info still gets an empty entry, so the count of
// entries always equals x2 - x1 + 1.
int CMyDB::AddUndoColumnDefs(int x1, int x2) {
  for (int c = x1; c <= x2; ++c) {
    const ColumnInfo* info = GetColumnInfo(c);
    const int r = info ? m_undo->AddRaw(info, sizeof(ColumnInfo)) : m_undo->AddRaw(nullptr, 0);
    if (r < 0) return r;
  }
  return 0;
}

// Rows from the first missing one on did not exist: one 0xF3 mark ends the recording, so that
// the playback removes whatever the operation created there.
int CMyDB::AddUndoCellRows(int x1, int y1, int x2, int y2) {
  for (int row = y1; row <= y2; ++row) {
    if (row >= m_records.GetCount()) return m_undo->AddMark(UNDO_TAG_END_ROWS);
    OpenRecord(row);
    int r = 0;
    // The loop stops at the row's last existing cell. For example, x1 2, x2 5 and cellCount 4
    // record cells 2 and 3; then, since 4 <= 5, the count 4 is recorded.
    for (int c = x1; c <= std::min(x2, m_rec.cellCount - 1) && r >= 0; ++c) {
      const int length = m_rec.cells.GetLineLen(c);
      if (length >= kEmptyCellBytes) {
        r = m_undo->AddRaw(m_rec.cells.GetData(c), length);
      } else {
        // A cell shorter than kEmptyCellBytes is written as an empty cell of that size: the row
        // format low byte first, then zeros.
        const uint8_t empty[kEmptyCellBytes] = {static_cast<uint8_t>(m_rec.rowFormat),
                                                static_cast<uint8_t>(m_rec.rowFormat >> 8), 0};
        r = m_undo->AddRaw(empty, kEmptyCellBytes);
      }
    }
    if (r >= 0 && m_rec.cellCount <= x2) r = m_undo->AddTypedInt(UNDO_TAG_CELL_COUNT, m_rec.cellCount);
    if (r >= 0) r = m_undo->AddMark(UNDO_TAG_ROW_END);
    // The record buffer is closed before an error is returned, so no opened record is left behind.
    CloseRecordBuffer();
    if (r < 0) return r;
  }
  return 0;
}

// Copies each row's stored bytes whole. With markMissing each row past the stored ones gets its
// own NO_ROW mark; without it the loop stops at the first missing row.
int CMyDB::AddUndoStoredRows(int y1, int y2, bool markMissing) {
  for (int row = y1; row <= y2; ++row) {
    int r = 0;
    if (row < m_records.GetCount()) {
      r = m_undo->AddRaw(m_records.CopyOut(row, m_undoScratch), m_records.GetLineLen(row));
    } else if (markMissing) {
      r = m_undo->AddMark(UNDO_TAG_NO_ROW);
    } else {
      break;
    }
    if (r < 0) return r;
  }
  return 0;
}

int CMyDB::RecordCellsUndo(int selKind, int x1, int y1, int x2, int y2) {
  if (!UndoActive()) return 0;
  FlushRecord();
  if (m_undo->OpenArea(m_undoSheet, UNDO_CELLS, x1, y1, x2, y2) < 0) return CloseUndoArea(-1);
  // The corners are ordered and clamped here, so a selection dragged right to left or up works;
  // the area itself keeps the raw corners.
  const int r = AddUndoCellRows(ClampColumn(std::min(x1, x2)), ClampRow(std::min(y1, y2)),
                                ClampColumn(std::max(x1, x2)), ClampRow(std::max(y1, y2)));
  return CloseUndoArea(r);
}

int CMyDB::RecordRangeUndo(int selKind, int x1, int y1, int x2, int y2) {
  if (!UndoActive()) return 0;
  // A whole sheet and plain cell selections go to their own recorders; only row and column
  // selections continue below.
  if (selKind == kSelSheet) return RecordWholeSheetUndo();
  if (selKind != kSelRows && selKind != kSelColumns) return RecordCellsUndo(selKind, x1, y1, x2, y2);
  FlushRecord();
  const int c1 = ClampColumn(std::min(x1, x2)), c2 = ClampColumn(std::max(x1, x2));
  const int r1 = ClampRow(std::min(y1, y2)), r2 = ClampRow(std::max(y1, y2));
  int r = 0;
  if (selKind == kSelRows) {
    // The row area is opened with the clamped corners, the column area below with the raw ones.
    if (m_undo->OpenArea(m_undoSheet, UNDO_WHOLE_ROWS, c1, r1, c2, r2) < 0) return CloseUndoArea(-1);
    r = AddUndoStoredRows(r1, r2, true);
  } else {
    if (m_undo->OpenArea(m_undoSheet, UNDO_COLUMN_FORMATS, x1, y1, x2, y2) < 0)
      return CloseUndoArea(-1);
    r = AddUndoColumnDefs(c1, c2);
    // An UNDO_CELLS byte separates the column definitions from the cell rows that follow.
    if (r >= 0) r = m_undo->AddByte(UNDO_CELLS);
    if (r >= 0) r = AddUndoCellRows(c1, r1, c2, r2);
  }
  return CloseUndoArea(r);
}

int CMyDB::RecordWholeSheetUndo() {
  if (!UndoActive()) return 0;
  FlushRecord();
  const int rows = m_records.GetCount();
  // The area covers columns 0 to m_columnCount and rows 0 to rows - 1, both floored at 0, so an
  // empty sheet gives 0..0.
  if (m_undo->OpenArea(m_undoSheet, UNDO_WHOLE_SHEET, 0, 0, std::max(m_columnCount, 0),
                       std::max(rows - 1, 0)) < 0)
    return CloseUndoArea(-1);
  int r = m_undo->AddRaw(&GetDefaultFormat(), sizeof(CellFormat));
  // Rows and columns each get a section only when there are any; the default format is always
  // written first.
  if (r >= 0 && rows > 0) {
    r = m_undo->AddByte(UNDO_WHOLE_ROWS);
    if (r >= 0) r = AddUndoStoredRows(0, rows - 1, true);
  }
  if (r >= 0 && m_columnCount > 0) {
    r = m_undo->AddByte(UNDO_COLUMN_FORMATS);
    if (r >= 0) r = AddUndoColumnDefs(0, m_columnCount - 1);
  }
  return CloseUndoArea(r);
}

int CMyDB::RecordRowAttrsUndo(int attrKind, int selKind, int x1, int y1, int x2, int y2) {
  if (!UndoActive()) return 0;
  FlushRecord();
  if (m_undo->OpenArea(m_undoSheet, UNDO_ROW_ATTR, x1, y1, x2, y2) < 0) return CloseUndoArea(-1);
  // The attribute kind comes first; each row then adds one int, or an empty entry when GetRowAttr
  // fails, and the first missing row ends the list with an END_ROWS mark.
  int r = m_undo->AddTypedInt(UNDO_TAG_ROW_ATTR, attrKind);
  for (int row = std::min(y1, y2); r >= 0 && row <= std::max(y1, y2); ++row) {
    if (row >= m_records.GetCount()) {
      r = m_undo->AddMark(UNDO_TAG_END_ROWS);
      break;
    }
    int value = 0;
    r = GetRowAttr(row, attrKind, &value) ? m_undo->AddTypedInt(0, value)
                                          : m_undo->AddRaw(nullptr, 0);
  }
  return CloseUndoArea(r);
}

int CMyDB::RecordRowAttrUndo(int x1, int y1, int x2, int y2) {
  return RecordRowAttrsUndo(kRowAttrHeight, kSelRows, x1, y1, x2, y2);
}

int CMyDB::RecordColumnWidthUndo(int first, int last) {
  if (!UndoActive()) return 0;
  // Negative indexes are raised to 0 and then ordered: first 5, last -2 become 0..5, one width
  // entry per column.
  first = std::max(first, 0);
  last = std::max(last, 0);
  if (first > last) std::swap(first, last);
  if (m_undo->OpenArea(m_undoSheet, UNDO_COLUMN_WIDTHS, first, 0, last, 0) < 0)
    return CloseUndoArea(-1);
  int r = 0;
  for (int c = first; c <= last && r >= 0; ++c) r = m_undo->AddTypedInt(0, GetColumnWidth(c));
  return CloseUndoArea(r);
}

int CMyDB::RecordColumnDeleteUndo(int selKind, int x1, int y1, int x2, int y2) {
  if (!UndoActive()) return 0;
  FlushRecord();
  if (m_undo->OpenArea(m_undoSheet, UNDO_COLS_DELETED, x1, y1, x2, y2) < 0)
    return CloseUndoArea(-1);
  const int c1 = ClampColumn(std::min(x1, x2)), c2 = ClampColumn(std::max(x1, x2));
  int r = AddUndoColumnDefs(c1, c2);
  if (r >= 0) r = m_undo->AddByte(UNDO_CELLS);
  if (r >= 0) r = AddUndoCellRows(c1, ClampRow(std::min(y1, y2)), c2, ClampRow(std::max(y1, y2)));
  return CloseUndoArea(r);
}

// The range is cut at the last stored row: the playback inserts as many rows as the step
// covers, and rows that never existed must not come back.
int CMyDB::RecordDeletedRowsUndo(int selKind, int x1, int y1, int x2, int y2) {
  if (!UndoActive()) return 0;
  FlushRecord();
  const int r1 = std::max(std::min(y1, y2), 0);
  // For example, y1 3, y2 10 and 6 stored rows record rows 3 to 5; a range starting past the last
  // row returns 0 with no area opened.
  const int r2 = std::min(std::max(y1, y2), m_records.GetCount() - 1);
  if (r2 < r1) return 0;
  if (m_undo->OpenArea(m_undoSheet, UNDO_ROWS_DELETED, x1, r1, x2, r2) < 0)
    return CloseUndoArea(-1);
  return CloseUndoArea(AddUndoStoredRows(r1, r2, false));
}

int CMyDB::RecordInsertUndo(uint8_t kind, int selKind, int x1, int y1, int x2, int y2) {
  if (!UndoActive()) return 0;
  // An insert is a single entry; while another area is open it cannot be added, so that area is
  // closed as failed.
  if (m_undo->IsAreaOpen()) return CloseUndoArea(-1);
  const int r = m_undo->AddAreaInt(m_undoSheet, kind, static_cast<uint8_t>(selKind), x1, y1, x2,
                                   y2, 0);
  if (r >= 0) return 0;
  return CloseUndoArea(-1);
}

int CMyDB::BeginUndoGroup(int x1, int y1, int x2, int y2) {
  // -999 tells not recording apart from -1 for a failed open; only OpenArea returning exactly 1
  // counts as opened.
  if (!UndoActive()) return -999;
  FlushRecord();
  return m_undo->OpenArea(m_undoSheet, UNDO_GROUP, x1, y1, x2, y2) == 1 ? 0 : -1;
}

int CMyDB::RecordCellUndo(int column, int row) {
  if (!UndoActive()) return 0;
  FlushRecord();
  OpenRecord(row);
  int r = 0;
  const int length = column < m_rec.cellCount ? m_rec.cells.GetLineLen(column) : 0;
  // The cell's bytes are recorded only when it exists and is at least kEmptyCellBytes long;
  // otherwise the row's cell count is recorded instead.
  if (column >= 0 && length >= kEmptyCellBytes) {
    r = m_undo->AddData(m_undoSheet, column, row, m_rec.cells.GetData(column), length);
  } else {
    r = m_undo->AddTypedInt(UNDO_TAG_CELL_COUNT, m_rec.cellCount);
  }
  CloseRecordBuffer();
  // No area is opened or closed here; the add's own result is returned.
  return r;
}

// Any negative result of CloseUndoArea becomes -1, any other 0.
int CMyDB::ConfirmUndoResult(int result) { return CloseUndoArea(result) < 0 ? -1 : 0; }
