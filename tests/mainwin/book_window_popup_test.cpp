// The grid's context menus: which menu a right click opens, how the insert-copied items are
// offered, inserting copied and cut rows and columns, and the row, column and cell commands with
// their undo.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <functional>

#include "book_window_cmds_fixture.h"
#include "gridview/kav_draw.h"
#include "book/main_core.h"

namespace mainwin_test {
namespace {

// Fixture helpers for the grid's context menus. Menu always passes (0, 0) to GridPopupFor, and the
// tests expect the returned menu to follow the current selection, so each lookup reflects whatever
// selection the last step made.
class PopupCmds : public BookWindowCmds {
 protected:
  // Column 0 holds "r0".."r5", column 1 "s0".."s5", column 2 "t0".."t5".
  void FillRows() {
    for (int r = 0; r < 6; ++r) {
      // Builds the digit by offsetting from u'0', which only holds for single digits; the six rows
      // stay within 0..5.
      const std::u16string n(1, char16_t(u'0' + r));
      Put(0, r, (u"r" + n).c_str());
      Put(1, r, (u"s" + n).c_str());
      Put(2, r, (u"t" + n).c_str());
    }
  }
  CMyKavDraw& View() { return m_form->Grid()->View(); }
  // The menu is fetched again on every lookup, so enabling, visibility and captions are read as
  // they stand after the latest selection or copy.
  QMenu* Menu() { return m_form->GridPopupFor(0, 0); }
  // The named item of the menu the current selection opens, as the menu would show it.
  QAction* ItemOf(const char* name) {
    QMenu* menu = Menu();
    return menu ? menu->findChild<QAction*>(QString::fromUtf8(name)) : nullptr;
  }
  // Run fails before triggering when the item is missing or disabled, so any command run through
  // it was offered by the menu. An ASSERT inside this void helper only leaves Run; the calling
  // test carries on.
  void Run(const char* name) {
    QAction* a = ItemOf(name);
    ASSERT_NE(a, nullptr) << name;
    ASSERT_TRUE(a->isEnabled()) << name;
    a->trigger();
  }
  // Rows and Columns select whole rows or columns from the first to the second index, both
  // included: Rows(1, 2) copies r1 and r2 in the tests below.
  void Rows(int r1, int r2) { View().SelectRows(r1, r2, 0, 0); }
  void Columns(int c1, int c2) { View().SelectColumns(c1, c2, 0, 0); }
  // The copy source is read from the core rather than from a sheet, which is how a cut in one book
  // can be inserted into another.
  CMyDB* Source() { return m_main->Core().GetCopySource(); }
};

TEST_F(PopupCmds, SelectionKindChoosesTheMenu) {
  struct Case {
    const char* what;
    std::function<void()> select;
    const char* menu;
  } cases[] = {
      {"no selection", [&] { m_form->MoveCursor(1, 1); }, "popRightDet"},
      {"block", [&] { View().SetSelection(2, kViewSelBlock, 0, 0, 2, 2); }, "popRightDet"},
      {"columns", [&] { Columns(1, 2); }, "popRightCol"},
      {"rows", [&] { Rows(1, 2); }, "popRightRow"},
      {"sheet", [&] { View().SetSelection(2, kViewSelSheet, -1, -1, -2, -2); }, "popRightAll"},
  };
  // Cases run in order on the same view, each select call replacing the previous selection, so
  // each expected menu depends only on its own case.
  for (const Case& c : cases) {
    c.select();
    QMenu* menu = Menu();
    ASSERT_NE(menu, nullptr) << c.what;
    EXPECT_EQ(menu->objectName(), QString::fromUtf8(c.menu)) << c.what;
  }
}

TEST_F(PopupCmds, RightClickOnTheGridShowsTheMenuOfTheSelection) {
  QWidget* area = m_form->findChild<QWidget*>(QStringLiteral("pai_Grid"));
  ASSERT_NE(area, nullptr);
  Rows(2, 3);
  QString shown;
  // The timer is queued before the click so that it fires while the menu is showing; it records
  // the active popup's name and closes it so the click can return.
  QTimer::singleShot(0, [&] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      shown = popup->objectName();
      popup->close();
    }
  });
  QRect cell;
  ASSERT_TRUE(m_form->Grid()->GetCellRect(1, 2, &cell));
  // Row 2 of column 1 lies inside the selected rows 2..3, and the row menu is expected.
  QTest::mouseClick(area, Qt::RightButton, Qt::NoModifier, cell.center());
  EXPECT_EQ(shown, QStringLiteral("popRightRow"));
}

TEST_F(PopupCmds, InsertCopiedItemFollowsTheCopySource) {
  FillRows();
  // Nothing copied: the item is not offered.
  Rows(4, 4);
  // With no copy made yet the item is hidden; the cases below only change its caption and
  // enabling.
  EXPECT_FALSE(ItemOf("mnusRowInsPaste")->isVisible());

  struct Case {
    const char* what;
    std::function<void()> copy;
    const char* caption;
    bool enabled;
  } cases[] = {
      {"rows copied", [&] { Rows(1, 2); Run("mnusRowCopy"); }, "コピーした行の挿入(&E)", true},
      {"rows cut", [&] { Rows(1, 2); Run("mnusRowCut"); }, "切り取った行の挿入(&E)", true},
      {"block copied", [&] { View().SetSelection(2, kViewSelBlock, 0, 1, 1, 2); Run("mnusCellCopy"); },
       "コピーした行の挿入(&E)", false},
      {"columns copied", [&] { Columns(0, 0); Run("mnusColCopy"); }, "コピーした行の挿入(&E)", false},
  };
  // Each case reselects row 4 after copying because the copy step changed the selection. Cut rows
  // switch the caption to the cut wording; a copied block or columns leave the copy caption but
  // disable the item.
  for (const Case& c : cases) {
    c.copy();
    Rows(4, 4);
    QAction* item = ItemOf("mnusRowInsPaste");
    EXPECT_TRUE(item->isVisible()) << c.what;
    EXPECT_EQ(item->text(), QString::fromUtf8(c.caption)) << c.what;
    EXPECT_EQ(item->isEnabled(), c.enabled) << c.what;
  }
  // Whole columns copied, whole columns selected: the column menu offers the insert, and only
  // onto whole columns.
  Columns(0, 0);
  Run("mnusColCopy");
  Columns(3, 3);
  EXPECT_TRUE(ItemOf("mnusColInsPaste")->isEnabled());
  EXPECT_EQ(ItemOf("mnusColInsPaste")->text(), QStringLiteral("コピーした列の挿入(&E)"));
  // After a column copy the row menu's insert stays disabled, so a column source is inserted only
  // onto whole columns.
  Rows(3, 3);
  EXPECT_FALSE(ItemOf("mnusRowInsPaste")->isEnabled());
}

// Both conditions have multi = 1 on column 2, forming one group that keeps rows holding either
// word. Row 0 stays visible because the filter starts at row 1, giving rows 0, 1 and 3 visible and
// 2, 4 and 5 hidden.
TEST_F(PopupCmds, FilterClearIsOfferedForAFilteredColumnAndShowsItsRowsAgain) {
  FillRows();
  // Column 2 keeps the rows holding "t1" or "t3" (one keyword group) from row 1 on.
  for (const char16_t* word : {u"t1", u"t3"}) {
    FilterCond cond{};
    cond.multi = 1;
    cond.column = 2;
    cond.startRow = 1;
    plat::StrCopy(cond.keyword, 53, word);
    Db().AddFilter(&cond);
  }
  EXPECT_EQ(m_form->ApplyFilters(), 3);
  EXPECT_TRUE(Db().IsFilterActive());
  for (int r : {0, 1, 3}) EXPECT_TRUE(Db().IsRecordVisible(r)) << r;
  for (int r : {2, 4, 5}) EXPECT_FALSE(Db().IsRecordVisible(r)) << r;

  m_form->MoveCursor(1, 0);
  Columns(1, 1);
  // Column 1 carries no filter, so its clear item is disabled; only column 2's menu offers it.
  EXPECT_FALSE(ItemOf("mnusColFilterClear")->isEnabled());
  m_form->MoveCursor(2, 0);
  Columns(2, 2);
  Run("mnusColFilterClear");
  EXPECT_EQ(Db().GetFilterCount(), 0);
  EXPECT_FALSE(Db().IsFilterActive());
  for (int r = 0; r < 6; ++r) EXPECT_TRUE(Db().IsRecordVisible(r)) << r;
}

// Copying rows 1..2 and inserting above row 4 gives r0 r1 r2 r3 r1 r2 r4 r5, with the copy mark
// moving to the pasted rows 4..5.
TEST_F(PopupCmds, CopiedRowsAreInsertedAboveTheSelectedRow) {
  FillRows();
  const auto before = Snapshot();
  Rows(1, 2);
  Run("mnusRowCopy");
  Rows(4, 4);
  Run("mnusRowInsPaste");
  EXPECT_EQ(Column(0), (Strs{u"r0", u"r1", u"r2", u"r3", u"r1", u"r2", u"r4", u"r5"}));
  EXPECT_EQ(Column(2), (Strs{u"t0", u"t1", u"t2", u"t3", u"t1", u"t2", u"t4", u"t5"}));
  // A copy stays the copy source, its mark now on the pasted rows, and can be inserted again.
  EXPECT_EQ(Source(), &Db());
  int kind = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ASSERT_TRUE(Db().GetCopyMark(&kind, &x1, &y1, &x2, &y2));
  EXPECT_EQ(y1, 4);
  EXPECT_EQ(y2, 5);
  EXPECT_TRUE(Db().IsModified());
  EXPECT_TRUE(m_prompt->Requests().empty());

  // Above the source: the marked rows move down with the inserted ones before they are copied.
  Rows(0, 0);
  Run("mnusRowInsPaste");
  EXPECT_EQ(Column(0), (Strs{u"r1", u"r2", u"r0", u"r1", u"r2", u"r3", u"r1", u"r2", u"r4", u"r5"}));
  ASSERT_TRUE(Db().GetCopyMark(&kind, &x1, &y1, &x2, &y2));
  EXPECT_EQ(y1, 0);
  EXPECT_FALSE(Db().IsCutMark());

  // Each step of the insert is undone back to the sheet before it.
  for (int i = 0; i < 8 && Snapshot() != before; ++i) Undo();
  EXPECT_EQ(Snapshot(), before);
}

// Cut rows 1..2 inserted above row 5 are removed first, so they land at rows 3..4: r0 r3 r4 r1 r2
// r5. Moving them again above row 0 gives r1 r2 r0 r3 r4 r5, and column 1 moves with column 0.
TEST_F(PopupCmds, CutRowsMoveAndStayCutForTheNextMove) {
  FillRows();
  Rows(1, 2);
  Run("mnusRowCut");
  Rows(5, 5);
  Run("mnusRowInsPaste");
  EXPECT_EQ(Column(0), (Strs{u"r0", u"r3", u"r4", u"r1", u"r2", u"r5"}));
  // The moved block is selected and marked as cut where it now stands.
  int c1, r1, c2, r2;
  View().GetSelectionRange(&c1, &r1, &c2, &r2);
  EXPECT_EQ(r1, 3);
  EXPECT_EQ(r2, 4);
  EXPECT_TRUE(Db().IsCutMark());
  EXPECT_EQ(ItemOf("mnusRowInsPaste")->text(), QStringLiteral("切り取った行の挿入(&E)"));

  Rows(0, 0);
  Run("mnusRowInsPaste");
  EXPECT_EQ(Column(0), (Strs{u"r1", u"r2", u"r0", u"r3", u"r4", u"r5"}));
  EXPECT_EQ(Column(1), (Strs{u"s1", u"s2", u"s0", u"s3", u"s4", u"s5"}));
  View().GetSelectionRange(&c1, &r1, &c2, &r2);
  EXPECT_EQ(r1, 0);
  EXPECT_EQ(r2, 1);
}

// Copying column 0 and inserting left of column 2 gives r1 s1 r1 t1 in row 1; then cutting column
// 3 (t) and inserting left of column 0 gives t0 r0 s0 r0.
TEST_F(PopupCmds, CopiedColumnsAreInsertedLeftOfTheSelectedColumn) {
  FillRows();
  Columns(0, 0);
  Run("mnusColCopy");
  Columns(2, 2);
  Run("mnusColInsPaste");
  EXPECT_EQ(Row(1), (Strs{u"r1", u"s1", u"r1", u"t1"}));
  EXPECT_EQ(Row(5), (Strs{u"r5", u"s5", u"r5", u"t5"}));

  // A cut column moves.
  Columns(3, 3);
  Run("mnusColCut");
  Columns(0, 0);
  Run("mnusColInsPaste");
  EXPECT_EQ(Row(0), (Strs{u"t0", u"r0", u"s0", u"r0"}));
}

// Rows 2..3 are cut in the first book and inserted above row 1 of a new book: x0 r2 r3 x1. Row 0
// has no text in column 2, hence the empty first entry.
TEST_F(PopupCmds, CopiedRowsGoIntoAnotherBookWithoutTouchingTheSource) {
  FillRows();
  CMyDB* first = &Db();
  Rows(2, 3);
  Run("mnusRowCut");
  m_form->mnuFileNewClick();
  ASSERT_NE(&Db(), first);
  Put(0, 0, u"x0");
  Put(0, 1, u"x1");
  Rows(1, 1);
  Run("mnusRowInsPaste");
  EXPECT_EQ(Column(0), (Strs{u"x0", u"r2", u"r3", u"x1"}));
  EXPECT_EQ(Column(2), (Strs{u"", u"t2", u"t3"}));
  // A cut from another sheet is copied, not moved: its rows stay where they were.
  first->FlushRecord();
  ASSERT_TRUE(first->BeginRead(0, 2, 0));
  EXPECT_EQ(std::u16string(first->ReadText()), u"r2");
  EXPECT_EQ(first->GetRowCount(), 6);
}

// The last case inserts onto the first row of the source rows 1..3: the sheet is left as it was
// and no message is shown.
TEST_F(PopupCmds, InsertCopiedRefusalsLeaveTheSheetAlone) {
  FillRows();
  struct Case {
    const char* what;
    std::function<void()> prepare;
    const char16_t* message;  // null: nothing happens, silently
  } cases[] = {
      {"nothing copied", [&] { m_form->DropCopySource(0); Rows(3, 3); }, u"コピー元がありません。"},
      {"block copied", [&] {
         View().SetSelection(2, kViewSelBlock, 0, 1, 1, 2);
         m_form->mnusCellCopyClick(0);
         Rows(3, 3);
       }, u"コピー元の範囲が不正です。"},
      {"onto a block", [&] {
         Rows(1, 2);
         m_form->mnusRowCopyClick(0);
         View().SetSelection(2, kViewSelBlock, 0, 4, 1, 4);
       }, u"コピー先の範囲が不正です。"},
      {"inside the source", [&] { Rows(1, 3); m_form->mnusRowCopyClick(0); Rows(2, 2); },
       u"コピー先の範囲が不正です。"},
      {"onto the source's first row", [&] { Rows(1, 3); m_form->mnusRowCopyClick(0); Rows(1, 1); }, nullptr},
  };
  // The snapshot is taken after prepare and the requests cleared, so only the insert's own effect
  // and messages are compared.
  for (const Case& c : cases) {
    c.prepare();
    const auto before = Snapshot();
    m_prompt->ClearRequests();
    m_form->mnusRowInsPasteClick();
    EXPECT_EQ(Snapshot(), before) << c.what;
    if (c.message) {
      ASSERT_EQ(Texts().size(), 1u) << c.what;
      EXPECT_EQ(Texts()[0], c.message) << c.what;
      EXPECT_EQ(m_prompt->Requests()[0].caption, u"注意") << c.what;
    } else {
      EXPECT_TRUE(Texts().empty()) << c.what;
    }
  }
}

// Column commands compare row 2 instead of column 0: inserting a column at column 1 gives r2,
// empty, s2, t2. The block cases select rows 1..2 of column 0, so the area row commands insert or
// delete two rows.
TEST_F(PopupCmds, RowColumnAndCellCommandsAreUndone) {
  FillRows();
  struct Case {
    const char* item;
    std::function<void()> select;
    Strs column0;  // column 0 after the command (row 2 for the column commands)
    int row;        // -1: compare column 0, else the row compared
  } cases[] = {
      {"mnusRowRecIns", [&] { Rows(1, 1); }, {u"r0", u"", u"r1", u"r2", u"r3", u"r4", u"r5"}, -1},
      {"mnusRowRecInsSpc", [&] { Rows(2, 3); }, {u"r0", u"r1", u"", u"", u"r2", u"r3", u"r4", u"r5"}, -1},
      {"mnusRowRecInsNoKeisen", [&] { Rows(5, 5); }, {u"r0", u"r1", u"r2", u"r3", u"r4", u"", u"r5"}, -1},
      {"mnusRowRecDel", [&] { Rows(0, 1); }, {u"r2", u"r3", u"r4", u"r5"}, -1},
      {"mnusRowClearText", [&] { Rows(1, 1); }, {u"r0", u"", u"r2", u"r3", u"r4", u"r5"}, -1},
      {"mnusColInsCol", [&] { Columns(1, 1); }, {u"r2", u"", u"s2", u"t2"}, 2},
      {"mnusColInsColSpc", [&] { Columns(0, 0); }, {u"", u"r2", u"s2", u"t2"}, 2},
      {"mnusColDelCol", [&] { Columns(1, 1); }, {u"r2", u"t2"}, 2},
      {"mnusAreaInsRow", [&] { View().SetSelection(2, kViewSelBlock, 0, 1, 0, 2); },
       {u"r0", u"", u"", u"r1", u"r2", u"r3", u"r4", u"r5"}, -1},
      {"mnusAreaDelRow", [&] { View().SetSelection(2, kViewSelBlock, 0, 1, 0, 2); },
       {u"r0", u"r3", u"r4", u"r5"}, -1},
      {"mnusAreaInsCol", [&] { View().SetSelection(2, kViewSelBlock, 0, 2, 0, 2); }, {u"", u"r2", u"s2", u"t2"}, 2},
      {"mnusAreaDelCol", [&] { View().SetSelection(2, kViewSelBlock, 0, 2, 0, 2); }, {u"s2", u"t2"}, 2},
  };
  // Each case starts from the sheet the previous undo restored, which the Snapshot comparison
  // confirms before the next case runs.
  for (const Case& c : cases) {
    const auto before = Snapshot();
    c.select();
    Run(c.item);
    EXPECT_EQ(c.row < 0 ? Column(0) : Row(c.row), c.column0) << c.item;
    Undo();
    EXPECT_EQ(Snapshot(), before) << c.item;
  }
  EXPECT_TRUE(Texts().empty());
}

TEST_F(PopupCmds, RowHeightFitsTheTextAndIsUndone) {
  // Three CRLF-separated lines, so fitting the row to its text must make it taller than its
  // standard height.
  Put(0, 1, u"one\r\ntwo\r\nthree");
  const int standard = Db().GetRowHeight(1);
  Rows(1, 1);
  Run("mnusRowDefHeight");
  EXPECT_GT(Db().GetRowHeight(1), standard);
  Undo();
  EXPECT_EQ(Db().GetRowHeight(1), standard);
}

TEST_F(PopupCmds, TextCopyAndPasteItemsUseTheirOwnVariant) {
  Put(0, 0, u"a,b");
  Put(1, 0, u"c");
  View().SetSelection(2, kViewSelBlock, 0, 0, 1, 0);
  // The double-quoted CSV variant quotes every field, the comma inside a,b included, and ends the
  // line with CRLF.
  Run("mnusCopyTextCSVDbl");
  EXPECT_EQ(ClipText(), u"\"a,b\",\"c\"\r\n");
  // A variant's copy keeps no internal copy, so the paste variant reads the clipboard.
  EXPECT_EQ(Source(), nullptr);
  View().SetSelection(0, kViewSelNone, 0, 0, 0, 0);
  m_form->MoveCursor(0, 2);
  Run("mnusPasteTextCSV");
  EXPECT_EQ(Row(2), (Strs{u"a,b", u"c"}));
  m_form->MoveCursor(0, 4);
  // Per the option, the TAB variant reads the commas as text, so the whole quoted line lands in
  // the single cell (0, 4).
  Run("mnusPasteTextRotation");  // transposed, by the option: TAB with quoted line breaks
  EXPECT_EQ(Cell(0, 4), u"\"a,b\",\"c\"");
}

TEST_F(PopupCmds, SheetNameGoesToTheClipboard) {
  View().SetSelection(2, kViewSelSheet, -1, -1, -2, -2);
  Run("mnusTabNameCopy");
  EXPECT_EQ(ClipText(), m_form->Tabs()->tabText(m_form->Tabs()->currentIndex()).toStdU16String());
  // Checks the name is not empty, so the equality above cannot pass with both sides empty.
  EXPECT_FALSE(ClipText().empty());
}

}  // namespace
}  // namespace mainwin_test
