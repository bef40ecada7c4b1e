#include <gtest/gtest.h>

#include "platform/base/number.h"
#include "platform/base/text.h"

using namespace plat;

TEST(Text, Utf8RoundTripIncludingSurrogatePairs) {
  std::u16string s = u"abc日本語\U0001F600";
  EXPECT_EQ(FromUtf8(ToUtf8(s)), s);
  EXPECT_EQ(ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");  // unpaired surrogate
  EXPECT_EQ(FromUtf8("\xC3"), u"\uFFFD");            // truncated sequence
  EXPECT_EQ(FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong form
}

TEST(Text, Cp932MapsYenAndTildeAsTheWindowsCodePage) {
  std::string out;
  ASSERT_TRUE(ToCp932(u"\\~あ", out));
  EXPECT_EQ(out, "\\~\x82\xA0");
  std::u16string back;
  ASSERT_TRUE(FromCp932(out, back));
  EXPECT_EQ(back, u"\\~あ");
  ASSERT_TRUE(FromCp932("a\x82", back));  // lead byte without its trail
  EXPECT_EQ(back, u"a\uFFFD");
}

TEST(Text, BoundedCopyAndCompare) {
  char16_t buf[4];
  EXPECT_EQ(StrCopy(buf, 4, u"abcdef"), 3u);
  EXPECT_EQ(std::u16string(buf), u"abc");
  EXPECT_LT(StrCmp(u"ab", u"abc"), 0);
  EXPECT_EQ(StrCmp(nullptr, u""), 0);
  EXPECT_EQ(StrICmpAscii(u"KaV", u"kav"), 0);
}

TEST(Number, WcsToDReadsTheLongestPrefix) {
  struct Case {
    const char16_t* text;
    double value;
    size_t used;
  } cases[] = {
      {u"  12.5abc", 12.5, 6}, {u"-3e2", -300, 4}, {u"1e", 1, 1},   {u".5", 0.5, 2},
      {u"abc", 0, 0},          {u".", 0, 0},       {u"+", 0, 0},    {u"7.", 7, 2},
  };
  for (const auto& c : cases) {
    const char16_t* end = nullptr;
    EXPECT_DOUBLE_EQ(WcsToD(c.text, &end), c.value) << ToUtf8(c.text);
    EXPECT_EQ(size_t(end - c.text), c.used) << ToUtf8(c.text);
  }
}

TEST(Number, WToIAndFormat) {
  EXPECT_EQ(WToI(u" -42x"), -42);
  EXPECT_EQ(WToI(u"x1"), 0);
  EXPECT_EQ(WToI(u"99999999999"), 2147483647);
  EXPECT_EQ(Format("%03d|%.*f", 7, 2, 1.005), u"007|1.00");
}
