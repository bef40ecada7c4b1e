// One call of a cell or sheet built-in: its arguments, the sheet of its slot, and the helpers the
// handlers of builtins_cells_*.cpp share. Internal to those files.
#pragma once
#include <climits>
#include <cstdint>

#include "core/db.h"
#include "macroruntime/builtins_cells.h"
#include "macroruntime/macro.h"

class CellBuiltinRun {
 public:
  CellBuiltinRun(CMyMacro& macro, const CellBuiltinCall& call)
      : m(macro), c(call), db(macro.GetSlotSheet(call.sheetSlot)) {}

  // Stores the code and returns it.
  int Fail(int code) { return m.RaiseError(code); }
  bool CountIn(int low, int high) const { return c.argCount >= low && c.argCount <= high; }
  int32_t Int(int i) { return m.GetInt(c.args[i]); }
  const char16_t* Text(int i) { return m.GetText(c.args[i]); }
  // A 1-based row or column argument as the 0-based index of the sheet (the lowest int stays
  // out of range instead of wrapping round).
  int Index(int i) { return ZeroBased(Int(i)); }
  static int ZeroBased(int32_t v) { return v == INT_MIN ? INT_MIN : v - 1; }
  // The stored code when reading an argument or the assigned value failed, else 0.
  int ReadError() const { return m.GetErrorCode(); }
  // The getter's value into the target; 0, or the code the store left.
  int PutInt(int32_t v) {
    m.SetInt(c.target, v);
    return m.GetErrorCode();
  }
  int PutText(const char16_t* text) {
    m.SetText(c.target, text);
    return m.GetErrorCode();
  }
  int32_t ValueInt() { return m.GetInt(c.target); }
  const char16_t* ValueText() { return m.GetText(c.target); }
  // The sheet-table entry of the slot's sheet. *missing is set when the slot has a table index
  // whose entry cannot be read; null without an index.
  const MacroSheetEntry* SlotEntry(bool* missing) const {
    const int index = m.GetSlotSheetIndex(c.sheetSlot);
    const MacroSheetEntry* entry = index < 0 ? nullptr : m.GetSheetEntry(index);
    *missing = index >= 0 && !entry;
    return entry;
  }

  CMyMacro& m;
  const CellBuiltinCall& c;
  CMyDB* db;
};

// Handlers by family; each returns the entry point's result.
namespace cellbuiltins {
// builtins_cells_text.cpp: cell, get_cell_text.
int GetCell(CellBuiltinRun& r);
int SetCell(CellBuiltinRun& r);
int GetCellText(CellBuiltinRun& r);
// builtins_cells_format.cpp: colours, borders, alignment and display formats.
int GetCellFormat(CellBuiltinRun& r);
int SetCellFormat(CellBuiltinRun& r);
// builtins_cells_rows.cpp: inserting, deleting and clearing rows and columns; sizes and counts.
int RowColumnCommand(CellBuiltinRun& r);
int GetRowColumn(CellBuiltinRun& r);
int SetColumnWidth(CellBuiltinRun& r);
int SetRowHeight(CellBuiltinRun& r);
// builtins_cells_sheets.cpp: cursor, selection and sheet table; record definition; sorting.
int GetSheetInfo(CellBuiltinRun& r);
int GetDbPara(CellBuiltinRun& r);
int SelectSortColumn(CellBuiltinRun& r);
int Sort(CellBuiltinRun& r);
}  // namespace cellbuiltins
