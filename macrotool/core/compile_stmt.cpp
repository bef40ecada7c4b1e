// Statements: declarations, assignments, built-in commands and setters, user-function calls,
// break and return; the dispatch on the statement's first name.
#include "macrocommon/macro_code.h"
#include "macrotool/core/builtins.h"
#include "macrotool/core/compile.h"

namespace {
const char16_t kNoSyntax[] = u"構文が成立していません。";
const char16_t kNoEnd[] = u"終端文字がありません。";
const char16_t kWantEnd[] = u"終端文字を指定してください。";
const char16_t kBadDecl[] = u"不正な変数定義です。";
}  // namespace

// Compiles the statement that starts at token t and returns the index of the token after it, or -1
// once an error is recorded; Compile calls it until the tokens run out. It chooses the path from
// the kind of the symbol row that the first name resolves to.
int CMyCompile::CompileStatement(int t) {
  if (Kind(t) == 0) {
    SetDirectError(-9030);
    return -1;
  }
  // A "}" closes the innermost open block, and CompileCloseBrace is given the token after it.
  if (IsSymbol(t, u"}")) return CompileCloseBrace(t + 1);
  std::u16string_view name = Text(t);
  const MacroSymbol* row = FindSymbol(name, 0);
  if (!row) {
    SetError(-1033, u"は定義されていません。", name);
    return -1;
  }
  int sheetSlot = 0;
  // A sheet variable followed by a "." symbol token is the qualified form "sheet.name".
  // ResolveSheetQualified swaps row for the named member and fills sheetSlot, which only the
  // builtin-statement path passes on.
  if (row->kind == MacroSymbolKind_Variable && row->type == kMacroSheet && Kind(t + 1) == u'R' &&
      Text(t + 1) == u".") {
    row = ResolveSheetQualified(t, row, sheetSlot, -1034);
    if (!row) return -1;
  }
  ++t;
  switch (row->kind) {
    case MacroSymbolKind_Statement:
      if (row->name == u"if") return CompileCondition(t, MacroBlockKind_If);
      if (row->name == u"while") {
        // A while loop first writes a label line holding a fresh label number, then compiles its
        // condition as a While block.
        EmitCodeLine({kOpWordLabel, TakeLabel()});
        return CompileCondition(t, MacroBlockKind_While);
      }
      if (row->name == u"break") return CompileBreak(t);
      if (row->name == u"return") return CompileReturn(t);
      // Any other statement row, such as the row with the empty name, is passed over with no code
      // written.
      return t;
    case MacroSymbolKind_Type:
      // After a type name, "name (" starts a function definition and a lone name starts a
      // declaration; any other token is error -1042.
      if (Kind(t) == u'T' && IsSymbol(t + 1, u"(")) return CompileFunctionDef(t, row);
      if (Kind(t) == u'T') return CompileDeclaration(t, row);
      SetError(-1042, kBadDecl);
      return -1;
    case MacroSymbolKind_Builtin:
      return CompileBuiltinStatement(t, row, sheetSlot);
    case MacroSymbolKind_Variable:
      return CompileAssignment(t, row);
    case MacroSymbolKind_UserFunc:
      // The call leaves t on the token after the call, and that token must be ";" for the call to
      // stand as a statement.
      if (!CompileUserCall(t, row, 0)) return -1;
      if (!IsSymbol(t, u";")) {
        SetError(-1080, kNoEnd);
        return -1;
      }
      ClearExprStack();
      return t + 1;
    default:
      return t;
  }
}

// Declares one or more variables of typeRow's type, as in "int a, b;". Each name goes through
// AddSymbol, so a name that already exists in the current scope fails with AddSymbol's error. When
// "=" follows a name, the function returns that name's index, so the next CompileStatement call
// sees a declared variable and compiles an assignment; "int a, b = 1;" declares a and b and then
// compiles "b = 1;".
int CMyCompile::CompileDeclaration(int t, const MacroSymbol* typeRow) {
  if (typeRow->type == kMacroVoid) {
    SetError(-1083, u"関数以外に指定できません。");
    return -1;
  }
  for (;;) {
    int nameAt = t;
    // The first name was checked by the caller (kind 'T'), and each later name is checked right
    // after its ",".
    if (!AddSymbol(std::u16string(Text(t)), MacroSymbolKind_Variable, typeRow->type)) return -1;
    ++t;
    if (IsSymbol(t, u",")) {
      ++t;
      if (Kind(t) != u'T') {
        SetError(-1043, kBadDecl);
        return -1;
      }
      continue;
    }
    if (IsSymbol(t, u";")) {
      ClearExprStack();
      return t + 1;
    }
    // "type name = value;" goes on as the assignment "name = value;".
    if (IsSymbol(t, u"=")) return nameAt;
    SetError(-1044, kWantEnd);
    return -1;
  }
}

// Compiles "var = expr;" into a single set line. The line holds the destination's operand and the
// operand of the row that CompileExpression returns for the whole right side.
int CMyCompile::CompileAssignment(int t, const MacroSymbol* var) {
  if (!IsSymbol(t, u"=")) {
    SetError(-1045, u"代入式を指定してください。");
    return -1;
  }
  ++t;
  const MacroSymbol* value = CompileExpression(t, 0);
  // An empty right side would make a copy line without its source word.
  if (!value || Kind(t) != u'S') {
    SetError(-1046, kNoSyntax);
    return -1;
  }
  if (!IsSymbol(t, u";")) {
    SetError(-1047, kNoEnd);
    return -1;
  }
  EmitCodeLine({kOpWordSetVar, var->Operand(), value->Operand()});
  ClearExprStack();
  return t + 1;
}

// A builtin used as a statement has two forms. "f(args);" is accepted only for command access and
// becomes a function line. "f(args) = value;" is accepted only for get/set access and becomes a
// set/put line whose word 1 holds the value's operand. CompileFuncArgs appends the argument words
// after those first two words and returns 0 on failure.
int CMyCompile::CompileBuiltinStatement(int t, const MacroSymbol* func, int sheetSlot) {
  std::vector<uint16_t> words{kOpWordSetPut, 0};
  if (CompileFuncArgs(t, func, sheetSlot, words) == 0) return -1;
  if (IsSymbol(t, u";")) {
    if (func->access != MacroFuncAccess_Command) {
      SetError(-1048, u"SETまたはGETが必要な関数です。");
      return -1;
    }
    words[0] = kOpWordFunc;
    EmitCodeLine(words);
    ClearExprStack();
    return t + 1;
  }
  if (!IsSymbol(t, u"=")) {
    SetError(-1049, u"代入式を指定してください。");
    return -1;
  }
  if (func->access != MacroFuncAccess_GetSet) {
    SetError(-1050, u"関数(" + CutName(func->name) + u")には値をセット出来ません。");
    return -1;
  }
  ++t;
  const MacroSymbol* value = CompileExpression(t, 0);
  if (!value) {
    // SetError keeps the first error, so an error already recorded inside the expression stays the
    // reported one.
    SetError(m_errorCode == 0 ? -1053 : -1055, kNoSyntax);
    return -1;
  }
  if (Kind(t) != u'S') {
    SetError(-1052, kNoSyntax);
    return -1;
  }
  if (!IsSymbol(t, u";")) {
    // A "(" after the value is reported as -1051, and any other token that is not ";" as -1054.
    SetError(IsSymbol(t, u"(") ? -1051 : -1054, kNoSyntax);
    return -1;
  }
  words[1] = value->Operand();
  EmitCodeLine(words);
  ClearExprStack();
  return t + 1;
}

// Searches the open blocks from the innermost outward, so a break inside an if inside a while
// targets that while. The goto carries the block's label number, which ResolveLabels later turns
// into a line index.
int CMyCompile::CompileBreak(int t) {
  const Block* loop = nullptr;
  for (auto it = m_blocks.rbegin(); it != m_blocks.rend() && !loop; ++it)
    if (it->kind == MacroBlockKind_While) loop = &*it;
  if (!loop) {
    SetError(-1040, u"飛び先がありません。");
    return -1;
  }
  EmitCodeLine({kOpWordGoto, loop->label});
  if (!IsSymbol(t, u";")) {
    SetError(-1041, kWantEnd);
    return -1;
  }
  ClearExprStack();
  return t + 1;
}

// return is allowed only while a function body is being compiled (m_curFunc nonzero). A bare
// "return;" is accepted only in a void function and writes operand 0. "return expr;" is accepted
// only in a non-void function and writes the operand of the expression's result.
int CMyCompile::CompileReturn(int t) {
  if (m_curFunc == 0) {
    SetError(-1079, u"returnは関数指定ない箇所で使用できません。");
    return -1;
  }
  if (IsSymbol(t, u";")) {
    if (m_curFuncType != kMacroVoid) {
      SetError(-1088, u"戻り値の指定がありません。");
      return -1;
    }
    EmitCodeLine({kOpWordReturn, 0});
    ClearExprStack();
    return t + 1;
  }
  if (m_curFuncType == kMacroVoid) {
    SetError(-1089, u"戻り値を指定出来ない関数です。");
    return -1;
  }
  const MacroSymbol* value = CompileExpression(t, 0);
  if (!value || !IsSymbol(t, u";")) {
    SetError(-1085, kNoEnd);
    return -1;
  }
  EmitCodeLine({kOpWordReturn, value->Operand()});
  ClearExprStack();
  return t + 1;
}
