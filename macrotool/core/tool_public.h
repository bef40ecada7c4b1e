// CMyPublic of KavMacro: the registration tool's small utility object (much smaller than KavEd's
// class of the same name): the name-key test of the name edit and the number test of the
// post-check.
#pragma once
#include <string>

namespace kavmacro {

class CMyPublic {
 public:
  CMyPublic() = default;

  // False for the characters a macro name may not hold; backspace and Enter always pass.
  static bool IsNameKey(char16_t key);
  // A character a macro name may hold: a name key that is no control character. Pasted or
  // composed text passes no key filter, so names taken whole are checked with this.
  static bool IsNameChar(char16_t c) { return c >= 0x20 && IsNameKey(c); }
  // An optional sign, then digits with at most one decimal point; an empty rest counts as a
  // number, so the empty text and a lone sign pass.
  static bool IsNumberText(const char16_t* text);

 private:
  std::u16string m_work;  // work buffer, empty until an operation needs it
};

// The one utility object while the registration window or a command-line compile runs.
extern CMyPublic* g_pPublic;

}  // namespace kavmacro
