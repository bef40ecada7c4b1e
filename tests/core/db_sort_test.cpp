// Sorting a sheet's rows: numeric and text keys, the key list that lasts for the sheet's life,
// whole rows moving with their flags and attributes, heading rows, undo, and the order that rows
// with equal keys end in.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/db.h"
#include "sheet_test_util.h"
#include "core/undo.h"
#include "platform/base/prompt.h"

namespace {

using Texts = std::vector<std::u16string>;

// Each test gets a fresh sheet and a fresh scripted prompt. Tests queue answers with Push and read
// the raised prompts back through Requests(), so a test can also show that no prompt appeared.
class SheetSort : public ::testing::Test {
 protected:
  // Column 0 of rows 0.. gets the texts (and column 1 the index, as a tag of the row).
  void Fill(const Texts& column0, const Texts& column1 = {}) {
    // Column 1 defaults to "r" plus the row index. This tag travels with its row, so reading
    // column 1 after a sort shows where each original row ended.
    for (int r = 0; r < static_cast<int>(column0.size()); ++r) {
      Put(0, r, column0[r]);
      Put(1, r, r < static_cast<int>(column1.size()) ? column1[r] : std::u16string(u"r") + Num(r));
    }
  }
  // Digits are produced from the lowest one up and each is inserted at the front; the do-while
  // makes 0 give "0". For 12, '2' is inserted, then '1', giving "12".
  static std::u16string Num(int n) {
    std::u16string s;
    do s.insert(s.begin(), char16_t(u'0' + n % 10)); while ((n /= 10) > 0);
    return s;
  }
  void Put(int column, int row, const std::u16string& text) { sheet_test::Put(sheet, column, row, text, 0); }
  std::u16string Text(int column, int row) { return sheet_test::ReadCell(sheet, column, row); }
  // Only stored rows are counted (0 to GetStoredRowCount()-1), so a row must be flushed or stored
  // before it shows here.
  Texts Column(int column) {
    Texts out;
    for (int r = 0; r < sheet.GetStoredRowCount(); ++r) out.push_back(Text(column, r));
    return out;
  }

  // Members are constructed in declaration order, so prompt exists before sheet and is destroyed
  // after it.
  plat::ScriptedPrompt prompt;
  CMyDB sheet;
};

TEST_F(SheetSort, NumericKeysByValueTextKeysByCollation) {
  struct Case {
    const char* name;
    int kind;
    uint8_t descending;
    Texts expected;
  };
  // Numeric order places "x" as 0 between -3 and 2, and 10 before 10.5. Text order compares
  // characters, so "10" and "10.5" come before "2". Kind 1, like 0, sorts as text.
  const Case cases[] = {
      {"NumericAscending", kSortKeyNumeric, 0, {u"-3", u"x", u"2", u"10", u"10.5"}},
      {"NumericDescending", kSortKeyNumeric, 1, {u"10.5", u"10", u"2", u"x", u"-3"}},
      {"TextAscending", 0, 0, {u"-3", u"10", u"10.5", u"2", u"x"}},
      {"TextDescending", 1, 1, {u"x", u"2", u"10.5", u"10", u"-3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset empties the rows so each case starts from the same five unsorted values.
    sheet.Reset();
    Fill({u"10", u"2", u"x", u"10.5", u"-3"});  // "x" reads as the number 0
    // AddSortKey returns 0 for an accepted key, and SortRecords returns 1 for a completed sort.
    ASSERT_EQ(sheet.AddSortKey(0, c.descending, c.kind), 0);
    EXPECT_EQ(sheet.SortRecords(0, 4), 1);
    EXPECT_EQ(Column(0), c.expected);
    EXPECT_TRUE(sheet.IsModified());
  }
  // None of the four sorts raised a prompt.
  EXPECT_TRUE(prompt.Requests().empty());
}

// "b" and "B" compare equal, so their relative order is left open; only the group position is
// checked. The same holds for the two kana at position 3.
TEST_F(SheetSort, TextKeysIgnoreCaseAndFollowTheCollation) {
  Fill({u"b", u"ア", u"B", u"a", u"あ"});
  sheet.AddSortKey(0, 0, 0);
  ASSERT_EQ(sheet.SortRecords(0, 4), 1);
  const Texts got = Column(0);
  EXPECT_EQ(got[0] == u"a", true);
  EXPECT_TRUE((got[1] == u"b" && got[2] == u"B") || (got[1] == u"B" && got[2] == u"b"));
  EXPECT_TRUE(got[3] == u"あ" || got[3] == u"ア");

  // The comparison with key texts says the same.
  const std::u16string keys[] = {u"B"};
  // Whichever of rows 1 and 2 holds lowercase "b" is compared with key "B". The result is 0 only
  // because case is ignored.
  const int row = got[1] == u"b" ? 1 : 2;
  EXPECT_EQ(sheet.CompareRecord(row, keys), 0);
  EXPECT_LT(sheet.CompareRecord(0, keys), 0);
  EXPECT_GT(sheet.CompareRecord(3, keys), 0);
}

// The sign is of the row's value against the key. Numerically 2 < 10, giving -1, and descending
// flips it. "2.0" equals 2 as a number. As text, "2" sorts after "10", giving +1.
TEST_F(SheetSort, CompareRecordFollowsKindAndDirection) {
  Fill({u"2"});
  struct Case {
    int kind;
    uint8_t descending;
    std::u16string key;
    int sign;
  };
  const Case cases[] = {
      {kSortKeyNumeric, 0, u"10", -1}, {kSortKeyNumeric, 1, u"10", 1}, {kSortKeyNumeric, 0, u"2.0", 0},
      {0, 0, u"10", 1},                {0, 1, u"10", -1},               {0, 0, u"2", 0},
  };
  for (const Case& c : cases) {
    // A new sheet per case keeps exactly one key in its list.
    CMyDB one;
    one.SetCellText(0, 0, u"2", 0);
    one.FlushRecord();
    one.AddSortKey(0, c.descending, c.kind);
    const int got = one.CompareRecord(0, &c.key);
    // Only the sign is checked: (got > 0) - (got < 0) maps any result to -1, 0 or 1.
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.kind << " " << int(c.descending);
  }
}

// The key list keeps every added key newest first. The second sort therefore compares by column 1
// and breaks ties by column 0, which gives x-rows 1, 2 and then y-rows 1, 2.
TEST_F(SheetSort, EarlierKeysBreakTiesOfLaterSorts) {
  // Column 0 "A", column 1 "B".
  Fill({u"2", u"1", u"2", u"1"}, {u"y", u"y", u"x", u"x"});
  sheet.AddSortKey(0, 0, kSortKeyNumeric);
  ASSERT_EQ(sheet.SortRecords(0, 3), 1);
  sheet.AddSortKey(1, 0, 0);
  ASSERT_EQ(sheet.SortRecords(0, 3), 1);  // by B, then by A
  EXPECT_EQ(Column(1), (Texts{u"x", u"x", u"y", u"y"}));
  EXPECT_EQ(Column(0), (Texts{u"1", u"2", u"1", u"2"}));
  // Re-adding column 0 moves its key to the front instead of adding a second one, so the count
  // stays 2 and column 0 becomes the main key.
  sheet.AddSortKey(0, 0, kSortKeyNumeric);
  EXPECT_EQ(sheet.GetSortKeyCount(), 2);  // the older key of column 0 was dropped
  ASSERT_EQ(sheet.SortRecords(0, 3), 1);  // by A, then by B
  EXPECT_EQ(Column(0), (Texts{u"1", u"1", u"2", u"2"}));
  EXPECT_EQ(Column(1), (Texts{u"x", u"y", u"x", u"y"}));
}

TEST(SortKeys, NewestFirstAtMostNine) {
  CMyDB sheet;
  // Columns -1 and 1001 are refused with -2, while 1000 is accepted.
  EXPECT_EQ(sheet.AddSortKey(-1, 0, 0), -2);
  EXPECT_EQ(sheet.AddSortKey(1001, 0, 0), -2);
  EXPECT_EQ(sheet.AddSortKey(1000, 1, 2), 0);
  // Nine more keys are added. The list holds nine, so the oldest (column 1000) is pushed out and
  // key i is column 8 - i.
  for (int c = 0; c < 9; ++c) ASSERT_EQ(sheet.AddSortKey(c, 0, 0), 0);
  ASSERT_EQ(sheet.GetSortKeyCount(), 9);  // the tenth key dropped the oldest (column 1000)
  for (int i = 0; i < 9; ++i) EXPECT_EQ(sheet.GetSortKey(i)->column, 8 - i);
  EXPECT_EQ(sheet.GetSortKey(9), nullptr);
  // An existing column is moved to the front and takes the new direction and kind. Column 0 stays
  // last, and column 4 appears nowhere else.
  sheet.AddSortKey(4, 1, 2);  // moves to the front, nothing else dropped
  ASSERT_EQ(sheet.GetSortKeyCount(), 9);
  EXPECT_EQ(sheet.GetSortKey(0)->column, 4);
  EXPECT_EQ(sheet.GetSortKey(0)->descending, 1);
  EXPECT_EQ(sheet.GetSortKey(0)->kind, 2);
  EXPECT_EQ(sheet.GetSortKey(8)->column, 0);
  for (int i = 1; i < 9; ++i) EXPECT_NE(sheet.GetSortKey(i)->column, 4);
}

TEST_F(SheetSort, WithoutKeysTheUserIsToldAndNothingChanges) {
  Fill({u"3", u"1", u"2"});
  // The flag is cleared first, so the final check shows that the refused sort did not set it.
  sheet.ClearModified();
  EXPECT_EQ(sheet.SortRecords(0, 2), 0);
  ASSERT_EQ(prompt.Requests().size(), 1u);
  EXPECT_EQ(prompt.Requests()[0].text, u"ソートする項目を指定してください。");
  EXPECT_EQ(prompt.Requests()[0].caption, u"注意");
  EXPECT_EQ(prompt.Requests()[0].icon, plat::PromptIcon::Warning);
  EXPECT_EQ(Column(0), (Texts{u"3", u"1", u"2"}));
  EXPECT_FALSE(sheet.IsModified());
}

// Rows hold 9,8,7,5,1,3. Rows before first are never touched. A last not after first, or past the
// end, stops at the final row. A negative first starts at row 0. A first past the end sorts
// nothing but still returns 1.
TEST_F(SheetSort, RangeRules) {
  struct Case {
    const char* name;
    int first, last;
    Texts expected;
  };
  const Case cases[] = {
      {"HeadingRowsStay", 2, 5, {u"9", u"8", u"1", u"3", u"5", u"7"}},
      {"LastNotAfterFirstMeansToTheEnd", 1, 1, {u"9", u"1", u"3", u"5", u"7", u"8"}},
      {"LastPastTheEnd", 3, 99, {u"9", u"8", u"7", u"1", u"3", u"5"}},
      {"NegativeFirst", -5, 2, {u"7", u"8", u"9", u"5", u"1", u"3"}},
      {"FirstPastTheEnd", 6, 9, {u"9", u"8", u"7", u"5", u"1", u"3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sheet.Reset();
    Fill({u"9", u"8", u"7", u"5", u"1", u"3"});
    sheet.AddSortKey(0, 0, kSortKeyNumeric);
    EXPECT_EQ(sheet.SortRecords(c.first, c.last), 1);
    EXPECT_EQ(Column(0), c.expected);
  }
}

// Row 1 gets height 30 and is hidden, and row 2 gets a bordered format in column 1. A descending
// text sort puts the rows in order c, b, a, that is r1, r0, r2. Row 1's hidden flag and height
// follow it to row 0, and row 2's format stays with it at row 2.
TEST_F(SheetSort, WholeRowsMoveWithFlagsFormatsAndHeights) {
  Fill({u"b", u"c", u"a"});
  sheet.OpenRecord(1);
  sheet.PutRowAttr(kRowAttrHeight, 30);
  sheet.StoreRecord();
  sheet.SetRecordHidden(1, true);  // hidden rows are sorted too
  CellFormat boxed = kBlankFormat;
  boxed.border[1] = 1;
  const int format = sheet.FindOrAddFormat(boxed);
  sheet.OpenRecord(2);
  sheet.SetOpenCellFormat(1, format);
  sheet.StoreRecord();

  sheet.AddSortKey(0, 1, 0);  // c, b, a
  ASSERT_EQ(sheet.SortRecords(0, 2), 1);
  EXPECT_EQ(Column(0), (Texts{u"c", u"b", u"a"}));
  EXPECT_EQ(Column(1), (Texts{u"r1", u"r0", u"r2"}));
  EXPECT_TRUE(sheet.IsRecordHidden(0));
  EXPECT_FALSE(sheet.IsRecordHidden(1));
  int height = 0;
  EXPECT_TRUE(sheet.GetRowAttr(0, kRowAttrHeight, &height));
  EXPECT_EQ(height, 30);
  sheet.BeginRead(1, 2, 0);
  EXPECT_EQ(sheet.ReadFormat().border[1], 1);
}

// The sums are 10, 21 and 3, so the ascending order is 3, 10, 21, which is column 0 as 3, 5, 1.
// The row with sum 21 ends at row 2 and still shows 21.
TEST_F(SheetSort, FunctionCellsSortByTheirResult) {
  // Rows whose "=C:" cells sum the two columns before them.
  const Texts a = {u"5", u"1", u"3"}, b = {u"5", u"20", u"0"};
  for (int r = 0; r < 3; ++r) {
    Put(0, r, a[r]);
    Put(1, r, b[r]);
    ASSERT_EQ(sheet.SetCellText(2, r, u"=C:SUM(1,2)", 1), 0);
    sheet.FlushRecord();
  }
  sheet.AddSortKey(2, 0, kSortKeyNumeric);
  ASSERT_EQ(sheet.SortRecords(0, 2), 1);
  EXPECT_EQ(Column(0), (Texts{u"3", u"5", u"1"}));
  sheet.BeginRead(2, 2, 0);
  EXPECT_EQ(std::u16string(sheet.ReadDisplayText(1)), u"21");
}

TEST_F(SheetSort, RecordsOneUndoStepThatRestoresTheOrder) {
  CMyUndo undo;
  Fill({u"3", u"1", u"2"});
  sheet.SetUndo(1, &undo);
  sheet.AddSortKey(0, 0, kSortKeyNumeric);
  // With first past the end nothing moves, and no undo step is written.
  EXPECT_EQ(sheet.SortRecords(5, 9), 1);  // nothing to sort: no step
  EXPECT_EQ(undo.StepCount(), 0);
  ASSERT_EQ(sheet.SortRecords(0, 2), 1);
  EXPECT_EQ(Column(0), (Texts{u"1", u"2", u"3"}));
  ASSERT_EQ(undo.StepCount(), 1);
  // The single step, when popped and applied, restores both the values and the tags, so whole rows
  // were recorded.
  const UndoStep* step = undo.PopStep();
  ASSERT_NE(step, nullptr);
  ASSERT_NE(sheet.ApplyUndo(step), nullptr);
  EXPECT_EQ(Column(0), (Texts{u"3", u"1", u"2"}));
  EXPECT_EQ(Column(1), (Texts{u"r0", u"r1", u"r2"}));
}

// A store whose allocations fail, so that no step can be written.
class FailingUndo : public CMyUndo {
 protected:
  // Every allocation fails, so no undo step can be written.
  void* Reallocate(void*, size_t) override { return nullptr; }
};

TEST_F(SheetSort, DeclinedUndoLeavesTheRows) {
  FailingUndo undo;
  Fill({u"3", u"1", u"2"});
  sheet.SetUndo(1, &undo);
  sheet.AddSortKey(0, 0, kSortKeyNumeric);
  // The first answer closes the allocation-failure message. The No then declines to continue
  // without undo, so SortRecords returns 0 before moving any row.
  prompt.Push(plat::IDOK);  // the allocation failure
  prompt.Push(plat::IDNO);  // do not go on without undo
  EXPECT_EQ(sheet.SortRecords(0, 2), 0);
  EXPECT_EQ(Column(0), (Texts{u"3", u"1", u"2"}));
}

// The sort procedure carried out literally on a list of values: partitioning with a stack of
// pending ranges, then the insertion pass that exchanges while the row before is greater or equal.
std::vector<std::pair<int, int>> LiteralSort(std::vector<std::pair<int, int>> v) {
  // Only the first value is compared. The second carries the original index and shows where equal
  // keys end.
  auto cmp = [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
    return a.first < b.first ? -1 : (a.first > b.first ? 1 : 0);
  };
  const int n = static_cast<int>(v.size());
  if (n < 2) return v;
  std::vector<std::pair<int, int>> stack;
  int lo = 0, hi = n - 1;
  bool done = false;
  while (!done) {
    // Only ranges of 12 or more elements are partitioned; shorter ones are left to the insertion
    // pass.
    while (hi - lo >= 11) {
      // The pivot is copied, because the swaps below may move the element it came from.
      const auto pivot = v[(lo + hi) / 2];
      int i = lo, j = hi;
      for (;;) {
        while (cmp(v[i], pivot) < 0) ++i;
        while (cmp(v[j], pivot) > 0) --j;
        if (j <= i) break;
        std::swap(v[i], v[j]);
        ++i;
        --j;
      }
      // The side with fewer elements is processed next, and the larger side is pushed only if it
      // holds more than 10 elements.
      if (hi - j < i - lo) {
        if (i - lo > 10) stack.push_back({lo, i - 1});
        lo = j + 1;
      } else {
        if (hi - j > 10) stack.push_back({j + 1, hi});
        hi = i - 1;
      }
      // When more than 31 ranges are pending, partitioning stops and the insertion pass sorts
      // everything left.
      if (stack.size() > 31) { done = true; break; }
    }
    if (done || stack.empty()) break;
    lo = stack.back().first;
    hi = stack.back().second;
    stack.pop_back();
  }
  // The exchange also happens on equal neighbours, so equal elements reverse. For three equal
  // elements 0,1,2: p=1 gives 1,0,2; p=2 gives 1,2,0 and then 2,1,0.
  for (int p = 1; p < n; ++p) {
    for (int q = p - 1; q >= 0 && cmp(v[q], v[q + 1]) >= 0; --q) std::swap(v[q], v[q + 1]);
  }
  return v;
}

TEST(SortOrder, EqualKeysEndWhereTheProcedurePutsThem) {
  // A fixed seed makes every run use the same values.
  std::mt19937 random(7);
  // Sizes 0 and 1 take the early return, and 11, 12 and 13 straddle the partition threshold.
  // Distinct counts range from all keys equal to nearly unique keys.
  for (int n : {0, 1, 2, 11, 12, 13, 40, 257, 1000}) {
    for (int distinct : {1, 3, 50, 100000}) {
      std::vector<std::pair<int, int>> values(n);
      for (int i = 0; i < n; ++i) values[i] = {static_cast<int>(random() % distinct), i};
      std::vector<int> order;
      // The comparator returns -1, or the bool of "greater" as 0 or 1.
      CMyDB::SortOrder(
          n, [&](int a, int b) { return values[a].first < values[b].first ? -1 : values[a].first > values[b].first; },
          &order);
      std::vector<std::pair<int, int>> got;
      for (int i : order) got.push_back(values[i]);
      EXPECT_EQ(got, LiteralSort(values)) << n << " rows, " << distinct << " values";
    }
  }
}

TEST_F(SheetSort, EqualRowsEndWhereTheProcedurePutsThem) {
  // Short ranges go to the final pass only, which reverses equal rows; longer ones are
  // partitioned first, which exchanges them once more.
  for (int n : {3, 12, 40}) {
    SCOPED_TRACE(n);
    sheet.Reset();
    Fill(Texts(n, u"k"));
    sheet.AddSortKey(0, 0, 0);
    ASSERT_EQ(sheet.SortRecords(0, n - 1), 1);
    std::vector<std::pair<int, int>> values;
    for (int i = 0; i < n; ++i) values.push_back({0, i});
    Texts expected;
    for (const auto& v : LiteralSort(values)) expected.push_back(u"r" + Num(v.second));
    EXPECT_EQ(Column(1), expected);
    // The three-row case is the insertion-pass example above: r0, r1, r2 become r2, r1, r0.
    if (n == 3) { EXPECT_EQ(Column(1), (Texts{u"r2", u"r1", u"r0"})); }
  }
}

}  // namespace
