// Decoded statements against the general path: the same programs stepped with decoding on and
// off, one Step at a time and in RunSteps batches of several sizes, must leave the same state
// after every step (result, program counter, line, error code and text, every variable).
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "macroruntime/macro.h"
#include "macroruntime/macro_exec_program.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace {

using namespace exectest;

constexpr uint16_t If(uint16_t cmp) { return MakeOpWord(kOpIf, cmp); }
constexpr uint16_t Calc(uint16_t op, uint16_t type = kMacroInt) { return MakeOpWord(kOpCalc, op, type); }
constexpr uint16_t kCmpUnknown = 6;  // a comparison the compiler never writes: never holds

// What a run shows after a step.
struct Snapshot {
  int result = 1;
  int pc = 0, line = 0, error = 0, quit = 0;
  std::u16string message;
  std::vector<int32_t> ints;
  std::vector<double> dbls;
  bool operator==(const Snapshot&) const = default;
};

std::string Describe(const Snapshot& s) {
  std::string t = "result " + std::to_string(s.result) + " pc " + std::to_string(s.pc) + " line " +
                  std::to_string(s.line) + " error " + std::to_string(s.error) + " quit " +
                  std::to_string(s.quit) + " \"" + plat::ToUtf8(s.message) + "\" ints";
  for (int32_t v : s.ints) t += " " + std::to_string(v);
  t += " dbls";
  for (double v : s.dbls) t += " " + std::to_string(v);
  return t;
}

// Raises an error code between two steps, as a built-in of the step before could have left it.
struct Pending {
  int beforeStep;
  int code;
};

struct Case {
  const char* name;
  Program program;
  std::vector<Pending> pending;
};

class MacroFastPath : public ExecTest {
 protected:
  static constexpr int kMaxSteps = 3000;

  Snapshot Take(CMyMacro& x, const Program& p, int result) {
    Snapshot s;
    s.result = result;
    s.pc = x.GetProgramCounter();
    s.line = x.GetCurrentLine();
    s.error = x.GetErrorCode();
    s.quit = x.GetQuitKind();
    s.message = x.GetMessageText();
    for (int i = 0; i < p.ints; ++i) s.ints.push_back(x.GetInt(I(i)));
    for (int i = 0; i < p.dbls; ++i) s.dbls.push_back(x.GetDouble(D(i)));
    return s;
  }

  // Loads the program written by Check and begins the run.
  void Begin(CMyMacro& x, bool decoded) {
    ASSERT_NO_FATAL_FAILURE(Load(x, m_dir + u"fast.kmc"));
    x.SetDecodedStatements(decoded);
    ASSERT_EQ(x.BeginRun(&m_sheet1, 0), 0);
  }

  static void RaiseBefore(CMyMacro& x, const Case& c, int step) {
    for (const Pending& e : c.pending)
      if (e.beforeStep == step) x.RaiseError(e.code);
  }

  // The state after every step, one Step call at a time, up to the end of the run or the limit.
  std::vector<Snapshot> Trace(const Case& c, bool decoded) {
    CMyMacro x;
    Begin(x, decoded);
    std::vector<Snapshot> trace{Take(x, c.program, 1)};
    for (int step = 0; step < kMaxSteps; ++step) {
      RaiseBefore(x, c, step);
      const int r = x.Step();
      trace.push_back(Take(x, c.program, r));
      if (r != 1) break;
    }
    return trace;
  }

  // RunSteps in batches of the given size (cut where an error is raised) against the trace.
  void CheckBatches(const Case& c, const std::vector<Snapshot>& trace, int batch) {
    CMyMacro x;
    Begin(x, true);
    const int last = static_cast<int>(trace.size()) - 1;
    int done = 0;
    while (done < last) {
      int n = std::min(batch, last - done);
      for (const Pending& e : c.pending)
        if (e.beforeStep > done && e.beforeStep < done + n) n = e.beforeStep - done;
      RaiseBefore(x, c, done);
      const int r = x.RunSteps(n);
      done = r == 1 ? done + n : last;
      ASSERT_EQ(Take(x, c.program, r), trace[done])
          << c.name << ": batches of " << batch << ", after step " << done << "\n  batched " << Describe(Take(x, c.program, r))
          << "\n  stepped " << Describe(trace[done]);
      if (r != 1) break;
    }
  }

  void Check(const Case& c) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Write(c.program, m_dir + u"fast.kmc"));
    const std::vector<Snapshot> general = Trace(c, false);
    const std::vector<Snapshot> decoded = Trace(c, true);
    ASSERT_EQ(decoded.size(), general.size()) << c.name;
    for (size_t i = 0; i < general.size(); ++i)
      ASSERT_EQ(decoded[i], general[i]) << c.name << ": after step " << i << "\n  decoded " << Describe(decoded[i])
                                        << "\n  general " << Describe(general[i]);
    for (int batch : {1, 2, 7, 1000, kMaxSteps}) ASSERT_NO_FATAL_FAILURE(CheckBatches(c, general, batch));
  }
};

// Every decoded kind once, with a slot beyond the int count and double operands beside them.
Program EveryKind() {
  Program p;
  p.Init(I(0), u"5").Init(I(1), u"7").Init(I(2), u"1").Init(D(0), u"2.5");
  p.Add({kOpWordLabel, 0x8000});                          // 0
  p.Add({kOpWordSetVar, I(3), I(0)});                     // 1
  p.Add({Calc(kCalcAdd), I(4), I(3), I(1)});              // 2
  p.Add({Calc(kCalcSub), I(4), I(4), I(2)});              // 3
  p.Add({Calc(kCalcMul), I(5), I(4), I(1)});              // 4
  p.Add({If(kCmpLt), I(0), I(1), 8});                     // 5
  p.Add({kOpWordSetVar, I(6), I(6)});                     // 6: onto itself
  p.Add({kOpWordGoto, 9});                                // 7
  p.Add({kOpWordLabel, 0x8001});                          // 8
  p.Add({Calc(kCalcAdd, kMacroDbl), D(1), D(0), I(0)});   // 9: general
  p.Add({kOpWordSetVar, I(7), D(0)});                     // 10: general
  p.Add({MakeOpWord(kOpSys), 0});                         // 11
  p.Add({kOpWordEnd});                                    // 12
  return p;
}

TEST_F(MacroFastPath, ArithmeticWrapsLikeTheGeneralPath) {
  Program p;
  const std::u16string values[] = {u"2147483647", u"-2147483648", u"65536", u"46341", u"-1", u"0", u"1"};
  for (int i = 0; i < 7; ++i) p.Init(I(i), values[i]);
  p.ints = 12;
  for (int op = kCalcAdd; op <= kCalcMod; ++op)
    for (int l = 0; l < 7; ++l)
      for (int r : {0, 1, 2, 3, 4, 5, 6}) {
        p.Add({Calc(static_cast<uint16_t>(op)), I(7), I(l), I(r)});
        p.Add({Calc(kCalcAdd), I(8), I(8), I(7)});  // a running sum of every result
      }
  p.Add({kOpWordEnd});
  Check({"arithmetic", p, {}});
}

TEST_F(MacroFastPath, ComparisonsAndJumpsLikeTheGeneralPath) {
  // h = h * 2 (+ 1 when the comparison holds) for every comparison over pairs of extremes.
  Program p;
  const std::u16string values[] = {u"1", u"2", u"-2147483648", u"2147483647", u"-1", u"0"};
  for (int i = 0; i < 6; ++i) p.Init(I(i), values[i]);
  p.Init(I(6), u"2");
  p.ints = 9;
  for (uint16_t cmp : {uint16_t{kCmpEq}, uint16_t{kCmpLe}, uint16_t{kCmpGe}, uint16_t{kCmpLt}, uint16_t{kCmpGt},
                       uint16_t{kCmpNe}, kCmpUnknown, uint16_t{0}})
    for (int l = 0; l < 6; ++l)
      for (int r : {0, 1, 2, 3, 5}) {
        p.Add({Calc(kCalcMul), I(7), I(7), I(6)});
        const int at = static_cast<int>(p.code.size());
        p.Add({If(cmp), I(l), I(r), static_cast<uint16_t>(at + 2)});
        p.Add({Calc(kCalcAdd), I(7), I(7), I(0)});
      }
  p.Add({kOpWordEnd});
  Check({"comparisons", p, {}});

  Program jumps;  // backward, forward onto END, past the end, and an IF whose target is past the end
  jumps.Init(I(1), u"3").Init(I(2), u"1");
  jumps.Add({kOpWordLabel, 0x8000});                    // 0
  jumps.Add({Calc(kCalcAdd), I(0), I(0), I(2)});        // 1
  jumps.Add({If(kCmpGe), I(0), I(1), 4});               // 2
  jumps.Add({kOpWordGoto, 0});                          // 3
  jumps.Add({If(kCmpNe), I(0), I(1), 7});               // 4: holds not, to END
  jumps.Add({kOpWordGoto, 900});                        // 5
  jumps.Add({kOpWordGoto, 0});                          // 6
  jumps.Add({kOpWordEnd});                              // 7
  Check({"jumps onto END", jumps, {}});
  jumps.code[4] = {0, {uint16_t(kFirstLine + 4), If(kCmpEq), I(0), I(1), 700}};
  Check({"past the end", jumps, {}});
  jumps.code[4] = {0, {uint16_t(kFirstLine + 4), If(kCmpNe), I(0), I(1), 700}};
  Check({"IF past the end", jumps, {}});
}

TEST_F(MacroFastPath, LongLoopsStopAtTheStepLimitLikeTheGeneralPath) {
  // s = 0; i = 0; while (i < 10^6) { t = s + i; s = t; u = i + 1; i = u; }: cut at the limit.
  Program p;
  p.Init(I(1), u"1000000").Init(I(2), u"0").Init(I(3), u"1");
  p.Add({kOpWordSetVar, I(0), I(2)});
  p.Add({kOpWordSetVar, I(7), I(2)});
  p.Add({kOpWordLabel, 0x8000});
  p.Add({If(kCmpLt), I(0), I(1), 9});
  p.Add({Calc(kCalcAdd), I(4), I(7), I(0)});
  p.Add({kOpWordSetVar, I(7), I(4)});
  p.Add({Calc(kCalcAdd), I(6), I(0), I(3)});
  p.Add({kOpWordSetVar, I(0), I(6)});
  p.Add({kOpWordGoto, 2});
  p.Add({kOpWordLabel, 0x8001});
  p.Add({kOpWordEnd});
  Check({"additions", p, {}});

  Program spin;  // a jump onto itself
  spin.Add({kOpWordGoto, 0});
  Check({"spin", spin, {}});
}

// RunSteps(n) is n Step calls: none for n = 0, and an ended or stopped run answers as Step does.
TEST_F(MacroFastPath, RunStepsOfNothingAndAfterTheEnd) {
  Program p;
  p.Init(I(1), u"2");
  p.Add({Calc(kCalcAdd), I(0), I(0), I(1)});
  p.Add({kOpWordEnd});
  Start(p);
  EXPECT_EQ(m.RunSteps(0), 1);
  EXPECT_EQ(m.RunSteps(-3), 1);
  EXPECT_EQ(m.GetInt(I(0)), 0);
  EXPECT_EQ(m.GetProgramCounter(), 0);
  EXPECT_EQ(m.RunSteps(5), 0);
  EXPECT_EQ(m.GetInt(I(0)), 2);
  EXPECT_EQ(m.RunSteps(5), 0);
  EXPECT_EQ(m.GetInt(I(0)), 2);  // the END line is not passed

  Program bad;
  bad.Add({kOpWordGoto, 1});
  bad.Add({MakeOpWord(kOpIf, kCmpLt), I(0)});  // too short: stops without a text, counter kept
  Start(bad);
  EXPECT_EQ(m.RunSteps(10), -4);
  EXPECT_EQ(m.GetProgramCounter(), 1);
  EXPECT_EQ(m.GetCurrentLine(), kFirstLine + 1);  // the short IF's own line
  EXPECT_EQ(m.RunSteps(10), -4);
}

TEST_F(MacroFastPath, ErrorsStopLikeTheGeneralPath) {
  // An error left pending before each statement: arithmetic stores nothing, an assignment stores
  // and stops, a comparison stops where it is, a jump goes on.
  const Program every = EveryKind();
  for (int step = 0; step < 14; ++step)
    Check({("pending before step " + std::to_string(step)).c_str(), every, {{step, -6701}}});
  Check({"no error", every, {}});

  Program faults = EveryKind();  // operands the decoder refuses stop on the general path
  faults.code[2] = {0, {uint16_t(kFirstLine + 2), Calc(kCalcAdd), I(4), I(3), I(9)}};  // beyond the count
  Check({"calc slot", faults, {}});
  faults = EveryKind();
  faults.code[5] = {0, {uint16_t(kFirstLine + 5), If(kCmpLt), I(0), T(0), 8}};  // int against a date
  Check({"if types", faults, {}});
  faults = EveryKind();
  faults.code[1] = {0, {uint16_t(kFirstLine + 1), kOpWordSetVar, I(10), I(0)}};
  Check({"set slot", faults, {}});
  faults = EveryKind();
  faults.code[7] = {0, {uint16_t(kFirstLine + 7), kOpWordGoto, 9, 9}};  // a jump of three words
  Check({"goto length", faults, {}});
  faults = EveryKind();
  faults.code[3] = {0, {uint16_t(kFirstLine + 3), Calc(kCalcSub), I(4), I(4)}};  // cut short
  Check({"calc length", faults, {}});
  faults = EveryKind();
  faults.code[4] = {0, {0, Calc(kCalcMul), I(5), I(4), I(1)}};  // line number 0
  Check({"line 0", faults, {}});
  faults = EveryKind();
  faults.code.pop_back();
  faults.code.pop_back();
  faults.code.pop_back();
  Check({"code runs out", faults, {}});

  Program calls;  // CALL and RETURN between decoded statements, then a RETURN with no CALL
  calls.Init(I(1), u"4").Init(I(2), u"1");
  calls.Add({MakeOpWord(kOpGoto, 1), 4, I(3)});  // 0
  calls.Add({If(kCmpLt), I(0), I(1), 0});        // 1
  calls.Add({kOpWordGoto, 7});                   // 2
  calls.Add({kOpWordEnd});                       // 3
  calls.Add({kOpWordLabel, 0x8000});             // 4
  calls.Add({Calc(kCalcAdd), I(0), I(0), I(2)});  // 5
  calls.Add({kOpWordReturn, I(0)});              // 6
  calls.Add({kOpWordReturn, 0});                 // 7
  Check({"calls", calls, {}});
}

// Programs made of the decoded kinds and a few others, with operands and targets drawn at random
// (a fixed seed): slots beyond the count, double and text operands, targets past the end, errors
// raised between steps.
TEST_F(MacroFastPath, DrawnProgramsRunLikeTheGeneralPath) {
  std::mt19937 rng(20241205);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const std::u16string values[] = {u"0", u"1", u"-1", u"3", u"2147483647", u"-2147483648", u"65535", u"12"};
  for (int round = 0; round < 150; ++round) {
    Program p;
    p.ints = 6;
    for (int i = 0; i < 6; ++i) p.Init(I(i), values[pick(8)]);
    p.Init(S(0), pick(2) ? u"42" : u"x");
    const int n = 6 + pick(14);
    auto slot = [&]() -> MacroOperand {
      const int k = pick(40);
      return k == 0 ? I(6 + pick(3)) : k == 1 ? D(pick(2)) : k == 2 ? S(0) : I(pick(6));
    };
    auto target = [&] { return static_cast<uint16_t>(pick(8) == 0 ? n + pick(3) : pick(n)); };
    for (int i = 0; i < n; ++i) {
      switch (pick(9)) {
        case 0: p.Add({kOpWordLabel, 0x8000}); break;
        case 1: p.Add({kOpWordGoto, target()}); break;
        case 2: p.Add({kOpWordSetVar, slot(), slot()}); break;
        case 3:
        case 4: p.Add({Calc(static_cast<uint16_t>(1 + pick(5))), slot(), slot(), slot()}); break;
        case 5:
        case 6: {
          static const uint16_t cmps[] = {kCmpEq, kCmpLe, kCmpGe, kCmpLt, kCmpGt, kCmpNe, kCmpUnknown};
          p.Add({If(cmps[pick(7)]), slot(), slot(), target()});
          break;
        }
        case 7: p.Add({MakeOpWord(kOpGoto, 1), target(), pick(2) ? I(pick(6)) : uint16_t{0}}); break;
        default: p.Add({kOpWordReturn, pick(2) ? slot() : uint16_t{0}}); break;
      }
    }
    Case c{"", p, {}};
    if (pick(4) == 0) c.pending.push_back({pick(40), -6701});
    const std::string name = "drawn program " + std::to_string(round);
    c.name = name.c_str();
    ASSERT_NO_FATAL_FAILURE(Check(c));
  }
}

}  // namespace
