#include "core/edit_text.h"

namespace edittext {

namespace {

// Half-width by the Japanese locale's character classes: the single-byte range of the code page
// (ASCII, Latin-1), half-width katakana and signs U+FF61..U+FFDC, half-width forms U+FFE8..U+FFEE.
bool HalfWidthUnit(char16_t c) {
  return c < 0x0100 || (c >= 0xFF61 && c <= 0xFFDC) || (c >= 0xFFE8 && c <= 0xFFEE);
}

}  // namespace

int CountLines(std::u16string_view text) {
  if (text.empty()) return 0;
  int n = 1;
  for (char16_t c : text)
    if (c == u'\r') ++n;
  return n;
}

int DisplayWidth(std::u16string_view text) {
  int w = 0;
  for (char16_t c : text) w += (SurrogateKind(c) != 0 || HalfWidthUnit(c)) ? 1 : 2;
  return w;
}

bool IsHalfWidth(std::u16string_view text) {
  if (text.empty()) return true;
  return SurrogateKind(text[0]) == 0 && HalfWidthUnit(text[0]);
}

int LengthToCR(std::u16string_view text) {
  int n = 0;
  for (char16_t c : text) {
    if (c == u'\r' || c == 0) break;
    ++n;
  }
  return n;
}

int SurrogateKind(char16_t unit) {
  if (unit >= 0xD800 && unit <= 0xDBFF) return 1;
  if (unit >= 0xDC00 && unit <= 0xDFFF) return 2;
  return 0;
}

}  // namespace edittext
