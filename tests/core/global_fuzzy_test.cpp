/*
 * Exercises the fuzzy matcher of CMyGlobal. CompilePattern takes a pattern, a position kind, fold
 * flags, an ignore list and an OR-mode switch, and returns a length, or -1 when it refuses the
 * pattern. MatchPattern then tests a text against the last compiled pattern, returning 0 on a hit
 * and -1 otherwise. FoldChar exposes the single step that folds one text character and reports how
 * many units it consumed. Compiling must come first, because matching and folding use the flags
 * and ignore list stored by the last successful compile.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/global.h"

namespace {

class Fuzzy : public testing::Test {
 protected:
  // Compiles pattern and tells whether text matches it.
  bool Matches(const std::u16string& pattern, const std::u16string& text, int flags,
               int position = 3, bool orMode = false, const char16_t* ignore = u"-") {
    // A refused compile fails only softly here, so MatchPattern would still run against the
    // previously compiled pattern.
    EXPECT_GE(g.CompilePattern(pattern.c_str(), position, flags, ignore, orMode ? 1 : 0), 0);
    return g.MatchPattern(text.c_str()) == 0;
  }
  std::vector<std::u16string> Words() const {
    std::vector<std::u16string> w;
    for (int i = 0; i < g.GetWordCount(); ++i) w.emplace_back(g.GetWord(i));
    return w;
  }
  CMyGlobal g;
};

struct FoldCase {
  const char16_t* pattern;
  const char16_t* text;
  int flags;
  bool match;
};

TEST_F(Fuzzy, EachFoldFlag) {
  // Under width fold alone a half-width voiced kana stays voiced (ｶﾞ misses カ), but kana fold
  // drops voicing (ぱ hits ば), so with all three flags the first two rows match both the unvoiced
  // and the voiced forms.
  const int wck = kFoldWidth | kFoldCase | kFoldKana;
  const FoldCase cases[] = {
      {u"ｶﾞｷﾞ", u"かき", wck, true},
      {u"ｶﾞｷﾞ", u"ガギ", wck, true},
      {u"ｶﾞ", u"ガ", kFoldWidth, true},
      {u"ｶﾞ", u"カ", kFoldWidth, false},
      {u"ﾊﾟ", u"パ", kFoldWidth, true},
      {u"ﾊﾞ", u"バ", kFoldWidth, true},
      {u"ｱ", u"ア", kFoldWidth, true},
      {u"ｱ", u"ア", 0, false},
      {u"abc", u"ａｂｃ", kFoldWidth, true},
      {u"abc", u"ＡＢＣ", kFoldWidth, false},
      {u"abc", u"ＡＢＣ", kFoldWidth | kFoldCase, true},
      {u"abc", u"ABC", kFoldCase, true},
      {u"abc", u"ABC", 0, false},
      {u"ぁ", u"ア", kFoldKana, true},
      {u"ゐ", u"ワ", kFoldKana, true},
      {u"ヱ", u"え", kFoldKana, true},
      {u"づ", u"ツ", kFoldKana, true},
      {u"ぱ", u"ば", kFoldKana, true},
      {u"あ", u"ア", 0, false},
      {u"ー", u"－", kFoldDash, true},
      {u"ー", u"―", kFoldDash, true},
      {u"ー", u"-", kFoldDash | kFoldWidth, true},
      {u"ー", u"－", 0, false},
      {u"ab", u"a \x3000 b", kFoldSpaces, true},
      {u"a b", u"ab", kFoldSpaces, true},
      {u"a b", u"a  b", kFoldSpaces, true},
      {u"ab", u"a b", 0, false},
      {u"12", u"1-2", kFoldIgnore, true},
      {u"12", u"1-2", 0, false},
      {u"12", u"0012", kFoldZero1, true},
      {u"12", u"\xFF10" u"12", kFoldZero1, true},
      {u"12", u"1002", kFoldZero1, true},
      {u"12", u"1002", kFoldZero2, true},
      {u"12", u"1002", 0, false},
      {u"0", u"0", kFoldZero1, true},
      {u"10", u"100", kFoldZero1, true},  // the pattern's own zeros stay
  };
  // The rows carry no names, so the trace prints the row index to identify a failing case.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(Matches(c.pattern, c.text, c.flags), c.match);
  }
}

TEST_F(Fuzzy, IgnoreListIsOnePassInListOrder) {
  // With the list "ab", "bab" loses its first b and the fold goes on with the a.
  g.CompilePattern(u"x", 3, kFoldIgnore, u"ab", 0);
  // Each ignore character is tried once, in list order, and skips a run of itself. For "bab" the
  // a-step skips nothing, the b-step skips one b, and the following a is returned with 2 units
  // used. For "aab" the a-step skips two, the b-step one, and 0 marks the end after 3.
  int used = 0;
  EXPECT_EQ(g.FoldChar(u"bab", &used, 0), u'a');
  EXPECT_EQ(used, 2);
  EXPECT_EQ(g.FoldChar(u"aab", &used, 0), 0);  // everything skipped: the end
  EXPECT_EQ(used, 3);
}

TEST_F(Fuzzy, IgnoreCharsArgument) {
  g.CompilePattern(u"a", 3, 0, nullptr, 0);
  // The cast reads the buffer as bytes, so this check holds when the first byte is zero.
  EXPECT_STREQ(reinterpret_cast<const char*>(g.GetFindIgnoreChars()), "");
  std::u16string thirty(30, u'#'), twentyNine(29, u'#');
  g.CompilePattern(u"a", 3, 0, twentyNine.c_str(), 0);
  EXPECT_EQ(std::u16string(g.GetFindIgnoreChars()), twentyNine);
  // Up to 29 ignore characters are kept; 30 leaves the list empty instead of keeping the previous
  // one.
  g.CompilePattern(u"a", 3, 0, thirty.c_str(), 0);
  EXPECT_EQ(std::u16string(g.GetFindIgnoreChars()), u"");
}

TEST_F(Fuzzy, PositionKinds) {
  struct Row {
    int position;
    const char16_t* text;
    bool match;
  };
  // Position 0 needs the whole text, 1 a prefix, 2 a suffix and 3 any place; "abcabc" ends with
  // the pattern, so kind 2 matches it.
  const Row rows[] = {
      {0, u"abc", true},  {0, u"abcd", false}, {0, u"xabc", false},
      {1, u"abcd", true}, {1, u"xabc", false}, {2, u"xabc", true},
      {2, u"abcx", false}, {2, u"abcabc", true}, {3, u"xabcx", true},
      {3, u"ab", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.position << " " << (&r - rows));
    EXPECT_EQ(Matches(u"abc", r.text, 0, r.position), r.match);
  }
}

TEST_F(Fuzzy, OrModeWords) {
  // Blanks (ASCII and U+3000) split the pattern into words and runs of them collapse, so the
  // result 7 is "abc", one separator and "def". A text matches when it contains any one word.
  EXPECT_EQ(g.CompilePattern(u"  abc\x3000 def ", 3, 0, u"-", 1), 7);
  EXPECT_EQ(Words(), (std::vector<std::u16string>{u"abc", u"def"}));
  EXPECT_EQ(g.MatchPattern(u"xxdefxx"), 0);
  EXPECT_EQ(g.MatchPattern(u"abc"), 0);
  EXPECT_EQ(g.MatchPattern(u"ab de"), -1);
  // Without OR mode the blank is part of the pattern.
  EXPECT_FALSE(Matches(u"abc def", u"abc", 0, 3, false));
}

TEST_F(Fuzzy, OrModeKeepsSeparatorsWithTheSpacesFlag) {
  EXPECT_EQ(g.CompilePattern(u"ab cd", 3, kFoldSpaces, u"-", 1), 5);
  EXPECT_EQ(Words(), (std::vector<std::u16string>{u"ab", u"cd"}));
  // Blanks still separate words, but kFoldSpaces skips blanks in the text, so "c d" contains the
  // word "cd".
  EXPECT_EQ(g.MatchPattern(u"c d"), 0);  // blanks of the text are still skipped
}

TEST_F(Fuzzy, OrModeWordLimit) {
  // Twelve words exceed the limit of ten. The tenth word holds the rest joined by U+3000 and
  // matches only as a whole.
  g.CompilePattern(u"a b c d e f g h i j k l", 3, 0, u"-", 1);
  auto w = Words();
  ASSERT_EQ(w.size(), 10u);
  EXPECT_EQ(w[8], u"i");
  EXPECT_EQ(w[9], u"j\x3000k\x3000l");  // the tenth word keeps the rest
  EXPECT_EQ(g.MatchPattern(u"i"), 0);
  EXPECT_EQ(g.MatchPattern(u"k"), -1);
  EXPECT_EQ(g.MatchPattern(u"j\x3000k\x3000l"), 0);
}

TEST_F(Fuzzy, EmptyPatterns) {
  // With OR mode and no words nothing matches, not even empty text; a plain empty pattern at kind
  // 3 matches only empty text.
  EXPECT_EQ(g.CompilePattern(u"", 3, 0, u"-", 1), 0);
  EXPECT_EQ(g.MatchPattern(u""), -1);
  EXPECT_EQ(g.MatchPattern(u"a"), -1);
  EXPECT_EQ(g.CompilePattern(u"", 3, 0, u"-", 0), 0);
  EXPECT_EQ(g.MatchPattern(u""), 0);
  EXPECT_EQ(g.MatchPattern(u"a"), -1);
  EXPECT_EQ(g.CompilePattern(u"   ", 3, 0, u"-", 1), 0);
  EXPECT_EQ(g.GetWordCount(), 0);
}

TEST_F(Fuzzy, TooLongPatternKeepsThePreviousOne) {
  ASSERT_EQ(g.CompilePattern(u"abc", 3, 0, u"-", 0), 3);
  std::u16string longPattern(61, u'x');
  // A pattern of 61 units is refused and the old "abc" stays compiled; 60 is the longest length
  // accepted.
  EXPECT_EQ(g.CompilePattern(longPattern.c_str(), 3, 0, u"-", 0), -1);
  EXPECT_EQ(g.MatchPattern(u"xabcx"), 0);
  std::u16string sixty(60, u'x');
  EXPECT_EQ(g.CompilePattern(sixty.c_str(), 0, 0, u"-", 0), 60);
  EXPECT_EQ(g.MatchPattern(sixty.c_str()), 0);
}

TEST_F(Fuzzy, FoldWidthTableEntries) {
  // An empty ignore list and width fold alone isolate the width table for FoldChar.
  g.CompilePattern(u"", 3, kFoldWidth, u"", 0);
  struct Row {
    char16_t in, out;
  };
  const Row rows[] = {{0x01, 0x25A0}, {0x1C, u'→'}, {0x1F, u'↓'}, {0x20, 0x3000},
                      {0x60, 0x3000}, {0x7F, 0x3000}, {0x21, 0xFF01}, {0x22, 0x201D},
                      {0x27, 0x2019}, {0x2C, 0x3001}, {0x5C, 0xFFE5}, {0x7E, 0xFF5E},
                      {0x8F, u'┼'}, {0x90, u'┴'}, {0x9F, u'┘'}, {0xA1, u'。'},
                      {0xB1, u'ア'}, {0xDD, u'ン'}, {0xDE, 0x309B}, {0xDF, 0x309C},
                      {0xE0, 0xE0}, {0xFF61, 0xFF61}, {0xFF66, u'ヲ'}, {0xFF9D, u'ン'}, {0xFF9E, 0x309B}};
  for (const auto& r : rows) {
    // The terminating zero leaves no following mark to combine with, so each row must consume
    // exactly one unit.
    const char16_t text[2] = {r.in, 0};
    int used = 0;
    EXPECT_EQ(g.FoldChar(text, &used, 0), r.out) << std::hex << int(r.in);
    EXPECT_EQ(used, 1);
  }
}

}  // namespace
