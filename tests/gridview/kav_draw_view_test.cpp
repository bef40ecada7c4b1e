// View state travelling with a sheet, and the cursor cell's layout for the cell editor.
#include "kav_draw_fixture.h"

namespace {

using ViewState = KavDrawTest;

// Sets every field, saves, restores into a second draw built on the same metrics and saves again.
// The whole-struct comparison also covers fields that are not checked one by one. Render(3, 7, 1)
// is what sets firstCol 3 and rowsScrolled 7.
TEST_F(ViewState, SavedStateRestoresEveryField) {
  MakeRows(50);
  m_draw.SetZoom(150);
  m_draw.Render(3, 7, 1);
  m_draw.SetSelection(2, kViewSelBlock, 4, 9, 6, 12);
  m_draw.SetGridKind(2);
  m_draw.SetBandRows(3);
  m_draw.SetBandColor(0x123456);
  m_draw.SetCellOverflow(0);
  m_draw.SetDataEndLine(4);
  m_draw.SetTabColor(5);
  SheetViewState saved;
  m_draw.SaveViewState(&saved);

  CMyKavDraw other(&m_metrics);
  other.RestoreViewState(saved);
  SheetViewState back;
  other.SaveViewState(&back);
  EXPECT_EQ(back.firstCol, 3);
  EXPECT_EQ(back.rowsScrolled, 7);
  EXPECT_EQ(back.zoom, 150);
  EXPECT_EQ(back.selKind, kViewSelBlock);
  EXPECT_EQ(back.endRow, 12);
  EXPECT_EQ(back.gridKind, 2);
  EXPECT_EQ(back.bandColor, 0x123456);
  EXPECT_EQ(back.cellOverflow, 0);
  EXPECT_EQ(back.dataEndLine, 4);
  EXPECT_EQ(back.tabColor, 5);
  EXPECT_TRUE(back == saved);
  EXPECT_EQ(other.GetSelectionKind(), kViewSelBlock);
  EXPECT_TRUE(other.HasRangeSelection());

  // A saved zoom of 0 must come back as 100.
  saved.zoom = 0;  // an older sheet
  other.RestoreViewState(saved);
  EXPECT_EQ(other.GetZoom(), 100);
}

// Ten rows, where column 5 is the last used one. A font of height value 30 is added, and row 2 is
// 60 high.
class EditLayoutTest : public KavDrawTest {
 protected:
  void SetUp() override {
    KavDrawTest::SetUp();
    MakeRows(10);
    m_sheet.OpenRecord(0);
    m_sheet.SetOpenCellFormat(5, 1);  // columns 0-5 are used
    m_sheet.StoreRecord();
    CellFont big{};
    big.desc.lfHeight = 28;
    big.heightValue = 30;
    big.widthValue = 14;
    m_bigFont = m_sheet.FindOrAddFont(big);
    SetRowHeight(2, 60);
  }
  int m_bigFont = 0;
};

// A right-aligned cell's room is limited to its own width. A left-aligned cell's room reaches out
// to 1000 across and 600 down from its top-left corner. For column 1, row 1 the layout lies at
// left 40 + 64 + 1 = 105 and top 16 + 16 = 32.
TEST_F(EditLayoutTest, RoomWidthFollowsAlignment) {
  m_draw.Render(0, 0, 1);
  CellFormat right = kBlankFormat;
  right.align = 2;
  m_cells.formats[{1, 1}] = right;
  m_cells.texts[{1, 1}] = u"12";
  m_cells.texts[{2, 1}] = u"abc";
  int fc, fr;
  // The front canvas is larger than the 1000 x 600 limit on room.
  QImage img = plat::MakeBackBuffer(1100, 700);
  plat::Canvas front(img);
  m_draw.MoveCursorTo(front, 1, 1, &fc, &fr);
  const EditLayout* l = m_draw.GetEditLayout();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->left, 40 + 64 + 1);
  EXPECT_EQ(l->top, 16 + 16);
  EXPECT_EQ(l->width, 64);
  EXPECT_EQ(l->height, 16);
  EXPECT_EQ(l->align, 2);
  EXPECT_EQ(l->roomWidth, l->width);
  EXPECT_EQ(std::u16string(l->text), u"12");
  m_draw.MoveCursorTo(front, 2, 1, &fc, &fr);
  l = m_draw.GetEditLayout();
  EXPECT_EQ(l->align, 1);
  // "abc" is left-aligned in the blank format, so its room runs on over its empty neighbours.
  EXPECT_EQ(l->roomWidth, 1000 - l->left);
  EXPECT_EQ(l->roomHeight, 600 - l->top);
}

// At zoom 150 the layout must carry its own zoomed copy of the cell's font, not whatever font
// painting left behind.
TEST_F(EditLayoutTest, VerticalAlignmentUsesTheLayoutsOwnZoomedFont) {
  m_draw.SetZoom(150);
  m_draw.Render(0, 0, 1);  // painting leaves font 0 in the painting slot
  CellFormat f = kBlankFormat;
  f.font = static_cast<uint8_t>(m_bigFont);
  const struct {
    uint8_t align;
    int top;
  } cases[] = {
      // row 2 at zoom 150: top 24 + trunc(32 x 1.5) = 72, 90 high; the big font zooms to
      // trunc((30 - 2) x 1.5 + 2) = 44
      {0x00, 72},
      {0x08, 72 + 44},  // bottom: 90 - 44 - 2
      {0x0C, 72 + 22},  // centre
  };
  int fc, fr;
  QImage img = plat::MakeBackBuffer(1100, 700);
  plat::Canvas front(img);
  // The cursor is moved only once. Each case then changes only the cell's format, so GetEditLayout
  // must reflect the format as it is at the time of the call.
  m_draw.MoveCursorTo(front, 0, 2, &fc, &fr);
  for (const auto& c : cases) {
    f.align = c.align;
    m_cells.formats[{0, 2}] = f;
    const EditLayout* l = m_draw.GetEditLayout();
    ASSERT_NE(l, nullptr);
    // The bottom case works out as 90 - 44 - 2 = 44 below the row top, so 116. The centre case is
    // half of that, 22, so 94.
    EXPECT_EQ(l->height, 90);
    EXPECT_EQ(l->top, c.top) << int(c.align);
    EXPECT_EQ(l->zoomedFont->heightValue, 44);
    EXPECT_EQ(l->font->heightValue, 30);
    EXPECT_EQ(l->zoom, 150);
  }
}

// Bands are 2 rows long and start at row 1. That makes rows 1-2 plain, 3-4 banded, 5-6 plain and 7
// banded, and only for columns 0-5, so column 6 of row 3 stays plain. A cell's own back colour
// then takes precedence over the band colour.
TEST_F(EditLayoutTest, BandedRowsHandTheBandColourToTheEditor) {
  m_draw.SetBandRows(2);
  m_draw.SetBandStartRow(1);
  m_draw.Render(0, 0, 1);
  int fc, fr;
  QImage img = plat::MakeBackBuffer(1100, 700);
  plat::Canvas front(img);
  const struct {
    int col, row;
    bool banded;
  } cases[] = {{0, 1, false}, {0, 3, true}, {5, 4, true}, {6, 3, false}, {0, 5, false}, {0, 7, true}};
  for (const auto& c : cases) {
    m_draw.MoveCursorTo(front, c.col, c.row, &fc, &fr);
    const EditLayout* l = m_draw.GetEditLayout();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->format->backColor == 0xF0FFF0, c.banded) << c.col << "," << c.row;
  }
  CellFormat own = kBlankFormat;
  own.colorFlags = kFormatOwnBackColor;
  own.backColor = 0x0000FF;
  m_cells.formats[{0, 3}] = own;
  m_draw.MoveCursorTo(front, 0, 3, &fc, &fr);
  EXPECT_EQ(m_draw.GetEditLayout()->format->backColor, 0x0000FF);
}

// Five rows are scrolled off. The lambda keeps the rest of the current state and changes only the
// cursor row to 2, which is above the first row shown.
TEST_F(EditLayoutTest, NoLayoutWhenTheCursorCellIsNotShown) {
  m_draw.Render(0, 5, 1);
  m_draw.RestoreViewState([&] {
    SheetViewState s;
    m_draw.SaveViewState(&s);
    s.cursorRow = 2;
    return s;
  }());
  EXPECT_EQ(m_draw.GetEditLayout(), nullptr);
}

}  // namespace
