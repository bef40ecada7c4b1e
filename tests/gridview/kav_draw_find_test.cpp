// The find walk of the grid view: start cells, order, range, hidden rows, scopes, replacement,
// mark colour, special conditions and the undo group of a replace-all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/match.h"
#include "kav_draw_cmds_fixture.h"

namespace {

class FindWalk : public SheetViewTest {
 protected:
  void Condition(const char16_t* text, int32_t kind, uint8_t negate = 0) {
    ASSERT_EQ(m_global.SetFindCondition(text, kind, negate, 0, 0), 0);
  }
  void ReplaceCondition(const char16_t* text, const char16_t* with, int32_t kind) {
    ASSERT_EQ(m_global.SetReplaceText(with), 0);
    ASSERT_EQ(m_global.SetFindCondition(text, kind, 0, 1, 0), 0);
    m_global.SetReplaceScope(1);
  }
  // One step; the result and the cell it names, as "r c:n".
  std::string Step(int direction, int col = 0, int row = 0, uint8_t replace = 0, uint8_t mark = 0) {
    const int r = m_draw.Find(direction, &col, &row, replace, 1, mark);
    return std::to_string(r) + " " + std::to_string(col) + ":" + std::to_string(row);
  }
  // Every hit walking from the top (9) or the bottom (-9), one cell on each time.
  std::vector<std::string> WalkAll(int direction) {
    std::vector<std::string> hits;
    int col = direction > 0 ? 0 : 1000, row = direction > 0 ? 0 : 100000;
    for (int guard = 0; guard < 100; ++guard) {
      if (m_draw.Find(direction, &col, &row, 0, 0, 0) != 1) break;
      hits.push_back(std::to_string(col) + ":" + std::to_string(row));
      col += direction > 0 ? 1 : -1;
    }
    return hits;
  }
  void Select(int c1, int r1, int c2, int r2) { m_draw.SetSelection(2, kViewSelBlock, c1, r1, c2, r2); }
  // Replaces every hit from the top, as the replace-all command does with recording off; the
  // number of hits.
  int ReplaceEvery() {
    const uint8_t was = m_sheet.SetUndoRecording(0);
    int col = 0, row = 0, count = 0;
    while (m_draw.Find(9, &col, &row, 1, 1, 0) == 1) {
      ++count;
      ++col;
    }
    m_sheet.SetUndoRecording(was);
    return count;
  }
};

TEST_F(FindWalk, StartCellsAndOrderByDirection) {
  // 3 x 3 sheet, every cell holds x.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) Put(c, r, u"x");
  Condition(u"x", kMatchContainNoCase);
  CursorTo(2, 0);
  EXPECT_EQ(Step(1), "1 0:1");  // right of the last column: first column of the next row
  CursorTo(0, 1);
  EXPECT_EQ(Step(-1), "1 2:0");  // left of column 0: last column of the row above
  CursorTo(1, 1);
  EXPECT_EQ(Step(1), "1 2:1");
  EXPECT_EQ(Step(-1), "1 0:1");
  EXPECT_EQ(Step(9, 1, 2), "1 1:2");  // the given cell itself
  EXPECT_EQ(Step(-9, 1, 2), "1 1:2");
  CursorTo(2, 2);
  EXPECT_EQ(Step(1), "0 0:0");  // never wraps round
  CursorTo(0, 0);
  EXPECT_EQ(Step(-1), "0 0:0");
}

TEST_F(FindWalk, SelectionIsTheRangeOnlyWhenItCoversMoreThanOneCell) {
  Put(0, 0, u"a");
  Put(1, 1, u"a");
  Put(2, 2, u"a");
  Put(3, 3, u"a");
  Condition(u"a", kMatchEqualNoCase);
  Select(1, 1, 1, 1);
  EXPECT_EQ(WalkAll(9), (std::vector<std::string>{"0:0", "1:1", "2:2", "3:3"}));
  Select(1, 1, 2, 2);
  EXPECT_EQ(WalkAll(9), (std::vector<std::string>{"1:1", "2:2"}));
  EXPECT_EQ(WalkAll(-9), (std::vector<std::string>{"2:2", "1:1"}));
  // Cursor above the range: forward starts at its top-left, backward finds nothing; below it
  // forward finds nothing.
  m_draw.SetSelection(0, 0, 0, 0, 0, 0);
  CursorTo(0, 0);
  Select(1, 1, 2, 2);
  EXPECT_EQ(Step(1), "1 1:1");
  EXPECT_EQ(Step(-1), "0 0:0");
  m_draw.SetSelection(0, 0, 0, 0, 0, 0);
  CursorTo(0, 3);
  Select(1, 1, 2, 2);
  EXPECT_EQ(Step(1), "0 0:0");
}

TEST_F(FindWalk, HiddenRowsAreNeverFound) {
  for (int r = 0; r < 4; ++r) Put(0, r, u"k");
  Hide(1);
  m_sheet.FlushRecord();
  ASSERT_TRUE(m_sheet.SetRecordFiltered(2, true));
  Condition(u"k", kMatchContain);
  EXPECT_EQ(WalkAll(9), (std::vector<std::string>{"0:0", "0:3"}));
  EXPECT_EQ(WalkAll(-9), (std::vector<std::string>{"0:3", "0:0"}));
}

TEST_F(FindWalk, NegatedContainsSkipsRowsWithoutCellsOnlyForward) {
  Put(0, 0, u"a");
  Put(1, 0, u"");
  Put(1, 2, u"a");
  // Row 1 holds no stored cell.
  Condition(u"a", kMatchContainNoCase, 1);
  EXPECT_EQ(WalkAll(9), (std::vector<std::string>{"1:0", "0:2"}));
  EXPECT_EQ(WalkAll(-9), (std::vector<std::string>{"0:2", "1:1", "0:1", "1:0"}));
}

TEST_F(FindWalk, FormulaAndValueScopes) {
  Put(0, 0, u"5");
  Put(1, 0, u"10");
  Put(2, 0, u"=C:SUM(1,2)");
  const struct {
    const char16_t* text;
    int32_t scope;
    const char* expected;
  } cases[] = {
      {u"SUM", 1, "1 2:0"}, {u"15", 2, "1 2:0"}, {u"SUM", 2, "0 0:0"}, {u"15", 1, "0 0:0"},
  };
  for (const auto& c : cases) {
    Condition(c.text, kMatchContain);
    m_global.SetFindScope(c.scope);
    EXPECT_EQ(Step(9), c.expected) << c.scope;
  }
}

TEST_F(FindWalk, MatchKindsAndCase) {
  Put(0, 0, u"AaA");
  Put(0, 1, u"12");
  Put(0, 2, u"x,y");
  const struct {
    const char16_t* text;
    int32_t kind;
    const char* expected;
  } cases[] = {
      {u"aaa", kMatchEqualNoCase, "1 0:0"}, {u"aaa", kMatchEqual, "0 0:0"},
      {u"aA", kMatchHeadNoCase, "1 0:0"},   {u"Aa", kMatchHead, "1 0:0"},
      {u"aa", kMatchTail, "0 0:0"},         {u"aA", kMatchTail, "1 0:0"},
      {u"10", kMatchNumGreater, "1 0:1"},   {u"12", kMatchNumAtMost, "1 0:1"},
      {u"x,y", kMatchEqual, "1 0:2"},       {u"Y", kMatchContainNoCase, "1 0:2"},
  };
  for (const auto& c : cases) {
    Condition(c.text, c.kind);
    EXPECT_EQ(Step(9), c.expected) << c.kind;
  }
}

TEST_F(FindWalk, ReplaceFollowsTheCaseRuleOfTheKind) {
  Put(0, 0, u"AaA");
  ReplaceCondition(u"a", u"b", kMatchContainNoCase);
  EXPECT_EQ(Step(9, 0, 0, 1), "1 0:0");
  EXPECT_EQ(Cell(0, 0), u"bbb");
  Put(0, 0, u"AaA");
  ReplaceCondition(u"a", u"b", kMatchContain);
  EXPECT_EQ(Step(9, 0, 0, 1), "1 0:0");
  EXPECT_EQ(Cell(0, 0), u"AbA");
}

TEST_F(FindWalk, ReplaceReplacesTheFormulaAndEvaluatesIt) {
  Put(0, 0, u"2");
  Put(1, 0, u"3");
  Put(2, 0, u"=C:SUM(1,1)");
  ReplaceCondition(u"(1,1)", u"(1,2)", kMatchContain);
  EXPECT_EQ(Step(9, 0, 0, 1), "1 2:0");
  EXPECT_EQ(Cell(2, 0).substr(0, 11), u"=C:SUM(1,2)");
  m_sheet.BeginRead(2, 0, 0);
  EXPECT_EQ(std::u16string(m_sheet.ReadDisplayText(1)), u"5");
}

TEST_F(FindWalk, AReplacementPastTheCellLimitFailsAndKeepsTheCell) {
  const std::u16string long1999(1999, u'a');
  Put(0, 0, u"b");
  Put(1, 0, long1999 + u"b");
  ReplaceCondition(u"b", u"cc", kMatchContain);
  EXPECT_EQ(Step(9, 0, 0, 1), "1 0:0");
  EXPECT_EQ(Cell(0, 0), u"cc");
  // 1999 + 2 characters would pass 2000: the step fails on that cell, which keeps its text.
  EXPECT_EQ(Step(9, 1, 0, 1), "-1 1:0");
  EXPECT_EQ(Cell(1, 0), long1999 + u"b");
}

TEST_F(FindWalk, DirectionZeroTestsOnlyTheGivenCell) {
  Put(0, 0, u"a");
  Put(1, 0, u"b");
  Condition(u"b", kMatchEqual);
  EXPECT_EQ(Step(0, 0, 0), "0 0:0");
  EXPECT_EQ(Step(0, 1, 0), "1 1:0");
  EXPECT_EQ(Step(0, 5, 0), "0 0:0");  // past the used columns
  m_global.SetSpecialKind(kFindHalfWidth);
  EXPECT_EQ(Step(0, 1, 0), "0 0:0");  // a special condition never tests one cell
  EXPECT_EQ(m_global.GetFindState(), 0);  // direction 0 leaves the find state alone
}

TEST_F(FindWalk, MarkColoursTheHitAndSetsTheFindState) {
  Put(0, 0, u"a");
  Put(1, 1, u"hit");
  Condition(u"hit", kMatchEqual);
  m_global.SetFindMark(1, 0x123456);
  EXPECT_EQ(Step(9, 0, 0, 0, 1), "1 1:1");
  EXPECT_EQ(m_sheet.GetCellAttr(1, 1).backColor, 0x123456);
  EXPECT_NE(m_sheet.GetCellAttr(0, 0).backColor, 0x123456);
  EXPECT_EQ(m_global.GetFindState(), 2);  // the cursor frame is not drawn in this fixture
}

TEST_F(FindWalk, SpecialConditions) {
  const struct {
    int32_t kind, compare, length;
    const char16_t* text;
    uint8_t expected;
  } cases[] = {
      {kFindLength, 0, 0, u"", 1},       {kFindLength, 2, 0, u"", 0},     {kFindLength, 2, 0, u"a", 0},
      {kFindLength, 2, 3, u"abc", 1},    {kFindLength, 1, 3, u"ab", 0},   {kFindLength, 0, -5, u"", 0},
      {kFindLength, 7, 0, u"", 0},       {kFindNonDigit, 0, 0, u"12", 0}, {kFindNonDigit, 0, 0, u"", 0},
      {kFindNonDigit, 0, 0, u"1.2", 1},  {kFindLineBreak, 0, 0, u"a\rb", 1},
      {kFindLineBreak, 0, 0, u"ab", 0},  {kFindNotHalfNumber, 0, 0, u"12a", 1},
      {kFindNotHalfNumber, 0, 0, u"-1.5", 0}, {kFindNotHalfNumber, 0, 0, u"", 0},
      {kFindHalfNumber, 0, 0, u"-", 1},  {kFindHalfNumber, 0, 0, u"1.2.3", 0},
      {kFindHalfNumber, 0, 0, u"", 0},   {kFindHalfWidth, 0, 0, u"あｱ", 1},
      {kFindHalfWidth, 0, 0, u"あ", 0},  {kFindNotHalfWidth, 0, 0, u"a\tb", 1},
      {kFindNotHalfWidth, 0, 0, u"ab", 0}, {kFindEmpty, 0, 0, u"", 1},
      {kFindSurrogate, 0, 0, u"a\U0001F600", 1}, {kFindSurrogate, 0, 0, u"あ", 0},
      {kFindNormal, 0, 0, u"", 0},       {15, 0, 0, u"", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(m_draw.TestSpecialCondition(c.kind, c.compare, c.text, c.length), c.expected)
        << c.kind << " " << c.compare;
  }
  ASSERT_GE(m_global.CompilePattern(u"ｶﾞｷﾞ", 3, kFoldWidth | kFoldCase | kFoldKana, nullptr, 1), 0);
  EXPECT_EQ(m_draw.TestSpecialCondition(kFindFuzzy, 0, u"xかきx", 0), 1);
  EXPECT_EQ(m_draw.TestSpecialCondition(kFindFuzzy, 0, u"かく", 0), 0);
}

TEST_F(FindWalk, SpecialWalkReadsTheValuePart) {
  Put(0, 0, u"1");
  Put(1, 0, u"2");
  Put(2, 0, u"=C:SUM(1,2)");
  Put(0, 1, u"x\U0001F600");
  m_global.SetSpecialKind(kFindHalfNumber);
  EXPECT_EQ(WalkAll(9), (std::vector<std::string>{"0:0", "1:0", "2:0"}));
  m_global.SetSpecialKind(kFindSurrogate);
  EXPECT_EQ(WalkAll(-9), (std::vector<std::string>{"0:1"}));
}

TEST_F(FindWalk, ReplaceAllUndoGroupRestoresEveryMatch) {
  for (int r = 0; r < 5; ++r) Put(r % 2, r, u"abc");
  Put(2, 2, u"zzz");
  const auto before = Snapshot();
  ReplaceCondition(u"b", u"X", kMatchContain);
  ASSERT_EQ(m_draw.RecordReplaceAllUndo(), 1);
  EXPECT_EQ(ReplaceEvery(), 5);
  EXPECT_EQ(Cell(0, 4), u"aXc");
  Undo();
  EXPECT_EQ(Snapshot(), before);
}

// The undo group of a replace-all holds the cells the replace changes, which it finds in the
// replace scope (here the formula part) whatever the find scope says (here the value part).
TEST_F(FindWalk, ReplaceAllUndoFollowsTheReplaceScope) {
  Put(0, 0, u"=C:CALC('2-2')");  // value 0: only its formula holds the pattern
  Put(0, 1, u"a2");
  Put(0, 2, u"=C:CALC('1+1')");  // value 2: only its value holds it
  const auto before = Snapshot();
  ReplaceCondition(u"2", u"3", kMatchContain);
  m_global.SetFindScope(2);
  ASSERT_EQ(m_draw.RecordReplaceAllUndo(1), 1);
  EXPECT_EQ(ReplaceEvery(), 2);
  EXPECT_EQ(Cell(0, 0), u"=C:CALC('3-3')\t0");
  Undo();
  EXPECT_EQ(Snapshot(), before);
}

// A list pattern matches a whole field as one of its items: that field is replaced. A hit the
// replacement leaves unchanged is not counted as replaced.
TEST_F(FindWalk, ReplaceCountsOnlyCellsItChanges) {
  struct Case {
    const char* name;
    const char16_t* find;
    const char16_t* with;
    int32_t kind;
    int replaced;
    std::vector<std::u16string> after;
  } cases[] = {
      {"list", u"a,b", u"X", kMatchList, 1, {u"X", u"B", u"ab", u"c"}},
      {"list without case", u"a,b", u"X", kMatchListNoCase, 2, {u"X", u"X", u"ab", u"c"}},
      {"same text", u"b", u"b", kMatchContain, 0, {u"b", u"B", u"ab", u"c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::u16string> cells = {u"b", u"B", u"ab", u"c"};
    for (int r = 0; r < 4; ++r) Put(0, r, cells[size_t(r)].c_str());
    ReplaceCondition(c.find, c.with, c.kind);
    EXPECT_EQ(ReplaceEvery(), c.replaced);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(Cell(0, r), c.after[size_t(r)]) << r;
  }
}

TEST_F(FindWalk, ReplaceAllUndoWithoutMatchesOrUndo) {
  Put(0, 0, u"abc");
  Condition(u"q", kMatchContain);
  EXPECT_EQ(m_draw.RecordReplaceAllUndo(), 0);
  Condition(u"a", kMatchContain);
  m_sheet.SetUndoRecording(0);
  EXPECT_EQ(m_draw.RecordReplaceAllUndo(), -1);  // recording suspended: refused
}

}  // namespace

namespace {

// The hits of a walk from the top or the bottom as the walk is defined, cell by cell with no
// row passed over unread: forward, a row without a cell at the first column is skipped; backward,
// a missing cell reads empty.
std::vector<std::string> EveryHitReadCellByCell(CMyDB& sheet, const CMyGlobal& g, int direction) {
  std::vector<std::string> hits;
  const int mode = g.GetFindScope() == 2 ? 1 : 9;
  const int lastCol = std::max(sheet.GetUsedColumnCount() - 1, 0);
  const int lastRow = std::max(sheet.GetRowCount() - 1, 0);
  const std::u16string pattern = g.GetFindText();
  const auto test = [&](int c, int r, const char16_t* text) {
    if (MatchKindTest(text, pattern.c_str(), g.GetMatchKind(), g.IsFindNegate() != 0, true))
      hits.push_back(std::to_string(c) + ":" + std::to_string(r));
  };
  for (int i = 0; i <= lastRow; ++i) {
    const int r = direction > 0 ? i : lastRow - i;
    if (!sheet.IsRecordVisible(r)) continue;
    if (direction > 0) {
      if (!sheet.BeginRead(0, r, 0)) continue;
      for (int c = 0; c <= lastCol; ++c) {
        if (c > 0) sheet.ReadNext();
        test(c, r, sheet.ReadDisplayText(mode));
      }
    } else {
      for (int c = lastCol; c >= 0; --c) test(c, r, sheet.BeginRead(c, r, 0) ? sheet.ReadDisplayText(mode) : u"");
    }
  }
  return hits;
}

}  // namespace

// Rows whose bytes cannot hold the find text are passed over unread: for every kind that allows
// it (and those that do not), with and without negation, case folding, both scopes and both
// directions, the hits are those of reading every cell.
TEST_F(FindWalk, PassingOverRowsFindsWhatReadingEveryCellFinds) {
  const std::vector<std::vector<std::u16string>> rows = {
      {u"照合済み在庫1", u"abc", u"ＡＢＣ"},
      {u"No.12", u"x\U0001F600y", u"=C:SUM(1,2)"},
      {},
      {u"", u"在庫", u"Tab\tin"},
      {u"在庫", u"hidden"},
      {u"AbC", u"一\n二", u"12"},
      {u"z\xDE00", u"No.1"},
  };
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) Put(int(c), int(r), rows[r][c]);
  }
  Hide(4);
  m_sheet.FlushRecord();
  const std::vector<std::u16string> patterns = {u"在庫",      u"照合", u"abc", u"ABC", u"ＡＢ", u"\U0001F600",
                                                u"\xDE00",    u"SUM",  u"3",   u"12",  u"\n",    u"in",
                                                u"No.1",      u"z",    u"hidden", u"一\n二", u"Tab\tin"};
  const int32_t kinds[] = {kMatchEqual,        kMatchHead,        kMatchTail,        kMatchContain,
                           kMatchEqualNoCase,  kMatchHeadNoCase,  kMatchTailNoCase,  kMatchContainNoCase,
                           kMatchList};
  for (const std::u16string& pattern : patterns) {
    for (int32_t kind : kinds) {
      for (uint8_t negate : {0, 1}) {
        for (int scope : {1, 2}) {
          Condition(pattern.c_str(), kind, negate);
          m_global.SetFindScope(scope);
          for (int direction : {9, -9}) {
            SCOPED_TRACE(testing::Message() << "pattern of " << pattern.size() << " units, kind " << kind
                                            << ", negate " << int(negate) << ", scope " << scope
                                            << ", direction " << direction);
            EXPECT_EQ(WalkAll(direction), EveryHitReadCellByCell(m_sheet, m_global, direction));
          }
        }
      }
    }
  }
}
