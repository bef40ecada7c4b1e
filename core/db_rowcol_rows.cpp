// Inserting and deleting whole rows. Rows move only as item slots of the record list; the
// template of inserted rows is packed once and shared by all of them.
#include <algorithm>

#include "core/db.h"

std::vector<uint8_t> CMyDB::PackedOpenRow() {
  const int size = PackRecord();
  return std::vector<uint8_t>(m_pack.data(), m_pack.data() + size);
}

int CMyDB::BlankOpenRow(bool dropBorders) {
  m_rec.header[0] &= static_cast<uint8_t>(~(kRecordHidden | kRecordExtracted));
  for (int c = 0; c < m_rec.cellCount; ++c) {
    if (m_rec.cells.GetLineLen(c) < kEmptyCellBytes) continue;  // padding: nothing to empty
    const uint8_t* cell = m_rec.cells.GetData(c);
    int index = (cell[0] | cell[1] << 8) & kFormatIndexMask;
    if (dropBorders) {
      CellFormat format = GetFormat(index);
      format.border[1] = format.border[3] = 0;
      index = FindOrAddFormat(format);
      if (index == 0) return -3;
    }
    StoreEmptyCell(c, index);
  }
  return 0;
}

int CMyDB::PrepareInsertRows(int kind, int r1, InsertRowsPlan* plan) {
  const int source = kind == 1 ? r1 : std::max(r1 - 1, 0);
  if (kind == 2 && r1 > 0) {
    // The line under the row above is carried down onto the rows that move, so that it stays
    // where it was drawn; the row above and the new rows lose it.
    OpenRecord(r1 - 1);
    std::vector<uint8_t> bottom(m_rec.cellCount, 0);
    for (int c = 0; c < m_rec.cellCount; ++c) bottom[c] = GetOpenCellFormat(c).border[3];
    for (int c = 0; c < m_rec.cellCount; ++c) {
      if (m_rec.cells.GetLineLen(c) < kEmptyCellBytes || !GetOpenCellFormat(c).border[3]) continue;
      CellFormat format = GetOpenCellFormat(c);
      format.border[3] = 0;
      const int index = FindOrAddFormat(format);
      if (index == 0) return CloseRecordBuffer(), -3;
      SetOpenCellFormat(c, index);
    }
    plan->above = PackedOpenRow();
    CloseRecordBuffer();
    if (r1 < m_records.GetCount()) {
      OpenRecord(r1);
      for (int c = 0; c < m_rec.cellCount && c < static_cast<int>(bottom.size()); ++c) {
        if (!bottom[c] || m_rec.cells.GetLineLen(c) < kEmptyCellBytes) continue;
        CellFormat format = GetOpenCellFormat(c);
        format.border[1] = bottom[c];
        const int index = FindOrAddFormat(format);
        if (index == 0) return CloseRecordBuffer(), -3;
        SetOpenCellFormat(c, index);
      }
      plan->at = PackedOpenRow();
      CloseRecordBuffer();
    }
  }
  if (kind < 1 || kind > 3) return 0;
  OpenRecord(source);
  const int r = BlankOpenRow(kind == 2);
  if (r == 0) plan->templ = PackedOpenRow();
  CloseRecordBuffer();
  return r;
}

int CMyDB::InsertRows(int kind) {
  FlushRecord();
  const DBSelKind selKind = GetSelKind();
  if (selKind != kSelSheet && selKind != kSelRows) return -2;
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  GetSelRange(&c1, &r1, &c2, &r2);
  const int n = r2 - r1 + 1;
  const int stored = m_records.GetCount();
  if ((kind == 2 ? r1 - 1 : r1) >= stored || n <= 0) return 0;
  if (stored + n > kMaxRows) return -1;

  InsertRowsPlan plan;
  const int prepared = PrepareInsertRows(kind, r1, &plan);
  if (prepared < 0) return prepared;
  // Kind 2 rewrites the rows around the insertion point too: they get a step of their own, so
  // that undoing both gives the sheet back exactly.
  if (!plan.above.empty() || !plan.at.empty()) {
    if (RecordRangeUndo(kSelRows, 0, r1 - 1, 0, std::min(r1, stored - 1)) < 0) return -9999;
  }
  if (RecordInsertUndo(UNDO_ROWS_INSERTED, selKind, c1, r1, c2, r2) < 0) return -9999;
  ShiftRFuncs(0, c1, r1, c2, r2);

  m_records.InsertLines(r1, n);
  if (!plan.templ.empty()) {
    for (int row = r1; row < r1 + n; ++row)
      m_records.SetLine(row, plan.templ.data(), static_cast<int>(plan.templ.size()));
  }
  if (!plan.at.empty())
    m_records.SetLine(r1 + n, plan.at.data(), static_cast<int>(plan.at.size()));
  if (!plan.above.empty())
    m_records.SetLine(r1 - 1, plan.above.data(), static_cast<int>(plan.above.size()));
  CloseRecordBuffer();
  SetModified();
  return 0;
}

int CMyDB::DeleteRows() {
  FlushRecord();
  const DBSelKind selKind = GetSelKind();
  if (selKind != kSelSheet && selKind != kSelRows) return -1;
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  GetSelRange(&c1, &r1, &c2, &r2);
  const int last = std::min(r2, m_records.GetCount() - 1);
  bool allVisible = true;
  for (int row = r1; row <= last && allVisible; ++row) allVisible = IsRecordVisible(row);
  if (allVisible) {
    if (RecordDeletedRowsUndo(selKind, c1, r1, c2, r2) < 0) return -1;
    m_records.DeleteLines(r1, last - r1 + 1);
  } else {
    // Hidden rows stay: each visible row goes with a step of its own, from the bottom up so
    // that the rows still to be taken keep their places.
    for (int row = last; row >= r1; --row) {
      if (!IsRecordVisible(row)) continue;
      if (RecordDeletedRowsUndo(selKind, c1, row, c2, row) < 0) {
        RecalcAll();
        SetModified();
        return -1;
      }
      m_records.DeleteLine(row);
    }
  }
  RecalcAll();
  SetModified();
  return 0;
}
