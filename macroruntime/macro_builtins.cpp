// Entry points of the built-in functions: the checks every call shares, then the dispatch on the
// function id (its low 12 bits). Each family of built-ins adds its ids to the switches below; an id
// that no family handles is refused with the entry point's own code.
#include "macroruntime/builtins_cells.h"
#include "macroruntime/builtins_msg.h"
#include "macroruntime/builtins_text.h"
#include "macroruntime/macro.h"

namespace {
constexpr int kFuncIdMask = 0x0FFF;
}  // namespace

// 0 when the sheet slot names a bound sheet; else the error code (beyondCode for a slot the macro
// does not have, -11 for one no sheet was assigned to).
int CMyMacro::CheckSheetSlot(int sheetSlot, int beyondCode) {
  if (sheetSlot < 0 || sheetSlot >= m_sheetCount || sheetSlot >= kSheetSlots) return Fail(beyondCode);
  if (!m_sheets[sheetSlot]) return Fail(-11);
  return 0;
}

int CMyMacro::CallGetter(MacroOperand dst, int funcId, int sheetSlot, const uint16_t* args, int argCount) {
  if (CheckSlot(dst) != 0) return -2001;
  const int rc = CheckSheetSlot(sheetSlot, -2002);
  if (rc != 0) return rc;
  if (int r; DispatchCellBuiltin(*this, {kCellBuiltinGet, funcId, sheetSlot, dst, args, argCount}, &r)) return r;
  if (int r; MacroTextBuiltins::Dispatch(*this, kMacroCallGet, funcId, dst, args, argCount, &r)) return r;
  if (int r; MacroMsgBuiltins::Dispatch(*this, kMacroCallGet, funcId, sheetSlot, dst, args, argCount, &r)) return r;
  switch (funcId & kFuncIdMask) {
    default:
      return Fail(-9030);
  }
}

int CMyMacro::CallSetter(int funcId, MacroOperand src, int sheetSlot, const uint16_t* args, int argCount) {
  if (CheckSlot(src) != 0) return -1000;
  const int rc = CheckSheetSlot(sheetSlot, -9031);
  if (rc != 0) return rc;
  if (int r; DispatchCellBuiltin(*this, {kCellBuiltinSet, funcId, sheetSlot, src, args, argCount}, &r)) return r;
  if (int r; MacroTextBuiltins::Dispatch(*this, kMacroCallSet, funcId, src, args, argCount, &r)) return r;
  if (int r; MacroMsgBuiltins::Dispatch(*this, kMacroCallSet, funcId, sheetSlot, src, args, argCount, &r)) return r;
  switch (funcId & kFuncIdMask) {
    default:
      return Fail(-9035);
  }
}

int CMyMacro::CallCommand(int funcId, int sheetSlot, const uint16_t* args, int argCount) {
  const int rc = CheckSheetSlot(sheetSlot, -9031);
  if (rc != 0) return rc;
  if (int r; DispatchCellBuiltin(*this, {kCellBuiltinCommand, funcId, sheetSlot, 0, args, argCount}, &r)) return r;
  if (int r; MacroTextBuiltins::Dispatch(*this, kMacroCallCommand, funcId, 0, args, argCount, &r)) return r;
  if (int r; MacroMsgBuiltins::Dispatch(*this, kMacroCallCommand, funcId, sheetSlot, 0, args, argCount, &r)) return r;
  switch (funcId & kFuncIdMask) {
    default:
      return Fail(-9036);
  }
}
