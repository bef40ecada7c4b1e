// Rows and columns: inserting, deleting and clearing them, their sizes, and the counts of a sheet.
// A row or column is selected before it is inserted or deleted; when that selection is refused
// (an index outside the sheet) nothing acts on whatever selection the sheet had before.
#include <algorithm>

#include "macroruntime/builtins_cells_run.h"

namespace {

// Codes of ins_col/del_col and of ins_row/del_row.
struct InsertDeleteCodes {
  int count, missing, frozen, fail;
};
constexpr InsertDeleteCodes kColumnCodes = {-6534, -1007, -6351, -6502};
constexpr InsertDeleteCodes kRowCodes = {-6535, -1006, -6350, -6503};

int InsertOrDelete(CellBuiltinRun& r) {
  const bool columns = r.c.funcId == 20 || r.c.funcId == 21;
  const bool insert = r.c.funcId == 20 || r.c.funcId == 22;
  const InsertDeleteCodes& codes = columns ? kColumnCodes : kRowCodes;
  if (r.c.argCount != 1) return r.Fail(codes.count);
  const int at = r.Index(0);
  if (r.ReadError()) return r.ReadError();
  bool missing = false;
  const MacroSheetEntry* entry = r.SlotEntry(&missing);
  if (missing) return r.Fail(codes.missing);
  // Frozen rows and columns stay as they are.
  if (entry && at < (columns ? entry->frozenColEnd : entry->frozenRowEnd)) return r.Fail(codes.frozen);
  CMyDB& db = *r.db;
  if ((columns ? db.SelectColumns(at, at) : db.SelectRows(at, at)) != 0) return r.Fail(codes.fail);
  int result;
  if (columns)
    result = insert ? db.InsertColumns(1) : db.DeleteColumns();
  else
    result = insert ? db.InsertRows(1) : db.DeleteRows();
  return result < 0 ? r.Fail(codes.fail) : 0;
}

// Every row from the given one to the end goes; a row past the end changes nothing.
int ClearRows(CellBuiltinRun& r) {
  if (r.c.argCount != 1) return r.Fail(-6537);
  const int row = r.Index(0);
  if (r.ReadError()) return r.ReadError();
  const int count = r.db->GetRowCount();
  if (count < row) return 0;
  if (r.db->SelectRows(row, std::min(count, kMaxRows - 1)) != 0) return r.Fail(-6505);
  return r.db->DeleteRows() < 0 ? r.Fail(-6505) : 0;
}

}  // namespace

namespace cellbuiltins {

int RowColumnCommand(CellBuiltinRun& r) {
  switch (r.c.funcId) {
    case 80:
      if (r.c.argCount != 0) return r.Fail(-6508);
      // A row still open in the record buffer would come back with the next cursor move.
      r.db->FlushRecord();
      return r.db->ClearAll(1) < 0 ? r.Fail(-6504) : 0;
    case 81:
      return ClearRows(r);
    default:  // 20..23
      return InsertOrDelete(r);
  }
}

int GetRowColumn(CellBuiltinRun& r) {
  const int id = r.c.funcId;
  const bool takesIndex = id == 24 || id == 34 || id == 50 || id == 70;
  if (r.c.argCount != (takesIndex ? 1 : 0)) return r.Fail(id == 70 ? -6513 : -6508);
  const int at = takesIndex ? r.Index(0) : 0;
  if (r.ReadError()) return r.ReadError();
  CMyDB& db = *r.db;
  switch (id) {
    case 24:
      return r.PutInt(db.IsRecordVisible(at) ? 1 : 0);
    case 32:
      return r.PutInt(db.GetUsedColumnCount());
    case 33:
      return r.PutInt(db.GetRowCount());
    case 34:
      return r.PutInt(db.GetLastFilledColumn(at, 1));
    case 50:
      return r.PutInt(db.GetColumnWidth(at));
    case 70:
      return r.PutInt(db.GetRowHeight(at));
    default:  // 71
      return r.PutInt(db.GetDefaultRowHeight());
  }
}

int SetColumnWidth(CellBuiltinRun& r) {
  if (r.c.argCount != 1) return r.Fail(-6508);
  const int column = r.Index(0);
  const int width = r.ValueInt();
  if (r.ReadError()) return r.ReadError();
  bool missing = false;
  r.SlotEntry(&missing);
  if (missing) return r.Fail(-1002);
  return r.db->SetColumnWidth(column, std::clamp(width, 10, 1000)) < 0 ? r.Fail(-6308) : 0;
}

int SetRowHeight(CellBuiltinRun& r) {
  if (r.c.argCount != 1) return r.Fail(-6508);
  const int row = r.Index(0);
  const int height = r.ValueInt();
  if (r.ReadError()) return r.ReadError();
  bool missing = false;
  r.SlotEntry(&missing);
  if (missing) return r.Fail(-1003);
  if (r.db->SelectRows(row, row) != 0) return r.Fail(-6309);
  return r.db->SetRowHeight(std::clamp(height, 10, 800)) < 0 ? r.Fail(-6310) : 0;
}

}  // namespace cellbuiltins
