// The loop of 10^7 additions that the large-table benchmark times, shared with the interpreter's
// own benchmark: s = 0; i = 0; while (i < N) { t = s + i; s = t; u = i + 1; i = u; }, seven
// statements a turn, with N in int slot 1, 0 in slot 2 and 1 in slot 3.
#pragma once
#include <vector>

#include "macrocommon/macro_file_writer.h"

inline std::vector<MacroCodeLine> MacroAdditionLoop() {
  constexpr auto I = [](int slot) { return MakeOperand(kMacroInt, slot); };
  return {
      {0, {1, kOpWordSetVar, I(0), I(2)}},
      {0, {1, kOpWordSetVar, I(7), I(2)}},
      {0, {2, kOpWordLabel, 0x8000}},
      {0, {2, MakeOpWord(kOpIf, kCmpLt), I(0), I(1), 9}},
      {0, {3, MakeOpWord(kOpCalc, kCalcAdd, kMacroInt), I(4), I(7), I(0)}},
      {0, {3, kOpWordSetVar, I(7), I(4)}},
      {0, {4, MakeOpWord(kOpCalc, kCalcAdd, kMacroInt), I(6), I(0), I(3)}},
      {0, {4, kOpWordSetVar, I(0), I(6)}},
      {0, {5, kOpWordGoto, 2}},
      {0, {5, kOpWordLabel, 0x8001}},
      {0, {6, kOpWordEnd}},
  };
}
