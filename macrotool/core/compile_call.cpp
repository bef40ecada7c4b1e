// Calls: built-in values and argument blocks, user-function calls with their argument copies.
#include "macrocommon/macro_code.h"
#include "macrotool/core/builtins.h"
#include "macrotool/core/compile.h"

namespace {
// The operand 0 that a void user-function call hands back when it stands as a statement.
const MacroSymbol kNoValue;
const char16_t kBadArgs[] = u"関数の引数の指定が不正です。";
const char16_t kBadFunc[] = u"関数の記述が不正です。";
const char16_t kBadCall[] = u"関数の指定が不正です。";
}  // namespace

// t is at the "(" after the built-in's name. Argument code is emitted while the block is built, so
// any CALC lines of the arguments come before this SETGET line, whose result temporary is
// returned.
const MacroSymbol* CMyCompile::CompileFuncValue(int& t, const MacroSymbol* func, int sheetSlot) {
  if (func->access != MacroFuncAccess_Get && func->access != MacroFuncAccess_GetSet) {
    SetError(-1065, u"値を取得出来ない関数です。");
    return nullptr;
  }
  const MacroSymbol* temp = NewTemp(func->type);
  if (!temp) return nullptr;
  std::vector<uint16_t> words{kOpWordSetGet, temp->Operand()};
  // CompileFuncArgs returns at least 2 on success, so 0 means failure.
  if (CompileFuncArgs(t, func, sheetSlot, words) == 0) return nullptr;
  EmitCodeLine(words);
  return temp;
}

// Appends funcId, a sheet word and one operand per argument, and returns 2 plus the argument
// count, or 0 on failure. Example: sheet slot 3 with two arguments gives the sheet word 302.
int CMyCompile::CompileFuncArgs(int& t, const MacroSymbol* func, int sheetSlot, std::vector<uint16_t>& out) {
  size_t start = out.size();
  out.push_back(static_cast<uint16_t>(func->funcId));
  out.push_back(static_cast<uint16_t>(sheetSlot * 100));
  if (!IsSymbol(t, u"(")) {
    SetError(-1010, kBadFunc);
    return 0;
  }
  ++t;
  int count = 0;
  bool closed = false;
  // Reads up to argCount arguments; a ")" ends the list early once minArgs are given.
  for (int k = 0; k < func->argCount; ++k) {
    if (IsSymbol(t, u")")) {
      ++t;
      if (k < func->minArgs) {
        SetError(-1024, kBadArgs);
        return 0;
      }
      closed = true;
      break;
    }
    if (k > 0) {
      if (!IsSymbol(t, u",")) {
        SetError(-1011, kBadArgs);
        return 0;
      }
      ++t;
    }
    const MacroSymbol* value = CompileOperand(t, true);
    // An argument without a value would leave the block claiming an operand it does not hold.
    if (!value) {
      SetError(-1011, kBadArgs);
      return 0;
    }
    const MacroSymbol* chain = CompileArithmetic(t, value, 0);
    if (!chain && m_errorCode != 0) return 0;
    out.push_back((chain ? chain : value)->Operand());
    ++count;
  }
  // All argCount arguments were read, so a further "," or anything but ")" fails with -1023.
  if (!closed) {
    if (!IsSymbol(t, u")")) {
      SetError(-1023, kBadFunc);
      return 0;
    }
    ++t;
  }
  out[start + 1] = static_cast<uint16_t>(out[start + 1] + count);
  return 2 + count;
}

// Every parameter must be given: each argument becomes a SETVAR into its parameter's slot,
// followed by one CALL line with entryLabel and a result operand.
const MacroSymbol* CMyCompile::CompileUserCall(int& t, const MacroSymbol* func, int inExpression) {
  std::vector<uint16_t> words{kOpWordCall, func->entryLabel};
  if (!IsSymbol(t, u"(")) {
    SetError(-1076, kBadCall);
    return nullptr;
  }
  ++t;
  for (int i = 0; i < func->argCount; ++i) {
    if (i > 0) {
      if (!IsSymbol(t, u",")) {
        SetError(-1077, kBadCall);
        return nullptr;
      }
      ++t;
    }
    int next = CompileArgAssign(t, func->paramTypes[i], func->paramSlots[i]);
    if (next < 0) return nullptr;
    t = next;
  }
  if (!IsSymbol(t, u")")) {
    SetError(-1078, u"終端文字がありません。");
    return nullptr;
  }
  ++t;
  const MacroSymbol* result = &kNoValue;
  // A void call as a statement writes kNoValue's operand; inside an expression it fails with
  // -1090.
  if (func->type != kMacroVoid) {
    result = NewTemp(func->type);
    if (!result) return nullptr;
  } else if (inExpression) {
    SetError(-1090, u"戻り値が無い関数の指定は出来ません。");
    return nullptr;
  }
  words.push_back(result->Operand());
  EmitCodeLine(words);
  return result;
}

int CMyCompile::CompileArgAssign(int t, uint16_t paramType, int paramSlot) {
  const MacroSymbol* value = CompileExpression(t, 0);
  // An empty argument would make a copy line without its source word.
  if (!value) {
    SetError(-1077, kBadCall);
    return -1;
  }
  // The destination word takes the type in its high bits and the slot in its low 12 bits, as in
  // other operand words.
  EmitCodeLine({kOpWordSetVar, static_cast<uint16_t>(paramType | (paramSlot & 0x0FFF)), value->Operand()});
  return t;
}
