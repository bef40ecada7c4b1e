// Undo recording of format changes: the cell format indexes of the selection and of one cell
// around it, since border changes reach the neighbouring cells.
#include <algorithm>

#include "core/db.h"
#include "core/undo.h"

int CMyDB::AddUndoFormatRows(bool wholeRows, int x1, int y1, int x2, int y2) {
  for (int row = y1; row <= y2; ++row) {
    // A row that does not exist must not be created by the playback: the rest of the range is
    // marked missing, and the playback removes what the change created there.
    if (row >= m_records.GetCount()) return m_undo->AddMark(UNDO_TAG_END_ROWS);
    OpenRecord(row);
    int r = 0;
    if (wholeRows) r = m_undo->AddRecord(UNDO_TAG_ROW_FORMAT, &m_rec.header[1], 2);
    for (int c = x1; c <= x2 && r >= 0; ++c) {
      if (c >= m_rec.cellCount) {
        r = m_undo->AddTypedInt(UNDO_TAG_CELL_COUNT, m_rec.cellCount);
        break;
      }
      const uint8_t* item = m_rec.cells.GetData(c);
      uint8_t head[2] = {1, 0};
      if (item && m_rec.cells.GetLineLen(c) >= kEmptyCellBytes) {
        head[0] = item[0];
        head[1] = item[1];
      }
      r = m_undo->AddRaw(head, 2);
    }
    if (r >= 0) r = m_undo->AddMark(UNDO_TAG_ROW_END);
    CloseRecordBuffer();
    if (r < 0) return r;
  }
  return 0;
}

int CMyDB::RecordFormatUndo(int selKind, int x1, int y1, int x2, int y2) {
  if (!UndoActive()) return 0;
  FlushRecord();
  const uint8_t kind = selKind == kSelSheet     ? UNDO_SHEET_FORMAT
                       : selKind == kSelColumns ? UNDO_COLUMN_FORMATS
                                                : UNDO_CELL_FORMATS;
  if (m_undo->OpenArea(m_undoSheet, kind, x1, y1, x2, y2) < 0) return CloseUndoArea(-1);
  const int c1 = std::min(x1, x2), c2 = std::max(x1, x2);
  const int r1 = std::min(y1, y2), r2 = std::max(y1, y2);
  int r = 0;
  if (kind == UNDO_SHEET_FORMAT) r = m_undo->AddRaw(&GetDefaultFormat(), sizeof(CellFormat));
  if (kind == UNDO_COLUMN_FORMATS) {
    r = AddUndoColumnDefs(std::clamp(c1, 0, kMaxColumns - 1), std::clamp(c2, 0, kMaxColumns - 1));
    if (r < 0) return CloseUndoArea(-1);
  }
  if (r >= 0 && kind != UNDO_CELL_FORMATS) r = m_undo->AddByte(UNDO_CELL_FORMATS);
  if (r >= 0) {
    r = AddUndoFormatRows(selKind == kSelRows || selKind == kSelSheet,
                          std::clamp(c1 - 1, 0, kMaxColumns - 1),
                          std::clamp(r1 - 1, 0, kMaxRows - 1), std::clamp(c2 + 1, 0, kMaxColumns - 1),
                          std::clamp(r2 + 1, 0, kMaxRows - 1));
  }
  return CloseUndoArea(r);
}
