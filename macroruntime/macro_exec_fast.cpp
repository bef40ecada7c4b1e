// The decoded statements of a run: integer comparisons, arithmetic and assignments, jumps and
// labels, checked once before the run and then stepped without decoding their words. What each
// does, and the order in which it stores and then stops on a pending error, is the general path's.
#include "macroruntime/macro.h"

namespace {

bool IntSlot(MacroOperand op, int intCount) {
  return OperandType(op) == kMacroInt && OperandSlot(op) < intCount;
}

// The outcomes (bit 0 below, bit 1 equal, bit 2 above) for which a comparison holds; "not
// equal" holds where "equal" does not, and an unknown comparison never holds.
uint8_t AcceptedOutcomes(uint16_t cmp) {
  switch (cmp) {
    case kCmpEq: return 2;
    case kCmpLe: return 3;
    case kCmpGe: return 6;
    case kCmpLt: return 1;
    case kCmpGt: return 4;
    case kCmpNe: return 5;
    default: return 0;
  }
}

}  // namespace

void CMyMacro::DecodeStatements() {
  m_fast.assign(static_cast<size_t>(m_statementCount > 0 ? m_statementCount : 0), FastStatement{});
  for (int pc = 0; pc < m_statementCount; ++pc) {
    if (pc + 1 >= static_cast<int>(m_lineStart.size())) break;
    const uint16_t* line = m_code.data() + m_lineStart[pc];
    const int words = static_cast<int>(m_lineStart[pc + 1] - m_lineStart[pc]);
    if (words < 2 || line[0] == 0) continue;
    const uint16_t* w = line + 1;
    const int n = words - 1;
    if (w[0] == kOpWordEnd) continue;
    FastStatement& s = m_fast[static_cast<size_t>(pc)];
    s.line = line[0];
    s.next = pc + 1;
    const uint16_t opcode = OpcodeOf(w[0]);
    const uint16_t sub = SubKindOf(w[0]);
    if (opcode == kOpLabel || opcode == kOpSys) {
      s.kind = FastStatement::kNothing;
    } else if (opcode == kOpGoto && sub != 1 && n == 2) {
      s.kind = FastStatement::kGoto;
      s.next = w[1];
    } else if (opcode == kOpIf && n == 4 && IntSlot(w[1], m_intCount) && IntSlot(w[2], m_intCount)) {
      s.kind = FastStatement::kIfInt;
      s.op = AcceptedOutcomes(sub);
      s.a = OperandSlot(w[1]);
      s.b = OperandSlot(w[2]);
      s.target = w[3];
    } else if (opcode == kOpCalc && n == 4 && (sub == kCalcAdd || sub == kCalcSub || sub == kCalcMul) &&
               IntSlot(w[1], m_intCount) && IntSlot(w[2], m_intCount) && IntSlot(w[3], m_intCount)) {
      s.kind = FastStatement::kCalcInt;
      s.op = static_cast<uint8_t>(sub);
      s.a = OperandSlot(w[1]);
      s.b = OperandSlot(w[2]);
      s.c = OperandSlot(w[3]);
    } else if (opcode == kOpSet && sub == 1 && n == 3 && IntSlot(w[1], m_intCount) && IntSlot(w[2], m_intCount)) {
      s.kind = FastStatement::kSetInt;
      s.a = OperandSlot(w[1]);
      s.b = OperandSlot(w[2]);
    }
  }
}
