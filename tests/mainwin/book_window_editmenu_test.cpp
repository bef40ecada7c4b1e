// The edit and data menu commands of the book window: series fill, filling empty cells, quick
// calc, character forms, the column tools, sorting, showing and hiding rows and fitting widths,
// each through its menu item, with the window's own messages and undo.
#include <QAction>
#include <QMenu>
#include <functional>

#include "book_window_cmds_fixture.h"
#include "gridview/kav_draw.h"

namespace mainwin_test {
namespace {

// Drives the book window's edit and data menu commands through their QActions and checks the
// cells, messages and undo that follow. Block sets a block selection on the grid view before a
// command. Menu triggers an item found by object name on the form, and Popup triggers one found on
// the grid's prepared context menu. Answer installs an input asker that records the question's
// title in m_asked and returns a fixed result and text, so commands that ask for a value run
// without a dialog. Each test puts its cells with Put and reads them back with Cell, Row or
// Column.
class EditMenuCmds : public BookWindowCmds {
 protected:
  CMyKavDraw& View() { return m_form->Grid()->View(); }
  // The selection runs from column c1, row r1 to column c2, row c2 inclusive; the commands below
  // act on it rather than on the cursor cell.
  void Block(int c1, int r1, int c2, int r2) { View().SetSelection(2, kViewSelBlock, c1, r1, c2, r2); }
  // The menu bar's item with that object name.
  void Menu(const char* name) {
    QAction* a = m_form->findChild<QAction*>(QString::fromUtf8(name));
    // A fatal assertion in a void helper returns only from the helper, so the test goes on and its
    // later expectations fail as well.
    ASSERT_NE(a, nullptr) << name;
    a->trigger();
  }
  // An item of a context menu, as the prepared menu holds it.
  void Popup(const char* name) {
    // The popup is prepared for cell (0, 0); its items are looked up among the menu's children,
    // not the form's.
    QMenu* menu = m_form->GridPopupFor(0, 0);
    ASSERT_NE(menu, nullptr);
    QAction* a = menu->findChild<QAction*>(QString::fromUtf8(name));
    ASSERT_NE(a, nullptr) << name;
    a->trigger();
  }
  void Answer(int result, const char16_t* text) {
    // Cleared first so that a command which asks nothing leaves m_asked empty.
    m_asked.clear();
    // The tests show the returned number as the answer: 1 makes the command use *out, and 0
    // cancels it while the title is still recorded. text points at a string literal, so capturing
    // the pointer by value keeps it valid.
    m_form->SetInputAsker([this, result, text](const std::u16string& title, int, std::u16string* out) {
      m_asked = title;
      *out = text;
      return result;
    });
  }
  std::u16string m_asked;
};

TEST_F(EditMenuCmds, SeriesFillContinuesTheFirstCellsOfTheBlock) {
  Put(0, 0, u"1");
  Put(1, 0, u"3");
  Put(0, 1, u"月");
  Put(1, 1, u"火");
  const auto before = Snapshot();
  // Five columns by two rows: the first two cells of each row give the series, so 1 and 3 (a step
  // of 2) continue as 5, 7 and 9.
  Block(0, 0, 4, 1);
  Menu("mnuEditAutoSeq");
  EXPECT_EQ(Row(0), (Strs{u"1", u"3", u"5", u"7", u"9"}));
  EXPECT_EQ(Row(1), (Strs{u"月", u"火", u"水", u"木", u"金"}));
  EXPECT_TRUE(Db().IsModified());
  Undo();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(EditMenuCmds, EmptyCellsGetTheAskedValueAndCancelLeavesThem) {
  Put(0, 0, u"a");
  Put(1, 1, u" ");
  // The block A1:B2 holds "a", two empty cells and a cell with one space.
  Block(0, 0, 1, 1);
  // The first answer, 0, cancels the fill: the question is still asked, but no cell changes.
  Answer(0, u"x");
  Menu("mnuEditNullVal");
  EXPECT_EQ(m_asked, u"セットする値");
  EXPECT_EQ(Row(0), (Strs{u"a"}));
  Answer(1, u"x");
  Menu("mnuEditNullVal");
  EXPECT_EQ(Row(0), (Strs{u"a", u"x"}));
  EXPECT_EQ(Row(1), (Strs{u"x", u" "}));  // a cell holding a space is not empty
}

// Column C holds "+", "12" and "a+b". A block over two columns is refused; over C alone, only the
// "+" cell is converted, so a second run finds nothing left to convert.
TEST_F(EditMenuCmds, QuickCalcConvertsTemplatesAndSaysWhenItCannot) {
  Put(2, 0, u"+");
  Put(2, 1, u"12");
  Put(2, 2, u"a+b");
  struct Case {
    const char* what;
    int c1, c2;
    const char16_t* message;  // null: converted, no message
  } cases[] = {
      {"two columns", 1, 2, u"範囲指定が不正です。(１列のみ指定可)"},
      {"one column", 2, 2, nullptr},
      {"nothing left to convert", 2, 2, u"クイック演算対象データが存在しません。"},
  };
  for (const Case& c : cases) {
    // The prompt's record is cleared so that Texts() holds only this case's messages.
    m_prompt->ClearRequests();
    Block(c.c1, 0, c.c2, 2);
    Menu("mnuEditSisoku");
    if (c.message) {
      ASSERT_EQ(Texts().size(), 1u) << c.what;
      EXPECT_EQ(Texts()[0], c.message) << c.what;
    } else {
      EXPECT_TRUE(Texts().empty()) << c.what;
    }
  }
  // A function cell is stored with its value after a TAB.
  EXPECT_EQ(Cell(2, 0).substr(0, Cell(2, 0).find(u'\t')), u"=C:CALC('$<2+$<1')");
  EXPECT_EQ(Cell(2, 1), u"12");
  EXPECT_EQ(Cell(2, 2), u"a+b");
}

TEST_F(EditMenuCmds, CharacterFormsConvertTheSelection) {
  struct Case {
    const char* item;
    const char16_t* from;
    const char16_t* to;
  } cases[] = {
      {"menuEditChgUpperCase", u"abC", u"ABC"},
      {"mnuEditChgLowerCase", u"AbC", u"abc"},
      {"mnuEditChgZen", u"ab1", u"ａｂ１"},
      {"mnuEditChgHan", u"ａｂ１", u"ab1"},
      {"mnuEditChgKana", u"あいう", u"アイウ"},
      {"mnuEditChgHiragana", u"アイウ", u"あいう"},
  };
  for (const Case& c : cases) {
    // Each case rewrites A1 and selects it alone, so no case depends on the one before.
    Put(0, 0, c.from);
    Block(0, 0, 0, 0);
    Menu(c.item);
    EXPECT_EQ(Cell(0, 0), c.to) << c.item;
  }
}

// SetCardMode is given a local sheet with one-row records whose field names are on row 0, and it
// must return 0. mnuEditClick is the handler run as the menu opens; the items' enabled state is
// checked only after it, so it is called again once card mode is off.
TEST_F(EditMenuCmds, CardModeDisablesTheConversionsWhenTheMenuOpens) {
  const char* conversions[] = {"mnuEditNullVal", "mnuEditChgHan", "mnuEditChgZen", "mnuEditChgHiragana",
                               "mnuEditChgKana", "menuEditChgUpperCase", "mnuEditChgLowerCase"};
  auto enabled = [&](const char* name) {
    // A name missing from the menu would make findChild return null and crash here rather than
    // fail.
    return m_form->findChild<QAction*>(QString::fromUtf8(name))->isEnabled();
  };
  CMyDB data;
  data.SetRecordDef(1, 0, 1);
  ASSERT_EQ(Db().SetCardMode(1, &data, 0), 0);
  m_form->mnuEditClick();
  for (const char* name : conversions) EXPECT_FALSE(enabled(name)) << name;
  // Quick calc stays enabled in card mode, unlike the conversions.
  EXPECT_TRUE(enabled("mnuEditSisoku"));
  Db().SetCardMode(0, nullptr, 0);
  m_form->mnuEditClick();
  for (const char* name : conversions) EXPECT_TRUE(enabled(name)) << name;
}

// Row 0 holds "a", an empty cell and "c", and the joined text goes into D1. The empty middle cell
// still takes its separators, as "a,,c" and "a//c" show.
TEST_F(EditMenuCmds, UnionAndSplitUseTheItemsSeparator) {
  Put(0, 0, u"a");
  Put(1, 0, u"");
  Put(2, 0, u"c");
  struct Case {
    const char* item;
    int answer;               // for the asked separator
    const char16_t* entered;  // its text
    const char16_t* joined;   // the new column right of the selection
  } cases[] = {
      {"mnuEditColUnionNON", 0, u"", u"ac"},
      {"mnuEditColUnionSpc", 0, u"", u"a c"},
      {"mnuEditColUnionKanma", 0, u"", u"a,,c"},
      {"mnuEditColUnionEtc", 1, u"/", u"a//c"},
      {"mnuEditColUnionEtc", 1, u"", u"ac"},  // nothing entered: joined without separator
  };
  for (const Case& c : cases) {
    Answer(c.answer, c.entered);
    Block(0, 0, 2, 0);
    Menu(c.item);
    EXPECT_EQ(Cell(3, 0), c.joined) << c.item;
    // Undo after each case empties D1 again, so the cases do not stack columns.
    Undo();
    EXPECT_EQ(Cell(3, 0), u"") << c.item;
  }
  // A cancelled question does nothing.
  Answer(0, u"/");
  Block(0, 0, 2, 0);
  // The answer 0 cancels even though "/" was entered.
  Menu("mnuEditColUnionEtc");
  EXPECT_EQ(Cell(3, 0), u"");
  EXPECT_EQ(m_asked, u"区切文字");

  Put(0, 2, u"x,y,z");
  Block(0, 2, 0, 2);
  // The text is split at its commas into the cells right of it, and A3 keeps its text.
  Menu("mnuEditDivKanma");
  EXPECT_EQ(Row(2), (Strs{u"x,y,z", u"x", u"y", u"z"}));
}

TEST_F(EditMenuCmds, LengthCompareAndGroupAddTheirColumns) {
  Put(0, 0, u"ab");
  Put(0, 1, u"あ");
  Block(0, 0, 0, 1);
  // Length in Shift_JIS bytes: "ab" counts 2 and "あ" counts 2, since hiragana take two bytes in
  // that encoding; the next item counts characters, giving 1.
  Menu("mnuDataGetLenSJIS");
  EXPECT_EQ(Column(1), (Strs{u"2", u"2"}));
  Undo();
  Block(0, 0, 0, 1);
  Menu("mnuDataGetLenMozii");
  EXPECT_EQ(Column(1), (Strs{u"2", u"1"}));
  Undo();

  // Compare the first two columns: the marks go into a new third column.
  Put(1, 0, u"ab");
  Put(1, 1, u"x");
  Block(0, 0, 1, 1);
  // Rows 0 and 1 of columns A and B are compared: "ab" against "ab" gives ○, and "あ" against "x"
  // gives ×.
  Menu("mnuEditCmp");
  EXPECT_EQ(Column(2), (Strs{u"○", u"×"}));
  Undo();
  EXPECT_EQ(Column(2), Strs{});

  // Group one column: its distinct values with their counts.
  Put(3, 0, u"k");
  Put(3, 1, u"m");
  Put(3, 2, u"k");
  // D1:D3 hold "k", "m", "k": E gets the distinct values in the order they first appear, and F
  // gets their counts, 2 and 1.
  Block(3, 0, 3, 2);
  Menu("mnuEditGroup");
  EXPECT_EQ(Column(4), (Strs{u"k", u"m"}));
  EXPECT_EQ(Column(5), (Strs{u"2", u"1"}));
  EXPECT_TRUE(Texts().empty());
}

// Text order compares characters, so "10" sorts before "2", while the number items compare values.
// The popup item sorts only from the cursor row down: row 0 keeps "2", and rows 1 to 3 ("10", "1",
// "9") become "1", "10", "9".
TEST_F(EditMenuCmds, SortItemsSortFromTheTopOrFromTheCursorRow) {
  const char16_t* values[] = {u"2", u"10", u"1", u"9"};
  struct Case {
    const char* what;
    std::function<void()> run;
    Strs column;
  } cases[] = {
      {"text ascending", [&] { Menu("mnuDataSortUp"); }, {u"1", u"10", u"2", u"9"}},
      {"text descending", [&] { Menu("mnuDataSortDown"); }, {u"9", u"2", u"10", u"1"}},
      {"numbers ascending", [&] { Menu("mnuDataSortNumUp"); }, {u"1", u"2", u"9", u"10"}},
      {"numbers descending", [&] { Menu("mnuDataSortNumDown"); }, {u"10", u"9", u"2", u"1"}},
      {"from the cursor row", [&] {
         View().SelectRows(1, 1, 0, 0);
         Popup("mnusSortUp");
       }, {u"2", u"1", u"10", u"9"}},
  };
  for (const Case& c : cases) {
    // Every case sorts the column, so it is written again before each run.
    for (int r = 0; r < 4; ++r) Put(0, r, values[r]);
    m_form->MoveCursor(0, 1);
    c.run();
    EXPECT_EQ(Column(0), c.column) << c.what;
  }
}

TEST_F(EditMenuCmds, RowsAreHiddenAndShownAndTheCursorLeavesHiddenRows) {
  for (int r = 0; r < 5; ++r) Put(0, r, u"v");
  View().SelectRows(1, 2, 0, 0);
  m_form->MoveCursor(0, 1);
  View().SelectRows(1, 2, 0, 0);
  Popup("mnusRowViewOff");
  EXPECT_FALSE(Db().IsRecordVisible(1));
  EXPECT_FALSE(Db().IsRecordVisible(2));
  // The cursor stood on row 1, which is now hidden; it must end on a visible row.
  EXPECT_TRUE(Db().IsRecordVisible(m_form->Grid()->GetCursorRow()));
  View().SelectRows(3, 3, 0, 0);
  Popup("mnusRowViewOn");  // also shows the hidden rows just above
  EXPECT_TRUE(Db().IsRecordVisible(1));
  EXPECT_TRUE(Db().IsRecordVisible(2));

  // Below the data there is nothing to hide.
  View().SelectRows(40, 41, 0, 0);
  Popup("mnusRowViewOff");
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], u"データ部以外は非表示に出来ません。");
}

TEST_F(EditMenuCmds, ColumnWidthFitsTheLongestText) {
  Put(1, 0, u"a rather long text that needs room");
  // Only compared with the width before, so the test fixes no pixel count.
  const int before = Db().GetColumnWidth(1);
  View().SelectColumns(1, 1, 0, 0);
  Popup("mnusColAutoSize");
  EXPECT_GT(Db().GetColumnWidth(1), before);
}

TEST_F(EditMenuCmds, AllFiltersAreClearedFromTheDataMenu) {
  // Rows 1 and 3 hold "keep", and rows 0 and 2 hold "drop".
  for (int r = 0; r < 4; ++r) Put(0, r, r % 2 ? u"keep" : u"drop");
  FilterCond cond{};
  cond.column = 0;
  // The filter keyword is copied with the length limit 53 passed as it stands; cond starts
  // zero-initialised, so only the column and keyword are set.
  plat::StrCopy(cond.keyword, 53, u"keep");
  Db().AddFilter(&cond);
  EXPECT_EQ(m_form->ApplyFilters(), 2);
  Menu("mnuDataFilterAllClear");
  EXPECT_EQ(Db().GetFilterCount(), 0);
  for (int r = 0; r < 4; ++r) EXPECT_TRUE(Db().IsRecordVisible(r)) << r;
}

}  // namespace
}  // namespace mainwin_test
