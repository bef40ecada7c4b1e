// Sheet tabs of the book window: switching, adding, deleting, renaming, colours, the delete lock,
// copying, moving by drag, the chooser and the card links that follow deletes and moves.
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>

#include "book_window_cmds_fixture.h"
#include "gridview/kav_draw.h"
#include "mainwin/dialogs/sheet_sel_dialog.h"
#include "platform/ui/qstring_text.h"

namespace mainwin_test {
namespace {

// Fixture for the sheet-tab commands. Its helpers read the tab bar, the book's sheet list and each
// sheet's model, so every test can check that the three stay in step. Info and SheetDb take a tab
// position, not a sheet index: Info maps the position to its SheetInfo record, and SheetDb follows
// that record's sheetIndex to the core's model.
class TabCmds : public BookWindowCmds {
 protected:
  QTabBar* Tabs() { return m_form->Tabs(); }
  int Current() { return Tabs()->currentIndex(); }
  CMyLine* List() { return m_form->Book()->sheets; }
  SheetInfo* Info(int position) { return mainwin_core::SheetAt(List(), position); }
  // SheetDb dereferences Info(position) without a null check, so callers pass only positions that
  // hold a SheetInfo.
  CMyDB* SheetDb(int position) { return m_main->Core().GetSheetDB(Info(position)->sheetIndex); }
  // n sheets named S1..Sn, each with its name in cell A1; the first one is shown.
  void MakeSheets(int n) {
    // The book starts with one sheet, so n-1 new-sheet commands give n sheets.
    for (int i = 1; i < n; ++i) m_form->mnusTabNewClick();
    for (int i = 0; i < n; ++i) {
      const std::u16string name = u"S" + plat::FromUtf8(std::to_string(i + 1));
      // Each sheet is shown before Put, which writes into the shown sheet. A1 then holds the
      // sheet's name, and Shown relies on that to tell which sheet is on screen.
      ASSERT_TRUE(m_form->SelectSheetByIndex(i));
      // The name goes into both the SheetInfo record and the tab text, so the agreement check in
      // Captions holds from the start.
      plat::StrCopy(Info(i)->name, kSheetInfoNameUnits, name.c_str());
      Tabs()->setTabText(i, plat::ToQString(name));
      Put(0, 0, name.c_str());
    }
    ASSERT_TRUE(m_form->SelectSheetByIndex(0));
    // Prompts raised while the sheets are built are dropped, so later checks of the prompt texts
    // see only the test's own commands.
    m_prompt->ClearRequests();
    QCoreApplication::processEvents();  // the tab bar takes the width of its tabs
  }
  // Tab captions in order; the SheetInfo names must agree with them.
  std::vector<std::u16string> Captions() {
    std::vector<std::u16string> out;
    for (int i = 0; i < Tabs()->count(); ++i) {
      out.push_back(Tabs()->tabText(i).toStdU16String());
      EXPECT_EQ(out.back(), std::u16string(Info(i)->name)) << i;
    }
    return out;
  }
  // The shown sheet is the one of the current tab, and it is the sheet that was named so.
  std::u16string Shown() {
    // The model in the view, the tab bar's current index and the book's currentTab must all agree
    // before A1 is read.
    EXPECT_EQ(m_form->CurrentDB(), SheetDb(Current()));
    EXPECT_EQ(m_form->Book()->currentTab, Current());
    return Cell(0, 0);
  }
  QAction* TabItem(const char* name) {
    // The lookup searches only the tab popup menu, not the main menu bar.
    return m_form->TabPopup()->findChild<QAction*>(QString::fromUtf8(name));
  }
};

TEST_F(TabCmds, NewSheetIsAddedAtTheEndShownAndMarksTheBook) {
  // The mark is cleared first, so a modified value of 1 afterwards can only come from the
  // new-sheet command.
  m_form->SetModifiedMark(0);
  m_form->mnusTabNewClick();
  ASSERT_EQ(Tabs()->count(), 2);
  EXPECT_EQ(Current(), 1);
  EXPECT_EQ(Tabs()->tabText(1).toStdU16String(), std::u16string(SheetDb(1)->GetName()));
  EXPECT_EQ(m_form->CurrentDB(), SheetDb(1));
  EXPECT_EQ(m_form->Book()->modified, 1);
  // The new sheet records its changes in the book's undo store.
  Put(1, 1, u"x");
  // Undo reaches the new sheet's edit, which shows that the sheet records its steps in the book's
  // undo store.
  Undo();
  EXPECT_EQ(Cell(1, 1), u"");
}

TEST_F(TabCmds, TheHundredthSheetIsTheLast) {
  // 99 additions plus the starting sheet make the 100 tabs.
  for (int i = 1; i < 100; ++i) m_form->mnusTabNewClick();
  ASSERT_EQ(Tabs()->count(), 100);
  m_prompt->ClearRequests();
  // A 101st addition is refused with a message. Neither the tab bar nor the sheet list grows.
  m_form->mnusTabNewClick();
  EXPECT_EQ(Tabs()->count(), 100);
  EXPECT_EQ(List()->GetCount(), 100);
  EXPECT_EQ(Texts(), (Strs{u"最大シート数に達したため追加できません。"}));
}

TEST_F(TabCmds, SwitchingTabsKeepsEachSheetsViewAndStoresAnOpenEdit) {
  MakeSheets(3);
  // This cursor place belongs to S1 and must come back when S1 is shown again.
  m_form->MoveCursor(3, 7);
  Tabs()->setCurrentIndex(2);  // as a click on the tab
  EXPECT_EQ(Shown(), u"S3");
  EXPECT_EQ(CursorCol(), 0);
  // The typed text is left as an open edit. Switching tabs stores it in S3's A1 instead of
  // dropping it.
  Type("ab");
  ASSERT_TRUE(m_form->IsEditing());
  Tabs()->setCurrentIndex(0);
  EXPECT_EQ(Shown(), u"S1");
  EXPECT_EQ(CursorCol(), 3);
  EXPECT_EQ(CursorRow(), 7);
  ASSERT_TRUE(m_form->SelectSheetByName(u"S3"));
  EXPECT_EQ(Cell(0, 0), u"ab");
}

TEST_F(TabCmds, ATabWithoutSheetGoesBackToTheSheetShown) {
  MakeSheets(3);
  const int realIndex = Info(1)->sheetIndex;
  // With the index pointing at no model, the switch fails and the view stays on S1.
  Info(1)->sheetIndex = 999;  // no sheet model behind it
  EXPECT_FALSE(m_form->SelectSheetByIndex(1));
  EXPECT_EQ(Shown(), u"S1");
  const char16_t junk[] = u"x";
  // A two-unit record replaces the third entry, so tab 2 has no SheetInfo behind it. A click on it
  // falls back to tab 0, and each case raises its own message in order.
  List()->SetLine(2, junk, sizeof junk);  // no SheetInfo at all
  Tabs()->setCurrentIndex(2);
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(Cell(0, 0), u"S1");
  EXPECT_EQ(Texts(), (Strs{u"DBがありません。", u"データがありません。"}));
  // Once the real index is restored, the same tab can be selected again.
  Info(1)->sheetIndex = realIndex;
  EXPECT_TRUE(m_form->SelectSheetByIndex(1));
}

TEST_F(TabCmds, SelectByNameIsCaseSensitive) {
  MakeSheets(3);
  // Names are compared case by case: lower-case s2 finds nothing and the current tab does not
  // change.
  EXPECT_FALSE(m_form->SelectSheetByName(u"s2"));
  EXPECT_EQ(Current(), 0);
  EXPECT_TRUE(m_form->SelectSheetByName(u"S2"));
  EXPECT_EQ(Shown(), u"S2");
  // Position 7 is past the three sheets, so the call fails and leaves tab 1 shown.
  EXPECT_FALSE(m_form->SelectSheetByIndex(7));
  EXPECT_EQ(Current(), 1);
}

TEST_F(TabCmds, NavigationModes) {
  MakeSheets(4);
  // SelectSheet returns the position it shows, or -1 when it changes nothing. Mode 3 goes to the
  // last tab, mode 5 to the position given, and mode 1 to the first tab.
  EXPECT_EQ(m_form->SelectSheet(3, 0), 3);  // last
  EXPECT_EQ(Shown(), u"S4");
  EXPECT_EQ(m_form->SelectSheet(3, 0), -1);  // already there
  ASSERT_EQ(m_form->SelectSheet(5, 2), 2);
  // Leaving tab 2 for the first tab stores 2 in backTab. Mode 2 then returns there.
  EXPECT_EQ(m_form->SelectSheet(1, 0), 0);  // first, remembering the third tab
  EXPECT_EQ(m_form->Book()->backTab, 2);
  EXPECT_EQ(m_form->SelectSheet(2, 0), 2);  // back
  EXPECT_EQ(Shown(), u"S3");
  EXPECT_EQ(g_beeps, 0);
  // With backTab at 0, mode 2 returns -1 and beeps, even though the current tab is 2.
  m_form->Book()->backTab = 0;
  EXPECT_EQ(m_form->SelectSheet(2, 0), -1);
  EXPECT_EQ(g_beeps, 1);
  EXPECT_EQ(m_form->SelectSheet(9, 0), -1);
  EXPECT_EQ(g_beeps, 2);
  // A position past the last tab changes nothing and says so.
  EXPECT_EQ(m_form->SelectSheet(5, 4), -1);
  // Position 4 is one past the last of four tabs, and -1 is below the first. Both return -1 and
  // leave S3 shown.
  EXPECT_EQ(m_form->SelectSheet(5, -1), -1);
  EXPECT_EQ(Shown(), u"S3");
}

TEST_F(TabCmds, ByNameTakesTheCursorCell) {
  MakeSheets(3);
  Put(2, 2, u"S3");
  // Mode 4 takes the cursor cell's text as the name of the sheet to show.
  EXPECT_EQ(m_form->SelectSheet(4, 0), 2);
  EXPECT_EQ(Shown(), u"S3");
  m_form->MoveCursor(5, 5);  // empty
  // On an empty cell, mode 4 writes the status message and beeps.
  EXPECT_EQ(m_form->SelectSheet(4, 0), -1);
  EXPECT_EQ(m_form->StatusText(0), QStringLiteral("対象シートなし"));
  EXPECT_EQ(g_beeps, 1);
  // s1 does not match S1, because the comparison is case-sensitive.
  Put(5, 5, u"s1");
  EXPECT_EQ(m_form->SelectSheet(4, 0), -1);
  EXPECT_EQ(g_beeps, 2);
}

TEST_F(TabCmds, ChooserPicksTheHoveredRowOrNothing) {
  MakeSheets(3);
  int current = -2;
  // Two row heights plus 3 pixels points into the third name, so the chooser picks position 2.
  std::vector<int> clicks = {2 * TfrmSheetSel::kRowHeight + 3};
  m_form->SetSheetChooser([&](TfrmSheetSel& chooser) {
    // GetCurrent reports the tab shown when the chooser opens, which is 0 here.
    current = chooser.GetCurrent();
    chooser.pai_MainMouseMove(clicks.front());
    chooser.pai_MainClick();
  });
  EXPECT_EQ(m_form->SelectSheet(0, 0), 2);
  EXPECT_EQ(current, 0);
  EXPECT_EQ(Shown(), u"S3");
  // A point below the three names hovers nothing, so the click selects nothing and the call
  // returns -1.
  clicks = {10 * TfrmSheetSel::kRowHeight};  // below the names
  EXPECT_EQ(m_form->SelectSheet(0, 0), -1);
  m_form->SetSheetChooser([](TfrmSheetSel& chooser) {
    chooser.pai_MainMouseMove(1);
    // Cancel closes with no choice even though a row is hovered.
    chooser.pan_CancelClick();
  });
  EXPECT_EQ(m_form->SelectSheet(0, 0), -1);
  EXPECT_EQ(Shown(), u"S3");
}

TEST_F(TabCmds, ChooserSizeScrollAndKeys) {
  // The height grows from 101 for no names to 119 for one name. Thirty names are held at 350, so
  // most of the list must scroll.
  EXPECT_EQ(TfrmSheetSel::HeightFor(1), 119);
  EXPECT_EQ(TfrmSheetSel::HeightFor(30), 350);
  EXPECT_EQ(TfrmSheetSel::HeightFor(0), 101);
  std::vector<std::u16string> names;
  for (int i = 0; i < 30; ++i) names.push_back(u"N" + plat::FromUtf8(std::to_string(i)));
  TfrmSheetSel chooser(nullptr);
  chooser.Setup(names, 4, QRect(10, 20, 800, 600));
  EXPECT_EQ(chooser.height(), 350);
  // Qt's bottom() is y + height - 1. So 20 + 600 - 1 = 619 places the chooser's bottom edge on the
  // rectangle's bottom, at y = 270.
  EXPECT_EQ(chooser.geometry().bottom(), 619);
  EXPECT_EQ(chooser.x(), 10);
  ASSERT_TRUE(chooser.IsScrollEnabled());
  chooser.FormMouseWheel(1);
  chooser.FormMouseWheel(1);
  chooser.FormMouseWheel(-1);
  // Two steps down and one up leave the list scrolled by one row.
  EXPECT_EQ(chooser.GetScrollPosition(), 1);
  chooser.pai_MainMouseMove(TfrmSheetSel::kRowHeight + 1);
  // The second visible row, one row height plus a pixel down, is name 2 once the list is scrolled
  // by 1.
  EXPECT_EQ(chooser.GetHovered(), 2);
  chooser.FormKeyDown(Qt::Key_Escape);
  EXPECT_EQ(chooser.GetResult(), -1);

  TfrmSheetSel few(nullptr);
  few.Setup({u"a", u"b"}, 1, QRect(0, 0, 800, 600));
  // Two names fit without scrolling, so the wheel leaves the position at 0.
  EXPECT_FALSE(few.IsScrollEnabled());
  few.FormMouseWheel(1);
  EXPECT_EQ(few.GetScrollPosition(), 0);
  // A point below the two names hovers nothing.
  few.pai_MainMouseMove(5 * TfrmSheetSel::kRowHeight);
  EXPECT_EQ(few.GetHovered(), -1);
}

TEST_F(TabCmds, DeletingShowsTheNeighbourAndKeepsPositionsInStep) {
  struct Case {
    int shown;
    Strs after;
    const char16_t* shownAfter;
  } cases[] = {
      {0, {u"S2", u"S3"}, u"S2"},  // the first: the former second is shown
      {1, {u"S1", u"S3"}, u"S1"},
      {2, {u"S1", u"S2"}, u"S1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // Each case rebuilds the fixture, so it starts from three fresh sheets.
    TearDown();
    SetUp();
    MakeSheets(3);
    ASSERT_TRUE(m_form->SelectSheetByIndex(c.shown));
    const int sheetIndex = Info(c.shown)->sheetIndex;
    m_form->SetModifiedMark(0);
    m_prompt->Push(plat::IDYES);
    m_form->mnusTabDelClick();
    EXPECT_EQ(Texts(), (Strs{u"シートを削除します。よろしいですか？"}));
    EXPECT_EQ(m_prompt->Requests()[0].caption, u"確認");
    EXPECT_EQ(Captions(), c.after);
    EXPECT_EQ(Shown(), c.shownAfter);
    // Deletion also removes the sheet's model from the core, not just its tab.
    EXPECT_EQ(m_main->Core().GetSheetDB(sheetIndex), nullptr);
    EXPECT_EQ(m_form->Book()->modified, 1);
    // The view goes back to the sheet it came from.
    m_form->MoveCursor(4, 4);
    // With two sheets left, 1 - Current() is the other tab. Two switches come back to the sheet
    // shown after the delete.
    ASSERT_TRUE(m_form->SelectSheetByIndex(1 - Current()));
    ASSERT_TRUE(m_form->SelectSheetByIndex(1 - Current()));
    EXPECT_EQ(Shown(), c.shownAfter);
    EXPECT_EQ(CursorCol(), 4);
  }
}

TEST_F(TabCmds, DeleteRefusals) {
  // The only sheet is refused with a caution caption and no question.
  m_form->mnusTabDelClick();
  EXPECT_EQ(Texts(), (Strs{u"最後のシートです。削除できません。"}));
  EXPECT_EQ(m_prompt->Requests()[0].caption, u"注意");
  MakeSheets(2);
  // No answer is pushed, so the prompt gives its default and the sheet stays.
  m_form->mnusTabDelClick();  // declined (No is the default)
  EXPECT_EQ(Tabs()->count(), 2);
  // The locked sheet is not deleted, whatever road the command comes by.
  m_prompt->ClearRequests();
  m_form->mnusTabLockClick();
  // A locked sheet gets no question and no message, only a beep.
  m_form->mnusTabDelClick();
  EXPECT_EQ(Tabs()->count(), 2);
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(g_beeps, 1);
}

TEST_F(TabCmds, TheLockItemFollowsTheLock) {
  MakeSheets(2);
  m_form->SetModifiedMark(0);
  // Opening the popup sets the lock item's caption and the delete item's state from the current
  // sheet.
  m_form->PopupMenu2Popup();
  EXPECT_EQ(TabItem("mnusTabLock")->text(), QStringLiteral("シート削除ロック"));
  EXPECT_TRUE(TabItem("mnusTabDel")->isEnabled());
  TabItem("mnusTabLock")->trigger();
  // Locking marks the book modified like any other change to a SheetInfo.
  EXPECT_EQ(Info(0)->deleteLock, 1);
  EXPECT_EQ(m_form->Book()->modified, 1);
  m_form->PopupMenu2Popup();
  EXPECT_EQ(TabItem("mnusTabLock")->text(), QStringLiteral("シート削除ロックを解除"));
  EXPECT_FALSE(TabItem("mnusTabDel")->isEnabled());
  // Only the current sheet is locked.
  ASSERT_TRUE(m_form->SelectSheetByIndex(1));
  m_form->PopupMenu2Popup();
  EXPECT_TRUE(TabItem("mnusTabDel")->isEnabled());
  ASSERT_TRUE(m_form->SelectSheetByIndex(0));
  // The same command on a locked sheet clears the lock.
  m_form->mnusTabLockClick();
  EXPECT_EQ(Info(0)->deleteLock, 0);
}

TEST_F(TabCmds, ColoursGoToTheCurrentSheet) {
  MakeSheets(2);
  const char* items[] = {"mnusTabCrDef", "mnusTabCrRed", "mnusTabCrBlue", "mnusTabCrGreen", "mnusTabCrYellow"};
  // The array is indexed by colour number, from default at 0 to yellow at 4. Running down from 4
  // makes every trigger change the value, and the last one leaves 0.
  for (int tag = 4; tag >= 0; --tag) {
    m_form->SetModifiedMark(0);
    TabItem(items[tag])->trigger();
    EXPECT_EQ(Info(0)->tabColor, tag);
    EXPECT_EQ(m_form->Book()->modified, 1);
  }
  // Colour commands touch only the shown sheet.
  EXPECT_EQ(Info(1)->tabColor, 0);
  QColor on, off;
  TfrmData::TabColors(1, &on, &off);
  EXPECT_EQ(on, QColor(0xF7, 0xA6, 0xB1));  // 0xB1A6F7 with red in the low byte
  EXPECT_EQ(off, QColor(0xB5, 0x36, 0x24));
  // Colour numbers 16 and 6 give the grey inactive colours 0x88 and 0xC0 in every channel.
  TfrmData::TabColors(16, &on, &off);
  EXPECT_EQ(off, QColor(0x88, 0x88, 0x88));
  TfrmData::TabColors(6, &on, &off);
  EXPECT_EQ(off, QColor(0xC0, 0xC0, 0xC0));
}

TEST_F(TabCmds, RenameRefusesAnotherSheetsNameAndMarksTheBookEvenWhenCancelled) {
  MakeSheets(3);
  std::vector<std::u16string> answers = {u"S2", u"s2"};
  std::vector<std::u16string> offered;
  // The asker returns 1 with *text as the accepted answer and 0 for a cancel. Once the answers run
  // out, it cancels.
  m_form->SetInputAsker([&](const std::u16string& title, int max, std::u16string* text) {
    EXPECT_EQ(title, u"シート名");
    EXPECT_EQ(max, 60);
    offered.push_back(*text);
    if (answers.empty()) return 0;
    *text = answers.front();
    answers.erase(answers.begin());
    return 1;
  });
  m_form->mnusTabNameChgClick();
  // S2 clashes with the second sheet, so the dialog opens again, offering the refused name. The
  // answer s2 then passes, because the comparison is case-sensitive.
  EXPECT_EQ(Texts(), (Strs{u"既に登録された名前です。"}));
  EXPECT_EQ(offered, (Strs{u"S1", u"S2"}));  // the dialog opens again with the refused name
  EXPECT_EQ(Captions(), (Strs{u"s2", u"S2", u"S3"}));
  // The sheet model keeps its own name.
  EXPECT_NE(std::u16string(SheetDb(0)->GetName()), u"s2");
  m_form->SetModifiedMark(0);
  m_form->mnusTabNameChgClick();  // cancelled
  EXPECT_EQ(Captions(), (Strs{u"s2", u"S2", u"S3"}));
  // The book is marked modified even though the rename was cancelled.
  EXPECT_EQ(m_form->Book()->modified, 1);
}

// A name is cut to what a tab holds before it is compared, so a longer name that only differs
// past the cut is refused like the name it becomes.
TEST_F(TabCmds, RenameComparesTheNameAsItWillBeStored) {
  MakeSheets(2);
  const std::u16string sixty(60, u'名');
  std::vector<std::u16string> answers = {sixty, sixty + u"X"};
  m_form->SetInputAsker([&](const std::u16string&, int, std::u16string* text) {
    if (answers.empty()) return 0;
    *text = answers.front();
    answers.erase(answers.begin());
    return 1;
  });
  m_form->Tabs()->setCurrentIndex(1);
  // The second sheet takes the full 60-unit name.
  m_form->mnusTabNameChgClick();
  m_form->Tabs()->setCurrentIndex(0);
  // The first sheet's 61-unit answer is cut to 60 units and matches the second sheet's name, so it
  // is refused. The next call cancels, so the first sheet keeps S1.
  m_form->mnusTabNameChgClick();
  EXPECT_EQ(Texts(), (Strs{u"既に登録された名前です。"}));
  EXPECT_EQ(Captions(), (Strs{u"S1", sixty}));
}

TEST_F(TabCmds, CopyMakesALastSheetWithTheCellsAndTheFrozenPanes) {
  MakeSheets(2);
  Put(2, 3, u"data");
  m_form->MoveCursor(1, 1);
  m_form->mnuOptionColFixClick();
  ASSERT_TRUE(m_form->Grid()->HasFixedPanes());
  // The scale and colour are set on the source to show the copy does not take them.
  Info(0)->print.scale = 150;
  Info(0)->tabColor = 2;
  m_form->SetModifiedMark(0);
  m_prompt->Push(plat::IDYES);
  m_form->mnusSheetCopyClick();
  ASSERT_EQ(Tabs()->count(), 3);
  EXPECT_EQ(Current(), 2);
  EXPECT_EQ(Cell(0, 0), u"S1");
  EXPECT_EQ(Cell(2, 3), u"data");
  EXPECT_TRUE(m_form->Grid()->HasFixedPanes());
  // The copy freezes at the same column as the source's stored view.
  EXPECT_EQ(m_form->Grid()->GetFixedColEnd(), Info(0)->view[kViewFrozenColumnEnd]);
  // The copy starts with print scale, tab colour and lock all at 0.
  EXPECT_EQ(Info(2)->print.scale, 0);
  EXPECT_EQ(Info(2)->tabColor, 0);
  EXPECT_EQ(Info(2)->deleteLock, 0);
  EXPECT_EQ(m_form->Book()->modified, 1);
  // The copy command leaves no copy mark on the source and no copy source in the core.
  EXPECT_FALSE(SheetDb(0)->HasCopyMark());
  EXPECT_EQ(m_main->Core().GetCopySource(), nullptr);
  EXPECT_EQ(Texts(), (Strs{u"シートをコピーします。よろしいですか？"}));
  // The source is unchanged.
  ASSERT_TRUE(m_form->SelectSheetByIndex(0));
  EXPECT_EQ(Cell(2, 3), u"data");
}

TEST_F(TabCmds, CopyIsDeclinedAndAsksAgainInCardMode) {
  MakeSheets(2);
  // No answer is pushed, so the question is declined and nothing is copied.
  m_form->mnusSheetCopyClick();
  EXPECT_EQ(Tabs()->count(), 2);
  SheetDb(1)->SetRecordDef(1, 0, 1);
  // Card mode on the shown sheet, linked to the second sheet, makes the copy ask a second
  // question. Answering No to it stops the copy.
  ASSERT_EQ(Db().SetCardMode(1, SheetDb(1), 0), 0);
  m_prompt->ClearRequests();
  m_prompt->Push(plat::IDYES);
  m_prompt->Push(plat::IDNO);
  m_form->mnusSheetCopyClick();
  EXPECT_EQ(Texts(), (Strs{u"シートをコピーします。よろしいですか？",
                           u"カードモード中は連携データをコピーします。よろしいですか？"}));
  EXPECT_EQ(Tabs()->count(), 2);
  // Card mode is ended so the fixture tears down from a plain sheet.
  Db().SetCardMode(0, nullptr, 0);
}

TEST_F(TabCmds, DraggingTheFourthTabOntoTheFirst) {
  MakeSheets(4);
  // The first sheet links to the third, the fourth to the first.
  SheetDb(0)->SetCardSheet(2);
  SheetDb(3)->SetCardSheet(0);
  ASSERT_TRUE(m_form->SelectSheetByIndex(3));
  m_form->SetModifiedMark(0);
  // DragOver returns the drop position, or -1 over the dragged tab itself.
  EXPECT_EQ(m_form->tab_MainDragOver(Tabs()->tabRect(3).center()), -1);  // the dragged tab itself
  EXPECT_EQ(m_form->tab_MainDragOver(Tabs()->tabRect(0).center()), 0);
  m_form->tab_MainDragDrop();
  m_form->tab_MainEndDrag();
  EXPECT_EQ(Captions(), (Strs{u"S4", u"S1", u"S2", u"S3"}));
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(Shown(), u"S4");
  EXPECT_EQ(m_form->Book()->modified, 1);
  // Card links hold positions, and the move renumbers them. S1 moved from 0 to 1, and its target
  // S3 moved from 2 to 3.
  EXPECT_EQ(SheetDb(1)->GetCardSheet(), 3);  // S1 still links to S3
  EXPECT_EQ(SheetDb(0)->GetCardSheet(), 1);  // S4 still links to S1
  // The view is stored at the sheet's new place.
  m_form->MoveCursor(6, 2);
  ASSERT_TRUE(m_form->SelectSheetByIndex(2));
  EXPECT_EQ(Shown(), u"S2");
  ASSERT_TRUE(m_form->SelectSheetByIndex(0));
  EXPECT_EQ(CursorCol(), 6);
}

TEST_F(TabCmds, AMouseDragOnTheTabBarMovesTheSheet) {
  MakeSheets(3);
  const QPoint start = Tabs()->tabRect(0).center();
  QTest::mousePress(Tabs(), Qt::LeftButton, Qt::NoModifier, start);
  // A two-pixel move stays under the drag threshold, so no drag has started.
  QTest::mouseMove(Tabs(), start + QPoint(2, 0));  // under the drag threshold
  EXPECT_EQ(m_form->GetDragPosition(), -1);
  QTest::mouseMove(Tabs(), Tabs()->tabRect(2).center());
  EXPECT_EQ(m_form->GetDragPosition(), 2);
  QTest::mouseRelease(Tabs(), Qt::LeftButton, Qt::NoModifier, Tabs()->tabRect(2).center());
  // Releasing over the third tab moves S1 there, shifts the others left, and ends the drag.
  EXPECT_EQ(Captions(), (Strs{u"S2", u"S3", u"S1"}));
  EXPECT_EQ(Shown(), u"S1");
  EXPECT_EQ(m_form->GetDragPosition(), -1);
}

TEST_F(TabCmds, DraggingForwardAndDroppingOnItselfOrNowhere) {
  MakeSheets(4);
  m_form->tab_MainDragOver(Tabs()->tabRect(0).center());
  // A drop on the current tab or outside every tab changes nothing.
  m_form->tab_MainDragDrop();  // the current tab itself
  EXPECT_EQ(Captions(), (Strs{u"S1", u"S2", u"S3", u"S4"}));
  m_form->tab_MainDragOver(QPoint(-50, -50));
  m_form->tab_MainDragDrop();
  EXPECT_EQ(Captions(), (Strs{u"S1", u"S2", u"S3", u"S4"}));
  SheetDb(3)->SetCardSheet(0);
  SheetDb(1)->SetCardSheet(2);
  // S1 moves forward to position 2. S4's link follows S1 from 0 to 2, and S2's link follows S3
  // from 2 to 1.
  m_form->tab_MainDragOver(Tabs()->tabRect(2).center());
  m_form->tab_MainDragDrop();
  EXPECT_EQ(Captions(), (Strs{u"S2", u"S3", u"S1", u"S4"}));
  EXPECT_EQ(Shown(), u"S1");
  EXPECT_EQ(SheetDb(3)->GetCardSheet(), 2);
  EXPECT_EQ(SheetDb(0)->GetCardSheet(), 1);
  EXPECT_EQ(m_form->GetDragPosition(), -1);
}

TEST_F(TabCmds, DeletingRenumbersCardLinksAndEndsCardModes) {
  MakeSheets(5);
  SheetDb(3)->SetCardSheet(2);  // sheet 4 links to sheet 3
  SheetDb(4)->SetCardSheet(1);  // sheet 5 links to sheet 2
  SheetDb(2)->SetRecordDef(1, 0, 1);
  ASSERT_EQ(SheetDb(3)->SetCardMode(1, SheetDb(2), 0), 0);
  ASSERT_EQ(SheetDb(4)->SetCardMode(1, SheetDb(2), 0), 0);
  ASSERT_TRUE(m_form->SelectSheetByIndex(1));
  m_prompt->Push(plat::IDYES);
  m_form->mnusTabDelClick();
  EXPECT_EQ(Captions(), (Strs{u"S1", u"S3", u"S4", u"S5"}));
  // The deleted sheet stood at position 1, so links to later positions drop by one.
  EXPECT_EQ(SheetDb(2)->GetCardSheet(), 1);  // sheet 4 now links to sheet 2 (the former third)
  // S5 linked to the deleted S2, so its link is cleared to -1.
  EXPECT_EQ(SheetDb(3)->GetCardSheet(), -1);
  // Card mode ends on every sheet, including those whose partner was kept.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(SheetDb(i)->IsCardMode()) << i;
}

TEST_F(TabCmds, DeletingDropsTheCopySource) {
  MakeSheets(3);
  ASSERT_TRUE(m_form->SelectSheetByIndex(1));
  m_form->CopyRange(0, 0, 0);
  // CopyRange records the shown sheet's model as the core's copy source.
  ASSERT_EQ(m_main->Core().GetCopySource(), SheetDb(1));
  m_prompt->Push(plat::IDYES);
  m_form->mnusTabDelClick();
  EXPECT_EQ(m_main->Core().GetCopySource(), nullptr);
  // Pasting afterwards takes the clipboard text, not the deleted sheet.
  m_form->MoveCursor(3, 3);
  m_form->PasteClipboard(0, 0);
  // The paste takes the clipboard, which still holds the copied A1 text S2.
  EXPECT_EQ(Cell(3, 3), u"S2");
  // A copy on a sheet that stays is forgotten too, with its mark.
  ASSERT_TRUE(m_form->SelectSheetByIndex(1));
  m_form->CopyRange(0, 0, 0);
  ASSERT_TRUE(m_form->SelectSheetByIndex(0));
  m_prompt->Push(plat::IDYES);
  // Deleting any sheet clears the copy source, not only deleting the copied sheet.
  m_form->mnusTabDelClick();
  EXPECT_EQ(m_main->Core().GetCopySource(), nullptr);
  EXPECT_FALSE(Db().HasCopyMark());
}

TEST_F(TabCmds, UndoSkipsTheStepsOfADeletedSheet) {
  MakeSheets(2);
  Put(1, 1, u"kept");
  ASSERT_TRUE(m_form->SelectSheetByIndex(1));
  Put(1, 1, u"gone");
  m_prompt->Push(plat::IDYES);
  m_form->mnusTabDelClick();
  // The newest step belongs to the deleted sheet. Undo passes over it and undoes S1's write
  // instead.
  Undo();
  // The step of the deleted sheet is passed over; the newest step of S1 is undone.
  EXPECT_EQ(Shown(), u"S1");
  EXPECT_EQ(Cell(1, 1), u"");
}

TEST_F(TabCmds, AllDataDeleteEmptiesTheSheetUnfreezesAndIsUndone) {
  MakeSheets(2);
  Put(3, 4, u"x");
  m_form->MoveCursor(2, 2);
  m_form->mnuOptionColFixClick();
  ASSERT_TRUE(m_form->Grid()->HasFixedPanes());
  m_form->SetModifiedMark(0);
  // The selection covers the whole sheet, which the all-delete command empties.
  m_form->Grid()->View().SetSelection(2, kViewSelSheet, -1, -1, -2, -2);
  m_form->mnusAllDelClick();
  EXPECT_TRUE(Snapshot().empty());
  // Emptying also removes the frozen panes and puts the cursor back at 0,0.
  EXPECT_FALSE(m_form->Grid()->HasFixedPanes());
  EXPECT_EQ(CursorCol(), 0);
  EXPECT_EQ(CursorRow(), 0);
  EXPECT_EQ(m_form->Book()->modified, 1);
  Undo();
  // A single undo restores the cells, and the other sheet is untouched.
  EXPECT_EQ(Cell(3, 4), u"x");
  ASSERT_TRUE(m_form->SelectSheetByIndex(1));
  EXPECT_EQ(Cell(0, 0), u"S2");
}

TEST_F(TabCmds, CellFontStartsFromTheCursorCellAndGoesToTheSelection) {
  Put(1, 1, u"abc");
  int asked = 0;
  QString startFamily;
  int startPoints = 0;
  uint32_t startColour = 1;
  QString face = QStringLiteral("Noto Serif CJK JP");
  // The font answer replaces the dialog. It records the font and colour it starts from, then gives
  // back a 23-point face in the colour 0x0000FF.
  plat::SetFontAnswer([&](QFont& font, uint32_t* colour) {
    ++asked;
    startFamily = font.family();
    startPoints = font.pointSize();
    startColour = *colour;
    font.setFamily(face);
    font.setPointSize(23);
    *colour = 0x0000FF;
    return true;
  });
  m_form->SetModifiedMark(0);
  m_form->ChooseCellFont();
  ASSERT_EQ(asked, 1);
  EXPECT_FALSE(startFamily.isEmpty());
  EXPECT_EQ(startColour, 0u);
  EXPECT_EQ(m_form->Book()->modified, 1);
  // The second call starts from the font and colour the first one applied to the cell.
  m_form->ChooseCellFont();  // the dialog starts from the font and colour just given to the cell
  EXPECT_EQ(startFamily, QStringLiteral("Noto Serif CJK JP"));
  EXPECT_EQ(startPoints, 23);
  EXPECT_EQ(startColour, 0x0000FFu);
  // The row grew to the bigger font.
  EXPECT_GE(Db().GetRowHeight(1), 30);
  face.clear();
  m_prompt->ClearRequests();
  // With the face cleared, the answer has no family name and the cell font command refuses it with
  // a message.
  m_form->ChooseCellFont();
  EXPECT_EQ(Texts(), (Strs{u"フォント名がありません。"}));
}

}  // namespace
}  // namespace mainwin_test
