// The format palette of the book window, driven by mouse clicks on its cells: formats, borders,
// colours, fonts and decimals of the selected cells, each undone in one step; the line style and
// its marks; collapsing and expanding the panel; and its painted swatches.
#include <QLabel>
#include <QPainter>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabBar>
#include <functional>

#include "book_window_cmds_fixture.h"
#include "core/global.h"
#include "gridview/kav_draw.h"
#include "mainwin/book_window/tool_palette.h"
#include "palette_fixture.h"
#include "platform/ui/font_desc.h"

namespace mainwin_test {
namespace {

// Fixture over BookWindowCmds whose helpers press palette cells by column and row and read cell
// formats back from the book, so each test reads as a list of presses and checks.
class Palette : public BookWindowCmds {
 protected:
  ToolPalette* Box() { return m_form->ToolPaletteBox(); }
  // Cells are addressed by palette column and row, not by pixels, so the tests do not depend on
  // the cell size.
  void Press(int col, int row) { PressPaletteCell(m_form, col, row); }
  CellFormat FormatAt(int c, int r) { return FormatOfCell(Db(), c, r); }
  // Copies the four border slots in the order the format holds them, so EXPECT_EQ compares all
  // four at once and prints them on failure.
  std::vector<int> Borders(int c, int r) {
    const CellFormat f = FormatAt(c, r);
    return {f.border[0], f.border[1], f.border[2], f.border[3]};
  }
  // Texts in A1:B2 and the block selected.
  void SelectBlock() {
    // The same text goes into each cell of A1:B2. The cursor then moves to A1 and a block from
    // (0,0) to (1,1) is selected, so a press applies to all four cells.
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) Put(c, r, u"1.25");
    m_form->MoveCursor(0, 0);
    m_form->Grid()->View().SetSelection(2, kViewSelBlock, 0, 0, 1, 1);
  }
  // Compares whole CellFormat records byte for byte, padding included, so an undo must restore
  // every field and not only the one a case checks.
  static std::vector<uint8_t> Bytes(const CellFormat& f) {
    const auto* p = reinterpret_cast<const uint8_t*>(&f);
    return {p, p + sizeof f};
  }
};

// For each case the test presses one cell on the selected block, checks the corners A1 and B2,
// then undoes once.
TEST_F(Palette, CellsFormatTheSelectionAndEachIsUndoneInOneStep) {
  struct Case {
    int col, row;
    // Runs on a format read back after the press and checks only the field that cell sets.
    std::function<void(const CellFormat&)> check;
  } cases[] = {
      {1, 2, [](const CellFormat& f) { EXPECT_EQ(f.flags2 & kFormatThousands, 1); }},
      {0, 3, [](const CellFormat& f) { EXPECT_EQ(f.displayType, 30); }},
      {1, 3, [](const CellFormat& f) { EXPECT_EQ(f.displayType, 52); }},
      {0, 4, [](const CellFormat& f) { EXPECT_EQ(f.align & 3, 1); }},
      {1, 4, [](const CellFormat& f) { EXPECT_EQ(f.align & 3, 3); }},
      {2, 4, [](const CellFormat& f) { EXPECT_EQ(f.align & 3, 2); }},
      {0, 5, [](const CellFormat& f) { EXPECT_EQ(f.align & 12, 4); }},
      {1, 5, [](const CellFormat& f) { EXPECT_EQ(f.align & 12, 12); }},
      {2, 5, [](const CellFormat& f) { EXPECT_EQ(f.align & 12, 8); }},
      {0, 9, [](const CellFormat& f) { EXPECT_EQ(std::vector<int>(f.border, f.border + 4), (std::vector<int>{1, 1, 1, 1})); }},
      {0, 12, [](const CellFormat& f) { EXPECT_EQ(f.backColor, 0xFFFFFF); EXPECT_TRUE(f.colorFlags & kFormatOwnBackColor); }},
      {1, 11, [](const CellFormat& f) { EXPECT_EQ(f.backColor, 0x241CED); }},
      {3, 14, [](const CellFormat& f) { EXPECT_EQ(f.backColor, 0xC1F9EB); }},
      {0, 17, [](const CellFormat& f) { EXPECT_EQ(f.textColor, 0x150088); EXPECT_TRUE(f.colorFlags & kFormatOwnTextColor); }},
      {3, 17, [](const CellFormat& f) { EXPECT_EQ(f.textColor, 0xFFFFFF); }},
  };
  SelectBlock();
  const std::vector<uint8_t> plain = Bytes(FormatAt(1, 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.col);
    m_form->SetModifiedMark(0);
    Press(c.col, c.row);
    EXPECT_EQ(m_form->StatusText(2), QStringLiteral("変更あり"));
    c.check(FormatAt(0, 0));
    c.check(FormatAt(1, 1));
    // A single Undo must bring both corners back byte for byte; a press recorded as several undo
    // steps would leave part of its change and fail here.
    Undo();
    EXPECT_EQ(Bytes(FormatAt(1, 1)), plain);
    EXPECT_EQ(Bytes(FormatAt(0, 0)), plain);
  }
  EXPECT_TRUE(Texts().empty());
}

// Two colour presses set own colours; the presses in column 0 of the same rows must then drop both
// own-colour flags, and the back colour must fall back to the book's default format.
TEST_F(Palette, DefaultColoursComeBackFromTheirCells) {
  SelectBlock();
  Press(1, 11);
  Press(1, 16);
  Press(0, 11);
  Press(0, 16);
  const CellFormat f = FormatAt(1, 1);
  EXPECT_FALSE(f.colorFlags & kFormatOwnBackColor);
  EXPECT_FALSE(f.colorFlags & kFormatOwnTextColor);
  EXPECT_EQ(f.backColor, Db().GetDefaultFormat().backColor);
}

// Cell (2,2) adds one decimal place per press, starting from the plain format: four presses give
// type 21 with 4 places, the fifth gives 5.
TEST_F(Palette, DecimalPlacesStopAtFiveAndAtZero) {
  Put(0, 0, u"2");
  m_form->MoveCursor(0, 0);
  for (int i = 0; i < 4; ++i) Press(2, 2);
  EXPECT_EQ(FormatAt(0, 0).displayType, 21);
  EXPECT_EQ(FormatAt(0, 0).displayParam, 4);
  Press(2, 2);
  EXPECT_EQ(FormatAt(0, 0).displayParam, 5);
  // The sixth press finds 5 already set; the status stays empty, so a press at the limit changes
  // nothing and is not recorded as an undo step.
  m_form->SetModifiedMark(0);
  Press(2, 2);
  EXPECT_EQ(FormatAt(0, 0).displayParam, 5);
  EXPECT_EQ(m_form->StatusText(2), QString());
  // One undo takes back one step of the five.
  Undo();
  // Undo returns to 4, which shows that it took back the fifth press and not the refused sixth.
  EXPECT_EQ(FormatAt(0, 0).displayParam, 4);
  // Cell (3,2) removes one place per press: four presses from 4 reach 0, a fifth stays at 0, and
  // the type stays 21 until cell (0,2) resets it to 0.
  for (int i = 0; i < 4; ++i) Press(3, 2);
  EXPECT_EQ(FormatAt(0, 0).displayParam, 0);
  Press(3, 2);
  EXPECT_EQ(FormatAt(0, 0).displayParam, 0);
  EXPECT_EQ(FormatAt(0, 0).displayType, 21);
  Press(0, 2);
  EXPECT_EQ(FormatAt(0, 0).displayType, 0);
}

// Row 8 holds one edge cell per border slot of the cursor cell. Pressing the same cell as the last
// palette press clears that edge; a press after any other action sets it.
TEST_F(Palette, EdgeCellsToggleAndFollowTheLineStyle) {
  Put(0, 0, u"a");
  m_form->MoveCursor(0, 0);
  Press(0, 8);
  EXPECT_EQ(Borders(0, 0), (std::vector<int>{1, 0, 0, 0}));
  Press(0, 8);
  EXPECT_EQ(Borders(0, 0), (std::vector<int>{0, 0, 0, 0}));
  // Another cell between two presses of the same edge sets it both times.
  Press(0, 8);
  Press(1, 8);
  Press(0, 8);
  EXPECT_EQ(Borders(0, 0), (std::vector<int>{1, 1, 0, 0}));
  // Thick: mark B shows, the bottom and right edges take style 3.
  EXPECT_FALSE(Box()->MarkA()->isHidden());
  // Cell (1,7) switches the style to 3, and the mark moves from A to B. Edges set from now on take
  // 3, while slots set earlier keep 1.
  Press(1, 7);
  EXPECT_EQ(m_form->GetLineStyle(), 3);
  EXPECT_TRUE(Box()->MarkA()->isHidden());
  EXPECT_FALSE(Box()->MarkB()->isHidden());
  Press(2, 8);
  Press(3, 8);
  EXPECT_EQ(Borders(0, 0), (std::vector<int>{1, 1, 3, 3}));
  // The right edge pressed again at once comes off.
  Press(3, 8);
  EXPECT_EQ(Borders(0, 0), (std::vector<int>{1, 1, 0, 3}));
  Press(0, 7);
  // Cell (3,9) clears all four slots, whatever style each held.
  Press(3, 9);
  EXPECT_EQ(Borders(0, 0), (std::vector<int>{0, 0, 0, 0}));
  // A press on the grid between two presses of the same edge: it is set both times.
  Press(0, 8);
  // A grid click at (60,30) counts as another action between the two edge presses. MoveCursor then
  // puts the cursor back on A1, so the second (0,8) sets the edge again.
  m_form->FormMouseDown(Qt::LeftButton, 0, 60, 30, false);
  m_form->FormMouseUp(Qt::LeftButton, 0, 60, 30);
  m_form->MoveCursor(0, 0);
  Press(0, 8);
  EXPECT_EQ(Borders(0, 0), (std::vector<int>{1, 0, 0, 0}));
}

// Sixty filled rows make the sheet scroll. With the pointer moved over the palette widget, a wheel
// step must leave the row bar alone; once FormMouseMove puts the pointer over the grid, the same
// step moves the bar by one.
TEST_F(Palette, WheelDoesNothingOverThePalette) {
  for (int r = 0; r < 60; ++r) Put(0, r, u"x");
  m_form->MoveCursor(0, 0);
  m_form->UpdateScrollRanges();
  const int before = m_form->RowBar()->value();
  QMouseEvent move(QEvent::MouseMove, QPointF(30, 30), QPointF(30, 30), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Box(), &move);
  m_form->FormMouseWheelDown();
  EXPECT_EQ(m_form->RowBar()->value(), before);
  m_form->FormMouseMove(0, 50, 50);
  m_form->FormMouseWheelDown();
  EXPECT_EQ(m_form->RowBar()->value(), before + 1);
}

// Cell (0,9) gives every cell all four borders at 1, and (1,7) picks style 3. (1,9) then draws the
// outline at 3 on the block's outer edges: A1's slots 0 and 1, B2's slots 2 and 3. The inner edges
// keep 1.
TEST_F(Palette, OutlineKeepsOrClearsInnerBorders) {
  SelectBlock();
  Press(0, 9);
  Press(1, 7);
  Press(1, 9);
  // Outline in thick, the inner thin borders kept.
  EXPECT_EQ(Borders(0, 0), (std::vector<int>{3, 3, 1, 1}));
  EXPECT_EQ(Borders(1, 1), (std::vector<int>{1, 1, 3, 3}));
  // Undo removes only the outline. (2,9) outlines the block again and also clears the inner edges,
  // which become 0.
  Undo();
  Press(2, 9);
  EXPECT_EQ(Borders(0, 0), (std::vector<int>{3, 3, 0, 0}));
  EXPECT_EQ(Borders(1, 1), (std::vector<int>{0, 0, 3, 3}));
}

TEST_F(Palette, ColourAndFontDialogsApplyOnlyWhenConfirmed) {
  SelectBlock();
  bool confirm = false;
  // The chooser always writes 0x336699 into the colour and returns confirm, so only the return
  // value can decide whether the palette applies the colour.
  Box()->SetColorChooser([&confirm](int32_t& colour) {
    colour = 0x336699;
    return confirm;
  });
  Press(2, 10);
  // The colour variable was written, but the chooser returned false, so no own back colour may
  // appear.
  EXPECT_FALSE(FormatAt(0, 0).colorFlags & kFormatOwnBackColor);
  confirm = true;
  Press(2, 10);
  EXPECT_EQ(FormatAt(0, 0).backColor, 0x336699);
  // Cell (2,15) goes through the same chooser but sets the text colour, checked on B2 of the
  // block.
  Press(2, 15);
  EXPECT_EQ(FormatAt(1, 1).textColor, 0x336699);
  // Stands in for the font dialog: it always confirms and answers a family and a 13-point size.
  plat::SetFontAnswer([](QFont& font, uint32_t*) {
    font.setFamily(QStringLiteral("Noto Sans CJK JP"));
    font.setPointSize(13);
    return true;
  });
  Press(3, 15);
  // The format holds only a font index, which Db().GetFont resolves to the stored font record.
  const CellFont* font = Db().GetFont(FormatAt(1, 1).font);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(std::u16string(font->desc.Face()), u"Noto Sans CJK JP");
  EXPECT_EQ(font->desc.lfHeight, -17);  // 13 points
}

// Clicking the strip at (5,5) collapses the panel to 12 pixels and hides the palette. The grid
// then takes the palette width plus 2, less the 12 kept: a grid of width w becomes w + kWidth -
// 10. Its back buffer must still exist after that resize.
TEST_F(Palette, PanelCollapsesExpandsAndIsRememberedOverARestart) {
  QWidget* panel = m_form->findChild<QWidget*>(QStringLiteral("pan_Tool"));
  QWidget* strip = m_form->findChild<QWidget*>(QStringLiteral("img_ToolBt"));
  QWidget* grid = m_form->findChild<QWidget*>(QStringLiteral("pai_Grid"));
  ASSERT_TRUE(panel && strip && grid);
  const int gridWidth = grid->width();
  QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_FALSE(m_form->IsToolPanelShown());
  EXPECT_EQ(panel->width(), 12);
  EXPECT_TRUE(Box()->isHidden());
  EXPECT_EQ(grid->width(), gridWidth + ToolPalette::kWidth + 2 - 12);
  EXPECT_EQ(m_form->Grid()->BackBuffer().isNull(), false);
  // A click inside the collapsed panel at (5,100) expands it and gives the grid its first width
  // back.
  QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(5, 100));
  EXPECT_TRUE(m_form->IsToolPanelShown());
  EXPECT_EQ(grid->width(), gridWidth);
  // The user key "書式設定バー表示切替" collapses it too; closing remembers that.
  m_main->Global()->SetUserKey(0, 1, false);
  Key(Qt::Key_1, Qt::ControlModifier);
  EXPECT_FALSE(m_form->IsToolPanelShown());
  // close must succeed for the collapsed state to be kept; Restart builds a new window, which must
  // open collapsed with the palette hidden.
  EXPECT_TRUE(m_form->close());
  Restart();
  ASSERT_NE(m_form, nullptr);
  EXPECT_FALSE(m_form->IsToolPanelShown());
  EXPECT_TRUE(m_form->ToolPaletteBox()->isHidden());
}

TEST_F(Palette, StripNavigatesSheetsAndTheSwitchChangesThePalette) {
  // Two new sheets make three tabs with index 2 current; the strip clicks at x 40 and x 25 then go
  // to index 0 and back to 2.
  m_form->mnusTabNewClick();
  m_form->mnusTabNewClick();
  ASSERT_EQ(m_form->Tabs()->currentIndex(), 2);
  QWidget* strip = m_form->findChild<QWidget*>(QStringLiteral("img_ToolBt"));
  QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(40, 5));
  EXPECT_EQ(m_form->Tabs()->currentIndex(), 0);
  QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(25, 5));
  EXPECT_EQ(m_form->Tabs()->currentIndex(), 2);
  // The switch row: columns 2-3 the object palette, 0-1 back to the format palette.
  Press(3, 0);
  EXPECT_EQ(Box()->GetMode(), ToolPalette::kObjectMode);
  Press(1, 0);
  EXPECT_EQ(Box()->GetMode(), ToolPalette::kFormatMode);
}

// The line-style mark belongs to the format palette of an open panel: switching palettes and
// collapsing and expanding the panel take it away and bring it back.
TEST_F(Palette, LineStyleMarkShowsOnlyOnTheOpenFormatPalette) {
  // Each step acts on the state the previous step left and then checks mark A. Mark B stays hidden
  // throughout, because the line style never leaves its starting value.
  QWidget* strip = m_form->findChild<QWidget*>(QStringLiteral("img_ToolBt"));
  QWidget* panel = m_form->findChild<QWidget*>(QStringLiteral("pan_Tool"));
  ASSERT_TRUE(strip && panel);
  // Uses the same strip and panel points as the collapse test above.
  const auto collapse = [&] { QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); };
  const auto expand = [&] { QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(5, 100)); };
  struct Step {
    const char* what;
    std::function<void()> act;
    bool markShown;
  } steps[] = {
      {"format palette at start", [] {}, true},
      {"object palette", [&] { Press(3, 0); }, false},
      {"object palette collapsed", collapse, false},
      {"object palette expanded", expand, false},
      {"back to the format palette", [&] { Press(0, 0); }, true},
      {"format palette collapsed", collapse, false},
      {"format palette expanded", expand, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(!Box()->MarkA()->isHidden(), step.markShown);
    EXPECT_TRUE(Box()->MarkB()->isHidden());
  }
}

TEST_F(Palette, PictureShowsTheSwatchesInTheirCells) {
  // Renders the palette into an image. centre samples 10 pixels in from each cell's top-left
  // corner. A swatch paints its format value with the bytes reversed: 0x241CED at (1,11) shows as
  // (ED,1C,24), and 0xC1F9EB at (3,14) as (EB,F9,C1).
  QImage image(Box()->size(), QImage::Format_RGB32);
  Box()->render(&image);
  auto centre = [&](int col, int row) {
    return image.pixelColor(col * ToolPalette::kCell + 10, row * ToolPalette::kCell + 10);
  };
  EXPECT_EQ(centre(1, 11), QColor(0xED, 0x1C, 0x24));
  EXPECT_EQ(centre(3, 14), QColor(0xEB, 0xF9, 0xC1));
  EXPECT_EQ(centre(3, 11), QColor(0x53, 0xB5, 0xDF));
  EXPECT_EQ(centre(2, 12), QColor(0xF4, 0xBE, 0x6C));
}

// The card palette's print-preview cell (row 6, column 3) works, so it must be seen: a raised
// face with a picture, where the empty cells beside it show only the panel.
TEST(CardPalettePicture, PreviewCellIsDrawn) {
  QImage image(ToolPalette::kWidth, ToolPalette::kCardHeight, QImage::Format_RGB32);
  const QColor ground(0x11, 0x22, 0x33);
  // Any pixel that differs from this ground colour afterwards was painted by PaintCardPicture.
  image.fill(ground);
  {
    // The painter is scoped so that it finishes before the pixels are read.
    QPainter p(&image);
    ToolPalette::PaintCardPicture(p);
  }
  // Counts the pixels of one kCell by kCell cell at (col, row) that differ from the ground colour.
  auto inked = [&](int col, int row) {
    int changed = 0;
    for (int y = 0; y < ToolPalette::kCell; ++y)
      for (int x = 0; x < ToolPalette::kCell; ++x)
        if (image.pixelColor(col * ToolPalette::kCell + x, row * ToolPalette::kCell + y) != ground) ++changed;
    return changed;
  };
  EXPECT_EQ(inked(2, 6), 0);
  // The preview cell must cover more than three quarters of its pixels, while the empty cell at
  // (2,6) must show none.
  EXPECT_GT(inked(3, 6), ToolPalette::kCell * ToolPalette::kCell * 3 / 4);
  EXPECT_GT(inked(0, 6), 0);  // the new-card cell beside it, drawn as before
}

}  // namespace
}  // namespace mainwin_test
