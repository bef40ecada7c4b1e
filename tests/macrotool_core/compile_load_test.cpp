// What the compiler writes, KavEd's loader takes as it is.
#include <gtest/gtest.h>

#include "compile_fixture.h"
#include "macroruntime/macro.h"
#include "temp_dir.h"

namespace {

TEST(CompileThenLoad, TheInterpreterLoadsTheCompiledLinesAndSlots) {
  TempDir dir;
  CMyCompile c;
  ASSERT_EQ(CompileText(c,
                        "int add(int a, int b) { return a + b; }\n"
                        "sheet s; string v; double d; date t; int i;\n"
                        "while (i < 3) { i = add(i, 1); d = d * 1.5 + i; }\n"
                        "if (i = 3 and d > 0) { v = s.cell(1, 2) + CRLF; } else { msg('no'); }\n"
                        "t = get_today();\n"
                        "s.cell(i, COLOR_RED) = v;\n"),
            0)
      << plat::ToUtf8(c.GetErrorText());
  std::u16string path = dir.Path("p.kmc");
  ASSERT_EQ(c.SaveMacroFile(path), 0);

  CMyMacro m;
  ASSERT_EQ(m.LoadFile(path), 0) << m.GetErrorCode();
  const auto& lines = c.GetCodeLines();
  ASSERT_EQ(m.GetStatementCount(), static_cast<int>(lines.size()));
  for (int i = 0; i < m.GetStatementCount(); ++i) {
    int count = 0;
    const uint16_t* words = m.GetStatement(i, &count);
    ASSERT_EQ(count, static_cast<int>(lines[i].words.size())) << i;
    EXPECT_EQ(Words(words, words + count), lines[i].words) << i;
  }
  EXPECT_EQ(m.GetIntCount(), c.GetSlotCount(kMacroInt));
  EXPECT_EQ(m.GetDoubleCount(), c.GetSlotCount(kMacroDbl));
  EXPECT_EQ(m.GetStringCount(), c.GetSlotCount(kMacroStr));
  EXPECT_EQ(m.GetDateCount(), c.GetSlotCount(kMacroDate));
  EXPECT_EQ(m.GetSheetVarCount(), c.GetSlotCount(kMacroSheet));
}

TEST(CompileThenLoad, AFailedCompileWritesAFileTheLoaderRefuses) {
  TempDir dir;
  CMyCompile c;
  ASSERT_EQ(CompileText(c, "int a;\na = if;"), -1);
  std::u16string path = dir.Path("f.kmc");
  ASSERT_EQ(c.SaveMacroFile(path), 0);
  CMyMacro m;
  EXPECT_LT(m.LoadFile(path), 0);
}

}  // namespace
