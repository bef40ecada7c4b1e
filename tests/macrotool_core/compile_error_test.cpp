/*
 * Drives the compiler into its error paths and checks the code, source line and message it
 * reports, and that a failed compile falls back to the reset state. The table cases run as a
 * parameterized suite. Further tests probe the limits on block depth, operators per statement,
 * slot and line totals, and name and literal lengths. The last ones check that only the first
 * error is kept until the next compile clears it.
 */
#include <gtest/gtest.h>

#include "compile_fixture.h"

namespace {

// line is the source line the error is charged to, 0 for checks made once the whole source has
// been read, such as slot totals or a block still open at the end.
struct ErrorCase {
  const char* source;
  int line;
  int code;
  const char* text;
};

// Names a failing parameter by its source text.
void PrintTo(const ErrorCase& k, std::ostream* os) { *os << k.source; }

// Each if opens on its own line after the declaration, so the innermost opening sits on line depth
// + 1.
std::string Nest(int depth) {
  std::string s = "int a;\n";
  for (int i = 0; i < depth; ++i) s += "if (a = 1) {\n";
  for (int i = 0; i < depth; ++i) s += "}\n";
  return s;
}

// Each expected text is the message followed by the code in parentheses. Messages that quote a
// word cut it after 28 characters and mark the cut with ・・・.
const ErrorCase kErrors[] = {
    // symbol table
    {"int a;\nint a;", 2, -1001, "定義済みの変数です。(-1001)"},
    {"int LEFT;", 1, -1001, "定義済みの変数です。(-1001)"},
    {"int cell;", 1, -1001, "定義済みの変数です。(-1001)"},
    {"int a23456789012345678901234567890123;", 1, -1008,
     "a234567890123456789012345678・・・は名前が長すぎます。(-1008)"},
    {"int a2345678901234567890123456789012;", 1, -1008,  // 32 characters, one over the field
     "a234567890123456789012345678・・・は名前が長すぎます。(-1008)"},
    {"void f2345678901234567890123456789012() { }", 1, -1008,
     "f234567890123456789012345678・・・は名前が長すぎます。(-1008)"},
    {"string s; s = 'x234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890';",
     1, -1002, "指定した値のサイズが大きすぎます。(-1002)"},  // 101 characters with the quotes
    {"string s; s = 'abc;", 1, -1005, "文字列の囲みが不正です。(-1005)"},
    {"string s; s = 'a\nb';", 1, -1006, "不正な文字が含まれています。(-1006)"},
    {"int a; a = bb;", 1, -1004, "bbは定義されていません。(-1004)"},
    {"int a; a = b;", 1, -1003, "文字列の囲みが不正です。(-1003)"},  // a one-letter word fails the quote test first
    // values, calls and conditions
    {"int a; a = cell 1;", 1, -1010, "関数の記述が不正です。(-1010)"},
    {"int a; a = get_cell_text(1 2);", 1, -1011, "関数の引数の指定が不正です。(-1011)"},
    {"int a; a = cell(1, );", 1, -1011, "関数の引数の指定が不正です。(-1011)"},
    {"msg(*);", 1, -1011, "関数の引数の指定が不正です。(-1011)"},  // no operand word for a lone operator
    {"int a; a = cell(1);", 1, -1024, "関数の引数の指定が不正です。(-1024)"},
    {"int a; a = cell(1, 2, 3);", 1, -1023, "関数の記述が不正です。(-1023)"},
    {"int a; a = length(int);", 1, -1022, "関数の記述が不正です。(-1022)"},
    {"sheet s; string v; v = length(s.msg(1));", 1, -1021, "msgにシートの指定は出来ません。(-1021)"},
    {"sheet s; string v; v = s.msg(1);", 1, -1030, "msgにシートの指定は出来ません。(-1030)"},
    {"int a; a = 1 + ;", 1, -1025, "変数の取得に失敗しました。(-1025)"},
    {"int a; a = ins_row(1);", 1, -1065, "値を取得出来ない関数です。(-1065)"},
    {"int a; a = ();", 1, -1092, "構文が成立していません。(-1092)"},
    {"int a; a = (1 2);", 1, -1093, "閉じ括弧がありません。(-1093)"},
    {"int a; a = (1;", 1, -1094, "閉じ括弧がありません。(-1094)"},
    {"int a; if a = 1 {", 1, -1035, "括弧を指定してください。(-1035)"},
    {"int a; if (a 1) { }", 1, -1036, "等号を指定してください。(-1036)"},
    {"int a; if (a ! 1) { }", 1, -1037, "不正な等号です。(-1037)"},
    {"int a; if (a) { }", 1, -1037, "不正な等号です。(-1037)"},
    {"int a; if (a = 1 { }", 1, -1038, "対応する括弧がありません。(-1038)"},
    {"int a; if (a = 1) a = 2;", 1, -1039, "括弧の指定がありません。(-1039)"},
    {"int a; if (a = 1 and a = 2 and a = 3 and a = 4 and a = 5 or a = 6) { }", 1, -1066,
     "andまたはorの指定最大数を超えました。(-1066)"},
    {"int a; if () { }", 1, -1091, "条件文を指定してください。(-1091)"},
    {"void f() { }\nf;", 2, -1076, "関数の指定が不正です。(-1076)"},
    {"void f(int a, int b) { }\nf(1);", 2, -1077, "関数の指定が不正です。(-1077)"},
    {"void f(int a) { }\nf();", 2, -1077, "関数の指定が不正です。(-1077)"},
    {"void f(int a) { }\nf(1, 2);", 2, -1078, "終端文字がありません。(-1078)"},
    {"void f() { }\nint a;\na = f();", 3, -1090, "戻り値が無い関数の指定は出来ません。(-1090)"},
    {"int a; a = 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12 + 13 + 14 + 15 + 16 + 17 + 18 + 19 + 20"
     " + 21 + 22 + 23 + 24 + 25 + 26 + 27 + 28 + 29 + 30 + 31 + 32 + 33 + 34;",
     1, -1024, "演算式が複雑すぎます。(-1024)"},
    // statements
    {"}", 1, -1031, "対応する括弧がありません。(-1031)"},
    {"int a; if (a = 1) { } else ;", 1, -1032, "括弧を指定してください。(-1032)"},
    {"xyz = 1;", 1, -1033, "xyzは定義されていません。(-1033)"},
    {";", 1, -1033, ";は定義されていません。(-1033)"},
    {"f();\nvoid f() { }", 1, -1033, "fは定義されていません。(-1033)"},
    {"sheet s; s.msg(1);", 1, -1034, "msgにシートの指定は出来ません。(-1034)"},
    {"break;", 1, -1040, "飛び先がありません。(-1040)"},
    {"int a; while (a < 1) { break }", 1, -1041, "終端文字を指定してください。(-1041)"},
    {"int;", 1, -1042, "不正な変数定義です。(-1042)"},
    {"int a, 5;", 1, -1043, "不正な変数定義です。(-1043)"},
    {"int a b;", 1, -1044, "終端文字を指定してください。(-1044)"},
    {"int a; a 1;", 1, -1045, "代入式を指定してください。(-1045)"},
    {"int a; a = 1 2;", 1, -1046, "構文が成立していません。(-1046)"},
    {"int a; a = ;", 1, -1046, "構文が成立していません。(-1046)"},
    {"int a; a = 1)", 1, -1047, "終端文字がありません。(-1047)"},
    {"int a = 5, b;", 1, -1047, "終端文字がありません。(-1047)"},
    {"cell(1, 2);", 1, -1048, "SETまたはGETが必要な関数です。(-1048)"},
    {"cell(1, 2) 5;", 1, -1049, "代入式を指定してください。(-1049)"},
    {"msg(1) = 2;", 1, -1050, "関数(msg)には値をセット出来ません。(-1050)"},
    {"cell(1, 2) = 1 (2);", 1, -1051, "構文が成立していません。(-1051)"},
    {"cell(1, 2) = 1 2;", 1, -1052, "構文が成立していません。(-1052)"},
    {"cell(1, 2) = ;", 1, -1053, "構文が成立していません。(-1053)"},
    {"cell(1, 2) = 1 );", 1, -1054, "構文が成立していません。(-1054)"},
    {"int a;\nif (a = 1) {\n", 0, -1057, "対応する括弧がありません。(-1057)"},
    {"int a; if (a = 1) { } else x { }", 1, -1060, "括弧を指定してください。(-1060)"},
    {"void f(x a) { }", 1, -1068, "変数定義の指定がありません。(-1068)"},
    {"void f(int a int b) { }", 1, -1069, "終端文字を指定してください。(-1069)"},
    {"void f(cell a) { }", 1, -1070, "変数定義の指定がありません。(-1070)"},
    {"void f(int) { }", 1, -1071, "不正な変数定義です。(-1071)"},
    {"void f(int a, int b, int c, int d, int e, int g) { }", 1, -1072, "指定出来る引数の数を超えました。(-1072)"},
    {"void f() x", 1, -1073, "関数開始文字({)を指定してください。(-1073)"},
    {"void f() {\n void g() { }\n}", 2, -1075, "関数内に関数を指定することはできません。(-1075)"},
    {"return;", 1, -1079, "returnは関数指定ない箇所で使用できません。(-1079)"},
    {"void f() { }\nf()", 2, -1080, "終端文字がありません。(-1080)"},
    {"void v;", 1, -1083, "関数以外に指定できません。(-1083)"},
    {"int f() { return 1 }", 1, -1085, "終端文字がありません。(-1085)"},
    {"sheet f() { }", 1, -1086, "関数の戻りにsheetは指定できません。(-1086)"},
    {"int f() { return; }", 1, -1088, "戻り値の指定がありません。(-1088)"},
    {"void f() { return 1; }", 1, -1089, "戻り値を指定出来ない関数です。(-1089)"},
    // a statement word used as a value: a positive code without text, and still a failed compile
    {"int a;\na = if;", 2, 9031, ""},
    // limits of KavEd's loader
    {"sheet a, b, c, d, e;", 0, -1105, "sheet型の変数が多すぎます。(-1105)"},
    {"date a, b, c, d, e, f, g, h, i, j, k;", 0, -1104, "date型の変数が多すぎます。(-1104)"},
};

class CompileError : public ::testing::TestWithParam<ErrorCase> {};

// Every case must return -1 and report its code, its line and the text GetErrorText builds, then
// show the reset state that follows any failure.
TEST_P(CompileError, FailsWithLineCodeAndMessageAndResets) {
  const ErrorCase& k = GetParam();
  CMyCompile c;
  EXPECT_EQ(CompileText(c, k.source), -1);
  EXPECT_EQ(c.GetErrorCode(), k.code);
  EXPECT_EQ(c.GetErrorLine(), k.line);
  EXPECT_EQ(plat::ToUtf8(c.GetErrorText()), k.text);
  // A failed compile leaves only the fixed rows: no code and the reset's three constants.
  EXPECT_TRUE(c.GetCodeLines().empty());
  EXPECT_EQ(c.GetConstPool().size(), 3u);
  EXPECT_EQ(c.GetSlotCount(kMacroInt), 2);
  EXPECT_EQ(c.GetSlotCount(kMacroSheet), 1);
}

// Default parameter names are indexes, so a failing case is identified by the source that PrintTo
// prints.
INSTANTIATE_TEST_SUITE_P(Sources, CompileError, ::testing::ValuesIn(kErrors));

TEST(CompileLimits, BlocksNestThirtyDeep) {
  CMyCompile ok;
  EXPECT_EQ(CompileText(ok, Nest(30)), 0) << plat::ToUtf8(ok.GetErrorText());
  CMyCompile deep;
  EXPECT_EQ(CompileText(deep, Nest(31)), -1);
  EXPECT_EQ(deep.GetErrorCode(), -1059);
  EXPECT_EQ(deep.GetErrorLine(), 32);
  EXPECT_EQ(deep.GetErrorText(), u"指定階層がオーバーしました。(-1059)");

  // A function declared thirty while blocks deep fails with -1067, not the depth code, because
  // thirty levels are still within the limit.
  std::string fn = "int a;\n";
  for (int i = 0; i < 30; ++i) fn += "while (a < 1) {\n";
  fn += "void f() { }\n";
  CMyCompile inFunc;
  EXPECT_EQ(CompileText(inFunc, fn), -1);
  EXPECT_EQ(inFunc.GetErrorCode(), -1067);
}

// a = 0 + 1 + … + 32 holds exactly 32 operators and compiles. A 33rd operator gives -1024, the
// same code the argument check uses, but with its own message.
TEST(CompileLimits, ThirtyTwoOperatorsInOneStatement) {
  std::string sum = "int a; a = 0";
  for (int i = 1; i <= 32; ++i) sum += " + " + std::to_string(i);
  CMyCompile c;
  EXPECT_EQ(CompileText(c, sum + ";"), 0) << plat::ToUtf8(c.GetErrorText());
  CMyCompile more;
  EXPECT_EQ(CompileText(more, sum + " + 33;"), -1);
  EXPECT_EQ(more.GetErrorCode(), -1024);
}

TEST(CompileLimits, SlotAndLineCountsTheLoaderRefuses) {
  struct Case { std::string source; int code; };
  std::string doubles = "double d0";
  for (int i = 1; i < 51; ++i) doubles += ", d" + std::to_string(i);
  std::string ints = "int i0";
  for (int i = 1; i < 999; ++i) ints += ", i" + std::to_string(i);
  std::string lines = "int a, b;\n";
  for (int i = 0; i < 10000; ++i) lines += "a = b;\n";
  const Case cases[] = {{doubles + ";", -1102}, {ints + ";", -1101}, {lines, -1100}};
  for (const Case& k : cases) {
    CMyCompile c;
    EXPECT_EQ(CompileText(c, k.source), -1);
    EXPECT_EQ(c.GetErrorCode(), k.code);
    EXPECT_EQ(c.GetErrorLine(), 0);
  }
  // Right at the limits it compiles: 1000 INT slots, 50 DBL slots, 4 sheet variables.
  std::string fits = "double d0";
  for (int i = 1; i < 50; ++i) fits += ", d" + std::to_string(i);
  fits += "; sheet a, b, c, d; int i0";
  // The 998 declared INTs plus the reset's two make the 1000 checked below.
  for (int i = 1; i < 998; ++i) fits += ", i" + std::to_string(i);
  fits += ";";
  CMyCompile c;
  EXPECT_EQ(CompileText(c, fits), 0) << plat::ToUtf8(c.GetErrorText());
  EXPECT_EQ(c.GetSlotCount(kMacroInt), 1000);
}

// Names and values right at their fields' limits compile, and what they leave in the constant
// pool stays within what the loader takes (a value text shorter than 100 characters).
TEST(CompileLimits, NamesAndLiteralsAtTheirLimits) {
  // A 31-character name and a 98-character literal, 100 characters with its quotes, compile, while
  // the 32-character name and the 101-character literal in the table fail.
  CMyCompile c;
  const std::string name31 = "a" + std::string(30, 'b');
  const std::string text98(98, 'q');
  EXPECT_EQ(CompileText(c, "string " + name31 + "; " + name31 + " = '" + text98 + "';"), 0)
      << plat::ToUtf8(c.GetErrorText());
  for (const auto& entry : c.GetConstPool()) EXPECT_LT(entry.value.size(), 100u);
}

// Long number literals must never reach the pool as a constant the loader refuses.
TEST(CompileLimits, NumberLiteralsTheLoaderWouldRefuseFailTheCompile) {
  // A 100-digit integer and a 100-character double ("1." and 98 zeros) are both refused with the
  // literal-size code -1002.
  for (const std::string& source : {"int a; a = " + std::string(100, '1') + ";",
                                    "double d; d = 1." + std::string(98, '0') + ";"}) {
    CMyCompile c;
    EXPECT_EQ(CompileText(c, source), -1) << source;
    EXPECT_EQ(c.GetErrorCode(), -1002) << source;
  }
}

// An operand word addresses 4096 STR slots: one more fails the compile.
TEST(CompileLimits, StringSlotsEndAtWhatAnOperandAddresses) {
  // The fixed STR count is read from a trivial compile, so strings(4096 - fixed) fills the STR
  // slots exactly, and one more variable goes over.
  CMyCompile base;
  ASSERT_EQ(CompileText(base, "int a;"), 0);
  const int fixed = base.GetSlotCount(kMacroStr);
  auto strings = [](int n) {
    std::string s = "string s0";
    for (int i = 1; i < n; ++i) s += ", s" + std::to_string(i);
    return s + ";";
  };
  CMyCompile fits;
  EXPECT_EQ(CompileText(fits, strings(4096 - fixed)), 0) << plat::ToUtf8(fits.GetErrorText());
  EXPECT_EQ(fits.GetSlotCount(kMacroStr), 4096);
  CMyCompile over;
  EXPECT_EQ(CompileText(over, strings(4097 - fixed)), -1);
  EXPECT_EQ(over.GetErrorCode(), -1103);
  EXPECT_EQ(over.GetErrorText(), u"string型の変数と定数が多すぎます。(-1103)");
}

// Later SetError calls leave the first code and text in place; GetErrorText appends the code in
// parentheses, and a successful compile clears both.
TEST(CompileErrors, OnlyTheFirstErrorIsKeptAndCompileClearsIt) {
  CMyCompile c;
  c.SetError(-5, u"a");
  c.SetError(-6, u"b");
  EXPECT_EQ(c.GetErrorCode(), -5);
  EXPECT_EQ(c.GetErrorText(), u"a(-5)");
  EXPECT_EQ(CompileText(c, "int a;"), 0);
  EXPECT_EQ(c.GetErrorCode(), 0);
  EXPECT_TRUE(c.GetErrorText().empty());
}

TEST(CompileErrors, MissingRightValueFailsWithoutCode) {
  CMyCompile c;
  EXPECT_EQ(CompileText(c, "int a;\nif (a = ) { }"), -1);
  EXPECT_EQ(c.GetErrorCode(), 0);
  EXPECT_EQ(c.GetErrorLine(), 2);
}

}  // namespace
