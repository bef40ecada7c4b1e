/*
 * Checks the text the code view gives for compiled lines. Whole sources are compiled through the
 * fixture's CompileText and each line's data column is compared with expected text, while
 * hand-built word arrays drive FormatCodeLine directly through its cut-short and unknown cases.
 * MakeRow turns one MacroCodeLine into the row columns: index, source line, word count, hex words
 * and text. The first stored word of a line is its source line number, which MakeRow passes over,
 * giving FormatCodeLine the words from the opcode on. ConstPoolLines formats each constant pool
 * entry as one text line.
 */
#include "macrotool/core/code_view.h"

#include <gtest/gtest.h>

#include "compile_fixture.h"
#include "platform/base/number.h"

namespace {

// Collects only the formatted text of each compiled line, passing MakeRow the line's index so the
// result lines up one to one with GetCodeLines.
std::vector<std::u16string> DataColumn(const CMyCompile& c) {
  std::vector<std::u16string> out;
  const auto& lines = c.GetCodeLines();
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) out.push_back(codeview::MakeRow(i, lines[i]).data);
  return out;
}

// One source and the data column expected for all of its compiled lines, END included; name only
// labels the trace.
struct ViewCase {
  const char* name;
  const char* source;
  std::vector<std::u16string> data;
};

// Operands print as (TYPE)slot plus padding, using the slot the compiler assigned, so these texts
// also pin slot allocation: the first int declared shows as (INT)2 and the first string as (STR)1,
// since lower slots hold the reset's fixed values.
const ViewCase kViewCases[] = {
    {"sheet-qualified get, put and a command",
     "sheet s; string v; v = s.cell(1, 2); s.cell(3, 4) = v; ins_row(5);",
     {u"SET(HEN<=FUNC)  (STR)2   ← sheet(1).cell((INT)2  (INT)3  )",
      u"SET(HEN<=HEN)  (STR)1   ← (STR)2  ",
      u"SET(FUNC<=HEN)  sheet(1).cell((INT)4  (INT)5  ) ← (STR)1  ",
      u"FUNC ins_row((INT)6  )",
      u"END"}},
    {"user function: goto, label, calc, returns and a call with its result",
     "int add(int a, int b) {\n  return a + b;\n}\nint r;\nr = add(1, 2);",
     {u"GOTO(5)",
      u"LABEL(32769)",
      u"CALC (INT)4   = (INT)2   ＋ (INT)3  ",
      u"RETURN (INT)4  ",
      u"RETURN ",
      u"LABEL(32768)",
      u"SET(HEN<=HEN)  (INT)2   ← (INT)6  ",
      u"SET(HEN<=HEN)  (INT)3   ← (INT)7  ",
      u"CALL(1) RET:(INT)8  ",
      u"SET(HEN<=HEN)  (INT)5   ← (INT)8  ",
      u"END"}},
    {"five comparisons with and/or connectors",
     "int a; if (a = 1 and a < 2 || a > 3 && a <= 4 or a != 5) { }",
     {u"IF (INT)2   ＝ (INT)3   and (INT)2   ＜ (INT)4   or (INT)2   ＞ (INT)5   and (INT)2   ≦ (INT)6  "
      u" or (INT)2   ＜＞ (INT)7   ELSE GOTO(1)",
      u"LABEL(32768)",
      u"END"}},
    {"dates, nested built-ins and a call without arguments",
     "date d; int n; d = inc_day(get_today(), n + 1);",
     {u"SET(HEN<=FUNC)  (DATE)2   ← get_today()",
      u"CALC (INT)3   = (INT)2   ＋ (INT)4  ",
      u"SET(HEN<=FUNC)  (DATE)1   ← inc_day((DATE)2  (INT)3  )",
      u"SET(HEN<=HEN)  (DATE)0   ← (DATE)1  ",
      u"END"}},
};

// Each case gets a fresh compiler so slots and labels start from the reset state; a failing
// compile ends the whole test and prints the compiler's message.
TEST(CodeViewTest, CompiledLinesReadAsText) {
  for (const ViewCase& k : kViewCases) {
    SCOPED_TRACE(k.name);
    CMyCompile c;
    ASSERT_EQ(CompileText(c, k.source), 0) << plat::ToUtf8(c.GetErrorText());
    EXPECT_EQ(DataColumn(c), k.data);
  }
}

// Only the first three lines are compared exactly: the product lands in a DBL slot, the sum in an
// INT slot, and that INT is then set into z's DBL slot.
TEST(CodeViewTest, DblCalcAndOperatorsReadAsText) {
  CMyCompile c;
  ASSERT_EQ(CompileText(c, "double x, z; int y; z = x * y + 1.5; y = y - 1; y = y / 2; y = y % 3;"), 0)
      << plat::ToUtf8(c.GetErrorText());
  const std::vector<std::u16string> data = DataColumn(c);
  ASSERT_GE(data.size(), 3u);
  EXPECT_EQ(data[0], u"CALC (DBL)2   = (DBL)0   ＊ (INT)2  ");
  EXPECT_EQ(data[1], u"CALC (INT)3   = (DBL)2   ＋ (DBL)3  ");
  EXPECT_EQ(data[2], u"SET(HEN<=HEN)  (DBL)1   ← (INT)3  ");
  // The remaining operators are found by their full-width signs with a space on each side,
  // subtraction being U+2015.
  bool sub = false, div = false, mod = false;
  for (const auto& d : data) {
    sub = sub || d.find(u" \u2015 ") != std::u16string::npos;
    div = div || d.find(u" ／ ") != std::u16string::npos;
    mod = mod || d.find(u" ％ ") != std::u16string::npos;
  }
  EXPECT_TRUE(sub && div && mod);
}

// For the first line, no is its index, lineNo the first stored word and dataMax the count of all
// words including that first one.
TEST(CodeViewTest, RowColumnsAndConstantPool) {
  CMyCompile c;
  ASSERT_EQ(CompileText(c, "string s; double d; s = \"あ\"; d = 1.5;"), 0) << plat::ToUtf8(c.GetErrorText());
  const auto& lines = c.GetCodeLines();
  ASSERT_FALSE(lines.empty());
  const CodeViewRow row = codeview::MakeRow(0, lines[0]);
  EXPECT_EQ(row.no, u"0");
  EXPECT_EQ(row.lineNo, plat::Format("%d", lines[0].words[0]));
  EXPECT_EQ(row.dataMax, plat::Format("%d", static_cast<int>(lines[0].words.size())));

  // The pool also holds the reset's fixed constants, so only the presence of the two literals is
  // checked, not their positions.
  const std::vector<std::u16string> pool = codeview::ConstPoolLines(c.GetConstPool());
  ASSERT_EQ(pool.size(), c.GetConstPool().size());
  bool str = false, dbl = false;
  for (const auto& p : pool) {
    str = str || p.find(u"(STR) : あ") != std::u16string::npos;
    dbl = dbl || p.find(u"(DBL) : 1.5") != std::u16string::npos;
  }
  EXPECT_TRUE(str);
  EXPECT_TRUE(dbl);
}

// INT, DBL, STR, DATE and SHEET have names, while void and an unknown type such as 0x3000 both
// print #ETC#. The slot is right-aligned in three columns, so 3 gives "  3" and 12 gives " 12",
// followed by the stored value.
TEST(CodeViewTest, ConstantLineFormatAndTypeNames) {
  const MacroConstant pool[] = {{{kMacroInt, 3}, u"7"},     {{kMacroDbl, 12}, u"0.5"}, {{kMacroStr, 0}, u"x"},
                                {{kMacroDate, 1}, u"d"},    {{kMacroSheet, 2}, u"s"},  {{0x3000, 4}, u"?"},
                                {{kMacroVoid, 5}, u"v"}};
  EXPECT_EQ(codeview::ConstPoolLines(pool),
            (std::vector<std::u16string>{u"  3(INT) : 7", u" 12(DBL) : 0.5", u"  0(STR) : x", u"  1(DATE) : d",
                                         u"  2(SHEET) : s", u"  4(#ETC#) : ?", u"  5(#ETC#) : v"}));
}

// A hand-built word array and the exact text FormatCodeLine must give for it.
struct LineCase {
  const char* name;
  Words words;  // from the opcode word on
  std::u16string text;
};

// A missing operand or target turns the whole line into #ERR# instead of a partial text. An
// unknown opcode, comparison, operator, type or built-in id still prints, with #ETC# in place of
// the name.
const LineCase kLineCases[] = {
    {"no words", {}, u"#ERR#"},
    {"END", {0x0000}, u"END"},
    {"SYS", {0x0010}, u"SYS"},
    {"unknown opcode", {0x00F0, 1, 2}, u"#ETC#"},
    {"SET of another sub-kind", {0x0024, 0x1001}, u"SET(その他)"},
    {"SET variable missing its source", {0x0021, 0x1001}, u"#ERR#"},
    {"SET get with too few arguments", {0x0022, 0x8001, 3, 2, 0x1002}, u"#ERR#"},
    {"SET put missing its call", {0x0023, 0x8001}, u"#ERR#"},
    {"void operand and unknown type", {0x0021, 0x0000, 0x3005}, u"SET(HEN<=HEN)  (VOID)0   ← (#ETC#)5  "},
    {"unknown built-in id keeps its operands", {0x0080, 0, 304, 201, 0x1001},
     u"FUNC sheet(2).#ETC#((INT)1  )"},
    {"id bits above 11 are ignored", {0x0080, 0, 0x7003, 2, 0x1001, 0x1002}, u"FUNC cell((INT)1  (INT)2  )"},
    {"unknown comparison", {0x0036, 0x1001, 0x1002, 4}, u"IF (INT)1   #ETC# (INT)2   ELSE GOTO(4)"},
    {"IF missing its target", {0x0031, 0x1001, 0x1002}, u"#ERR#"},
    {"IF connector cut short", {0x0031, 0x1001, 0x1002, 0x0041, 0x1001, 9}, u"#ERR#"},
    {"GOTO of any other sub-kind", {0x0052, 9}, u"GOTO(9)"},
    {"CALL without return operand", {0x0051, 65535}, u"CALL(65535)"},
    {"LABEL missing its number", {0x0060}, u"#ERR#"},
    {"unknown calc operator", {0x1076, 0x1001, 0x1002, 0x1003}, u"CALC (INT)1   = (INT)2   #ETC# (INT)3  "},
    {"CALC missing its right operand", {0x1071, 0x1001, 0x1002}, u"#ERR#"},
    {"RETURN with word 0", {0x00C0, 0}, u"RETURN "},
    {"RETURN missing its word", {0x00C0}, u"#ERR#"},
};

// An empty Words gives a count of 0, which must come back as #ERR# without the buffer being read.
TEST(CodeViewTest, HandBuiltLines) {
  for (const LineCase& k : kLineCases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(codeview::FormatCodeLine(k.words.data(), static_cast<int>(k.words.size())), k.text);
  }
}

TEST(CodeViewTest, CountLimitsTheWordsRead) {
  // A longer buffer must not be read past the count the line gives.
  const uint16_t words[] = {0x0051, 3, 0x1004};
  // With a count of 2 the return operand is beyond reach, so the call prints without RET as if the
  // line ended there.
  EXPECT_EQ(codeview::FormatCodeLine(words, 2), u"CALL(3)");
  EXPECT_EQ(codeview::FormatCodeLine(words, 3), u"CALL(3) RET:(INT)4  ");
  // A negative count is answered with #ERR#.
  EXPECT_EQ(codeview::FormatCodeLine(words, -1), u"#ERR#");
}

// A line holding only its source line number has no opcode word, so its text is #ERR# while the
// other columns are still filled.
TEST(CodeViewTest, RowOfALineWithOnlyItsNumberAndTheHexColumn) {
  MacroCodeLine only;
  only.words = {12};
  CodeViewRow row = codeview::MakeRow(4, only);
  EXPECT_EQ(row.no, u"4");
  EXPECT_EQ(row.lineNo, u"12");
  EXPECT_EQ(row.dataMax, u"1");
  EXPECT_EQ(row.data, u"#ERR#");

  MacroCodeLine line;
  line.words = {0, 0x0030, 0x1001, 0xFFFF, 0x0005};
  row = codeview::MakeRow(0, line);
  // Every word is followed by a space: zero shows as 0000 and other words as 0X with at least two
  // uppercase hex digits.
  EXPECT_EQ(row.words, u"0000 0X30 0X1001 0XFFFF 0X05 ");
  // 0xFFFF as an operand has a top nibble with no type name and slot 4095 from its low 12 bits;
  // the comparison of opcode 0x0030 is unknown as well.
  EXPECT_EQ(row.data, u"IF (INT)1   #ETC# (#ETC#)4095   ELSE GOTO(5)");
}

}  // namespace
