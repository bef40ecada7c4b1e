// The symbol table: fixed rows, named and literal constants, temporaries, slots and name lookup.
#include <span>

#include "macrocommon/macro_code.h"
#include "macrocommon/macro_file_format.h"
#include "macrotool/core/builtins.h"
#include "macrotool/core/compile.h"
#include "platform/base/number.h"

namespace {

// KavEd's loader refuses a constant value text of this many characters or more.
constexpr size_t kConstTextLimit = kMacroConstTextLimit;

const char16_t kTooLarge[] = u"指定した値のサイズが大きすぎます。";
const char16_t kBadQuote[] = u"文字列の囲みが不正です。";

// A row that Reset adds to the symbol table every time, giving a statement keyword or type name
// its kind and type code.
struct FixedRow {
  std::u16string_view name;
  int kind;
  uint16_t type;
};

constexpr FixedRow kFixedRows[] = {
    {u"", MacroSymbolKind_Statement, kMacroVoid},
    {u"if", MacroSymbolKind_Statement, kMacroVoid},
    {u"while", MacroSymbolKind_Statement, kMacroVoid},
    {u"break", MacroSymbolKind_Statement, kMacroVoid},
    {u"return", MacroSymbolKind_Statement, kMacroVoid},
    {u"void", MacroSymbolKind_Type, kMacroVoid},
    {u"string", MacroSymbolKind_Type, kMacroStr},
    {u"int", MacroSymbolKind_Type, kMacroInt},
    {u"double", MacroSymbolKind_Type, kMacroDbl},
    {u"date", MacroSymbolKind_Type, kMacroDate},
    {u"sheet", MacroSymbolKind_Type, kMacroSheet},
};

}  // namespace

CMyCompile::CMyCompile() { Reset(); }

// Empties every table and counter, then refills the symbol table in a fixed order: the fixed rows,
// every builtin, and the constants false, true and CRLF. Compile calls Reset after a failure, so a
// failed compile leaves the table freshly filled. The INT, DBL, STR and DATE slot counters restart
// at 0, and temporaries restart at "$1".
void CMyCompile::Reset() {
  m_symbols.clear();
  m_byName.clear();
  m_pool.clear();
  m_lines.clear();
  m_blocks.clear();
  m_slots[0] = m_slots[1] = m_slots[2] = m_slots[3] = 0;
  m_slots[4] = 1;  // SHEET slot 0 stands for the sheet the macro runs on
  m_tempCounter = 1;
  m_labelCounter = kMacroFirstLabel;
  m_funcCount = 0;
  m_curFunc = 0;
  m_curFuncType = 0;
  ClearExprStack();

  for (const FixedRow& r : kFixedRows) AddSymbol(std::u16string(r.name), r.kind, r.type);
  for (const MacroBuiltin& b : MacroBuiltins()) {
    // minArgs is not a parameter of AddSymbol, so it is written onto the stored row after the row
    // is added.
    MacroSymbol& row = const_cast<MacroSymbol&>(*AddSymbol(std::u16string(b.name), MacroSymbolKind_Builtin,
                                                           b.type, b.id, b.access, b.sheet, b.maxArgs));
    row.minArgs = b.minArgs;
  }
  AddConst(u"false", u"0", u'N');
  AddConst(u"true", u"1", u'N');
  AddConst(u"CRLF", u"\r\n", u'T');
}

// Maps a type code to its counter in m_slots. Any other type, kMacroVoid included, has no slots
// and gives nullptr.
int* CMyCompile::SlotCounter(uint16_t type) {
  switch (type) {
    case kMacroInt: return &m_slots[0];
    case kMacroDbl: return &m_slots[1];
    case kMacroStr: return &m_slots[2];
    case kMacroDate: return &m_slots[3];
    case kMacroSheet: return &m_slots[4];
    default: return nullptr;
  }
}

int CMyCompile::GetSlotCount(uint16_t type) const {
  int* counter = const_cast<CMyCompile*>(this)->SlotCounter(type);
  return counter ? *counter : 0;
}

// The index is recorded before the push, so it equals the row's position in m_symbols. One name
// can collect several indices in the order they were added, such as the same variable name in
// different function scopes.
MacroSymbol& CMyCompile::AppendRow(MacroSymbol row) {
  m_byName[row.name].push_back(static_cast<int>(m_symbols.size()));
  m_symbols.push_back(std::move(row));
  return m_symbols.back();
}

// Takes the next slot of the type and records the type, slot and value text in m_pool. Every
// caller in this file passes INT, DBL or STR, so the counter exists.
int CMyCompile::AddPoolConst(uint16_t type, const std::u16string& text) {
  int* counter = SlotCounter(type);
  int slot = (*counter)++;
  m_pool.push_back({{type, slot}, text});
  return slot;
}

// The duplicate check runs without the global fallback. It rejects a name that belongs to a
// non-variable row or to a variable in the current scope, so a function's local variable may reuse
// a global name. A variable takes the next slot of its type and the current function's scope; a
// builtin keeps its id, access, sheet flag and argument count.
const MacroSymbol* CMyCompile::AddSymbol(const std::u16string& name, int kind, uint16_t type, int funcId,
                                         int access, int sheet, int argCount) {
  if (FindSymbolIndex(name, 0, 0) >= 0) {
    SetError(-1001, u"定義済みの変数です。");
    return nullptr;
  }
  // The table row has room for 31 characters; a longer name would be cut and could then clash.
  if (name.size() > static_cast<size_t>(kMacroNameMax)) {
    SetError(-1008, u"は名前が長すぎます。", name);
    return nullptr;
  }
  MacroSymbol row;
  row.name = name;
  row.kind = kind;
  row.type = type;
  if (kind == MacroSymbolKind_Variable) {
    int* counter = SlotCounter(type);
    if (!counter) {
      SetDirectError(-9001);
      return nullptr;
    }
    row.slot = static_cast<int16_t>((*counter)++);
    row.scope = m_curFunc;
  } else if (kind == MacroSymbolKind_Builtin) {
    row.funcId = static_cast<int16_t>(funcId);
    row.access = access;
    row.sheet = sheet;
    row.argCount = argCount;
  }
  return &AppendRow(std::move(row));
}

// Adds a named constant as a Variable row whose slot points at a pool entry, so it is used as an
// operand exactly like a variable. Letter 'T' gives a string, and any other letter gives an int,
// whatever the value text.
int CMyCompile::AddConst(const std::u16string& name, const std::u16string& value, char16_t kindLetter) {
  if (value.size() >= kConstTextLimit) {
    SetError(-1002, kTooLarge);
    return -1;
  }
  MacroSymbol row;
  row.name = name;
  row.kind = MacroSymbolKind_Variable;
  row.type = kindLetter == u'T' ? kMacroStr : kMacroInt;
  row.slot = static_cast<int16_t>(AddPoolConst(row.type, value));
  AppendRow(std::move(row));
  return 0;
}

std::u16string CMyCompile::NextTempName() {
  std::u16string name(1, u'$');
  name += plat::IntToText(m_tempCounter++);
  return name;
}

// A temporary is an ordinary variable with a generated "$n" name, so it takes a slot of its type
// like any declared variable.
const MacroSymbol* CMyCompile::NewTemp(uint16_t type) {
  return AddSymbol(NextTempName(), MacroSymbolKind_Variable, type);
}

// Turns a literal token into a pool constant and a Literal row with a temporary name. A string
// literal must open and close with the same quote and contain no control characters. Inside it a
// doubled quote gives one quote, a doubled backslash gives one backslash, and a backslash followed
// by n gives CR LF. For example 'a''b' gives a'b.
const MacroSymbol* CMyCompile::AddLiteral(const std::u16string& text, char16_t kindLetter) {
  if (text.size() > kConstTextLimit) {
    SetError(-1002, kTooLarge);
    return nullptr;
  }
  MacroSymbol row;
  row.name = NextTempName();
  row.kind = MacroSymbolKind_Literal;
  std::u16string value;
  if (kindLetter == u'T') {
    if (text.size() < 2) {
      SetError(-1003, kBadQuote);
      return nullptr;
    }
    char16_t quote = text.front();
    if (quote != u'\'' && quote != u'"') {
      SetError(-1004, u"は定義されていません。", text);
      return nullptr;
    }
    if (text.back() != quote) {
      SetError(-1005, kBadQuote);
      return nullptr;
    }
    for (size_t i = 1; i + 1 < text.size(); ++i) {
      char16_t c = text[i];
      if (c < 32) {
        SetError(-1006, u"不正な文字が含まれています。");
        return nullptr;
      }
      if (c == quote) {
        // A quote inside the text must be followed by another quote that is not the closing one.
        // '''' gives a single quote, while ''' is error -1007 because its second quote at index 2
        // is the closing one.
        if (i + 2 >= text.size() || text[i + 1] != quote) {
          SetError(-1007, kBadQuote);
          return nullptr;
        }
        ++i;
      } else if (c == u'\\' && i + 2 < text.size() && text[i + 1] == u'\\') {
        ++i;
      } else if (c == u'\\' && i + 2 < text.size() && text[i + 1] == u'n') {
        value += u"\r";
        c = u'\n';
        ++i;
      }
      value += c;
    }
    row.type = kMacroStr;
  } else {
    value = text;
    // A number containing a '.' becomes a double constant: "3.0" is DBL and "3" is INT.
    row.type = text.find(u'.') == std::u16string::npos ? kMacroInt : kMacroDbl;
  }
  // The loader refuses value texts of 100 characters or more, so they never compile either.
  if (value.size() >= kConstTextLimit) {
    SetError(-1002, kTooLarge);
    return nullptr;
  }
  row.slot = static_cast<int16_t>(AddPoolConst(row.type, value));
  return &AppendRow(std::move(row));
}

// Scans every name token (kind letter 'T') for a predefined constant that is not yet a symbol and
// adds it once as an int constant. The check against existing symbols keeps a repeated name from
// being added twice.
void CMyCompile::AddPredefinedConsts() {
  for (const std::u16string& token : m_tokens) {
    if (token.empty() || token[0] != u'T') continue;
    std::u16string name = token.substr(1);
    const MacroNamedConst* c = FindMacroPredefinedConst(name);
    if (c && FindSymbolIndex(name, 0, 0) < 0) AddConst(name, std::u16string(c->value), u'N');
  }
}

// With sheetQualified set, only rows with sheet == 1 match. Otherwise, in order of addition, the
// first non-variable row or the first variable in the current scope wins. When globalFallback is
// set inside a function and no local matches, the first global variable of that name is returned
// instead.
int CMyCompile::FindSymbolIndex(std::u16string_view name, int sheetQualified, int globalFallback) const {
  auto it = m_byName.find(std::u16string(name));
  if (it == m_byName.end()) return -1;
  int global = -1;
  for (int index : it->second) {
    const MacroSymbol& row = m_symbols[index];
    if (sheetQualified) {
      if (row.sheet == 1) return index;
      continue;
    }
    if (row.kind != MacroSymbolKind_Variable) return index;
    if (row.scope == m_curFunc) return index;
    if (row.scope == 0 && global < 0) global = index;
  }
  if (globalFallback && m_curFunc != 0 && global >= 0) return global;
  return -1;
}

const MacroSymbol* CMyCompile::FindSymbol(std::u16string_view name, int sheetQualified) {
  int index = FindSymbolIndex(name, sheetQualified, 1);
  if (index < 0) return nullptr;
  if (index >= static_cast<int>(m_symbols.size())) {
    SetDirectError(-9000);
    return nullptr;
  }
  return &m_symbols[index];
}
