// Starting and ending a run, and the general path of a step, which decodes the statement's words
// as it runs it (Step and RunSteps, macro_exec_step.cpp, send here every statement not decoded
// before the run): jumps, calls and returns here, every other kind in ExecStatement. The step
// path allocates nothing, since the worker thread steps up to a billion times between two
// progress updates.
#include "core/db.h"
#include "macroruntime/macro.h"

namespace {
constexpr int kMaxActiveCalls = 11;  // frames a call may use; the twelfth entry stays spare
}  // namespace

int CMyMacro::BeginRun(CMyDB* sheet, int sheetIndex) {
  if (m_statementCount <= 0) return -1;
  m_sheets[0] = sheet;
  m_sheetIndex[0] = sheetIndex;
  m_undoOff = 0;
  m_pc = 0;
  m_callDepth = 0;
  m_message[0] = 0;
  m_currentLine = 0;
  m_quitKind = kQuitEndOfCode;
  m_quitSheet = -1;
  m_quitCol = -1;
  m_quitRow = -1;
  m_threadMode = 0;
  DecodeStatements();
  return 0;
}

void CMyMacro::EndRun() {
  m_threadMode = 0;
  if (m_statementCount > 0 && m_undoOff && m_sheets[0]) m_sheets[0]->SetUndoRecording(1);
}

int CMyMacro::StopWithError() {
  SetErrorText(m_errorCode, m_currentLine);
  return -1;
}

int CMyMacro::StepGeneral() {
  if (m_pc >= m_statementCount) return 0;
  // A statement the loader did not store (a count larger than the records) has no item.
  if (m_pc < 0 || m_pc + 1 >= static_cast<int>(m_lineStart.size())) return -2;
  const uint16_t* line = m_code.data() + m_lineStart[m_pc];
  const int words = static_cast<int>(m_lineStart[m_pc + 1] - m_lineStart[m_pc]);
  if (words < 2 || line[0] == 0) return -3;
  m_currentLine = line[0];
  const uint16_t* w = line + 1;  // from the opcode word on
  const int n = words - 1;
  if (w[0] == kOpWordEnd) return 0;

  int next = m_pc + 1;
  switch (OpcodeOf(w[0])) {
    case kOpIf:
      if (n < 4) return -4;
      if (TestCondition(w, n) != 1) next = w[n - 1];
      if (m_errorCode != 0) return StopWithError();
      break;
    case kOpGoto:
      if (SubKindOf(w[0]) == 1) {  // CALL
        if (n != 3) return -10;
        if (m_callDepth >= kMaxActiveCalls) {
          m_errorCode = -6602;
          return StopWithError();
        }
        m_returnPoints[m_callDepth] = next;
        m_resultTargets[m_callDepth] = w[2];
        ++m_callDepth;
      } else if (n != 2) {
        return -3;
      }
      next = w[1];
      break;
    case kOpReturn: {
      if (n != 2) return -3;
      if (m_callDepth == 0) {
        m_errorCode = -1009;
        return StopWithError();
      }
      --m_callDepth;
      if (w[1] != 0) {
        Assign(m_resultTargets[m_callDepth], w[1]);
        if (m_errorCode != 0) return StopWithError();
      }
      next = m_returnPoints[m_callDepth];
      break;
    }
    default: {
      const int r = ExecStatement(w, n);
      if (r < 0 || m_errorCode != 0) return StopWithError();
      if (r == 1) return 0;  // the run ends on this statement
      break;
    }
  }
  m_pc = next;
  return 1;
}

int CMyMacro::ExecStatement(const uint16_t* w, int n) {
  switch (OpcodeOf(w[0])) {
    case kOpSys:
    case kOpLabel:
      return 0;
    case kOpSet: {
      const int kind = SubKindOf(w[0]);
      if (kind == 1) {
        if (n != 3) return -110;
        Assign(w[1], w[2]);
        return 0;
      }
      if (kind != 2 && kind != 3) return Fail(-9032);
      if (n < 4) return kind == 2 ? -120 : -130;
      const MacroFuncBlock block{w[2], w[3]};
      if (n - 4 != block.ArgCount()) return kind == 2 ? -121 : -131;
      const int r = kind == 2 ? CallGetter(w[1], block.funcId, block.SheetSlot(), w + 4, block.ArgCount())
                              : CallSetter(block.funcId, w[1], block.SheetSlot(), w + 4, block.ArgCount());
      return r < 0 ? r : 0;
    }
    case kOpCalc:
      return ExecCalc(w, n);
    case kOpFunc: {
      if (n < 4) return -140;
      const MacroFuncBlock block{w[2], w[3]};
      if (n - 4 != block.ArgCount()) return -141;
      const int r = CallCommand(block.funcId, block.SheetSlot(), w + 4, block.ArgCount());
      if (r < 0) return r;
      return r == 1 ? 1 : 0;
    }
    default:
      return Fail(-9034);
  }
}
