// The word built-ins over the interpreter's line splitter, the integer array and the five text
// arrays, run as sequences of calls in one interpreter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtins_text_fixture.h"

namespace {

using namespace textbi;

// Built-in identifiers for the word splitter and text union.
constexpr int kUnion = 100, kInitWord = 108, kArrayWord = 109, kGetWord = 110, kKakomi = 111,
              kWordFind = 113, kWordMax = 114;
// Built-in identifiers for the integer array and the text arrays.
constexpr int kCreateArray = 83, kArray = 84, kCreateStr = 86, kArrayStr = 87, kStrIns = 157, kStrDel = 158,
              kStrMax = 159, kStrRota = 160;

// Before any kInitWord, the count is 0, kKakomi gives 1 (the same as for an empty line), reads
// give empty text and kWordFind gives -1.
TEST_F(TextBuiltins, WordsBeforeAnySplitAreEmpty) {
  Script s;
  s.Get(I(0), kWordMax, {});
  s.Get(I(1), kKakomi, {});
  s.Get(S(0), kArrayWord, {Ni(0)});
  s.Get(S(1), kGetWord, {});
  s.Get(I(2), kWordFind, {Ni(0), Tx(u"a")});
  s.Put(Tx(u"x"), kArrayWord, {Ni(0)});  // nothing to change, no error
  const Outcome o = Exec(s);
  ASSERT_EQ(o.rc, 0) << o.code;
  EXPECT_EQ(o.i[0], u"0");
  EXPECT_EQ(o.i[1], u"1");
  EXPECT_EQ(o.s[0], u"");
  EXPECT_EQ(o.s[1], u"");
  EXPECT_EQ(o.i[2], u"-1");
}

TEST_F(TextBuiltins, WordsOfASplitLine) {
  Script s;
  // The line splits into six tokens. With a second argument of 1, kArrayWord strips the quotes and
  // turns '' into '. kGetWord keeps the line's own spacing between tokens. kWordFind matches "ABC"
  // against "abc" only when its third argument is 1. A start of 1 finds "x" at 3, and a start of 9
  // finds nothing.
  s.Get(I(0), kInitWord, {Tx(u"abc = 'it''s'  x-1")});
  s.Get(S(0), kArrayWord, {Ni(1)});
  s.Get(S(1), kArrayWord, {Ni(2), Ni(1)});  // quotes stripped
  s.Get(S(2), kArrayWord, {Ni(2)});
  s.Get(S(3), kArrayWord, {Ni(9)});  // out of range: empty
  s.Get(S(4), kArrayWord, {Ni(-1)});
  s.Get(S(5), kGetWord, {Ni(0), Ni(2)});  // two tokens, trailing spaces trimmed
  s.Get(S(6), kGetWord, {Ni(2), Ni(-1), Ni(0)});
  s.Get(S(7), kGetWord, {});
  s.Get(I(1), kWordFind, {Ni(0), Tx(u"ABC"), Ni(1)});
  s.Get(I(2), kWordFind, {Ni(0), Tx(u"ABC")});
  s.Get(I(3), kWordFind, {Ni(1), Tx(u"x")});
  s.Get(I(4), kWordFind, {Ni(9), Tx(u"x")});
  s.Get(I(5), kKakomi, {});
  s.Get(I(6), kWordMax, {});
  const Outcome o = Exec(s);
  ASSERT_EQ(o.rc, 0) << o.code;
  EXPECT_EQ(o.i[0], u"6");  // abc, =, 'it''s', x, -, 1
  EXPECT_EQ(o.s[0], u"=");
  EXPECT_EQ(o.s[1], u"it's");
  EXPECT_EQ(o.s[2], u"'it''s'");
  EXPECT_EQ(o.s[3], u"");
  EXPECT_EQ(o.s[4], u"");
  EXPECT_EQ(o.s[5], u"abc =");
  EXPECT_EQ(o.s[6], u"'it''s'  x-1");
  EXPECT_EQ(o.s[7], u"abc = 'it''s'  x-1");
  EXPECT_EQ(o.i[1], u"0");
  EXPECT_EQ(o.i[2], u"-1");
  EXPECT_EQ(o.i[3], u"3");
  EXPECT_EQ(o.i[4], u"-1");
  EXPECT_EQ(o.i[5], u"1");
  EXPECT_EQ(o.i[6], u"6");
}

// Replacing token 1 rebuilds the line as "a XYZ c" without splitting it again, so the count stays
// 3 and token 2 is still "c". The unclosed quote in "abc 'def" gives two tokens and kakomi 0; the
// empty line gives 1.
TEST_F(TextBuiltins, OpenQuoteAndReplacedWords) {
  Script s;
  s.Get(I(0), kInitWord, {Tx(u"a b c")});
  s.Put(Tx(u"XYZ"), kArrayWord, {Ni(1)});
  s.Put(Tx(u"q"), kArrayWord, {Ni(7)});  // out of range: ignored
  s.Get(S(0), kGetWord, {});
  s.Get(S(1), kArrayWord, {Ni(2)});
  s.Get(I(1), kWordMax, {});  // not split again
  s.Get(I(2), kInitWord, {Tx(u"abc 'def")});
  s.Get(I(3), kKakomi, {});
  s.Get(I(4), kInitWord, {Tx(u"")});
  s.Get(I(5), kKakomi, {});
  const Outcome o = Exec(s);
  ASSERT_EQ(o.rc, 0) << o.code;
  EXPECT_EQ(o.s[0], u"a XYZ c");
  EXPECT_EQ(o.s[1], u"c");
  EXPECT_EQ(o.i[1], u"3");
  EXPECT_EQ(o.i[2], u"2");
  EXPECT_EQ(o.i[3], u"0");
  EXPECT_EQ(o.i[4], u"0");
  EXPECT_EQ(o.i[5], u"1");
}

// S(1) gets a text of 2000 + extra characters, built with union (constants are shorter).
void LongText(Script& s, int extra) {
  // 5 × 40 = 200 and 5 × 200 = 1000, so S(1) is 1000 + 1000 + extra spaces.
  const MacroOperand a40 = s.Value(Tx(std::u16string(40, u'a')));
  s.GetOps(S(2), kUnion, {a40, a40, a40, a40, a40});
  s.GetOps(S(3), kUnion, {S(2), S(2), S(2), S(2), S(2)});
  s.GetOps(S(1), kUnion, {S(3), S(3), s.Value(Tx(std::u16string(static_cast<size_t>(extra), u' ')))});
}

// 2000 'a' characters split into one token. One trailing space more makes 2001 and is refused with
// -6626.
TEST_F(TextBuiltins, SplitLimitIsTwoThousandCharacters) {
  Script fits;
  LongText(fits, 0);
  fits.GetOps(I(0), kInitWord, {S(1)});
  Outcome o = Exec(fits);
  ASSERT_EQ(o.rc, 0) << o.code;
  EXPECT_EQ(o.i[0], u"1");

  Script over;
  LongText(over, 1);
  over.GetOps(I(0), kInitWord, {S(1)});
  o = Exec(over);
  EXPECT_EQ(o.code, -6626);
  EXPECT_NE(o.message.find(u"指定をオーバーしました。(-26)"), std::u16string::npos);

  Script grow;  // a replacement that would make the line too long changes nothing
  LongText(grow, 0);
  grow.GetOps(I(0), kInitWord, {S(1)});
  // S(4) is 2001 characters, so putting it into token 0 would go over the limit and leaves the
  // line at 2000.
  grow.GetOps(S(4), kUnion, {S(1), grow.Value(Tx(u"b"))});
  grow.PutOp(S(4), kArrayWord, {Ni(0)});
  grow.PutOp(grow.Value(Tx(u"")), kArrayWord, {Ni(1)});  // token 1 does not exist
  grow.Get(S(0), kArrayWord, {Ni(0)});
  o = Exec(grow);
  ASSERT_EQ(o.rc, 0) << o.code;
  EXPECT_EQ(o.s[0].size(), 2000u);
}

TEST_F(TextBuiltins, WordArgumentCounts) {
  const struct {
    int id;
    std::vector<Arg> args;
    int code;
  } cases[] = {
      {kInitWord, {}, -6568},
      {kArrayWord, {}, -6569},
      {kArrayWord, {Ni(0), Ni(0), Ni(0)}, -6569},
      {kGetWord, {Ni(0), Ni(1), Ni(1), Ni(1)}, -6570},
      {kKakomi, {Ni(0)}, -6508},
      {kWordFind, {Ni(0)}, -6574},
      {kWordMax, {Ni(0)}, -6508},
  };
  // kKakomi and kWordMax take no arguments, while the other word built-ins have codes of their
  // own.
  for (const auto& c : cases) EXPECT_EQ(Call(c.id, c.args).code, c.code) << c.id;
  Script put;
  put.Put(Tx(u"x"), kArrayWord, {Ni(0), Ni(1)});
  EXPECT_EQ(Exec(put).code, -6508);
}

// The second create_array is ignored, so index 10 is outside the 10 elements. Its -6603 ends the
// run after the first three reads, and an element never written reads 0.
TEST_F(TextBuiltins, IntegerArray) {
  Script s;
  s.Cmd(kCreateArray, {Ni(10)});
  s.Put(Ni(7), kArray, {Ni(0)});
  s.Put(Ni(-3), kArray, {Ni(9)});
  s.Cmd(kCreateArray, {Ni(20)});  // kept as it is
  s.Get(I(0), kArray, {Ni(0)});
  s.Get(I(1), kArray, {Ni(9)});
  s.Get(I(2), kArray, {Ni(5)});
  s.Get(I(3), kArray, {Ni(10)});  // the second create did not grow it
  const Outcome o = Exec(s);
  EXPECT_EQ(o.i[0], u"7");
  EXPECT_EQ(o.i[1], u"-3");
  EXPECT_EQ(o.i[2], u"0");
  EXPECT_EQ(o.code, -6603);
}

// Valid sizes run from 1 to 10000 and indexes from 0 to size-1. An out-of-range read gives -6603,
// a write -6604, and a size of 0 or 10001 gives -6605.
TEST_F(TextBuiltins, IntegerArrayFaults) {
  enum Use { kNone, kRead, kWrite };
  const struct {
    std::vector<Arg> create;  // arguments of create_array; none: no array made
    Use use;
    int index;
    int code;
  } cases[] = {
      {{}, kRead, 0, -6603},  // before any create_array
      {{}, kWrite, 0, -6604},
      {{Ni(5)}, kRead, -1, -6603},
      {{Ni(5)}, kRead, 5, -6603},
      {{Ni(5)}, kWrite, 5, -6604},
      {{Ni(5)}, kWrite, -1, -6604},
      {{Ni(0)}, kNone, 0, -6605},
      {{Ni(10001)}, kNone, 0, -6605},
      {{Ni(10000)}, kRead, 9999, 0},
      {{Ni(1), Ni(1)}, kNone, 0, -6560},
  };
  for (size_t k = 0; k < std::size(cases); ++k) {
    const auto& c = cases[k];
    Script s;
    if (!c.create.empty()) s.Cmd(kCreateArray, c.create);
    if (c.use == kRead) s.Get(I(0), kArray, {Ni(c.index)});
    if (c.use == kWrite) s.Put(Ni(1), kArray, {Ni(c.index)});
    EXPECT_EQ(Exec(s).code, c.code) << "case " << k;
  }
  Script none;
  none.Cmd(kCreateArray, {});
  EXPECT_EQ(Exec(none).code, -6560);
}

// The stored item at index 3 makes kStrMax 4. After rotating items 0 and 1, item 0 reads "b".
// Inserting at 0 makes three items, with "b" at 1. After one delete, the out-of-range delete,
// insert at -1 and rotate leave two items with "b" first. Re-creating slot 0 empties it, and
// reading index 3 past the new size 3 ends the run with -6623.
TEST_F(TextBuiltins, TextArrays) {
  Script s;
  s.Cmd(kCreateStr, {Ni(5)});
  s.Get(S(0), kArrayStr, {Ni(3)});  // declared but not stored: empty
  s.Put(Tx(u"three"), kArrayStr, {Ni(3)});
  s.Get(I(0), kStrMax, {});  // items stored up to index 3
  s.Get(S(1), kArrayStr, {Ni(3), Ni(0)});
  s.Cmd(kCreateStr, {Ni(2), Ni(4)});
  s.Put(Tx(u"a"), kArrayStr, {Ni(0), Ni(4)});
  s.Put(Tx(u"b"), kArrayStr, {Ni(1), Ni(4)});
  s.Cmd(kStrRota, {Ni(0), Ni(1), Ni(4)});
  s.Get(S(2), kArrayStr, {Ni(0), Ni(4)});
  s.Cmd(kStrIns, {Ni(0), Ni(4)});  // three items now, the declared size stays 2
  s.Get(I(1), kStrMax, {Ni(4)});
  s.Get(S(3), kArrayStr, {Ni(1), Ni(4)});
  s.Cmd(kStrDel, {Ni(0), Ni(4)});
  s.Cmd(kStrDel, {Ni(7), Ni(4)});  // out of range: nothing
  s.Cmd(kStrIns, {Ni(-1), Ni(4)});
  s.Cmd(kStrRota, {Ni(0), Ni(5), Ni(4)});
  s.Get(I(2), kStrMax, {Ni(4)});
  s.Get(S(4), kArrayStr, {Ni(0), Ni(4)});
  s.Cmd(kCreateStr, {Ni(3)});  // an existing slot is emptied
  s.Get(I(3), kStrMax, {Ni(0)});
  s.Get(S(5), kArrayStr, {Ni(3)});  // past the new declared size
  const Outcome o = Exec(s);
  EXPECT_EQ(o.s[0], u"");
  EXPECT_EQ(o.i[0], u"4");
  EXPECT_EQ(o.s[1], u"three");
  EXPECT_EQ(o.s[2], u"b");
  EXPECT_EQ(o.i[1], u"3");
  EXPECT_EQ(o.s[3], u"b");
  EXPECT_EQ(o.i[2], u"2");
  EXPECT_EQ(o.s[4], u"b");
  EXPECT_EQ(o.i[3], u"0");
  EXPECT_EQ(o.code, -6623);
}

// The slot range is checked before the slot's existence, so slot 9 gives -6618 even though nothing
// was created. Slots 5 and -1 are outside the range, an uncreated slot gives -6610, and sizes
// outside 1 to 50000 give -6612.
TEST_F(TextBuiltins, TextArrayFaults) {
  const struct {
    std::vector<std::vector<Arg>> creates;  // create_array_str calls first
    int id;
    std::vector<Arg> args;
    int code;
  } cases[] = {
      {{{Ni(5)}}, kArrayStr, {Ni(7)}, -6623},
      {{{Ni(5)}}, kArrayStr, {Ni(-1)}, -6623},
      {{{Ni(5)}}, kArrayStr, {Ni(0), Ni(1)}, -6610},
      {{{Ni(5)}}, kArrayStr, {Ni(0), Ni(5)}, -6618},
      {{{Ni(5)}}, kArrayStr, {Ni(0), Ni(-1)}, -6618},
      {{}, kArrayStr, {Ni(0)}, -6610},
      {{}, kStrMax, {}, -6610},
      {{}, kStrIns, {Ni(0)}, -6610},
      {{}, kStrDel, {Ni(0), Ni(9)}, -6618},
      {{}, kStrRota, {Ni(0), Ni(0), Ni(2)}, -6610},
      {{}, kCreateStr, {Ni(0)}, -6612},
      {{}, kCreateStr, {Ni(50001)}, -6612},
      {{}, kCreateStr, {Ni(5), Ni(5)}, -6618},
      {{}, kCreateStr, {}, -6567},
      {{}, kArrayStr, {}, -6508},
      {{}, kStrMax, {Ni(0), Ni(0)}, -6508},
      {{}, kStrIns, {}, -6508},
      {{}, kStrDel, {Ni(0), Ni(0), Ni(0)}, -6508},
      {{}, kStrRota, {Ni(0)}, -6508},
      {{{Ni(50000)}}, kArrayStr, {Ni(49999)}, 0},
  };
  for (size_t k = 0; k < std::size(cases); ++k) {
    const auto& c = cases[k];
    Script s;
    for (const auto& args : c.creates) s.Cmd(kCreateStr, args);
    if (c.id == kArrayStr || c.id == kStrMax)
      s.Get(S(0), c.id, c.args);
    else
      s.Cmd(c.id, c.args);
    EXPECT_EQ(Exec(s).code, c.code) << "case " << k;
  }
}

// Writing past the declared size 5, or at -1, gives -6611, unlike the -6623 of a read; index 4 is
// the last accepted.
TEST_F(TextBuiltins, TextArrayAssignmentFaults) {
  const struct {
    std::vector<Arg> args;
    int code;
  } cases[] = {
      {{Ni(5)}, -6611},
      {{Ni(-1)}, -6611},
      {{Ni(0), Ni(3)}, -6610},
      {{Ni(0), Ni(7)}, -6618},
      {{}, -6508},
      {{Ni(4)}, 0},
  };
  for (const auto& c : cases) {
    Script s;
    s.Cmd(kCreateStr, {Ni(5)});
    s.Put(Tx(u"v"), kArrayStr, c.args);
    EXPECT_EQ(Exec(s).code, c.code) << c.args.size();
  }
}

TEST_F(TextBuiltins, ReloadFreesTheArrays) {
  Script s;
  s.Cmd(kCreateArray, {Ni(3)});
  s.Cmd(kCreateStr, {Ni(3)});
  CMyMacro x;
  Start(x, s.p);
  ASSERT_EQ(Run(x), 0);
  Script after;
  after.Get(S(0), kArrayStr, {Ni(0)});
  // Loading a second program frees the first one's arrays, so reading slot 0 fails with -6610.
  Start(x, after.p);  // loads a second program into the same interpreter
  EXPECT_EQ(Run(x), -1);
  EXPECT_EQ(x.GetErrorCode(), -6610);
}

}  // namespace
