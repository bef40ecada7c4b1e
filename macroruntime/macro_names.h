// Names that become file names: a macro name becomes "build/<name>.kmc" (and an argument of the
// macro tool), a list name "list_data/<name>.lst". Names come from macros, list files and the
// settings, so they must stay plain names inside their folder.
#pragma once
#include <string_view>

// The macro tool's own limit on a macro name; a longer one it refuses to compile.
inline constexpr int kMacroNameMax = 15;
// The longest list name a macro may give.
inline constexpr int kListNameMax = 30;

// 1..maxLength characters, no path separator of either kind, no drive colon, no control
// character and no "..": names that stay inside "build" (and, up to 15, the names the macro tool
// accepts on its command line).
bool IsPlainMacroName(std::u16string_view name, int maxLength = kMacroNameMax);
// 1..30 characters, none of "/", "\", ".", ":" and no control character.
bool IsPlainListName(std::u16string_view name);

// Why a macro name cannot be run or compiled ("マクロ名が長すぎます。", "マクロ名が正しくありません。"),
// or null for a plain name of at most maxLength characters.
const char16_t* MacroNameRefusal(std::u16string_view name, int maxLength = kMacroNameMax);
