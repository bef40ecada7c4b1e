// The sum of row heights the view asks for at every draw is kept per block of rows; after each
// change of a table of changes it must still equal GetRowHeight added up row by row, for ranges
// that start and end inside blocks, on block edges and past the stored rows.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/db.h"
#include "core/match.h"
#include "core/undo.h"
#include "sheet_test_util.h"

namespace {

constexpr int kRows = 2600;  // five whole blocks of tallies and a part of one

int PlainSum(const CMyDB& sheet, int from, int to) {
  int sum = 0;
  for (int r = std::max(from, 0); r < to; ++r) sum += sheet.GetRowHeight(r);
  return sum;
}

// Asks for every range the check compares, so that the tallies are made before the next change.
void ExpectSums(const CMyDB& sheet, const std::string& after) {
  const int rows = sheet.GetStoredRowCount();
  const std::vector<std::pair<int, int>> ranges = {
      {0, rows},        {0, 2000},       {0, 512},          {0, 1024},   {1, 1537}, {511, 2049},
      {700, rows - 3},  {0, rows + 40},  {rows - 5, rows + 5}, {300, 200}, {1500, 1500}};
  for (const auto& [from, to] : ranges) {
    EXPECT_EQ(sheet.SumRowHeights(from, to), PlainSum(sheet, from, to))
        << "rows " << from << ".." << to << " after " << after;
  }
}

class RowHeights : public ::testing::Test {
 protected:
  void SetUp() override {
    sheet.SetUndo(1, &undo);
    // Column 0 numbers in a scrambled order (for the sort), column 1 "x" on every seventh row
    // (for the filter); every 97th row has its own height.
    const uint8_t recording = sheet.SetUndoRecording(0);
    for (int r = 0; r < kRows; ++r) {
      sheet_test::Put(sheet, 0, r, std::u16string(u"") + NumberText(r * 7919 % 10007));
      if (r % 7 == 0) sheet_test::Put(sheet, 1, r, u"x");
      if (r % 97 == 0) {
        sheet.OpenRecord(r);
        sheet.PutRowAttr(kRowAttrHeight, 20 + r % 13);
        sheet.StoreRecord();
      }
    }
    sheet.SetUndoRecording(recording);
  }
  static std::u16string NumberText(int n) {
    std::u16string s;
    for (char ch : std::to_string(n)) s += char16_t(ch);
    return s;
  }
  CMyUndo undo;
  CMyDB sheet;
};

TEST_F(RowHeights, BlockSumsFollowEveryChangeOfRows) {
  const auto height = [&](int first, int last, int h) {
    sheet.SelectRows(first, last);
    ASSERT_EQ(sheet.SetRowHeight(h), 0);
  };
  const auto undoLast = [&] {
    const UndoStep* step = undo.PopStep();
    ASSERT_NE(step, nullptr);
    ASSERT_NE(sheet.ApplyUndo(step), nullptr);
  };
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {"heights of rows across a block edge", [&] { height(500, 530, 45); }},
      {"height of one deep row", [&] { height(2300, 2300, 70); }},
      {"undo of that height", undoLast},
      {"rows hidden", [&] {
         for (int r : {3, 511, 512, 1023, 2599}) sheet.SetRecordHidden(r, true);
       }},
      {"a row shown again", [&] { sheet.SetRecordHidden(512, false); }},
      {"a filter", [&] {
         FilterCond c{};
         c.column = 1;
         c.startRow = 1;
         c.match = kMatchContainNoCase;
         std::memcpy(c.keyword, u"x", 4);
         sheet.AddFilter(&c);
         sheet.MarkFilteredRows();
       }},
      {"filter marks cleared", [&] { sheet.ClearFilteredFlags(); }},
      {"rows inserted", [&] {
         sheet.SelectRows(100, 102);
         ASSERT_EQ(sheet.InsertRows(0), 0);
       }},
      {"heights of the inserted rows", [&] { height(100, 101, 33); }},
      {"rows deleted", [&] {
         sheet.SelectRows(400, 1100);
         ASSERT_EQ(sheet.DeleteRows(), 0);
       }},
      {"undo of the deletion", [&] {
         while (sheet.GetStoredRowCount() < kRows + 3) undoLast();
       }},
      {"a sort", [&] {
         sheet.AddSortKey(0, 0, kSortKeyNumeric);
         ASSERT_EQ(sheet.SortRecords(0, sheet.GetStoredRowCount() - 1), 1);
       }},
      {"undo of the sort", undoLast},
      {"compaction", [&] {
         while (!sheet.CompactRows(std::chrono::seconds(1))) {
         }
       }},
      {"a height after compaction", [&] { height(1800, 1801, 50); }},
      {"another default font", [&] {
         CellFont font = *sheet.GetDefaultFont();
         font.heightValue = font.heightValue * 2;
         sheet.SetDefaultFont(font);
       }},
      {"rows cleared", [&] { ASSERT_EQ(sheet.ClearAll(0), 0); }},
  };
  ExpectSums(sheet, "loading");
  for (const Change& c : changes) {
    c.apply();
    sheet.FlushRecord();
    ExpectSums(sheet, c.what);
  }
}

}  // namespace
