/*
 * Tests CMyPublic's date, number and text helpers, most of which return char16_t pointers with
 * null for failure. Dates pass through era conversion, normalisation, parsing into six int16
 * parts, arithmetic, short-format detection and series continuation. Text is stepped through
 * lists, checked as numbers, converted between widths and kana, cut into substrings, joined and
 * split. Each pointer result is turned into UTF-8 by N before the next call. One CMyPublic per
 * test carries state from call to call, such as the date format and the text being joined.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/public.h"
#include "platform/base/text.h"

namespace {

// Null becomes (null), so a null result and an empty one compare differently.
std::string N(const char16_t* s) { return s ? plat::ToUtf8(s) : std::string("(null)"); }
std::string N(const std::u16string& s) { return plat::ToUtf8(s); }

// Six zeroed int16 parts, in the same order as the expected vectors: year, month, day, hour,
// minute and second; v widens them to int for comparison.
struct Parts {
  int16_t p[6] = {};
  std::vector<int> v() const { return {p[0], p[1], p[2], p[3], p[4], p[5]}; }
};

}  // namespace

TEST(Public, EraTableAsBuilt) {
  CMyPublic pub;
  // Indexes past EraCount still give an entry: index 5 starts in year 10000 and index 8 in month
  // 1.
  ASSERT_EQ(pub.EraCount(), 5);
  EXPECT_EQ(N(pub.Era(0).name), "明治");
  EXPECT_EQ(pub.Era(4).initial[0], u'R');
  EXPECT_EQ(pub.Era(4).fromYear, 2019);
  EXPECT_EQ(pub.Era(5).fromYear, 10000);
  EXPECT_EQ(pub.Era(8).fromMonth, 1);
  EXPECT_EQ(N(pub.GetDateFormat()), "yyyy/mm/dd");
}

// Era conversion and date normalisation: both hand back the text itself when they leave it alone.
TEST(Public, EraAndNormalisedDates) {
  using Fn = const char16_t* (CMyPublic::*)(const char16_t*);
  const Fn era = &CMyPublic::EraToWestern, norm = &CMyPublic::NormalizeDate;
  // Era letters are matched in either case, and the separators are kept. An out-of-range era year
  // or an unknown era leaves the text as it is, and so does the 20-character input despite its
  // valid era. Normalising turns 8, 6 or 4 digits and the kanji date marks into slash dates,
  // keeping a trailing slash, and leaves five digits or text with a time unchanged.
  struct Case {
    Fn fn;
    std::u16string in, out;
  } cases[] = {
      {era, u"R1/5/1", u"2019/5/1"},   {era, u"s64", u"1989"},
      {era, u"H31/4/30", u"2019/4/30"}, {era, u"m45.7.29", u"1912.7.29"},
      {era, u"2024/1/1", u"2024/1/1"}, {era, u"H100", u"H100"},
      {era, u"X1/1/1", u"X1/1/1"},
      {era, u"H1/1/8 12:00:00.0000", u"H1/1/8 12:00:00.0000"},  // 20 characters
      {norm, u"20240105", u"2024/01/05"}, {norm, u"2024-1-5", u"2024/1/5"},
      {norm, u"2024/1/5", u"2024/1/5"},   {norm, u"0105", u"01/05"},
      {norm, u"240105", u"24/01/05"},     {norm, u"12345", u"12345"},
      {norm, u"2024年1月5日", u"2024/1/5/"}, {norm, u"2024-01-05 10", u"2024-01-05 10"},
  };
  CMyPublic pub;
  for (const auto& c : cases) EXPECT_EQ(N((pub.*c.fn)(c.in.c_str())), N(c.out)) << N(c.in);
}

TEST(Public, ParseDateTime) {
  struct Case {
    // Success returns 0 with all six parts, and a lone month gives day 1. Failure returns -1 and
    // zeroes part 0. Years run from 1 to 9999, 1900 is not a leap year, 24:00:00 is the latest
    // time, and 19 characters is the longest input.
    std::u16string in;
    int result;
    std::vector<int> parts;
  } cases[] = {
      {u"2024/2/30", -1, {0}},
      {u"2024/2", 0, {2024, 2, 1, 0, 0, 0}},
      {u"2024/2/29", 0, {2024, 2, 29, 0, 0, 0}},
      {u"2023/2/29", -1, {0}},
      {u"1900/2/29", -1, {0}},
      {u"2024/1/5 25:00", -1, {0}},
      {u"2024/1/5 10:30", 0, {2024, 1, 5, 10, 30, 0}},
      {u"2024/1/5 24:00:00", 0, {2024, 1, 5, 24, 0, 0}},
      {u"2024/1/5 24:00:01", -1, {0}},
      {u"2024/1/5 1:2:3:4", -1, {0}},
      {u"2024/1/5 1", -1, {0}},
      {u"20240105", 0, {2024, 1, 5, 0, 0, 0}},
      {u"2024", -1, {0}},
      {u"0/1/1", -1, {0}},
      {u"12345/1/1", -1, {0}},
      {u"2024/123/1", -1, {0}},
      {u"2024/01/05 10:30:59", 0, {2024, 1, 5, 10, 30, 59}},  // 19 characters
      {u"2024/01/05 10:30:59x", -1, {0}},
  };
  CMyPublic pub;
  for (const auto& c : cases) {
    Parts p;
    // The 99 shows that a failed parse clears part 0 rather than leaving it untouched.
    p.p[0] = 99;
    EXPECT_EQ(pub.ParseDateTime(c.in.c_str(), p.p), c.result) << N(c.in);
    if (c.result == 0) { EXPECT_EQ(p.v(), c.parts) << N(c.in); }
    else EXPECT_EQ(p.p[0], 0) << N(c.in);
  }
  // Era dates are accepted: R6 is the leap year 2024 and R5 is not.
  EXPECT_TRUE(pub.IsDate(u"R6/2/29"));
  EXPECT_FALSE(pub.IsDate(u"R5/2/29"));
}

TEST(Public, DateCalc) {
  struct Case {
    // Op 4 adds months and clamps the day to the month's end (2024/1/31 + 1 gives 2/29). Op 3 adds
    // days and carries 24:00 into the next day. Op 5 returns the weekday: 1 for 2024/1/1, 7 for
    // 2024/1/7 and 6 for 1899/12/30. Op 0 only validates. An invalid date gives -1, a result past
    // year 9999 gives -2, and both leave the parts untouched.
    std::vector<int> in;
    int op, number, result;
    std::vector<int> out;
  } cases[] = {
      {{2024, 1, 31, 0, 0, 0}, 4, 1, 0, {2024, 2, 29, 0, 0, 0}},
      {{2023, 1, 31, 0, 0, 0}, 4, 1, 0, {2023, 2, 28, 0, 0, 0}},
      {{2024, 3, 31, 0, 0, 0}, 4, -13, 0, {2023, 2, 28, 0, 0, 0}},
      {{2024, 1, 1, 0, 0, 0}, 5, 0, 1, {2024, 1, 1, 0, 0, 0}},
      {{2024, 1, 7, 0, 0, 0}, 5, 0, 7, {2024, 1, 7, 0, 0, 0}},
      {{1899, 12, 30, 0, 0, 0}, 5, 0, 6, {1899, 12, 30, 0, 0, 0}},
      {{2024, 2, 28, 13, 5, 9}, 3, 2, 0, {2024, 3, 1, 13, 5, 9}},
      {{2024, 1, 1, 0, 0, 0}, 3, -1, 0, {2023, 12, 31, 0, 0, 0}},
      {{2024, 1, 5, 24, 0, 0}, 3, 0, 0, {2024, 1, 6, 0, 0, 0}},
      {{2024, 2, 30, 0, 0, 0}, 3, 1, -1, {2024, 2, 30, 0, 0, 0}},
      {{2024, 1, 1, 0, 60, 0}, 0, 0, -1, {2024, 1, 1, 0, 60, 0}},
      {{2024, 1, 1, 0, 0, 0}, 0, 0, 0, {2024, 1, 1, 0, 0, 0}},
      {{9999, 12, 31, 0, 0, 0}, 3, 1, -2, {9999, 12, 31, 0, 0, 0}},
      {{9999, 12, 1, 0, 0, 0}, 4, 1, -2, {9999, 12, 1, 0, 0, 0}},
      {{0, 1, 1, 0, 0, 0}, 1, 0, -1, {0, 1, 1, 0, 0, 0}},
  };
  CMyPublic pub;
  for (const auto& c : cases) {
    Parts p;
    for (int i = 0; i < 6; ++i) p.p[i] = static_cast<int16_t>(c.in[i]);
    EXPECT_EQ(pub.DateCalc(c.op, p.p, c.number), c.result) << c.in[0] << "-" << c.in[1] << " op " << c.op;
    EXPECT_EQ(p.v(), c.out) << c.in[0] << "-" << c.in[1] << " op " << c.op;
  }
  Parts today;
  today.p[0] = 1;
  // Op 2 replaces the parts with today's date and a zero time, overwriting the 1.
  EXPECT_EQ(pub.DateCalc(2, today.p, 0), 0);
  EXPECT_GE(today.p[0], 2024);
  EXPECT_EQ(today.p[3] + today.p[4] + today.p[5], 0);
}

TEST(Public, ShortDatesAndSeries) {
  CMyPublic pub;
  // With 1, a successful parse stores the detected format; a failed one leaves "keep" in place.
  struct Fmt {
    std::u16string in;
    bool ok;
    std::u16string format;
  } formats[] = {
      {u"2024/1/5", true, u"yyyy/m/d"}, {u"2024/01/05", true, u"yyyy/mm/dd"},
      {u"24/1/5", true, u"yy/m/d"},     {u"1/5", true, u"m/d"},
      {u"01/5", true, u"mm/dd"},        {u"2024/2/30", false, u""},
      {u"13/1", false, u""},            {u"2024", false, u""},
      {u"1/2/3/4", false, u""},         {u"2024/1/", false, u""},
      {u"12345/1/1", false, u""},       {u"2024-1-5", false, u""},
  };
  for (const auto& f : formats) {
    pub.SetDateFormat(u"keep");
    EXPECT_EQ(pub.ParseShortDate(f.in.c_str(), 1), f.ok) << N(f.in);
    EXPECT_EQ(N(pub.GetDateFormat()), f.ok ? N(f.format) : "keep") << N(f.in);
  }
  ASSERT_TRUE(pub.ParseShortDate(u"1900/1/1", 0));
  // The value counts days from 1899/12/30, so 1900/1/1 gives 2.
  EXPECT_DOUBLE_EQ(pub.GetDateValue(), 2);

  struct Step {
    // The step from a to b is repeated once and the result is written in the current format: -7
    // days takes 3/3 to 2/25, 30 days takes 24/12/31 to 25/01/30, and a zero step repeats the
    // date.
    const char16_t* format;
    std::u16string a, b, next;
  } steps[] = {
      {u"yyyy/mm/dd", u"2024/1/30", u"2024/1/31", u"2024/02/01"},
      {u"yyyy/m/d", u"2024/2/27", u"2024/2/28", u"2024/2/29"},
      {u"yyyy/m/d", u"2024/3/10", u"2024/3/3", u"2024/2/25"},
      {u"yy/mm/dd", u"24/12/1", u"24/12/31", u"25/01/30"},
      {u"yyyy/m/d", u"2024/1/1", u"2024/1/1", u"2024/1/1"},
  };
  for (const auto& s : steps) {
    pub.SetDateFormat(s.format);
    EXPECT_EQ(N(pub.NextDateInSeries(s.a.c_str(), s.b.c_str())), N(s.next)) << N(s.a);
  }
  // An unparseable first date gives null, and a result past year 9999 gives empty text.
  EXPECT_EQ(pub.NextDateInSeries(u"x", u"2024/1/1"), nullptr);
  pub.SetDateFormat(u"yyyy/mm/dd");
  EXPECT_EQ(N(pub.NextDateInSeries(u"9999/12/30", u"9999/12/31")), "");  // past year 9999
}

TEST(Public, NextInList) {
  CMyPublic pub;
  const char16_t* week = u"月火水木金土日";
  // Entries are 1 unit wide and there are 7 of them. The step from a to b wraps in both
  // directions. A zero step, an unknown entry, or text longer than an entry gives null.
  struct Case {
    std::u16string a, b;
    const char16_t* next;
  } cases[] = {
      {u"土", u"日", u"月"}, {u"月", u"火", u"水"}, {u"火", u"月", u"日"}, {u"月", u"水", u"金"},
      {u"月", u"月", nullptr}, {u"x", u"月", nullptr}, {u"月曜", u"火", nullptr},
  };
  for (const auto& c : cases)
    EXPECT_EQ(N(pub.NextInList(c.a.c_str(), c.b.c_str(), week, 1, 7)), N(c.next)) << N(c.a);
  const char16_t* quarters = u"Q1Q2Q3Q4";
  EXPECT_EQ(N(pub.NextInList(u"Q3", u"Q4", quarters, 2, 4)), "Q1");
  // Five 2-unit entries would need 10 units where the list has 8.
  EXPECT_EQ(pub.NextInList(u"Q3", u"Q4", quarters, 2, 5), nullptr);  // list shorter than said
}

TEST(Public, NumbersAndSubStrings) {
  CMyPublic pub;
  struct Num {
    // A lone sign or dot counts as a number; empty text, spaces, exponents, repeated signs and
    // several dots do not.
    std::u16string in;
    bool number;
  } nums[] = {{u"", false}, {u"12", true},  {u"-1.5", true}, {u"+", true},   {u".", true},
              {u"1.2.3", false}, {u"1e5", false}, {u" 1", false}, {u"--1", false}};
  for (const auto& n : nums) EXPECT_EQ(pub.IsNumber(n.in.c_str()), n.number) << N(n.in);

  struct Flt {
    // At most 15 significant digits are printed, so 0.1 + 0.2 rounds to 0.3. Very large and very
    // small values use a capital E exponent.
    double v;
    const char* text;
  } flts[] = {{0, "0"},           {0.1, "0.1"},       {-2.5, "-2.5"},
              {1.0 / 3, "0.333333333333333"},        {123456789012345, "123456789012345"},
              {1e20, "1E20"},     {1.5e-7, "1.5E-7"}, {0.1 + 0.2, "0.3"}};
  for (const auto& f : flts) EXPECT_EQ(N(pub.FloatToText(f.v)), f.text) << f.v;

  // A start past the end gives empty text and a long length is clipped; a negative start or a
  // length over 1000 gives null.
  EXPECT_EQ(N(pub.SubString(u"abc", 5, 2)), "");
  EXPECT_EQ(N(pub.SubString(u"abcdef", 1, 3)), "bcd");
  EXPECT_EQ(N(pub.SubString(u"abcdef", 4, 10)), "ef");
  EXPECT_EQ(pub.SubString(u"abc", 0, 1001), nullptr);
  EXPECT_EQ(pub.SubString(u"abc", -1, 1), nullptr);
  EXPECT_EQ(N(pub.SubString(u"abc", 0, 1000)), "abc");
  // A result of the work buffer may be fed back in.
  const char16_t* r = pub.SubString(u"abcdef", 1, 4);
  EXPECT_EQ(N(pub.SubString(r, 1, 2)), "cd");
}

TEST(Public, ChgStr) {
  struct Case {
    // Kinds 1 and 2 change case in both widths. Kind 3 widens, merging half-width voiced marks
    // into one kana where one exists (ｱﾞ stays two units), and kind 4 narrows, keeping kana that
    // have no half-width form. Kinds 5 and 6 swap katakana and hiragana, kind 5 also widening
    // first. Kind 9 changes nothing.
    int kind;
    std::u16string in, out;
  } cases[] = {
      {1, u"abcｚＡ1", u"ABCＺＡ1"},
      {2, u"ABCＺａ1", u"abcｚａ1"},
      {3, u"ｶﾞｷﾞ", u"ガギ"},
      {3, u"ﾊﾟﾋﾞｳﾞｱﾞ", u"パビヴア゛"},
      {3, u"A1 `\"'\\~", u"Ａ１\u3000\u3000\u201D\u2019\uFFE5\uFFE3"},
      {3, u"｡｢｣､･ｦｧｯｰﾝﾞﾟ漢", u"。「」、・ヲァッーン゛゜漢"},
      {4, u"ガ", u"ｶﾞ"},
      {4, u"ＡＢ１", u"AB1"},
      {4, u"パヴヮヰヱッ", u"ﾊﾟｳﾞヮヰヱｯ"},
      {4, u"\u3000、。「」〃”’・ー￣￥゛゜\uFF40あ漢", u" ､｡｢｣〃\"'･ｰ~\\ﾞﾟ あ漢"},
      {5, u"ア1", u"あ１"},
      {5, u"ｶﾞヴ", u"がヴ"},
      {6, u"あんｱ", u"アンア"},
      {9, u"aｱ", u"aｱ"},
  };
  CMyPublic pub;
  for (const auto& c : cases)
    EXPECT_EQ(N(pub.ChgStr(c.in.c_str(), c.kind)), N(c.out)) << c.kind << " " << N(c.in);
  // Every katakana of the range survives a round trip through half width.
  std::u16string all;
  for (char16_t k = 0x30A1; k <= 0x30F4; ++k) all += k;
  std::u16string half = pub.ChgStr(all.c_str(), 4);
  EXPECT_EQ(N(pub.ChgStr(half.c_str(), 3)), N(all));
}

TEST(Public, UnionStr) {
  CMyPublic pub;
  // A last argument of 1 starts over with the text. A third argument of 1 drops empty pieces,
  // while 0 keeps them as empty fields. Separator 0 joins with nothing between.
  pub.UnionStr(u"a", u',', 1, 1);
  pub.UnionStr(u"", u',', 1, 0);
  EXPECT_EQ(N(pub.UnionStr(u"b", u',', 1, 0)), "a,b");
  pub.UnionStr(u"a", u',', 0, 1);
  pub.UnionStr(u"", u',', 0, 0);
  EXPECT_EQ(N(pub.UnionStr(u"b", u',', 0, 0)), "a,,b");
  pub.UnionStr(u"", u',', 1, 1);
  EXPECT_EQ(N(pub.UnionStr(u"x", u',', 1, 0)), "x");
  pub.UnionStr(u"x", 0, 0, 1);
  EXPECT_EQ(N(pub.UnionStr(u"y", 0, 1, 0)), "xy");
  // Growth keeps what was joined.
  std::u16string big(2000, u'z');
  pub.UnionStr(u"a", u'|', 0, 1);
  const char16_t* r = pub.UnionStr(big.c_str(), u'|', 0, 0);
  EXPECT_EQ(plat::View(r), u"a|" + big);
}

TEST(Public, SplittingBySeparator) {
  struct Case {
    // Mode 0 keeps every piece, and a \r separator takes the following \n with it. Mode 1 drops
    // empty pieces between separators but keeps those at either end. Mode 2 splits at runs of
    // ASCII or ideographic spaces and ignores the separator.
    std::u16string text;
    char16_t sep;
    int mode;
    std::vector<std::u16string> pieces;
  } cases[] = {
      {u"a,,b", u',', 0, {u"a", u"", u"b"}},
      {u"a,,b", u',', 1, {u"a", u"b"}},
      {u",a,", u',', 1, {u"", u"a", u""}},
      {u"a\r\nb\r\n", u'\r', 0, {u"a", u"b", u""}},
      {u"a\r\n\r\nb", u'\r', 0, {u"a", u"", u"b"}},
      {u"a\r\n\r\nb", u'\r', 1, {u"a", u"b"}},
      {u"a b\u3000\u3000c,d", u',', 2, {u"a", u"b", u"c,d"}},
      {u"abc", u',', 0, {u"abc"}},
  };
  CMyPublic pub;
  for (const auto& c : cases) {
    ASSERT_EQ(pub.GetDivCount(c.text.c_str(), c.sep, c.mode), static_cast<int>(c.pieces.size()))
        << N(c.text) << " mode " << c.mode;
    for (size_t i = 0; i < c.pieces.size(); ++i)
      EXPECT_EQ(N(pub.GetDiv(static_cast<int>(i), c.text.c_str(), c.sep, c.mode)), N(c.pieces[i]))
          << N(c.text) << " piece " << i;
    // An index one past the last piece gives null; empty text has no pieces at all.
    EXPECT_EQ(pub.GetDiv(static_cast<int>(c.pieces.size()), c.text.c_str(), c.sep, c.mode), nullptr);
  }
  EXPECT_EQ(pub.GetDivCount(u"", u',', 0), 0);
  EXPECT_EQ(pub.GetDiv(0, u"", u',', 0), nullptr);
}
