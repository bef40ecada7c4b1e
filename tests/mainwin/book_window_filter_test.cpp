// Column filters of the book window: the filter dialog's pages driven through its handlers, the
// rows each condition hides, keyword groups, start rows, clearing, the tool button and the
// keyword history file.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <functional>

#include "book_window_cmds_fixture.h"
#include "gridview/kav_draw.h"
#include "mainwin/dialogs/frm_filter.h"
#include "platform/ui/qstring_text.h"

namespace mainwin_test {
namespace {

// Drives the column filter dialog, TfrmFilter, the same way the extraction tests drive theirs.
// Play swaps the modal loop for a lambda that sets widgets and calls handlers, and Menu triggers a
// data menu item after asserting that it is enabled. Base and Multi pair Play with
// mnuDataFilterRun to enter one condition on page 0 for the cursor column, or a keyword list on
// page 1. HiddenRows scans every row of the current sheet for hidden records, so tests compare row
// numbers. m_opened counts the dialogs played, and FreshPrompt drops the messages recorded so far.
class FilterCmds : public BookWindowCmds {
 protected:
  // Column 0 from row 0: the heading "名前", then the values.
  void FillColumn(const std::vector<std::u16string>& values) {
    Put(0, 0, u"名前");
    // Values go into rows 1 and below, so the index of a value plus one is its row in HiddenRows.
    for (size_t i = 0; i < values.size(); ++i) Put(0, int(i) + 1, values[i].c_str());
  }
  // The next dialog is played by play instead of its modal loop.
  void Play(std::function<void(TfrmFilter&)> play) {
    m_form->SetDialogRunner([this, play](QDialog& d) {
      auto* f = qobject_cast<TfrmFilter*>(&d);
      ASSERT_NE(f, nullptr);
      ++m_opened;
      play(*f);
    });
  }
  void Menu(const char* name) {
    QAction* a = m_form->findChild<QAction*>(QString::fromUtf8(name));
    ASSERT_NE(a, nullptr) << name;
    ASSERT_TRUE(a->isEnabled()) << name;
    a->trigger();
  }
  // One condition through the "基本" page of the cursor column's dialog.
  void Base(const char16_t* keyword, int item, bool caseBox = false, bool except = false, bool add = false) {
    Play([=](TfrmFilter& f) {
      f.cbo_Find->setCurrentText(plat::ToQString(keyword));
      f.cbo_Where->setCurrentIndex(item);
      f.chk_Oomozi->setChecked(caseBox);
      f.chk_Other->setChecked(except);
      f.chk_WhereAdd->setChecked(add);
      f.cmd_OkClick();
    });
    Menu("mnuDataFilterRun");
  }
  void Multi(const QString& lines) {
    Play([=](TfrmFilter& f) {
      // Page 1 takes one keyword per line; as the group test shows, blank lines are skipped.
      f.PageControl1->setCurrentIndex(1);
      f.mem_Find->setPlainText(lines);
      f.cmd_OkClick();
    });
    Menu("mnuDataFilterRun");
  }
  std::vector<int> HiddenRows() {
    std::vector<int> out;
    for (int r = 0; r < Db().GetRowCount(); ++r) {
      if (!Db().IsRecordVisible(r)) out.push_back(r);
    }
    return out;
  }
  QToolButton* Button() { return m_form->FilterButton(); }
  // Forgets the messages seen so far.
  void FreshPrompt() {
    m_prompt.reset();
    m_prompt = std::make_unique<plat::ScriptedPrompt>();
  }
  int m_opened = 0;
};

// Tracing two cases: kind 0 with "abc" keeps "ABC" and "abc" (rows 1 and 2) because case is
// ignored, while the case box keeps only row 2. Kind 8 with "10" keeps only "12" (row 5), and with
// except it keeps only "9", since the cells that are no number fail both ways.
TEST_F(FilterCmds, EachKindOfTheBasePageHidesTheRowsThatFailIt) {
  // Rows 1..6 hold these values; row 0 is the heading and is never filtered.
  const std::vector<std::u16string> values = {u"ABC", u"abc", u"xabcx", u"", u"12", u"9"};
  struct Case {
    const char16_t* keyword;
    int item;
    bool caseBox, except;
    std::vector<int> hidden;
  } cases[] = {
      {u"abc", 0, false, false, {3, 4, 5, 6}},
      {u"abc", 0, true, false, {1, 3, 4, 5, 6}},
      {u"", 0, false, false, {1, 2, 3, 5, 6}},  // an empty keyword keeps the empty cells
      {u"ab", 1, false, false, {3, 4, 5, 6}},
      {u"BC", 2, false, false, {3, 4, 5, 6}},
      {u"b", 3, false, false, {4, 5, 6}},
      {u"b", 3, false, true, {1, 2, 3}},
      {u"9,12", 4, false, false, {1, 2, 3, 4}},
      {u"a", 5, false, false, {4, 5, 6}},
      {u"10", 8, false, false, {1, 2, 3, 4, 6}},
      // Cells that are no number never match, whether or not the test is inverted.
      {u"10", 8, false, true, {1, 2, 3, 4, 5}},
      {u"-1", 11, false, false, {1, 2, 3, 4, 5, 6}},
      {u"12", 7, false, false, {1, 2, 3, 4, 6}},
  };
  FillColumn(values);
  for (const Case& c : cases) {
    // The cursor goes back to column 0 before each case, and each plain condition replaces the one
    // before, so the filter count stays 1.
    m_form->MoveCursor(0, 0);
    Base(c.keyword, c.item, c.caseBox, c.except);
    EXPECT_EQ(HiddenRows(), c.hidden) << plat::ToUtf8(c.keyword) << " item " << c.item << " except " << c.except;
    EXPECT_EQ(Db().GetFilterCount(), 1);
  }
  EXPECT_TRUE(Button()->isChecked());
  EXPECT_TRUE(Texts().empty());
}

TEST_F(FilterCmds, NumericItemsRefuseLongAndNonNumericKeywordsAndKeepTheDialogOpen) {
  FillColumn({u"5", u"20"});
  struct Case {
    const char16_t* keyword;
    const char16_t* message;
  } cases[] = {
      {u"1234567890123456", u"数値チェックでのサイズが大きすぎます。"},
      {u"abc", u"数字を入力してください。"},
      {u"-", u"数字を入力してください。"},
      {u"", u"数字を入力してください。"},
      {u"--1", u"数字を入力してください。"},
  };
  for (const Case& c : cases) {
    FreshPrompt();
    // Starts at -1, so a handler that never ran is told apart from a refusal, which leaves 0.
    int result = -1;
    Play([&](TfrmFilter& f) {
      f.cbo_Find->setCurrentText(plat::ToQString(c.keyword));
      f.cbo_Where->setCurrentIndex(8);
      f.cmd_OkClick();
      result = f.GetResult();
    });
    Menu("mnuDataFilterRun");
    // A result of 0 means the dialog stays open, and no filter is added.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Texts(), (Strs{c.message})) << plat::ToUtf8(c.keyword);
    ASSERT_FALSE(m_prompt->Requests().empty());
    EXPECT_EQ(m_prompt->Requests()[0].caption, u"注意");
    EXPECT_EQ(Db().GetFilterCount(), 0);
  }
  // A leading minus before a digit and fifteen characters are accepted.
  Base(u"-12345678901234", 8);
  EXPECT_EQ(Db().GetFilterCount(), 1);
}

// Names apple, apricot, banana and avocado with points 5, 50, 70 and 90. Prefix "a" hides banana.
// Adding "c" (contains) also hides apple. Points of 60 or more on column B hide rows 1 and 2 as
// well. A plain prefix "b" then replaces both name conditions, keeping only banana and the column
// B condition.
TEST_F(FilterCmds, AddedConditionsMustAllHoldAndAPlainOneReplacesTheColumns) {
  Put(0, 0, u"名前");
  Put(1, 0, u"点");
  const char16_t* names[] = {u"apple", u"apricot", u"banana", u"avocado"};
  const char16_t* points[] = {u"5", u"50", u"70", u"90"};
  for (int i = 0; i < 4; ++i) {
    Put(0, i + 1, names[i]);
    Put(1, i + 1, points[i]);
  }
  // Only the cursor column matters to the dialog; row 1 keeps the cursor off the heading.
  m_form->MoveCursor(0, 1);
  Base(u"a", 1);
  EXPECT_EQ(HiddenRows(), (std::vector<int>{3}));
  // Same column, added: both hold.
  Base(u"c", 3, false, false, true);
  EXPECT_EQ(HiddenRows(), (std::vector<int>{1, 3}));
  // Another column: a row failing either is hidden.
  m_form->MoveCursor(1, 1);
  Base(u"60", 8);
  EXPECT_EQ(HiddenRows(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Db().GetFilterCount(), 3);
  // Not added: the column's conditions are replaced.
  m_form->MoveCursor(0, 1);
  Base(u"b", 1);
  EXPECT_EQ(HiddenRows(), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(Db().GetFilterCount(), 2);
}

TEST_F(FilterCmds, AKeywordGroupKeepsRowsMatchingAnyKeywordAndListsAsOneLine) {
  FillColumn({u"A", u"b", u"c", u"a", u"B", u"ab"});
  m_form->MoveCursor(0, 1);
  // The keywords "a" and "B" keep A, b, a and B with case ignored, and hide "c" (row 3) and "ab"
  // (row 6), which equal neither.
  Multi(QStringLiteral("a\n\nB\n"));
  EXPECT_EQ(HiddenRows(), (std::vector<int>{3, 6}));
  ASSERT_EQ(Db().GetFilterCount(), 2);
  // The group shows up as a second filter entry, and that entry's multi flag is 1.
  EXPECT_EQ(Db().GetFilter(1)->multi, 1);
  QStringList lines;
  Play([&](TfrmFilter& f) {
    // With filters set, the dialog opens on the condition list, page 2, where OK is disabled; a
    // double click loads the group back into page 1 without its blank line.
    EXPECT_EQ(f.PageControl1->currentIndex(), 2);
    EXPECT_FALSE(f.cmd_Ok->isEnabled());
    for (int i = 0; i < f.lst_List->count(); ++i) lines << f.lst_List->item(i)->text();
    f.lst_List->setCurrentRow(0);
    f.lst_ListDblClick();
    EXPECT_EQ(f.PageControl1->currentIndex(), 1);
    EXPECT_EQ(f.mem_Find->toPlainText(), QStringLiteral("a\nB"));
    f.cmd_CancelClick();
  });
  Menu("mnuDataFilterChk");
  EXPECT_EQ(lines, QStringList{QStringLiteral("   1列 ＜複数キーワード＞")});
  EXPECT_EQ(HiddenRows(), (std::vector<int>{3, 6}));
}

TEST_F(FilterCmds, TheMultiPageRefusesEmptyLongAndTooManyKeywords) {
  FillColumn({u"a"});
  const QString longLine(51, QLatin1Char('x'));
  QString many;
  // 1001 lines, one above the limit these refusals show.
  for (int i = 0; i < 1001; ++i) many += QStringLiteral("k%1\n").arg(i);
  struct Case {
    QString text;
    const char16_t* message;
  } cases[] = {
      {QStringLiteral("\n\n"), u"検索キーワードを入力してください。"},
      {QStringLiteral("ok\n") + longLine, u"キーワードの文字が長すぎます。"},
      {many, u"キーワード数(改行)が多すぎます。"},
  };
  for (const Case& c : cases) {
    FreshPrompt();
    Multi(c.text);
    EXPECT_EQ(Texts(), (Strs{c.message}));
    EXPECT_EQ(Db().GetFilterCount(), 0);
  }
}

TEST_F(FilterCmds, GroupFetchGathersDistinctValuesUpToAHundred) {
  // Empty sheet first.
  QString fetched;
  // The runner stays installed, so every later run of the item fetches again and overwrites
  // fetched.
  Play([&](TfrmFilter& f) {
    f.cmd_GroupSelClick();
    fetched = f.mem_Find->toPlainText();
  });
  Menu("mnuDataFilterRun");
  // On an empty sheet the fetch finds nothing and says so.
  EXPECT_EQ(Texts(), (Strs{u"データがありません。"}));

  std::vector<std::u16string> values;
  // Even indices all give "v0", and odd ones give "v1", "v3" and so on, in the order they first
  // appear.
  for (int i = 0; i < 150; ++i) values.push_back(plat::FromUtf8("v" + std::to_string(i % 2 ? i : 0)));
  FillColumn(values);
  FreshPrompt();
  m_form->MoveCursor(0, 1);
  Menu("mnuDataFilterRun");
  const QStringList lines = fetched.split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 76);  // "v0" once, then the 75 odd values: fewer than a hundred
  EXPECT_EQ(lines.front(), QStringLiteral("v0"));
  EXPECT_TRUE(Texts().empty());

  values.clear();
  for (int i = 0; i < 150; ++i) values.push_back(plat::FromUtf8("w" + std::to_string(i)));
  // The new values overwrite rows 1 to 150, so 150 distinct values exceed the cap of 100, and the
  // last kept is the hundredth, "w99".
  FillColumn(values);
  Menu("mnuDataFilterRun");
  const QStringList capped = fetched.split(QLatin1Char('\n'));
  ASSERT_EQ(capped.size(), 100);
  EXPECT_EQ(capped.back(), QStringLiteral("w99"));
  EXPECT_EQ(Texts(), (Strs{u"規定数(100)まで取得しました。"}));
}

TEST_F(FilterCmds, ConditionLinesShowSignKindAndExceptAndLoadBackIntoTheBasePage) {
  FillColumn({u"x"});
  m_form->MoveCursor(0, 1);
  Base(u"Ab", 1, true, true);
  m_form->MoveCursor(1, 1);
  Base(u"3", 11, false, false);
  QStringList lines;
  Play([&](TfrmFilter& f) {
    for (int i = 0; i < f.lst_List->count(); ++i) lines << f.lst_List->item(i)->text();
    // With no row selected, the double click gives only the message checked below.
    f.lst_List->setCurrentRow(-1);
    f.lst_ListDblClick();
    f.lst_List->setCurrentRow(0);
    f.lst_ListDblClick();
    EXPECT_EQ(f.PageControl1->currentIndex(), 0);
    // The column is shown 1-based, so column 0 reads "1".
    EXPECT_EQ(f.txt_Col->text(), QStringLiteral("1"));
    EXPECT_EQ(f.cbo_Find->currentText(), QStringLiteral("Ab"));
    EXPECT_EQ(f.cbo_Where->currentIndex(), 1);
    EXPECT_TRUE(f.chk_Oomozi->isChecked());
    EXPECT_TRUE(f.chk_Other->isChecked());
    EXPECT_TRUE(f.cmd_FilterClear->isEnabled());
    f.cmd_CancelClick();
  });
  // The messages come from handlers that run inside Menu, so the prompt is renewed before it.
  FreshPrompt();
  Menu("mnuDataFilterChk");
  EXPECT_EQ(lines, (QStringList{QStringLiteral("   1列 ＝ 'Ab' （先頭文字が一致）＜以外＞"),
                                QStringLiteral("   2列 ＜ '3' （未満（数値））")}));
  EXPECT_EQ(Texts(), (Strs{u"リストを選択してください。"}));

  m_form->ClearAllFilters();
  FreshPrompt();
  Play([](TfrmFilter& f) {
    // With every filter cleared, the double click says there are no conditions, and the clear
    // button and add box are disabled.
    f.lst_ListDblClick();
    EXPECT_FALSE(f.cmd_FilterClear->isEnabled());
    EXPECT_FALSE(f.chk_WhereAdd->isEnabled());
  });
  Menu("mnuDataFilterChk");
  EXPECT_EQ(Texts(), (Strs{u"条件データはありません。"}));
}

TEST_F(FilterCmds, StartRowFollowsFrozenRowsOrTheFirstConditionAndIsThenFixed) {
  FillColumn({u"a", u"b", u"c", u"d"});
  QString row;
  bool readOnly = false;
  auto look = [&](TfrmFilter& f) {
    row = f.txt_Row->text();
    readOnly = f.txt_Row->isReadOnly();
    f.cmd_CancelClick();
  };
  Play(look);
  Menu("mnuDataFilterRun");
  // With no filter and no frozen rows, the start row defaults to 2, the 1-based row below the
  // heading, and can be edited.
  EXPECT_EQ(row, QStringLiteral("2"));
  EXPECT_FALSE(readOnly);

  // A condition from row 3 (1-based 4): rows 1 and 2 stay whatever they hold.
  Play([](TfrmFilter& f) {
    f.txt_Row->setText(QStringLiteral("4"));
    f.cbo_Find->setCurrentText(QStringLiteral("d"));
    f.cbo_Where->setCurrentIndex(0);
    f.cmd_OkClick();
  });
  Menu("mnuDataFilterRun");
  // Rows 1 and 2 are above the start row, so only row 3 ("c") is tested and hidden, while "d" is
  // kept.
  EXPECT_EQ(HiddenRows(), (std::vector<int>{3}));
  m_form->MoveCursor(1, 0);
  Play(look);
  Menu("mnuDataFilterRun");
  // Another column's dialog shows the first condition's start row, now read-only.
  EXPECT_EQ(row, QStringLiteral("4"));
  EXPECT_TRUE(readOnly);

  m_form->ClearAllFilters();
  m_form->MoveCursor(0, 3);
  // Freezing at cursor row 3 makes the default start row the 1-based row after the frozen rows,
  // and it is read-only as well.
  m_form->mnuOptionColFixClick();
  ASSERT_TRUE(m_form->Grid()->HasFixedPanes());
  const int frozenEnd = m_form->Grid()->GetFixedRowEnd();
  ASSERT_GT(frozenEnd, 0);
  Play(look);
  Menu("mnuDataFilterRun");
  EXPECT_EQ(row, QString::number(frozenEnd + 1));
  EXPECT_TRUE(readOnly);
}

TEST_F(FilterCmds, ToolButtonOpensTheDialogAndItsReleaseClearsEveryFilter) {
  FillColumn({u"a", u"b", u"a"});
  m_form->MoveCursor(0, 2);
  // Pressed down and cancelled: the button follows the sheet (no filter).
  Play([](TfrmFilter& f) { f.cmd_CancelClick(); });
  // The click checks the button and opens the dialog; after the cancel, with no filter, it is
  // unchecked again.
  Button()->click();
  EXPECT_EQ(m_opened, 1);
  EXPECT_FALSE(Button()->isChecked());

  Play([](TfrmFilter& f) {
    f.cbo_Find->setCurrentText(QStringLiteral("a"));
    f.cbo_Where->setCurrentIndex(0);
    f.cmd_OkClick();
  });
  Button()->click();
  EXPECT_TRUE(Button()->isChecked());
  // Rows 1 to 3 hold a, b, a, so the condition "a" hides only row 2, where the cursor stood.
  EXPECT_EQ(HiddenRows(), (std::vector<int>{2}));
  // The cursor stood on the row that became hidden; it moved off it.
  EXPECT_TRUE(Db().IsRecordVisible(CursorRow()));

  // Cancelled while filtering: still down.
  Play([](TfrmFilter& f) { f.cmd_CancelClick(); });
  m_form->Grid()->View().SelectColumns(0, 0, 0, 0);
  QMenu* menu = m_form->GridPopupFor(0, 0);
  ASSERT_NE(menu, nullptr);
  QAction* columnItem = menu->findChild<QAction*>(QStringLiteral("mnusColFilter"));
  ASSERT_NE(columnItem, nullptr);
  // This third dialog, opened from the column popup, is cancelled while a filter applies, so the
  // button stays down.
  columnItem->trigger();
  EXPECT_TRUE(Button()->isChecked());

  Button()->click();
  // m_opened is still 3: clicking the checked button clears every filter without opening a dialog.
  EXPECT_EQ(m_opened, 3);
  EXPECT_FALSE(Button()->isChecked());
  EXPECT_EQ(Db().GetFilterCount(), 0);
  EXPECT_TRUE(HiddenRows().empty());
}

TEST_F(FilterCmds, ColumnClearButtonRemovesOnlyThatColumnsConditions) {
  Put(0, 0, u"h");
  Put(0, 1, u"a");
  Put(1, 1, u"x");
  Put(0, 2, u"b");
  Put(1, 2, u"y");
  m_form->MoveCursor(0, 1);
  Base(u"a", 0);
  m_form->MoveCursor(1, 1);
  // The cursor is on column 1 when the run below opens the dialog, so the clear button removes
  // only column 1's condition.
  Base(u"x", 0);
  EXPECT_EQ(HiddenRows(), (std::vector<int>{2}));
  int result = -1;
  Play([&](TfrmFilter& f) {
    f.cmd_FilterClearClick();
    result = f.GetResult();
  });
  Menu("mnuDataFilterRun");
  // The clear gives result 2, and row 2 stays hidden because "b" still fails column 0's condition.
  EXPECT_EQ(result, 2);
  ASSERT_EQ(Db().GetFilterCount(), 1);
  EXPECT_EQ(Db().GetFilter(0)->column, 0);
  EXPECT_EQ(HiddenRows(), (std::vector<int>{2}));
  Menu("mnuDataFilterAllClear");
  EXPECT_TRUE(HiddenRows().empty());
  EXPECT_FALSE(Button()->isChecked());
}

TEST_F(FilterCmds, KeywordHistoryIsKeptNewestFirstInItsFile) {
  FillColumn({u"a"});
  const auto file = m_dir / "KavEdFilter.dat";
  // The empty keyword is not stored, and using "one" again moves it to the front, so the file
  // lists "one" before "二".
  for (const char16_t* k : {u"one", u"二", u"one", u""}) Base(k, 3);
  std::string bytes;
  ASSERT_TRUE(plat::ReadWholeFile(plat::FromUtf8(file.string()), bytes));
  std::string expected;
  // The expected bytes are in the file's code page, with CRLF line endings.
  ASSERT_TRUE(plat::ToCp932(u"one\r\n二\r\n", expected));
  EXPECT_EQ(bytes, expected);

  for (int i = 0; i < 40; ++i) Base(plat::FromUtf8("k" + std::to_string(i)).c_str(), 3);
  QStringList items;
  Play([&](TfrmFilter& f) {
    for (int i = 0; i < f.cbo_Find->count(); ++i) items << f.cbo_Find->itemText(i);
    f.cmd_CancelClick();
  });
  Menu("mnuDataFilterRun");
  // The history keeps 30 keywords, newest first: k39 down to k10.
  ASSERT_EQ(items.size(), 30);
  EXPECT_EQ(items.front(), QStringLiteral("k39"));
  EXPECT_EQ(items.back(), QStringLiteral("k10"));
}

TEST_F(FilterCmds, ABrokenHistoryFileLoadsWithoutHarm) {
  FillColumn({u"a"});
  const auto file = m_dir / "KavEdFilter.dat";
  const std::string contents[] = {
      std::string("\x82", 1),                       // a lead byte cut off
      std::string("ab\0cd\r\n\xff\xfe\x81", 9),     // a NUL and bytes outside the code page
      std::string(),                                // empty
  };
  for (const std::string& c : contents) {
    { std::ofstream(file, std::ios::binary) << c; }
    int items = -1;
    Play([&](TfrmFilter& f) {
      items = f.cbo_Find->count();
      f.cbo_Find->setCurrentText(QStringLiteral("new"));
      f.cmd_OkClick();
    });
    Menu("mnuDataFilterRun");
    // Only a non-negative count is required; what a broken file yields is left open, but the new
    // condition must still apply.
    EXPECT_GE(items, 0);
    EXPECT_EQ(Db().GetFilterCount(), 1);
  }
  // A folder in the file's place: nothing is read or written, the filter still applies.
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  // Column 0 holds only "a", so the condition hides nothing and shows no message.
  Base(u"a", 0);
  EXPECT_TRUE(HiddenRows().empty());
  EXPECT_TRUE(Texts().empty());
}

}  // namespace
}  // namespace mainwin_test
