// Runs a loaded macro for a bounded number of statements on a sheet of its own; messages and
// questions get their default answers.
#pragma once
#include "core/db.h"
#include "macroruntime/macro.h"

namespace fuzz {

inline void RunBounded(CMyMacro& macro) {
  CMyDB sheet;
  MacroSheetEntry entry;
  entry.sheet = &sheet, entry.name = u"Sheet1";
  macro.AddSheet(entry);
  macro.SetLoopMax(1000);
  if (macro.BeginRun(&sheet, 0) != 0) return;
  // In batches as the book window and the worker thread run, then one statement a call.
  int result = 1;
  for (int n = 0; result == 1 && n < 2500; n += 61) result = macro.RunSteps(61);
  for (int n = 0; result == 1 && n < 2500; ++n) result = macro.Step();
  macro.EndRun();
}

}  // namespace fuzz
