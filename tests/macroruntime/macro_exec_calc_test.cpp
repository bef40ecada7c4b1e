/*
 * Runs one CALC statement at a time and checks what it stores. OneCalc builds CALC followed by
 * END, each case seeds slots with Program::Init, runs a fresh interpreter and reads the
 * destination back. Int arithmetic wraps modulo 2^32, and division and modulo by zero store 0.
 * Mixed int, double and text operands convert according to the destination's type. Bad operands or
 * destinations stop on statement 0 with a code and a message.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "macroruntime/macro.h"
#include "macroruntime/macro_exec_program.h"

namespace {

using namespace exectest;

using MacroCalc = ExecTest;

// One CALC "dst = left op right" (the opcode word's type is the left operand's, as the compiler
// writes it) followed by END.
Program OneCalc(uint16_t op, MacroOperand dst, MacroOperand left, MacroOperand right) {
  Program p;
  // Only the opcode word carries the operator and the left operand's type; the END after it makes
  // a clean run return 0.
  p.Add({MakeOpWord(kOpCalc, op, OperandType(left)), dst, left, right});
  p.Add({kOpWordEnd});
  return p;
}

// Division truncates toward zero and the remainder takes the left operand's sign: -7 / 2 = -3 and
// -7 % 2 = -1. Overflow wraps: 65536 * 65536 = 2^32 leaves 0, and INT_MIN / -1 gives INT_MIN with
// remainder 0.
TEST_F(MacroCalc, IntArithmeticWrapsAndNeverTraps) {
  const struct {
    uint16_t op;
    const char16_t *l, *r;
    int32_t result;
  } cases[] = {
      {kCalcAdd, u"7", u"5", 12},
      {kCalcSub, u"7", u"5", 2},
      {kCalcMul, u"7", u"-5", -35},
      {kCalcDiv, u"7", u"2", 3},
      {kCalcDiv, u"-7", u"2", -3},
      {kCalcMod, u"7", u"2", 1},
      {kCalcMod, u"-7", u"2", -1},
      {kCalcMod, u"7", u"-2", 1},
      {kCalcDiv, u"5", u"0", 0},
      {kCalcMod, u"5", u"0", 0},
      {kCalcAdd, u"2147483647", u"1", INT_MIN},
      {kCalcSub, u"-2147483648", u"1", INT_MAX},
      {kCalcMul, u"65536", u"65536", 0},
      {kCalcMul, u"-2147483648", u"-1", INT_MIN},
      {kCalcDiv, u"-2147483648", u"-1", INT_MIN},
      {kCalcMod, u"-2147483648", u"-1", 0},
      {kCalcDiv, u"-2147483648", u"2", -1073741824},
      {kCalcMod, u"-2147483647", u"-1", 0},
      {0, u"7", u"5", 0},  // an operator the compiler never writes stores 0
      {6, u"7", u"5", 0},
  };
  for (const auto& c : cases) {
    CMyMacro x;
    Program p = OneCalc(c.op, I(2), I(0), I(1));
    // I(2) starts at 99, so a stored 0 shows that the statement wrote it.
    p.Init(I(0), c.l).Init(I(1), c.r).Init(I(2), u"99");
    Start(x, p);
    EXPECT_EQ(Run(x), 0) << c.op << " " << plat::ToUtf8(c.l) << " " << plat::ToUtf8(c.r);
    EXPECT_EQ(x.GetInt(I(2)), c.result) << c.op << " " << plat::ToUtf8(c.l) << " " << plat::ToUtf8(c.r);
  }
}

TEST_F(MacroCalc, DoubleAndTextDestinations) {
  const struct {
    const char* what;
    uint16_t op;
    MacroOperand dst, left, right;
    const char16_t* text;  // the destination as text afterwards
  } cases[] = {
      {"7.5 + 1.5", kCalcAdd, D(2), D(0), D(1), u"9"},
      {"7.5 / 2 (int)", kCalcDiv, D(2), D(0), I(2), u"3.75"},
      {"7.5 / 0.0", kCalcDiv, D(2), D(0), D(3), u"0"},
      {"7 / 2 ints into a double", kCalcDiv, D(2), I(0), I(2), u"3.5"},
      {"7.5 % 2: ints", kCalcMod, D(2), D(0), I(2), u"1"},
      {"7.5 % 0", kCalcMod, D(2), D(0), I(3), u"0"},
      {"INT_MIN % -1", kCalcMod, D(2), I(4), I(5), u"0"},
      {"7.5 * -1", kCalcMul, D(2), D(0), I(5), u"-7.5"},
      {"1 + 2 into a text", kCalcAdd, S(2), I(6), I(2), u"3"},
      {"text 1.5 - 0.25 into a text", kCalcSub, S(2), S(0), S(1), u"1.25"},
      {"7.5 + 1.5 into an int truncates each", kCalcAdd, I(7), D(0), D(1), u"8"},
  };
  for (const auto& c : cases) {
    CMyMacro x;
    Program p = OneCalc(c.op, c.dst, c.left, c.right);
    p.Init(D(0), u"7.5").Init(D(1), u"1.5").Init(D(3), u"0.0");
    p.Init(I(0), u"7").Init(I(2), u"2").Init(I(3), u"0").Init(I(4), u"-2147483648").Init(I(5), u"-1");
    p.Init(I(6), u"1").Init(S(0), u"1.5").Init(S(1), u"0.25");
    Start(x, p);
    EXPECT_EQ(Run(x), 0) << c.what;
    EXPECT_EQ(std::u16string(x.GetText(c.dst)), c.text) << c.what;
    EXPECT_EQ(x.GetErrorCode(), 0) << c.what;
  }
}

// Division by zero answers 0 before the left operand is read, so the missing I(60) raises nothing;
// modulo by 3 must read it and stops with -9000.
TEST_F(MacroCalc, ZeroDivisorLeavesTheLeftOperandUnread) {
  // The left operand names a slot the macro lacks; with a zero divisor it is never read.
  Program p = OneCalc(kCalcDiv, I(2), I(60), I(1));
  p.Init(I(1), u"0").Init(I(2), u"5");
  Start(p);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(m.GetInt(I(2)), 0);

  CMyMacro x;
  Program q = OneCalc(kCalcMod, I(2), I(60), I(1));
  q.Init(I(1), u"3");
  Start(x, q);
  EXPECT_EQ(Run(x), -1);
  EXPECT_EQ(x.GetErrorCode(), -9000);
}

// Every fault stops on statement 0 with the listed code and the whole message text. Reading a
// missing slot (-9000, -9005) and writing one (-9015, -9016) give different codes.
TEST_F(MacroCalc, OperandAndDestinationFaults) {
  const struct {
    const char* what;
    MacroOperand dst, left, right;
    int code;
    const char16_t* text;
  } cases[] = {
      {"into a date", T(0), I(0), I(1), -6031, u"10行目：型が不正です。(-31)"},
      {"into a sheet", H(1), I(0), I(1), -9033, u"10行目：システムエラーです。(-9033)"},
      {"into no operand", 0, I(0), I(1), -9033, u"10行目：システムエラーです。(-9033)"},
      {"int slot beyond the ints", I(2), I(0), I(60), -9000, u"10行目：システムエラーです。(-9000)"},
      {"int destination beyond the ints", I(60), I(0), I(1), -9015, u"10行目：システムエラーです。(-9015)"},
      {"double slot beyond the doubles", D(0), D(30), I(1), -9005, u"10行目：システムエラーです。(-9005)"},
      {"double destination beyond", D(30), I(0), I(1), -9016, u"10行目：システムエラーです。(-9016)"},
      {"a date operand", D(0), T(0), I(1), -6102, u"10行目：型が不正です。(-2)"},
      {"a date operand into an int", I(2), I(0), T(0), -6101, u"10行目：型が不正です。(-1)"},
  };
  for (const auto& c : cases) {
    CMyMacro x;
    Program p = OneCalc(kCalcAdd, c.dst, c.left, c.right);
    Start(x, p);
    EXPECT_EQ(Run(x), -1) << c.what;
    EXPECT_EQ(x.GetErrorCode(), c.code) << c.what;
    EXPECT_EQ(std::u16string(x.GetMessageText()), c.text) << c.what;
    EXPECT_EQ(x.GetProgramCounter(), 0) << c.what;
  }
}

}  // namespace
