#include "objects/kav_prn.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/db.h"
#include "core/db_limits.h"
#include "obj_fixture.h"
#include "obj_test_util.h"
#include "objects/obj_syori.h"
#include "platform/ui/canvas.h"

using objtest::Pixel;

namespace {

class KavPrnTest : public ObjTest {
 protected:
  void SetUp() override {
    ObjTest::SetUp();
    syori.SetList(&list);
  }
  // A sheet of rows with the given heights (0 hides the row) and texts in column 0.
  void Rows(const std::vector<int>& heights) {
    for (size_t r = 0; r < heights.size(); ++r) ASSERT_EQ(sheet->SetCellText(0, int(r), u"x", 0), 0);
    sheet->FlushRecord();
    for (size_t r = 0; r < heights.size(); ++r) {
      sheet->SetSelection(0, int(r), 0, int(r));
      if (heights[r] == 0) {
        sheet->SetRecordHidden(int(r), true);
      } else {
        sheet->SetRowHeight(heights[r]);
      }
    }
    sheet->FlushRecord();
  }
  void Columns(const std::vector<int>& widths) {
    for (size_t c = 0; c < widths.size(); ++c) {
      sheet->SetColumnWidth(int(c), widths[c]);
      ASSERT_EQ(sheet->SetCellText(int(c), 0, u"y", 0), 0);
    }
    sheet->FlushRecord();
  }
  // Paper whose printable area is width x height after the margins.
  void Page(int width, int height, int left = 40, int top = 100, double scale = 1.0) {
    ASSERT_EQ(prn.SetPage(sheet.get(), &syori, left + width + 30, top + height + 30, left, top, 30, 30, scale, scale), 0);
  }
  std::vector<int> RowStarts() {
    std::vector<int> starts;
    for (int k = 1; k <= prn.CountRowPages(); ++k) starts.push_back(prn.GetRowPageStart(k));
    return starts;
  }
  std::unique_ptr<CMyDB> sheet = std::make_unique<CMyDB>();
  CMyObjList list;
  CMyObjSyori syori;
  CMyKavPrn prn;
};

TEST_F(KavPrnTest, RowPagesOfTheTables) {
  struct Case {
    const char* name;
    std::vector<int> heights;
    int titleFirst, titleLast;
    std::vector<int> starts;
  } cases[] = {
      {"ten rows of 30", std::vector<int>(10, 30), -1, -1, {0, 3, 6, 9}},
      {"hidden rows", {30, 0, 0, 30, 30, 30, 30}, -1, -1, {0, 5}},
      {"a tall row alone", {30, 150, 30, 30}, -1, -1, {0, 1, 2}},
      {"title rows 1-2", std::vector<int>(10, 30), 0, 1, {0, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    sheet = std::make_unique<CMyDB>();
    Rows(c.heights);
    Page(200, 100);
    prn.SetTitleRows(c.titleFirst, c.titleLast);
    EXPECT_EQ(RowStarts(), c.starts) << c.name;
    EXPECT_EQ(prn.GetRowPageStart(int(c.starts.size()) + 1), -1) << c.name;
  }
}

// The row pages are found once per layout. Each form of rows is checked against the walk that
// finds page k from the top of the sheet (NextPageRow from row 0, page after page), and every
// page drawn hands the object layer the rows above it as the sum of the rows from row 0.
TEST_F(KavPrnTest, RowPagesFoundOnceAreThoseOfTheWalkFromTheTop) {
  // Row r of n: its height (0 hides it), and whether a filter leaves it out.
  struct Case {
    const char* name;
    int rows;
    int (*height)(int r);
    bool (*filtered)(int r);
    int titleFirst, titleLast;
    double scale;
    int objectBottom;  // an object reaching this far down (0: none)
  } cases[] = {
      {"plain rows", 300, [](int) { return 20; }, [](int) { return false; }, -1, -1, 1.0, 0},
      {"hidden and filtered rows", 400, [](int r) { return r % 7 == 3 ? 0 : 20 + r % 5; },
       [](int r) { return r % 5 == 1; }, -1, -1, 1.0, 0},
      {"rows taller than the page", 120, [](int r) { return r % 9 == 4 ? 170 : 25; }, [](int) { return false; }, -1,
       -1, 1.0, 0},
      {"title rows at the top", 300, [](int r) { return 15 + r % 3; }, [](int) { return false; }, 0, 1, 1.0, 0},
      {"title rows in the middle", 300, [](int) { return 18; }, [](int r) { return r == 41; }, 40, 42, 1.0, 0},
      {"scaled down", 300, [](int r) { return 14 + r % 11; }, [](int) { return false; }, -1, -1, 0.7, 0},
      {"scaled up with titles", 200, [](int r) { return 14 + r % 4; }, [](int r) { return r % 13 == 0; }, 2, 3, 1.3,
       0},
      // Last: the object stays in the list.
      {"objects below the rows", 50, [](int) { return 20; }, [](int) { return false; }, -1, -1, 1.0, 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sheet = std::make_unique<CMyDB>();
    std::vector<int> heights;
    for (int r = 0; r < c.rows; ++r) heights.push_back(c.height(r));
    Rows(heights);
    for (int r = 0; r < c.rows; ++r)
      if (c.filtered(r)) sheet->SetRecordFiltered(r, true);
    if (c.objectBottom) list.GetAt(list.Add(56, 0, 0, 0))->SetPoints(10, 10, 60, c.objectBottom);
    Page(200, 100, 40, 100, c.scale);
    prn.SetTitleRows(c.titleFirst, c.titleLast);
    // The walk from the top: page after page until the walk stays where it is, at the end.
    std::vector<int> walked{0};
    for (int r = prn.NextPageRow(0); r != prn.NextPageRow(r); r = prn.NextPageRow(r)) walked.push_back(r);
    ASSERT_EQ(prn.CountRowPages(), int(walked.size()));
    ASSERT_GT(walked.size(), 3u);
    auto above = [&](int row) {
      int64_t sum = 0;
      for (int r = 0; r < row; ++r) sum += sheet->GetRowHeight(r);
      return int(sum);
    };
    for (size_t k = 0; k < walked.size(); ++k) {
      SCOPED_TRACE(k + 1);
      EXPECT_EQ(prn.GetRowPageStart(int(k + 1)), walked[k]);
      QImage image = plat::MakeBackBuffer(270, 230);
      plat::Canvas dc(image);
      prn.RenderPage(dc, int(k + 1));
      EXPECT_EQ(CMyObj::GetViewY().scrollStart, above(walked[k]));
      if (k + 1 < walked.size()) {
        EXPECT_EQ(CMyObj::GetViewY().scrollEnd, above(walked[k + 1]));
      }
      if (c.titleFirst >= 0 && CMyObj::GetViewY().fixedEnd != 0) {
        EXPECT_EQ(CMyObj::GetViewY().fixedStart, above(c.titleFirst));
      }
    }
    EXPECT_EQ(prn.GetRowPageStart(int(walked.size()) + 1), -1);
  }
}

// A sheet that changes under a layout is paged anew: rows added, an object moved further down.
TEST_F(KavPrnTest, PagesFollowTheSheetAfterTheLayout) {
  Rows(std::vector<int>(10, 30));
  Page(200, 100);
  ASSERT_EQ(prn.CountRowPages(), 4);
  sheet->SetCellText(0, 19, u"x", 0);
  sheet->FlushRecord();
  EXPECT_EQ(prn.CountRowPages(), 5);  // rows 10 to 19 at the default height, 16
  list.GetAt(list.Add(56, 0, 0, 0))->SetPoints(10, 10, 60, 30 * 10 + 16 * 30);
  EXPECT_GT(prn.CountRowPages(), 5);
  prn.SetTitleRows(0, 1);
  EXPECT_EQ(prn.GetRowPageStart(2), 3);
  EXPECT_EQ(prn.GetRowPageStart(3), 4);
}

// A layout kept while the sheet changes in ways its row count, default height and objects do
// not show (a row's height, hidden or filtered rows, rows put in another order) is laid out anew:
// the pages kept are those a fresh layout of the changed sheet finds, and each page drawn hands the
// object layer the rows above it as they now are.
TEST_F(KavPrnTest, AKeptLayoutIsThatOfAFreshOneAfterTheRowsChanged) {
  const std::vector<int> thirty(10, 30);  // four pages of a printable height of 100: 0, 3, 6, 9
  struct Case {
    const char* name;
    std::vector<int> heights;        // as Rows() makes them (0 hides the row)
    void (*prepare)(CMyDB& sheet);   // before the layout (null: nothing more)
    void (*change)(CMyDB& sheet);    // after the layout
  } cases[] = {
      {"rows made taller", thirty, nullptr,
       [](CMyDB& s) {
         s.SelectRows(0, 9);
         s.SetRowHeight(45);
       }},
      {"one row made shorter", thirty, nullptr,
       [](CMyDB& s) {
         s.SelectRows(1, 1);
         s.SetRowHeight(10);
       }},
      {"rows' own height taken off", thirty, nullptr,
       [](CMyDB& s) {
         s.SelectRows(0, 9);
         s.RemoveRowAttr(kRowAttrHeight);
       }},
      {"rows hidden", thirty, nullptr,
       [](CMyDB& s) {
         for (int r = 1; r < 7; ++r) s.SetRecordHidden(r, true);
       }},
      {"hidden rows shown again", {30, 0, 0, 0, 0, 30, 30, 30, 30, 30}, nullptr,
       [](CMyDB& s) {
         for (int r = 1; r < 5; ++r) s.SetRecordHidden(r, false);
       }},
      {"rows filtered", thirty, nullptr,
       [](CMyDB& s) {
         for (int r = 0; r < 10; r += 2) s.SetRecordFiltered(r, true);
       }},
      {"a filter cleared", thirty, [](CMyDB& s) { for (int r = 0; r < 10; r += 2) s.SetRecordFiltered(r, true); },
       [](CMyDB& s) { s.ClearFilteredFlags(); }},
      {"rows sorted", {60, 20, 20, 20, 20, 20, 20, 20, 20, 20},
       [](CMyDB& s) {
         // The tall row sorts last.
         for (int r = 0; r < 10; ++r) ASSERT_EQ(s.SetCellText(1, r, r == 0 ? u"a" : u"b", 0), 0);
         s.FlushRecord();
       },
       [](CMyDB& s) {
         ASSERT_EQ(s.AddSortKey(1, 1, 0), 0);
         ASSERT_EQ(s.SortRecords(0, 9), 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sheet = std::make_unique<CMyDB>();
    Rows(c.heights);
    if (c.prepare) c.prepare(*sheet);
    sheet->FlushRecord();
    Page(200, 100);
    const std::vector<int> before = RowStarts();
    const int rows = sheet->GetRowCount(), height = sheet->GetDefaultRowHeight();
    c.change(*sheet);
    sheet->FlushRecord();
    // Nothing the kept layout looked at before has changed.
    ASSERT_EQ(sheet->GetRowCount(), rows);
    ASSERT_EQ(sheet->GetDefaultRowHeight(), height);
    CMyKavPrn fresh;
    ASSERT_EQ(fresh.SetPage(sheet.get(), &syori, 40 + 200 + 30, 100 + 100 + 30, 40, 100, 30, 30, 1.0, 1.0), 0);
    std::vector<int> starts;
    for (int k = 1; k <= fresh.CountRowPages(); ++k) starts.push_back(fresh.GetRowPageStart(k));
    ASSERT_NE(starts, before) << "the change leaves the pages as they were";
    EXPECT_EQ(RowStarts(), starts);
    EXPECT_EQ(prn.CountPages(), fresh.CountPages());
    EXPECT_EQ(prn.GetRowPageStart(int(starts.size()) + 1), -1);
    // The rows above each page, as the kept layout hands them to the object layer. Drawing the
    // pages changes nothing the kept layout is checked against: it is kept for the whole print.
    const uint64_t changes = sheet->GetRowsChangeCount();
    for (size_t k = 0; k < starts.size(); ++k) {
      SCOPED_TRACE(k + 1);
      int64_t above = 0;
      for (int r = 0; r < starts[k]; ++r) above += sheet->GetRowHeight(r);
      QImage image = plat::MakeBackBuffer(270, 230);
      plat::Canvas dc(image);
      prn.RenderPage(dc, int(k + 1));
      EXPECT_EQ(CMyObj::GetViewY().scrollStart, above);
    }
    EXPECT_EQ(sheet->GetRowsChangeCount(), changes);
  }
}

TEST_F(KavPrnTest, EveryColumnPrintsOnExactlyOneBand) {
  struct Case {
    std::vector<int> widths;
    double scale;
    int printable;
    std::vector<int> starts;
  } cases[] = {
      {{27, 43, 12, 24, 36}, 1.1, 60, {0, 1, 3, 4}},
      {{58, 32, 45}, 0.7, 60, {0, 1}},
      {{50, 50, 50}, 1.0, 100, {0, 2}},  // a right edge exactly on the width still fits
      {{200, 10}, 1.0, 100, {0, 1}},     // a column wider than the page is a band of its own
  };
  for (const Case& c : cases) {
    sheet = std::make_unique<CMyDB>();
    Columns(c.widths);
    Page(c.printable, 200, 37, 20, c.scale);
    int bands = prn.CountColumnBands();
    std::vector<int> starts;
    for (int k = 1; k <= bands; ++k) starts.push_back(prn.GetColumnBandStart(k));
    EXPECT_EQ(starts, c.starts) << c.scale;
    // The page drawn for each band ends where the next band starts: no column twice or never.
    for (int k = 1; k <= bands; ++k) {
      QImage image = plat::MakeBackBuffer(c.printable + 67, 250);
      plat::Canvas dc(image);
      prn.RenderPage(dc, k);
      int from = 0, to = 0;
      for (int col = 0; col < starts[size_t(k - 1)]; ++col) from += c.widths[size_t(col)];
      for (int col = 0; col < (k < bands ? starts[size_t(k)] : int(c.widths.size())); ++col) to += c.widths[size_t(col)];
      EXPECT_EQ(CMyObj::GetViewX().scrollStart, from) << c.scale << " band " << k;
      if (k < bands) {
        EXPECT_EQ(CMyObj::GetViewX().scrollEnd, to) << c.scale << " band " << k;
      }
    }
  }
}

TEST_F(KavPrnTest, EmptySheetsAndObjectsBelowTheData) {
  Page(200, 100);
  EXPECT_EQ(prn.CountColumnBands(), 1);
  EXPECT_EQ(prn.CountRowPages(), 1);
  EXPECT_EQ(prn.CountPages(), 1);
  int i = list.Add(56, 0, 0, 0);
  list.GetAt(i)->SetPoints(10, 10, 60, 500);  // rows of the default height down to 500
  EXPECT_GT(prn.CountRowPages(), 3);
}

TEST_F(KavPrnTest, ScalesOfZeroAreRefused) {
  EXPECT_EQ(prn.SetScale(0, 1), -1);
  EXPECT_EQ(prn.SetPage(sheet.get(), &syori, 100, 100, 0, 0, 0, 0, 0, 0), -1);
  EXPECT_EQ(prn.GetScaleX(), 1.0);
  syori.SetScale(0, 0);
  EXPECT_EQ(CMyObj::GetScaleX(), 1.0);
}

TEST_F(KavPrnTest, APageWithCellsBordersAndObjects) {
  sheet->SetColumnWidth(0, 80);
  sheet->SetColumnWidth(1, 60);
  ASSERT_EQ(sheet->SetCellText(0, 0, u"ABCDEFGHIJKLMNOP", 0), 0);
  ASSERT_EQ(sheet->SetCellText(0, 1, u"z", 0), 0);
  sheet->FlushRecord();
  sheet->SetSelection(0, 1, 1, 1);
  sheet->SetBorders(1, 1, 1, 1);
  sheet->FlushRecord();
  int i = list.Add(56, 0, 0, 0);
  list.GetAt(i)->SetPoints(20, 60, 120, 90);
  list.GetAt(i)->SetBackColor(0x00FF00);
  Page(300, 200, 40, 30);
  QImage image = plat::MakeBackBuffer(370, 260);
  {
    plat::Canvas dc(image);
    prn.RenderPage(dc, 1);
  }
  if (getenv("OBJ_DUMP")) image.save("/tmp/prn_page.png");
  int rowTop = 30 + sheet->GetRowHeight(0);
  EXPECT_EQ(Pixel(image, 40, rowTop + 3), 0u);             // left border of row 1
  EXPECT_EQ(Pixel(image, 100, rowTop), 0u);                // its top border
  EXPECT_EQ(Pixel(image, 40 + 70, 30 + 75), 0x00FF00u);    // the object, shifted by the margins
  EXPECT_EQ(Pixel(image, 10, 10), 0xFFFFFFu);              // the margin stays white
  // The long text of row 0 runs on into column 1: some ink right of column 0.
  bool ink = false;
  for (int x = 121; x < 180; ++x)
    for (int y = 31; y < rowTop; ++y) ink |= Pixel(image, x, y) != 0xFFFFFFu;
  EXPECT_TRUE(ink);
}

}  // namespace
