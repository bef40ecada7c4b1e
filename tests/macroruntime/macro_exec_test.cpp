#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/undo.h"
#include "macroruntime/macro.h"
#include "macroruntime/macro_exec_program.h"
#include "platform/base/number.h"

namespace {

using namespace exectest;

// Used only as label operands; GOTO, IF and CALL targets in these programs are statement indexes.
constexpr uint16_t kLabelA = 0x8000, kLabelB = 0x8001;
constexpr uint16_t If(uint16_t cmp) { return MakeOpWord(kOpIf, cmp); }
// A comparison joined by AND carries the same opcode word as the opening IF, and only Or switches
// to kOpIfOr to start a new chain. Within one IF statement, AND therefore binds tighter than OR.
constexpr uint16_t And(uint16_t cmp) { return MakeOpWord(kOpIf, cmp); }
constexpr uint16_t Or(uint16_t cmp) { return MakeOpWord(kOpIfOr, cmp); }
constexpr uint16_t Calc(uint16_t op, uint16_t type = kMacroInt) { return MakeOpWord(kOpCalc, op, type); }

// i = 0; while (i < N) i = i + 1; as label, test, one-statement body and jump back.
Program CountingLoop(int n) {
  // I1 holds n, I2 the start value 0 and I3 the step 1. The IF's trailing 5 is the statement it
  // jumps to when i < n fails: the exit label.
  Program p;
  p.Init(I(1), plat::IntToText(n)).Init(I(2), u"0").Init(I(3), u"1");
  p.Add({kOpWordSetVar, I(0), I(2)});
  p.Add({kOpWordLabel, kLabelA});
  p.Add({If(kCmpLt), I(0), I(1), 5});
  p.Add({Calc(kCalcAdd), I(0), I(0), I(3)});
  p.Add({kOpWordGoto, 1});
  p.Add({kOpWordLabel, kLabelB});
  p.Add({kOpWordEnd});
  return p;
}

using MacroExec = ExecTest;

TEST_F(MacroExec, CountingLoopTakesFourStepsAnIterationAndFour) {
  for (int n : {0, 1, 7, 1000}) {
    CMyMacro x;
    Start(x, CountingLoop(n));
    long long steps = 0;
    EXPECT_EQ(Run(x, &steps), 0) << n;
    // Counted steps are one SET, then four per pass (label, IF, CALC, GOTO), then the label, the
    // failing IF and the exit label; END returns 0 and is not counted. For n = 7 that is 1 + 28 +
    // 3 = 32.
    EXPECT_EQ(steps, 4LL * n + 4) << n;
    EXPECT_EQ(x.GetInt(I(0)), n);
    EXPECT_EQ(x.GetQuitKind(), kQuitEndOfCode);
    EXPECT_EQ(x.GetProgramCounter(), 6);  // stays on the END line
    EXPECT_EQ(x.GetErrorCode(), 0);
    EXPECT_EQ(std::u16string(x.GetMessageText()), u"");
  }
}

// Statements are decoded when a run begins: a macro loaded afresh runs its own statements even
// when it is stepped before a new BeginRun, never the ones decoded for the macro before it.
TEST_F(MacroExec, ALoadedMacroNeverRunsTheStatementsOfTheOneBefore) {
  Start(CountingLoop(3));
  // One step runs the SET, so the counter has left statement 0 before the reload.
  ASSERT_EQ(m.Step(), 1);
  Program other = CountingLoop(3);
  // I1 holds 3, so a single pass of the loop reaches the limit.
  other.code[3] = {0, {uint16_t(kFirstLine + 3), Calc(kCalcAdd), I(0), I(0), I(1)}};  // i = i + 3
  const std::u16string path = m_dir + u"other.kmc";
  ASSERT_NO_FATAL_FAILURE(Write(other, path));
  ASSERT_EQ(m.LoadFile(path), 0);
  long long steps = 0;
  EXPECT_EQ(Run(&steps), 0);
  // Eight steps are SET, one pass of four, then label, failing IF and exit label. The reloaded
  // program therefore starts again at statement 0 with its own constants.
  EXPECT_EQ(steps, 4 + 4);
  EXPECT_EQ(m.GetInt(I(0)), 3);
}

TEST_F(MacroExec, RunEndsWhenCodeRunsOutOrJumpsPastIt) {
  Program noEnd;
  noEnd.Init(I(1), u"4");
  noEnd.Add({kOpWordSetVar, I(0), I(1)});
  Start(noEnd);
  long long steps = 0;
  EXPECT_EQ(Run(&steps), 0);
  // With no END, the run ends after its only statement, and that statement still counts as a step
  // returning 1.
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(m.GetInt(I(0)), 4);
  EXPECT_EQ(m.Step(), 0);  // stays ended

  CMyMacro x;
  Program jump;
  jump.Add({kOpWordGoto, 99});
  jump.Add({kOpWordEnd});
  Start(x, jump);
  // GOTO accepts a target past the last statement; the next Step finds nothing there and ends the
  // run as END would.
  EXPECT_EQ(x.Step(), 1);
  EXPECT_EQ(x.GetProgramCounter(), 99);
  EXPECT_EQ(x.Step(), 0);
  EXPECT_EQ(x.GetQuitKind(), kQuitEndOfCode);
}

TEST_F(MacroExec, LabelsAndReservedStatementsDoNothing) {
  Program p;
  p.Add({kOpWordLabel, kLabelA});
  // A SYS word with trailing operands is stepped over. Together with both labels, this makes three
  // steps and no error.
  p.Add({MakeOpWord(kOpSys, 3), 1, 2, 3});
  p.Add({kOpWordLabel});
  long long steps = 0;
  Start(p);
  EXPECT_EQ(Run(&steps), 0);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(m.GetErrorCode(), 0);
}

// Values: I0 5, I1 6, I2 5, I4 12, D0 5.5, S0 "12", S1 "2024/01/05", S2 "Sheet1", T0 = S1.
// Statement 1 is the IF; statement 2 sets I5 to 1, so I5 tells whether the condition held.
Program Condition(std::vector<uint16_t> cond) {
  Program p;
  p.Init(I(0), u"5").Init(I(1), u"6").Init(I(2), u"5").Init(I(3), u"1").Init(I(4), u"12");
  p.Init(D(0), u"5.5").Init(S(0), u"12").Init(S(1), u"2024/01/05").Init(S(2), u"Sheet1");
  // T0 is parsed from S1, so the date and text cases compare the same day.
  p.Add({kOpWordSetVar, T(0), S(1)});
  // The appended word is the IF's jump target: statement 3 (END). A failing condition skips the
  // SET of I5.
  cond.push_back(3);
  p.Add(cond);
  p.Add({kOpWordSetVar, I(5), I(3)});
  p.Add({kOpWordEnd});
  return p;
}

TEST_F(MacroExec, ConditionsCompareByTypeAndChainAndBeforeOr) {
  const struct {
    const char* what;
    std::vector<uint16_t> cond;
    bool holds;
  } cases[] = {
      {"5 = 5", {If(kCmpEq), I(0), I(2)}, true},
      {"5 = 6", {If(kCmpEq), I(0), I(1)}, false},
      {"5 <> 5", {If(kCmpNe), I(0), I(2)}, false},
      {"5 <> 6", {If(kCmpNe), I(0), I(1)}, true},
      {"5 < 6", {If(kCmpLt), I(0), I(1)}, true},
      {"6 < 5", {If(kCmpLt), I(1), I(0)}, false},
      {"6 <= 5", {If(kCmpLe), I(1), I(0)}, false},
      {"5 <= 5", {If(kCmpLe), I(0), I(2)}, true},
      {"6 >= 6", {If(kCmpGe), I(1), I(1)}, true},
      {"5 >= 6", {If(kCmpGe), I(0), I(1)}, false},
      {"6 > 5", {If(kCmpGt), I(1), I(0)}, true},
      {"5 > 5", {If(kCmpGt), I(0), I(2)}, false},
      {"unknown comparison", {If(7), I(0), I(2)}, false},
      {"int < double compares as doubles", {If(kCmpLt), I(0), D(0)}, true},
      {"int < text holding 12 compares as ints", {If(kCmpLt), I(0), S(0)}, true},
      {"text 12 = int 12", {If(kCmpEq), S(0), I(4)}, true},
      {"date = its text", {If(kCmpEq), T(0), S(1)}, true},
      {"text = date", {If(kCmpEq), S(1), T(0)}, true},
      {"sheet = its name", {If(kCmpEq), H(0), S(2)}, true},
      {"text < text", {If(kCmpLt), S(0), S(1)}, true},
      // P and Q or R
      {"only R", {If(kCmpEq), I(0), I(1), And(kCmpEq), I(0), I(1), Or(kCmpEq), I(0), I(2)}, true},
      {"only P", {If(kCmpEq), I(0), I(2), And(kCmpEq), I(0), I(1), Or(kCmpEq), I(0), I(1)}, false},
      {"P and Q", {If(kCmpEq), I(0), I(2), And(kCmpEq), I(2), I(0), Or(kCmpEq), I(0), I(1)}, true},
      {"Q only", {If(kCmpEq), I(0), I(1), And(kCmpEq), I(2), I(0), Or(kCmpEq), I(0), I(1)}, false},
      // P or Q and R
      {"P or (Q, R false)", {If(kCmpEq), I(0), I(2), Or(kCmpEq), I(0), I(2), And(kCmpEq), I(0), I(1)}, true},
      {"Q and R", {If(kCmpEq), I(0), I(1), Or(kCmpEq), I(0), I(2), And(kCmpLt), I(0), I(1)}, true},
      {"five comparisons, last chain holds",
       {If(kCmpEq), I(0), I(1), Or(kCmpEq), I(0), I(1), Or(kCmpEq), I(0), I(1), Or(kCmpGt), I(1), I(0),
        And(kCmpNe), I(1), I(0)},
       true},
  };
  // For example, int 5 < text "12" holds because the text converts to 12; compared as text, "5"
  // would not be less. In "only R", 5 = 6 fails both AND terms, and 5 = 5 after OR makes it true.
  // The unknown comparison kind 7 yields false, not a fault.
  for (const auto& c : cases) {
    CMyMacro x;
    Start(x, Condition(c.cond));
    EXPECT_EQ(Run(x), 0) << c.what;
    EXPECT_EQ(x.GetInt(I(5)), c.holds ? 1 : 0) << c.what;
    EXPECT_EQ(x.GetErrorCode(), 0) << c.what;
  }
}

TEST_F(MacroExec, ConditionFaultsStopOnTheIfLine) {
  const struct {
    std::vector<uint16_t> cond;
    int code;
    const char16_t* text;
  } cases[] = {
      {{If(kCmpEq), T(0), I(0)}, -6016, u"11行目：型が不正です。(-16)"},
      {{If(kCmpEq), I(0), T(0)}, -6017, u"11行目：型が不正です。(-17)"},
      {{If(kCmpEq), H(0), I(0)}, -6030, u"11行目：型が不正です。(-30)"},
      {{If(kCmpEq), D(0), H(0)}, -6030, u"11行目：型が不正です。(-30)"},
      // The first comparison fails, yet the second of its chain is still read.
      {{If(kCmpEq), I(0), I(1), And(kCmpEq), I(0), I(60)}, -9000, u"11行目：システムエラーです。(-9000)"},
      // A later chain is not reached when an earlier one holds.
      {{If(kCmpEq), I(0), I(2), Or(kCmpEq), I(0), I(60)}, 0, u""},
  };
  for (const auto& c : cases) {
    CMyMacro x;
    Start(x, Condition(c.cond));
    const int r = Run(x);
    EXPECT_EQ(x.GetErrorCode(), c.code) << c.code;
    EXPECT_EQ(std::u16string(x.GetMessageText()), c.text) << c.code;
    if (c.code != 0) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(x.GetProgramCounter(), 1);
      EXPECT_EQ(x.GetCurrentLine(), 11);
    }
  }
}

TEST_F(MacroExec, CallReturnsItsValueToTheCaller) {
  Program p;
  p.Init(I(1), u"6");
  // CALL names the callee by statement index (its label) and then the variable that receives the
  // returned value.
  p.Add({kOpWordCall, 3, I(5)});
  p.Add({kOpWordSetVar, I(6), I(5)});
  p.Add({kOpWordEnd});
  p.Add({kOpWordLabel, kLabelA});
  p.Add({Calc(kCalcMul), I(4), I(1), I(1)});
  p.Add({kOpWordReturn, I(4)});
  p.Add({kOpWordReturn, 0});
  Start(p);
  long long steps = 0;
  EXPECT_EQ(Run(&steps), 0);
  // The five steps are CALL, label, CALC, RETURN back to statement 1, and SET; END then gives 0.
  // The second RETURN is never reached, and I6 is 6 × 6 = 36.
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(m.GetInt(I(6)), 36);
}

// A function that counts its depth in I0 and calls itself until the depth reaches I1.
Program Recursion(int depth) {
  Program p;
  p.Init(I(1), plat::IntToText(depth)).Init(I(3), u"1");
  p.Add({kOpWordCall, 2, 0});
  p.Add({kOpWordEnd});
  p.Add({kOpWordLabel, kLabelA});
  p.Add({Calc(kCalcAdd), I(0), I(0), I(3)});
  // Once I0 reaches I1, the IF jumps to statement 6, so the innermost call returns without calling
  // again.
  p.Add({If(kCmpLt), I(0), I(1), 6});
  p.Add({kOpWordCall, 2, 0});
  p.Add({kOpWordLabel, kLabelB});
  p.Add({kOpWordReturn, 0});
  return p;
}

TEST_F(MacroExec, ElevenCallsNestAndATwelfthStops) {
  CMyMacro x;
  Start(x, Recursion(11));
  EXPECT_EQ(Run(x), 0);
  EXPECT_EQ(x.GetInt(I(0)), 11);

  Start(Recursion(12));
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(m.GetErrorCode(), -6602);
  EXPECT_EQ(Message(), u"15行目：指定をオーバーしました。(-2)");
  EXPECT_EQ(m.GetProgramCounter(), 5);
  EXPECT_EQ(m.GetInt(I(0)), 11);
}

TEST_F(MacroExec, ReturnFaultsStopOnTheReturnLine) {
  Program none;
  // RETURN with no CALL pending faults with -1009, shown as invalid data (-9).
  none.Add({kOpWordReturn, 0});
  Start(none);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(m.GetErrorCode(), -1009);
  EXPECT_EQ(Message(), u"10行目：不正なデータです。(-9)");

  // The returned text cannot become the caller's int.
  CMyMacro x;
  Program p;
  p.Init(S(3), u"abc");
  p.Add({kOpWordCall, 2, I(5)});
  p.Add({kOpWordEnd});
  p.Add({kOpWordReturn, S(3)});
  Start(x, p);
  EXPECT_EQ(Run(x), -1);
  EXPECT_EQ(x.GetErrorCode(), -6014);
  EXPECT_EQ(std::u16string(x.GetMessageText()), u"12行目：型が不正です。(-14)");
  EXPECT_EQ(x.GetProgramCounter(), 2);
}

TEST_F(MacroExec, MalformedJumpsStopWithoutTextAndKeepTheCounter) {
  const struct {
    std::vector<uint16_t> words;  // line-number word included
    int result;
  } cases[] = {
      {{11, kOpWordGoto, 0, 0}, -3},  {{11, kOpWordGoto}, -3},
      {{11, If(kCmpEq), I(0), I(0)}, -4}, {{11, kOpWordCall, 0}, -10},
      {{11, kOpWordCall, 0, 0, 0}, -10}, {{11, kOpWordReturn}, -3},
      {{11, kOpWordReturn, 0, 0}, -3}, {{0, kOpWordLabel, kLabelA}, -3},
      {{11}, -3},
  };
  // Each malformed statement sits at index 1 behind a label. Step returns a bare code: -3 for a
  // wrong length or line word 0, -4 for an IF without its target, -10 for a CALL with the wrong
  // operand count. Error code, message and counter all stay unchanged.
  for (const auto& c : cases) {
    CMyMacro x;
    Program p;
    p.Add({kOpWordLabel, kLabelA});
    p.AddRaw(c.words);
    p.Add({kOpWordEnd});
    Start(x, p);
    EXPECT_EQ(x.Step(), 1);
    EXPECT_EQ(x.Step(), c.result) << c.words.size();
    EXPECT_EQ(x.GetProgramCounter(), 1);
    EXPECT_EQ(x.GetErrorCode(), 0);
    EXPECT_EQ(std::u16string(x.GetMessageText()), u"");
  }
}

TEST_F(MacroExec, FailingStatementsStopWithTheirText) {
  const struct {
    const char* what;
    std::vector<uint16_t> words;
    int code;
    const char16_t* text;
  } cases[] = {
      {"SET/1 too long", {kOpWordSetVar, I(0), I(1), I(2)}, 0, u"10行目：システムエラーです。(0)"},
      {"SET/2 too short", {kOpWordSetGet, I(0), 5}, 0, u"10行目：システムエラーです。(0)"},
      {"SET/2 wrong count", {kOpWordSetGet, I(0), 5, MacroFuncBlock::Pack(0, 2), I(1)}, 0,
       u"10行目：システムエラーです。(0)"},
      {"SET/3 wrong count", {kOpWordSetPut, I(0), 5, MacroFuncBlock::Pack(0, 0), I(1)}, 0,
       u"10行目：システムエラーです。(0)"},
      {"FUNC too short", {kOpWordFunc, 0, 5}, 0, u"10行目：システムエラーです。(0)"},
      {"FUNC wrong count", {kOpWordFunc, 0, 5, MacroFuncBlock::Pack(0, 1)}, 0, u"10行目：システムエラーです。(0)"},
      {"CALC too short", {Calc(kCalcAdd), I(0), I(1)}, 0, u"10行目：システムエラーです。(0)"},
      {"CALC too long", {Calc(kCalcAdd), I(0), I(1), I(1), I(1)}, 0, u"10行目：システムエラーです。(0)"},
      {"SET sub-kind 4", {MakeOpWord(kOpSet, 4), I(0), I(1)}, -9032, u"10行目：システムエラーです。(-9032)"},
      {"opcode class 0x90", {0x0090, I(0)}, -9034, u"10行目：システムエラーです。(-9034)"},
      {"SET/1 text into int", {kOpWordSetVar, I(0), S(3)}, -6014, u"10行目：型が不正です。(-14)"},
      {"SET/1 slot beyond the ints", {kOpWordSetVar, I(50), I(1)}, -9015, u"10行目：システムエラーです。(-9015)"},
      {"SET/1 type 0x3000", {kOpWordSetVar, 0x3001, I(1)}, -9020, u"10行目：システムエラーです。(-9020)"},
      {"unknown getter", {kOpWordSetGet, I(0), 999, MacroFuncBlock::Pack(0, 1), I(1)}, -9030,
       u"10行目：システムエラーです。(-9030)"},
      {"unknown setter", {kOpWordSetPut, I(0), 999, MacroFuncBlock::Pack(0, 0)}, -9035,
       u"10行目：システムエラーです。(-9035)"},
      {"unknown command", {kOpWordFunc, 0, 999, MacroFuncBlock::Pack(0, 2), I(0), S(0)}, -9036,
       u"10行目：システムエラーです。(-9036)"},
      {"getter into a bad slot", {kOpWordSetGet, I(50), 999, MacroFuncBlock::Pack(0, 0)}, -9015,
       u"10行目：システムエラーです。(-9015)"},
      {"setter from a bad slot", {kOpWordSetPut, S(40), 999, MacroFuncBlock::Pack(0, 0)}, -9017,
       u"10行目：システムエラーです。(-9017)"},
      {"getter on a sheet slot the macro lacks", {kOpWordSetGet, I(0), 999, MacroFuncBlock::Pack(3, 0)}, -2002,
       u"10行目：システムエラーです。(-2002)"},
      {"setter on a sheet slot the macro lacks", {kOpWordSetPut, I(0), 999, MacroFuncBlock::Pack(6, 0)}, -9031,
       u"10行目：システムエラーです。(-9031)"},
      {"command on a sheet slot the macro lacks", {kOpWordFunc, 0, 999, MacroFuncBlock::Pack(3, 0)}, -9031,
       u"10行目：システムエラーです。(-9031)"},
      {"command on an unbound sheet", {kOpWordFunc, 0, 999, MacroFuncBlock::Pack(1, 0)}, -11,
       u"10行目：シートの指定がありません。"},
      {"getter on an unbound sheet", {kOpWordSetGet, I(0), 999, MacroFuncBlock::Pack(2, 0)}, -11,
       u"10行目：シートの指定がありません。"},
  };
  // Word-count faults leave error code 0 but still return -1 and show system error (0). The Pack
  // block's second value must match the number of operands that follow, and its first picks a
  // sheet slot. Slots 3 and 6 lie past the program's three and give -2002 for a getter but -9031
  // for a setter or command. Slots 1 and 2 exist but are unbound, giving -11.
  for (const auto& c : cases) {
    CMyMacro x;
    Program p;
    // Text that no int can take, for the text-into-int case.
    p.Init(S(3), u"abc");
    p.Add(c.words);
    p.Add({kOpWordEnd});
    Start(x, p);
    EXPECT_EQ(x.Step(), -1) << c.what;
    EXPECT_EQ(x.GetErrorCode(), c.code) << c.what;
    EXPECT_EQ(std::u16string(x.GetMessageText()), c.text) << c.what;
    EXPECT_EQ(x.GetProgramCounter(), 0) << c.what;
  }
}

TEST_F(MacroExec, SheetVariableBindsByNameForBuiltins) {
  Program p;
  p.Init(S(0), u"売上").Init(S(1), u"無い");
  p.Add({kOpWordSetVar, H(1), S(0)});
  // A sheet variable compares by its name, so this holds and falls through to the FUNC.
  p.Add({If(kCmpEq), H(1), S(0), 3});
  p.Add({kOpWordFunc, 0, 999, MacroFuncBlock::Pack(1, 0)});  // bound now: only the id is unknown
  p.Add({kOpWordEnd});
  Start(p);
  EXPECT_EQ(Run(), -1);
  // -9036 rather than -11 shows that H1 is now bound; only the command id is unknown.
  EXPECT_EQ(m.GetErrorCode(), -9036);
  EXPECT_EQ(m.GetProgramCounter(), 2);

  // A name the book lacks: the assignment writes its own text (-10), shown as it stands.
  CMyMacro x;
  Program q;
  q.Init(S(1), u"無い");
  q.Add({kOpWordSetVar, H(2), S(1)});
  Start(x, q);
  EXPECT_EQ(Run(x), -1);
  // -10 carries the assignment's own text after the line prefix, where SetErrorText alone leaves
  // only the prefix.
  EXPECT_EQ(x.GetErrorCode(), -10);
  EXPECT_EQ(std::u16string(x.GetMessageText()), u"10行目：シート名『無い』がありません。");
}

TEST_F(MacroExec, BeginRunNeedsCodeAndResetsTheRun) {
  CMyMacro empty;
  // With nothing loaded, there is no code to run.
  EXPECT_EQ(empty.BeginRun(&m_sheet1, 0), -1);

  Program p;
  p.Add({kOpWordReturn, 0});
  Start(p);
  ASSERT_EQ(Run(), -1);
  ASSERT_NE(Message(), u"");
  // BeginRun clears the message, counter, line and quit fields; the error code is kept, as the
  // next lines check.
  EXPECT_EQ(m.BeginRun(&m_sheet2, 1), 0);
  EXPECT_EQ(Message(), u"");
  EXPECT_EQ(m.GetProgramCounter(), 0);
  EXPECT_EQ(m.GetCurrentLine(), 0);
  EXPECT_EQ(m.GetQuitKind(), kQuitEndOfCode);
  EXPECT_EQ(m.GetQuitSheet(), -1);
  EXPECT_EQ(m.GetQuitCol(), -1);
  EXPECT_EQ(m.GetQuitRow(), -1);
  EXPECT_EQ(m.GetErrorCode(), -1009);  // one interpreter serves one run: the code stays
  // H0 now holds the sheet passed to BeginRun, at index 1 of the book.
  EXPECT_EQ(std::u16string(m.GetText(H(0))), u"売上");
  m.EndRun();
}

TEST_F(MacroExec, EndRunLeavesUndoRecordingAloneWhenNoBuiltinStoppedIt) {
  CMyUndo undo;
  m_sheet1.SetUndo(0, &undo);
  EXPECT_EQ(m_sheet1.SetUndoRecording(0), 1);  // the book's own choice, made before the run
  Program p;
  p.Add({kOpWordEnd});
  Start(p);
  EXPECT_EQ(Run(), 0);
  m.EndRun();
  // EndRun left recording off. The next call returns 0, the state before it, and then turns
  // recording on.
  EXPECT_EQ(undo.IsRecording(), 0);
  EXPECT_EQ(m_sheet1.SetUndoRecording(1), 0);
  EXPECT_EQ(undo.IsRecording(), 1);
  m_sheet1.SetUndo(0, nullptr);  // the store goes before the sheet
}

TEST(MacroErrorText, CodesBecomeTheUsersText) {
  const struct {
    int code, line;
    const char16_t* text;
  } cases[] = {
      {-6014, 12, u"12行目：型が不正です。(-14)"},
      {-6102, 2, u"2行目：型が不正です。(-2)"},
      {-6201, 4, u"4行目：日付が不正です。(-1)"},
      {-6300, 4, u"4行目：関数に指定できない値が設定されました。(0)"},
      {-6455, 4, u"4行目：関数から値を取得出来ませんでした。(-55)"},
      {-6501, 4, u"4行目：関数の指定が不正です。(-1)"},
      {-6602, 5, u"5行目：指定をオーバーしました。(-2)"},
      {-6799, 5, u"5行目：処理に失敗しました。(-99)"},
      {-1009, 1, u"1行目：不正なデータです。(-9)"},
      {-9020, 7, u"7行目：システムエラーです。(-9020)"},
      {-2001, 4, u"4行目：システムエラーです。(-2001)"},
      {-3033, 4, u"4行目：システムエラーです。(-3033)"},
      {-11, 3, u"3行目：シートの指定がありません。"},
      {-12, 3, u"3行目：未定義の関数です。"},
      {-13, 3, u"3行目：クリップボードの型がテキストでありません。"},
      {-14, 3, u"3行目：クリップボードで扱う最大サイズを超えました。"},
      {-15, 3, u"3行目：領域確保に失敗しました。"},
      {-16, 3, u"3行目：処理がオープンされていません。"},
      {-17, 3, u"3行目：スレッド処理中のため入力系の処理できません。"},
      {-18, 3, u"3行目：ソート列の指定がありません。sel_sortcol()で指定します。"},
      {-10, 3, u"3行目："},
      {-19, 3, u"3行目：システムエラーです。(-19)"},
      {-9, 3, u"3行目：システムエラーです。(-9)"},
      {0, 3, u"3行目：システムエラーです。(0)"},
      {-6014, 0, u"型が不正です。(-14)"},
  };
  for (const auto& c : cases) {
    CMyMacro x;
    x.SetErrorText(c.code, c.line);
    EXPECT_EQ(std::u16string(x.GetMessageText()), c.text) << c.code;
  }
}

}  // namespace
