// Column tools: the new columns each tool writes, its refusals, hidden rows, and one undo taking
// the sheet back to where it started.
#include <string>
#include <vector>

#include "kav_draw_cmds_fixture.h"

namespace {

// Records the moves the grid view asks of the drawing objects.
class ObjectMoves : public KavObjectLayer {
 public:
  // Only ShiftForInsert records a move. The other overrides do nothing or report a scale of 1.
  struct Move {
    int x, y, dx, dy;
  };
  void SetViewOffset(int, int) override {}
  void SetScale(double, double) override {}
  double GetScale(int) const override { return 1.0; }
  void SetOrigin(int, int) override {}
  void SetViewX(int, int, int, int) override {}
  void SetViewY(int, int, int, int) override {}
  int DrawAllScreen(plat::Canvas&, int) override { return 0; }
  void ShiftForInsert(int x, int y, int dx, int dy) override { moves.push_back({x, y, dx, dy}); }
  std::vector<Move> moves;
};

class ColToolsTest : public SheetViewTest {
 protected:
  // Texts of column c in rows 0..rows-1.
  std::vector<std::u16string> Column(int c, int rows) {
    std::vector<std::u16string> out;
    for (int r = 0; r < rows; ++r) out.push_back(Cell(c, r));
    return out;
  }
  void SelectCols(int a, int b) { m_draw.SelectColumns(a, b, 0, 0); }
  // After a tool, the view's column selection must be exactly the new columns a..b, and the
  // sheet's selection kind must be columns too.
  void ExpectNewColumnsSelected(int a, int b) {
    int c1, r1, c2, r2;
    m_draw.GetSelectionRange(&c1, &r1, &c2, &r2);
    EXPECT_EQ(m_draw.GetSelectionKind(), kViewSelColumns);
    EXPECT_EQ(c1, a);
    EXPECT_EQ(c2, b);
    EXPECT_EQ(m_sheet.GetSelKind(), kSelColumns);
  }
  // Recording is back on after the tool, whatever happened inside it.
  void ExpectRecordingOn() { EXPECT_EQ(m_undo.IsRecording(), 1); }
};

// The union goes into a new column 3, which pushes tail to column 4 and leaves the sources
// unchanged. A separator of 0 joins with nothing. skipEmpty drops empty texts before joining, so
// "a", "", "b" with a comma gives a,b instead of a,,b. An undo after each case restores the sheet.
TEST_F(ColToolsTest, UnionJoinsEachRowWithTheSeparatorRule) {
  Put(0, 0, u"a"), Put(2, 0, u"b"), Put(3, 0, u"tail");
  Put(1, 1, u"x");
  struct Case {
    char16_t separator;
    int skipEmpty;
    std::u16string row0, row1;  // texts a,"",b and "",x,""
  } cases[] = {
      {u' ', 1, u"a b", u"x"},
      {u',', 0, u"a,,b", u",x,"},
      {0, 0, u"ab", u"x"},
      {0, 1, u"ab", u"x"},
      {u' ', 0, u"a  b", u" x "},
      {u',', 1, u"a,b", u"x"},
  };
  for (const Case& c : cases) {
    // The trace key joins the two fields, so a comma with skipEmpty set shows as 441.
    SCOPED_TRACE(int(c.separator) * 10 + c.skipEmpty);
    const auto before = Snapshot();
    SelectCols(0, 2);
    EXPECT_EQ(m_draw.UnionColumns(c.separator, c.skipEmpty), 0);
    EXPECT_EQ(Column(3, 2), (std::vector<std::u16string>{c.row0, c.row1}));
    EXPECT_EQ(Column(4, 2), (std::vector<std::u16string>{u"tail", u""}));
    EXPECT_EQ(Column(0, 2), (std::vector<std::u16string>{u"a", u""}));
    ExpectNewColumnsSelected(3, 3);
    ExpectRecordingOn();
    Undo();
    EXPECT_EQ(Snapshot(), before);
  }
  EXPECT_TRUE(m_prompt.Requests().empty());
}

// A union needs at least two columns. A compare needs exactly two. Split, group and length need
// exactly one. Each refusal returns -1 with one warning prompt, leaves the sheet unchanged and
// adds no undo step.
TEST_F(ColToolsTest, WrongColumnCountsAreRefusedWithTheToolsMessage) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) Put(c, r, u"v");
  }
  struct Case {
    int a, b;
    int (*run)(CMyKavDraw&);
    std::u16string message;
  } cases[] = {
      {1, 1, [](CMyKavDraw& d) { return d.UnionColumns(u',', 0); }, u"結合する列を複数選択してください。"},
      {1, 3, [](CMyKavDraw& d) { return d.CompareColumns(); }, u"比較する列を２列で選択してください。"},
      {1, 1, [](CMyKavDraw& d) { return d.CompareColumns(); }, u"比較する列を２列で選択してください。"},
      {1, 2, [](CMyKavDraw& d) { return d.SplitColumn(u',', 0); }, u"分解する列を１列で選択してください。"},
      {1, 2, [](CMyKavDraw& d) { return d.GroupColumn(); }, u"グループ化する列を１列で選択してください。"},
      {1, 2, [](CMyKavDraw& d) { return d.TextLengthColumn(0); }, u"サイズを取得する列を１列で選択してください。"},
  };
  const auto before = Snapshot();
  const int steps = m_undo.StepCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    m_prompt.ClearRequests();
    SelectCols(c.a, c.b);
    EXPECT_EQ(c.run(m_draw), -1);
    ASSERT_EQ(m_prompt.Requests().size(), 1u);
    EXPECT_EQ(m_prompt.Requests()[0].text, c.message);
    EXPECT_EQ(m_prompt.Requests()[0].caption, u"注意");
    EXPECT_EQ(m_prompt.Requests()[0].icon, plat::PromptIcon::Warning);
    EXPECT_EQ(Snapshot(), before);
  }
  // With no range selected the cursor cell is the one column: too few for a union.
  m_draw.SetSelection(0, 0, 0, 0, 0, 0);
  EXPECT_EQ(m_draw.UnionColumns(u',', 0), -1);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(m_undo.StepCount(), steps);
}

// Freezing at cursor column 2 gives a column end of 2. Union and compare are judged by their last
// selected column, so 0..1 is refused. Single-column tools are judged by their one column. All
// five refusals give the same message.
TEST_F(ColToolsTest, FrozenColumnsRefuseByTheToolsTestColumn) {
  for (int c = 0; c < 4; ++c) Put(c, 0, u"a,b");
  CursorTo(2, 0);
  int colEnd = 0, rowEnd = 0;
  m_draw.ToggleFixedPanes(&colEnd, &rowEnd);
  ASSERT_EQ(colEnd, 2);
  const auto before = Snapshot();
  struct Case {
    int a, b;
    int (*run)(CMyKavDraw&);
  } refused[] = {
      {0, 1, [](CMyKavDraw& d) { return d.UnionColumns(u' ', 0); }},
      {0, 1, [](CMyKavDraw& d) { return d.CompareColumns(); }},
      {1, 1, [](CMyKavDraw& d) { return d.SplitColumn(u',', 0); }},
      {1, 1, [](CMyKavDraw& d) { return d.GroupColumn(); }},
      {1, 1, [](CMyKavDraw& d) { return d.TextLengthColumn(1); }},
  };
  for (const Case& c : refused) {
    SelectCols(c.a, c.b);
    EXPECT_EQ(c.run(m_draw), -1);
  }
  EXPECT_EQ(Messages(), std::vector<std::u16string>(5, u"固定列では使用出来ません。"));
  EXPECT_EQ(Snapshot(), before);

  // A union whose last column lies right of the frozen ones is allowed.
  m_prompt.ClearRequests();
  SelectCols(1, 2);
  // Columns 1..2 end at the frozen edge and are allowed. Their joined text goes into new column 3.
  EXPECT_EQ(m_draw.UnionColumns(u' ', 0), 0);
  EXPECT_EQ(Cell(3, 0), u"a,b a,b");
  EXPECT_TRUE(m_prompt.Requests().empty());
}

TEST_F(ColToolsTest, InsertPastTheColumnLimitIsRefusedWithNothingWritten) {
  // A text in column 999 means any inserted column would push it past the last column.
  Put(0, 0, u"p"), Put(1, 0, u"q"), Put(999, 0, u"last");
  auto before = Snapshot();
  const int steps = m_undo.StepCount();
  // Every tool says the refused insert with its own code, not the 0 of a finished tool.
  struct Case {
    const char* name;
    int lastColumn;
    std::function<int()> run;
  };
  const std::vector<Case> cases = {
      {"union", 1, [&] { return m_draw.UnionColumns(u',', 0); }},
      {"compare", 1, [&] { return m_draw.CompareColumns(); }},
      {"group", 0, [&] { return m_draw.GroupColumn(); }},
      {"length", 0, [&] { return m_draw.TextLengthColumn(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_prompt.ClearRequests();
    SelectCols(0, c.lastColumn);
    // The refusal code is returned, and the sheet, the undo steps and the recording state are all
    // unchanged.
    EXPECT_EQ(c.run(), CMyKavDraw::kColumnInsertRefused);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"最大列を超えるため挿入できません。"}));
    EXPECT_EQ(m_undo.StepCount(), steps);
    ExpectRecordingOn();
  }

  // A split whose pieces would reach past column 999 is refused the same way after the question.
  m_prompt.ClearRequests();
  Put(997, 1, u"a,b,c");  // three pieces: columns 998..1000
  before = Snapshot();
  SelectCols(997, 997);
  EXPECT_EQ(m_draw.SplitColumn(u',', 0), CMyKavDraw::kColumnInsertRefused);  // not "declined"
  EXPECT_EQ(Snapshot(), before);
  // The question about three columns comes first, and the column-limit refusal after it.
  EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"3列追加します。よろしいですか？",
                                                     u"最大列を超えるため挿入できません。"}));
}

// Row 0 already holds five 2000-character cells, so the joined 1900-character text in new column 7
// overflows the row. The union stops there and still returns 0, leaving row 1 without pq. One undo
// removes the inserted column with everything written.
TEST_F(ColToolsTest, AFailedWriteStopsTheUnionAndOneUndoRemovesTheResult) {
  const std::u16string big(2000, u'あ');
  for (int c = 0; c < 5; ++c) Put(c, 0, big);
  Put(5, 0, std::u16string(1000, u'い'));
  Put(6, 0, std::u16string(900, u'う'));
  Put(5, 1, u"p"), Put(6, 1, u"q");
  const auto before = Snapshot();
  SelectCols(5, 6);
  EXPECT_EQ(m_draw.UnionColumns(0, 0), 0);
  EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"１行内のデータサイズが最大値を超えたため登録出来ません。"}));
  EXPECT_EQ(Cell(7, 1), u"");  // the union stopped at row 0
  ExpectRecordingOn();
  ExpectNewColumnsSelected(7, 7);
  Undo();
  EXPECT_EQ(Snapshot(), before);
}

// Piece counts are 2, 1, 0 and 3. Hidden row 4 has 4 pieces that are not counted, so the question
// asks for 3 columns. Answering No returns 0 and changes nothing. Answering Yes returns 3 and
// fills columns 1..3. d,,e gives d, an empty piece and e. tail moves to column 4.
TEST_F(ColToolsTest, SplitAsksWithTheCountAndFillsThePieces) {
  const std::vector<std::u16string> source = {u"a,b", u"c", u"", u"d,,e", u"p,q,r,s"};
  for (int r = 0; r < 5; ++r) {
    if (!source[r].empty()) Put(0, r, source[r]);
  }
  Put(1, 0, u"tail");
  Hide(4);  // its four pieces are not counted
  const auto before = Snapshot();

  m_prompt.Push(plat::IDNO);
  SelectCols(0, 0);
  EXPECT_EQ(m_draw.SplitColumn(u',', 0), 0);
  EXPECT_EQ(Snapshot(), before);
  ASSERT_EQ(m_prompt.Requests().size(), 1u);
  const auto& ask = m_prompt.Requests()[0];
  EXPECT_EQ(ask.text, u"3列追加します。よろしいですか？");
  EXPECT_EQ(ask.caption, u"確認");
  EXPECT_EQ(ask.icon, plat::PromptIcon::Question);
  EXPECT_EQ(ask.buttons, plat::PromptButtons::YesNo);

  m_prompt.Push(plat::IDYES);
  SelectCols(0, 0);
  EXPECT_EQ(m_draw.SplitColumn(u',', 0), 3);
  EXPECT_EQ(Column(1, 5), (std::vector<std::u16string>{u"a", u"c", u"", u"d", u""}));
  EXPECT_EQ(Column(2, 5), (std::vector<std::u16string>{u"b", u"", u"", u"", u""}));
  EXPECT_EQ(Column(3, 5), (std::vector<std::u16string>{u"", u"", u"", u"e", u""}));
  EXPECT_EQ(Cell(4, 0), u"tail");
  EXPECT_EQ(Column(0, 5), source);
  ExpectNewColumnsSelected(1, 3);
  ExpectRecordingOn();
  Undo();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ColToolsTest, SplitAtSpaceRunsIgnoresTheSeparator) {
  Put(0, 0, u"x  y\u3000z");
  Put(0, 1, u"one");
  SelectCols(0, 0);
  // Kind 2 splits at runs of spaces, ideographic spaces included, so the comma is not used. x, y
  // and z give 3 columns.
  EXPECT_EQ(m_draw.SplitColumn(u',', 2), 3);
  EXPECT_EQ(Column(1, 2), (std::vector<std::u16string>{u"x", u"one"}));
  EXPECT_EQ(Column(2, 2), (std::vector<std::u16string>{u"y", u""}));
  EXPECT_EQ(Column(3, 2), (std::vector<std::u16string>{u"z", u""}));
}

TEST_F(ColToolsTest, SplitOfEmptyTextsHasNothingToSplit) {
  Put(1, 0, u"other");
  const auto before = Snapshot();
  SelectCols(0, 0);
  // Every text in column 0 is empty, so there is nothing to split. The tool returns -2 and the
  // sheet is unchanged.
  EXPECT_EQ(m_draw.SplitColumn(u',', 0), -2);
  EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"分割するデータが存在しません。"}));
  EXPECT_EQ(Snapshot(), before);
}

// ○ marks equal texts and × different ones. The compare is case-sensitive, so a against A gives ×.
// Two empty cells are equal. Hidden row 4 is left blank even though its texts match. tail moves to
// column 5.
TEST_F(ColToolsTest, CompareMarksEqualRowsAndSkipsHiddenOnes) {
  const char16_t* left[] = {u"a", u"a", u"", u"x", u"same"};
  const char16_t* right[] = {u"a", u"A", u"", u"", u"same"};
  for (int r = 0; r < 5; ++r) {
    if (*left[r]) Put(2, r, left[r]);
    if (*right[r]) Put(3, r, right[r]);
  }
  Put(4, 0, u"tail");
  Hide(4);
  const auto before = Snapshot();
  SelectCols(2, 3);
  EXPECT_EQ(m_draw.CompareColumns(), 0);
  EXPECT_EQ(Column(4, 5), (std::vector<std::u16string>{u"○", u"×", u"○", u"×", u""}));
  EXPECT_EQ(Cell(5, 0), u"tail");
  ExpectNewColumnsSelected(4, 4);
  Undo();
  EXPECT_EQ(Snapshot(), before);
}

// Distinct values are listed in first-occurrence order, x, y, z, with counts 3, 1, 1. They are
// written from the top row into two new columns.
TEST_F(ColToolsTest, GroupListsValuesInFirstOccurrenceOrderWithCounts) {
  const char16_t* texts[] = {u"x", u"y", u"x", u"z", u"x"};
  for (int r = 0; r < 5; ++r) Put(0, r, texts[r]);
  Put(1, 0, u"tail");
  const auto before = Snapshot();
  SelectCols(0, 0);
  EXPECT_EQ(m_draw.GroupColumn(), 0);
  EXPECT_EQ(Column(1, 5), (std::vector<std::u16string>{u"x", u"y", u"z", u"", u""}));
  EXPECT_EQ(Column(2, 5), (std::vector<std::u16string>{u"3", u"1", u"1", u"", u""}));
  EXPECT_EQ(Cell(3, 0), u"tail");
  EXPECT_EQ(Column(0, 5), (std::vector<std::u16string>(texts, texts + 5)));
  ExpectNewColumnsSelected(1, 2);
  ExpectRecordingOn();
  Undo();
  EXPECT_EQ(Snapshot(), before);
}

// Hidden row 1 is neither counted nor written, so y is missing. Output goes only to visible rows:
// x at row 0 and z at row 2.
TEST_F(ColToolsTest, GroupSkipsHiddenRowsForCountsAndForOutput) {
  const char16_t* texts[] = {u"x", u"y", u"x", u"z", u"x"};
  for (int r = 0; r < 5; ++r) Put(0, r, texts[r]);
  Hide(1);
  SelectCols(0, 0);
  EXPECT_EQ(m_draw.GroupColumn(), 0);
  EXPECT_EQ(Column(1, 5), (std::vector<std::u16string>{u"x", u"", u"z", u"", u""}));
  EXPECT_EQ(Column(2, 5), (std::vector<std::u16string>{u"3", u"", u"1", u"", u""}));
}

// Only rows 1..3, which hold k, k and m, are grouped, giving k 2 and m 1 from row 1. The k in row
// 4 lies outside the block and is not counted.
TEST_F(ColToolsTest, GroupOfABlockStartsAtItsFirstRow) {
  const char16_t* texts[] = {u"top", u"k", u"k", u"m", u"k"};
  for (int r = 0; r < 5; ++r) Put(0, r, texts[r]);
  m_draw.SetSelection(2, kViewSelBlock, 0, 1, 0, 3);
  EXPECT_EQ(m_draw.GroupColumn(), 0);
  EXPECT_EQ(Column(1, 5), (std::vector<std::u16string>{u"", u"k", u"m", u"", u""}));
  EXPECT_EQ(Column(2, 5), (std::vector<std::u16string>{u"", u"2", u"1", u"", u""}));
}

// Kind 1 counts Shift-JIS bytes: aｱ漢 is 1+1+2=4, and the surrogate pair is 2. Kinds 0 and 7 count
// UTF-16 units, giving 3 and 2. The empty cell gives 0, and hidden row 3 is left blank.
TEST_F(ColToolsTest, LengthCountsCodeUnitsOrShiftJisBytes) {
  const char16_t* texts[] = {u"aｱ漢", u"\U00020BB7", u"", u"hidden"};
  for (int r = 0; r < 4; ++r) {
    if (*texts[r]) Put(0, r, texts[r]);
  }
  Hide(3);
  const auto before = Snapshot();
  struct Case {
    int kind;
    std::vector<std::u16string> lengths;
  } cases[] = {
      {1, {u"4", u"2", u"0", u""}},
      {0, {u"3", u"2", u"0", u""}},
      {7, {u"3", u"2", u"0", u""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SelectCols(0, 0);
    EXPECT_EQ(m_draw.TextLengthColumn(c.kind), 0);
    EXPECT_EQ(Column(1, 4), c.lengths);
    ExpectNewColumnsSelected(1, 1);
    Undo();
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(ColToolsTest, DrawingObjectsMoveRightByTheNewColumns) {
  ObjectMoves objects;
  m_draw.CreateBackBuffer(1000, 700, 0, 0, &objects);
  Put(1, 0, u"a b c");
  objects.moves.clear();
  SelectCols(1, 1);
  // Kind 2 splits a b c into 3 columns, inserted at columns 2..4.
  EXPECT_EQ(m_draw.SplitColumn(0, 2), 3);
  ASSERT_EQ(objects.moves.size(), 1u);
  const int x = m_draw.GetColsWidth(2);
  EXPECT_EQ(objects.moves[0].x, x);
  EXPECT_EQ(objects.moves[0].y, 0);
  // The single move starts at the left edge of column 2. It shifts by the width of the three new
  // columns, GetColsWidth(5) minus GetColsWidth(2).
  EXPECT_EQ(objects.moves[0].dx, m_draw.GetColsWidth(5) - x);
  EXPECT_GT(objects.moves[0].dx, 0);
  EXPECT_EQ(objects.moves[0].dy, 0);
}

TEST_F(ColToolsTest, SetViewSelectionNormalisesCornersAndPassesThemOn) {
  for (int r = 0; r < 6; ++r) Put(0, r, u"v");
  struct Case {
    int kind;
    int viewKind;
    DBSelKind sheetKind;
    int c1, r1, c2, r2;  // expected view range
  } cases[] = {
      {kViewSelColumns, kViewSelColumns, kSelColumns, 1, 0, 3, 5},
      {kViewSelRows, kViewSelRows, kSelRows, 0, 2, 0, 4},
      {kViewSelSheet, kViewSelSheet, kSelSheet, 0, 0, 0, 5},
      {kViewSelBlock, kViewSelBlock, kSelBlock, 1, 2, 3, 4},
      {7, kViewSelBlock, kSelBlock, 1, 2, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The corners are given as (3,4) and (1,2) and are stored in order. A column selection spans
    // the used rows 0..5. A row selection keeps column 0. A sheet selection gives 0,0,0,5. Kind 7
    // is treated as a block. A last argument of 0 sets no copy mark.
    EXPECT_EQ(m_draw.SetViewSelection(c.kind, 3, 4, 1, 2, 0), 0);
    EXPECT_EQ(m_draw.GetSelectionState(), 2);
    EXPECT_EQ(m_draw.GetSelectionKind(), c.viewKind);
    int c1, r1, c2, r2;
    m_draw.GetSelectionRange(&c1, &r1, &c2, &r2);
    EXPECT_EQ((std::vector<int>{c1, r1, c2, r2}), (std::vector<int>{c.c1, c.r1, c.c2, c.r2}));
    EXPECT_EQ(m_sheet.GetSelKind(), c.sheetKind);
    int k, x1, y1, x2, y2;
    EXPECT_EQ(m_sheet.GetCopyMark(&k, &x1, &y1, &x2, &y2), 0);
  }
  // A last argument of 1 sets the copy mark with the ordered corners (0,1)-(2,3).
  EXPECT_EQ(m_draw.SetViewSelection(kViewSelBlock, 2, 3, 0, 1, 1), 0);
  int k, x1, y1, x2, y2;
  ASSERT_EQ(m_sheet.GetCopyMark(&k, &x1, &y1, &x2, &y2), 1);
  EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{0, 1, 2, 3}));
}

TEST(ColToolsText, ShiftJisLengthAndSurrogateKind) {
  // Counting stops at the first 0, so the a units after it are never read and the expected length
  // is 2.
  const char16_t loneHighAtEnd[] = {0xD842, 0, u'a', u'a', 0};
  const char16_t loneHighThenA[] = {0xD842, u'a', 0};
  const char16_t loneLow[] = {0xDFB7, 0};
  struct Case {
    const char16_t* text;
    int bytes;
  } cases[] = {
      {nullptr, 0},
      {u"", 0},
      {u"abc", 3},
      {u"~", 1},
      {u"\u007F", 2},
      {u"\uFF60", 2},
      {u"\uFF61", 1},
      {u"\uFF9F", 1},
      {u"\uFFA0", 2},
      {u"aｱ漢", 4},
      {u"\U00020BB7", 2},
      {u"\U00020BB7a", 3},
      {loneLow, 2},
      {loneHighAtEnd, 2},
      {loneHighThenA, 3},
  };
  // Null and empty give 0. ASCII up to ~ gives 1 byte each, but U+007F gives 2. Half-width
  // katakana, U+FF61..U+FF9F, give 1, and the neighbours U+FF60 and U+FFA0 give 2. A surrogate
  // pair gives 2, and a lone surrogate also gives 2, so the lone high surrogate followed by a
  // gives 2+1=3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(CMyKavDraw::ShiftJisLength(c.text), c.bytes);
  }
  const std::pair<char16_t, int> kinds[] = {{0xD7FF, 0}, {0xD800, 1}, {0xDBFF, 1}, {0xDC00, 2},
                                            {0xDFFF, 2}, {0xE000, 0}, {u'a', 0}};
  // Units D800..DBFF give kind 1, DC00..DFFF give kind 2, and every other unit gives 0.
  for (const auto& [unit, kind] : kinds) {
    EXPECT_EQ(CMyKavDraw::SurrogateKind(unit), kind) << int(unit);
  }
}

}  // namespace
