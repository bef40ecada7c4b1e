// Text helpers of the in-cell editor that the macro source editor shares: line counting,
// half-width tests and display widths, and surrogate classification. Qt-free.
#pragma once
#include <string_view>

namespace edittext {

// 0 for an empty text, else 1 plus one for every CR (a CR LF pair counts once, an LF alone not).
int CountLines(std::u16string_view text);
// Width in half-width columns: 2 for a full-width character, 1 for any other and for each half
// of a surrogate pair.
int DisplayWidth(std::u16string_view text);
// True for an empty text or one whose first character is half-width (ASCII and Latin-1, the
// half-width katakana and the half-width forms); false for a full-width character.
bool IsHalfWidth(std::u16string_view text);
// Code units before the first CR or NUL.
int LengthToCR(std::u16string_view text);
// 1 for a high surrogate, 2 for a low surrogate, 0 otherwise.
int SurrogateKind(char16_t unit);

}  // namespace edittext
