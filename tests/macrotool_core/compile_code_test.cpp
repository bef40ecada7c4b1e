/*
 * Pins the exact words the compiler emits for small sources and the slot count it leaves for each
 * type. Each case is compiled through the fixture's CompileText, compared with CodeWords against
 * tables that start at the opcode, and checked with GetSlotCount for every type. A change to slot
 * allocation, label numbering or jump targets therefore shows up here. Further tests check the
 * source line stored with each code line and how literals are kept in the constant pool.
 */
#include <gtest/gtest.h>

#include "compile_fixture.h"

namespace {

// Expected total of code lines and slots per type; the reset alone leaves 2 INT, 1 STR and 1 sheet
// slot, as the empty source case shows.
struct Counts {
  int lines, ints, dbls, strs, dates, sheets;
};

struct CodeCase {
  const char* name;
  const char* source;
  std::vector<Words> code;
  Counts counts;
};

// Slots after a reset: INT 0 false, INT 1 true, STR 0 CRLF; so the first int is 0x1002.
const CodeCase kCodeCases[] = {
    {"while loop", "int i;\nwhile (i < 10) {\n  i = i + 1;\n}",
     {{0x0060, 0x8000},
      {0x0034, 0x1002, 0x1003, 5},
      {0x1071, 0x1004, 0x1002, 0x1005},
      {0x0021, 0x1002, 0x1004},
      {0x0050, 0},
      {0x0060, 0x8001},
      {0x0000}},
     {7, 6, 0, 1, 0, 1}},
    {"if else", "int a; if (a = 1) { a = 2; } else { a = 3; }",
     {{0x0031, 0x1002, 0x1003, 3},
      {0x0021, 0x1002, 0x1004},
      {0x0050, 5},
      {0x0060, 0x8000},
      {0x0021, 0x1002, 0x1005},
      {0x0060, 0x8001},
      {0x0000}},
     {7, 6, 0, 1, 0, 1}},
    {"else if chain with else",
     "int a; if (a = 1) { a = 2; } else if (a = 2) { a = 3; } else if (a = 3) { a = 4; } else { a = 5; }",
     {{0x0031, 0x1002, 0x1003, 3},
      {0x0021, 0x1002, 0x1004},
      {0x0050, 13},
      {0x0060, 0x8000},
      {0x0031, 0x1002, 0x1005, 7},
      {0x0021, 0x1002, 0x1006},
      {0x0050, 13},
      {0x0060, 0x8002},
      {0x0031, 0x1002, 0x1007, 11},
      {0x0021, 0x1002, 0x1008},
      {0x0050, 13},
      {0x0060, 0x8003},
      {0x0021, 0x1002, 0x1009},
      {0x0060, 0x8001},
      {0x0000}},
     {15, 10, 0, 1, 0, 1}},
    {"else if without else", "int a; if (a = 1) { a = 2; } else if (a <> 2) { a = 3; }",
     {{0x0031, 0x1002, 0x1003, 3},
      {0x0021, 0x1002, 0x1004},
      {0x0050, 7},
      {0x0060, 0x8000},
      {0x0039, 0x1002, 0x1005, 6},
      {0x0021, 0x1002, 0x1006},
      {0x0060, 0x8002},
      {0x0060, 0x8001},
      {0x0000}},
     {9, 7, 0, 1, 0, 1}},
    {"precedence t-u*v-w is t-((u*v)-w)", "int t, u, v, w, x; x = t - u * v - w;",
     {{0x1073, 0x1008, 0x1003, 0x1004},
      {0x1072, 0x1009, 0x1008, 0x1005},
      {0x1072, 0x1007, 0x1002, 0x1009},
      {0x0021, 0x1006, 0x1007},
      {0x0000}},
     {5, 10, 0, 1, 0, 1}},
    {"u*v+w and a left-to-right run", "int u, v, w, x; x = u * v + w; x = u - v - w;",
     {{0x1073, 0x1006, 0x1002, 0x1003},
      {0x1071, 0x1007, 0x1006, 0x1004},
      {0x0021, 0x1005, 0x1007},
      {0x1072, 0x1008, 0x1002, 0x1003},
      {0x1072, 0x1009, 0x1008, 0x1004},
      {0x0021, 0x1005, 0x1009},
      {0x0000}},
     {7, 10, 0, 1, 0, 1}},
    {"parenthesis", "int u, v, w, x; x = (u + v) * w;",
     {{0x1071, 0x1006, 0x1002, 0x1003},
      {0x0021, 0x1007, 0x1006},
      {0x1073, 0x1008, 0x1007, 0x1004},
      {0x0021, 0x1005, 0x1008},
      {0x0000}},
     {5, 9, 0, 1, 0, 1}},
    // The CALC type is that of the value before the operator: the product is DBL, the sum INT.
    {"mixed INT and DBL", "double x, z; int y; z = x * y + 1.5;",
     {{0x2073, 0x2002, 0x2000, 0x1002},
      {0x1071, 0x1003, 0x2002, 0x2003},
      {0x0021, 0x2001, 0x1003},
      {0x0000}},
     {4, 4, 4, 1, 0, 1}},
    {"user function with parameters and a call",
     "int add(int a, int b) {\n  return a + b;\n}\nint r;\nr = add(1, 2);",
     {{0x0050, 5},
      {0x0060, 0x8001},
      {0x1071, 0x1004, 0x1002, 0x1003},
      {0x00C0, 0x1004},
      {0x00C0, 0},
      {0x0060, 0x8000},
      {0x0021, 0x1002, 0x1006},
      {0x0021, 0x1003, 0x1007},
      {0x0051, 1, 0x1008},
      {0x0021, 0x1005, 0x1008},
      {0x0000}},
     {11, 9, 0, 1, 0, 1}},
    {"sheet-qualified built-ins", "sheet s; string v; v = s.cell(1, 2); s.cell(3, 4) = v; ins_row(5);",
     {{0x0022, 0x8002, 3, 102, 0x1002, 0x1003},
      {0x0021, 0x8001, 0x8002},
      {0x0023, 0x8001, 3, 102, 0x1004, 0x1005},
      {0x0080, 0, 22, 1, 0x1006},
      {0x0000}},
     {5, 7, 0, 3, 0, 2}},
    {"built-ins as arguments and a date", "date d; int n; d = inc_day(get_today(), n + 1);",
     {{0x0022, 0x9002, 211, 0},
      {0x1071, 0x1003, 0x1002, 0x1004},
      {0x0022, 0x9001, 200, 2, 0x9002, 0x1003},
      {0x0021, 0x9000, 0x9001},
      {0x0000}},
     {5, 5, 0, 1, 3, 1}},
    {"predefined constant", "int c; c = COLOR_RED;",
     {{0x0021, 0x1003, 0x1002}, {0x0000}},
     {2, 4, 0, 1, 0, 1}},
    {"declaration ending in an assignment", "int a, b = 5;",
     {{0x0021, 0x1003, 0x1004}, {0x0000}},
     {2, 5, 0, 1, 0, 1}},
    {"five comparisons", "int a; if (a = 1 and a < 2 || a > 3 && a <= 4 or a != 5) { }",
     {{0x0031, 0x1002, 0x1003, 0x0034, 0x1002, 0x1004, 0x0045, 0x1002, 0x1005, 0x0032, 0x1002, 0x1006,
       0x0049, 0x1002, 0x1007, 1},
      {0x0060, 0x8000},
      {0x0000}},
     {3, 8, 0, 1, 0, 1}},
    {"break leaves the innermost while", "int i; while (i < 3) { if (i = 1) { break; } }",
     {{0x0060, 0x8000},
      {0x0034, 0x1002, 0x1003, 6},
      {0x0031, 0x1002, 0x1004, 4},
      {0x0050, 6},
      {0x0060, 0x8002},
      {0x0050, 0},
      {0x0060, 0x8001},
      {0x0000}},
     {8, 5, 0, 1, 0, 1}},
    {"empty source", "", {{0x0000}}, {1, 2, 0, 1, 0, 1}},
};

// Lets gtest print a failing parameter by its case name instead of its raw bytes.
void PrintTo(const CodeCase& k, std::ostream* os) { *os << k.name; }

class CompileCode : public ::testing::TestWithParam<CodeCase> {};

// The line count includes END. Jump targets in the tables are indexes into this list: in the while
// case, IF's 5 points at the closing LABEL at index 5, and GOTO 0 points back at the opening
// LABEL.
TEST_P(CompileCode, EmitsExactWordsAndCounts) {
  const CodeCase& k = GetParam();
  CMyCompile c;
  ASSERT_EQ(CompileText(c, k.source), 0) << plat::ToUtf8(c.GetErrorText());
  EXPECT_EQ(c.GetErrorCode(), 0);
  EXPECT_EQ(CodeWords(c), k.code);
  EXPECT_EQ(static_cast<int>(c.GetCodeLines().size()), k.counts.lines);
  EXPECT_EQ(c.GetSlotCount(kMacroInt), k.counts.ints);
  EXPECT_EQ(c.GetSlotCount(kMacroDbl), k.counts.dbls);
  EXPECT_EQ(c.GetSlotCount(kMacroStr), k.counts.strs);
  EXPECT_EQ(c.GetSlotCount(kMacroDate), k.counts.dates);
  EXPECT_EQ(c.GetSlotCount(kMacroSheet), k.counts.sheets);
}

// The case name becomes the test name with every character that is not a letter or digit replaced
// by '_', since gtest accepts only such names. The cast to unsigned char keeps isalnum defined for
// bytes above 127.
INSTANTIATE_TEST_SUITE_P(Sources, CompileCode, ::testing::ValuesIn(kCodeCases),
                         [](const auto& info) {
                           std::string n;
                           for (char ch : std::string(info.param.name)) n += isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return n;
                         });

// Blank lines and breaks inside a statement don't shift the numbers. Both lines of a = a + 1 carry
// 3, where the statement starts, the loop's LABEL and IF carry 6, and its GOTO, closing LABEL and
// END carry 8, the line of the closing brace.
TEST(CompileLines, EveryLineCarriesTheLineOfItsStatementsFirstToken) {
  CMyCompile c;
  ASSERT_EQ(CompileText(c, "int a;\n\na =\n  a +\n  1;\nwhile (a < 3)\n{\n}"), 0);
  EXPECT_EQ(CodeLineNumbers(c), (std::vector<int>{3, 3, 6, 6, 8, 8, 8}));
  CMyCompile empty;
  ASSERT_EQ(CompileText(empty, "// nothing\n"), 0);
  EXPECT_EQ(CodeLineNumbers(empty), std::vector<int>{1});  // END of an empty source is line 1
}

// Entries 0 to 2 are the reset's constants, so the literals are entries 3 and 4. The string's \n
// escape is stored as CR LF in STR slot 2 (slot 0 is fixed and s takes slot 1), and the double
// keeps its written form with sign and trailing zero.
TEST(CompileLines, ConstantPoolHoldsLiteralsAsWritten) {
  CMyCompile c;
  ASSERT_EQ(CompileText(c, "string s; double d; s = 'a\\nb'; d = -0.50;"), 0);
  const auto& pool = c.GetConstPool();
  ASSERT_EQ(pool.size(), 5u);
  EXPECT_EQ(pool[3].slot.type, kMacroStr);
  EXPECT_EQ(pool[3].slot.slot, 2);
  EXPECT_EQ(pool[3].value, u"a\r\nb");
  EXPECT_EQ(pool[4].slot.type, kMacroDbl);
  EXPECT_EQ(pool[4].value, u"-0.50");
}

}  // namespace
