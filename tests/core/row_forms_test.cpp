// A row's flags and height read the same whatever form the row is kept in: stored, compact
// (after the idle compaction), empty, with a height of its own; hidden, extracted or both. The
// readers that look at a row's slot directly (the sum of row heights and its kept block tallies,
// the walk to the next visible row) must agree with the row-by-row readers. The empty rows that
// carry flags are the ones to watch: a hidden row without cells packs into fewer bytes than an
// empty row has.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/db.h"
#include "core/row_probe.h"
#include "sheet_test_util.h"

namespace {

constexpr int kBlock = CRowList::kTallyRows;
constexpr int kRows = 3 * kBlock + 40;  // three whole blocks of tallies and a part of one
constexpr int kOwnHeight = 27;

struct Form {
  const char* name;
  bool text;       // a cell with a text
  bool oneCell;    // one empty cell (a row a cell's format was set on)
  bool height;     // a height of its own
  bool hidden;
  bool extracted;
  bool everShown;  // hidden and shown again: flags all clear, header kept
};

// Row r takes the form kForms[r % size]; the first is a row never stored.
const std::vector<Form> kForms = {
    {"never stored", false, false, false, false, false, false},
    {"text", true, false, false, false, false, false},
    {"text, hidden", true, false, false, true, false, false},
    {"text, extracted", true, false, false, false, true, false},
    {"text, hidden and extracted", true, false, false, true, true, false},
    {"text, own height", true, false, true, false, false, false},
    {"text, own height, hidden", true, false, true, true, false, false},
    {"empty, hidden", false, false, false, true, false, false},
    {"empty, extracted", false, false, false, false, true, false},
    {"empty, hidden and extracted", false, false, false, true, true, false},
    {"empty, shown again", false, false, false, false, false, true},
    {"empty, own height", false, false, true, false, false, false},
    {"empty, own height, extracted", false, false, true, false, true, false},
    {"one empty cell, hidden", false, true, false, true, false, false},
    {"one empty cell, extracted", false, true, false, false, true, false},
};

const Form& FormOf(int row) { return kForms[size_t(row) % kForms.size()]; }

int PlainSum(const CMyDB& sheet, int from, int to) {
  int sum = 0;
  for (int r = std::max(from, 0); r < to; ++r) sum += sheet.GetRowHeight(r);
  return sum;
}

class RowForms : public ::testing::Test {
 protected:
  void SetUp() override {
    // Flags are set on stored rows only: the list holds every row from the start (the last one
    // stored with a header and nothing else, which reads as a row never stored).
    sheet.OpenRecord(kRows - 1);
    sheet.StoreRecord();
    ASSERT_EQ(sheet.GetStoredRowCount(), kRows);
    for (int r = 0; r < kRows; ++r) {
      const Form& f = FormOf(r);
      if (f.text) sheet_test::Put(sheet, 0, r, u"x" + std::u16string(1, char16_t(u'0' + r % 10)));
      if (f.oneCell || f.height) {
        sheet.OpenRecord(r);
        if (f.oneCell) sheet.SetOpenCellFormat(0, 1);
        if (f.height) sheet.PutRowAttr(kRowAttrHeight, kOwnHeight);
        sheet.StoreRecord();
      }
      SCOPED_TRACE(r);
      if (f.hidden || f.everShown) {
        ASSERT_TRUE(sheet.SetRecordHidden(r, true));
      }
      if (f.everShown) {
        ASSERT_TRUE(sheet.SetRecordHidden(r, false));
      }
      if (f.extracted) {
        ASSERT_TRUE(sheet.SetRecordFiltered(r, true));
      }
    }
  }
  void CompactAll() {
    for (int i = 0; i < 100 && !sheet.CompactRows(std::chrono::seconds(1)); ++i) {
    }
  }
  // Each form's flags and height, on its rows.
  void ExpectEachRowAsItsForm(const std::string& when) {
    for (int r = 0; r < kRows; ++r) {
      const Form& f = FormOf(r);
      SCOPED_TRACE(std::string(f.name) + ", row " + std::to_string(r) + ", " + when);
      ASSERT_EQ(sheet.IsRecordHidden(r), f.hidden);
      ASSERT_EQ(sheet.IsRecordFiltered(r), f.extracted);
      const int height = f.hidden || f.extracted ? 0 : f.height ? kOwnHeight : sheet.GetDefaultRowHeight();
      ASSERT_EQ(sheet.GetRowHeight(r), height);
    }
  }
  // Every range asked of the sum, so that the whole blocks' tallies are kept for the next check.
  void ExpectSums(const std::string& when) {
    const std::vector<std::pair<int, int>> ranges = {
        {0, kRows},          {0, kBlock},           {0, kBlock - 1},       {0, kBlock + 1},
        {kBlock - 1, kBlock + 1}, {kBlock, 2 * kBlock}, {kBlock + 1, 3 * kBlock - 1},
        {3, 3 * kBlock},     {2 * kBlock - 1, kRows + 30}, {kRows, kRows + 7},  {9, 9}};
    for (const auto& [from, to] : ranges) {
      EXPECT_EQ(sheet.SumRowHeights(from, to), PlainSum(sheet, from, to))
          << "rows " << from << ".." << to << ", " << when;
    }
  }
  CMyDB sheet;
};

TEST_F(RowForms, FlagsAndHeightsOfEveryFormOutliveTheCompaction) {
  ExpectEachRowAsItsForm("stored");
  ExpectSums("stored");
  CompactAll();
  // The rows that carry flags without cells are compact now (the case the sum must not miss).
  for (const char* name : {"empty, hidden", "empty, extracted", "one empty cell, hidden"}) {
    const auto at = std::find_if(kForms.begin(), kForms.end(), [&](const Form& f) { return f.name == std::string(name); });
    for (int r = int(at - kForms.begin()); r < kRows; r += int(kForms.size()))
      ASSERT_TRUE(sheet.IsRecordCompact(r)) << name << ", row " << r;
  }
  ExpectEachRowAsItsForm("compact");
  ExpectSums("compact");
}

TEST_F(RowForms, KeptTalliesFollowChangesOfCompactRows) {
  CompactAll();
  ExpectSums("compact");
  // Rows in whole blocks whose tallies are kept; each change leaves the row compact where it was.
  const auto firstOf = [](const char* name, int from) {
    int r = from;
    while (FormOf(r).name != std::string(name)) ++r;
    return r;
  };
  const int hidden = firstOf("empty, hidden", kBlock);
  const int extracted = firstOf("empty, extracted", 2 * kBlock - 20);
  const int cell = firstOf("one empty cell, hidden", 2 * kBlock);
  const int shown = firstOf("empty, shown again", 0);
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {"an empty row shown", [&] { ASSERT_TRUE(sheet.SetRecordHidden(hidden, false)); }},
      {"an empty row hidden again", [&] { ASSERT_TRUE(sheet.SetRecordHidden(hidden, true)); }},
      {"an empty row's extraction cleared", [&] { ASSERT_TRUE(sheet.SetRecordFiltered(extracted, false)); }},
      {"a row of one empty cell shown", [&] { ASSERT_TRUE(sheet.SetRecordHidden(cell, false)); }},
      {"a shown empty row extracted", [&] { ASSERT_TRUE(sheet.SetRecordFiltered(shown, true)); }},
      {"every extraction cleared", [&] { sheet.ClearFilteredFlags(); }},
      {"a hidden empty row given a height", [&] {
         sheet.SelectRows(hidden, hidden);
         ASSERT_EQ(sheet.SetRowHeight(40), 0);
         sheet.FlushRecord();
         ASSERT_TRUE(sheet.SetRecordHidden(hidden, false));
       }},
  };
  for (const Change& c : changes) {
    c.apply();
    ExpectSums(c.what);
  }
}

TEST_F(RowForms, WalkToTheNextRowThatMayHoldATextPassesHiddenRowsInEveryForm) {
  const RowTextProbe any(u"");
  const RowTextProbe x(u"x");
  for (const bool compact : {false, true}) {
    if (compact) CompactAll();
    for (int r = 0; r < 2 * int(kForms.size()); ++r) {
      const Form& f = FormOf(r);
      SCOPED_TRACE(std::string(f.name) + (compact ? ", compact" : ", stored"));
      const bool shown = !f.hidden && !f.extracted;
      EXPECT_EQ(sheet.NextRowMayContain(r, r, 1, any), shown ? r : -1);
      EXPECT_EQ(sheet.NextRowMayContain(r, r, -1, any), shown ? r : -1);
      EXPECT_EQ(sheet.NextRowMayContain(r, r, 1, x), shown && f.text ? r : -1);
    }
  }
}

}  // namespace
