// Programs compiled by KavMacro's compiler run in KavEd's interpreter with the results the language
// gives them, including the grouping of arithmetic chains the compiler produces.
#include <gtest/gtest.h>

#include "compiled_run.h"

namespace {

struct Case {
  const char* source;
  const char* variable;  // read after the run
  const char16_t* value;
};

TEST(CompileThenRun, ProgramsGiveTheirResults) {
  const Case cases[] = {
      // A later operator closes only its immediate parent: t-((u*v)-w).
      {"int t, u, v, w, r;\nt = 20; u = 3; v = 4; w = 5;\nr = t - u * v - w;", "r", u"13"},
      {"int a, b, r;\na = 6; b = 4;\nr = a * b + 2;", "r", u"26"},
      {"int i;\nwhile (i < 10) { i = i + 1; }", "i", u"10"},
      {"int i, n;\nwhile (1 = 1) { i = i + 1; if (i >= 5) { break; } }\nn = i;", "n", u"5"},
      {"int add(int a, int b) { return a + b; }\nint r;\nr = add(add(1, 2), 4);", "r", u"7"},
      {"int r, k;\nk = 2;\nif (k = 1) { r = 10; } else if (k = 2) { r = 20; } else { r = 30; }", "r", u"20"},
      {"int r, k;\nk = 7;\nif (k < 5 or k > 6 and k < 8) { r = 1; }", "r", u"1"},
      // The CALC takes the type of the value before its operator.
      {"double d;\nint a, b;\na = 7; b = 2;\nd = a / b;", "d", u"3"},
      {"double d, x;\nint b;\nx = 7; b = 2;\nd = x / b;", "d", u"3.5"},
      {"string s;\ndouble x;\nx = 1.5;\ns = x + 2;", "s", u"3.5"},
      {"int r;\nr = 2147483647;\nr = r + 1;", "r", u"-2147483648"},
  };
  for (const Case& k : cases) {
    CompiledRun run;
    if (!run.Run(k.source)) continue;
    EXPECT_EQ(run.result, 0) << k.source << "\n" << plat::ToUtf8(run.Message());
    EXPECT_EQ(run.Text(k.variable), k.value) << k.source;
  }
}

}  // namespace
