// Geometry of the grid view: drift-free edges at several zooms with frozen panes and hidden rows,
// the inverse lookups, zoom, extents, scroll targets and frozen panes.
#include <cmath>
#include <vector>

#include "kav_draw_fixture.h"
#include "platform/base/prompt.h"

namespace {

// Columns 0, 1 and 4 are 67 wide, column 2 is 50; row 1 is 23 high, row 6 21, row 5 hidden.
// Columns 0-1 and rows 0-2 are frozen; the view is scrolled to column 4 and two rows down.
void Arrange(KavDrawTest& t, CMyDB& sheet, CMyKavDraw& draw, int zoom) {
  (void)t;
  for (int r = 0; r < 40; ++r) {
    sheet.OpenRecord(r);
    if (r == 1) sheet.PutRowAttr(kRowAttrHeight, 23);
    if (r == 6) sheet.PutRowAttr(kRowAttrHeight, 21);
    sheet.StoreRecord();
  }
  sheet.SetColumnWidth(0, 67);
  sheet.SetColumnWidth(1, 67);
  sheet.SetColumnWidth(2, 50);
  sheet.SetColumnWidth(4, 67);
  sheet.SetRecordHidden(5, true);
  draw.SetZoom(zoom);
  draw.Render(0, 0, 1);
  // The cursor at (2, 3) with the view at the top freezes columns 0-1 and rows 0-2.
  QImage image = plat::MakeBackBuffer(1000, 700);
  plat::Canvas front(image);
  int fc = 0, fr = 0;
  draw.MoveCursorTo(front, 2, 3, &fc, &fr);
  int ce = 0, re = 0;
  draw.ToggleFixedPanes(&ce, &re);
  ASSERT_EQ(ce, 2);
  ASSERT_EQ(re, 3);
  draw.Render(4, 2, 1);
}

using Geometry = KavDrawTest;

struct RectCase {
  int zoom, col, row;
  plat::Rect want;
};

TEST_F(Geometry, CellRectanglesFromRunningSumsAtEachZoom) {
  // Shown columns: 0, 1 (frozen), then 4, 5, ...; shown rows: 0, 1, 2 (frozen), then 5 (hidden),
  // 6, 7, ... Row header 40 wide; column header max(16, 16 x factor).
  const RectCase cases[] = {
      // zoom 100: x = 40 + sum, y = 16 + sum
      {100, 0, 0, {40, 16, 108, 32}},
      {100, 1, 2, {107, 55, 175, 71}},
      {100, 4, 6, {174, 71, 242, 92}},
      {100, 5, 7, {241, 92, 306, 108}},
      // zoom 50: widths 67 -> 33, running sums keep edges at trunc(sum x 0.5)
      {50, 0, 0, {40, 16, 74, 24}},
      {50, 1, 1, {73, 24, 107, 35}},
      {50, 4, 6, {107, 43, 141, 54}},
      {50, 5, 7, {140, 54, 173, 62}},
      // zoom 150: 134 x 1.5 = 201; 55 x 1.5 = 82.5 -> 82
      {150, 1, 0, {140, 24, 241, 48}},
      {150, 4, 6, {241, 106, 342, 138}},
      {150, 5, 7, {341, 138, 438, 162}},
      // zoom 250
      {250, 1, 1, {207, 80, 375, 137}},
      {250, 4, 6, {375, 177, 543, 230}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "zoom " << c.zoom << " cell " << c.col << "," << c.row);
    CMyDB sheet;
    CMyKavDraw draw(&m_metrics);
    draw.SetSheet(0, &sheet);
    draw.SetCellReader(&m_cells);
    draw.CreateBackBuffer(1000, 700, 0, 0, nullptr);
    draw.ResizeView(1000, 600);
    Arrange(*this, sheet, draw, c.zoom);
    const plat::Rect* r = draw.GetCellRect(c.col, c.row);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->left, c.want.left);
    EXPECT_EQ(r->top, c.want.top);
    EXPECT_EQ(r->right, c.want.right);
    EXPECT_EQ(r->bottom, c.want.bottom);
  }
}

TEST_F(Geometry, HiddenAndScrolledOutCellsAreNotShown) {
  Arrange(*this, m_sheet, m_draw, 100);
  EXPECT_EQ(m_draw.GetCellRect(2, 0), nullptr);  // scrolled out between frozen and first column
  EXPECT_EQ(m_draw.GetCellRect(0, 3), nullptr);  // scrolled out below the frozen rows
  EXPECT_EQ(m_draw.GetCellRect(0, 4), nullptr);
  // The hidden row has a zero-high place at the top of the next strip.
  const plat::Rect* r = m_draw.GetCellRect(0, 5);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->top, 71);
  EXPECT_EQ(r->bottom, 71);
  EXPECT_EQ(m_draw.GetColumnX(3), -1);
  EXPECT_EQ(m_draw.GetColumnX(m_draw.GetLastVisibleCol() + 2), -1);
}

TEST_F(Geometry, ColumnAndRowUnderAPointInvertTheRectangles) {
  for (int zoom : {50, 100, 150, 250}) {
    SCOPED_TRACE(zoom);
    CMyDB sheet;
    CMyKavDraw draw(&m_metrics);
    draw.SetSheet(0, &sheet);
    draw.CreateBackBuffer(1000, 700, 0, 0, nullptr);
    draw.ResizeView(1000, 600);
    Arrange(*this, sheet, draw, zoom);
    std::vector<int> cols = {0, 1};
    for (int c = 4; c <= draw.GetLastVisibleCol(); ++c) cols.push_back(c);
    for (int col : cols) {
      const plat::Rect* r = draw.GetCellRect(col, 0);
      ASSERT_NE(r, nullptr) << col;
      const plat::Rect rect = *r;
      EXPECT_EQ(draw.GetColumnAtX(rect.left), col);
      EXPECT_EQ(draw.GetColumnAtX(rect.right - 2), col);
    }
    for (int row : {0, 1, 2, 6, 7, 10}) {
      const plat::Rect rect = *draw.GetCellRect(0, row);
      EXPECT_EQ(draw.GetRowAtY(rect.top), row);
      EXPECT_EQ(draw.GetRowAtY(rect.bottom - 1), row);
    }
    EXPECT_EQ(draw.GetColumnAtX(-1), -1);
  }
}

TEST_F(Geometry, TenColumnsAtZoom150EndFromTheRunningSum) {
  MakeRows(2);
  for (int c = 0; c < 12; ++c) m_sheet.SetColumnWidth(c, 67);
  m_draw.ResizeView(1400, 400);
  m_draw.SetZoom(150);
  m_draw.Render(0, 0, 1);
  EXPECT_EQ(m_draw.GetColumnX(10), 40 + 1005);  // not 40 + 10 x 100
}

TEST_F(Geometry, ZoomRangeHeaderHeightAndFonts) {
  struct Case {
    int percent, zoom, header;
  } cases[] = {{50, 50, 16}, {100, 100, 16}, {150, 150, 24}, {250, 250, 40}, {49, 250, 40}, {251, 250, 40}};
  for (const auto& c : cases) {
    m_draw.SetZoom(c.percent);
    EXPECT_EQ(m_draw.GetZoom(), c.zoom) << c.percent;
    EXPECT_EQ(m_draw.GetColHeaderHeight(), c.header) << c.percent;
  }
  CellFont f{};
  f.desc.lfHeight = 12;
  f.heightValue = 14;
  f.widthValue = 7;
  m_sheet.SetDefaultFont(f);
  m_draw.SetZoom(150);
  const CellFont* z = m_draw.GetZoomedFont(1, 0);
  EXPECT_EQ(z->desc.lfHeight, 18);
  EXPECT_EQ(z->heightValue, 20);  // trunc((14 - 2) x 1.5 + 2)
  EXPECT_EQ(z->widthValue, 10);
  m_draw.SetZoom(100);
  EXPECT_EQ(m_draw.GetZoomedFont(1, 0), m_sheet.GetFont(0));  // unscaled at 100
}

TEST_F(Geometry, ExtentsGrowButNeverShrinkOrPassTheSheet) {
  EXPECT_EQ(m_draw.GetColExtent(), 100);
  EXPECT_EQ(m_draw.GetRowExtent(), 500);
  m_sheet.OpenRecord(0);
  m_sheet.SetOpenCellFormat(79, 1);
  m_sheet.StoreRecord();
  EXPECT_EQ(m_draw.GetColExtent(), 130);
  m_sheet.OpenRecord(499990);
  m_sheet.StoreRecord();
  EXPECT_EQ(m_draw.GetRowExtent(), 500000);
  m_sheet.Reset();
  EXPECT_EQ(m_draw.GetColExtent(), 130);  // kept while the view lives
  m_draw.ResetView();
  EXPECT_EQ(m_draw.GetColExtent(), 100);
}

TEST_F(Geometry, FreezeRefusalsAndRelease) {
  MakeRows(40);
  plat::ScriptedPrompt prompt;
  int ce = 0, re = 0;
  m_draw.Render(2, 5, 1);
  struct Case {
    int col, row;
    const char16_t* message;
  } cases[] = {{1, 6, u"列の固定位置を指定してください。"},
               {3, 4, u"行の固定位置を指定してください。"},
               {3, 5, u"固定行を指定してください。"}};
  for (const auto& c : cases) {
    m_draw.RestoreViewState([&] {
      SheetViewState s;
      m_draw.SaveViewState(&s);
      s.cursorCol = c.col;
      s.cursorRow = c.row;
      return s;
    }());
    prompt.ClearRequests();
    m_draw.ToggleFixedPanes(&ce, &re);
    EXPECT_EQ(ce, -1);
    EXPECT_EQ(re, -1);
    ASSERT_EQ(prompt.Requests().size(), 1u);
    EXPECT_EQ(prompt.Requests()[0].text, c.message);
    EXPECT_EQ(prompt.Requests()[0].caption, u"注意");
    EXPECT_FALSE(m_draw.HasFixedPanes());
  }
  // At the top with the cursor on row 0, column 3 only columns freeze; releasing goes back.
  m_draw.ResetView();
  m_draw.Render(0, 0, 1);
  QImage image = plat::MakeBackBuffer(1000, 700);
  plat::Canvas front(image);
  int fc = 0, fr = 0;
  EXPECT_EQ(m_draw.MoveCursorTo(front, 3, 0, &fc, &fr), 0);
  m_draw.ToggleFixedPanes(&ce, &re);
  EXPECT_EQ(ce, 3);
  EXPECT_EQ(re, 0);
  EXPECT_EQ(m_draw.GetFixedColStart(), 0);
  EXPECT_EQ(m_draw.GetFixedColEnd(), 3);
  EXPECT_EQ(m_draw.GetFixedRowEnd(), 0);
  EXPECT_EQ(m_draw.GetFixedColsWidth(), 192);
  m_draw.ToggleFixedPanes(&ce, &re);
  EXPECT_EQ(ce, 0);
  EXPECT_FALSE(m_draw.HasFixedPanes());
  EXPECT_EQ(m_draw.GetFirstCol(), 0);
}

TEST_F(Geometry, CursorMovesScrollOnlyWhenLeavingTheView) {
  MakeRows(100);
  m_draw.ResizeView(400, 200);  // 40 + 5 x 64 = 360 wide; rows 16..200: 11 rows in full
  m_draw.Render(0, 0, 1);
  ASSERT_EQ(m_draw.GetLastVisibleCol(), 4);
  ASSERT_EQ(m_draw.GetLastVisibleRow(), 10);
  QImage image = plat::MakeBackBuffer(500, 300);
  plat::Canvas front(image);
  int fc = -1, fr = -1;
  EXPECT_EQ(m_draw.MoveCursorTo(front, 4, 10, &fc, &fr), 0);
  EXPECT_EQ(fc, 0);
  EXPECT_EQ(fr, 0);
  // One row below the last full row: scrolled so that it becomes the bottom row.
  EXPECT_EQ(m_draw.MoveCursorTo(front, 4, 11, &fc, &fr), 1);
  EXPECT_EQ(fr, 1);
  EXPECT_EQ(m_draw.MoveCursorTo(front, 5, 11, &fc, &fr), 3);
  EXPECT_EQ(fc, 1);
  m_draw.Render(fc, fr, 1);
  EXPECT_EQ(m_draw.MoveCursorTo(front, 0, 0, &fc, &fr), 3);
  EXPECT_EQ(fc, 0);
  EXPECT_EQ(fr, 0);
}

TEST_F(Geometry, PageTargetsSkipHiddenRows) {
  MakeRows(100);
  m_draw.ResizeView(400, 200);
  m_draw.Render(0, 0, 1);
  // 16 + 16 n > 200 first at n = 12 (row 11): the page ends at row 10.
  EXPECT_EQ(m_draw.GetLastRowOfPage(0), 10);
  m_sheet.SetRecordHidden(10, true);
  EXPECT_EQ(m_draw.GetLastRowOfPage(0), 11);  // row 10 adds nothing, row 12 passes the bottom
  EXPECT_EQ(m_draw.GetLastColOfPage(0), 4);
  EXPECT_EQ(m_draw.GetScrollRowToShowAtBottom(30), 20);
  EXPECT_EQ(m_draw.GetFirstColToShowAtRight(9), 5);
}

TEST_F(Geometry, OperationRangeClampsOpenEndsToTheSheet) {
  MakeRows(20);
  int c1, r1, c2, r2;
  m_draw.SelectColumns(3, 1, 0, 0);
  m_draw.GetOperationRange(&c1, &r1, &c2, &r2);
  EXPECT_EQ(c1, 1);
  EXPECT_EQ(c2, 3);
  EXPECT_EQ(r1, 0);
  EXPECT_EQ(r2, 19);  // the last row, not one past it
  m_draw.SelectRows(4, 6, 0, 0);
  m_draw.GetOperationRange(&c1, &r1, &c2, &r2);
  EXPECT_EQ(c1, 0);
  EXPECT_EQ(c2, 99);  // the last column of the extent
  EXPECT_EQ(r1, 4);
  EXPECT_EQ(r2, 6);
  m_draw.SetSelection(2, kViewSelBlock, 2, 2, 2, 2);
  m_draw.GetOperationRange(&c1, &r1, &c2, &r2);
  EXPECT_EQ(m_draw.GetSelectionState(), 0);  // a single cell drops the selection
}

}  // namespace
