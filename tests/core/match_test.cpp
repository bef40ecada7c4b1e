#include "core/match.h"

#include <gtest/gtest.h>

#include <string>

#include "core/global.h"

namespace {

struct FindCase {
  int start;
  std::u16string text, pattern;
  int exact, noCase;
};

TEST(FindText, TableOfCases) {
  const FindCase cases[] = {
      {0, u"abc", u"b", 1, 1},
      {3, u"abc", u"a", -1, -1},         // start at the length
      {-1, u"abc", u"a", -1, -1},
      {0, u"", u"", 0, 0},               // an empty pattern only in an empty text
      {0, u"a", u"", -1, -1},
      {0, u"a\tb", u"b", -1, -1},        // the search stops at the TAB
      {2, u"a\tb", u"b", 2, 2},         // a start behind the TAB scans from there
      {0, u"xabc", u"ABC", -1, 1},
      {0, u"Ａ", u"ａ", -1, -1},    // full-width letters have no case here
      {1, u"abab", u"ab", 2, 2},
      {0, u"aab", u"ab", 1, 1},          // restarts after a partial match
      {0, u"ab", u"abc", -1, -1},        // the text ends inside the pattern
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(CMyGlobal::FindText(c.start, c.text.c_str(), c.pattern.c_str()), c.exact);
    EXPECT_EQ(CMyGlobal::FindTextNoCase(c.start, c.text.c_str(), c.pattern.c_str()), c.noCase);
  }
}

TEST(FindText, LongNoCasePatternIsComparedWhole) {
  std::u16string pattern(70, u'A');
  std::u16string text = u"x" + std::u16string(60, u'a') + u"b" + std::u16string(9, u'a');
  // The first 60 characters agree, the 61st does not: no match.
  EXPECT_EQ(CMyGlobal::FindTextNoCase(0, text.c_str(), pattern.c_str()), -1);
  text = u"x" + std::u16string(70, u'a');
  EXPECT_EQ(CMyGlobal::FindTextNoCase(0, text.c_str(), pattern.c_str()), 1);
}

TEST(FindInList, ItemsAndCommas) {
  EXPECT_EQ(CMyGlobal::FindInList(u"b", u",,a,,b,"), 1);
  EXPECT_EQ(CMyGlobal::FindInList(u"", u"a,,b"), -1);
  EXPECT_EQ(CMyGlobal::FindInList(u"a,b", u"a,b"), -1);
  EXPECT_EQ(CMyGlobal::FindInList(u"ab", u"a,ab,abc"), 1);
  EXPECT_EQ(CMyGlobal::FindInList(u"a", u"ab"), -1);
  EXPECT_EQ(CMyGlobal::FindInList(u"a\tb", u"x,a\tb"), 1);  // TAB is ordinary here
  EXPECT_EQ(CMyGlobal::FindInList(u"B", u"a,b"), -1);
  EXPECT_EQ(CMyGlobal::FindInListNoCase(u"B", u"a,b"), 1);
  EXPECT_EQ(CMyGlobal::FindInList(u"a", u""), -1);
}

TEST(MatchHead, ModesAndField) {
  EXPECT_EQ(CMyGlobal::MatchHead(u"abc", u"ab", 1), 0);
  EXPECT_EQ(CMyGlobal::MatchHead(u"abc", u"ab", 0), -1);
  EXPECT_EQ(CMyGlobal::MatchHead(u"ab\tzz", u"ab", 0), 0);
  EXPECT_EQ(CMyGlobal::MatchHead(u"a", u"ab", 1), -1);
  EXPECT_EQ(CMyGlobal::MatchHeadNoCase(u"AB", u"ab", 0), 0);
  EXPECT_EQ(CMyGlobal::FieldLength(u"abc\tdef"), 3);
  EXPECT_EQ(CMyGlobal::FieldLength(u""), 0);
}

TEST(CompareText, BoundedCompare) {
  EXPECT_EQ(CMyGlobal::CompareText(u"abc", u"abd", 0), 0);
  EXPECT_EQ(CMyGlobal::CompareText(u"abc", u"abd", 2), 0);
  EXPECT_EQ(CMyGlobal::CompareText(u"abc", u"abd", 3), -1);
  EXPECT_EQ(CMyGlobal::CompareText(u"abd", u"abc", 5), 1);
  EXPECT_EQ(CMyGlobal::CompareText(u"ab", u"abc", 5), -1);
  EXPECT_EQ(CMyGlobal::CompareText(u"abc", u"ab", 5), 1);
  EXPECT_EQ(CMyGlobal::CompareText(u"ab", u"ab", 5), 0);
  EXPECT_EQ(CMyGlobal::CompareText(u"\xFF21", u"a", 1), 1);  // code units, unsigned
}

struct ReplaceCase {
  std::u16string text, find, repl;
  int limit, exact;
  int result;
  std::u16string out;
};

TEST(ReplaceAll, TableOfCases) {
  const ReplaceCase cases[] = {
      {u"aaaa", u"aa", u"a", 100, 1, 2, u"aa"},
      {u"x\tx", u"x", u"y", 100, 1, 3, u"y\tx"},          // only the first field
      {u"ab", u"a", u"xx", 2, 1, -1, u"xx"},               // limit reached
      {u"ab", u"a", u"xx", 3, 1, 3, u"xxb"},               // exactly at the limit
      {u"abc", u"", u"z", 100, 1, 3, u"abc"},              // empty find copies
      {u"abc", u"", u"z", 2, 1, -1, u"ab"},
      {u"aXa", u"x", u"-", 100, 0, 3, u"a-a"},
      {u"aXa", u"x", u"-", 100, 1, 3, u"aXa"},
      {u"aaa", u"a", u"aa", 100, 1, 6, u"aaaaaa"},         // a replacement is not searched again
      {u"abcabc", u"bc", u"", 100, 1, 2, u"aa"},
      {u"", u"a", u"b", 0, 1, 0, u""},
      {u"a\tb\tb", u"a\t", u"", 100, 1, 3, u"b\tb"},   // never searched behind the first TAB
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    std::u16string out(static_cast<size_t>(c.limit) + 1, u'#');
    int r = CMyGlobal::ReplaceAll(c.text.c_str(), c.find.c_str(), c.repl.c_str(), out.data(),
                                  c.limit, c.exact);
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(std::u16string(out.c_str()), c.out);
  }
}

TEST(ReplaceAll, CaseInsensitiveFindTextOfAnyLength) {
  std::u16string find(200, u'A');
  std::u16string text = u"<" + std::u16string(200, u'a') + u">";
  std::u16string out(300, u'#');
  EXPECT_EQ(CMyGlobal::ReplaceAll(text.c_str(), find.c_str(), u"*", out.data(), 299, 0), 3);
  EXPECT_EQ(std::u16string(out.c_str()), u"<*>");
  // Agreeing in the first 60 characters only is no occurrence.
  text = u"<" + std::u16string(60, u'a') + u"b" + std::u16string(139, u'a') + u">";
  EXPECT_EQ(CMyGlobal::ReplaceAll(text.c_str(), find.c_str(), u"*", out.data(), 299, 0), 202);
}

struct KindCase {
  std::u16string text, pattern;
  int kind;
  int plain;    // negate off
  int negated;  // negate on
};

TEST(MatchKindTest, EveryKind) {
  const KindCase cases[] = {
      {u"ABC", u"abc", 0, 1, 0},
      {u"ABC\tx", u"abc", 0, 1, 0},
      {u"ABCD", u"abc", 0, 0, 1},
      {u"ABCD", u"abc", 1, 1, 0},
      {u"AB", u"abc", 1, 0, 1},
      {u"abc\tZZ", u"C", 2, 1, 0},      // ends with, in the field before the TAB
      {u"c", u"abc", 2, 0, 1},          // field shorter than the pattern
      {u"xABCx", u"bc", 3, 1, 0},
      {u"B", u"a,b", 4, 1, 0},
      {u"ABC", u"abc", 5, 0, 1},
      {u"abc", u"abc", 5, 1, 0},
      {u"abcd", u"abc", 6, 1, 0},
      {u"abc\tZZ", u"C", 7, 0, 1},
      {u"abc\tZZ", u"c", 7, 1, 0},
      {u"xABCx", u"bc", 8, 0, 1},
      {u"xbcx", u"bc", 8, 1, 0},
      {u"B", u"a,b", 9, 0, 1},
      {u"b", u"a,b", 9, 1, 0},
      {u"b", u"a", 10, 1, 0},
      {u"a", u"b", 10, 0, 1},
      {u"", u"a", 10, 0, 1},
      {u"A", u"a", 10, 1, 0},           // capitals sort after small letters
      {u"a", u"b", 11, 1, 0},
      {u"b", u"a", 11, 0, 1},
      {u"-5", u"-5.0", 12, 1, 0},
      {u"5", u"abc", 12, 0, 1},         // 5 against 0
      {u"0", u"abc", 12, 1, 0},
      {u"a5", u"5", 12, 0, 0},          // not a number: never inverted
      {u"", u"5", 12, 0, 0},
      {u"5", u"", 12, 0, 0},
      {u"-", u"5", 12, 0, 0},
      {u"10", u"9", 13, 1, 0},
      {u"9", u"9", 13, 1, 0},
      {u"8.5", u"9", 13, 0, 1},
      {u"9", u"9", 14, 1, 0},
      {u"10", u"9", 14, 0, 1},
      {u"9", u"9", 15, 0, 1},
      {u"10", u"9", 15, 1, 0},
      {u"9", u"9", 16, 0, 1},
      {u"-10", u"9", 16, 1, 0},
      {u"abc", u"abc", 17, 0, 0},       // unknown kinds never match
      {u"abc", u"abc", -1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases) << " kind " << c.kind);
    for (bool needs : {false, true}) {
      EXPECT_EQ(MatchKindTest(c.text.c_str(), c.pattern.c_str(), c.kind, false, needs), c.plain);
      EXPECT_EQ(MatchKindTest(c.text.c_str(), c.pattern.c_str(), c.kind, true, needs), c.negated);
    }
  }
}

TEST(MatchKindTest, EmptyTextsOfKind11) {
  // The find walk refuses an empty text whatever the negate flag says...
  EXPECT_EQ(MatchKindTest(u"", u"a", 11, false, true), 0);
  EXPECT_EQ(MatchKindTest(u"", u"a", 11, true, true), 0);
  EXPECT_EQ(MatchKindTest(u"a", u"", 11, true, true), 0);
  // ...the filter test takes the collation's answer.
  EXPECT_EQ(MatchKindTest(u"", u"a", 11, false, false), 1);
  EXPECT_EQ(MatchKindTest(u"", u"a", 11, true, false), 0);
}

TEST(MatchKindTest, EmptyPattern) {
  struct Row {
    int kind;
    int onEmpty, onText;
  };
  const Row rows[] = {{0, 1, 0}, {5, 1, 0}, {1, 1, 1}, {2, 1, 1}, {6, 1, 1},
                      {7, 1, 1}, {3, 1, 0}, {8, 1, 0}, {4, 0, 0}, {9, 0, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.kind);
    EXPECT_EQ(MatchKindTest(u"", u"", r.kind, false, true), r.onEmpty);
    EXPECT_EQ(MatchKindTest(u"abc", u"", r.kind, false, true), r.onText);
  }
  EXPECT_EQ(MatchKindTest(u"\tx", u"", 0, false, true), 1);  // an empty field
}

}  // namespace
