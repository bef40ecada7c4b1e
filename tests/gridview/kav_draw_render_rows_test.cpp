// Painting again only the row strips a cell change touched: the back buffer must come out pixel
// for pixel as a full render would paint it, while only the changed rows and their neighbours are
// drawn; a moved layout, frozen panes or a filter leave the work to a full render.
#include <functional>
#include <set>
#include <vector>

#include "kav_draw_fixture.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace {

// The texts a render drew (a text with line breaks line by line).
class TextRecorder : public plat::CanvasRecorder {
 public:
  void OnText(int, int, std::u16string_view text, const plat::Rect*, plat::ColorRef) override {
    texts.insert(std::u16string(text));
  }
  std::set<std::u16string> texts;
};

// The lines of the texts of rows first..last.
std::set<std::u16string> LinesOfRows(const FakeCells& cells, int first, int last) {
  std::set<std::u16string> lines;
  for (const auto& [at, text] : cells.texts) {
    if (at.second < first || at.second > last) continue;
    size_t i = 0;
    for (size_t cr; (cr = text.find(u'\r', i)) != std::u16string::npos; i = cr + 1) lines.insert(text.substr(i, cr - i));
    lines.insert(text.substr(i));
  }
  return lines;
}

CellFormat Borders(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom) {
  CellFormat f = kBlankFormat;
  f.border[0] = left;
  f.border[1] = top;
  f.border[2] = right;
  f.border[3] = bottom;
  return f;
}

class RenderRows : public KavDrawTest {
 protected:
  void SetUp() override {
    KavDrawTest::SetUp();
    MakeRows(60);
    m_sheet.OpenRecord(0);
    m_sheet.SetOpenCellFormat(9, 1);
    m_sheet.StoreRecord();
    Fill();
  }
  // Every row holds texts, so that a strip painted needlessly shows in the recorder.
  void Fill() {
    m_cells.texts.clear();
    m_cells.formats.clear();
    m_cells.filterActive = false;
    for (int r = 0; r < 60; ++r) {
      for (int c = 0; c < 12; c += 3) m_cells.texts[{c, r}] = u"r" + plat::Format("%d", r) + u"c" + plat::Format("%d", c);
    }
  }
  // The back buffer after a full render of the same state (the column header strip is kept).
  QImage FullRender() {
    m_draw.SetRenderRecorder(nullptr);
    m_draw.Render(m_draw.GetFirstCol(), m_draw.GetRowsScrolled(), 0);
    return m_draw.BackBuffer().copy();
  }

  TextRecorder m_rec;
};

TEST_F(RenderRows, RepaintsOnlyTheChangedStripsAndMatchesAFullRender) {
  struct Case {
    const char* what;
    int scrolled;  // rows scrolled before the change
    int row;       // the changed row
    std::function<void(FakeCells&)> before, change;
  };
  const auto none = [](FakeCells&) {};
  const Case cases[] = {
      {"a text of a middle row", 0, 10, none,
       [](FakeCells& c) { c.texts[{3, 10}] = u"changed"; }},
      {"a text running on over empty cells gets shorter", 0, 5,
       [](FakeCells& c) { c.texts[{1, 5}] = u"a long text running over two cells"; },
       [](FakeCells& c) { c.texts[{1, 5}] = u"short"; }},
      {"a bottom border shows on the next row's top edge", 0, 7, none,
       [](FakeCells& c) { c.formats[{4, 7}] = Borders(0, 0, 0, 3); }},
      {"the row above keeps its bottom border on the changed top edge", 0, 8,
       [](FakeCells& c) { c.formats[{4, 7}] = Borders(1, 0, 1, 2); },
       [](FakeCells& c) { c.formats[{4, 8}] = Borders(0, 1, 0, 0); c.texts[{4, 8}] = u"x"; }},
      {"a double top edge covers the last pixel row of the row above", 0, 8, none,
       [](FakeCells& c) { c.formats[{4, 8}] = Borders(0, 3, 3, 0); }},
      {"a double edge under the row below covers that row's last pixel row", 0, 10,
       [](FakeCells& c) { c.formats[{4, 11}] = Borders(0, 0, 0, 3); },
       [](FakeCells& c) { c.texts[{4, 10}] = u"y"; }},
      {"the row above spills a second line into the changed row", 0, 12,
       [](FakeCells& c) { c.texts[{2, 11}] = u"first\rsecond\rthird"; },
       [](FakeCells& c) { c.texts[{2, 12}] = u"over the spill"; }},
      {"the changed text itself has line breaks", 0, 20, none,
       [](FakeCells& c) { c.texts[{6, 20}] = u"one\rtwo\rthree"; }},
      {"the first shown row after a scroll", 30, 30, none,
       [](FakeCells& c) { c.texts[{0, 30}] = u"top"; }},
      {"the last shown row", 0, 36, none,
       [](FakeCells& c) { c.texts[{0, 36}] = u"bottom"; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Fill();
    k.before(m_cells);
    m_draw.Render(0, k.scrolled, 1);
    k.change(m_cells);
    m_rec = {};
    m_draw.SetRenderRecorder(&m_rec);
    ASSERT_TRUE(m_draw.RenderRows(k.row, k.row));
    const QImage partial = m_draw.BackBuffer().copy();
    // Drawn: the changed row and its two neighbours (the row above only for its borders).
    const std::set<std::u16string> allowed = LinesOfRows(m_cells, k.row - 1, k.row + 1);
    for (const auto& text : m_rec.texts) EXPECT_TRUE(allowed.count(text)) << plat::ToUtf8(text);
    EXPECT_TRUE(m_rec.texts.count(u"r" + plat::Format("%d", k.row) + u"c9"));
    EXPECT_TRUE(partial == FullRender());
  }
}

TEST_F(RenderRows, RowsOutOfViewPaintNothing) {
  m_draw.Render(0, 0, 1);
  const QImage before = m_draw.BackBuffer().copy();
  m_cells.texts[{0, 55}] = u"far below";
  m_draw.SetRenderRecorder(&m_rec);
  EXPECT_TRUE(m_draw.RenderRows(55, 55));
  EXPECT_TRUE(m_rec.texts.empty());
  EXPECT_TRUE(m_draw.BackBuffer() == before);
}

TEST_F(RenderRows, AMovedLayoutOrPanesOrAFilterNeedAFullRender) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a taller row above the change", [this] { SetRowHeight(3, 40); }},
      {"a wider column", [this] { m_sheet.SetColumnWidth(1, 100); }},
      {"another zoom", [this] { m_draw.SetZoom(150); }},
      {"a filter", [this] { m_cells.filterActive = true; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Fill();
    m_draw.Render(0, 0, 1);
    k.change();
    m_draw.SetRenderRecorder(&m_rec);
    m_rec = {};
    EXPECT_FALSE(m_draw.RenderRows(10, 10));
    EXPECT_TRUE(m_rec.texts.empty());
  }
  // Frozen panes: the full render itself keeps no layout to build on.
  Fill();
  m_draw.Render(0, 0, 1);
  QImage front = plat::MakeBackBuffer(1100, 700);
  {
    plat::Canvas dc(front);
    int firstCol = 0, rowsScrolled = 0;
    m_draw.MoveCursorTo(dc, 2, 3, &firstCol, &rowsScrolled);
  }
  int colEnd = 0, rowEnd = 0;
  m_draw.ToggleFixedPanes(&colEnd, &rowEnd);
  ASSERT_EQ(colEnd, 2);
  m_draw.Render(m_draw.GetFirstCol(), 0, 1);
  EXPECT_FALSE(m_draw.RenderRows(10, 10));
}

}  // namespace
