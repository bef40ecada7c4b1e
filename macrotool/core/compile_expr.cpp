// Values and arithmetic. Code lines are emitted in token order; the expression stack lets a
// later operator close only its immediate parent, which fixes how chains of + - and * / % group
// (compiled files and existing macros depend on exactly this grouping).
#include "macrocommon/macro_code.h"
#include "macrotool/core/compile.h"

namespace {
// One entry per operator, matching m_expr with its unused entry 0; m_exprCount only grows here
// until ClearExprStack resets it.
constexpr int kExprEntriesMax = 32;
}  // namespace

// Returns 0 past the token list, where GetToken is empty.
char16_t CMyCompile::Kind(int t) const {
  const std::u16string& token = GetToken(t);
  return token.empty() ? 0 : token[0];
}

std::u16string_view CMyCompile::Text(int t) const {
  const std::u16string& token = GetToken(t);
  return token.empty() ? std::u16string_view() : std::u16string_view(token).substr(1);
}

bool CMyCompile::IsSymbol(int t, std::u16string_view s) const { return Kind(t) == u'S' && Text(t) == s; }

bool CMyCompile::IsWord(int t, std::u16string_view s) const { return Kind(t) == u'T' && Text(t) == s; }

// Wipes all 33 entries so no later chain reads a stale dest or result.
void CMyCompile::ClearExprStack() {
  m_exprCount = 0;
  m_parenDepth = 0;
  for (MacroExprEntry& e : m_expr) e = MacroExprEntry();
}

// The operator number 1 to 5 is ORed into the type bits; any other character gives 0, which ends a
// chain.
uint16_t CMyCompile::GetCalcCode(char16_t op, uint16_t type) {
  uint16_t sub = 0;
  switch (op) {
    case u'+': sub = 1; break;
    case u'-': sub = 2; break;
    case u'*': sub = 3; break;
    case u'/': sub = 4; break;
    case u'%': sub = 5; break;
    default: return 0;
  }
  return static_cast<uint16_t>(sub | type);
}

// Expects "." at t + 1 and the name at t + 2, which is looked up as sheet-qualified; t is left on
// the name so the caller's ++t steps past it.
const MacroSymbol* CMyCompile::ResolveSheetQualified(int& t, const MacroSymbol* row, int& sheetSlot, int code) {
  std::u16string_view name = Text(t + 2);
  const MacroSymbol* func = FindSymbol(name, 1);
  if (!func) {
    SetError(code, u"にシートの指定は出来ません。", name);
    return nullptr;
  }
  sheetSlot = row->slot;
  t += 2;
  return func;
}

// Returns null with no error when t is neither a name nor "(", and callers report their own error.
// Names not found become literals, and inside arguments an N token becomes one without any lookup.
const MacroSymbol* CMyCompile::CompileOperand(int& t, bool inArgs) {
  char16_t kind = Kind(t);
  if (kind == u'N' || kind == u'T') {
    std::u16string_view name = Text(t);
    const MacroSymbol* row = kind == u'N' && inArgs ? nullptr : FindSymbol(name, 0);
    if (!row) {
      const MacroSymbol* literal = AddLiteral(std::u16string(name), kind);
      if (literal) ++t;
      return literal;
    }
    int sheetSlot = 0;
    if (row->kind == MacroSymbolKind_Variable && row->type == kMacroSheet && Kind(t + 1) == u'R' &&
        Text(t + 1) == u".") {
      row = ResolveSheetQualified(t, row, sheetSlot, inArgs ? -1021 : -1030);
      if (!row) return nullptr;
    }
    switch (row->kind) {
      case MacroSymbolKind_Builtin: ++t; return CompileFuncValue(t, row, sheetSlot);
      case MacroSymbolKind_Variable: ++t; return row;
      case MacroSymbolKind_UserFunc: ++t; return CompileUserCall(t, row, 1);
      default:
        // A statement word, type word or literal row cannot stand as a value.
        if (inArgs) SetError(-1022, u"関数の記述が不正です。");
        else SetDirectError(9031);
        return nullptr;
    }
  }
  if (IsSymbol(t, u"(")) {
    ++t;
    return CompileParenthesis(t);
  }
  return nullptr;
}

// CompileArithmetic returns null both when no operator follows and on failure; the error code
// tells the two apart.
const MacroSymbol* CMyCompile::CompileExpression(int& t, int parent) {
  const MacroSymbol* value = CompileOperand(t, false);
  if (!value) return nullptr;
  const MacroSymbol* chain = CompileArithmetic(t, value, parent);
  if (chain) return chain;
  return m_errorCode != 0 ? nullptr : value;
}

// Example a * b + c: '*' opens entry 1 (T1, a); '+' closes it, emitting T1 = a * b, and opens
// entry 2 with T1; c ends it, giving T2 = T1 + c, and T2 is returned. For a + b * c, '*' does not
// close the lower '+', so T2 = b * c is emitted first, then T1 = a + T2.
const MacroSymbol* CMyCompile::CompileArithmetic(int& t, const MacroSymbol* left, int parent) {
  if (Kind(t) != u'S' || Text(t).empty()) return nullptr;
  char16_t op = Text(t)[0];
  uint16_t code = GetCalcCode(op, left->type);
  if (code == 0) return nullptr;
  ++t;
  int precedence = op == u'+' || op == u'-' ? 1 : 2;
  // The CALC takes the type of the value written directly before its operator.
  const MacroSymbol* dest = NewTemp(left->type);
  if (!dest) return nullptr;
  std::vector<uint16_t> words{static_cast<uint16_t>(kOpCalc | code), dest->Operand()};

  const MacroSymbol* first = left;
  MacroExprEntry& up = m_expr[parent];
  // Only a parent of equal or higher precedence is closed, so a - b - c groups as (a - b) - c.
  if (parent > 0 && up.dest && up.precedence >= precedence) {
    // Close the pending parent with this value; its result becomes our left operand.
    up.words.push_back(left->Operand());
    EmitCodeLine(up.words);
    up.result = dest;
    first = up.dest;
    up.dest = nullptr;
  }
  words.push_back(first->Operand());

  if (m_exprCount >= kExprEntriesMax) {
    SetError(-1024, u"演算式が複雑すぎます。");
    return nullptr;
  }
  int m = ++m_exprCount;
  m_expr[m] = MacroExprEntry{dest, nullptr, parent, precedence, m_parenDepth, std::move(words)};

  const MacroSymbol* right = CompileExpression(t, m);
  if (!right) {
    SetError(-1025, u"変数の取得に失敗しました。");
    return nullptr;
  }
  // Nothing closed this entry, so its own line is finished with the right-hand value.
  if (!m_expr[m].result) {
    m_expr[m].words.push_back(right->Operand());
    EmitCodeLine(m_expr[m].words);
    return dest;
  }
  // Closed early: the chain's value is the result of the last entry closed in turn at this depth.
  int k = m;
  // Follows the entries at this parenthesis depth that were themselves closed early. For a - b - c
  // - d, entry 1 reaches entry 2, whose result T3 holds T2 - d.
  for (int i = m + 1; i <= m_exprCount; ++i) {
    if (m_expr[i].depth != m_expr[m].depth) continue;
    if (!m_expr[i].result || m_expr[i].parent == 0) break;
    k = i;
  }
  return m_expr[k].result;
}

// Called after "(" is consumed. The inner chain starts at parent 0 and its entries carry the
// raised depth; once ")" is found, the value is copied into a fresh temporary with SETVAR.
const MacroSymbol* CMyCompile::CompileParenthesis(int& t) {
  ++m_parenDepth;
  const MacroSymbol* value = CompileExpression(t, 0);
  if (!value) {
    SetError(-1092, u"構文が成立していません。");
    return nullptr;
  }
  const MacroSymbol* temp = NewTemp(value->type);
  if (!temp) return nullptr;
  if (Kind(t) != u'S') {
    SetError(-1093, u"閉じ括弧がありません。");
    return nullptr;
  }
  if (Text(t) != u")") {
    SetError(-1094, u"閉じ括弧がありません。");
    return nullptr;
  }
  ++t;
  if (m_parenDepth > 0) --m_parenDepth;
  EmitCodeLine({kOpWordSetVar, temp->Operand(), value->Operand()});
  return temp;
}
