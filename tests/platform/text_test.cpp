/*
 * Checks conversions between UTF-16, UTF-8 and the Windows Japanese code page 932, including
 * U+FFFD for bad input, the decoding table made from the converter, the appending variants, the
 * bounded string helpers and the number parsing and formatting helpers.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/base/number.h"
#include "platform/base/text.h"

using namespace plat;

TEST(Text, Utf8RoundTripIncludingSurrogatePairs) {
  std::u16string s = u"abc日本語\U0001F600";
  EXPECT_EQ(FromUtf8(ToUtf8(s)), s);
  EXPECT_EQ(ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");  // unpaired surrogate
  EXPECT_EQ(FromUtf8("\xC3"), u"\uFFFD");            // truncated sequence
  // Each byte of the overlong pair gets its own U+FFFD, so two come out.
  EXPECT_EQ(FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong form
}

TEST(Text, Cp932MapsYenAndTildeAsTheWindowsCodePage) {
  std::string out;
  // Backslash and tilde stay the ASCII bytes 0x5C and 0x7E, and あ becomes the pair 82 A0.
  ASSERT_TRUE(ToCp932(u"\\~あ", out));
  EXPECT_EQ(out, "\\~\x82\xA0");
  std::u16string back;
  ASSERT_TRUE(FromCp932(out, back));
  EXPECT_EQ(back, u"\\~あ");
  ASSERT_TRUE(FromCp932("a\x82", back));  // lead byte without its trail
  EXPECT_EQ(back, u"a\uFFFD");
}

// The converters stay open between calls (and per thread): no call may see what an earlier one
// left behind, a failed sequence included, and plain ASCII comes out unchanged.
TEST(Text, Cp932CallsAreIndependentOfEachOther) {
  struct Case {
    std::string bytes;
    std::u16string text;
  };
  // Each pair must decode to its text and, where no U+FFFD appears, encode back to the same bytes;
  // the 5000-byte case runs a long input through the converter.
  const std::vector<Case> cases = {
      {"", u""},
      {"plain ASCII \x01\x1F\x7F", u"plain ASCII \x01\x1F\x7F"},
      {"\x82", u"\uFFFD"},
      {"\x82\xA0x", u"あx"},
      {"\x82\xA0\x82", u"あ\uFFFD"},
      {"ab\xB1", u"abｱ"},
      {std::string(5000, 'q') + "\x95\x5C", std::u16string(5000, u'q') + u"表"},
  };
  // A second round sees converters already used by the first, including the cases with failed
  // sequences.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.bytes.substr(0, 20));
      // The outputs start non-empty, so a result that kept old content fails the compare.
      std::u16string back = u"old text";
      ASSERT_TRUE(FromCp932(c.bytes, back));
      EXPECT_EQ(back, c.text);
      std::string out = "old bytes";
      ASSERT_TRUE(ToCp932(c.text, out));
      // A text holding U+FFFD cannot give back the invalid bytes, so for it only the decode is
      // checked.
      if (c.text.find(u'\uFFFD') == std::u16string::npos) { EXPECT_EQ(out, c.bytes); }
    }
  }
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  // Each of the four threads counts its mismatches in its own slot of wrong, so no counter is
  // shared between threads.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 300; ++i) {
        // Adding t staggers the threads: at i = 0, thread 1 reads case 1 and thread 3 reads case
        // 3.
        const Case& c = cases[size_t((i + t) % int(cases.size()))];
        std::u16string back;
        if (!FromCp932(c.bytes, back) || back != c.text) ++wrong[size_t(t)];
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

// The table the readers decode by is made from the converter here: without it they fall back to
// the converter for everything (correct, but several times slower).
TEST(Text, Cp932TableIsMadeAndHoldsWhatTheConverterGives) {
  const Cp932Map* map = Cp932Table();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->single[0x41], u'A');
  EXPECT_EQ(map->single[0x5C], u'\\');
  EXPECT_EQ(map->single[0xB1], u'ｱ');
  // A 0 in single marks a byte that does not stand alone.
  EXPECT_EQ(map->single[0x82], 0);  // a lead byte
  EXPECT_EQ(map->pair[0x82][0xA0], u'あ');
  EXPECT_EQ(map->pair[0x81][0x60], u'～');
  EXPECT_EQ(map->pair[0x82][0x7F], 0);  // not a character
  // For a spread of lead bytes and every trail byte from 0x40, a nonzero table entry must equal
  // what FromCp932 gives; where the entry is 0, the converter must not give a single character
  // other than U+FFFD.
  for (int lead : {0x81, 0x87, 0x9F, 0xE0, 0xED, 0xFA, 0xFC})
    for (int trail = 0x40; trail < 0x100; ++trail) {
      const char bytes[2] = {char(lead), char(trail)};
      std::u16string back;
      ASSERT_TRUE(FromCp932(std::string_view(bytes, 2), back));
      if (const char16_t u = map->pair[lead][trail]) { EXPECT_EQ(back, std::u16string(1, u)) << lead << " " << trail; }
      else EXPECT_TRUE(back.size() != 1 || back[0] == u'\uFFFD') << lead << " " << trail;
    }
}

TEST(Text, AppendingConversionsKeepWhatIsThere) {
  std::string bytes = "x";
  // é, the emoji and the unpaired surrogate add 2, 4 and 3 bytes after the existing x.
  AppendUtf8(u"é😀\xD800", bytes);
  EXPECT_EQ(bytes, "x\xC3\xA9\xF0\x9F\x98\x80\xEF\xBF\xBD");
  std::u16string text = u"y";
  // E3 81 is a cut-off three-byte sequence, and it gives two U+FFFD.
  AppendFromUtf8("\xC3\xA9\xF0\x9F\x98\x80\xE3\x81", text);
  EXPECT_EQ(text, u"yé😀\uFFFD\uFFFD");
}

TEST(Text, BoundedCopyAndCompare) {
  char16_t buf[4];
  // With room for 4, three characters fit before the terminator, and 3 is the count copied.
  EXPECT_EQ(StrCopy(buf, 4, u"abcdef"), 3u);
  EXPECT_EQ(std::u16string(buf), u"abc");
  EXPECT_LT(StrCmp(u"ab", u"abc"), 0);
  // A null string compares equal to an empty one.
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
  // A value past the int range gives 2147483647.
  EXPECT_EQ(WToI(u"99999999999"), 2147483647);
  // 1.005 is not exact in binary and lies just below it, so two places give 1.00.
  EXPECT_EQ(Format("%03d|%.*f", 7, 2, 1.005), u"007|1.00");
}
