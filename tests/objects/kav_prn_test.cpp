#include "objects/kav_prn.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/db.h"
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
