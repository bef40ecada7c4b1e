// The second pass over finished code lines: the types of assignments and the argument types and
// constant ranges of every built-in call, checked by function id before a macro ever runs. The
// check never changes the code; a failing line only yields a message.
#pragma once
#include <cstdint>
#include <string>

// One operand under check: entry 0 is the value of the line, entries 1..9 the arguments.
struct MacroCheckEntry {
  uint16_t type = 0x8000;   // MacroTypeCode (STR after a clear)
  int16_t slot = 0;
  bool hasText = false;     // false: no operand was put here (a rule on it is a program fault)
  std::u16string text;      // the constant's initial value; empty when the operand is no constant
};

// The entries kept by the compiler for one line.
constexpr int kMacroCheckEntries = 10;

// How the value entry is checked: FUNC lines have no value, SET /3 stores an operand, SET /2
// receives the result into a temporary. Arguments are always checked in the argument mode.
enum MacroCheckMode : int {
  MacroCheckMode_Arg = -1,
  MacroCheckMode_Func = 0,
  MacroCheckMode_Put = 1,
  MacroCheckMode_Get = 2,
};
