// The sheet table (names, the cursor and selection the run began with), the record definition
// and card values of a sheet, and sorting by the sheet's keys.
#include "macroruntime/builtins_cells_run.h"
#include "platform/base/text.h"

CMyDB* CMyMacro::GetSlotSheet(int slot) const {
  return slot >= 0 && slot < kSheetSlots ? m_sheets[slot] : nullptr;
}

int CMyMacro::GetSlotSheetIndex(int slot) const {
  return slot >= 0 && slot < kSheetSlots ? m_sheetIndex[slot] : -1;
}

const MacroSheetEntry* CMyMacro::GetSheetEntry(int index) const {
  if (index < 0 || index >= static_cast<int>(m_sheetTable.size())) return nullptr;
  return &m_sheetTable[index];
}

int CMyMacro::FindSheet(const char16_t* name) const {
  if (!name || !name[0]) return -1;
  for (size_t i = 0; i < m_sheetTable.size(); ++i) {
    if (!m_sheetTable[i].name) return -1;
    if (plat::StrCmp(m_sheetTable[i].name, name) == 0) return static_cast<int>(i);
  }
  return -2;
}

namespace {

// The cursor or a selection edge of the slot's sheet as the run began (1-based).
int EntryPosition(CellBuiltinRun& r) {
  const int id = r.c.funcId;
  bool missing = false;
  const MacroSheetEntry* entry = r.SlotEntry(&missing);
  if (missing) return r.Fail(id == 30 || id == 31 ? -1004 : -1005);
  if (!entry) return r.Fail(-6508);
  switch (id) {
    case 30:
      return r.PutInt(entry->cursorCol + 1);
    case 31:
      return r.PutInt(entry->cursorRow + 1);
    case 300:
      return r.PutInt(entry->selLeft + 1);
    case 301:
      return r.PutInt(entry->selTop + 1);
    case 302:
      return r.PutInt(entry->selRight + 1);
    default:  // 303
      return r.PutInt(entry->selBottom + 1);
  }
}

int SheetName(CellBuiltinRun& r) {
  const int index = r.Int(0);
  if (r.ReadError()) return r.ReadError();
  if (index < 0 || index >= r.m.GetSheetCount()) return r.Fail(-6316);
  const MacroSheetEntry* entry = r.m.GetSheetEntry(index);
  if (!entry) return r.Fail(-1008);
  return r.PutText(entry->name ? entry->name : u"");
}

}  // namespace

namespace cellbuiltins {

int GetSheetInfo(CellBuiltinRun& r) {
  const int id = r.c.funcId;
  if (r.c.argCount != (id == 38 ? 1 : 0)) return r.Fail(-6508);
  switch (id) {
    case 37:
      return r.PutInt(r.m.GetSheetCount());
    case 38:
      return SheetName(r);
    case 39:
      return r.PutInt(r.m.GetSlotSheetIndex(0));
    default:  // 30, 31, 300..303
      return EntryPosition(r);
  }
}

int GetDbPara(CellBuiltinRun& r) {
  if (r.c.argCount != 1) return r.Fail(-6508);
  const int n = r.Int(0);
  if (r.ReadError()) return r.ReadError();
  const CMyDB& db = *r.db;
  switch (n) {
    case 0:
      return r.PutInt(db.IsCardMode() ? 1 : 0);
    case 1:
      return r.PutInt(db.GetCardTopRecord());
    case 2:
      return r.PutInt(db.GetRecordsPerCard());
    case 3:
      return r.PutInt(db.GetCardRecordCount());
    case 5:
      return r.PutInt(db.GetCardSheet());
    case 10:
      return r.PutInt(db.GetRowsPerRecord());
    case 11:
      return r.PutInt(db.GetFieldRow() < 0 ? 0 : db.GetFieldRow() + 1);
    case 12:
      return r.PutInt(db.GetRecordTopRow() + 1);
    case 15:
      return r.PutInt(db.GetAutoCopyLastRecord());
    case 16:
      return r.PutInt(db.GetExtraDigit());
    default:
      return r.Fail(-6322);
  }
}

// The column named last becomes the first key; a column the sheet refuses is passed over.
int SelectSortColumn(CellBuiltinRun& r) {
  if (!r.CountIn(1, 3)) return r.Fail(-6553);
  const int column = r.Index(0);
  const int type = r.c.argCount >= 2 ? r.Int(1) : 0;
  const int order = r.c.argCount >= 3 ? r.Int(2) : 0;
  if (r.ReadError()) return r.ReadError();
  r.db->AddSortKey(column, order == 1 ? 1 : 0, type == 1 ? kSortKeyNumeric : 0);
  return 0;
}

// Sorts rows from..to (1-based, inclusive; the whole sheet by default). Undo is switched off for
// the rest of the run: the sort's rows are not kept for undo.
int Sort(CellBuiltinRun& r) {
  if (!r.CountIn(0, 2)) return r.Fail(-6553);
  CMyDB& db = *r.db;
  const int from = r.c.argCount >= 1 ? r.Index(0) : 0;
  const int to = r.c.argCount >= 2 ? r.Index(1) : db.GetRowCount();
  if (r.ReadError()) return r.ReadError();
  if (from >= to) return 0;
  if (db.GetSortKeyCount() == 0) return r.Fail(-18);
  r.m.MarkUndoSwitchedOff();
  db.ClearUndo();
  db.SetUndoRecording(0);
  db.SortRecords(from, to);
  return 0;
}

}  // namespace cellbuiltins
