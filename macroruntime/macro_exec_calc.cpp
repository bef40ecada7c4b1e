// CALC statements: dst = left op right, computed in the type of the destination. Integer
// arithmetic wraps in two's complement, and the cases the hardware traps on (a zero divisor,
// INT_MIN / -1 and INT_MIN % -1) give a defined value instead of ending the program.
#include <climits>
#include <cstdint>

#include "macroruntime/macro.h"

namespace {

int32_t Wrap(uint32_t v) { return static_cast<int32_t>(v); }  // modular since C++20

// Integer quotient and remainder: truncated toward zero, remainder with the sign of the left
// operand; a zero divisor gives 0. INT_MIN / -1 wraps to INT_MIN and INT_MIN % -1 is 0.
int32_t IntDivide(int32_t l, int32_t r) {
  if (r == 0) return 0;
  if (r == -1) return Wrap(0u - static_cast<uint32_t>(l));
  return l / r;
}

int32_t IntRemainder(int32_t l, int32_t r) {
  if (r == 0 || r == -1) return 0;
  return l % r;
}

// Operators outside 1..5 are never compiled; such a line stores 0.
int32_t IntCalc(int op, int32_t l, int32_t r) {
  const uint32_t ul = static_cast<uint32_t>(l), ur = static_cast<uint32_t>(r);
  switch (op) {
    case kCalcAdd: return Wrap(ul + ur);
    case kCalcSub: return Wrap(ul - ur);
    case kCalcMul: return Wrap(ul * ur);
    case kCalcDiv: return IntDivide(l, r);
    case kCalcMod: return IntRemainder(l, r);
    default: return 0;
  }
}

double DoubleCalc(int op, double l, double r) {
  switch (op) {
    case kCalcAdd: return l + r;
    case kCalcSub: return l - r;
    case kCalcMul: return l * r;
    case kCalcDiv: return r == 0.0 ? 0.0 : l / r;
    default: return 0.0;
  }
}

}  // namespace

int CMyMacro::ExecCalc(const uint16_t* w, int n) {
  // A line cut short would make the operand words read past it.
  if (n != 4) return -150;
  const int op = SubKindOf(w[0]);
  const MacroOperand dst = w[1], left = w[2], right = w[3];
  const uint16_t type = OperandType(dst);

  if (type == kMacroInt) {
    int32_t result = 0;
    if (op == kCalcDiv || op == kCalcMod) {
      // A zero divisor gives 0 without reading the left operand.
      const int32_t r = GetInt(right);
      if (r != 0) result = IntCalc(op, GetInt(left), r);
    } else {
      const int32_t l = GetInt(left);
      result = IntCalc(op, l, GetInt(right));
    }
    if (m_errorCode != 0) return m_errorCode;
    SetInt(dst, result);
    return 0;
  }
  if (type == kMacroDate) return Fail(-6031);

  double result;
  if (op == kCalcMod) {
    const int32_t l = GetInt(left);
    result = IntRemainder(l, GetInt(right));
  } else {
    const double l = GetDouble(left);
    result = DoubleCalc(op, l, GetDouble(right));
  }
  if (m_errorCode < 0) return m_errorCode;
  if (type == kMacroDbl) {
    SetDouble(dst, result);
  } else if (type == kMacroStr) {
    SetText(dst, m_public.FloatToText(result));
  } else {
    return Fail(-9033);
  }
  return 0;
}
