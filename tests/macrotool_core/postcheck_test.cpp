// The post-check over compiled code: sources whose constants break a built-in's rules fail with
// the rule's message; variables and values in range pass.
#include <gtest/gtest.h>

#include "compile_fixture.h"
#include "macrocommon/macro_code.h"

namespace {

// The first failing line's message, "" when every line passes, "<compile>" when it did not compile.
std::string FirstFailure(const std::string& source) {
  // FirstFailure compiles the source and stops at the first code line that CheckCodeLine rejects.
  // It skips each line's first word so the check sees the line from the opcode word on, which is
  // the layout the hand-built LineCase words use. A compile failure yields "<compile>", which no
  // case expects, so a source that stops compiling fails its case.
  CMyCompile c;
  if (CompileText(c, source) != 0) return "<compile>";
  for (const MacroCodeLine& line : c.GetCodeLines()) {
    // The count drops one word to match the skipped first word. A nonzero result ends the loop at
    // once, so only the first failing line's error text is returned.
    if (c.CheckCodeLine(line.words.data() + 1, static_cast<int>(line.words.size()) - 1) != 0) {
      return plat::ToUtf8(c.GetErrorText());
    }
  }
  return "";
}

// These messages are shared by many cases. They are compared with the UTF-8 form of GetErrorText,
// so they are written here as UTF-8 bytes.
const char kRange[] = "範囲外の値が指定されています。";
const char kData[] = "型が不正なデータが指定されています。";
const char kType[] = "型が不正です。";

// An empty message means every line of the compiled source passes the check.
struct SourceCase {
  const char* source;
  const char* message;
};

// Only constants are range-checked: a variable argument (r, k) passes. A double constant is judged
// by its integer part, so 1.9 counts as 1 for cell_keisen, where 3 passes and 4 and -1 fail. For
// cell, row 0 and column 1001 fail while 500000 and 1000 pass. For get_cell_text the third
// argument 3 fails but 9 passes. For input, a 50-character prompt passes and a 51-character one
// fails with its own message.
TEST(PostCheck, SourcesAgainstTheRulesOfTheirBuiltins) {
  const SourceCase cases[] = {
      {"string t; cell(0, 1) = t;", kRange},
      {"string t; int r; cell(r, 1) = t;", ""},
      {"string t; cell(500000, 1000) = t;", ""},
      {"string t; cell(1, 1001) = t;", kRange},
      {"cell_back_color(1, 1) = \"red\";", kData},
      {"string s; cell_back_color(1, 1) = s;", ""},
      {"cell_keisen(1, 1) = 3;", ""},
      {"cell_keisen(1, 1) = 4;", kRange},
      {"cell_keisen(1, 1) = -1;", kRange},
      {"cell_keisen(1, 1) = 1.9;", ""},   // the integer part counts
      {"int k; k = cell_keisen(1, 1);", ""},  // a returned value is never range-checked
      {"sheet s; s = \"Sheet1\";", ""},
      {"sheet s; sheet u; s = u;", kType},
      {"int a; date d; a = d;", kType},
      {"date d; int a; d = a;", kType},
      {"date d; d = \"2020/01/01\";", ""},
      {"string t; t = get_cell_text(1, 1, 3);", kRange},
      {"string t; t = get_cell_text(1, 1, 9);", ""},
      {"string t; t = get_cell_text(1, 1);", ""},
      {"string t; int k; t = get_cell_text(1, 1, k);", ""},  // a variable counts as 0
      {"double x; x = round(x, 4, 1);", ""},
      {"double x; x = round(x, 5, 1);", kRange},
      {"double x; x = round(x, 4, -2);", kRange},
      {"int a; a = get_db_para(5);", ""},
      {"int a; a = get_db_para(4);", kRange},
      {"int a; a = RGB(255, 0, 0);", ""},
      {"int a; a = RGB(256, 0, 0);", kRange},
      {"date d; d = inc_day(d, 999);", ""},
      {"date d; d = inc_day(d, -1000);", kRange},
      {"date d; int a; d = inc_day(a, 1);", kType},
      {"int y; date d; y = get_year(d);", ""},
      {"int y; int n; y = get_year(n);", kType},
      {"ins_row(0);", kRange},
      {"ins_row(\"1\");", ""},
      {"ins_row(\"x\");", kData},
      {"string s; s = input(\"12345678901234567890123456789012345678901234567890\", 50, s);", ""},
      {"string s; s = input(\"123456789012345678901234567890123456789012345678901\", 50, s);",
       "コンストの指定が不正です。"},
      {"string s; s = input(\"a\", 51, s);", kRange},
  };
  // Streaming the source into the failure output shows which case broke.
  for (const SourceCase& c : cases) EXPECT_EQ(FirstFailure(c.source), c.message) << c.source;
}

// Lines built by hand: the guards that compiled code never meets.
struct LineCase {
  const char* what;
  // The words start at the opcode word: the first word of a compiled MacroCodeLine is left out,
  // just as FirstFailure skips it.
  std::vector<uint16_t> words;  // from the opcode word on
  // A result of -1 with an empty message is a silent refusal: the guard fails without setting any
  // text.
  int result;
  const char* message;
};

TEST(PostCheck, LinesTooShortOrMalformed) {
  // 3 and 200 are the function ids of cell and inc_day in the builtin table checked in
  // symbols_test.
  const uint16_t cell = 3, inc = 200;
  // MakeOperand builds the operand word for slot 1 of the int and the string type.
  const uint16_t i1 = MakeOperand(kMacroInt, 1), s1 = MakeOperand(kMacroStr, 1);
  const LineCase cases[] = {
      {"no words", {}, -1, ""},
      {"SET without destination", {kOpWordSetVar}, -1, ""},
      {"SET /1 without source", {kOpWordSetVar, i1}, -1, ""},
      {"SET /2 without block", {kOpWordSetGet, s1}, -1, ""},
      {"block shorter than its count", {kOpWordSetGet, s1, cell, 2, i1}, -1, ""},
      {"ten arguments", {kOpWordFunc, 0, 1, 10, i1, i1, i1, i1, i1, i1, i1, i1, i1, i1}, -1, "引数の指定が多すぎます。"},
      {"required argument absent", {kOpWordSetPut, s1, cell, 1, i1}, -1, "PG不正。チェックの場所が不正です。"},
      {"destination of no type", {kOpWordSetVar, 0, i1}, -1, "存在しない型です。"},
      {"GOTO without target", {kOpWordGoto}, -1, ""},
      {"LABEL", {kOpWordLabel, 0x8000}, 0, ""},
      {"END", {kOpWordEnd}, 0, ""},
      {"unknown function", {kOpWordFunc, 0, 999, 1, MakeOperand(kMacroDate, 1)}, 0, ""},
      {"date function on a sheet", {kOpWordSetGet, MakeOperand(kMacroDate, 1), inc, 2, MakeOperand(kMacroSheet, 1), i1},
       -1, "型が不正です。"},
  };
  // One compiler serves every case. The expectations rely on each call leaving the error text
  // empty unless it sets one, because an earlier case that set a message comes before later cases
  // that expect "".
  CMyCompile c;
  for (const LineCase& lc : cases) {
    int rc = c.CheckCodeLine(lc.words.data(), static_cast<int>(lc.words.size()));
    EXPECT_EQ(rc, lc.result) << lc.what;
    EXPECT_EQ(plat::ToUtf8(c.GetErrorText()), lc.message) << lc.what;
  }
}

// A sheet-qualified call puts a sheet slot into the block's count. If that slot were counted as an
// argument, s.cell(1, 1) would look like three arguments, so every line must check as 0.
TEST(PostCheck, SheetSlotInTheCountIsNotAnArgument) {
  CMyCompile c;
  ASSERT_EQ(CompileText(c, "sheet s; string t; s.cell(1, 1) = t;"), 0);
  for (const MacroCodeLine& line : c.GetCodeLines()) {
    EXPECT_EQ(c.CheckCodeLine(line.words.data() + 1, static_cast<int>(line.words.size()) - 1), 0);
  }
}

}  // namespace
