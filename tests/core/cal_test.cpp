#include <gtest/gtest.h>

#include <string>

#include "core/cal.h"

namespace {

std::u16string Quoted(const std::u16string& expr) { return u"=C:CALC'" + expr + u"'"; }

// 31 tokens: "1+1+...+1".
std::u16string Tokens31() {
  std::u16string s;
  for (int i = 0; i < 15; ++i) s += u"1+";
  return s + u"1";
}

}  // namespace

TEST(Cal, EvaluatesWithPrecedenceAndParentheses) {
  struct Case {
    std::u16string expr;
    double value;
  } cases[] = {
      {u"1+2*3", 7},       {u"(1+2)*3", 9},      {u"8/2/2", 2},         {u"2*-3", -6},
      {u"10-4-3", 3},      {u"1 + 2", 3},        {u"-2+5", 3},          {u"1.5*4", 6},
      {u"2*3+4*5", 26},    {u"1+2*3*4-5", 20},   {u"((2))", 2},         {u"(1+(2*(3+1)))/3", 3},
      {u"1-2*3+8/4", -3},  {u"7", 7},            {u"(-1-1)*-2", 4},     {u"1+6/3/2", 2},
  };
  CMyCal cal;
  for (const auto& c : cases) {
    CalResult r = cal.Calculate(0, Quoted(c.expr).c_str());
    EXPECT_EQ(r.status, 0) << std::string(c.expr.begin(), c.expr.end());
    EXPECT_DOUBLE_EQ(r.value, c.value) << std::string(c.expr.begin(), c.expr.end());
  }
}

TEST(Cal, FailuresAndDivisionByZero) {
  struct Case {
    std::u16string expr;
    double value;  // 1.0 only for a division by zero
  } cases[] = {
      {u"1/0", 1.0},  {u"1/(2-2)", 1.0}, {u"(1/0)+1", 1.0}, {u"2+3/0", 1.0}, {u"-$1", 0},
      {u"1+", 0},     {u"()", 0},        {u"(1+2", 0},      {u"1 2 (", 0},   {u"", 0},
  };
  CMyCal cal;
  for (const auto& c : cases) {
    CalResult r = cal.Calculate(3, Quoted(c.expr).c_str());
    EXPECT_EQ(r.status, -1) << std::string(c.expr.begin(), c.expr.end());
    EXPECT_EQ(r.value, c.value) << std::string(c.expr.begin(), c.expr.end());
  }
}

TEST(Cal, ParseErrorCodes) {
  struct Case {
    std::u16string text;
    int code;
  } cases[] = {
      {u"1+2", -1},                       // no opening quote
      {u"'1+a'", -1},                     // a letter
      {u"'1+2", -2},                      // no closing quote
      {u"'12345678901234567'", -2},       // 17-character literal
      {u"'1.2.3'", -3},
      {u"'$'", -4},        {u"'$+1'", -4},     {u"'$>'", -4},
      {u"'$0'", -5},       {u"'$<6'", -5},     // left of column 0 with own column 5
      {u"'$12345'", -6},   {u"'$<1234'", -6},  {u"'$>12345'", -6},
      {u"'$<0'", -7},      {u"'$>0'", -7},     {u"'$<'", -7},
      {Quoted(u"((" + Tokens31()), -100},  // 33 tokens
      {Quoted(Tokens31() + u"("), -100},   // 32 tokens, the last one an operator
  };
  CMyCal cal;
  for (const auto& c : cases)
    EXPECT_EQ(cal.Parse(5, c.text.c_str()), c.code) << std::string(c.text.begin(), c.text.end());
  // 16 characters are still a number; a number ending at the closing quote may be the 32nd token.
  EXPECT_EQ(cal.Parse(5, u"'-123456789012345'"), 1);
  EXPECT_EQ(cal.Parse(5, Quoted(u"(" + Tokens31()).c_str()), 32);
  EXPECT_EQ(cal.Parse(200, u"'$9999+$<123+$>9999'"), 5);
}

TEST(Cal, ColumnReferencesTakeTheValuesHandedIn) {
  CMyCal cal;
  // Own column 4 (0-based): $2 is column 1, $<2 column 2, $>10 column 14.
  ASSERT_EQ(cal.Parse(4, u"=C:CALC'$2*($<2+$>10)-1.5'"), 9);
  EXPECT_EQ(cal.RefCount(), 3);
  int column = -1;
  const struct {
    int column;
    const char16_t* text;
  } refs[] = {{1, u"3"}, {2, u"4.5円"}, {14, u""}};  // a missing cell hands in ""
  for (const auto& ref : refs) {
    int index = cal.NextColumnRef(&column);
    ASSERT_GE(index, 0);
    EXPECT_EQ(column, ref.column);
    EXPECT_EQ(cal.SetRefValue(index, ref.text), 0);
  }
  EXPECT_EQ(cal.NextColumnRef(&column), -1);
  EXPECT_EQ(cal.SetRefValue(1, u"1"), -1);  // "*" is no reference
}

TEST(Cal, CalculateReusesTheLastParseWithoutText) {
  CMyCal cal;
  EXPECT_EQ(cal.Calculate(0, nullptr).status, -1);  // nothing parsed yet
  ASSERT_EQ(cal.Parse(2, u"'0-$1+$>1'"), 5);
  int column;
  int first = cal.NextColumnRef(&column);
  ASSERT_EQ(cal.SetRefValue(first, u"10"), 0);
  ASSERT_EQ(cal.SetRefValue(cal.NextColumnRef(&column), u"4"), 0);
  EXPECT_EQ(cal.SetRefValue(1, u"4"), -1);  // "-" is an operator
  CalResult r = cal.Calculate(-1, nullptr);
  EXPECT_EQ(r.status, 0);
  EXPECT_DOUBLE_EQ(r.value, -6);
  // A failed parse leaves no tokens to reuse.
  EXPECT_EQ(cal.Calculate(2, u"'1+'x").status, -1);
  EXPECT_EQ(cal.Parse(2, u"'1+x'"), -1);
  EXPECT_EQ(cal.Calculate(2, nullptr).status, -1);
}

TEST(Cal, NegativeOwnColumnUsesTheRememberedOne) {
  CMyCal cal;
  ASSERT_EQ(cal.Parse(3, u"'1'"), 1);
  EXPECT_EQ(cal.Parse(-1, u"'$<3'"), 1);  // column 0 relative to the remembered column 3
  int column;
  cal.NextColumnRef(&column);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(cal.Parse(-1, u"'$<4'"), -5);
}
