/*
 * Checks how the macro interpreter stores, reads, converts and prints values held in typed operand
 * slots, and which result and error code each bad read or write leaves. An operand pairs a kind
 * with a slot number through MakeOperand, and the fixture interpreter is loaded from a freshly
 * written compiled file and given a book of two sheets. Writes and Assign return a result code,
 * while reads report failure only through GetErrorCode. So the failure tests make the call first
 * and then read the code. Tests that need an untouched error code build their own interpreter
 * through the same Prepare.
 */
#include <gtest/gtest.h>

#include <string>

#include "macrocommon/kmc_bytes.h"
#include "macroruntime/macro.h"
#include "platform/base/prompt.h"

namespace {

// Slots 0 and 1 of each kind lie inside the loaded counts; slots past them are built inline by the
// failure tests so the out-of-range codes can be checked.
constexpr MacroOperand I0 = MakeOperand(kMacroInt, 0), I1 = MakeOperand(kMacroInt, 1);
constexpr MacroOperand D0 = MakeOperand(kMacroDbl, 0), D1 = MakeOperand(kMacroDbl, 1);
constexpr MacroOperand S0 = MakeOperand(kMacroStr, 0), S1 = MakeOperand(kMacroStr, 1);
constexpr MacroOperand T0 = MakeOperand(kMacroDate, 0), T1 = MakeOperand(kMacroDate, 1);
// The sheet operands use slots 1 and 2, both below the limit of 3 that AssignConverts uses to
// decide whether a destination can be printed.
constexpr MacroOperand H1 = MakeOperand(kMacroSheet, 1), H2 = MakeOperand(kMacroSheet, 2);

// An interpreter with 3 ints, 2 doubles, 2 strings, 2 dates and sheet slots 0..2, and a book of
// two sheets.
class MacroOperandTest : public ::testing::Test {
 protected:
  void SetUp() override { Prepare(m); }
  // Static so that tests needing a clean error code can give a fresh interpreter exactly the
  // fixture's file and sheets.
  static void Prepare(CMyMacro& m) {
    kmctest::Parts parts;
    parts.counts = kmctest::Record(20, kmctest::Counts(2, 3, 2, 2, 2, 3));
    parts.constants.clear();
    const std::u16string dir = filetest::MakeTempDir();
    filetest::WriteBytes(dir + u"o.kmc", parts.Bytes());
    ASSERT_EQ(m.LoadFile(dir + u"o.kmc"), 0);
    MacroSheetEntry a, b;
    a.name = u"Sheet1";
    b.name = u"売上";
    // Clearing first leaves the book with exactly these two sheets; the non-ASCII name is the one
    // SheetVariablesBindByExactName binds to.
    m.ClearSheets();
    m.AddSheet(a);
    m.AddSheet(b);
  }
  // Lets tests print operands of an interpreter other than the fixture's, such as the fresh one in
  // each AssignConverts case.
  static std::u16string Text(CMyMacro& x, MacroOperand op) { return x.GetText(op); }
  std::u16string Text(MacroOperand op) { return m.GetText(op); }
  CMyMacro m;
};

// Time fields default to zero, which TextForms shows leaves the time out of the printed date.
MacroDate Date(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  MacroDate date;
  date.year = y, date.month = mo, date.day = d, date.hour = h, date.minute = mi, date.second = s;
  return date;
}

// Doubles print with at most 15 significant digits and no trailing zeros, switching to E notation
// for very large or small values: 1/3 gives fifteen threes and 123456789012345678 rounds to
// 1.23456789012346E17.
TEST_F(MacroOperandTest, TextForms) {
  const struct {
    double v;
    const char16_t* text;
  } doubles[] = {{0.5, u"0.5"},       {-2.5, u"-2.5"},     {0.0, u"0"},       {1e20, u"1E20"},
                 {1.5e-7, u"1.5E-7"}, {1.0 / 3, u"0.333333333333333"},
                 {123456789012345678.0, u"1.23456789012346E17"}, {100, u"100"}};
  for (const auto& c : doubles) {
    m.SetDouble(D0, c.v);
    EXPECT_EQ(Text(D0), c.text) << c.v;
  }
  // Trailing zero time parts are dropped: no time at all when hour, minute and second are zero,
  // and seconds only when they are nonzero.
  m.SetDate(T0, Date(2024, 1, 5));
  EXPECT_EQ(Text(T0), u"2024/01/05");
  m.SetDate(T0, Date(2024, 1, 5, 9, 30));
  EXPECT_EQ(Text(T0), u"2024/01/05 09:30");
  m.SetDate(T0, Date(2024, 1, 5, 9, 30, 15));
  EXPECT_EQ(Text(T0), u"2024/01/05 09:30:15");
  m.SetInt(I0, -17);
  EXPECT_EQ(Text(I0), u"-17");
  EXPECT_EQ(m.GetErrorCode(), 0);
}

// GetText hands out pointers into a ring of five buffers, so the sixth call (value 15) reuses the
// buffer of the first while the second still reads 11.
TEST_F(MacroOperandTest, RingOfFiveTexts) {
  const char16_t* texts[6];
  for (int i = 0; i < 6; ++i) {
    m.SetInt(I0, i + 10);
    texts[i] = m.GetText(I0);
  }
  EXPECT_EQ(std::u16string(texts[1]), u"11");
  EXPECT_EQ(std::u16string(texts[0]), u"15");  // overwritten by the sixth
}

// Text reads skip leading blanks and take the leading number, ignoring what follows it. Integer
// reads truncate toward zero (-3.9 gives -3), and a double too large for an int is clamped to
// 2147483647.
TEST_F(MacroOperandTest, ReadsConvert) {
  m.SetText(S0, u"  -3.9xyz");
  EXPECT_EQ(m.GetInt(S0), -3);
  EXPECT_DOUBLE_EQ(m.GetDouble(S0), -3.9);
  m.SetDouble(D0, -2.9);
  EXPECT_EQ(m.GetInt(D0), -2);
  m.SetDouble(D0, 1e300);
  EXPECT_EQ(m.GetInt(D0), 2147483647);  // kept in range
  // Single-digit months and an optional time are accepted, and 29 February 2024 is valid as a leap
  // day.
  m.SetText(S1, u"2024/2/29 23:59");
  const MacroDate d = m.GetDate(S1);
  EXPECT_EQ(d.year, 2024);
  EXPECT_EQ(d.minute, 59);
  EXPECT_EQ(m.GetErrorCode(), 0);
}

// Each case reads through a lambda returning int so that reads of every kind fit one
// function-pointer type; non-int results are cast and then ignored. Codes near -9000 come from
// slots beyond the counts, and codes near -6000 from a kind the read cannot convert.
TEST_F(MacroOperandTest, ReadFailures) {
  const struct {
    const char* name;
    int (*read)(CMyMacro&);
    int code;
  } cases[] = {
      {"int slot", [](CMyMacro& m) { return m.GetInt(MakeOperand(kMacroInt, 3)); }, -9000},
      {"dbl slot", [](CMyMacro& m) { return m.GetInt(MakeOperand(kMacroDbl, 2)); }, -9001},
      {"str slot", [](CMyMacro& m) { return m.GetInt(MakeOperand(kMacroStr, 2)); }, -9002},
      {"int of date", [](CMyMacro& m) { return m.GetInt(T0); }, -6101},
      {"int of sheet", [](CMyMacro& m) { return m.GetInt(H1); }, -6027},
      {"dbl slot", [](CMyMacro& m) { return int(m.GetDouble(MakeOperand(kMacroDbl, 9))); }, -9005},
      {"dbl of date", [](CMyMacro& m) { return int(m.GetDouble(T0)); }, -6102},
      {"dbl of none", [](CMyMacro& m) { return int(m.GetDouble(0)); }, -6028},
      {"text of date slot", [](CMyMacro& m) { return int(*m.GetText(MakeOperand(kMacroDate, 2))); }, -9011},
      {"text of sheet slot", [](CMyMacro& m) { return int(*m.GetText(MakeOperand(kMacroSheet, 3))); }, -9012},
      {"text of void", [](CMyMacro& m) { return int(*m.GetText(0)); }, -6003},
      {"date of int", [](CMyMacro& m) { return int(m.GetDate(I0).year); }, -6103},
      {"date of dbl", [](CMyMacro& m) { return int(m.GetDate(D0).year); }, -6104},
      {"date of str slot", [](CMyMacro& m) { return int(m.GetDate(MakeOperand(kMacroStr, 5)).year); }, -9012},
      {"date of date slot", [](CMyMacro& m) { return int(m.GetDate(MakeOperand(kMacroDate, 5)).year); }, -9013},
      {"date of non-date text", [](CMyMacro& m) { m.SetText(S0, u"abc"); return int(m.GetDate(S0).year); }, -6201},
      {"check int", [](CMyMacro& m) { return m.CheckSlot(MakeOperand(kMacroInt, 3)); }, -9015},
      {"check sheet", [](CMyMacro& m) { return m.CheckSlot(MakeOperand(kMacroSheet, 3)); }, -9019},
      {"check other", [](CMyMacro& m) { return m.CheckSlot(0x3000); }, -9020},
  };
  // A fresh interpreter per case keeps one case's error code from being the one the next case
  // reads.
  for (const auto& c : cases) {
    CMyMacro fresh;
    Prepare(fresh);
    c.read(fresh);
    EXPECT_EQ(fresh.GetErrorCode(), c.code) << c.name;
  }
}

// A slot out of range returns a per-kind negative result and leaves a different per-kind error
// code. SetText and SetDate both return -3001 for it.
TEST_F(MacroOperandTest, StoreFailures) {
  EXPECT_EQ(m.SetInt(MakeOperand(kMacroInt, 3), 1), -5001);
  EXPECT_EQ(m.GetErrorCode(), -9015);
  EXPECT_EQ(m.SetDouble(MakeOperand(kMacroDbl, 2), 1), -4001);
  EXPECT_EQ(m.GetErrorCode(), -9016);
  EXPECT_EQ(m.SetText(MakeOperand(kMacroStr, 2), u"x"), -3001);
  EXPECT_EQ(m.GetErrorCode(), -9017);
  EXPECT_EQ(m.SetDate(MakeOperand(kMacroDate, 2), Date(2024, 1, 1)), -3001);
  EXPECT_EQ(m.GetErrorCode(), -9018);
  // The setters run while the array is built, in order, and each kind mismatch returns its own
  // error code directly.
  const struct {
    int got, code;
  } typed[] = {
      {m.SetInt(T0, 1), -6009},         {m.SetInt(H1, 1), -6023},         {m.SetDouble(T0, 1), -6010},
      {m.SetDouble(H1, 1), -6024},      {m.SetText(T0, u"x"), -6011},     {m.SetText(H1, u"x"), -6025},
      {m.SetDate(I0, Date(2024, 1, 1)), -6012}, {m.SetDate(D0, Date(2024, 1, 1)), -6013},
      {m.SetDate(H1, Date(2024, 1, 1)), -6026}, {m.SetDate(T0, MacroDate{}), -3033},
  };
  for (const auto& c : typed) EXPECT_EQ(c.got, c.code);
  // An all-zero date is refused in a date slot (-3033) above, yet a string slot takes it and
  // prints it as 0000/00/00.
  EXPECT_EQ(m.SetDate(S0, MacroDate{}), 1);
  EXPECT_EQ(Text(S0), u"0000/00/00");
  // Text stored into an int slot is converted by its leading number, so 12abc reads back as 12.
  EXPECT_EQ(m.SetText(I0, u"12abc"), 1);  // SetText converts any text
  EXPECT_EQ(m.GetInt(I0), 12);
}

// Assign converts the source to the destination's kind, returning 1 on success and 0 when source
// and destination are the same operand. Failure codes name the direction, and a failed assign
// leaves the destination as it was: I0 keeps 7, while D0, T0 and H1 keep their never-set values.
// Era dates such as H31/4/30 become western dates, while 1e5 is refused as a double and 2024/2/30
// as a date.
TEST_F(MacroOperandTest, AssignConverts) {
  struct Case {
    const char* name;
    MacroOperand dst, src;
    const char16_t* srcText;  // stored into src first when not null
    int rc;
    std::u16string want;      // text of dst afterwards
  } cases[] = {
      {"text abc to int", I0, S0, u"abc", -6014, u"7"},
      {"empty text to int", I0, S0, u"", 1, u"0"},
      {"-3.9 to int", I0, S0, u"-3.9", 1, u"-3"},
      {"12.7 to int", I0, S0, u"12.7", 1, u"12"},
      {"text to double", D0, S0, u"+2.25", 1, u"2.25"},
      {"bad text to double", D0, S0, u"1e5", -6015, u"0"},
      {"int to double", D0, I1, nullptr, 1, u"7"},
      {"int to text", S1, I1, nullptr, 1, u"7"},
      {"date to text", S1, T1, nullptr, 1, u"2024/01/05 09:30"},
      {"era text to date", T0, S0, u"H31/4/30", 1, u"2019/04/30"},
      {"western text to date", T0, S0, u"2024/2/3 4:05:06", 1, u"2024/02/03 04:05:06"},
      {"bad text to date", T0, S0, u"2024/2/30", -6008, u"0000/00/00"},
      {"int to date", T0, I1, nullptr, -6006, u"0000/00/00"},
      {"double to date", T0, D1, nullptr, -6007, u"0000/00/00"},
      {"date to int", I0, T1, nullptr, -6004, u"7"},
      {"date to double", D0, T1, nullptr, -6005, u"0"},
      {"sheet to int", I0, H1, nullptr, -6022, u"7"},
      {"int to sheet", H1, I1, nullptr, -6018, u""},
      {"unbound sheet to text", S1, H1, nullptr, 1, u""},
      {"self", I1, I1, nullptr, 0, u"7"},
      {"bad destination", MakeOperand(kMacroInt, 3), I1, nullptr, -6001, u""},
      {"bad source", I0, MakeOperand(kMacroStr, 9), nullptr, -6002, u"7"},
  };
  // Every case gets a fresh interpreter seeded with the same values, so want can assume I0 and I1
  // are 7, D1 is 7.5 and T1 is 2024/01/05 09:30.
  for (const Case& c : cases) {
    CMyMacro x;
    Prepare(x);
    x.SetInt(I0, 7);
    x.SetInt(I1, 7);
    x.SetDouble(D1, 7.5);
    x.SetDate(T1, Date(2024, 1, 5, 9, 30));
    if (c.srcText) x.SetText(c.src, c.srcText);
    EXPECT_EQ(x.Assign(c.dst, c.src), c.rc) << c.name;
    // A bad slot is returned as -6001/-6002 while the error code names the slot's type.
    const int err = c.rc == -6001 ? -9015 : c.rc == -6002 ? -9017 : c.rc < 0 ? c.rc : 0;
    EXPECT_EQ(x.GetErrorCode(), err) << c.name;
    // Skips only the bad destination case, whose slot 3 cannot be printed.
    if (OperandSlot(c.dst) < 3) {
      EXPECT_EQ(Text(x, c.dst), c.want) << c.name;
    }
  }
}

// Binding compares sheet names exactly, so sheet1 misses Sheet1. The failure returns -10, leaves
// it as the error code, writes a message with the line number and leaves the sheet variable
// unbound, printing as empty text.
TEST_F(MacroOperandTest, SheetVariablesBindByExactName) {
  m.SetText(S0, u"売上");
  EXPECT_EQ(m.Assign(H1, S0), 1);
  EXPECT_EQ(Text(H1), u"売上");
  EXPECT_EQ(m.Assign(S1, H1), 1);
  EXPECT_EQ(Text(S1), u"売上");
  m.SetText(S0, u"sheet1");
  EXPECT_EQ(m.Assign(H2, S0), -10);
  EXPECT_EQ(m.GetErrorCode(), -10);
  EXPECT_EQ(std::u16string(m.GetMessageText()), u"0行目：シート名『sheet1』がありません。");
  EXPECT_EQ(Text(H2), u"");
}

// Kind 11 asks a Yes/No question and returns the scripted answer, kind 1 shows information and
// kind 0 a warning with an OK button. Only the first answer is pushed, so the later boxes take the
// prompt's default.
TEST_F(MacroOperandTest, ShowMessageKinds) {
  plat::ScriptedPrompt prompt;
  prompt.Push(plat::IDNO);
  EXPECT_EQ(m.ShowMessage(11, u"続けますか", u"確認"), plat::IDNO);
  m.ShowMessage(1, u"i", u"c");
  m.ShowMessage(0, u"w", u"c");
  ASSERT_EQ(prompt.Requests().size(), 3u);
  EXPECT_EQ(prompt.Requests()[0].icon, plat::PromptIcon::Question);
  EXPECT_EQ(prompt.Requests()[0].buttons, plat::PromptButtons::YesNo);
  EXPECT_EQ(prompt.Requests()[0].text, u"続けますか");
  EXPECT_EQ(prompt.Requests()[1].icon, plat::PromptIcon::Information);
  EXPECT_EQ(prompt.Requests()[2].icon, plat::PromptIcon::Warning);
  EXPECT_EQ(prompt.Requests()[2].buttons, plat::PromptButtons::Ok);
}

}  // namespace
