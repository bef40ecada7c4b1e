// Dispatch of the cell and sheet built-ins by entry point and id.
#include "macroruntime/builtins_cells.h"

#include "macroruntime/builtins_cells_run.h"

namespace {

using Handler = int (*)(CellBuiltinRun&);
constexpr int kFuncIdMask = 0x0FFF;  // the function word's low 12 bits select the built-in

// Maps ids to handlers for reads through SET /2. Several ids share one handler, which tells them
// apart by funcId; for example, 41 and 46 both go to GetCellFormat.
Handler GetterFor(int id) {
  using namespace cellbuiltins;
  switch (id) {
    case 3:
      return GetCell;
    case 6:
      return GetCellText;
    case 4: case 5: case 40: case 41: case 42: case 43: case 44: case 45: case 46:
    case 116: case 117: case 118: case 120:
      return GetCellFormat;
    case 24: case 32: case 33: case 34: case 50: case 70: case 71:
      return GetRowColumn;
    case 30: case 31: case 37: case 38: case 39: case 300: case 301: case 302: case 303:
      return GetSheetInfo;
    case 123:
      return GetDbPara;
    default:
      return nullptr;
  }
}

// An id that can be read but not assigned, such as 6 or 33, gets null here, so the call passes on.
Handler SetterFor(int id) {
  using namespace cellbuiltins;
  switch (id) {
    case 3:
      return SetCell;
    case 4: case 5: case 40: case 41: case 42: case 43: case 44: case 45: case 46:
    case 116: case 117: case 118: case 120:
      return SetCellFormat;
    case 50:
      return cellbuiltins::SetColumnWidth;
    case 70:
      return cellbuiltins::SetRowHeight;
    default:
      return nullptr;
  }
}

// Ids that run as statements; 20..23, 80 and 81 all reach RowColumnCommand, which branches on
// funcId again.
Handler CommandFor(int id) {
  using namespace cellbuiltins;
  switch (id) {
    case 20: case 21: case 22: case 23: case 80: case 81:
      return RowColumnCommand;
    case 121:
      return SelectSortColumn;
    case 122:
      return Sort;
    default:
      return nullptr;
  }
}

}  // namespace

bool DispatchCellBuiltin(CMyMacro& macro, const CellBuiltinCall& call, int* result) {
  // The handler gets a copy with the masked id, and the caller's call stays as it was; a function
  // word of 0x1003 reaches GetCell as id 3.
  CellBuiltinCall own = call;
  own.funcId &= kFuncIdMask;
  Handler handler = nullptr;
  switch (call.access) {
    case kCellBuiltinGet:
      handler = GetterFor(own.funcId);
      break;
    case kCellBuiltinSet:
      handler = SetterFor(own.funcId);
      break;
    case kCellBuiltinCommand:
      handler = CommandFor(own.funcId);
      break;
  }
  // An access value outside the three leaves the handler null, so such a call also passes on.
  if (!handler) return false;
  // The run looks up the slot's sheet, and run.db is null when the slot has none.
  CellBuiltinRun run(macro, own);
  // The entry point has checked the slot; a sheet missing here is the unbound-slot case.
  *result = run.db ? handler(run) : run.Fail(-11);
  // Returns true even when the handler failed, because the id belongs to this family; the failure
  // is carried in *result.
  return true;
}
