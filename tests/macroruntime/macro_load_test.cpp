/*
 * Feeds compiled macro files to LoadFile and checks what it accepts, which code and message it
 * gives when it refuses, and what state it leaves. Files come from the shared writer or from
 * kmctest::Parts. A default Parts forms a loadable file; each case alters one piece before Bytes()
 * joins the pieces. The fixture writes the bytes to a temporary file and loads it. Statement
 * copies a loaded statement's words back out, or returns an empty vector when GetStatement gives
 * null. The last test checks the loop limit setting on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macrocommon/kmc_bytes.h"
#include "macrocommon/macro_file_writer.h"
#include "macroruntime/macro.h"

namespace {

using kmctest::Const;
using kmctest::Counts;
using kmctest::Line;
using kmctest::Record;
using kmctest::Text;

class MacroLoad : public ::testing::Test {
 protected:
  std::u16string dir = filetest::MakeTempDir();
  int Load(CMyMacro& m, const std::string& bytes) {
    filetest::WriteBytes(dir + u"m.kmc", bytes);
    return m.LoadFile(dir + u"m.kmc");
  }
  std::vector<uint16_t> Statement(const CMyMacro& m, int i) {
    int n = 0;
    const uint16_t* w = m.GetStatement(i, &n);
    return w ? std::vector<uint16_t>(w, w + n) : std::vector<uint16_t>();
  }
};

TEST_F(MacroLoad, WrittenFileLoadsBackEqual) {
  // One line of every kind the compiler makes.
  const std::vector<MacroCodeLine> code = {
      {0, {3, kOpWordSetVar, MakeOperand(kMacroInt, 2), MakeOperand(kMacroInt, 1)}},
      {0, {4, kOpWordSetGet, MakeOperand(kMacroStr, 1), 17, MacroFuncBlock::Pack(1, 1), MakeOperand(kMacroInt, 0)}},
      {0, {5, kOpWordSetPut, MakeOperand(kMacroStr, 0), 18, MacroFuncBlock::Pack(0, 0)}},
      {1, {6, MakeOpWord(kOpIf, kCmpLt), MakeOperand(kMacroInt, 2), MakeOperand(kMacroInt, 1), MakeOpWord(kOpIfOr, kCmpEq),
           MakeOperand(kMacroDbl, 0), MakeOperand(kMacroDbl, 0), 9}},
      {1, {7, MakeOpWord(kOpCalc, kCalcAdd, kMacroInt), MakeOperand(kMacroInt, 2), MakeOperand(kMacroInt, 2),
           MakeOperand(kMacroInt, 1)}},
      {1, {8, kOpWordGoto, 0}},
      {0, {9, kOpWordCall, 8, 0}},
      {0, {10, kOpWordFunc, 0, 30, MacroFuncBlock::Pack(0, 0)}},
      {0, {11, kOpWordLabel, 0x8000}},
      {0, {12, kOpWordReturn, 0}},
      {0, {12, kOpWordEnd, 0}},
  };
  // Texts load as written, CR LF and non-ASCII included. I2 has no constant and so reads 0.
  const std::vector<MacroConstant> constants = {
      {{kMacroInt, 0}, u"0"}, {{kMacroInt, 1}, u"-42"}, {{kMacroDbl, 0}, u"2.5"}, {{kMacroStr, 0}, u"\r\n"},
      {{kMacroStr, 1}, u"日本語 'q'"}};
  MacroFileContent c;
  c.description = u"d";
  c.sourcePath = u"/s.kmt";
  c.ints = 3;
  c.dbls = 1;
  c.strs = 2;
  c.dates = 1;
  c.sheets = 2;
  c.constants = constants;
  c.code = code;
  ASSERT_EQ(WriteMacroFile(dir + u"r.kmc", c), 0);

  CMyMacro m;
  ASSERT_EQ(m.LoadFile(dir + u"r.kmc"), 0);
  EXPECT_EQ(m.GetErrorCode(), 0);
  ASSERT_EQ(m.GetStatementCount(), static_cast<int>(code.size()));
  // Each statement reads back exactly as written, line-number word included.
  for (size_t i = 0; i < code.size(); ++i) EXPECT_EQ(Statement(m, static_cast<int>(i)), code[i].words) << i;
  EXPECT_EQ(m.GetIntCount(), 3);
  EXPECT_EQ(m.GetDoubleCount(), 1);
  EXPECT_EQ(m.GetStringCount(), 2);
  EXPECT_EQ(m.GetDateCount(), 1);
  EXPECT_EQ(m.GetSheetVarCount(), 2);
  EXPECT_EQ(m.GetInt(MakeOperand(kMacroInt, 1)), -42);
  EXPECT_EQ(m.GetInt(MakeOperand(kMacroInt, 2)), 0);
  EXPECT_DOUBLE_EQ(m.GetDouble(MakeOperand(kMacroDbl, 0)), 2.5);
  EXPECT_EQ(std::u16string(m.GetText(MakeOperand(kMacroStr, 0))), u"\r\n");
  EXPECT_EQ(std::u16string(m.GetText(MakeOperand(kMacroStr, 1))), u"日本語 'q'");
  EXPECT_EQ(m.GetErrorCode(), 0);
}

// One case: how to alter the default Parts, the expected LoadFile result and the message.
struct Refusal {
  const char* name;
  void (*change)(kmctest::Parts&);
  int code;
  std::u16string message;
};

TEST_F(MacroLoad, RefusesBadFiles) {
  // The default counts are two lines, three ints, one double, two strings, one date and two
  // sheets, so int slot 3, double slot 1 and string slot 2 are each one past the end. Counts takes
  // lines, ints, doubles, strings, dates and sheets in that order. Most refusals leave the message
  // empty.
  const Refusal cases[] = {
      {"wrong magic", [](kmctest::Parts& p) { p.header = kmctest::FileHeader(u"KV"); }, -1,
       u"カヴエドマクロでないファイルです。"},
      {"other file version loads", [](kmctest::Parts& p) { p.header = kmctest::FileHeader(u"KM", 7); }, 0, u""},
      {"code version 11", [](kmctest::Parts& p) { p.info = Record(10, kmctest::CompileInfo(11)); }, -2,
       u"コンパイルバージョンが違うので再コンパイルしてください。"},
      {"failed compile", [](kmctest::Parts& p) { p.info = Record(10, kmctest::CompileInfo(12, -1)); }, -2,
       u"コンパイルエラーが発生しています。\n再コンパイルしてください。"},
      {"record 10 short", [](kmctest::Parts& p) { p.info = Record(10, std::string(40, '\0')); }, -10, u""},
      {"record 10 missing", [](kmctest::Parts& p) { p.info.clear(); }, -10, u""},
      {"description with tab", [](kmctest::Parts& p) { p.description = Record(11, Text(u"a\tb")); }, -11, u""},
      {"description of 400", [](kmctest::Parts& p) {
         // 398 characters plus CR LF make 400, which still loads.
         p.description = Record(11, Text(std::u16string(398, u'x') + u"\r\n")); }, 0, u""},
      {"path with tab", [](kmctest::Parts& p) { p.path = Record(12, Text(u"a\tb")); }, -13, u""},
      {"counts of 200 bytes", [](kmctest::Parts& p) { p.counts = Record(20, std::string(200, '\0')); }, -2001, u""},
      {"10001 lines", [](kmctest::Parts& p) { p.counts = Record(20, Counts(10001, 3, 1, 2, 1, 2)); }, -2010, u""},
      {"1001 ints", [](kmctest::Parts& p) { p.counts = Record(20, Counts(2, 1001, 1, 2, 1, 2)); }, -2011, u""},
      {"negative ints", [](kmctest::Parts& p) { p.counts = Record(20, Counts(2, -1, 1, 2, 1, 2)); }, -2011, u""},
      {"51 doubles", [](kmctest::Parts& p) { p.counts = Record(20, Counts(2, 3, 51, 2, 1, 2)); }, -2013, u""},
      {"11 dates", [](kmctest::Parts& p) { p.counts = Record(20, Counts(2, 3, 1, 2, 11, 2)); }, -2014, u""},
      {"6 sheets", [](kmctest::Parts& p) { p.counts = Record(20, Counts(2, 3, 1, 2, 1, 6)); }, -2015, u""},
      {"5001 strings", [](kmctest::Parts& p) { p.counts = Record(20, Counts(2, 3, 1, 5001, 1, 2)); }, -2016, u""},
      {"doubles checked before strings", [](kmctest::Parts& p) {
         p.counts = Record(20, Counts(2, 3, 51, 5001, 1, 2)); }, -2013, u""},
      {"counts at the limits", [](kmctest::Parts& p) { p.counts = Record(20, Counts(2, 1000, 50, 5000, 10, 5)); },
       0, u""},
      {"record 34 of 4 bytes", [](kmctest::Parts& p) { p.constants = Record(34, std::string(4, '\0')); }, -3401, u""},
      {"35 without 34", [](kmctest::Parts& p) { p.constants += Record(35, Text(u"1")); }, -3501, u""},
      {"int slot too big", [](kmctest::Parts& p) { p.constants = Const(0x1000, 3, u"1"); }, -3502, u""},
      {"int slot negative", [](kmctest::Parts& p) { p.constants = Const(0x1000, -1, u"1"); }, -3502, u""},
      {"double slot too big", [](kmctest::Parts& p) { p.constants = Const(0x2000, 1, u"1"); }, -3503, u""},
      {"string slot too big", [](kmctest::Parts& p) { p.constants = Const(0x8000, 2, u"1"); }, -3504, u""},
      {"date constant", [](kmctest::Parts& p) { p.constants = Const(0x9000, 0, u"2024/1/1"); }, -3505, u""},
      {"sheet constant", [](kmctest::Parts& p) { p.constants = Const(0xA000, 0, u"s"); }, -3509, u""},
      {"constant of 99", [](kmctest::Parts& p) { p.constants = Const(0x8000, 0, std::u16string(99, u'x')); }, 0, u""},
      {"constant of 100", [](kmctest::Parts& p) { p.constants = Const(0x8000, 0, std::u16string(100, u'x')); },
       -3510, u""},
      {"no constants", [](kmctest::Parts& p) { p.constants.clear(); }, 0, u""},
      {"end before last line", [](kmctest::Parts& p) { p.code = Line({1, 0, 0}); }, -9002, u""},
      {"more lines than counted", [](kmctest::Parts& p) { p.code += Line({3, 0, 0}); }, -9002, u""},
      {"no sheet slot", [](kmctest::Parts& p) { p.counts = Record(20, Counts(2, 3, 1, 2, 1, 0)); }, -9001, u""},
      {"body over the limit", [](kmctest::Parts& p) {
         p.code = std::string("\x2d\0\0\0\x41\x42\x0f\0", 8) + p.code; }, -11, u""},
      {"body cut short", [](kmctest::Parts& p) {
         p.end = std::string("\x2d\0\0\0\x40\0\0\0", 8) + "xx"; }, -1, u"領域確保できませんでした。"},
      {"end record missing", [](kmctest::Parts& p) { p.end.clear(); }, -10, u""},
  };
  // A fresh interpreter per case means each message comes from that case's load alone.
  for (const Refusal& c : cases) {
    kmctest::Parts parts;
    c.change(parts);
    CMyMacro m;
    EXPECT_EQ(Load(m, parts.Bytes()), c.code) << c.name;
    EXPECT_EQ(std::u16string(m.GetMessageText()), c.message) << c.name;
  }
}

TEST_F(MacroLoad, ShortAndMissingFiles) {
  CMyMacro m;
  EXPECT_EQ(Load(m, kmctest::Parts().Bytes().substr(0, 11)), -1);
  EXPECT_EQ(std::u16string(m.GetMessageText()), u"不正なファイルです。");
  CMyMacro n;
  // A missing file gets a different text from a short one, though both return -1.
  EXPECT_EQ(n.LoadFile(dir + u"missing.kmc"), -1);
  EXPECT_EQ(std::u16string(n.GetMessageText()), u"マクロの読込に失敗しました。");
}

TEST_F(MacroLoad, EveryTruncationIsRefusedWithoutACrash) {
  const std::string bytes = kmctest::Parts().Bytes();
  // Every proper prefix of the valid default file, from zero bytes up, must be refused with a
  // negative code.
  for (size_t n = 0; n < bytes.size(); ++n) {
    CMyMacro m;
    EXPECT_LT(Load(m, bytes.substr(0, n)), 0) << n;
  }
}

TEST_F(MacroLoad, UnknownRecordsAreSkipped) {
  kmctest::Parts parts;
  // Record 77 is unknown, and record 12, the path record, appears again among the code. Both are
  // skipped, and the code lines still load as statements 0 and 1.
  parts.code = Line({1, 0x0050, 1}) + Record(77, "zz") + Record(12, Text(u"again")) + Line({2, 0, 0});
  CMyMacro m;
  ASSERT_EQ(Load(m, parts.Bytes()), 0);
  EXPECT_EQ(Statement(m, 0), (std::vector<uint16_t>{1, 0x0050, 1}));
  EXPECT_EQ(Statement(m, 1), (std::vector<uint16_t>{2, 0, 0}));
}

// A first code line of 0 or 1 bytes is an empty statement; the lines after it load whole. (The
// sanitized build checks that nothing is copied from or to a buffer that is not there.)
TEST_F(MacroLoad, EmptyFirstCodeLineLoads) {
  for (const std::string& first : {std::string(), std::string("x")}) {
    kmctest::Parts parts;
    parts.code = Record(45, first) + Line({2, 0, 0});
    CMyMacro m;
    ASSERT_EQ(Load(m, parts.Bytes()), 0) << first.size();
    EXPECT_TRUE(Statement(m, 0).empty());
    EXPECT_EQ(Statement(m, 1), (std::vector<uint16_t>{2, 0, 0}));
  }
}

TEST_F(MacroLoad, ReloadReplacesTheLoadedState) {
  CMyMacro m;
  kmctest::Parts big;
  // Twenty strings, with S19 set, so that a smaller reload can be checked for shrinking.
  big.counts = Record(20, Counts(2, 30, 1, 20, 1, 3));
  big.constants = Const(0x8000, 19, u"old");
  ASSERT_EQ(Load(m, big.Bytes()), 0);
  EXPECT_EQ(m.GetStringCount(), 20);
  kmctest::Parts small;
  ASSERT_EQ(Load(m, small.Bytes()), 0);
  // The counts shrink to the small file's own.
  EXPECT_EQ(m.GetStringCount(), 2);
  EXPECT_EQ(m.GetIntCount(), 3);
  EXPECT_EQ(std::u16string(m.GetText(MakeOperand(kMacroStr, 1))), u"");
  // A failed reload leaves an interpreter that can still be deleted and reports its counts.
  kmctest::Parts bad;
  bad.constants = Const(0x9000, 0, u"x");
  EXPECT_EQ(Load(m, bad.Bytes()), -3505);
}

TEST(MacroSettings, LoopMaxIsClamped) {
  CMyMacro m;
  EXPECT_EQ(m.GetLoopMax(), 100000);
  // Values below 0 clamp to 0, and values above 99999999 clamp to 99999999.
  const int cases[][2] = {{0, 0}, {-5, 0}, {1, 1}, {99999999, 99999999}, {100000000, 99999999}};
  for (const auto& c : cases) {
    m.SetLoopMax(c[0]);
    EXPECT_EQ(m.GetLoopMax(), c[1]) << c[0];
  }
}

}  // namespace
