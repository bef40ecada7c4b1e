// Character tests shared by the two word splitters: KavEd's line tokenizer and KavMacro's source
// lexer. Both classes named CMyWord expose these as their own static members; keeping the one
// definition here makes the two programs agree on what a blank, a join symbol and a connector are.
#pragma once

namespace macroword {

// A control character or the space (1..32); the terminator is not blank.
constexpr bool IsBlank(char16_t c) { return c >= 1 && c <= 32; }

// The first position at or after pos whose character is not blank (the terminator stops it).
inline int SkipBlanks(const char16_t* text, int pos) {
  while (IsBlank(text[pos])) ++pos;
  return pos;
}

// Symbols that join to the word written directly before them: . @ \ $
constexpr bool IsJoinSymbol(char16_t c) { return c == u'.' || c == u'@' || c == u'\\' || c == u'$'; }

// A connector: & not followed by &, or : not followed by = (p points at the character).
inline bool IsConnector(const char16_t* p) {
  return (p[0] == u'&' && p[1] != u'&') || (p[0] == u':' && p[1] != u'=');
}

}  // namespace macroword
