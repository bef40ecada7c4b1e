// The post-check of one code line and of one operand against the type a place expects.
#include "macrocommon/macro_code.h"
#include "macrotool/core/compile.h"
#include "macrotool/core/tool_public.h"
#include "platform/base/number.h"

namespace {
constexpr char16_t kMsgBadType[] = u"型が不正です。";
constexpr char16_t kMsgBadData[] = u"型が不正なデータが指定されています。";
constexpr char16_t kMsgOutOfRange[] = u"範囲外の値が指定されています。";
constexpr char16_t kMsgNoSuchType[] = u"存在しない型です。";
constexpr char16_t kMsgNoText[] = u"PG不正。チェックの場所が不正です。";

bool ChecksValue(int mode) { return mode == MacroCheckMode_Put || mode == MacroCheckMode_Arg; }
}  // namespace

std::u16string CMyCompile::FindConstText(uint16_t type, int slot) const {
  for (const MacroConstant& c : m_pool) {
    if (c.slot.type == type && c.slot.slot == slot) return c.value;
  }
  return {};
}

int CMyCompile::CheckArgOperand(int mode, uint16_t expected, const MacroCheckEntry& entry, int range, int min,
                                int max) {
  if (!entry.hasText) {
    m_errorText = kMsgNoText;
    return -1;
  }
  switch (expected) {
    case kMacroInt:
    case kMacroDbl:
      if (entry.type == kMacroDate || entry.type == kMacroSheet) {
        m_errorText = kMsgBadType;
        return -1;
      }
      if (ChecksValue(mode) && !entry.text.empty()) {
        if (!kavmacro::CMyPublic::IsNumberText(entry.text.c_str())) {
          m_errorText = kMsgBadData;
          return -1;
        }
        // The integer part counts: a constant 1.9 is 1 here.
        int v = plat::WToI(std::u16string_view(entry.text));
        if (range && (v < min || v > max)) {
          m_errorText = kMsgOutOfRange;
          return -1;
        }
      }
      return 0;
    case kMacroStr:
      return 0;
    case kMacroDate:
      if (entry.type == kMacroDate || entry.type == kMacroStr) return 0;
      m_errorText = kMsgBadType;
      return -1;
    case kMacroSheet:
      // A sheet variable takes a sheet name; one sheet variable is never copied into another.
      if (entry.type == kMacroStr) return 0;
      m_errorText = kMsgBadType;
      return -1;
    default:
      m_errorText = kMsgNoSuchType;
      return -1;
  }
}

int CMyCompile::CheckCodeLine(const uint16_t* words, int n) {
  m_errorText.clear();
  // Every word a line kind needs must be there: a shorter line fails with an empty text.
  if (!words || n < 1) return -1;
  uint16_t opcode = OpcodeOf(words[0]);
  uint16_t sub = SubKindOf(words[0]);
  switch (opcode) {
    case kOpSet: {
      if (n < 2) return -1;
      if (sub == 1) {
        if (n < 3) return -1;
        MacroCheckEntry source;
        source.type = OperandType(words[2]);
        source.slot = static_cast<int16_t>(OperandSlot(words[2]));
        source.hasText = true;
        return CheckArgOperand(MacroCheckMode_Get, OperandType(words[1]), source, 0, 0, 0);
      }
      if (sub == 2) return CheckFuncArgs(words + 2, n - 2, MacroCheckMode_Get, words[1]);
      if (sub == 3) return CheckFuncArgs(words + 2, n - 2, MacroCheckMode_Put, words[1]);
      return 0;
    }
    case kOpIf:
    case kOpGoto:  // GOTO and CALL
    case kOpLabel:
    case kOpCalc:
      return n < 2 ? -1 : 0;
    case kOpFunc:
      if (n < 2) return -1;
      return CheckFuncArgs(words + 2, n - 2, MacroCheckMode_Func, 0);
    default:
      return 0;
  }
}
