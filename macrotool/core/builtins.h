// The built-in function table and the named constants of the macro language. The ids, argument
// counts, access kinds and result types are a contract with KavEd's interpreter, and the constant
// values are compiled into ordinary constants, so the compiler, the post-check and the compiled-code
// view all read this one table.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// How a built-in may be used.
enum MacroFuncAccess : int {
  MacroFuncAccess_Command = 0,  // a statement of its own (FUNC)
  MacroFuncAccess_Get = 2,      // a value inside an expression (SET /2)
  MacroFuncAccess_GetSet = 3,   // a value, or the target of an assignment (SET /3)
};

// One built-in function.
struct MacroBuiltin {
  std::u16string_view name;
  int16_t id;          // the MacroFuncId written into the compiled code
  uint16_t type;       // MacroTypeCode of the result
  int access;          // MacroFuncAccess
  int sheet;           // 1 when it may follow a sheet variable and a glued dot
  int minArgs;
  int maxArgs;
};

// A named constant with the text its pool entry starts with.
struct MacroNamedConst {
  std::u16string_view name;
  std::u16string_view value;
};

// All built-ins, in the order the compiler registers them.
std::span<const MacroBuiltin> MacroBuiltins();
// The built-in with this id, or nullptr.
const MacroBuiltin* FindMacroBuiltin(int id);
// The built-in with this name (case-sensitive), or nullptr.
const MacroBuiltin* FindMacroBuiltin(std::u16string_view name);

// The INT constants a source may name; each is added only when the source uses it.
std::span<const MacroNamedConst> MacroPredefinedConsts();
// The predefined constant of this name, or nullptr.
const MacroNamedConst* FindMacroPredefinedConst(std::u16string_view name);
