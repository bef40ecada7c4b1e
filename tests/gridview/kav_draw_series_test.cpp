// Series fill (by the fill drag and automatic), character forms, empty-cell fill, one text to all
// cells and the quick calc, on a real sheet with an undo store.
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "kav_draw_cmds_fixture.h"

namespace {

using Texts = std::vector<std::u16string>;

// Fixture for the series and bulk-edit commands; SetUp attaches a CMyPublic to the view, and every
// test writes to the fixture's sheet and undo store.
class SeriesTest : public SheetViewTest {
 protected:
  void SetUp() override {
    SheetViewTest::SetUp();
    m_draw.SetPublic(&m_public);
  }
  // Centre of a shown cell; the assertion stops the helper when the cell has no rectangle, and
  // streams its coordinates.
  void Point(int col, int row, int* x, int* y) {
    const plat::Rect* r = m_draw.GetCellRect(col, row);
    ASSERT_NE(r, nullptr) << col << "," << row;
    *x = (r->left + r->right) / 2;
    *y = (r->top + r->bottom) / 2;
  }
  // Selects the source block with the mouse, presses on its fill handle, drags to (toCol, toRow)
  // and releases; the release's result.
  int FillDrag(int c1, int r1, int c2, int r2, int toCol, int toRow) {
    // Render and Present come first, so that Point and GetFillHandle work on the current layout.
    m_draw.Render(0, 0, 1);
    m_draw.Present(m_front);
    int x = 0, y = 0;
    Point(c1, r1, &x, &y);
    m_draw.OnMouseDown(m_front, x, y, 0);
    Point(c2, r2, &x, &y);
    m_draw.OnMouseMove(m_front, x, y);
    m_draw.OnMouseUp(m_front);
    int hx = -1, hy = -1;
    m_draw.GetFillHandle(&hx, &hy);
    EXPECT_GE(hx, 0);
    // Two pixels inside the fill handle the hover code must be -5, and a press there must return 1
    // to start the fill drag.
    EXPECT_EQ(m_draw.OnMouseMove(m_front, hx - 2, hy - 2), -5);
    EXPECT_EQ(m_draw.OnMouseDown(m_front, hx - 2, hy - 2, 0), 1);
    Point(toCol, toRow, &x, &y);
    m_draw.OnMouseMove(m_front, x, y);
    // The release returns 1 when cells were written and 0 when nothing was written.
    return m_draw.OnMouseUp(m_front);
  }
  // Texts of one row from column c1 to c2, both included.
  Texts Row(int row, int c1, int c2) {
    Texts out;
    for (int c = c1; c <= c2; ++c) out.push_back(Cell(c, row));
    return out;
  }
  // Texts of one column from row r1 to r2, both included.
  Texts Column(int col, int r1, int r2) {
    Texts out;
    for (int r = r1; r <= r2; ++r) out.push_back(Cell(col, r));
    return out;
  }
  void Select(int c1, int r1, int c2, int r2) {
    // State 2 with kViewSelBlock is the finished block that the commands act on.
    m_draw.SetSelection(2, kViewSelBlock, c1, r1, c2, r2);
  }
  // Recording is on and the history holds exactly the steps given.
  void ExpectSteps(int steps) {
    // SetUndoRecording returns the state it replaces, so 1 proves recording was still on; the call
    // sets it on again.
    EXPECT_EQ(m_undo.StepCount(), steps);
    EXPECT_EQ(m_sheet.SetUndoRecording(1), 1);
  }

  CMyPublic m_public;
};

// ---- NextSeriesText and CountLeadingDigits ----

TEST_F(SeriesTest, NextTextContinuesNumbersListsAndRepeatsTheRest) {
  // Each case gives the older and newer text, the swap flag, which chooses whose non-digit frame
  // is kept, and the expected next text.
  struct Case {
    std::u16string older, newer;
    int swap;
    std::u16string next;
  };
  const std::u16string x490(490, u'x');
  // Worked examples: "No.08" then "No.10" is a step of 2 at width 2, giving "No.12"; "1" then
  // "9999999999" is a step of 9999999998, giving 19999999997, which no longer fits in 32 bits.
  const std::vector<Case> cases = {
      {u"1", u"3", 0, u"5"},
      {u"No.08", u"No.10", 0, u"No.12"},
      {u"3", u"1", 0, u"1"},  // |2 - 3|
      {u"007", u"008", 0, u"009"},
      {u"7", u"8", 0, u"9"},
      {u"1", u"005", 0, u"009"},   // the newer run's zero pads too
      {u"09", u"10", 0, u"11"},
      {u"A1", u"B1", 0, u"A1"},    // differ before any digit
      {u"x5y", u"x10y", 0, u"x15y"},
      {u"1a", u"3b", 0, u"5a"},    // the frame is the older text's
      {u"1a", u"3b", 1, u"5b"},    // or the newer one's
      {u"a1b2", u"a1b4", 0, u"a1b2"},  // only the first number counts
      {u"abc", u"abc", 0, u"abc"},
      {u"", u"", 0, u""},
      {u"月", u"火", 0, u"水"},
      {u"金", u"土", 0, u"日"},
      {u"月曜日", u"火曜日", 0, u"水曜日"},
      {u"Sat", u"Sun", 0, u"Mon"},
      {u"Nov", u"Dec", 0, u"Jan"},
      // Ten digits reach beyond 32 bits when doubled; eleven are no number.
      {u"1", u"9999999999", 0, u"19999999997"},
      {u"n12345678901", u"n12345678902", 0, u"n12345678901"},
      {x490 + u"0000000001", x490 + u"9999999999", 0, x490 + u"19999999997"},
  };
  // The buffer is prefilled with '#' so that a missing terminator or a stray write shows in the
  // compared text.
  std::vector<char16_t> buffer(CMyKavDraw::kSeriesTextChars, u'#');
  for (const Case& c : cases) {
    // The trace narrows each char16_t to char, so non-ASCII texts show garbled in the trace only.
    SCOPED_TRACE(std::string(c.older.begin(), c.older.end()));
    EXPECT_EQ(std::u16string(m_draw.NextSeriesText(c.older.c_str(), c.newer.c_str(), c.swap,
                                                   buffer.data())),
              c.next);
  }
}

TEST_F(SeriesTest, NextTextOfAnOverlongTextIsTheFrameItselfAndTheBufferMayBeAnInput) {
  const std::u16string longText(501, u'9');
  char16_t buffer[CMyKavDraw::kSeriesTextChars] = u"1";
  // An overlong older or newer text comes back as the very frame pointer, not a copy in the
  // buffer; pointer equality checks that.
  EXPECT_EQ(m_draw.NextSeriesText(longText.c_str(), u"1", 0, buffer), longText.c_str());
  EXPECT_EQ(m_draw.NextSeriesText(u"1", longText.c_str(), 1, buffer), longText.c_str());
  // The buffer may be the older input and the output at once: "1" then "3" becomes "5" in place.
  EXPECT_EQ(std::u16string(m_draw.NextSeriesText(buffer, u"3", 0, buffer)), u"5");
}

TEST_F(SeriesTest, LeadingDigitsAreAsciiOnly) {
  const std::vector<std::pair<const char16_t*, int>> cases = {
      {nullptr, 0}, {u"", 0}, {u"abc", 0}, {u"123abc4", 3}, {u"１２", 0}, {u"00", 2}};
  for (const auto& [text, n] : cases) EXPECT_EQ(CMyKavDraw::CountLeadingDigits(text), n);
}

// ---- Fill drag ----

// The same sources continue alike to the right and downwards.
TEST_F(SeriesTest, FillDragContinuesTheSourceInBothDirections) {
  struct Case {
    Texts source;
    int cells;  // target length, the source included
    Texts expected;
  };
  // Each source goes into row 1 from column 1 and into column 1 from row 3; cells is the length of
  // the target, source included.
  const std::vector<Case> cases = {
      {{u"1"}, 5, {u"1", u"1", u"1", u"1", u"1"}},
      {{u"1", u"3"}, 5, {u"1", u"3", u"5", u"7", u"9"}},
      {{u"月", u"火"}, 7, {u"月", u"火", u"水", u"木", u"金", u"土", u"日"}},
      {{u"Nov", u"Dec"}, 4, {u"Nov", u"Dec", u"Jan", u"Feb"}},
      {{u"007", u"008"}, 4, {u"007", u"008", u"009", u"010"}},
      {{u"A1", u"B1"}, 5, {u"A1", u"B1", u"A1", u"B1", u"A1"}},
      {{u"a", u"b", u"c"}, 7, {u"a", u"b", u"c", u"a", u"b", u"c", u"a"}},
      // The date format follows the first older text.
      {{u"2026/1/30", u"2026/1/31"}, 4, {u"2026/1/30", u"2026/1/31", u"2026/2/1", u"2026/2/2"}},
      {{u"2026/02/27", u"2026/02/28"}, 3, {u"2026/02/27", u"2026/02/28", u"2026/03/01"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expected.back().begin(), c.expected.back().end()));
    const int n = static_cast<int>(c.source.size());
    for (int i = 0; i < n; ++i) {
      Put(1 + i, 1, c.source[i]);
      Put(1, 3 + i, c.source[i]);
    }
    // The row is dragged from (1, 1)-(n, 1) to column cells, and the column is dragged from rows 3
    // to 2 + n down to row 2 + cells.
    EXPECT_EQ(FillDrag(1, 1, n, 1, c.cells, 1), 1);
    EXPECT_EQ(Row(1, 1, c.cells), c.expected);
    EXPECT_EQ(FillDrag(1, 3, 1, 2 + n, 1, 2 + c.cells), 1);
    EXPECT_EQ(Column(1, 3, 2 + c.cells), c.expected);
    // Nothing outside the targets.
    EXPECT_EQ(Cell(1 + c.cells, 1), u"");
    EXPECT_EQ(Cell(2, 3), u"");
    // The sheet is cleared between cases so each case starts empty.
    m_sheet.ClearAll(0);
  }
}

TEST_F(SeriesTest, ABlockFillsRightThenDownOverAllColumns) {
  Put(0, 0, u"1");
  Put(1, 0, u"2");
  Put(0, 1, u"3");
  Put(1, 1, u"4");
  // The 2x2 block is first continued right into column 2 (1, 2 gives 3; 3, 4 gives 5), then down
  // rows 2 and 3 in all three columns, each with its own step of 2.
  EXPECT_EQ(FillDrag(0, 0, 1, 1, 2, 3), 1);
  EXPECT_EQ(Row(0, 0, 2), (Texts{u"1", u"2", u"3"}));
  EXPECT_EQ(Row(1, 0, 2), (Texts{u"3", u"4", u"5"}));
  EXPECT_EQ(Row(2, 0, 2), (Texts{u"5", u"6", u"7"}));
  EXPECT_EQ(Row(3, 0, 2), (Texts{u"7", u"8", u"9"}));
}

TEST_F(SeriesTest, ReleaseOnTheSourceCellFillsNothingAndReportsNothing) {
  Put(2, 2, u"1");
  m_undo.Clear();
  CursorTo(2, 2);
  int hx = -1, hy = -1;
  m_draw.GetFillHandle(&hx, &hy);
  // The press one pixel inside the handle starts a fill drag; releasing without a move writes
  // nothing, returns 0 and adds no undo step.
  ASSERT_EQ(m_draw.OnMouseDown(m_front, hx - 1, hy - 1, 0), 1);
  EXPECT_EQ(m_draw.OnMouseUp(m_front), 0);
  EXPECT_EQ(m_undo.StepCount(), 0);
  // A plain selection release reports nothing either.
  int x, y;
  Point(0, 0, &x, &y);
  m_draw.OnMouseDown(m_front, x, y, 0);
  Point(1, 1, &x, &y);
  m_draw.OnMouseMove(m_front, x, y);
  EXPECT_EQ(m_draw.OnMouseUp(m_front), 0);
}

TEST_F(SeriesTest, FillFromTheCursorCellByTheFillHandle) {
  Put(2, 2, u"No.1");
  CursorTo(2, 2);
  int hx = -1, hy = -1, x, y;
  m_draw.GetFillHandle(&hx, &hy);
  // A press on the handle with no block uses the cursor cell as the source; one source repeats, so
  // rows 3 and 4 get "No.1" and row 5 stays empty.
  ASSERT_EQ(m_draw.OnMouseDown(m_front, hx, hy, 0), 1);
  Point(2, 4, &x, &y);
  m_draw.OnMouseMove(m_front, x, y);
  EXPECT_EQ(m_draw.OnMouseUp(m_front), 1);
  EXPECT_EQ(Column(2, 2, 5), (Texts{u"No.1", u"No.1", u"No.1", u""}));
  // After the fill, a finished selection in state 2 remains.
  EXPECT_EQ(m_draw.GetSelectionState(), 2);
}

TEST_F(SeriesTest, SeriesDownSkipsHiddenRowsAndCountsTwoVisibleSourceRows) {
  Put(0, 0, u"1");
  Put(0, 2, u"3");
  Put(0, 4, u"x");
  Hide(1);
  Hide(4);
  // The visible source rows 0 and 2 give a step of 2; the targets are rows 3, 5 and 6 because
  // hidden row 4 keeps its "x", so they get 5, 7 and 9.
  EXPECT_EQ(FillDrag(0, 0, 0, 2, 0, 6), 1);
  // Row 1 (hidden, inside the source) and row 4 (hidden, inside the target) are not written.
  EXPECT_EQ(Column(0, 0, 7), (Texts{u"1", u"", u"3", u"5", u"x", u"7", u"9", u""}));
}

TEST_F(SeriesTest, SeriesRightSkipsHiddenSourceRows) {
  Put(0, 0, u"1");
  Put(0, 1, u"h");
  Put(0, 2, u"2");
  Hide(1);
  // A fill to the right copies only the visible source rows; hidden row 1 keeps its text in column
  // 0 and gets nothing in columns 1 and 2.
  EXPECT_EQ(FillDrag(0, 0, 0, 2, 2, 2), 1);
  EXPECT_EQ(Row(0, 0, 2), (Texts{u"1", u"1", u"1"}));
  EXPECT_EQ(Row(1, 0, 2), (Texts{u"h", u"", u""}));
  EXPECT_EQ(Row(2, 0, 2), (Texts{u"2", u"2", u"2"}));
}

TEST_F(SeriesTest, UndoOfAFillRestoresTheSheetInOneStep) {
  Put(0, 0, u"1");
  Put(1, 0, u"3");
  Put(3, 2, u"kept?");
  m_undo.Clear();
  const auto before = Snapshot();
  // Row 0 runs 1, 3, 5, 7, 9, and each column then repeats downward, so (3, 2) becomes 7 over its
  // old text; one step must undo all of it.
  ASSERT_EQ(FillDrag(0, 0, 1, 0, 4, 3), 1);
  EXPECT_EQ(Cell(3, 2), u"7");
  ExpectSteps(1);
  Undo();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(SeriesTest, ARowThatOverflowsStopsTheFillWithAMessageAndUndoRestoresIt) {
  // Each filled copy of the 2000-character text makes row 0 larger until it no longer fits.
  const std::u16string big(2000, u'あ');
  Put(0, 0, big);
  m_undo.Clear();
  const auto before = Snapshot();
  // The release still reports a change: the cells before the failure were written.
  EXPECT_EQ(FillDrag(0, 0, 0, 0, 9, 0), 1);
  // Exactly one message is shown; the cell right of the source holds the copy, the last target
  // stays empty, and the partial fill is still one undo step.
  EXPECT_EQ(Messages(), (Texts{u"１行内のデータサイズが最大値を超えたため登録出来ません。"}));
  const Texts row = Row(0, 0, 9);
  EXPECT_EQ(row[1], big);
  EXPECT_EQ(row[9], u"");
  ExpectSteps(1);
  Undo();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(SeriesTest, CardModeFillWritesThroughToTheDataSheetStepByStep) {
  CMyDB data;
  // The data sheet records into the same undo store as sheet 2, with record 0 as its header row of
  // field names.
  data.SetUndo(2, &m_undo);
  data.SetRecordDef(1, 0, 0);
  for (const auto& [c, r, t] : std::vector<std::tuple<int, int, std::u16string>>{
           {0, 0, u"Name"}, {1, 0, u"Kana"}, {0, 1, u"n1"}, {1, 1, u"k1"}}) {
    ASSERT_EQ(data.SetCellText(c, r, t.c_str(), 1), 0);
  }
  data.FlushRecord();
  Put(0, 0, u"${Name}");
  Put(1, 0, u"${Kana}");
  // In card mode, cells of the view sheet that refer to ${Name} and ${Kana} are backed by data
  // record 1.
  ASSERT_EQ(m_sheet.SetCardMode(1, &data, 1), 0);
  m_undo.Clear();
  EXPECT_EQ(FillDrag(0, 0, 0, 0, 1, 0), 1);
  // The card keeps its reference; the record gets the resolved text.
  EXPECT_EQ(Cell(1, 0), u"${Kana}");
  data.FlushRecord();
  ASSERT_TRUE(data.BeginRead(1, 1, 0));
  // Filling ${Name} right leaves the card text ${Kana} in place, but data record 1 column 1
  // changes from "k1" to the resolved "n1".
  EXPECT_EQ(std::u16string(data.ReadText()), u"n1");
  // No block step of the card: the data cell recorded itself.
  ASSERT_EQ(m_undo.StepCount(), 1);
  const UndoStep* step = m_undo.PopStep();
  ASSERT_NE(step, nullptr);
  // The only step belongs to the data sheet, id 2; card mode is switched off afterwards so later
  // tests see a plain sheet.
  EXPECT_EQ(step->sheet, 2);
  EXPECT_EQ(m_sheet.SetUndoRecording(1), 1);
  m_sheet.SetCardMode(0, nullptr, 0);
}

// ---- Automatic fill ----

TEST_F(SeriesTest, AutoFillCutsTheSourceByTheCornerCells) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::pair<int, int>, std::u16string>> cells;
    std::vector<Texts> rows;  // rows 0..3 of columns 0..3 afterwards
  };
  // Each case fills part of the 4x4 selection; the rows show which cells act as source and in
  // which direction the rest is filled.
  const std::vector<Case> cases = {
      {"top-left cell only", {{{0, 0}, u"1"}},
       {{u"1", u"1", u"1", u"1"}, {u"1", u"1", u"1", u"1"}, {u"1", u"1", u"1", u"1"},
        {u"1", u"1", u"1", u"1"}}},
      {"two top-left cells", {{{0, 0}, u"1"}, {{1, 0}, u"3"}},
       {{u"1", u"3", u"5", u"7"}, {u"1", u"3", u"5", u"7"}, {u"1", u"3", u"5", u"7"},
        {u"1", u"3", u"5", u"7"}}},
      {"first column filled: right only",
       {{{0, 0}, u"a"}, {{0, 1}, u"b"}, {{0, 2}, u"c"}, {{0, 3}, u"d"}},
       {{u"a", u"a", u"a", u"a"}, {u"b", u"b", u"b", u"b"}, {u"c", u"c", u"c", u"c"},
        {u"d", u"d", u"d", u"d"}}},
      {"first row filled: down only",
       {{{0, 0}, u"a"}, {{1, 0}, u"b"}, {{2, 0}, u"c"}, {{3, 0}, u"d"}},
       {{u"a", u"b", u"c", u"d"}, {u"a", u"b", u"c", u"d"}, {u"a", u"b", u"c", u"d"},
        {u"a", u"b", u"c", u"d"}}},
      {"two top rows", {{{0, 0}, u"1"}, {{0, 1}, u"2"}},
       {{u"1", u"1", u"1", u"1"}, {u"2", u"2", u"2", u"2"}, {u"3", u"3", u"3", u"3"},
        {u"4", u"4", u"4", u"4"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_sheet.ClearAll(0);
    for (const auto& [at, text] : c.cells) Put(at.first, at.second, text);
    Select(0, 0, 3, 3);
    EXPECT_EQ(m_draw.AutoFillSeries(), 1);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(Row(r, 0, 3), c.rows[r]) << r;
  }
}

TEST_F(SeriesTest, AutoFillNeedsAFinishedBlock) {
  Put(0, 0, u"1");
  m_undo.Clear();
  // Without a selection, with an unfinished block (state 1) or with whole columns, AutoFillSeries
  // returns 0 and writes nothing, not even an undo step.
  EXPECT_EQ(m_draw.AutoFillSeries(), 0);
  m_draw.SetSelection(1, kViewSelBlock, 0, 0, 2, 0);
  EXPECT_EQ(m_draw.AutoFillSeries(), 0);
  m_draw.SetSelection(2, kViewSelColumns, 0, -1, 2, -2);
  EXPECT_EQ(m_draw.AutoFillSeries(), 0);
  EXPECT_EQ(Cell(1, 0), u"");
  EXPECT_EQ(m_undo.StepCount(), 0);
}

// ---- Character forms, empty cells, one text to all ----

TEST_F(SeriesTest, CharFormsConvertEveryVisibleCellOfTheSelection) {
  struct Case {
    int kind;
    std::u16string in, out;
  };
  // Kinds 1 to 6 paired with an input and its expected output; full-width and half-width letters
  // and kana are converted by kind.
  const std::vector<Case> cases = {
      {1, u"abc１ａ", u"ABC１Ａ"}, {2, u"ABCＡ", u"abcａ"},   {3, u"ab1", u"ａｂ１"},
      {4, u"ＡＢ１", u"AB1"},        {5, u"カタカナ", u"かたかな"}, {6, u"ひらがな", u"ヒラガナ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    m_sheet.ClearAll(0);
    Put(0, 0, c.in);
    Put(1, 1, c.in);
    Put(1, 2, c.in);
    // Row 2 is hidden inside the selection and must keep its input; the empty cell (1, 0) must
    // stay empty.
    Hide(2);
    Select(0, 0, 1, 2);
    EXPECT_EQ(m_draw.ConvertCharForms(c.kind), 0);
    EXPECT_EQ(Cell(0, 0), c.out);
    EXPECT_EQ(Cell(1, 1), c.out);
    EXPECT_EQ(Cell(1, 2), c.in);  // hidden
    EXPECT_EQ(Cell(1, 0), u"");
  }
}

TEST_F(SeriesTest, FillEmptyCellsLeavesSpacesAndTexts) {
  Put(0, 0, u" ");
  Put(1, 0, u"x");
  Put(1, 1, u"");
  Select(0, 0, 2, 1);
  m_undo.Clear();
  const auto before = Snapshot();
  // A single space and a text both count as filled; only truly empty cells, the two blank ones
  // included, get "-", in one undo step.
  EXPECT_EQ(m_draw.FillEmptyCells(u"-"), 0);
  EXPECT_EQ(Row(0, 0, 2), (Texts{u" ", u"x", u"-"}));
  EXPECT_EQ(Row(1, 0, 2), (Texts{u"-", u"-", u"-"}));
  ExpectSteps(1);
  Undo();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(SeriesTest, TextToAllWritesEveryVisibleCellAndEvaluatesIt) {
  Put(0, 0, u"old");
  Put(0, 1, u"hidden");
  Hide(1);
  Select(0, 0, 1, 2);
  m_undo.Clear();
  // Every visible cell of the 2x3 block gets the formula and is evaluated at once, so display text
  // 0 is the formula and display text 1 is the result "3"; hidden row 1 keeps its text.
  EXPECT_EQ(m_draw.SetTextToAll(u"=C:CALC('1+2')"), 0);
  for (const auto& [c, r] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 2}, {1, 2}}) {
    ASSERT_TRUE(m_sheet.BeginRead(c, r, 0));
    EXPECT_EQ(std::u16string(m_sheet.ReadDisplayText(0)), u"=C:CALC('1+2')");
    EXPECT_EQ(std::u16string(m_sheet.ReadDisplayText(1)), u"3");
  }
  EXPECT_EQ(Cell(0, 1), u"hidden");
  ExpectSteps(1);
}

// ---- Quick calc ----

TEST_F(SeriesTest, CalcFormulaFromTemplates) {
  struct Case {
    std::u16string text;
    int result;
    std::u16string formula;
  };
  // The result is the number of operators, and each one pulls in operands $<n counted from the
  // right; more than nine operands give -3, any other character (a letter, a space, a full-width
  // plus) gives -2, and a formula that no longer fits the buffer gives -1, as for 38 digits plus
  // "+++".
  const std::vector<Case> cases = {
      {u"+", 1, u"=C:CALC('$<2+$<1')"},
      {u"*1.08", 1, u"=C:CALC('$<1*1.08')"},
      {u"(+)*2", 2, u"=C:CALC('($<2+$<1)*2')"},
      {u"-/", 2, u"=C:CALC('$<3-$<2/$<1')"},
      {u"12", 0, u"=C:CALC('12')"},
      {u"", 0, u""},
      {u"++++++++", 8, u"=C:CALC('$<9+$<8+$<7+$<6+$<5+$<4+$<3+$<2+$<1')"},
      {u"+++++++++", -3, u""},   // ten operands with the one at the end
      {u"++++++++++", -3, u""},
      {u"a+b", -2, u""},
      {u"1 + 2", -2, u""},
      {u"＋", -2, u""},
      {std::u16string(41, u'1'), 0, u"=C:CALC('" + std::u16string(41, u'1') + u"')"},
      {std::u16string(42, u'1'), -1, u""},
      {std::u16string(38, u'1') + u"+++", -1, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    char16_t buffer[CMyKavDraw::kCalcFormulaChars];
    const int result = CMyKavDraw::MakeCalcFormula(c.text.c_str(), buffer);
    EXPECT_EQ(result, c.result);
    // The buffer is read only on success; after a negative result its content is undefined.
    if (result >= 0) { EXPECT_EQ(std::u16string(buffer), c.formula); }
  }
}

TEST_F(SeriesTest, QuickCalcConvertsOnlyTemplatesOfOneColumn) {
  Put(0, 0, u"4");
  Put(1, 0, u"5");
  // Plain negative numbers are numbers, not "minus" templates; a minus with more is one.
  const Texts templates = {u"+", u"12", u"a+b", u"++++++++++", u"-5", u"-0.25", u"-5+", u"*2"};
  for (int r = 0; r < 8; ++r) Put(2, r, templates[r]);
  Hide(7);
  Select(2, 0, 2, 7);
  m_undo.Clear();
  // Two cells are converted; row 0 refers to 4 and 5 on its left, so its value is 9.
  EXPECT_EQ(m_draw.ConvertToCalc(), 2);
  ASSERT_TRUE(m_sheet.BeginRead(2, 0, 0));
  EXPECT_EQ(std::u16string(m_sheet.ReadDisplayText(0)), u"=C:CALC('$<2+$<1')");
  EXPECT_EQ(std::u16string(m_sheet.ReadDisplayText(1)), u"9");
  EXPECT_EQ(Column(2, 1, 5), (Texts{u"12", u"a+b", u"++++++++++", u"-5", u"-0.25"}));
  ASSERT_TRUE(m_sheet.BeginRead(2, 6, 0));
  EXPECT_EQ(std::u16string(m_sheet.ReadDisplayText(0)), u"=C:CALC('$<2-5+$<1')");
  EXPECT_EQ(Column(2, 7, 7), (Texts{u"*2"}));
  ExpectSteps(1);

  // Two columns: refused before any undo step is written.
  const auto before = Snapshot();
  Select(1, 0, 2, 3);
  // A block over two columns returns -2 before anything is written.
  EXPECT_EQ(m_draw.ConvertToCalc(), -2);
  EXPECT_EQ(Snapshot(), before);
  ExpectSteps(1);
}

// ---- Undo failures and the recording state ----

TEST_F(SeriesTest, DeclinedUndoWritesNothingAndKeepsTheRecordingState) {
  struct Case {
    const char* name;
    std::function<int()> run;
  };
  const std::vector<Case> cases = {
      {"auto fill", [&] { return m_draw.AutoFillSeries(); }},
      {"char forms", [&] { return m_draw.ConvertCharForms(1); }},
      {"empty cells", [&] { return m_draw.FillEmptyCells(u"e"); }},
      {"text to all", [&] { return m_draw.SetTextToAll(u"t"); }},
      {"quick calc", [&] { return m_draw.ConvertToCalc(); }},
  };
  // A limit of 1000 makes each of the two 449-character cells too large for one undo step, so the
  // store asks first.
  m_undo.SetMaxSize(1000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Recording is off while the cells are set up, so the setup adds no steps of its own.
    m_sheet.SetUndoRecording(0);
    m_sheet.ClearAll(0);
    // Two cells far larger than one undo step may hold.
    Put(0, 0, std::u16string(449, u'あ'));
    Put(0, 1, std::u16string(449, u'い'));
    Put(0, 2, u"+");
    m_sheet.SetUndoRecording(1);
    const auto before = Snapshot();
    Select(0, 0, 0, 2);
    // The prompt answers No; each command must then return -1, leave the sheet as it was and leave
    // recording on.
    m_prompt.Push(plat::IDNO);
    EXPECT_EQ(c.run(), -1);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(m_sheet.SetUndoRecording(1), 1);
  }
}

TEST_F(SeriesTest, RecordingOffBeforeStaysOffAfter) {
  const std::vector<std::function<int()>> runs = {
      [&] { return m_draw.AutoFillSeries(); },    [&] { return m_draw.ConvertCharForms(1); },
      [&] { return m_draw.FillEmptyCells(u"e"); }, [&] { return m_draw.SetTextToAll(u"t"); },
      [&] { return m_draw.ConvertToCalc(); },
  };
  Put(0, 0, u"+");
  for (const auto& run : runs) {
    Select(0, 0, 0, 2);
    m_sheet.SetUndoRecording(0);
    // With recording off, each command still succeeds; the 0 that SetUndoRecording(0) returns
    // proves recording stayed off.
    EXPECT_GE(run(), 0);
    EXPECT_EQ(m_sheet.SetUndoRecording(0), 0);
  }
}

}  // namespace
