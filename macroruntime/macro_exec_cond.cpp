// The condition of an IF line: comparisons joined by "and" form chains, chains are joined by "or",
// and the condition holds when any chain holds entirely ("and" binds tighter than "or").
#include "macroruntime/macro.h"
#include "platform/base/collate.h"
#include "platform/base/text.h"

namespace {

int Sign(double l, double r) { return l < r ? -1 : (l > r ? 1 : 0); }

bool Hits(int cmp, int outcome) {
  switch (cmp) {
    case kCmpEq: return outcome == 0;
    case kCmpLe: return outcome <= 0;
    case kCmpGe: return outcome >= 0;
    case kCmpLt: return outcome < 0;
    case kCmpGt: return outcome > 0;
    default: return false;
  }
}

}  // namespace

// The outcome of left against right (below, equal to or above 0) in the type both are compared
// as; 0, or the error code when the two types cannot be compared. A read failure only
// sets the error code.
int CMyMacro::CompareOperands(MacroOperand left, MacroOperand right, int* outcome) {
  const uint16_t lt = OperandType(left), rt = OperandType(right);
  uint16_t as = lt;
  if (lt != rt) {
    if (lt == kMacroDate && rt != kMacroStr) return Fail(-6016);
    if (rt == kMacroDate && lt != kMacroStr) return Fail(-6017);
    if ((lt == kMacroSheet || rt == kMacroSheet) && lt != kMacroStr && rt != kMacroStr) return Fail(-6030);
    if (lt == kMacroDbl || rt == kMacroDbl)
      as = kMacroDbl;
    else if (lt == kMacroInt || rt == kMacroInt)
      as = kMacroInt;
    else
      as = kMacroStr;  // a date or a sheet against a text
  }
  if (as == kMacroInt) {
    const int32_t l = GetInt(left), r = GetInt(right);
    *outcome = l < r ? -1 : (l > r ? 1 : 0);
  } else if (as == kMacroDbl) {
    const double l = GetDouble(left);
    *outcome = Sign(l, GetDouble(right));
  } else {
    // Texts, dates in their text form and sheets by name, in the user's sort order. The ring
    // keeps both texts alive.
    const char16_t* l = GetText(left);
    *outcome = plat::CollateCompare(plat::View(l), plat::View(GetText(right)));
  }
  return 0;
}

uint8_t CMyMacro::TestCondition(const uint16_t* w, int n) {
  bool result = true;
  // Triples (op word, left, right) at 0, 3, 6, ... that end before the target word.
  for (int i = 0; i + 3 <= n - 1; i += 3) {
    if (OpcodeOf(w[i]) == kOpIfOr) {
      if (result) return 1;
      result = true;
    }
    int cmp = SubKindOf(w[i]);
    const bool negate = cmp == kCmpNe;
    if (negate) cmp = kCmpEq;
    int outcome = 0;
    if (CompareOperands(w[i + 1], w[i + 2], &outcome) != 0) return 0;
    // Every comparison of a chain is read, so a read failure anywhere in it is reported.
    if (Hits(cmp, outcome) == negate) result = false;
  }
  return result ? 1 : 0;
}
