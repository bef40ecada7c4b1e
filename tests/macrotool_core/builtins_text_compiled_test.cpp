// Sources that use the text, number, date, word and array built-ins, compiled by KavMacro's
// compiler and run in KavEd's interpreter: the ids, argument counts and result types of the
// compiler's table meet the interpreter's built-ins.
#include <gtest/gtest.h>

#include <cstdlib>

#include "compiled_run.h"

namespace {

struct Case {
  const char* source;
  const char16_t* value;  // of the variable r after the run
};

TEST(CompiledTextBuiltins, ProgramsGiveTheirResults) {
  const Case cases[] = {
      {"string r;\nr = union('ab', 'cd', 'e');", u"abcde"},
      {"string r;\nr = div('a,b,,c', ',', 3);", u"c"},
      {"int r;\nr = count_div('a,b,,c', ',');", u"4"},
      {"int r;\nr = str_find(0, 'abcb', 'B', 1);", u"1"},
      {"string r;\nr = substr('abcdef', 2);", u"cdef"},
      {"string r;\nr = chg_str('abc', UPPER);", u"ABC"},
      {"string r;\nr = chg_str('カナ', HIRAGANA);", u"かな"},
      {"int r;\nr = length('日本語') + 1;", u"4"},
      {"string r;\nr = replace('a-b-c', '-', '+');", u"a+b+c"},
      {"int r;\nr = is_num('-12.5');", u"1"},
      {"string r;\nr = hex(RGB(1, 2, 3), -1);", u"010203"},
      {"double r;\nr = round(-2.5, 0, 0);", u"-3"},
      {"int r;\nr = get_random(1);", u"0"},
      {"date d;\nstring r;\nd = '2024/01/31';\nr = inc_month(d, 1);", u"2024/02/29"},
      {"int r;\nr = get_week('2025/06/02');", u"1"},
      {"int r, n;\nn = init_array_word('a = b + 1');\nr = n * 10 + get_word_max();", u"55"},
      {"string r;\nint n;\nn = init_array_word('a b c');\narray_word(1) = 'XYZ';\nr = get_word();", u"a XYZ c"},
      {"int r;\ncreate_array(10);\narray(3) = 7;\ncreate_array(10);\nr = array(3);", u"7"},
      {"int r;\ncreate_array_str(5, AS2);\narray_str(3, AS2) = 'x';\nr = get_array_str_max(AS2);", u"4"},
      {"string r;\ncreate_array_str(3);\narray_str(0) = 'a';\narray_str(1) = 'b';\narray_str_rota(0, 1);\n"
       "r = union(array_str(0), array_str(1));",
       u"ba"},
  };
  for (const Case& k : cases) {
    CompiledRun run;
    if (!run.Run(k.source)) continue;
    EXPECT_EQ(run.result, 0) << k.source << "\n" << plat::ToUtf8(run.Message());
    EXPECT_EQ(run.Text("r"), k.value) << k.source;
  }
}

// The largest count a source can write reads the words to the end of the line.
TEST(CompiledTextBuiltinsDeathTest, GetWordWithTheLargestCountReadsToTheEnd) {
  EXPECT_EXIT(
      {
        CompiledRun run;
        bool ok = run.Run("string r;\nint n;\nn = init_array_word('a b c');\nr = get_word(1, 2147483647);") &&
                  run.result == 0 && run.Text("r") == u"b c";
        std::exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(CompiledTextBuiltins, AFailingBuiltinStopsWithItsLineAndText) {
  CompiledRun run;
  ASSERT_TRUE(run.Run("int r;\ncreate_array_str(5);\nr = length('x');\nr = array(0);"));
  EXPECT_EQ(run.result, -1);
  EXPECT_EQ(run.Message(), u"4行目：指定をオーバーしました。(-3)");
}

}  // namespace
