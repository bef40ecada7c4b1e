// The four character tests that both word splitters share: KavEd's line tokenizer of the macro
// word functions and KavMacro's source lexer.
#pragma once

namespace wordchars {

// Any control character or the space; the terminator is not blank.
inline bool IsBlank(char16_t c) { return c >= 1 && c <= 32; }

// The first position at or after p that is not blank.
inline const char16_t* SkipBlanks(const char16_t* p) {
  while (IsBlank(*p)) ++p;
  return p;
}

// The characters that join a name to what follows it: ".", "@", "\" and "$".
inline bool IsJoinSymbol(char16_t c) { return c == u'.' || c == u'@' || c == u'\\' || c == u'$'; }

// A single "&" (not "&&") or a single ":" (not ":=") at p.
inline bool IsConnector(const char16_t* p) {
  return (p[0] == u'&' && p[1] != u'&') || (p[0] == u':' && p[1] != u'=');
}

}  // namespace wordchars
