#include "macrotool/core/macro_word.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/text.h"

using kavmacro::CMyWord;

namespace {

// Tokenizes the lines and returns the tokens joined by "|", each as "<kind><text>@<line>".
std::string Lex(const std::vector<std::u16string>& lines, int keepComments = 0) {
  CMyWord w;
  w.ResetTokens(keepComments, true);
  for (const auto& l : lines) w.TokenizeLine(l.c_str(), 0);
  w.FinishTokens();
  std::string out;
  for (int i = 0; i < w.GetTokenCount(); ++i) {
    if (i) out += "|";
    out += plat::ToUtf8(w.GetToken(i)) + "@" + std::to_string(w.GetTokenLine(i));
  }
  return out;
}

struct LexCase {
  std::vector<std::u16string> lines;
  int keepComments;
  const char* tokens;
};

TEST(MacroWordTest, TokensAndLinesTable) {
  const LexCase cases[] = {
      // numbers and the minus rule
      {{u"a-1"}, 0, "Ta@1|S-@1|N1@1"},
      {{u"a = -1"}, 0, "Ta@1|S=@1|N-1@1"},
      {{u"f(x)-1"}, 0, "Tf@1|S(@1|Tx@1|S)@1|S-@1|N1@1"},
      {{u"-5"}, 0, "N-5@1"},
      {{u"1.5"}, 0, "N1.5@1"},
      {{u"1.2.3"}, 0, "N1.2@1|R.@1|N3@1"},
      {{u"12ab"}, 0, "T12ab@1"},
      {{u"- 1"}, 0, "S-@1|N1@1"},
      // sheet-qualified names and connectors
      {{u"s.cell"}, 0, "Ts@1|R.@1|Tcell@1"},
      {{u"s .cell"}, 0, "Ts@1|S.@1|Tcell@1"},
      {{u"s. cell"}, 0, "Ts@1|S.@1|Tcell@1"},
      {{u"a&b"}, 0, "Ta@1|R&@1|Tb@1"},
      {{u"a && b"}, 0, "Ta@1|S&&@1|Tb@1"},
      {{u"&b"}, 0, "H&@1|Tb@1"},
      {{u"x :y"}, 0, "Tx@1|H:@1|Ty@1"},
      {{u"x:=1"}, 0, "Tx@1|S:=@1|N1@1"},
      {{u"\"t\"@x"}, 0, "T\"t\"@1|R@@1|Tx@1"},
      // two- and three-character symbols
      {{u"x<=y"}, 0, "Tx@1|S<=@1|Ty@1"},
      {{u"x=<y"}, 0, "Tx@1|S=<@1|Ty@1"},
      {{u"a!=b||c"}, 0, "Ta@1|S!=@1|Tb@1|S||@1|Tc@1"},
      {{u"(+)("}, 0, "S(+)@1|S(@1"},
      {{u"a<>b"}, 0, "Ta@1|S<>@1|Tb@1"},
      // quotes: doubling, the other quote inside, slashes, backslashes kept as written
      {{u"'it''s'"}, 0, "T'it''s'@1"},
      {{u"\"a'b//c\""}, 0, "T\"a'b//c\"@1"},
      {{u"\"a\"\"b\" x"}, 0, "T\"a\"\"b\"@1|Tx@1"},
      {{u"\"a\\n\""}, 0, "T\"a\\n\"@1"},
      {{u"ab\"c\""}, 0, "Tab@1|T\"c\"@1"},
      // texts and comments over several lines
      {{u"x", u"", u"s = \"ab", u"cd\" + 1"}, 0, "Tx@1|Ts@3|S=@3|T\"ab\r\ncd\"@4|S+@4|N1@4"},
      {{u"a /* one", u"two", u"three */ b"}, 0, "Ta@1|Tb@3"},
      {{u"a /* one", u"two */ b"}, 1, "Ta@1|C/* one\r\ntwo */@2|Tb@2"},
      {{u"a // note", u"b"}, 1, "Ta@1|C// note@1|Tb@2"},
      {{u"a // note /* x", u"b"}, 0, "Ta@1|Tb@2"},
      {{u"a /* x */ b"}, 0, "Ta@1|Tb@1"},
      // still open at the end: the text goes out as it stands (the compiler refuses it)
      {{u"s = \"ab", u"cd"}, 0, "Ts@1|S=@1|T\"ab\r\ncd@2"},
      {{u"/* ab", u"cd"}, 1, "C/* ab\r\ncd@2"},
      // Japanese names, tabs and control characters as blanks
      {{u"漢字1 = 2"}, 0, "T漢字1@1|S=@1|N2@1"},
      {{u"\ta\t=\t1"}, 0, "Ta@1|S=@1|N1@1"},
  };
  for (const LexCase& c : cases) EXPECT_EQ(Lex(c.lines, c.keepComments), c.tokens) << plat::ToUtf8(c.lines[0]);
}

TEST(MacroWordTest, LongLiteralStaysOneToken) {
  // The 100-character literal limit belongs to the compiler; the lexer keeps the whole text.
  const std::u16string body(150, u'x');
  const std::u16string line = u"\"" + body + u"\"";
  EXPECT_EQ(Lex({line}), "T" + plat::ToUtf8(line) + "@1");
}

TEST(MacroWordTest, IncludeLinesKeepTheLineNumber) {
  CMyWord w;
  w.ResetTokens(0, true);
  w.TokenizeLine(u"a", 0);
  w.TokenizeLine(u"b", 1);
  w.TokenizeLine(u"c", 1);
  w.TokenizeLine(u"", 0);  // the #include line itself
  w.TokenizeLine(u"d", 0);
  EXPECT_EQ(w.GetTokenLine(0), 1);
  EXPECT_EQ(w.GetTokenLine(1), 2);
  EXPECT_EQ(w.GetTokenLine(2), 2);
  EXPECT_EQ(w.GetTokenLine(3), 3);
}

TEST(MacroWordTest, LineArrayCapacityAndReset) {
  CMyWord w;
  w.ResetTokens(0, false);
  w.TokenizeLine(u"a b", 0);
  EXPECT_EQ(w.GetTokenCount(), 2);
  EXPECT_EQ(w.GetTokenLine(0), 0);  // no line array

  w.ResetTokens(0, true);
  std::u16string many;
  for (int i = 0; i < 25; ++i) many += u"x ";
  w.TokenizeLine(many.c_str(), 0);
  ASSERT_EQ(w.GetTokenCount(), 25);
  EXPECT_EQ(w.GetTokenLine(24), 1);
  EXPECT_EQ(w.GetTokenLine(29), 0);   // inside the capacity (grown to 20 + 10), never written
  EXPECT_EQ(w.GetTokenLine(30), 0);   // past the capacity
  EXPECT_EQ(w.GetTokenLine(-1), 0);
  EXPECT_EQ(w.GetToken(25), u"");

  // A reset closes an open quote and restarts at line 1.
  w.TokenizeLine(u"\"open", 0);
  w.ResetTokens(0, true);
  w.TokenizeLine(u"a", 0);
  EXPECT_EQ(w.GetTokenCount(), 1);
  EXPECT_EQ(w.GetToken(0), u"Ta");
  EXPECT_EQ(w.GetTokenLine(0), 1);
}

TEST(MacroWordTest, ClassifySourceChar) {
  CMyWord w;
  w.ResetTokens(1, true);
  struct Case { const char16_t* text; char16_t quote; bool minus; CMyWord::CharClass cls; int len; } cases[] = {
      {u"", 0, true, CMyWord::ClsEnd, 0},
      {u" ", 0, true, CMyWord::ClsBlank, 1},
      {u"'x", 0, true, CMyWord::ClsQuote, 1},
      {u"''", u'\'', true, CMyWord::ClsSymbol, 2},
      {u"'x", u'\'', true, CMyWord::ClsCloseQuote, 1},
      {u"'x", u'"', true, CMyWord::ClsSymbol, 1},
      {u"/*", 0, true, CMyWord::ClsBlockComment, 2},
      {u"//", 0, true, CMyWord::ClsLineComment, 2},
      {u"//", u'"', true, CMyWord::ClsSymbol, 1},
      {u"-1", 0, true, CMyWord::ClsNumberStart, 1},
      {u"-1", 0, false, CMyWord::ClsSymbol, 1},
      {u"-a", 0, true, CMyWord::ClsSymbol, 1},
      {u">>", 0, true, CMyWord::ClsSymbol, 2},
      {u"`", 0, true, CMyWord::ClsOther, 1},
      {u"\x7f", 0, true, CMyWord::ClsOther, 1},
      {u"_", 0, true, CMyWord::ClsLetter, 1},
      {u"~", 0, true, CMyWord::ClsSymbol, 1},
  };
  for (const auto& c : cases) {
    const auto info = w.ClassifySourceChar(c.text, c.quote, c.minus);
    EXPECT_EQ(info.cls, c.cls) << plat::ToUtf8(c.text);
    EXPECT_EQ(info.len, c.len) << plat::ToUtf8(c.text);
  }
}

}  // namespace
