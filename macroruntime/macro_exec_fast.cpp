// The decoded statements of a run: integer comparisons, arithmetic and assignments, jumps and
// labels, checked once before the run and then stepped without decoding their words. What each
// does, and the order in which it stores and then stops on a pending error, is the general path's.
#include "macroruntime/macro.h"

namespace {

bool IntSlot(MacroOperand op, int intCount) {
  return OperandType(op) == kMacroInt && OperandSlot(op) < intCount;
}

using Fast = MacroFastStatement;

// The kind of a comparison and the outcomes (bit 0 below, bit 1 equal, bit 2 above) for which it
// holds; "not equal" holds where "equal" does not, and an unknown comparison never holds.
struct IfForm {
  uint8_t kind, accept;
};
IfForm IfFormOf(uint16_t cmp) {
  switch (cmp) {
    case kCmpEq: return {Fast::kIfEq, 2};
    case kCmpLe: return {Fast::kIfLe, 3};
    case kCmpGe: return {Fast::kIfGe, 6};
    case kCmpLt: return {Fast::kIfLt, 1};
    case kCmpGt: return {Fast::kIfGt, 4};
    case kCmpNe: return {Fast::kIfNe, 5};
    default: return {Fast::kIfNever, 0};
  }
}

}  // namespace

void CMyMacro::DecodeStatements() {
  const int count = m_decodeOn && m_statementCount > 0 ? m_statementCount : 0;
  m_fast.assign(static_cast<size_t>(count) + 1, MacroFastStatement{});
  m_fastTable = m_fast.data();
  m_fastCount = static_cast<uint32_t>(count);
  int32_t* ints = m_ints.data();
  for (int pc = 0; pc < static_cast<int>(m_fastCount); ++pc) {
    if (pc + 1 >= static_cast<int>(m_lineStart.size())) break;
    const uint16_t* line = m_code.data() + m_lineStart[pc];
    const int words = static_cast<int>(m_lineStart[pc + 1] - m_lineStart[pc]);
    if (words < 2 || line[0] == 0) continue;
    const uint16_t* w = line + 1;
    const int n = words - 1;
    if (w[0] == kOpWordEnd) continue;
    MacroFastStatement s;
    s.kind = Fast::kNothing;
    s.line = line[0];
    s.left = &m_fastZero;
    s.right = &m_fastZero;
    const uint16_t opcode = OpcodeOf(w[0]);
    const uint16_t sub = SubKindOf(w[0]);
    if (opcode == kOpLabel || opcode == kOpSys) {
      // nothing but the current line
    } else if (opcode == kOpGoto && sub != 1 && n == 2) {
      s.kind = Fast::kGoto;
      s.accept = 0;
      s.target = w[1];
    } else if (opcode == kOpIf && n == 4 && IntSlot(w[1], m_intCount) && IntSlot(w[2], m_intCount)) {
      const IfForm form = IfFormOf(sub);
      s.kind = form.kind;
      s.accept = form.accept;
      s.left = ints + OperandSlot(w[1]);
      s.right = ints + OperandSlot(w[2]);
      s.target = w[3];
    } else if (opcode == kOpCalc && n == 4 && (sub == kCalcAdd || sub == kCalcSub || sub == kCalcMul) &&
               IntSlot(w[1], m_intCount) && IntSlot(w[2], m_intCount) && IntSlot(w[3], m_intCount)) {
      s.kind = sub == kCalcAdd ? Fast::kAddInt : sub == kCalcSub ? Fast::kSubInt : Fast::kMulInt;
      s.multiply = sub == kCalcMul;
      s.subtract = sub == kCalcSub;
      s.dst = ints + OperandSlot(w[1]);
      s.left = ints + OperandSlot(w[2]);
      s.right = ints + OperandSlot(w[3]);
    } else if (opcode == kOpSet && sub == 1 && n == 3 && IntSlot(w[1], m_intCount) && IntSlot(w[2], m_intCount)) {
      s.kind = Fast::kSetInt;
      s.dst = ints + OperandSlot(w[1]);
      s.left = ints + OperandSlot(w[2]);
    } else {
      continue;
    }
    m_fast[static_cast<size_t>(pc)] = s;
  }
}
