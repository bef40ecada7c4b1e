// Blocks: the closing brace with else / else if, user-function definitions, the block stack.
#include "macrocommon/macro_code.h"
#include "macrotool/core/compile.h"

namespace {
// At most 30 blocks may be open at once, whatever their kind; the push that would make the 31st
// fails with the caller's error code.
constexpr size_t kBlocksMax = 30;
// A user function takes at most five parameters; a sixth is rejected with -1072 before its symbol
// is added.
constexpr int kParamsMax = 5;
const char16_t kTooDeep[] = u"指定階層がオーバーしました。";
const char16_t kBadNest[] = u"指定階層が不正です。";
const char16_t kWantBrace[] = u"括弧を指定してください。";
const char16_t kNoParamType[] = u"変数定義の指定がありません。";
}  // namespace

// code is the error number the caller wants for a full stack; on failure nothing is pushed and -1
// is returned.
int CMyCompile::PushBlock(int kind, uint16_t label, int code) {
  if (m_blocks.size() >= kBlocksMax) {
    SetError(code, kTooDeep);
    return -1;
  }
  m_blocks.push_back({kind, label});
  return 0;
}

// t is the token after the brace, and the result is where compiling goes on. Example: if (x) {A}
// else {B} pushes If with L1; this brace then pushes Else with L2, emits GOTO L2 and places L1;
// the final brace pops Else and places L2.
int CMyCompile::CompileCloseBrace(int t) {
  if (m_blocks.empty()) {
    SetError(-1031, u"対応する括弧がありません。");
    return -1;
  }
  Block block = m_blocks.back();
  m_blocks.pop_back();
  uint16_t label = block.label;

  if (block.kind == MacroBlockKind_While) {
    // Jumps back to the label numbered one below the block's own; the label placed at the end then
    // serves as the loop's exit.
    EmitCodeLine({kOpWordGoto, static_cast<uint16_t>(label - 1)});
    TakeLabel();  // taken and never placed; kept so label numbers match earlier builds
  } else if ((block.kind == MacroBlockKind_If || block.kind == MacroBlockKind_ElseIf) && IsWord(t, u"else")) {
    ++t;
    if (block.kind == MacroBlockKind_If) {
      uint16_t end = TakeLabel();
      // The true branch ends with a jump over the else part to the new end label; the If's own
      // label, placed below, becomes the else entry.
      if (PushBlock(MacroBlockKind_Else, end, -1058) < 0) return -1;
      EmitCodeLine({kOpWordGoto, end});
    } else if (m_blocks.empty()) {
      SetError(-1061, kTooDeep);
    } else if (m_blocks.back().kind != MacroBlockKind_Else) {
      SetError(-1062, kBadNest);
    } else {
      // A later else in the chain jumps to the end label held by the Else block pushed at the
      // chain's first else.
      EmitCodeLine({kOpWordGoto, m_blocks.back().label});
    }
    if (IsWord(t, u"if")) {
      // Places the previous branch's false target, so a failed test falls into the new condition.
      EmitCodeLine({kOpWordLabel, label});
      return CompileCondition(t + 1, MacroBlockKind_ElseIf);
    }
    if (Kind(t) == u'T') {
      SetError(-1060, kWantBrace);
      return -1;
    }
    if (!IsSymbol(t, u"{")) {
      SetError(-1032, kWantBrace);
      return -1;
    }
    ++t;
  } else if (block.kind == MacroBlockKind_ElseIf) {
    // The last branch of an else-if chain: its false target, then the chain's end label.
    EmitCodeLine({kOpWordLabel, label});
    if (m_blocks.empty()) {
      SetError(-1063, kTooDeep);
    } else if (m_blocks.back().kind != MacroBlockKind_Else) {
      SetError(-1064, kBadNest);
    } else {
      label = m_blocks.back().label;
      m_blocks.pop_back();
    }
  }

  // The RETURN covers a body that ends without one; the label placed next is the one the GOTO
  // before the body jumps to.
  if (block.kind == MacroBlockKind_Function) {
    if (m_curFunc == 0) {
      SetError(-1074, u"関数終端の括弧を指定してください。");
      return -1;
    }
    EmitCodeLine({kOpWordReturn, 0});
    m_curFunc = 0;
    m_curFuncType = 0;
  }
  ClearExprStack();
  EmitCodeLine({kOpWordLabel, label});
  return t;
}

int CMyCompile::CompileFunctionDef(int t, const MacroSymbol* typeRow) {
  if (m_curFunc != 0) {
    SetError(-1075, u"関数内に関数を指定することはできません。");
    return -1;
  }
  if (typeRow->type == kMacroSheet) {
    SetError(-1086, u"関数の戻りにsheetは指定できません。");
    return -1;
  }
  // The return type row gives the function's type; the name is at t and "(" is assumed at t + 1.
  const MacroSymbol* added = AddSymbol(std::u16string(Text(t)), MacroSymbolKind_UserFunc, typeRow->type);
  if (!added) return -1;
  MacroSymbol& func = const_cast<MacroSymbol&>(*added);
  func.access = typeRow->type != kMacroVoid ? 2 : 0;
  // Functions are numbered from 1, so m_curFunc 0 means outside any function.
  m_curFunc = ++m_funcCount;
  m_curFuncType = typeRow->type;

  uint16_t after = TakeLabel();
  if (PushBlock(MacroBlockKind_Function, after, -1067) < 0) return -1;
  // Straight-line code jumps over the body; entryLabel, taken right after, is what CALL lines
  // target.
  EmitCodeLine({kOpWordGoto, after});
  func.entryLabel = TakeLabel();
  EmitCodeLine({kOpWordLabel, func.entryLabel});

  t += 2;  // the name and "("
  while (!IsSymbol(t, u")")) {
    if (func.argCount > 0) {
      if (!IsSymbol(t, u",")) {
        SetError(-1069, u"終端文字を指定してください。");
        return -1;
      }
      ++t;
    }
    const MacroSymbol* type = FindSymbol(Text(t), 0);
    if (!type) {
      SetError(-1068, kNoParamType);
      return -1;
    }
    if (type->kind != MacroSymbolKind_Type) {
      SetError(-1070, kNoParamType);
      return -1;
    }
    ++t;
    if (Kind(t) != u'T') {
      SetError(-1071, u"不正な変数定義です。");
      return -1;
    }
    if (func.argCount >= kParamsMax) {
      SetError(-1072, u"指定出来る引数の数を超えました。");
      return -1;
    }
    const MacroSymbol* param = AddSymbol(std::u16string(Text(t)), MacroSymbolKind_Variable, type->type);
    if (!param) return -1;
    // Type and slot are kept so each call can copy its arguments into these parameter slots.
    func.paramTypes[func.argCount] = type->type;
    func.paramSlots[func.argCount] = param->slot;
    ++func.argCount;
    ++t;
  }
  ++t;
  if (!IsSymbol(t, u"{")) {
    SetError(-1073, u"関数開始文字({)を指定してください。");
    return -1;
  }
  return t + 1;
}
