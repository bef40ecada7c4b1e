// Find and replace of the book window: the find dialog driven through its handlers, repeated
// searches, searches across sheets, the replacement at the cursor, find-all and replace-all.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <functional>

#include "book_window_cmds_fixture.h"
#include "core/global.h"
#include "gridview/kav_draw.h"
#include "mainwin/dialogs/frm_find.h"

namespace mainwin_test {
namespace {

// Fixture that answers the find dialog through a runner installed on the window instead of showing
// it, and reads back the cursor as "column:row" and the first status panel.
class FindTest : public BookWindowCmds {
 protected:
  // The tests both set and read find settings here, such as the across-sheets flag and the find
  // condition, outside the dialog.
  CMyGlobal& G() { return *m_main->Global(); }
  // Runs a command whose dialog is answered by answer (the dialog is not shown).
  void WithDialog(const std::function<void(TfrmFind&)>& answer, const std::function<void()>& command) {
    // Counts runner calls. The check at the end fails a command that searched without opening the
    // dialog, or opened it twice.
    int runs = 0;
    m_form->SetFindDialogRunner([&](TfrmFind& d) {
      ++runs;
      answer(d);
    });
    command();
    // The runner captures answer and runs by reference, so it is removed before they go out of
    // scope. Menu commands triggered later in the same test then find no runner.
    m_form->SetFindDialogRunner(nullptr);
    EXPECT_EQ(runs, 1);
  }
  // The action is looked up by its visible caption, including the & accelerator, so the captions
  // here must match the menu exactly.
  void Menu(const char* caption) { m_form->FindMenuAction(QString::fromUtf8(caption))->trigger(); }
  void FindDialog(const std::function<void(TfrmFind&)>& answer) {
    WithDialog(answer, [&] { Menu("検索(&F)..."); });
  }
  void ReplaceDialog(const std::function<void(TfrmFind&)>& answer) {
    WithDialog(answer, [&] { Menu("置換(&R)..."); });
  }
  // Sets only the combo's edit text; the dialog's own handlers decide what enters the history.
  static void Text(QComboBox* box, const char* text) { box->setEditText(QString::fromUtf8(text)); }
  // Fills the column with the texts from row 0.
  void PutColumn(std::initializer_list<const char16_t*> texts) {
    // Cells go down column 0: {"cat", "dog"} puts cat at 0:0 and dog at 0:1.
    int r = 0;
    for (const char16_t* t : texts) Put(0, r++, t);
  }
  // A confirmed replacement of cat by cow, on the screen or with F1.
  static void ConfirmCatToCow(TfrmFind& d, QRadioButton* how) {
    Text(d.cbo_Data, "cat");
    Text(d.cbo_Rep, "cow");
    d.chk_RepChk->setChecked(true);
    how->setChecked(true);
    d.chk_RepChkClick();
  }
  // Column first, for example column 2 row 1 gives "2:1", which is the form the expectations
  // compare against.
  std::string At() { return std::to_string(CursorCol()) + ":" + std::to_string(CursorRow()); }
  std::u16string Status() { return m_form->StatusText(0).toStdU16String(); }
  void Select(int c1, int r1, int c2, int r2) {
    // Block selection from (c1, r1) to (c2, r2); the tests below treat both corners as inside.
    m_form->Grid()->View().SetSelection(2, kViewSelBlock, c1, r1, c2, r2);
  }
  // A book of sheets named by the texts, each sheet's cells put by fill, shown in the window.
  void OpenSheets(int count, const std::function<void(int sheet)>& fill) {
    std::vector<std::u16string> names;
    // Sheet names are single letters counted from u'A': a count of 4 gives A, B, C and D.
    for (int i = 0; i < count; ++i) names.push_back(std::u16string(1, char16_t(u'A' + i)));
    ASSERT_EQ(m_form->OpenBook(MakeBookFile("sheets.kav", names).c_str()), 0);
    // Filling runs from the last sheet to the first, so sheet 0 is current afterwards, as the
    // across-sheets test asserts.
    for (int i = count - 1; i >= 0; --i) {
      m_form->Tabs()->setCurrentIndex(i);
      fill(i);
    }
  }
};

TEST_F(FindTest, F3WithoutAConditionOpensTheDialogThenRepeatsIt) {
  Put(0, 0, u"xb");
  Put(2, 1, u"B");
  Put(1, 3, u"ab");
  m_form->MoveCursor(0, 0);
  // With no condition stored, the down-search command opens the dialog, and the dialog's own down
  // button performs the first search. The default match ignores case, so "B" at 2:1 is found
  // before "ab" at 1:3; "xb" at 0:0 is skipped because the search starts from the cursor cell.
  WithDialog(
      [&](TfrmFind& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("検索"));
        Text(d.cbo_Data, "b");
        d.cmd_DownFind->click();
        EXPECT_EQ(d.GetResult(), 1);
      },
      [&] { Menu("下検索(&D)"); });
  EXPECT_EQ(At(), "2:1");
  // Later menu searches reuse the stored condition without opening the dialog, because the runner
  // has been reset.
  Menu("下検索(&D)");
  EXPECT_EQ(At(), "1:3");
  // After the last match the cursor stays put and only the status reports the miss.
  Menu("下検索(&D)");
  EXPECT_EQ(At(), "1:3");
  EXPECT_EQ(Status(), u"見つかりません");
  Menu("上検索(&U)");
  EXPECT_EQ(At(), "2:1");
  // Searching up reaches the starting cell 0:0, which the first downward search skipped.
  Menu("上検索(&U)");
  EXPECT_EQ(At(), "0:0");
  EXPECT_EQ(G().GetFindState(), 0);  // the find frame was shown on the hit
}

TEST_F(FindTest, EnterInTheFindTextSearchesDown) {
  Put(0, 0, u"x");
  Put(1, 2, u"needle");
  m_form->MoveCursor(0, 0);
  FindDialog([&](TfrmFind& d) {
    // The dialog is shown so that the Return key reaches the line edit and the default button can
    // hide the dialog.
    d.show();
    Text(d.cbo_Data, "needle");
    d.cbo_Data->lineEdit()->setFocus();
    QTest::keyClick(d.cbo_Data->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(d.GetResult(), 1) << "the default button is the search down";
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(At(), "1:2");
}

TEST_F(FindTest, KindCaseNegateAndScopeComeFromTheDialog) {
  Put(0, 0, u"5");
  Put(1, 0, u"10");
  Put(2, 0, u"=C:SUM(1,2)");
  Put(0, 1, u"Abc");
  // Each row gives the text, the find-kind combo index, case, negation, formula-versus-value scope
  // and the expected cursor. Value search for "15" hits 2:0 because SUM(1,2) adds 1-based columns
  // 1 and 2 of its row: 5 + 10 = 15. Negated "5" skips 0:0 and stops on "10" at 1:0.
  // Case-sensitive "abc" and a value search for "SUM" end on 0:0, although that cell does not
  // match them.
  const struct {
    const char* text;
    int kind;
    bool withCase, negate, formula;
    const char* expected;
  } cases[] = {
      {"abc", 0, false, false, false, "0:1"},  {"Abc", 0, true, false, false, "0:1"},
      {"abc", 0, true, false, false, "0:0"},   {"SUM", 3, false, false, true, "2:0"},
      {"15", 3, false, false, false, "2:0"},   {"SUM", 3, false, false, false, "0:0"},
      {"12", 10, false, false, false, "2:0"},  {"10", 7, false, false, false, "1:0"},
      {"5", 0, false, true, false, "1:0"},
  };
  for (const auto& c : cases) {
    // The cursor is reset below the data on each pass, so no case depends on where the previous
    // one stopped; the top-find button searches from the top anyway.
    m_form->MoveCursor(0, 3);
    FindDialog([&](TfrmFind& d) {
      Text(d.cbo_Data, c.text);
      d.cbo_FindKind->setCurrentIndex(c.kind);
      d.chk_Oomozi->setChecked(c.withCase);
      d.chk_Other->setChecked(c.negate);
      (c.formula ? d.opt_FindFunc : d.opt_FindVal)->setChecked(true);
      d.cmd_TopFind->click();
      EXPECT_EQ(d.GetResult(), 8);
    });
    EXPECT_EQ(At(), c.expected) << c.text << " " << c.kind;
  }
  // The text history keeps the newest first, without repeats.
  FindDialog([&](TfrmFind& d) {
    EXPECT_EQ(d.cbo_Data->itemText(0), QStringLiteral("5"));
    EXPECT_EQ(d.cbo_Data->findText(QStringLiteral("10")), 1);
    // Nine searches, with "abc" and "SUM" each repeated, leave seven entries, so "abc" and "Abc"
    // count as different texts.
    EXPECT_EQ(d.cbo_Data->count(), 7);
    d.cmd_CancelClick();
  });
}

TEST_F(FindTest, TheDialogRefusesBadConditions) {
  const struct {
    std::function<void(TfrmFind&)> set;
    const char16_t* message;
  } cases[] = {
      {[](TfrmFind& d) { Text(d.cbo_Data, ""); }, u"検索文字を入力してください。"},
      {[](TfrmFind& d) { Text(d.cbo_Data, "1234567890123456"); d.cbo_FindKind->setCurrentIndex(7); },
       u"数値チェックでのサイズが大きすぎます。"},
      {[](TfrmFind& d) { Text(d.cbo_Data, "-a"); d.cbo_FindKind->setCurrentIndex(11); }, u"数字を入力してください。"},
      {[](TfrmFind& d) { d.PageControl1->setCurrentIndex(1); d.cbo_SpeKind->setCurrentIndex(1);
                         d.txt_SpeLen->setText(QStringLiteral("-1")); },
       u"文字数に数字を入力してください。"},
      {[](TfrmFind& d) { d.PageControl1->setCurrentIndex(1); d.cbo_SpeKind->setCurrentIndex(1);
                         d.txt_SpeLen->setText(QStringLiteral("x")); },
       u"文字数に数字を入力してください。"},
      {[](TfrmFind& d) { d.PageControl1->setCurrentIndex(1); d.cbo_SpeKind->setCurrentIndex(1);
                         d.txt_SpeLen->setText(QStringLiteral("3")); d.cbo_SpeLenKind->setCurrentIndex(-1); },
       u"文字数の種類を選択してください。"},
      {[](TfrmFind& d) { d.PageControl1->setCurrentIndex(1); d.cbo_SpeKind->setCurrentIndex(-1); },
       u"検索種類を選択してください。"},
  };
  for (const auto& c : cases) {
    // Cleared so that Texts() holds only the message of this case.
    m_prompt->ClearRequests();
    FindDialog([&](TfrmFind& d) {
      // The dialog remembers the last page used, so each case starts on the first page before
      // applying its own settings.
      d.PageControl1->setCurrentIndex(0);
      c.set(d);
      d.cmd_DownFind->click();
      // A refused condition leaves the result at 0 and the dialog open, so it has to be cancelled.
      EXPECT_EQ(d.GetResult(), 0);
      d.cmd_CancelClick();
      // These combos are restored after each case so that the next case does not start from this
      // case's invalid choice, such as index -1.
      d.cbo_SpeKind->setCurrentIndex(0);
      d.cbo_SpeLenKind->setCurrentIndex(0);
      d.cbo_FindKind->setCurrentIndex(3);
    });
    EXPECT_EQ(Texts(), std::vector<std::u16string>{c.message});
  }
}

TEST_F(FindTest, SpecialPageFindsByLengthAndFuzzyPattern) {
  // An empty cell, a three-character text and a two-character text: only "abc" fits a length of 3.
  Put(0, 0, u"");
  Put(1, 0, u"abc");
  Put(2, 0, u"ガギ");
  m_form->MoveCursor(0, 1);
  FindDialog([&](TfrmFind& d) {
    d.PageControl1->setCurrentIndex(1);
    d.cbo_SpeKind->setCurrentIndex(1);
    d.txt_SpeLen->setText(QStringLiteral("-5"));
    d.cmd_TopFind->click();
  });
  // Negative lengths pass validation here, unlike the "-1" refused in the previous test.
  EXPECT_EQ(Status(), u"見つかりません");  // -5 is accepted and matches nothing
  FindDialog([&](TfrmFind& d) {
    EXPECT_TRUE(d.PageControl1->currentIndex() == 1);  // the page last used
    d.txt_SpeLen->setText(QStringLiteral("3"));
    d.cmd_TopFind->click();
  });
  EXPECT_EQ(At(), "1:0");
  FindDialog([&](TfrmFind& d) {
    d.cbo_SpeKind->setCurrentIndex(0);
    // Half-width kana with voiced marks find the full-width "ガギ" at 2:0 under the fuzzy pattern.
    Text(d.cbo_SpeText, "ｶﾞｷﾞ");
    d.cmd_TopFind->click();
  });
  EXPECT_EQ(At(), "2:0");
}

TEST_F(FindTest, ASelectionBoundsTheSearchEvenAcrossSheets) {
  // Every cell of rows 0 to 3 matches, so only the selection decides which rows are visited.
  for (int r = 0; r < 4; ++r) Put(0, r, u"x");
  // Across-sheets is on, yet the search still stops at the selection's end instead of moving on to
  // another sheet.
  G().SetFindNextSheet(1);
  Select(0, 1, 0, 2);
  FindDialog([&](TfrmFind& d) {
    Text(d.cbo_Data, "x");
    d.cmd_TopFind->click();
  });
  EXPECT_EQ(At(), "0:1");  // from the selection's top-left cell
  Menu("下検索(&D)");
  EXPECT_EQ(At(), "0:2");
  Menu("下検索(&D)");
  EXPECT_EQ(Status(), u"見つかりません(範囲内)");
  EXPECT_EQ(At(), "0:2");
}

TEST_F(FindTest, AcrossSheetsGoesToTheNextSheetWithAVisibleMatch) {
  // Sheet 1 has no "hit", sheet 2 has two, and sheet 3's only "hit" is in a record that is then
  // hidden.
  OpenSheets(4, [&](int sheet) {
    if (sheet == 0) Put(1, 1, u"hit");
    if (sheet == 1) Put(0, 0, u"other");
    if (sheet == 2) {
      Put(0, 0, u"hit");
      Put(2, 3, u"x");
      Put(1, 2, u"hit");
    }
    if (sheet == 3) {
      Put(0, 0, u"hit");
      Db().FlushRecord();
      Db().SetRecordHidden(0, true);
    }
  });
  ASSERT_EQ(m_form->Tabs()->currentIndex(), 0);
  // The menu item toggles the global flag, and the dialog's checkbox opens already checked.
  Menu("シート越え検索有無(&S)");
  EXPECT_EQ(Status(), u"シート越え検索：ON");
  FindDialog([&](TfrmFind& d) {
    EXPECT_TRUE(d.chk_NextSheet->isChecked());
    Text(d.cbo_Data, "hit");
    d.cmd_TopFind->click();
  });
  EXPECT_EQ(At(), "1:1");
  Menu("下検索(&D)");
  EXPECT_EQ(m_form->Tabs()->currentIndex(), 2);  // sheet 1 has no match
  EXPECT_EQ(At(), "0:0");
  Menu("下検索(&D)");
  EXPECT_EQ(At(), "1:2");
  Menu("下検索(&D)");  // sheet 3's match is hidden
  EXPECT_EQ(Status(), u"見つかりません(シート間)");
  EXPECT_EQ(m_form->Tabs()->currentIndex(), 2);
  // Nothing lies above 0:0 on sheet 2 and sheet 1 has no match, so the upward search goes on to
  // sheet 0.
  m_form->MoveCursor(0, 0);
  Menu("上検索(&U)");
  EXPECT_EQ(m_form->Tabs()->currentIndex(), 0);  // backward from its last cell
  EXPECT_EQ(At(), "1:1");
  Menu("上検索(&U)");
  EXPECT_EQ(Status(), u"見つかりません(シート間)");
  // "先頭から検索" from a later sheet starts on the first sheet with a match.
  m_form->Tabs()->setCurrentIndex(2);
  // Only the button is pressed: the dialog still holds "hit" from the earlier search.
  FindDialog([&](TfrmFind& d) { d.cmd_TopFind->click(); });
  EXPECT_EQ(m_form->Tabs()->currentIndex(), 0);
  EXPECT_EQ(At(), "1:1");
  Menu("シート越え検索有無(&S)");
  EXPECT_EQ(Status(), u"シート越え検索：OFF");
}

TEST_F(FindTest, FindAllButtonFollowsColourAndAcrossSheets) {
  FindDialog([&](TfrmFind& d) {
    // The find-all button is enabled only while the colour flag is on and across-sheets is off;
    // each change needs the click handler to be called again.
    d.chk_ColorFlag->setChecked(false);
    d.chk_NextSheet->setChecked(false);
    d.chk_ColorFlagClick();
    EXPECT_FALSE(d.cmd_AllRep->isEnabled());
    d.chk_ColorFlag->setChecked(true);
    d.chk_ColorFlagClick();
    EXPECT_TRUE(d.cmd_AllRep->isEnabled());
    d.chk_NextSheet->setChecked(true);
    d.chk_ColorFlagClick();
    EXPECT_FALSE(d.cmd_AllRep->isEnabled());
    EXPECT_EQ(d.cmd_AllRep->text(), QStringLiteral("全て検索"));
    d.cmd_CancelClick();
  });
  // Cancelling still stores the last checkbox states in the global settings.
  EXPECT_EQ(G().GetFindNextSheet(), 1);
  EXPECT_EQ(G().IsFindMark(), 1);
  // With a selection the caption changes, and the button is enabled although across-sheets was
  // left on.
  Select(0, 0, 1, 1);
  FindDialog([&](TfrmFind& d) {
    EXPECT_EQ(d.cmd_AllRep->text(), QStringLiteral("選択内全て検索"));
    d.chk_ColorFlagClick();
    EXPECT_TRUE(d.cmd_AllRep->isEnabled());
    d.cmd_CancelClick();
  });
}

TEST_F(FindTest, FindAllColoursEveryMatchInOneUndoStep) {
  Put(0, 0, u"a1");
  Put(1, 2, u"a2");
  Put(0, 3, u"b");
  // The cursor starts below the matches, yet both "a1" and "a2" are coloured, so find-all covers
  // the whole sheet rather than starting from the cursor.
  m_form->MoveCursor(0, 3);
  FindDialog([&](TfrmFind& d) {
    Text(d.cbo_Data, "a");
    d.chk_ColorFlag->setChecked(true);
    d.cbo_Color->setCurrentIndex(2);
    d.chk_ColorFlagClick();
    // Answers the confirmation that find-all raises before any colouring.
    m_prompt->Push(plat::IDYES);
    d.cmd_AllRepClick();
    EXPECT_EQ(d.GetResult(), 9);
  });
  EXPECT_EQ(Texts().back(), u"2セルを検索しました");
  EXPECT_EQ(Texts()[Texts().size() - 2], u"シート内の全ての対象セルの背景色が更新されます。\nよろしいですか？");
  EXPECT_EQ(Status(), u"2セルを検索しました");
  // The cursor ends on the last match found.
  EXPECT_EQ(At(), "1:2");
  EXPECT_EQ(Db().GetCellAttr(0, 0).backColor, 0x241CED);
  EXPECT_EQ(Db().GetCellAttr(1, 2).backColor, 0x241CED);
  EXPECT_NE(Db().GetCellAttr(0, 3).backColor, 0x241CED);
  // One undo step takes both colours back.
  Undo();
  EXPECT_NE(Db().GetCellAttr(0, 0).backColor, 0x241CED);
  EXPECT_NE(Db().GetCellAttr(1, 2).backColor, 0x241CED);
  // Answering No leaves the dialog open and the sheet alone.
  FindDialog([&](TfrmFind& d) {
    // No leaves the result at 0 and the dialog open, so it has to be cancelled.
    m_prompt->Push(plat::IDNO);
    d.cmd_AllRepClick();
    EXPECT_EQ(d.GetResult(), 0);
    d.cmd_CancelClick();
  });
  EXPECT_NE(Db().GetCellAttr(0, 0).backColor, 0x241CED);
}

TEST_F(FindTest, ReplaceAllOverManyCellsIsUndoneInOneStep) {
  // Twenty-five formula cells plus one text cell give 26 matches for "SUM(4,4)".
  for (int r = 0; r < 25; ++r) {
    Put(3, r, u"4");
    Put(4, r, u"3");
    Put(0, r, u"=C:SUM(4,4)");
  }
  // A partial match inside plain text is replaced as well, keeping the rest: "SUM(4,4)x" becomes
  // "SUM(4,5)x".
  Put(1, 0, u"SUM(4,4)x");
  const Strs before = Snapshot();
  ReplaceDialog([&](TfrmFind& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("置換"));
    EXPECT_EQ(d.cmd_AllRep->text(), QStringLiteral("全て置換"));
    Text(d.cbo_Data, "SUM(4,4)");
    Text(d.cbo_Rep, "SUM(4,5)");
    m_prompt->Push(plat::IDYES);
    d.cmd_AllRepClick();
  });
  EXPECT_EQ(Texts().back(), u"26セルを置換しました");
  EXPECT_EQ(Cell(1, 0), u"SUM(4,5)x");
  // The cells stored without recalculation are recalculated at the end.
  for (int r : {0, 24}) {
    Db().FlushRecord();
    Db().BeginRead(0, r, 0);
    EXPECT_EQ(std::u16string(Db().ReadDisplayText(1)), u"7") << r;
  }
  // A single undo restores the snapshot of the whole sheet.
  Undo();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(FindTest, ReplaceAtOnceWithF3) {
  Put(0, 0, u"aXa");
  Put(0, 1, u"b");
  Put(0, 2, u"xx");
  m_form->MoveCursor(0, 0);
  ReplaceDialog([&](TfrmFind& d) {
    Text(d.cbo_Data, "x");
    Text(d.cbo_Rep, "y");
    // With confirmation off the down button becomes a replace-down button and the replace button
    // is disabled.
    d.chk_RepChk->setChecked(false);
    d.chk_RepChkClick();
    EXPECT_EQ(d.cmd_DownFind->text(), QStringLiteral("下置換"));
    EXPECT_FALSE(d.cmd_Replace->isEnabled());
    d.cmd_TopFind->click();
  });
  // Matching ignores case, so "X" in "aXa" is replaced; "b" at 0:1 does not match and is passed
  // over.
  EXPECT_EQ(Cell(0, 0), u"aya");
  EXPECT_EQ(Cell(0, 2), u"xx");
  Menu("下検索(&D)");
  // Every occurrence in the cell is replaced: "xx" becomes "yy".
  EXPECT_EQ(Cell(0, 2), u"yy");
  EXPECT_EQ(m_form->StatusText(2), QStringLiteral("変更あり"));
  // Undo takes back only the latest replacement.
  Undo();
  EXPECT_EQ(Cell(0, 2), u"xx");
}

TEST_F(FindTest, OnScreenConfirmationWorksInsideTheDialog) {
  PutColumn({u"cat", u"dog", u"cat", u"cat"});
  m_form->MoveCursor(0, 1);
  ReplaceDialog([&](TfrmFind& d) {
    ConfirmCatToCow(d, d.rdo_RepChkScr);
    EXPECT_TRUE(d.cmd_ReplaceNext->isEnabled());
    // The cursor is on "dog", so nothing is replaced and the title says so.
    d.cmd_Replace->click();  // the cursor cell does not match
    EXPECT_EQ(d.windowTitle(), QStringLiteral("置換（※セル内に置換対象なし）"));
    d.cmd_DownFind->click();  // moves without replacing
    EXPECT_EQ(At(), "0:2");
    EXPECT_EQ(Cell(0, 2), u"cat");
    EXPECT_EQ(d.windowTitle(), QStringLiteral("置換"));
    // Replaces the cell under the cursor and moves on to the next match.
    d.cmd_ReplaceNext->click();
    EXPECT_EQ(Cell(0, 2), u"cow");
    EXPECT_EQ(At(), "0:3");
    // Nothing matches below 0:3, so the cursor stays on the unreplaced "cat" and the title reports
    // it.
    d.cmd_DownFind->click();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("置換(※検索対象なし)"));
    d.cmd_CancelClick();
  });
  EXPECT_EQ(Cell(0, 3), u"cat");
  // Closing the on-screen mode ends the replace mode.
  Key(Qt::Key_F1);
  EXPECT_EQ(Status(), u"置換モードでない");
}

TEST_F(FindTest, F1ReplacesAtTheCursorAndShiftF1MovesOn) {
  // The cursor starts on 0:0, so the dialog's down search positions at 0:1 and 0:0 is never
  // replaced.
  PutColumn({u"cat", u"cat", u"cat"});
  m_form->MoveCursor(0, 0);
  ReplaceDialog([&](TfrmFind& d) {
    ConfirmCatToCow(d, d.rdo_RepChkF1);
    EXPECT_FALSE(d.cmd_Replace->isEnabled());
    d.cmd_DownFind->click();
  });
  EXPECT_EQ(At(), "0:1");
  EXPECT_EQ(Cell(0, 1), u"cat");  // positioned only
  // Shift+F1 replaces at the cursor and then moves to the next match; plain F1 only replaces.
  Key(Qt::Key_F1, Qt::ShiftModifier);
  EXPECT_EQ(Cell(0, 1), u"cow");
  EXPECT_EQ(At(), "0:2");
  Key(Qt::Key_F1);
  EXPECT_EQ(Cell(0, 2), u"cow");
  // The cursor cell already reads "cow", so there is nothing left to replace.
  Key(Qt::Key_F1);
  EXPECT_EQ(Status(), u"置換対象なし");
  EXPECT_EQ(Cell(0, 0), u"cat");
}

TEST_F(FindTest, AFailedReplacementStopsOnTheCellThatKeptItsText) {
  Put(0, 0, u"b");
  // 1999 'a' and one 'b' make 2000 characters; replacing the 'b' by "cc" would give 2001, and this
  // test expects that replacement to fail.
  const std::u16string tooLong = std::u16string(1999, u'a') + u"b";
  Put(0, 1, tooLong.c_str());
  Put(0, 2, u"b");
  m_form->MoveCursor(0, 2);
  ReplaceDialog([&](TfrmFind& d) {
    Text(d.cbo_Data, "b");
    Text(d.cbo_Rep, "cc");
    m_prompt->Push(plat::IDYES);
    d.cmd_AllRepClick();
  });
  EXPECT_EQ(Texts().back(), u"置換に失敗しました。");
  // Replace-all has already changed 0:0 and stops on the failing cell, so 0:2 after it keeps "b".
  EXPECT_EQ(At(), "0:1");
  EXPECT_EQ(Cell(0, 0), u"cc");
  EXPECT_EQ(Cell(0, 1), tooLong);
  EXPECT_EQ(Cell(0, 2), u"b");
  Undo();
  EXPECT_EQ(Cell(0, 0), u"b");
}

TEST_F(FindTest, NothingToFindIsReported) {
  Put(0, 0, u"a");
  ReplaceDialog([&](TfrmFind& d) {
    Text(d.cbo_Data, "zz");
    Text(d.cbo_Rep, "y");
    m_prompt->Push(plat::IDYES);
    d.cmd_AllRepClick();
  });
  EXPECT_EQ(Status(), u"見つかりません");
  // An empty search text set directly makes FindNext return -9 and report the missing key.
  G().SetFindCondition(u"", kMatchContainNoCase, 0, 0, 0);
  EXPECT_EQ(m_form->FindNext(1), -9);
  EXPECT_EQ(Status(), u"検索キーが指定されていません。");
}

}  // namespace
}  // namespace mainwin_test

namespace mainwin_test {
namespace {

TEST_F(FindTest, ReplaceAllInACardSheetUndoesEachCellOnItsOwn) {
  PutColumn({u"a", u"a", u"a"});
  CMyDB data;
  // One row per record, with a separate data object used for the card view.
  data.SetRecordDef(1, 0, 1);
  ASSERT_EQ(Db().SetCardMode(1, &data, 0), 0);
  ReplaceDialog([&](TfrmFind& d) {
    Text(d.cbo_Data, "a");
    Text(d.cbo_Rep, "b");
    m_prompt->Push(plat::IDYES);
    d.cmd_AllRepClick();
  });
  EXPECT_EQ(Texts().back(), u"3セルを置換しました");
  EXPECT_EQ(Column(0), (Strs{u"b", u"b", u"b"}));
  Undo();
  // Each cell gets its own undo step: one undo takes back only the last row.
  EXPECT_EQ(Column(0), (Strs{u"b", u"b", u"a"}));
  // Card mode is left before the local data object goes out of scope.
  Db().SetCardMode(0, nullptr, 0);
}

}  // namespace
}  // namespace mainwin_test
