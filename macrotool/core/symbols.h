// Rows of the macro compiler's symbol table and the kinds of its block stack, shared by the
// symbol table, the expression compiler and the statement compiler.
#pragma once
#include <cstdint>
#include <string>

// What a symbol-table row names.
enum MacroSymbolKind : int {
  MacroSymbolKind_Statement = 0,  // if, while, break, return and the empty row
  MacroSymbolKind_Type = 1,       // void, string, int, double, date, sheet
  MacroSymbolKind_Builtin = 2,
  MacroSymbolKind_Variable = 3,   // variables, parameters, temporaries and named constants
  MacroSymbolKind_Literal = 4,    // a number or quoted text written in the source
  MacroSymbolKind_UserFunc = 6,
};

// Kinds of the blocks that braces open.
enum MacroBlockKind : int {
  MacroBlockKind_If = 1,
  MacroBlockKind_Else = 2,
  MacroBlockKind_While = 3,
  MacroBlockKind_ElseIf = 4,
  MacroBlockKind_Function = 10,
};

// A name has room for this many characters in the table; longer declarations are refused.
constexpr int kMacroNameMax = 31;
// Parameter room of a user-function row (the compiler accepts at most 5 parameters).
constexpr int kMacroParamRoom = 10;

// One row of the symbol table.
struct MacroSymbol {
  std::u16string name;       // compared case-sensitively
  int scope = 0;             // user-function number of a function's variable, 0 when global
  int kind = 0;              // MacroSymbolKind
  int sheet = 0;             // built-ins: may follow a sheet variable and a glued dot
  int16_t slot = 0;          // variables and constants: slot within their type
  int16_t funcId = 0;        // built-ins: MacroFuncId
  int access = 0;            // built-ins: MacroFuncAccess; user functions: 2 with a result, 0 void
  int argCount = 0;          // built-ins: largest argument count; user functions: parameters
  int minArgs = 0;           // built-ins: smallest argument count
  uint16_t entryLabel = 0;   // user functions: label number of the entry LABEL line
  uint16_t type = 0;         // MacroTypeCode of the value, result or named type
  uint16_t paramTypes[kMacroParamRoom] = {};
  int16_t paramSlots[kMacroParamRoom] = {};

  // The operand word that addresses this row's slot (0 for the empty symbol).
  uint16_t Operand() const { return static_cast<uint16_t>(type | (slot & 0x0FFF)); }
};
