// Sources that use the text, number, date, word and array built-ins, compiled by KavMacro's
// compiler and run in KavEd's interpreter: the ids, argument counts and result types of the
// compiler's table meet the interpreter's built-ins.
#include <gtest/gtest.h>

#include "compile_fixture.h"
#include "core/db.h"
#include "macroruntime/macro.h"
#include "temp_dir.h"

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
    TempDir dir;
    CMyCompile c;
    ASSERT_EQ(CompileText(c, k.source), 0) << k.source << "\n" << plat::ToUtf8(c.GetErrorText());
    const MacroSymbol* var = c.FindSymbol(u"r", 0);
    ASSERT_NE(var, nullptr) << k.source;
    const MacroOperand op = var->Operand();
    ASSERT_EQ(c.SaveMacroFile(dir.Path("p.kmc")), 0);

    CMyDB sheet;
    MacroSheetEntry entry;
    entry.sheet = &sheet, entry.name = u"Sheet1";
    CMyMacro m;
    m.AddSheet(entry);
    ASSERT_EQ(m.LoadFile(dir.Path("p.kmc")), 0) << k.source;
    ASSERT_EQ(m.BeginRun(&sheet, 0), 0);
    int r = 1;
    for (int n = 0; r == 1 && n < 100000; ++n) r = m.Step();
    EXPECT_EQ(r, 0) << k.source << "\n" << plat::ToUtf8(m.GetMessageText());
    EXPECT_EQ(std::u16string(m.GetText(op)), k.value) << k.source;
  }
}

TEST(CompiledTextBuiltins, AFailingBuiltinStopsWithItsLineAndText) {
  TempDir dir;
  CMyCompile c;
  ASSERT_EQ(CompileText(c, "int r;\ncreate_array_str(5);\nr = length('x');\nr = array(0);"), 0)
      << plat::ToUtf8(c.GetErrorText());
  ASSERT_EQ(c.SaveMacroFile(dir.Path("p.kmc")), 0);
  CMyDB sheet;
  MacroSheetEntry entry;
  entry.sheet = &sheet, entry.name = u"Sheet1";
  CMyMacro m;
  m.AddSheet(entry);
  ASSERT_EQ(m.LoadFile(dir.Path("p.kmc")), 0);
  ASSERT_EQ(m.BeginRun(&sheet, 0), 0);
  int r = 1;
  for (int n = 0; r == 1 && n < 1000; ++n) r = m.Step();
  EXPECT_EQ(r, -1);
  EXPECT_EQ(std::u16string(m.GetMessageText()), u"4行目：指定をオーバーしました。(-3)");
}

}  // namespace
