/*
 * Checks names that become file names. Both kinds refuse an empty or over-long name and any
 * control character, DEL, slash, backslash or colon. A macro name may hold single dots but not
 * "..", while a list name may hold no dot at all.
 */
#include "macroruntime/macro_names.h"

namespace {
bool HasPathCharacter(std::u16string_view name) {
  for (char16_t c : name) {
    if (c < 32 || c == 0x7F || c == u'/' || c == u'\\' || c == u':') return true;
  }
  return false;
}
}  // namespace

bool IsPlainMacroName(std::u16string_view name, int maxLength) {
  return !name.empty() && name.size() <= static_cast<size_t>(maxLength) && !HasPathCharacter(name) &&
         name.find(u"..") == std::u16string_view::npos;
}

bool IsPlainListName(std::u16string_view name) {
  return !name.empty() && name.size() <= static_cast<size_t>(kListNameMax) && !HasPathCharacter(name) &&
         name.find(u'.') == std::u16string_view::npos;
}

const char16_t* MacroNameRefusal(std::u16string_view name, int maxLength) {
  if (IsPlainMacroName(name, maxLength)) return nullptr;
  return name.size() > static_cast<size_t>(maxLength) ? u"マクロ名が長すぎます。" : u"マクロ名が正しくありません。";
}
