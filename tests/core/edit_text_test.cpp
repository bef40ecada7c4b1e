/*
 * Checks the edittext helpers on edge cases: line counts that go by CR only, display width and
 * half-width status of the first character, length up to CR or NUL, and the kind of each surrogate
 * code unit.
 */
#include <gtest/gtest.h>

#include "core/edit_text.h"

using namespace edittext;

// "\r\n" counts two lines, because an empty line follows the CR. "a\nb" is one, because LF alone
// ends no line.
TEST(EditText, CountLinesCountsCarriageReturnsOnly) {
  struct Case {
    std::u16string_view text;
    int lines;
  } cases[] = {
      {u"", 0}, {u"a", 1}, {u"a\r\nb", 2}, {u"a\nb", 1}, {u"a\rb\rc", 3}, {u"\r\n", 2}, {u"\r\n\r\n", 3},
  };
  // On failure the text's length in code units is shown.
  for (const auto& c : cases) EXPECT_EQ(CountLines(c.text), c.lines) << std::u16string(c.text).size();
}

TEST(EditText, DisplayWidthAndHalfWidth) {
  struct Case {
    std::u16string_view text;
    int width;
    bool firstHalf;
  } cases[] = {
      {u"", 0, true},
      {u"abc", 3, true},
      {u"日本", 4, false},
      {u"ｱｲ", 2, true},          // half-width katakana
      {u"Ａ", 2, false},          // full-width Latin
      {u"\U0001F600", 2, false},  // each surrogate unit counts 1; a pair is not half-width
      {u"\u00A5x", 2, true},      // Latin-1 sign
      {u"\uFFE8", 1, true},       // half-width form
      {u"a日\U00020BB7", 5, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DisplayWidth(c.text), c.width) << int(c.text.empty() ? 0 : c.text[0]);
    EXPECT_EQ(IsHalfWidth(c.text), c.firstHalf) << int(c.text.empty() ? 0 : c.text[0]);
  }
}

TEST(EditText, LengthToCRStopsAtCrOrNul) {
  EXPECT_EQ(LengthToCR(u"abc\r\ndef"), 3);
  EXPECT_EQ(LengthToCR(u"abc"), 3);
  EXPECT_EQ(LengthToCR(std::u16string_view(u"ab\0cd", 5)), 2);
  EXPECT_EQ(LengthToCR(u"a\nb"), 3);  // a lone LF is not a line end here
  EXPECT_EQ(LengthToCR(u""), 0);
}

TEST(EditText, SurrogateKindBoundaries) {
  struct Case {
    char16_t unit;
    int kind;
  } cases[] = {{0xD7FF, 0}, {0xD800, 1}, {0xDBFF, 1}, {0xDC00, 2}, {0xDFFF, 2}, {0xE000, 0}, {u'a', 0}};
  for (const auto& c : cases) EXPECT_EQ(SurrogateKind(c.unit), c.kind) << int(c.unit);
}
