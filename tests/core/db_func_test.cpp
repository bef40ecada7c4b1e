// Cell functions: the stored formula, TAB and result of each function, the "=R:" list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db.h"

namespace {

// Returns an empty text when BeginRead gives null, so an unset cell and an empty one compare the
// same.
std::u16string Cell(CMyDB& db, int column, int row) {
  db.FlushRecord();
  if (!db.BeginRead(column, row, 0)) return u"";
  return db.ReadText();
}

// Empty strings are skipped, so those cells stay unset rather than holding empty text.
void Fill(CMyDB& db, int row, const std::vector<std::u16string>& texts) {
  for (size_t c = 0; c < texts.size(); ++c) {
    if (!texts[c].empty()) { ASSERT_EQ(db.SetCellText(int(c), row, texts[c].c_str(), 1), 0); }
  }
}

// Formula arguments name columns from 1 while column is counted from 0. In "SumStopsBeforeItself",
// SUM(1,5) sits in column 2 and sums only 1+2=3; the sum stops at its own cell and never reaches
// the 8 and 16 after it.
struct RowCase {
  const char* name;
  std::vector<std::u16string> cells;  // row 0 before the formula
  int column;                         // where the formula goes
  std::u16string formula;
  std::u16string result;
};

class RowFunctions : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowFunctions, StoresFormulaTabAndResult) {
  const RowCase& k = GetParam();
  CMyDB db;
  Fill(db, 0, k.cells);
  ASSERT_EQ(db.SetCellText(k.column, 0, k.formula.c_str(), 1), 0);
  // A function cell reads back as its formula, a TAB, then the result.
  EXPECT_EQ(Cell(db, k.column, 0), k.formula + u"\t" + k.result);
}

// "=C:UNION(1,'" has 12 characters; with 87 x and the closing "')" the formula is 101 characters
// long.
const std::u16string kLong101 = u"=C:UNION(1,'" + std::u16string(87, u'x') + u"')";

// SUM's third argument sets the decimals: 2 gives 3.75, while 1+2 gives "3" with no trailing
// zeros. Without it, 2.23456 becomes "2.235". Fourth argument: 12 gives an empty result when
// nothing was summed, 2 gives 0. Over a function cell, mode 2 restarts after it (7), 1 skips it
// (5+7=12) and 0 adds its result (5+5+7=17). TIME's three breaks total 90 minutes, so 9 hours
// becomes 7.5. Break errors give the argument's index from 0, so the fifth argument reports
// PARA:4.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowFunctions,
    ::testing::Values(
        RowCase{"SumStopsBeforeItself", {u"1", u"2", u"", u"8", u"16"}, 2, u"=C:SUM(1,5)", u"3"},
        RowCase{"SumFirstTwo", {u"1", u"2"}, 4, u"=C:SUM(1,2,0)", u"3"},
        RowCase{"SumDecimalsSkipsWords", {u"1.5", u"2.25", u"abc"}, 4, u"=C:SUM(1,3,2)", u"3.75"},
        RowCase{"SumTrailingZerosGo", {u"1", u"2"}, 4, u"=C:SUM(1,3,2)", u"3"},
        RowCase{"SumDefaultDecimals", {u"1.23456", u"1"}, 4, u"=C:SUM(1,2)", u"2.235"},
        RowCase{"SumLeadingNumber", {u"12abc", u"x3"}, 4, u"=C:SUM(1,2)", u"12"},
        RowCase{"SumBlankModeEmpty", {}, 4, u"=C:SUM(1,3,0,12)", u""},
        RowCase{"SumPlainModeEmpty", {}, 4, u"=C:SUM(1,3,0,2)", u"0"},
        RowCase{"SumRestartsAtFunction", {u"5", u"=C:SUM(1,1)", u"7"}, 4, u"=C:SUM(1,3,0,2)",
                u"7"},
        RowCase{"SumSkipsFunction", {u"5", u"=C:SUM(1,1)", u"7"}, 4, u"=C:SUM(1,3,0,1)", u"12"},
        RowCase{"SumAddsFunction", {u"5", u"=C:SUM(1,1)", u"7"}, 4, u"=C:SUM(1,3,0,0)", u"17"},
        RowCase{"SumBadArguments", {u"1"}, 4, u"=C:SUM(1,2,3,4,5,6,7,8,9,10,11)", u"#ERR#"},
        RowCase{"CalcPrecedence", {u"3", u"4"}, 4, u"=C:CALC('$1+$2*2')", u"11"},
        RowCase{"CalcDecimals", {u"1", u"3"}, 4, u"=C:CALC('$1/$2',2)", u"0.33"},
        RowCase{"CalcDivZero", {u"3", u"0"}, 4, u"=C:CALC('$1/$2')", u"#DIV ZERO#"},
        RowCase{"CalcMalformed", {u"3"}, 4, u"=C:CALC('$1+x')", u"#ERR#"},
        RowCase{"CalcTooManyTokens", {}, 4,
                u"=C:CALC('1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1')", u"#ERR OVER#"},
        RowCase{"TimeSpan", {u"09:00", u"17:30"}, 4, u"=C:TIME(1,2)", u"8.5"},
        RowCase{"TimeNegative", {u"17:30", u"09:00"}, 4, u"=C:TIME(1,2)", u"-8.5"},
        RowCase{"TimeBreak", {u"09:00", u"17:30"}, 4, u"=C:TIME(1,2,,,'12:00-13:00')", u"7.5"},
        RowCase{"TimeThreeBreaks", {u"09:00", u"18:00"}, 4,
                u"=C:TIME(1,2,,,'10:00-10:15','12:00-13:00','15:00-15:15')", u"7.5"},
        RowCase{"TimeBreakAfterEnd", {u"09:00", u"12:00"}, 4, u"=C:TIME(1,2,,,'12:30-13:00')",
                u"3"},
        RowCase{"TimeLateHours", {u"20:00", u"25:00"}, 4, u"=C:TIME(1,2)", u"5"},
        RowCase{"TimeOneHourDigit", {u"9:00", u"17:30"}, 4, u"=C:TIME(1,2)", u"#ERR#"},
        RowCase{"TimeRoundTimes", {u"09:05", u"17:20"}, 4, u"=C:TIME(1,2,2,115)", u"8"},
        RowCase{"TimeRoundTotal", {u"09:05", u"17:20"}, 4, u"=C:TIME(1,2,2,15)", u"8.25"},
        RowCase{"TimeRoundHalfHours", {u"09:05", u"17:50"}, 4, u"=C:TIME(1,2,2,130)", u"8"},
        RowCase{"TimeBreakNumber", {u"09:00", u"17:00"}, 4, u"=C:TIME(1,2,,,5)", u"#ERR(PARA:4)#"},
        RowCase{"TimeBreaksOutOfOrder", {u"09:00", u"17:00"}, 4,
                u"=C:TIME(1,2,,,'12:00-13:00','11:00-11:30')", u"#ERR(PARA:5)#"},
        RowCase{"TimeBreakBackwards", {u"09:00", u"17:00"}, 4, u"=C:TIME(1,2,,,'13:00-12:00')",
                u"#ERR(PARA:4)#"},
        RowCase{"TimeMissingEnd", {u"09:00"}, 4, u"=C:TIME(1,2)", u""},
        RowCase{"UnionIdeographic", {u"ab", u"cd"}, 4, u"=C:UNION(2,1,2)", u"ab\u3000cd"},
        RowCase{"UnionTextsAndBlanks", {u"ab", u"", u"cd"}, 4, u"=C:UNION('-',1,2,3,'z')",
                u"ab-cd-z"},
        RowCase{"UnionLongSeparator", {u"ab"}, 4, u"=C:UNION('123456',1)", u"#ERR#"},
        RowCase{"UnionLineBreak", {u"a", u"b"}, 4, u"=C:UNION(3,1,2)", u"a\r\nb"},
        RowCase{"FormulaTooLong", {}, 4, kLong101, u"#ERR OVER#"},
        RowCase{"RowOtherThanSum", {}, 4, u"=R:CALC('1')", u"#NOFUNC#"}),
    [](const auto& info) { return std::string(info.param.name); });

// The 103-character formula is stored cut to its first 101 characters, followed by TAB and "#ERR
// OVER#".
TEST(CellFunctions, FormulaOverHundredCharactersIsCut) {
  CMyDB db;
  const std::u16string formula = u"=C:SUM(" + std::u16string(95, u'1') + u")";
  ASSERT_EQ(formula.size(), 103u);
  ASSERT_EQ(db.SetCellText(0, 0, formula.c_str(), 1), 0);
  EXPECT_EQ(Cell(db, 0, 0), formula.substr(0, 101) + u"\t#ERR OVER#");
}

// Five cells of 60 characters each are joined with separator 1, which the expected result shows as
// a single space.
TEST(CellFunctions, UnionStopsAtTwoHundredFifty) {
  CMyDB db;
  const std::u16string piece(60, u'a');
  for (int c = 0; c < 5; ++c) ASSERT_EQ(db.SetCellText(c, 0, piece.c_str(), 1), 0);
  const std::u16string formula = u"=C:UNION(1,1,2,3,4,5)";
  ASSERT_EQ(db.SetCellText(6, 0, formula.c_str(), 1), 0);
  // 22 counted for the formula and TAB, then 60 + 1 + 60 + 1 + 60; the fourth piece would pass 250.
  EXPECT_EQ(Cell(db, 6, 0),
            formula + u"\t" + piece + u" " + piece + u" " + piece + u" #OVER#");
}

// Function kinds are 1 to 4 for the "=C:" prefix and 1001 onward for "=R:". Any change of case or
// spacing, or any other prefix, gives 0, and a kind-0 text is stored as plain text with no TAB
// result.
TEST(CellFunctions, KindsAreExactAndCaseSensitive) {
  struct K {
    const char16_t* text;
    int kind;
  } cases[] = {{u"=C:SUM(1)", 1},   {u"=C:CALC('1')", 2}, {u"=C:TIME(", 3},  {u"=C:UNION(", 4},
               {u"=R:SUM(", 1001}, {u"=R:UNION(", 1004}, {u"=c:SUM(", 0},   {u"=C: SUM(", 0},
               {u"=C:SUM (", 0},   {u"=C:sum(", 0},      {u"=X:SUM(", 0},   {u"", 0}};
  for (const K& k : cases) EXPECT_EQ(CMyDB::GetCalcKind(k.text), k.kind);
  CMyDB db;
  ASSERT_EQ(db.SetCellText(0, 0, u"1", 1), 0);
  ASSERT_EQ(db.SetCellText(1, 0, u"=c:SUM(1,1)", 1), 0);
  EXPECT_EQ(Cell(db, 1, 0), u"=c:SUM(1,1)");
}

// ParseFuncArgs returns the argument count: 0 for empty or missing parentheses, and -1 for a TAB
// before the parenthesis, more than ten arguments, or a quoted text over 64 characters. "12x"
// parses as the number 12, spaces around arguments are ignored and a quoted text keeps its inner
// space.
TEST(CellFunctions, ArgumentParsing) {
  CMyDB db;
  EXPECT_EQ(db.ParseFuncArgs(u"=C:SUM()"), 0);
  EXPECT_EQ(db.ParseFuncArgs(u"=C:SUM"), 0);
  EXPECT_EQ(db.ParseFuncArgs(u"=C:SUM\t("), -1);
  EXPECT_EQ(db.ParseFuncArgs(u"=C:SUM( 12x , ,'a b')"), 3);
  EXPECT_EQ(db.GetFuncArg(0).kind, kFuncArgNumber);
  EXPECT_EQ(db.GetFuncArg(0).number, 12);
  EXPECT_EQ(db.GetFuncArg(1).kind, kFuncArgEmpty);
  EXPECT_EQ(db.GetFuncArg(2).kind, kFuncArgText);
  EXPECT_EQ(std::u16string(db.GetFuncArg(2).text), u"a b");
  EXPECT_EQ(db.ParseFuncArgs(u"=C:SUM(1,2,3,4,5,6,7,8,9,10)"), 10);
  EXPECT_EQ(db.ParseFuncArgs(u"=C:SUM(1,2,3,4,5,6,7,8,9,10,11)"), -1);
  const std::u16string text64 = u"=C:UNION('" + std::u16string(64, u'a') + u"')";
  const std::u16string text65 = u"=C:UNION('" + std::u16string(65, u'a') + u"')";
  EXPECT_EQ(db.ParseFuncArgs(text64.c_str()), 1);
  EXPECT_EQ(db.ParseFuncArgs(text65.c_str()), -1);
  // Without a record definition a name stays an empty argument.
  EXPECT_EQ(db.ParseFuncArgs(u"=C:SUM(Name,2)"), 2);
  EXPECT_EQ(db.GetFuncArg(0).kind, kFuncArgEmpty);
}

TEST(CellFunctions, FieldNamesInArgumentsAndCalc) {
  CMyDB db;
  db.SetRecordDef(1, 0, 0);  // field row 0, records from row 1
  Fill(db, 0, {u"Price", u"Qty", u"Total"});
  Fill(db, 1, {u"3", u"4"});
  // Field names are written as ${Name} inside CALC and bare or in braces in SUM. Price 3 and Qty 4
  // give 3*4=12 and 3+4=7, and an unknown name gives "#ERR#" in either function.
  ASSERT_EQ(db.SetCellText(2, 1, u"=C:CALC('${Price}*${Qty}')", 1), 0);
  EXPECT_EQ(Cell(db, 2, 1), u"=C:CALC('${Price}*${Qty}')\t12");
  ASSERT_EQ(db.SetCellText(3, 1, u"=C:SUM(Price,{Qty})", 1), 0);
  EXPECT_EQ(Cell(db, 3, 1), u"=C:SUM(Price,{Qty})\t7");
  ASSERT_EQ(db.SetCellText(4, 1, u"=C:SUM(Nothing,2)", 1), 0);
  EXPECT_EQ(Cell(db, 4, 1), u"=C:SUM(Nothing,2)\t#ERR#");
  ASSERT_EQ(db.SetCellText(5, 1, u"=C:CALC('${Nothing}+1')", 1), 0);
  EXPECT_EQ(Cell(db, 5, 1), u"=C:CALC('${Nothing}+1')\t#ERR#");
}

// Changing column 0 from 1 to 10 recalculates the SUM in the same row to 10+2=12.
TEST(CellFunctions, ChangedCellsRecalculateTheRow) {
  CMyDB db;
  Fill(db, 0, {u"1", u"2", u"=C:SUM(1,2)"});
  EXPECT_EQ(Cell(db, 2, 0), u"=C:SUM(1,2)\t3");
  ASSERT_EQ(db.SetCellText(0, 0, u"10", 1), 0);
  EXPECT_EQ(Cell(db, 2, 0), u"=C:SUM(1,2)\t12");
}

// NumberToText rounds to d decimals and drops trailing zeros, so 2/3 gives "0.67" and 100 gives
// "100". With 0 or -1 decimals it rounds to a whole number, as in -3 and 1235. -0.0001 shows as
// "0", 1e15 as "1E15", and a 15-digit whole number is written out in full.
TEST(CellFunctions, NumberToText) {
  CMyDB db;
  struct N {
    double v;
    int d;
    const char16_t* text;
  } cases[] = {{3.0, 3, u"3"},          {3.75, 2, u"3.75"},   {3.5, 9, u"3.5"},
               {2.0 / 3, 2, u"0.67"},   {-2.6, 0, u"-3"},     {1234.6, -1, u"1235"},
               {0.1 + 0.2, 5, u"0.3"},  {-0.0001, 2, u"0"},   {100.0, 2, u"100"},
               {1e15, 2, u"1E15"},      {123456789012345.0, 0, u"123456789012345"}};
  for (const N& n : cases) EXPECT_EQ(std::u16string(db.NumberToText(n.v, n.d)), n.text) << n.v;
}

// InsertThousandsSep returns 1 when it inserted commas and 0 when it left the text alone. Text
// with fewer than four integer digits, a leading dot, a letter, a 13-digit integer or
// "123456789.123" stays unchanged. A sign is kept in front of the result.
TEST(CellFunctions, ThousandsSeparators) {
  struct T {
    const char16_t* in;
    int result;
    const char16_t* out;
  } cases[] = {{u"1234567", 1, u"1,234,567"}, {u"-1234.5", 1, u"-1,234.5"}, {u"+123456", 1, u"+123,456"},
               {u"999", 0, u"999"},           {u".1234", 0, u".1234"},      {u"12a45", 0, u"12a45"},
               {u"1234567890123", 0, u"1234567890123"},
               {u"123456789.123", 0, u"123456789.123"},
               {u"123456789012", 1, u"123,456,789,012"}};
  for (const T& t : cases) {
    char16_t buffer[32] = {};
    std::u16string(t.in).copy(buffer, 31);
    EXPECT_EQ(CMyDB::InsertThousandsSep(buffer), t.result);
    EXPECT_EQ(std::u16string(buffer), t.out);
  }
}

// ParseTime returns 0 for empty text, -1 for a one-digit hour, minute 60 or trailing characters,
// and 1 on success, with hours up to 99 accepted. TimeDiff from 9:45 to 17:30 gives 7 hours 45
// minutes.
TEST(CellFunctions, TimeTexts) {
  int h = -1, m = -1;
  EXPECT_EQ(CMyDB::ParseTime(u"", &h, &m), 0);
  EXPECT_EQ(CMyDB::ParseTime(u"9:00", &h, &m), -1);
  EXPECT_EQ(CMyDB::ParseTime(u"09:60", &h, &m), -1);
  EXPECT_EQ(CMyDB::ParseTime(u"09:00x", &h, &m), -1);
  EXPECT_EQ(CMyDB::ParseTime(u"99:59", &h, &m), 1);
  EXPECT_EQ(h, 99);
  EXPECT_EQ(m, 59);
  EXPECT_TRUE(CMyDB::IsTimeText(u"12:00-13:00"));
  CMyDB::TimeDiff(9, 45, 17, 30, &h, &m);
  EXPECT_EQ(h, 7);
  EXPECT_EQ(m, 45);
  EXPECT_EQ(CMyDB::CompareTime(9, 30, 9, 31), -1);
  EXPECT_EQ(CMyDB::CompareTime(10, 0, 9, 59), 1);
}

// ---- "=R:" cells ----

std::u16string Num(int n) {
  std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

// Column 1 holds 1 to 6 in rows 0 to 5. The list entry keeps the range counted from 0, so
// arguments 1 and 10 become firstRow 0 and lastRow 9. After row 0 becomes 101, the sum is
// 101+2+3+4=110.
TEST(ColumnFunctions, SumsTheRowsAboveItAndFollowsChanges) {
  CMyDB db;
  for (int r = 0; r < 6; ++r) ASSERT_EQ(db.SetCellText(1, r, Num(r + 1).c_str(), 1), 0);
  // Placed in the fifth row, =R:SUM(1,10) sums rows one to four of its column.
  ASSERT_EQ(db.SetCellText(1, 4, u"=R:SUM(1,10)", 1), 0);
  EXPECT_EQ(Cell(db, 1, 4), u"=R:SUM(1,10)\t10");
  ASSERT_EQ(db.GetRFuncCount(), 1);
  const RFuncEntry* e = db.GetRFuncEntry(0);
  EXPECT_EQ(e->column, 1);
  EXPECT_EQ(e->row, 4);
  EXPECT_EQ(e->firstRow, 0);
  EXPECT_EQ(e->lastRow, 9);
  EXPECT_EQ(e->kind, kFuncRSum);
  // A change inside the range reaches it; one in another column does not.
  ASSERT_EQ(db.SetCellText(1, 0, u"101", 1), 0);
  EXPECT_EQ(Cell(db, 1, 4), u"=R:SUM(1,10)\t110");
  ASSERT_EQ(db.SetCellText(0, 0, u"5", 1), 0);
  EXPECT_EQ(Cell(db, 1, 4), u"=R:SUM(1,10)\t110");
}

// Row 2 holds an "=R:" sum of rows 0 and 1, which is 3. Over rows 0 to 3, mode 0 adds that result,
// 1+2+3+4=10; mode 1 skips it, 1+2+4=7; mode 2 restarts after it, giving 4. Mode 12 over empty
// rows 20 to 30 leaves nothing after the TAB.
TEST(ColumnFunctions, ModesOverColumnFunctions) {
  CMyDB db;
  ASSERT_EQ(db.SetCellText(0, 0, u"1", 1), 0);
  ASSERT_EQ(db.SetCellText(0, 1, u"2", 1), 0);
  ASSERT_EQ(db.SetCellText(0, 2, u"=R:SUM(1,2)", 1), 0);
  ASSERT_EQ(db.SetCellText(0, 3, u"4", 1), 0);
  ASSERT_EQ(db.SetCellText(0, 4, u"=R:SUM(1,4,0,0)", 1), 0);
  ASSERT_EQ(db.SetCellText(0, 5, u"=R:SUM(1,4,0,1)", 1), 0);
  ASSERT_EQ(db.SetCellText(0, 6, u"=R:SUM(1,4,0,2)", 1), 0);
  ASSERT_EQ(db.SetCellText(0, 7, u"=R:SUM(20,30,0,12)", 1), 0);
  EXPECT_EQ(Cell(db, 0, 2), u"=R:SUM(1,2)\t3");
  EXPECT_EQ(Cell(db, 0, 4), u"=R:SUM(1,4,0,0)\t10");
  EXPECT_EQ(Cell(db, 0, 5), u"=R:SUM(1,4,0,1)\t7");
  EXPECT_EQ(Cell(db, 0, 6), u"=R:SUM(1,4,0,2)\t4");
  EXPECT_EQ(Cell(db, 0, 7), u"=R:SUM(20,30,0,12)\t");
}

TEST(ColumnFunctions, ListKeepsRowOrderAndFollowsInsertsAndDeletes) {
  CMyDB db;
  // SetRFuncEntry returns the index where the entry went in a list ordered by row. A kind of 0
  // removes the entry at that cell, and the final call returns -1 because none is left.
  EXPECT_EQ(db.SetRFuncEntry(1001, 0, 10, 0, 9), 0);
  EXPECT_EQ(db.SetRFuncEntry(1001, 2, 3, 0, 2), 0);
  EXPECT_EQ(db.SetRFuncEntry(1001, 1, 3, 0, 2), 1);  // same row: after the earlier one
  EXPECT_EQ(db.SetRFuncEntry(1001, 2, 3, 1, 2), 0);  // replaced in place
  EXPECT_EQ(db.GetRFuncEntry(0)->firstRow, 1);
  // Entries at rows 3 and 10 move to 5 and 12. Deleting row 5 removes both entries there, and the
  // one at 12 moves up to 11.
  db.ShiftRFuncs(0, 0, 2, 0, 3);  // two rows inserted above row 3
  EXPECT_EQ(db.GetRFuncEntry(0)->row, 5);
  EXPECT_EQ(db.GetRFuncEntry(2)->row, 12);
  EXPECT_EQ(db.GetRFuncEntry(0)->firstRow, 1);  // ranges stay
  db.ShiftRFuncs(1, 0, 5, 0, 5);  // row 5 deleted
  ASSERT_EQ(db.GetRFuncCount(), 1);
  EXPECT_EQ(db.GetRFuncEntry(0)->row, 11);
  db.ShiftRFuncs(10, 0, 0, 1, 0);  // columns 0..1 inserted
  EXPECT_EQ(db.GetRFuncEntry(0)->column, 2);
  db.ShiftRFuncs(11, 2, 0, 2, 0);
  EXPECT_EQ(db.GetRFuncCount(), 0);
  EXPECT_EQ(db.SetRFuncEntry(0, 2, 11, 0, 0), -1);
}

TEST(ColumnFunctions, LongFormulaStaysListed) {
  CMyDB db;
  for (int r = 0; r < 3; ++r) ASSERT_EQ(db.SetCellText(0, r, u"2", 1), 0);
  // A formula of about 60 characters: its item is well past 99 bytes.
  const std::u16string formula = u"=R:SUM(1,3,0,0" + std::u16string(44, u' ') + u")";
  ASSERT_EQ(db.SetCellText(0, 3, formula.c_str(), 1), 0);
  EXPECT_EQ(Cell(db, 0, 3), formula + u"\t6");
  ASSERT_EQ(db.SetCellText(0, 1, u"7", 1), 0);
  EXPECT_EQ(Cell(db, 0, 3), formula + u"\t11");
  ASSERT_EQ(db.SetCellText(0, 2, u"9", 1), 0);
  EXPECT_EQ(Cell(db, 0, 3), formula + u"\t18");
  EXPECT_EQ(db.GetRFuncCount(), 1);
}

// Replacing the formula with plain text takes the cell off the list, so a later change in its
// range leaves the text as it is.
TEST(ColumnFunctions, ReplacedCellLeavesTheList) {
  CMyDB db;
  ASSERT_EQ(db.SetCellText(0, 0, u"1", 1), 0);
  ASSERT_EQ(db.SetCellText(0, 1, u"=R:SUM(1,1)", 1), 0);
  ASSERT_EQ(db.GetRFuncCount(), 1);
  ASSERT_EQ(db.SetCellText(0, 1, u"plain", 1), 0);
  ASSERT_EQ(db.SetCellText(0, 0, u"2", 1), 0);
  EXPECT_EQ(db.GetRFuncCount(), 0);
  EXPECT_EQ(Cell(db, 0, 1), u"plain");
}

// StoreCellText writes 40 without recalculation, and the kind-0 SetRFuncEntry empties the list.
// RecalcAll lists the cell again and gives 40+2=42. The "=C:" cell in column 1 reads column 0 of
// its row, which is the "=R:" cell, so it also shows 42.
TEST(ColumnFunctions, RecalcAllRebuildsTheListAndResults) {
  CMyDB db;
  ASSERT_EQ(db.SetCellText(0, 0, u"1", 1), 0);
  ASSERT_EQ(db.SetCellText(0, 1, u"2", 1), 0);
  ASSERT_EQ(db.SetCellText(0, 2, u"=R:SUM(1,2)", 1), 0);
  ASSERT_EQ(db.SetCellText(1, 2, u"=C:SUM(1,1)", 1), 0);
  // Texts stored without recalculation leave stale results behind.
  db.FlushRecord();
  db.OpenRecord(0);
  ASSERT_EQ(db.StoreCellText(0, u"40", 0), 0);
  db.StoreRecord();
  db.SetRFuncEntry(0, 0, 2, 0, 0);
  ASSERT_EQ(db.GetRFuncCount(), 0);
  db.RecalcAll();
  EXPECT_EQ(db.GetRFuncCount(), 1);
  EXPECT_EQ(Cell(db, 0, 2), u"=R:SUM(1,2)\t42");
  EXPECT_EQ(Cell(db, 1, 2), u"=C:SUM(1,1)\t42");
}

}  // namespace
