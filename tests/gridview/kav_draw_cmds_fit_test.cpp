// Fitting widths and heights to texts, the text measures, and sorting the selection.
#include <string>
#include <vector>

#include "kav_draw_cmds_fixture.h"

namespace {

// Uses the base fixture unchanged.
class FitTest : public SheetViewTest {};

// The units count ASCII and half-width katakana as 1 and kanji as 2, so ｱｲ漢 is 1+1+2=4. With
// breaks the result is the widest line: "longer" gives 6 and 漢字 gives 4. hasBreak starts at -1, so
// every case proves it is written. The text with one CRLF, one lone CR and one lone LF is expected
// to count 2 breaks.
TEST_F(FitTest, TextMeasures) {
  struct Case {
    std::u16string text;
    int units, hasBreak, breaks;
  } cases[] = {
      {u"", 0, 0, 0},
      {u"abc", 3, 0, 0},
      {u"ｱｲ漢", 4, 0, 0},
      {u"a\r\nlonger\rx\ny", 6, 1, 2},
      {u"漢字\r\nab", 4, 1, 1},
  };
  for (const Case& c : cases) {
    int hasBreak = -1;
    EXPECT_EQ(CMyKavDraw::GetTextHalfWidthUnits(c.text.c_str(), &hasBreak), c.units);
    EXPECT_EQ(hasBreak, c.hasBreak);
    EXPECT_EQ(CMyKavDraw::CountLineBreaks(c.text.c_str()), c.breaks);
  }
}

// The width is the widest text, 30 half-width units at 6 each, plus the margin of 4, giving 184.
// Empty column 2 keeps its width. A second fit changes nothing, returns 0 and adds no undo step.
TEST_F(FitTest, ColumnFitsItsWidestTextAndUndoes) {
  m_global.SetFitMarginW(4);
  Put(1, 0, u"abcdefghijklmnopqrstuvwxyz0123");
  Put(1, 1, u"ab");
  const int old = m_sheet.GetColumnWidth(1);
  // A column selection passes -1 and -2 in the row places, as row selections do in the column
  // places.
  m_draw.SetSelection(2, kViewSelColumns, 1, -1, 2, -2);
  const int steps = m_undo.StepCount();
  EXPECT_EQ(m_draw.AutoFitColumns(m_front), 1);
  EXPECT_EQ(m_sheet.GetColumnWidth(1), 30 * 6 + 4);
  EXPECT_EQ(m_sheet.GetColumnWidth(2), old);  // empty: left as it is
  EXPECT_EQ(m_undo.StepCount(), steps + 1);
  EXPECT_EQ(m_draw.AutoFitColumns(m_front), 0);  // already fitted: no step
  EXPECT_EQ(m_undo.StepCount(), steps + 1);
  Undo();
  EXPECT_EQ(m_sheet.GetColumnWidth(1), old);
}

// Row 2 is set to 90, above what its one line needs. With growOnly set the fit returns 0. Without
// it the row shrinks to the standard height and loses its own height attribute. Undo brings back
// 90.
TEST_F(FitTest, RowFitShrinksToTheStandardHeight) {
  const int standard = m_sheet.GetDefaultRowHeight();
  Put(0, 2, u"one line");
  CursorTo(0, 2);
  m_draw.SetCursorRowHeight(90);
  m_global.SetFitMarginH(0);
  m_draw.SetSelection(2, kViewSelRows, -1, 2, -2, 2);
  EXPECT_EQ(m_draw.AutoFitRows(1), 0);  // growOnly never shrinks
  EXPECT_EQ(m_draw.AutoFitRows(0), 1);
  EXPECT_EQ(m_sheet.GetRowHeight(2), standard);
  int own = 0;
  EXPECT_FALSE(m_sheet.GetRowAttr(2, kRowAttrHeight, &own));
  Undo();
  EXPECT_EQ(m_sheet.GetRowHeight(2), 90);
}

// Rows 1..4 are sorted on the left column, then the right, giving a3,a9,b1,b2. Row 0, outside the
// selection, keeps h0.
TEST_F(FitTest, SortTakesTheLeftColumnFirstAndKeepsFrozenRows) {
  const char16_t* left[] = {u"h", u"b", u"a", u"b", u"a"};
  const char16_t* right[] = {u"0", u"2", u"9", u"1", u"3"};
  for (int r = 0; r < 5; ++r) {
    Put(0, r, left[r]);
    Put(1, r, right[r]);
  }
  const auto before = Snapshot();
  m_draw.SetSelection(2, kViewSelBlock, 0, 1, 1, 4);
  EXPECT_EQ(m_draw.SortSelection(m_front, -1, 0, 0), 1);
  std::vector<std::u16string> got;
  for (int r = 0; r < 5; ++r) got.push_back(Cell(0, r) + Cell(1, r));
  EXPECT_EQ(got, (std::vector<std::u16string>{u"h0", u"a3", u"a9", u"b1", u"b2"}));
  Undo();
  EXPECT_EQ(Snapshot(), before);
  // The cursor alone on row 3 with fromCursorRow sorts from there down.
  m_draw.SetSelection(0, 0, 0, 0, 0, 0);
  CursorTo(1, 3);
  // With no selection and the cursor on row 3, rows 3..4 are sorted on column 1. The result, 3
  // above 1, is descending. Row 2 keeps 9.
  EXPECT_EQ(m_draw.SortSelection(m_front, 1, 2, 1), 1);
  EXPECT_EQ(Cell(1, 3), u"3");
  EXPECT_EQ(Cell(1, 4), u"1");
  EXPECT_EQ(Cell(1, 2), u"9");
}

}  // namespace
