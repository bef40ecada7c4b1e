// A macro source compiled by KavMacro's compiler, written as a compiled file and run to its end in
// KavEd's interpreter on a sheet of its own; the interpreter stays for reading variables after.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "compile_fixture.h"
#include "core/db.h"
#include "macroruntime/macro.h"
#include "temp_dir.h"

struct CompiledRun {
  CMyCompile compiler;
  CMyDB sheet;
  CMyMacro macro;
  int result = 1;  // the last Step result

  // Compiles, loads and runs the source; false (with a test failure) when it does not compile or load.
  bool Run(const std::string& source, int maxSteps = 100000) {
    TempDir dir;
    const int rc = CompileText(compiler, source);
    EXPECT_EQ(rc, 0) << source << "\n" << plat::ToUtf8(compiler.GetErrorText());
    if (rc != 0) return false;
    const std::u16string path = dir.Path("p.kmc");
    EXPECT_EQ(compiler.SaveMacroFile(path), 0) << source;
    MacroSheetEntry entry;
    entry.sheet = &sheet, entry.name = u"Sheet1";
    macro.AddSheet(entry);
    const int loaded = macro.LoadFile(path);
    EXPECT_EQ(loaded, 0) << source;
    if (loaded != 0 || macro.BeginRun(&sheet, 0) != 0) return false;
    for (int n = 0; result == 1 && n < maxSteps; ++n) result = macro.Step();
    return true;
  }
  // The text of a variable of the source after the run.
  std::u16string Text(const char* variable) {
    const MacroSymbol* var = compiler.FindSymbol(plat::FromUtf8(variable), 0);
    EXPECT_NE(var, nullptr) << variable;
    return var ? std::u16string(macro.GetText(var->Operand())) : std::u16string();
  }
  std::u16string Message() const { return macro.GetMessageText(); }
};
