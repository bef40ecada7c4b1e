// Cell texts drawn from kept shapes must come out pixel for pixel as texts shaped afresh. A view
// keeping shapes and one that keeps none, both measuring with Qt, render the same cells; each
// render is repeated until the texts are drawn from their kept glyph runs, and again after the
// cells' font, a column's width or the zoom has changed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "kav_draw_fixture.h"

namespace {

CellFormat Aligned(uint8_t align, uint8_t font = 0) {
  CellFormat f = kBlankFormat;
  f.align = align;
  f.font = font;
  return f;
}

class TextShapesRender : public ::testing::Test {
 protected:
  struct View {
    CMyKavDraw draw;  // measures with Qt
    View(CMyDB* sheet, FakeCells* cells, CMyGlobal* global) {
      draw.SetSheet(0, sheet);
      draw.SetCellReader(cells);
      draw.SetGlobal(global);
      draw.CreateBackBuffer(900, 500, 0, 0, nullptr);
      draw.ResizeView(900, 400);
    }
  };

  void SetUp() override {
    for (int r = 0; r < 20; ++r) {
      m_sheet.OpenRecord(r);
      m_sheet.StoreRecord();
    }
    CellFont bold = *m_sheet.GetFont(0);
    bold.desc.lfWeight = 700;
    bold.desc.lfHeight = 16;
    bold.heightValue = 18;
    m_bold = uint8_t(m_sheet.FindOrAddFont(bold));
    CellFont underlined = *m_sheet.GetFont(0);
    underlined.desc.lfUnderline = 1;
    m_underlined = uint8_t(m_sheet.FindOrAddFont(underlined));
    SetRowHeight(3, 40);
    m_global.SetCalOn(1);
    m_kept = std::make_unique<View>(&m_sheet, &m_cells, &m_global);
    m_fresh = std::make_unique<View>(&m_sheet, &m_cells, &m_global);
    m_fresh->draw.SetTextShapes(nullptr);
  }
  void SetRowHeight(int row, int height) {
    m_sheet.OpenRecord(row);
    m_sheet.PutRowAttr(kRowAttrHeight, height);
    m_sheet.StoreRecord();
  }
  // The same text in cells of every alignment, a font of their own, an underlined font, with
  // lines broken by CR, running over empty neighbours, and clipped by a narrow cell.
  void Fill() {
    const char16_t* texts[] = {u"東京都千代田区丸の内", u"-48213.25", u"ｶﾀｶﾅ①㈱髙﨑", u"alpha beta", u"2019/07/04"};
    int row = 0;
    for (const char16_t* t : texts) {
      m_cells.texts[{0, row}] = t;
      m_cells.texts[{1, row}] = t;
      m_cells.formats[{1, row}] = Aligned(2);
      m_cells.texts[{2, row}] = t;
      m_cells.formats[{2, row}] = Aligned(3);
      m_cells.texts[{3, row}] = t;
      m_cells.formats[{3, row}] = Aligned(2, m_bold);
      m_cells.texts[{4, row}] = t;
      m_cells.formats[{4, row}] = Aligned(1, m_underlined);
      m_cells.texts[{6, row}] = std::u16string(t) + u"\r" + t + u"\r\n" + u"x";
      m_cells.formats[{6, row}] = Aligned(3);
      m_cells.texts[{8, row}] = t;  // runs on over the empty cells to its right
      ++row;
    }
  }
  // Both views render the cells until the kept view draws from runs; the kept view's back buffer
  // must equal the fresh one's each time.
  void ExpectSameRenders(const char* what) {
    for (int pass = 0; pass <= plat::TextShapes::kDrawsBeforeShaping; ++pass) {
      m_kept->draw.Render(0, 0, 1);
      m_fresh->draw.Render(0, 0, 1);
      EXPECT_TRUE(m_kept->draw.BackBuffer() == m_fresh->draw.BackBuffer()) << what << ", render " << pass + 1;
    }
  }

  CMyDB m_sheet;
  FakeCells m_cells;
  CMyGlobal m_global;
  uint8_t m_bold = 0;
  uint8_t m_underlined = 0;
  std::unique_ptr<View> m_kept, m_fresh;
};

TEST_F(TextShapesRender, KeptShapesPaintAsFreshOnesThroughChangesOfFontWidthAndZoom) {
  Fill();
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"as filled", [] {}},
      {"column 1 narrowed (right-aligned texts clipped)", [this] { m_sheet.SetColumnWidth(1, 30); }},
      {"column 2 widened", [this] { m_sheet.SetColumnWidth(2, 200); }},
      {"the bold cells in the default font", [this] {
         for (auto& [at, f] : m_cells.formats) {
           if (f.font == m_bold) f.font = 0;
         }
       }},
      {"the default cells bold", [this] {
         for (int r = 0; r < 5; ++r) m_cells.formats[{0, r}] = Aligned(1, m_bold);
       }},
      {"zoomed to 150", [this] {
         m_kept->draw.SetZoom(150);
         m_fresh->draw.SetZoom(150);
       }},
  };
  for (const auto& c : cases) {
    c.change();
    ExpectSameRenders(c.what);
  }
}

}  // namespace
