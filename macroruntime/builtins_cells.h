// The built-ins that read and change cells, formats, rows, columns, the cursor and selection, the
// sheet table, the record definition and the sort keys of a sheet. The interpreter's entry points
// hand every call to DispatchCellBuiltin first; ids that are not of this family pass on.
#pragma once
#include <cstdint>

#include "macrocommon/macro_code.h"

class CMyMacro;

// Which entry point a call came through.
enum CellBuiltinAccess : int {
  kCellBuiltinGet = 0,      // SET /2: the value goes into target
  kCellBuiltinSet = 1,      // SET /3: the value comes from target
  kCellBuiltinCommand = 2,  // FUNC
};

struct CellBuiltinCall {
  int access = kCellBuiltinGet;
  int funcId = 0;            // the function word; its low 12 bits select the built-in
  int sheetSlot = 0;         // already checked by the entry point
  MacroOperand target = 0;   // getter: destination; setter: source of the assigned value
  const uint16_t* args = nullptr;
  int argCount = 0;
};

// True when the id belongs to this family for the access; *result is then the entry point's
// result (0 done, negative with the error code stored in the interpreter).
bool DispatchCellBuiltin(CMyMacro& macro, const CellBuiltinCall& call, int* result);
