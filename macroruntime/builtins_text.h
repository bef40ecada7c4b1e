// The built-ins that compute values without touching a sheet: texts, numbers, dates, the tokens of
// a line and the interpreter's integer array and five text arrays. The interpreter's entry points
// hand every call to Dispatch after their shared checks (target slot, sheet slot).
#pragma once
#include <cstdint>

#include "macrocommon/macro_code.h"

class CMyMacro;

// Which entry point a call came through.
enum MacroCallKind : int {
  kMacroCallGet = 0,      // the value goes into a variable
  kMacroCallSet = 1,      // a variable's value goes into what the built-in names
  kMacroCallCommand = 2,  // a statement of its own
};

struct MacroTextBuiltins {
  // true when funcId is one of these built-ins for that kind of call; *result then holds the entry
  // point's result (0, or the negative code also stored in the interpreter). value is the getter's
  // target or the setter's source (unused for commands).
  static bool Dispatch(CMyMacro& m, int kind, int funcId, MacroOperand value, const uint16_t* args, int argc,
                       int* result);

 private:
  static int Text(CMyMacro& m, int funcId, MacroOperand dst, const uint16_t* args, int argc);
  static int Number(CMyMacro& m, int funcId, MacroOperand dst, const uint16_t* args, int argc);
  static int Date(CMyMacro& m, int funcId, MacroOperand dst, const uint16_t* args, int argc);
  static int WordGet(CMyMacro& m, int funcId, MacroOperand dst, const uint16_t* args, int argc);
  static int WordSet(CMyMacro& m, MacroOperand src, const uint16_t* args, int argc);
  static int ArrayGet(CMyMacro& m, int funcId, MacroOperand dst, const uint16_t* args, int argc);
  static int ArraySet(CMyMacro& m, int funcId, MacroOperand src, const uint16_t* args, int argc);
  static int ArrayCommand(CMyMacro& m, int funcId, const uint16_t* args, int argc);
  static int Done(CMyMacro& m);
  static int Fail(CMyMacro& m, int code);
};
