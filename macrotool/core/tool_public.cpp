#include "macrotool/core/tool_public.h"

#include "core/name_key.h"

namespace kavmacro {

CMyPublic* g_pPublic = nullptr;

bool CMyPublic::IsNameKey(char16_t key) { return IsNameKeyChar(key); }

bool CMyPublic::IsNumberText(std::u16string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (text[i] == u'.') {
      if (point) return false;
      point = true;
    } else if (text[i] < u'0' || text[i] > u'9') {
      return false;
    }
  }
  return true;
}

}  // namespace kavmacro
