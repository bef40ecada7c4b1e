#include "macrotool/core/tool_public.h"

#include "core/name_key.h"
#include "core/public.h"

namespace kavmacro {

CMyPublic* g_pPublic = nullptr;

bool CMyPublic::IsNameKey(char16_t key) { return IsNameKeyChar(key); }

bool CMyPublic::IsNumberText(const char16_t* text) {
  // The editor's number test, except that the empty text counts as a number here.
  return !text || !*text || ::CMyPublic::IsNumber(text);
}

}  // namespace kavmacro
