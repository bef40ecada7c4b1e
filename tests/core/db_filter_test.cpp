// The sheet's filter condition list: copies kept, removal by column and keyword-list flag,
// lookups outside the list.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/db.h"
#include "core/match.h"

namespace {

FilterCond Cond(int column, int multi, int startRow = 1, const char16_t* keyword = u"x") {
  FilterCond c{};
  c.multi = multi;
  c.column = column;
  c.startRow = startRow;
  c.match = kMatchContainNoCase;
  std::memcpy(c.keyword, keyword, (std::char_traits<char16_t>::length(keyword) + 1) * 2);
  return c;
}

std::vector<int> Columns(const CMyDB& sheet) {
  std::vector<int> out;
  for (int i = 0; i < sheet.GetFilterCount(); ++i) out.push_back(sheet.GetFilter(i)->column);
  return out;
}

TEST(SheetFilters, EmptySheetHasNoListAndNullLookups) {
  CMyDB sheet;
  EXPECT_EQ(sheet.GetFilterCount(), 0);
  EXPECT_EQ(sheet.GetFilter(0), nullptr);
  EXPECT_EQ(sheet.FindFilter(0), -1);
  sheet.SetFilterActive(1);
  sheet.ClearFilters();  // no list: nothing happens, not even to the active value
  EXPECT_TRUE(sheet.IsFilterActive());
  sheet.RemoveFilters(3, -1);
  EXPECT_EQ(sheet.GetFilterCount(), 0);
}

TEST(SheetFilters, AddKeepsACopyAndTakesTheStartRow) {
  CMyDB sheet;
  FilterCond c = Cond(2, 0, 4, u"りんご");
  c.except = 1;
  sheet.AddFilter(&c);
  c.column = 9;
  std::memcpy(c.keyword, u"zz", 6);
  ASSERT_EQ(sheet.GetFilterCount(), 1);
  const FilterCond* kept = sheet.GetFilter(0);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->column, 2);
  EXPECT_EQ(kept->except, 1);
  EXPECT_EQ(std::u16string(kept->keyword), u"りんご");
  EXPECT_EQ(sheet.GetFilterStartRow(), 4);
  FilterCond later = Cond(1, 0, 7);
  sheet.AddFilter(&later);
  EXPECT_EQ(sheet.GetFilterStartRow(), 7);
  EXPECT_EQ(sheet.GetFilter(-1), nullptr);
  EXPECT_EQ(sheet.GetFilter(2), nullptr);
  EXPECT_EQ(sheet.FindFilter(1), 1);
  EXPECT_EQ(sheet.FindFilter(5), -1);
}

TEST(SheetFilters, RemoveByColumnAndMulti) {
  struct Case {
    const char* name;
    int column, multi;
    std::vector<int> left;  // columns of the conditions that stay, in order
  };
  // Conditions: column 1 single, column 1 keyword, column 2 keyword, column 1 keyword.
  const Case cases[] = {
      {"AllOfTheColumn", 1, -1, {2}},
      {"OnlyKeywords", 1, 1, {1, 2}},
      {"OnlySingles", 1, 0, {1, 2, 1}},
      {"MultiComparedAsAByte", 1, 257, {1, 2}},
      {"OtherColumn", 2, 1, {1, 1, 1}},
      {"NoSuchColumn", 7, -1, {1, 1, 2, 1}},
      {"MinusOneClearsAll", -1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMyDB sheet;
    for (FilterCond f : {Cond(1, 0), Cond(1, 1), Cond(2, 1), Cond(1, 1)}) sheet.AddFilter(&f);
    sheet.SetFilterActive(1);
    sheet.RemoveFilters(c.column, c.multi);
    EXPECT_EQ(Columns(sheet), c.left);
    EXPECT_EQ(sheet.IsFilterActive(), c.column != -1);
  }
}

TEST(SheetFilters, ClearEmptiesAndEndsTheExtraction) {
  CMyDB sheet;
  FilterCond f = Cond(0, 0);
  sheet.AddFilter(&f);
  sheet.SetFilterActive(2);
  EXPECT_TRUE(sheet.IsFilterActive());
  sheet.ClearFilters();
  EXPECT_EQ(sheet.GetFilterCount(), 0);
  EXPECT_FALSE(sheet.IsFilterActive());
  sheet.AddFilter(&f);  // the list is usable again
  EXPECT_EQ(sheet.GetFilterCount(), 1);
}

}  // namespace

// Column inserts and deletes carry the conditions with their columns, and drop those whose column
// goes away or is pushed past the last column.
TEST(SheetFilters, ConditionsFollowColumnInsertsAndDeletes) {
  CMyDB sheet;
  for (int column : {1, 2, 3, 5}) {
    FilterCond c = Cond(column, 0);
    sheet.AddFilter(&c);
  }
  sheet.SelectColumns(2, 3);
  ASSERT_EQ(sheet.DeleteColumns(), 0);
  EXPECT_EQ(Columns(sheet), (std::vector<int>{1, 3}));

  sheet.SelectColumns(1, 2);
  ASSERT_EQ(sheet.InsertColumns(0), 0);
  EXPECT_EQ(Columns(sheet), (std::vector<int>{3, 5}));

  CMyDB edge;
  FilterCond last = Cond(998, 0);
  edge.AddFilter(&last);
  edge.SelectColumns(0, 1);
  ASSERT_EQ(edge.InsertColumns(0), 0);
  EXPECT_EQ(edge.GetFilterCount(), 0);
}
