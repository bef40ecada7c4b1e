// Cell functions: the sheet's list of "=R:" cells and the recalculation of the whole sheet.
#include <cstring>

#include "core/db.h"
#include "core/row_compact.h"
#include "core/db_func_texts.h"
#include "core/undo.h"

CMyLine& CMyDB::RFuncList() {
  // The list is created on first use. The other accessors treat a missing list as empty.
  if (!m_rfuncs) m_rfuncs = std::make_unique<CMyLine>(funclimit::kRFuncListBlock);
  return *m_rfuncs;
}

RFuncEntry* CMyDB::RFuncAt(int index) {
  // Each line must be exactly one RFuncEntry long. Any other length yields null, and callers skip
  // that line.
  if (!m_rfuncs || m_rfuncs->GetLineLen(index) != int(sizeof(RFuncEntry))) return nullptr;
  return reinterpret_cast<RFuncEntry*>(m_rfuncs->GetData(index));
}

const RFuncEntry* CMyDB::GetRFuncEntry(int index) const {
  if (!m_rfuncs || m_rfuncs->GetLineLen(index) != int(sizeof(RFuncEntry))) return nullptr;
  return reinterpret_cast<const RFuncEntry*>(m_rfuncs->GetData(index));
}

// Reads the formula text after the item's two header bytes, up to a zero character, copying each
// char16_t with memcpy because the item bytes need not be aligned. The 1-based row arguments
// become 0-based, and a missing second argument runs to kOpenRangeLastRow: arguments 3 and 10 give
// rows 2..9. Returns the entry's index or -1.
int CMyDB::RegisterRFunc(int column, int row, const uint8_t* item) {
  const int kind = GetCellCalcKind(item);
  if (kind <= kFuncRowBase) return -1;
  std::u16string text;
  for (const uint8_t* p = item + 2;; p += 2) {
    char16_t c;
    std::memcpy(&c, p, 2);
    if (c == 0) break;
    text += c;
  }
  if (ParseFuncArgs(text.c_str()) < 0) return -1;
  const int first = m_funcArgs[0].kind == kFuncArgNumber ? m_funcArgs[0].number - 1 : 0;
  const int last =
      m_funcArgs[1].kind == kFuncArgNumber ? m_funcArgs[1].number - 1 : funclimit::kOpenRangeLastRow;
  if (first < 0 || last < first) return -1;
  return SetRFuncEntry(kind, column, row, first, last);
}

// Keeps the list ordered by row. A new entry goes before the first entry of a later row, so it
// lands after any entries of its own row, and an entry for the same cell is overwritten in place.
// kind 0 deletes that cell's entry and returns -1 when the cell has none.
int CMyDB::SetRFuncEntry(int kind, int column, int row, int firstRow, int lastRow) {
  CMyLine& list = RFuncList();
  const int count = list.GetCount();
  int at = count;
  bool same = false;
  for (int i = 0; i < count; ++i) {
    const RFuncEntry* e = RFuncAt(i);
    if (!e) continue;
    if (e->row == row && e->column == column) {
      at = i;
      same = true;
      break;
    }
    if (e->row > row) {
      at = i;
      break;
    }
  }
  if (kind == 0) {
    if (!same) return -1;
    list.DeleteLine(at);
    return at;
  }
  const RFuncEntry entry{column, row, firstRow, lastRow, 0, kind};
  if (!same && list.InsertLine(at) == 0) return -1;
  if (list.SetLine(at, &entry, sizeof entry) == 0) return -1;
  return at;
}

void CMyDB::ShiftRFuncs(int kind, int x1, int y1, int x2, int y2) {
  if (!m_rfuncs) return;
  const int rows = y2 - y1 + 1;
  const int columns = x2 - x1 + 1;
  // The loop runs from the end so that DeleteLine never shifts an entry that is still to be
  // visited. Kinds 0 and 10 move entries at or past the start down or right by the count. Kinds 1
  // and 11 pull later entries back and delete the entries inside the range.
  for (int i = m_rfuncs->GetCount() - 1; i >= 0; --i) {
    RFuncEntry* e = RFuncAt(i);
    if (!e) continue;
    switch (kind) {
      case 0:
        if (e->row >= y1) e->row += rows;
        break;
      case 1:
        if (e->row > y2) {
          e->row -= rows;
        } else if (e->row >= y1) {
          m_rfuncs->DeleteLine(i);
        }
        break;
      case 10:
        if (e->column >= x1) e->column += columns;
        break;
      case 11:
        if (e->column > x2) {
          e->column -= columns;
        } else if (e->column >= x1) {
          m_rfuncs->DeleteLine(i);
        }
        break;
      default:
        break;
    }
  }
}

void CMyDB::MarkRFuncsDirty(int column, int row) {
  // Nothing is marked while RecalcDirtyRFuncs evaluates (state 2), so the cells it writes do not
  // mark their own entries again.
  if (!m_rfuncs || m_evalState == 2) return;
  for (int i = 0; i < m_rfuncs->GetCount(); ++i) {
    RFuncEntry* e = RFuncAt(i);
    if (e && e->column == column && row >= e->firstRow && row <= e->lastRow) {
      e->dirty = 1;
      m_rfuncDirty = 1;
    }
  }
}

void CMyDB::RecalcDirtyRFuncs() {
  if (!m_rfuncDirty || !m_rfuncs) return;
  const int before = m_evalState;
  m_evalState = 2;
  // i advances only past clean or kept entries. After a deletion, the next entry slides into slot
  // i and is checked on the next pass.
  for (int i = 0; i < m_rfuncs->GetCount();) {
    RFuncEntry* e = RFuncAt(i);
    if (!e || !e->dirty) {
      ++i;
      continue;
    }
    const int row = e->row;
    const int column = e->column;
    // Only one row is open at a time: the row held open is stored before another row is opened.
    if (GetOpenRow() != row) {
      if (GetOpenRow() >= 0) StoreRecord();
      OpenRecord(row);
    }
    // Every cell the evaluation accepts stays listed, whatever the length of its formula.
    const int length = column < m_rec.cellCount ? m_rec.cells.GetLineLen(column) : 0;
    // An entry is dropped when its cell is out of the item size bounds or no longer holds a row
    // function.
    if (length < funclimit::kMinItemBytes || length > funclimit::kMaxItemBytes ||
        GetCellCalcKind(m_rec.cells.GetData(column)) <= kFuncRowBase) {
      m_rfuncs->DeleteLine(i);
      continue;
    }
    EvalFunctions(column);
    // The evaluation re-entered the cell in place; its entry is clean now.
    e = RFuncAt(i);
    if (e) e->dirty = 0;
    ++i;
  }
  if (GetOpenRow() >= 0) StoreRecord();
  m_rfuncDirty = 0;
  // A state of 2 set by an outer caller is kept. Any other earlier state ends as 0.
  m_evalState = before == 2 ? 2 : 0;
}

bool CMyDB::RecordHasFunction(int row) const {
  const int length = m_records.GetLineLen(row);
  // Returns true at the first item whose calc kind is not kFuncNone. A malformed item, where
  // CheckItem returns 0 or less, ends the walk with false.
  if (length <= kEmptyRecordBytes) return false;
  // A recalculation asks this of every row: a compact row is expanded only when a cell of it
  // may hold a function text.
  if (m_records.IsCompact(row)) {
    const LineSlot* slot = m_records.GetSlot(row);
    if (!row_compact::MayHoldTextStartingWith(slot->Data(), '=')) return false;
  }
  const uint8_t* record = m_records.GetData(row);
  const uint8_t* end = record + length;
  for (const uint8_t* item = GetFirstItem(record); item + 2 <= end;) {
    const int size = CheckItem(item, int(end - item));
    if (size <= 0) break;
    if (GetCellCalcKind(item) != kFuncNone) return true;
    item += size;
  }
  return false;
}

void CMyDB::RecalcAll() {
  CMyLine& list = RFuncList();
  FlushRecord();
  // Undo recording is off for the whole pass and is set back to its earlier value at the end.
  const uint8_t recording = m_undo ? m_undo->SetRecording(0) : 0;
  // The list is emptied, then every row holding a function is opened, evaluated and stored.
  // Entries left dirty are recomputed afterwards.
  list.Clear();
  const int rows = GetRowCount();
  for (int row = 0; row < rows; ++row) {
    if (!RecordHasFunction(row)) continue;
    OpenRecord(row);
    EvalFunctions(-1);
    StoreRecord();
  }
  RecalcDirtyRFuncs();
  if (m_undo) m_undo->SetRecording(recording);
}
