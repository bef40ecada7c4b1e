// The text, number and date built-ins called the way compiled code calls them: results, argument
// counts, ranges and the codes that stop a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtins_text_fixture.h"
#include "core/public.h"
#include "platform/base/files.h"
#include "platform/base/text.h"

namespace {

using namespace textbi;

// One built-in call: an id, its arguments, and either the text S(0) must hold (code 0) or the
// error code the run must stop with, in which case result is not compared.
struct Case {
  int id;
  std::vector<Arg> args;
  std::u16string result;  // text of the result when code is 0
  int code;
};

// Each case goes through Call, which builds a new Script and a new interpreter, so no slot or
// error state carries over between cases; the messages carry the case index and id so a failing
// entry can be found in the list.
void CheckCases(TextBuiltins& t, const std::vector<Case>& cases) {
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    const Outcome o = t.Call(c.id, c.args);
    if (c.code == 0) {
      // rc 0 means the run ended; the interpreter's code is printed to show why it did not.
      EXPECT_EQ(o.rc, 0) << "case " << k << " id " << c.id << " code " << o.code;
      EXPECT_EQ(o.s[0], c.result) << "case " << k << " id " << c.id;
    } else {
      // An expected failure must stop the run, rc -1, with exactly the listed code.
      EXPECT_EQ(o.rc, -1) << "case " << k << " id " << c.id;
      EXPECT_EQ(o.code, c.code) << "case " << k << " id " << c.id;
    }
  }
}

// Built-in ids; Script::Block writes each one as the first word of the call block.
constexpr int kUnion = 100, kDiv = 101, kStrFind = 102, kSubstr = 103, kChgStr = 104, kLength = 105,
              kCountDiv = 106, kReplace = 112;

// Pieces and positions count from 0: dividing a,b,,c at the comma gives a, b, an empty piece and
// c, so piece 2 is empty, piece 3 is c and the count is 4. In strfind the first argument is the
// start: from 2 the b at 3 is found, and from 4 nothing is left, so -1 comes back. A fourth
// argument of 1 finds B in abc, while 0 does not. A substr length of 1000 still returns the rest,
// while 1001 gives an empty text. Wrong argument counts expect -6508, except replace, which stops
// with -6572.
TEST_F(TextBuiltins, TextFunctions) {
  CheckCases(*this, {
      {kUnion, {Tx(u"ab"), Tx(u"cd")}, u"abcd", 0},
      {kUnion, {Tx(u"a"), Ni(12), Dv(u"0.5"), Tx(u""), Tx(u"z")}, u"a120.5z", 0},
      {kUnion, {Tx(u"a")}, u"", -6508},
      {kDiv, {Tx(u"a,b,,c"), Tx(u","), Ni(2)}, u"", 0},
      {kDiv, {Tx(u"a,b,,c"), Tx(u","), Ni(3)}, u"c", 0},
      {kDiv, {Tx(u"a,b,,c"), Tx(u",;"), Ni(0)}, u"a", 0},  // only the separator's first character counts
      {kDiv, {Tx(u"a,b"), Tx(u","), Ni(-1)}, u"", 0},
      {kDiv, {Tx(u"a,b"), Tx(u","), Ni(2)}, u"", 0},
      {kDiv, {Tx(u""), Tx(u","), Ni(0)}, u"", 0},
      {kDiv, {Tx(u"a,b"), Tx(u""), Ni(0)}, u"a,b", 0},  // no separator: one piece
      {kDiv, {Tx(u"x\r\ny\rz"), Tx(u"\r"), Ni(1)}, u"y", 0},  // the line feed after CR is skipped
      {kDiv, {Tx(u"a,b")}, u"", -6508},
      {kCountDiv, {Tx(u"a,b,,c"), Tx(u",")}, u"4", 0},
      {kCountDiv, {Tx(u""), Tx(u",")}, u"0", 0},
      {kCountDiv, {Tx(u"abc"), Tx(u",")}, u"1", 0},
      {kCountDiv, {Tx(u"abc")}, u"", -6508},
      {kStrFind, {Ni(2), Tx(u"abcb"), Tx(u"b")}, u"3", 0},
      {kStrFind, {Ni(4), Tx(u"abcb"), Tx(u"b")}, u"-1", 0},
      {kStrFind, {Ni(-1), Tx(u"abcb"), Tx(u"b")}, u"-1", 0},
      {kStrFind, {Ni(1), Tx(u"abc"), Tx(u"B"), Ni(1)}, u"1", 0},
      {kStrFind, {Ni(0), Tx(u"abc"), Tx(u"B"), Ni(0)}, u"-1", 0},
      {kStrFind, {Ni(0), Tx(u"abc\tb"), Tx(u"b\t")}, u"-1", 0},  // the search stops at the first TAB
      {kStrFind, {Ni(0), Tx(u"ab\tc"), Tx(u"c")}, u"-1", 0},
      {kStrFind, {Ni(0), Tx(u"abc"), Tx(u"cde")}, u"-1", 0},  // a find text running past the end
      {kStrFind, {Ni(0), Tx(u"abc"), Tx(u"")}, u"-1", 0},
      {kStrFind, {Ni(0), Tx(u"\U00020BB7x"), Tx(u"x")}, u"2", 0},  // positions count UTF-16 units
      {kStrFind, {Ni(0), Tx(u"abc")}, u"", -6508},
      {kSubstr, {Tx(u"abcdef"), Ni(2)}, u"cdef", 0},
      {kSubstr, {Tx(u"abcdef"), Ni(2), Ni(2)}, u"cd", 0},
      {kSubstr, {Tx(u"abcdef"), Ni(4), Ni(10)}, u"ef", 0},
      {kSubstr, {Tx(u"abcdef"), Ni(2), Ni(1001)}, u"", 0},
      {kSubstr, {Tx(u"abcdef"), Ni(2), Ni(1000)}, u"cdef", 0},
      {kSubstr, {Tx(u"abcdef"), Ni(-1)}, u"", 0},
      {kSubstr, {Tx(u"abcdef"), Ni(1), Ni(-1)}, u"", 0},
      {kSubstr, {Tx(u"abcdef"), Ni(6)}, u"", 0},
      {kSubstr, {Tx(u""), Ni(0), Ni(5)}, u"", 0},
      {kSubstr, {Tx(u"abc")}, u"", -6508},
      {kChgStr, {Tx(u"aBｃ"), Ni(1)}, u"ABＣ", 0},
      {kChgStr, {Tx(u"AbＣ"), Ni(2)}, u"abｃ", 0},
      {kChgStr, {Tx(u"ab1"), Ni(3)}, u"ａｂ１", 0},
      {kChgStr, {Tx(u"ａｂ１"), Ni(4)}, u"ab1", 0},
      {kChgStr, {Tx(u"カナ"), Ni(5)}, u"かな", 0},
      {kChgStr, {Tx(u"かな"), Ni(6)}, u"カナ", 0},
      {kChgStr, {Tx(u"aB"), Ni(9)}, u"aB", 0},
      {kChgStr, {Tx(u"\U00020BB7a"), Ni(1)}, u"\U00020BB7A", 0},  // a surrogate pair stays whole
      {kChgStr, {Tx(u"\U00020BB7a"), Ni(3)}, u"\U00020BB7ａ", 0},
      {kChgStr, {Tx(u"a")}, u"", -6508},
      {kLength, {Tx(u"")}, u"0", 0},
      {kLength, {Tx(u"日本語")}, u"3", 0},
      {kLength, {Tx(u"\U00020BB7")}, u"2", 0},
      {kLength, {Ni(-120)}, u"4", 0},
      {kLength, {}, u"", -6508},
      {kReplace, {Tx(u"aXbxc"), Tx(u"x"), Tx(u"--")}, u"aXb--c", 0},
      {kReplace, {Tx(u"aXbxc"), Tx(u"x"), Tx(u""), Ni(1)}, u"abc", 0},
      {kReplace, {Tx(u"ab"), Tx(u""), Tx(u"z")}, u"ab", 0},
      {kReplace, {Tx(u"a-b\ta-b"), Tx(u"-"), Tx(u"+")}, u"a+b\ta-b", 0},  // only up to the TAB
      {kReplace, {Tx(u"ab"), Tx(u"a")}, u"", -6572},
  });
}

// Texts longer than a constant can hold are built in the program with union.
std::u16string Repeat(char16_t c, size_t n) { return std::u16string(n, c); }

// The 2000 characters hold 1000 non-overlapping aa pairs, and each becomes bb, so the result is
// again 2000 characters, all b, and is stored. With bbb it would be 3000 characters, so the run
// stops with -6616 and S(0) keeps its empty start.
TEST_F(TextBuiltins, ReplaceResultOfTwoThousandCharactersIsStoredOneMoreStops) {
  for (int extra : {0, 1}) {
    Script s;
    // S(1) = 2000 characters of "a"
    const MacroOperand a40 = s.Value(Tx(Repeat(u'a', 40)));
    s.GetOps(S(2), kUnion, {a40, a40, a40, a40, a40});  // 200
    s.GetOps(S(3), kUnion, {S(2), S(2), S(2), S(2), S(2)});  // 1000
    s.GetOps(S(1), kUnion, {S(3), S(3)});  // 2000
    // Replace the first "a" with "b" plus extra characters.
    const MacroOperand find = s.Value(Tx(u"aa"));
    const MacroOperand with = s.Value(Tx(extra ? u"bbb" : u"bb"));
    s.GetOps(S(0), kReplace, {S(1), find, with});
    const Outcome o = Exec(s);
    if (extra == 0) {
      EXPECT_EQ(o.rc, 0);
      EXPECT_EQ(o.s[0], Repeat(u'b', 2000));
    } else {
      EXPECT_EQ(o.code, -6616);
      EXPECT_EQ(o.s[0], u"");  // nothing stored
      // The message is searched rather than compared, so whatever precedes this text in it does
      // not matter.
      EXPECT_NE(o.message.find(u"指定をオーバーしました。(-16)"), std::u16string::npos);
    }
  }
}

constexpr int kIsNum = 35, kIsDate = 36, kRandom = 85, kRgb = 96, kRound = 107, kHex = 115;

TEST_F(TextBuiltins, NumberFunctions) {
  CheckCases(*this, {
      {kIsNum, {Tx(u"-12.5")}, u"1", 0},
      {kIsNum, {Tx(u"1.2.3")}, u"0", 0},
      {kIsNum, {Tx(u"+")}, u"1", 0},
      {kIsNum, {Tx(u".")}, u"1", 0},
      {kIsNum, {Tx(u"")}, u"0", 0},
      {kIsNum, {Tx(u"12a")}, u"0", 0},
      {kIsNum, {Tx(u" 12")}, u"0", 0},
      {kIsNum, {Dv(u"2.5")}, u"1", 0},
      {kIsNum, {}, u"", -6508},
      {kIsDate, {Tx(u"2024/02/29")}, u"1", 0},
      {kIsDate, {Tx(u"2023/02/29")}, u"0", 0},
      {kIsDate, {Tx(u"2024/01/05 09:30")}, u"1", 0},
      {kIsDate, {Tx(u"abc")}, u"0", 0},
      {kIsDate, {Tx(u"")}, u"0", 0},
      {kIsDate, {Tx(u"a"), Tx(u"b")}, u"", -6508},
      {kRgb, {Ni(1), Ni(2), Ni(3)}, u"197121", 0},
      {kRgb, {Ni(255), Ni(255), Ni(255)}, u"16777215", 0},
      {kRgb, {Ni(256), Ni(0), Ni(0)}, u"", -6541},
      {kRgb, {Ni(0), Ni(-1), Ni(0)}, u"", -6541},
      {kRgb, {Ni(0), Ni(0)}, u"", -6508},
      {kHex, {Ni(255), Ni(4)}, u"00ff", 0},
      {kHex, {Ni(197121), Ni(-1)}, u"010203", 0},
      {kHex, {Ni(197121), Ni(0)}, u"30201", 0},
      {kHex, {Ni(197121)}, u"30201", 0},
      {kHex, {Ni(-1)}, u"ffffffff", 0},
      {kHex, {Ni(5), Ni(10)}, u"5", 0},
      {kHex, {Ni(-1), Ni(9)}, u"0ffffffff", 0},
      {kHex, {}, u"", -6540},
      {kRound, {Dv(u"-2.5"), Ni(0), Ni(0)}, u"-3", 0},
      {kRound, {Dv(u"-2.5"), Ni(0), Ni(-1)}, u"-2", 0},
      {kRound, {Dv(u"-2.5"), Ni(0), Ni(1)}, u"-3", 0},
      {kRound, {Dv(u"1.25"), Ni(1), Ni(1)}, u"1.3", 0},
      {kRound, {Dv(u"1.2001"), Ni(1), Ni(1)}, u"1.2", 0},
      {kRound, {Dv(u"1.001"), Ni(0), Ni(1)}, u"1", 0},
      {kRound, {Dv(u"3.14159"), Ni(4), Ni(0)}, u"3.1416", 0},
      {kRound, {Dv(u"3.14159"), Ni(2), Ni(-1)}, u"3.14", 0},
      {kRound, {Tx(u"1e300"), Ni(2), Ni(0)}, u"1E300", 0},  // too large to hold a fraction: unchanged
      {kRound, {Tx(u"1e999"), Ni(0), Ni(0)}, u"", 0},       // infinity stays infinity (no text form)
      {kRound, {Dv(u"1.5"), Ni(5), Ni(0)}, u"", -6608},
      {kRound, {Dv(u"1.5"), Ni(-1), Ni(0)}, u"", -6608},
      {kRound, {Dv(u"1.5"), Ni(0), Ni(2)}, u"", -6609},
      {kRound, {Dv(u"1.5"), Ni(0)}, u"", -6508},
      {kRandom, {Ni(1)}, u"0", 0},
      {kRandom, {Ni(0)}, u"", -6607},
      {kRandom, {Ni(1000001)}, u"", -6607},
      {kRandom, {}, u"", -6508},
  });
}

TEST_F(TextBuiltins, RandomNumbersStayBelowTheirLimit) {
  Script s;
  // Ten draws of random(6) go into I(0..9), the int slots Exec reads back, and each must lie in
  // 0..5.
  for (int k = 0; k < 10; ++k) s.Get(I(k), kRandom, {Ni(6)});
  const Outcome o = Exec(s);
  ASSERT_EQ(o.rc, 0);
  for (const auto& v : o.i) {
    const int n = plat::WToI(v);
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 6);
  }
}

constexpr int kIncDay = 200, kIncMonth = 201, kNow = 210, kToday = 211, kYear = 220, kMonth = 221, kDay = 222,
              kHour = 223, kMinute = 224, kSecond = 225, kWeek = 226;

// A date may come from a date variable or straight from a text. An int stops with -6103, a text
// that is no date with -6201, and a result outside the calendar with -6203. A day past the end of
// the target month becomes that month's last day: 2024/01/31 plus one month is 2024/02/29. week
// numbers Monday 1 through Sunday 7: 2025/06/02 is a Monday and 2024/02/29 a Thursday.
TEST_F(TextBuiltins, DateFunctions) {
  CheckCases(*this, {
      {kIncDay, {Dt(u"2024/02/28"), Ni(2)}, u"2024/03/01", 0},
      {kIncDay, {Tx(u"2024/01/01 10:20"), Ni(-1)}, u"2023/12/31 10:20", 0},
      {kIncDay, {Dt(u"2024/01/01"), Ni(2147483647)}, u"", -6203},  // past the year 9999
      {kIncDay, {Tx(u"2024/13/01"), Ni(1)}, u"", -6201},  // a text that is no date
      {kIncDay, {Ni(5), Ni(1)}, u"", -6103},
      {kIncDay, {Dt(u"2024/01/01")}, u"", -6508},
      {kIncMonth, {Dt(u"2024/01/31"), Ni(1)}, u"2024/02/29", 0},
      {kIncMonth, {Dt(u"2024/03/31"), Ni(-13)}, u"2023/02/28", 0},
      {kIncMonth, {Dt(u"9999/12/01"), Ni(1)}, u"", -6203},
      {kIncMonth, {Dt(u"0001/01/01"), Ni(-1)}, u"", -6203},
      {kYear, {Dt(u"2024/01/05 09:30:15")}, u"2024", 0},
      {kMonth, {Dt(u"2024/01/05 09:30:15")}, u"1", 0},
      {kDay, {Tx(u"2024/01/05 09:30:15")}, u"5", 0},
      {kHour, {Dt(u"2024/01/05 09:30:15")}, u"9", 0},
      {kMinute, {Dt(u"2024/01/05 09:30:15")}, u"30", 0},
      {kSecond, {Dt(u"2024/01/05 09:30:15")}, u"15", 0},
      {kSecond, {Tx(u"x")}, u"", -6201},
      {kYear, {}, u"", -6508},
      {kWeek, {Tx(u"2025/06/02")}, u"1", 0},
      {kWeek, {Tx(u"2025/06/08")}, u"7", 0},
      {kWeek, {Dt(u"2024/02/29")}, u"4", 0},
      {kWeek, {Tx(u"2025/02/30")}, u"", -6201},
      {kWeek, {Dt(u"2025/06/02"), Ni(1)}, u"", -6508},
      {kNow, {Ni(1)}, u"", -6508},
      {kToday, {Ni(1)}, u"", -6508},
  });
}

// Each call runs in a Script of its own; the unset date variable makes incday stop with -6203 and
// week stop with -6202.
TEST_F(TextBuiltins, EmptyDateVariableIsAnInvalidDate) {
  Script s;  // T(0) was never set: year 0
  s.GetOps(S(0), kIncDay, {T(0), s.Value(Ni(1))});
  Outcome o = Exec(s);
  EXPECT_EQ(o.code, -6203);
  EXPECT_NE(o.message.find(u"日付が不正です。(-3)"), std::u16string::npos);
  Script w;
  w.GetOps(S(0), kWeek, {T(0)});
  o = Exec(w);
  EXPECT_EQ(o.code, -6202);
}

// Today's hour and minute must both be 0. Its year and day are checked against the clock read
// before and after the run, so a run that crosses a day or year boundary still matches one of
// them. Now's year must equal today's.
TEST_F(TextBuiltins, NowAndTodayComeFromTheClock) {
  Script s;
  s.Get(T(0), kNow, {});
  s.Get(T(1), kToday, {});
  s.GetOps(I(0), kYear, {T(1)});
  s.GetOps(I(1), kHour, {T(1)});
  s.GetOps(I(2), kMinute, {T(1)});
  s.GetOps(I(3), kYear, {T(0)});
  s.GetOps(I(4), kDay, {T(1)});
  const plat::LocalTime before = plat::Now();
  const Outcome o = Exec(s);
  const plat::LocalTime after = plat::Now();
  ASSERT_EQ(o.rc, 0) << o.code;
  EXPECT_EQ(o.i[1], u"0");
  EXPECT_EQ(o.i[2], u"0");
  const int year = plat::WToI(o.i[0]);
  EXPECT_TRUE(year == before.year || year == after.year);
  const int day = plat::WToI(o.i[4]);
  EXPECT_TRUE(day == before.day || day == after.day);
  EXPECT_EQ(o.i[3], o.i[0]);
}

// The run passes the three allowed conversions and stops at the fourth, so the first three results
// stay stored; a123 from position 1 is 123. The statements are 0 substr, 1 round, 2 setting the
// first date variable, 3 incday into S(1), 4 setting the second date variable and 5 incday into
// I(1), hence the counter 5 and -6012.
TEST_F(TextBuiltins, ResultsConvertIntoTheTargetType) {
  Script s;
  s.Get(I(0), kSubstr, {Tx(u"a123"), Ni(1)});       // a text result into an int
  s.Get(S(0), kRound, {Dv(u"2.345"), Ni(2), Ni(0)});  // a double into a text
  s.Get(S(1), kIncDay, {Dt(u"2024/01/05"), Ni(1)});   // a date into a text
  s.Get(I(1), kIncDay, {Dt(u"2024/01/05"), Ni(1)});   // a date into an int: refused
  const Outcome o = Exec(s);
  EXPECT_EQ(o.i[0], u"123");
  EXPECT_EQ(o.s[0], u"2.35");
  EXPECT_EQ(o.s[1], u"2024/01/06");
  EXPECT_EQ(o.code, -6012);
  EXPECT_EQ(o.line, 5);  // each date argument is set by a statement of its own
}

TEST_F(TextBuiltins, ArgumentReadFailureStopsBeforeTheFunctionActs) {
  Script s;
  // The third argument names an int slot the macro does not have.
  s.GetOps(S(0), kDiv, {s.Value(Tx(u"a,b")), s.Value(Tx(u",")), I(199 + 1)});
  const Outcome o = Exec(s);
  EXPECT_EQ(o.code, -9000);
  EXPECT_EQ(o.s[0], u"");
}

// Each script calls one id through one entry. substr through the setter entry stops with -9035, id
// 83 through the getter entry with -9030, and length as a statement with -9036.
TEST_F(TextBuiltins, EntryPointsRefuseIdsOfOtherAccess) {
  Script get;  // substr has no setter; create_array is no getter
  get.Put(Tx(u"x"), kSubstr, {Tx(u"abc"), Ni(1)});
  EXPECT_EQ(Exec(get).code, -9035);
  Script cmd;
  cmd.Get(S(0), 83, {Ni(3)});
  EXPECT_EQ(Exec(cmd).code, -9030);
  Script put;
  put.Cmd(kLength, {Tx(u"abc")});
  EXPECT_EQ(Exec(put).code, -9036);
}

}  // namespace
