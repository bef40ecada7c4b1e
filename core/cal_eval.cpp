// CMyCal: evaluating the tokens, "*" and "/" before "+" and "-", left to right within a level.
#include "core/cal.h"

namespace {
// A guard against runaway loops; far more than the 32 tokens can need.
constexpr int kMaxSteps = 251;
}

// False at or past to, so a check never reads beyond the range being evaluated.
bool CMyCal::IsCode(int i, int to, char16_t a, char16_t b) const {
  return i < to && (m_tokens[i].code == a || m_tokens[i].code == b);
}

// Applies op to left; false on a division by zero.
bool CMyCal::Apply(double& left, char16_t op, double right) {
  switch (op) {
    case u'+': left += right; break;
    case u'-': left -= right; break;
    case u'*': left *= right; break;
    default:
      if (right == 0) return false;
      left /= right;
  }
  return true;
}

// Returns the index after the operand, or -1. A "(" is matched by counting depth and its inside
// evaluated by EvalRange: in "(1+2)*3" the ")" at 4 is found, 1..4 gives 3, and the result is 5.
// An empty "()" or an unmatched "(" fails with value 0. A failing inner range keeps its value, so
// 1.0 still marks a division by zero.
int CMyCal::EvalOperand(int i, int end, CalResult& result) {
  result = CalResult{};
  if (i < 0 || i >= end) {
    result.status = -1;
    return -1;
  }
  if (m_tokens[i].code != u'(') {
    result.value = m_tokens[i].value;  // an operator here counts as 0
    return i + 1;
  }
  int depth = 0;
  for (int j = i; j < end; ++j) {
    if (m_tokens[j].code == u'(') ++depth;
    else if (m_tokens[j].code == u')' && --depth == 0) {
      if (j == i + 1) break;  // "()"
      result = EvalRange(i + 1, j);
      return result.status == 0 ? j + 1 : -1;
    }
  }
  result.status = -1;
  result.value = 0;
  return -1;
}

// acc holds the sum so far. A "+" or "-" operand followed by "*" or "/" starts a term built in
// term and added with termOp once its product ends. Trace "2+3*4-1": acc 2; "+3" is followed by
// "*", so term 3 becomes 12; the "-" ends the term and acc becomes 14; "-1" gives 13; the end
// returns 13.
CalResult CMyCal::EvalRange(int from, int to) {
  CalResult fail{-1, 0, 0};
  CalResult divZero{-1, 0, 1.0};
  CalResult r;
  int i = EvalOperand(from, to, r);
  // A failing operand with value 1.0 came from a division by zero. Other failures carry 0, which
  // lets callers tell the two apart.
  if (i < 0) return r.value == 1.0 ? divZero : fail;
  double acc = r.value;
  bool pending = false;
  double term = 0;
  char16_t termOp = 0;

  // Applies the "*" or "/" at i to target with the operand after it; false on failure.
  auto applyFactor = [&](double& target) {
    char16_t op = m_tokens[i].code;
    CalResult v;
    int next = EvalOperand(i + 1, to, v);
    // 0 success, 1 failure, 2 division by zero.
    if (next < 0) return v.value == 1.0 ? 2 : 1;
    if (!Apply(target, op, v.value)) return 2;
    i = next;
    return 0;
  };

  // Each step takes at least one operand or ends a pending term, so the bound is never reached by
  // the 32 tokens.
  for (int step = 0; step < kMaxSteps; ++step) {
    int failure = 0;
    if (!pending) {
      // The end is checked only without a pending term. At the end IsCode is false, so a pending
      // term is first added by the last branch.
      if (i >= to) return CalResult{0, 0, acc};
      char16_t op = m_tokens[i].code;
      if (op == u'+' || op == u'-') {
        CalResult v;
        int next = EvalOperand(i + 1, to, v);
        if (next < 0) return v.value == 1.0 ? divZero : fail;
        if (IsCode(next, to, u'*', u'/')) {
          pending = true;
          term = v.value;
          termOp = op;
          i = next;
          failure = applyFactor(term);
        } else {
          // "+" and "-" cannot fail, so the result of Apply is not needed.
          Apply(acc, op, v.value);
          i = next;
        }
      } else if (op == u'*' || op == u'/') {
        failure = applyFactor(acc);
      } else {
        // Anything other than an operator after an operand fails, for example a "(" directly after
        // ")" as in "(1)(2)".
        return fail;
      }
    } else if (IsCode(i, to, u'*', u'/')) {
      failure = applyFactor(term);
    } else {
      Apply(acc, termOp, term);
      pending = false;
    }
    if (failure) return failure == 2 ? divZero : fail;
  }
  return fail;
}

CalResult CMyCal::Calculate(int ownColumn, const char16_t* text) {
  if (text) {
    if (Parse(ownColumn, text) < 0) return CalResult{-1, 0, 0};
  } else if (m_count <= 0) {
    return CalResult{-1, 0, 0};
  }
  return EvalRange(0, m_count);
}
