/*
 * Tests CMyWord, which splits one line of at most 2000 characters into tokens, keeps each token's
 * trailing blanks except spaces, and remembers a quote left open at the end of the line. After a
 * split, callers read single tokens raw or unquoted, join runs of tokens, search them with or
 * without case, and replace one in place. Replacing shifts the rest of the line but keeps the
 * token count. The static character tests report blanks, join symbols and connectors.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "macroruntime/word.h"

namespace {

// The 0 asks for each token's raw text, quotes included; QuotedTextsAndOpenQuote shows that 1
// gives the unquoted text.
std::vector<std::u16string> Tokens(CMyWord& w) {
  std::vector<std::u16string> out;
  for (int i = 0; i < w.GetCount(); ++i) out.emplace_back(w.GetWord(i, 0));
  return out;
}

struct SplitCase {
  std::u16string text;
  std::vector<std::u16string> tokens;
};

TEST(CMyWord, SplitsLinesIntoTokens) {
  const SplitCase cases[] = {
      {u"a = b + 1", {u"a", u"=", u"b", u"+", u"1"}},
      {u"x-1", {u"x", u"-", u"1"}},
      {u"x -1", {u"x", u"-", u"1"}},
      {u"= -1", {u"=", u"-1"}},
      {u"(a)-1", {u"(", u"a", u")", u"-", u"1"}},
      {u"a[1]-2", {u"a", u"[", u"1", u"]", u"-", u"2"}},
      {u"-1", {u"-1"}},
      {u"1-2", {u"1", u"-", u"2"}},
      {u"1.5.2", {u"1.5", u".", u"2"}},
      {u"12abc", {u"12abc"}},
      {u"ab://x", {u"ab", u":", u"//", u"x"}},
      {u"<br/>", {u"<", u"br", u"/>"}},
      {u"<%=x%>", {u"<%", u"=", u"x", u"%>"}},
      {u"a<>b<=c=<d><e", {u"a", u"<>", u"b", u"<=", u"c", u"=<", u"d", u">", u"<", u"e"}},
      {u"x(+)y&&z||w", {u"x", u"(+)", u"y", u"&&", u"z", u"||", u"w"}},
      {u"/* c */ //", {u"/*", u"c", u"*/", u"//"}},
      {u"漢字かな abc", {u"漢字かな", u"abc"}},
      {u"`x", {u"`x"}},
      {u"'a\"b' c", {u"'a\"b'", u"c"}},
      {u"'x/>y'", {u"'x/>y'"}},
      {u"", {}},
      {u"   ", {}},
  };
  for (const auto& c : cases) {
    CMyWord w;
    // Split returns the number of tokens it made.
    EXPECT_EQ(w.Split(c.text.c_str()), static_cast<int>(c.tokens.size()));
    EXPECT_EQ(Tokens(w), c.tokens) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(CMyWord, QuotedTextsAndOpenQuote) {
  CMyWord w;
  // A doubled quote inside quoted text reads back as one quote in the unquoted form.
  ASSERT_EQ(w.Split(u"'it''s' x"), 2);
  EXPECT_EQ(std::u16string(w.GetWord(0, 1)), u"it's");
  EXPECT_EQ(std::u16string(w.GetWord(0, 0)), u"'it''s'");
  EXPECT_EQ(w.GetOpenQuote(), 0);

  // GetOpenQuote returns the quote character when the line ends inside quotes, and 0 once a later
  // split closes it.
  ASSERT_EQ(w.Split(u"abc 'def"), 2);
  EXPECT_EQ(w.GetOpenQuote(), u'\'');
  ASSERT_EQ(w.Split(u"'def' abc"), 2);
  EXPECT_EQ(w.GetOpenQuote(), 0);

  // A line feed ends an open quote; the rest is split on its own.
  ASSERT_EQ(w.Split(u"\"ab\ncd"), 2);
  EXPECT_EQ(std::u16string(w.GetWord(0, 0)), u"\"ab\n");
  EXPECT_EQ(std::u16string(w.GetWord(1, 0)), u"cd");
  EXPECT_EQ(w.GetOpenQuote(), 0);  // the word after it clears the mark

  // CR LF and tabs stay inside a quote.
  ASSERT_EQ(w.Split(u"'a\r\n\tb'"), 1);
  EXPECT_EQ(std::u16string(w.GetWord(0, 1)), u"a\r\n\tb");
}

// A tab stays on the token it follows while spaces are dropped; an index outside the tokens reads
// as empty text.
TEST(CMyWord, TrailingBlanksOfATokenOnlyDropSpaces) {
  CMyWord w;
  ASSERT_EQ(w.Split(u"a\tb"), 2);
  EXPECT_EQ(std::u16string(w.GetWord(0, 0)), u"a\t");
  ASSERT_EQ(w.Split(u"a   b"), 2);
  EXPECT_EQ(std::u16string(w.GetWord(0, 0)), u"a");
  EXPECT_EQ(std::u16string(w.GetWord(2, 0)), u"");
  EXPECT_EQ(std::u16string(w.GetWord(-1, 0)), u"");
}

// 2000 characters is the largest line accepted; one more makes Split return -1 and keep the
// previous tokens.
TEST(CMyWord, LineLengthLimit) {
  auto w = std::make_unique<CMyWord>();
  ASSERT_EQ(w->Split(u"a b"), 2);
  const std::u16string max(2000, u'x');
  EXPECT_EQ(w->Split(max.c_str()), 1);
  EXPECT_EQ(std::u16string(w->GetWord(0, 0)), max);
  ASSERT_EQ(w->Split(u"a b"), 2);
  const std::u16string over(2001, u'x');
  EXPECT_EQ(w->Split(over.c_str()), -1);
  // The old tokens stay readable, but replacing one is refused quietly.
  EXPECT_EQ(w->GetCount(), 2);
  EXPECT_EQ(std::u16string(w->GetWord(1, 0)), u"b");
  EXPECT_EQ(w->ReplaceWord(0, u"zz"), 0);
  EXPECT_EQ(std::u16string(w->GetWord(0, 0)), u"a");
}

// GetWords joins n tokens starting at i, each with its trailing blanks, and trim 1 drops the blank
// after the last. An n of -1 reads to the end, and -1 as i counts as a place before the first
// token, so (-1, 2) covers only a. Any other negative i, an i past the end or an n of 0 gives
// empty text, and an n beyond the end stops at the last token.
TEST(CMyWord, GetWordsSpansTokens) {
  CMyWord w;
  ASSERT_EQ(w.Split(u"a b c"), 3);
  struct Case {
    int i, n, trim;
    std::u16string want;
  } cases[] = {
      {0, 2, 1, u"a b"}, {0, 2, 0, u"a b "}, {1, -1, 0, u"b c"}, {-1, -1, 0, u"a b c"},
      {-1, 2, 0, u"a "}, {2, 5, 1, u"c"},    {-2, 1, 0, u""},     {3, 1, 0, u""},
      {0, 0, 0, u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::u16string(w.GetWords(c.i, c.n, c.trim)), c.want) << c.i << "," << c.n;
}

// A count as large as an int holds reads to the end instead of wrapping past it.
TEST(CMyWordDeathTest, HugeCountReadsToTheEnd) {
  // EXPECT_EXIT runs the block in a child process, so a crash fails this check rather than the
  // whole test program; exit code 0 means both reads matched.
  EXPECT_EXIT(
      {
        CMyWord w;
        w.Split(u"a b c");
        bool ok = std::u16string(w.GetWords(1, INT_MAX, 0)) == u"b c" &&
                  std::u16string(w.GetWords(-1, INT_MAX, 1)) == u"a b c";
        std::exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// FindWord returns the first token at or after the start index equal to the text, ignoring case
// when the last argument is 1. A start outside the tokens gives -1.
TEST(CMyWord, FindWord) {
  CMyWord w;
  ASSERT_EQ(w.Split(u"Abc x abc 'q'"), 4);
  EXPECT_EQ(w.FindWord(0, u"abc", 0), 2);
  EXPECT_EQ(w.FindWord(0, u"abc", 1), 0);
  EXPECT_EQ(w.FindWord(1, u"ABC", 1), 2);
  EXPECT_EQ(w.FindWord(0, u"'q'", 0), 3);  // quotes are kept in the compare
  EXPECT_EQ(w.FindWord(0, u"q", 0), -1);
  EXPECT_EQ(w.FindWord(-1, u"x", 0), -1);
  EXPECT_EQ(w.FindWord(4, u"x", 0), -1);
}

TEST(CMyWord, ReplaceWord) {
  CMyWord w;
  ASSERT_EQ(w.Split(u"a b c"), 3);
  EXPECT_EQ(w.ReplaceWord(1, u"XYZ"), 0);
  EXPECT_EQ(std::u16string(w.GetWords(-1, -1, 0)), u"a XYZ c");
  EXPECT_EQ(std::u16string(w.GetWord(2, 0)), u"c");
  EXPECT_EQ(w.FindWord(0, u"c", 0), 2);
  // Shorter text pulls the rest left; the new text is one token whatever it holds.
  EXPECT_EQ(w.ReplaceWord(1, u"p q"), 0);
  EXPECT_EQ(w.GetCount(), 3);
  EXPECT_EQ(std::u16string(w.GetWord(1, 0)), u"p q");
  // The emptied token keeps its trailing space, so the joined line starts with a blank.
  EXPECT_EQ(w.ReplaceWord(0, u""), 0);
  EXPECT_EQ(std::u16string(w.GetWords(-1, -1, 0)), u" p q c");
  EXPECT_EQ(w.ReplaceWord(3, u"x"), -1);
  EXPECT_EQ(w.ReplaceWord(-1, u"x"), -1);

  // 1998 characters, a space and y make exactly 2000 characters, the limit, so any growth of y is
  // refused.
  const std::u16string line(1998, u'x');
  ASSERT_EQ(w.Split((line + u" y").c_str()), 2);
  EXPECT_EQ(w.ReplaceWord(1, u"yy"), -1);  // 2001 characters: refused, nothing changes
  EXPECT_EQ(std::u16string(w.GetWord(1, 0)), u"y");
  EXPECT_EQ(w.ReplaceWord(1, u"z"), 0);
}

// Control characters count as blanks but the terminator does not, and SkipBlanks returns the index
// of the first non-blank or the length when there is none. A connector is & or : not followed by
// the character that would make && or :=.
TEST(CMyWord, CharacterTests) {
  EXPECT_TRUE(CMyWord::IsBlank(u' '));
  EXPECT_TRUE(CMyWord::IsBlank(u'\x01'));
  EXPECT_FALSE(CMyWord::IsBlank(0));
  EXPECT_FALSE(CMyWord::IsBlank(u'!'));
  EXPECT_EQ(CMyWord::SkipBlanks(u" \t\r\nx", 0), 4);
  EXPECT_EQ(CMyWord::SkipBlanks(u"  ", 0), 2);
  for (char16_t c : std::u16string(u".@\\$")) EXPECT_TRUE(CMyWord::IsJoinSymbol(c));
  EXPECT_FALSE(CMyWord::IsJoinSymbol(u'&'));
  EXPECT_TRUE(CMyWord::IsConnector(u"&x"));
  EXPECT_FALSE(CMyWord::IsConnector(u"&&"));
  EXPECT_TRUE(CMyWord::IsConnector(u":x"));
  EXPECT_FALSE(CMyWord::IsConnector(u":="));
  EXPECT_FALSE(CMyWord::IsConnector(u"+"));
}

// ClassifyChar stores in cov how many characters the class covers. CR LF at 1 is one line end
// covering 2. Inside a single quote, the doubled quote at 5 is a symbol covering 2, but under a
// double quote the same character covers 1. The control character at 8 classifies as an end like
// the terminator at 9, both covering 0.
TEST(CMyWord, ClassifyChar) {
  CMyWord w;
  w.Split(u"a\r\n'b''c\x07");
  int cov = 0;
  EXPECT_EQ(w.ClassifyChar(0, 0, false, &cov), kWordLetter);
  EXPECT_EQ(w.ClassifyChar(1, 0, false, &cov), kWordLineEnd);
  EXPECT_EQ(cov, 2);
  EXPECT_EQ(w.ClassifyChar(3, 0, false, &cov), kWordQuote);
  EXPECT_EQ(w.ClassifyChar(5, u'\'', true, &cov), kWordSymbol);  // doubled quote
  EXPECT_EQ(cov, 2);
  EXPECT_EQ(w.ClassifyChar(5, u'"', true, &cov), kWordSymbol);   // the other quote
  EXPECT_EQ(cov, 1);
  EXPECT_EQ(w.ClassifyChar(8, 0, false, &cov), kWordEnd);
  EXPECT_EQ(w.ClassifyChar(9, 0, false, &cov), kWordEnd);
  EXPECT_EQ(cov, 0);
}

}  // namespace
