// Rendering into the back buffer and presenting it on an offscreen front image: colours of the
// grid, headers and bands, text placement and clipping (through a recording canvas), texts that
// run on over empty cells, and exclusive-or marks that vanish when drawn twice.
#include <vector>

#include "kav_draw_fixture.h"

namespace {

struct TextCall {
  int x, y;
  std::u16string text;
  bool clipped;
  plat::Rect clip;
  plat::ColorRef colour;
};

class Recorder : public plat::CanvasRecorder {
 public:
  void OnText(int x, int y, std::u16string_view text, const plat::Rect* clip,
              plat::ColorRef colour) override {
    calls.push_back({x, y, std::u16string(text), clip != nullptr, clip ? *clip : plat::Rect{}, colour});
  }
  const TextCall* Find(std::u16string_view text) const {
    for (const auto& c : calls) {
      if (c.text == text) return &c;
    }
    return nullptr;
  }
  std::vector<TextCall> calls;
};

class Render : public KavDrawTest {
 protected:
  void SetUp() override {
    KavDrawTest::SetUp();
    m_draw.SetRenderRecorder(&m_rec);
    MakeRows(20);
    m_sheet.OpenRecord(0);
    m_sheet.SetOpenCellFormat(7, 1);  // columns 0-7 are used
    m_sheet.StoreRecord();
  }
  plat::ColorRef Back(int x, int y) const { return plat::ToColorRef(m_draw.BackBuffer().pixel(x, y)); }

  Recorder m_rec;
  QImage m_image = plat::MakeBackBuffer(1100, 700);
  plat::Canvas m_front{m_image};
};

TEST_F(Render, GridHeaderAndBandColours) {
  m_draw.SetBandRows(2);
  m_draw.SetBandStartRow(1);
  m_draw.Render(0, 0, 1);
  EXPECT_EQ(Back(5, 5), 0xC0C0C0u);    // column header
  EXPECT_EQ(Back(5, 40), 0xC0C0C0u);   // row header
  EXPECT_EQ(Back(40 + 64, 16 + 8), 0xDCDCC8u);  // grid line at the left edge of column 1
  const struct {
    int row;
    plat::ColorRef back;
  } rows[] = {{0, 0xFFFFFF}, {1, 0xFFFFFF}, {2, 0xFFFFFF}, {3, 0xF0FFF0}, {4, 0xF0FFF0},
              {5, 0xFFFFFF}, {7, 0xF0FFF0}, {19, 0xF0FFF0}, {20, 0xFFFFFF}, {27, 0xFFFFFF}};
  for (const auto& r : rows) {
    EXPECT_EQ(Back(60, 16 + 16 * r.row + 8), r.back) << r.row;
  }
  EXPECT_EQ(Back(40 + 64 * 8 + 20, 16 + 16 * 3 + 8), 0xFFFFFFu);  // right of the used columns
  m_draw.SetGridKind(2);
  m_draw.Render(0, 0, 1);
  EXPECT_EQ(Back(40 + 64, 16 + 8), 0xF5F5F5u);
}

TEST_F(Render, TextPositionsAndClipping) {
  CellFormat right = kBlankFormat;
  right.align = 2;
  CellFormat centre = kBlankFormat;
  centre.align = 3;
  CellFormat bottom = kBlankFormat;
  bottom.align = 1 | 8;
  m_cells.formats[{1, 0}] = right;
  m_cells.texts[{1, 0}] = u"123456789012";
  m_cells.formats[{2, 0}] = centre;
  m_cells.texts[{2, 0}] = u"ab";
  m_cells.formats[{3, 0}] = right;
  m_cells.texts[{3, 0}] = u"ab\rcd";
  m_cells.formats[{4, 0}] = bottom;
  m_cells.texts[{4, 0}] = u"x";
  SetRowHeight(0, 30);
  m_draw.Render(0, 0, 1);
  // Right-aligned: right-justified against right - 4 and clipped there (a painted cell runs
  // to the next cell's left edge).
  const TextCall* t = m_rec.Find(u"123456789012");
  ASSERT_NE(t, nullptr);
  const int left1 = 40 + 64, right1 = left1 + 64;
  EXPECT_EQ(t->x, right1 - 4 - 72);
  EXPECT_EQ(t->y, 16 + 3);
  ASSERT_TRUE(t->clipped);
  EXPECT_EQ(t->clip.left, left1);
  EXPECT_EQ(t->clip.right, right1 - 4);
  EXPECT_EQ(t->clip.bottom, 16 + 30 - 1);
  // Centred in (left, right - 1).
  t = m_rec.Find(u"ab");
  ASSERT_NE(t, nullptr);
  const int left2 = 40 + 128;
  EXPECT_EQ(t->x, left2 + (64 - 1 - 12) / 2);
  EXPECT_TRUE(t->clipped);
  // A line break puts every line at the top-left, whatever the alignment.
  std::vector<const TextCall*> lines;
  for (const auto& c : m_rec.calls) {
    if (c.text == u"cd" || (c.text == u"ab" && c.x == 40 + 192 + 3)) lines.push_back(&c);
  }
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->y, 16 + 3);
  EXPECT_EQ(lines[1]->x, 40 + 192 + 3);
  EXPECT_EQ(lines[1]->y, 16 + 3 + 14);  // the font's height value
  EXPECT_FALSE(lines[1]->clipped);
  // Bottom alignment of a single line.
  t = m_rec.Find(u"x");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->y, 16 + 3 + (30 - 14 - 2));
}

TEST_F(Render, TextRunsOnOverEmptyCellsWithoutGridLines) {
  for (int c = 0; c < 5; ++c) m_sheet.SetColumnWidth(c, 30);
  CellFormat white = kBlankFormat;
  white.textColor = 0xFFFFFF;  // invisible text, so only lines are seen
  m_cells.formats[{0, 1}] = white;
  m_cells.texts[{0, 1}] = u"abcdefghij";  // 60 wide: reaches 40 + 63 = 103
  const int y = 16 + 16 + 8;
  m_draw.Render(0, 0, 1);
  EXPECT_EQ(Back(70, y), 0xFFFFFFu);
  EXPECT_EQ(Back(100, y), 0xFFFFFFu);
  EXPECT_EQ(Back(130, y), 0xDCDCC8u);  // the first edge past the text
  EXPECT_EQ(Back(70, y + 16), 0xDCDCC8u);  // the row below has its lines
  const TextCall* t = m_rec.Find(u"abcdefghij");
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->clipped);
  m_draw.SetCellOverflow(0);
  m_draw.Render(0, 0, 1);
  EXPECT_EQ(Back(70, y), 0xDCDCC8u);
}

TEST_F(Render, BordersFormulaMarkAndReturnMarks) {
  CellFormat thick = kBlankFormat;
  thick.border[3] = 3;
  m_cells.formats[{1, 2}] = thick;
  m_cells.texts[{2, 2}] = u"=C:SUM";
  m_cells.functions[{2, 2}] = 1;
  m_global.SetFormulaMark(1);
  m_draw.Render(0, 0, 1);
  const int top3 = 16 + 16 * 3;
  // The thick bottom border of (1, 2) is the top edge of (1, 3), from one pixel left of the cell.
  EXPECT_EQ(Back(40 + 64 - 1, top3), 0u);
  EXPECT_EQ(Back(40 + 64 + 30, top3), 0u);
  const int left2 = 40 + 128, top2 = 16 + 32;
  EXPECT_EQ(Back(left2 + 2, top2 + 2), 0x00AA00u);
  m_global.SetFormulaMark(0);
  m_draw.Render(0, 0, 1);
  EXPECT_EQ(Back(left2 + 2, top2 + 2), 0xFFFFFFu);
}

TEST_F(Render, RowHeaderWidensWithTheFirstRowNumber) {
  m_draw.Render(0, 0, 1);
  EXPECT_EQ(m_draw.GetRowHeaderWidth(), 40);
  EXPECT_NE(m_rec.Find(u"1"), nullptr);
  m_sheet.OpenRecord(100020);
  m_sheet.StoreRecord();
  m_draw.Render(0, 100000, 1);  // "10000099": 8 x 6 + 6
  EXPECT_EQ(m_draw.GetRowHeaderWidth(), 54);
  EXPECT_NE(m_rec.Find(u"100001"), nullptr);
}

TEST_F(Render, FilteredSheetMarksNumbersAndHeaderRow) {
  m_cells.filterActive = true;
  m_cells.filterStartRow = 3;
  m_cells.filterColumn = 1;
  m_draw.Render(0, 0, 1);
  int rowNumbers = 0;
  for (const auto& c : m_rec.calls) {
    if (c.x < 40 && c.text == u"5") {
      EXPECT_EQ(c.colour, 0xFF0000u);
      ++rowNumbers;
    }
  }
  EXPECT_EQ(rowNumbers, 1);
  // Funnel in the header of column 1: its top bar at (R - 10 .. R - 5, B - 9).
  const int r = 40 + 128 + 1 - 1, b = 16;
  EXPECT_EQ(Back(r - 8, b - 9), 0xFA4646u);
  // Dotted line under the filter header row (row 2): y = 16 + 48.
  bool dotted = false;
  for (int x = 60; x < 80; ++x) dotted |= Back(x, 16 + 48) == 0xB40000u;
  EXPECT_TRUE(dotted);
}

TEST_F(Render, PresentCopiesStripsAndGreysPastTheExtent) {
  m_draw.ResizeView(400, 300);
  m_draw.SetDataEndLine(3);
  m_draw.Render(0, 0, 1);
  m_draw.Present(m_front);
  EXPECT_EQ(plat::ToColorRef(m_image.pixel(60, 40)), 0xFFFFFFu);
  EXPECT_EQ(plat::ToColorRef(m_image.pixel(5, 5)), 0xC0C0C0u);
  // Data-end line under row 19; the last used column lies right of the view, so the line runs
  // across the whole view.
  m_draw.Render(0, 10, 1);
  m_draw.Present(m_front);
  const int y = 16 + 16 * 10 + 1;  // under row 19, shown as the tenth strip
  EXPECT_EQ(plat::ToColorRef(m_image.pixel(20, y)), 0x32FF32u);
}

TEST_F(Render, ExclusiveOrMarksDrawnTwiceRestoreTheImage) {
  m_cells.texts[{1, 1}] = u"text";
  m_draw.SetCursorLine(1);
  m_draw.Render(0, 0, 1);
  m_draw.Present(m_front);
  const QImage withCursor = m_image.copy();
  m_draw.ShowCursor(m_front, 0);
  EXPECT_NE(m_image, withCursor);
  m_draw.ShowCursor(m_front, 1);
  EXPECT_EQ(m_image, withCursor);

  int fc, fr;
  EXPECT_EQ(m_draw.MoveCursorTo(m_front, 3, 4, &fc, &fr), 0);  // erased at the old cell
  EXPECT_NE(m_image, withCursor);
  EXPECT_EQ(m_draw.MoveCursorTo(m_front, 0, 0, &fc, &fr), 0);
  EXPECT_EQ(m_image, withCursor);

  const struct {
    int kind, c1, r1, c2, r2;
  } selections[] = {{kViewSelBlock, 1, 1, 3, 4}, {kViewSelColumns, 2, -1, 3, -2},
                    {kViewSelRows, -1, 2, -2, 5}, {kViewSelSheet, 0, 0, 0, 0}};
  for (const auto& s : selections) {
    m_draw.SetSelection(2, s.kind, s.c1, s.r1, s.c2, s.r2);
    EXPECT_EQ(m_draw.InvertSelection(m_front, s.c1, s.r1, s.c2, s.r2), 0) << s.kind;
    EXPECT_NE(m_image, withCursor) << s.kind;
    m_draw.InvertSelection(m_front, s.c1, s.r1, s.c2, s.r2);
    EXPECT_EQ(m_image, withCursor) << s.kind;
  }
  m_draw.SetSelection(0, 0, 0, 0, 0, 0);

  m_draw.SetMouseMode(3, 104, 104);
  EXPECT_EQ(m_draw.DrawColumnGuide(m_front, 104, 0), -1);  // not right of the start
  EXPECT_EQ(m_draw.DrawColumnGuide(m_front, 150, 0), 0);
  EXPECT_EQ(m_draw.DrawColumnGuide(m_front, 180, 1), 0);
  EXPECT_EQ(m_draw.DrawColumnGuide(m_front, 180, 0), 0);  // the same place again erases
  EXPECT_EQ(m_image, withCursor);
  m_draw.SetMouseMode(5, 32, 32);
  EXPECT_EQ(m_draw.DrawRowGuide(m_front, 42, 0), -1);  // within 10 of the row's top
  EXPECT_EQ(m_draw.DrawRowGuide(m_front, 43, 0), 0);
  EXPECT_EQ(m_draw.DrawRowGuide(m_front, 43, 0), 0);
  EXPECT_EQ(m_image, withCursor);
}

TEST_F(Render, FindEmphasisFollowsTheFindState) {
  m_draw.Render(0, 0, 1);
  m_draw.Present(m_front);
  const QImage plain = m_image.copy();  // the cursor drawn
  m_draw.ShowCursor(m_front, 0);
  const QImage none = m_image.copy();
  m_global.SetFindCursorKind(1);
  m_global.SetFindState(1);  // a match was just found: this draw only advances the state
  m_draw.ShowCursor(m_front, 1);
  EXPECT_EQ(m_global.GetFindState(), 2);
  EXPECT_EQ(m_image, plain);
  m_global.SetFindState(0);
  m_draw.ShowCursor(m_front, 0);
  EXPECT_EQ(m_image, none);
  m_global.SetFindState(2);
  m_draw.ShowCursor(m_front, 1);  // with the 5-pixel frame four pixels outside the cell
  EXPECT_EQ(plat::ToColorRef(m_image.pixel(35, 24)) ^ plat::ToColorRef(plain.pixel(35, 24)), 0x5AFF5Au);
  m_draw.ShowCursor(m_front, 0);
  EXPECT_EQ(m_image, none);
}

TEST_F(Render, CopyFrameIsAnExclusiveOrFrame) {
  m_draw.Render(0, 0, 1);
  m_draw.Present(m_front);
  const QImage without = m_image.copy();
  m_cells.copyKind = kSelBlock;
  const int c[4] = {1, 1, 2, 3};
  std::copy(c, c + 4, m_cells.copy);
  m_draw.Present(m_front);
  EXPECT_NE(m_image, without);
  m_cells.copyKind = -1;
  m_draw.Present(m_front);
  EXPECT_EQ(m_image, without);
}

TEST_F(Render, SelectionSumOfOneColumn) {
  m_cells.texts[{2, 1}] = u"1.5";
  m_cells.texts[{2, 2}] = u"abc";
  m_cells.texts[{2, 3}] = u"4";
  m_cells.texts[{2, 4}] = u"100";
  m_sheet.SetRecordHidden(4, true);
  m_draw.SetSelection(2, kViewSelBlock, 2, 1, 2, 4);
  EXPECT_EQ(m_draw.UpdateSelectionSum(), 3);
  EXPECT_TRUE(m_draw.HasSelectionSum());
  EXPECT_DOUBLE_EQ(m_draw.GetSelectionSum(), 5.5);
  EXPECT_EQ(m_draw.UpdateSelectionSum(), 0);  // cached
  m_draw.SetSelection(2, kViewSelBlock, 1, 1, 2, 4);
  EXPECT_EQ(m_draw.UpdateSelectionSum(), 0);
  EXPECT_FALSE(m_draw.HasSelectionSum());
}

}  // namespace

namespace {

TEST(RenderSheetCells, TextsComeThroughTheSheetsReadCursor) {
  CMyDB sheet;
  for (int r = 0; r < 5; ++r) {
    sheet.OpenRecord(r);
    sheet.StoreRecord();
  }
  ASSERT_EQ(sheet.SetCellText(2, 1, u"left", 0), 0);
  ASSERT_EQ(sheet.SetCellText(3, 1, u"42", 0), 0);
  FixedMetrics metrics;
  CMyKavDraw draw(&metrics);
  draw.SetSheet(0, &sheet);
  draw.CreateBackBuffer(800, 600, 0, 0, nullptr);
  draw.ResizeView(800, 600);
  Recorder rec;
  draw.SetRenderRecorder(&rec);
  draw.Render(0, 0, 1);
  const TextCall* t = rec.Find(u"left");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->x, 40 + 128 + 3);
  EXPECT_EQ(t->y, 16 + 16 + 3);
  t = rec.Find(u"42");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->x, 40 + 256 - 4 - 12);  // a number stands on the right
}

}  // namespace
