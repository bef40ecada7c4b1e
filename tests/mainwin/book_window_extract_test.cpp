// Extraction into a new sheet: the conditions dialog driven through its handlers, which records
// reach the new sheet, the refusals before the dialog, the previous extraction and the search
// history file.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <functional>

#include "book_window_cmds_fixture.h"
#include "book/main_core.h"
#include "mainwin/dialogs/frm_card_where_list.h"
#include "platform/ui/qstring_text.h"

namespace mainwin_test {
namespace {

// Runs the extraction command, mnuDataCardOut, end to end without a modal loop. Play installs a
// dialog runner that casts the dialog to TfrmCardWhereList, counts it in m_opened and hands it to
// a test lambda, which sets widgets and calls the click handlers directly. Run then triggers the
// menu item, and the runner stays installed for later runs. FillScores builds a sheet with field
// names on row 0 and one-row records below, Fields fills one condition, and FreshPrompt replaces
// the scripted prompt so Texts() shows only later messages. After an extraction the new sheet is
// current, so tests switch back to tab 0 before running again.
class ExtractCmds : public BookWindowCmds {
 protected:
  // Field-name row 0 ("名前", "点数"), one row per record from row 1.
  void FillScores() {
    Put(0, 0, u"名前");
    Put(1, 0, u"点数");
    const char16_t* names[] = {u"apple", u"Berry", u"cherry", u"date"};
    const char16_t* scores[] = {u"30", u"80", u"55", u"abc"};
    for (int i = 0; i < 4; ++i) {
      Put(0, i + 1, names[i]);
      Put(1, i + 1, scores[i]);
    }
    // As the tests use it: one row per record, field names on row 0, and records starting at row
    // 1.
    Db().SetRecordDef(1, 0, 1);
  }
  void Play(std::function<void(TfrmCardWhereList&)> play) {
    m_form->SetDialogRunner([this, play](QDialog& d) {
      auto* w = qobject_cast<TfrmCardWhereList*>(&d);
      // A failed assertion here returns only from the runner lambda: m_opened is not counted, and
      // play is not called.
      ASSERT_NE(w, nullptr);
      ++m_opened;
      play(*w);
    });
  }
  void Run() {
    QAction* a = m_form->findChild<QAction*>(QStringLiteral("mnuDataCardOut"));
    ASSERT_NE(a, nullptr);
    // The item must be enabled, otherwise trigger would do nothing and the test would pass with no
    // extraction at all.
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
  }
  // Sets the fields of one condition.
  static void Fields(TfrmCardWhereList& w, const QString& field, const char16_t* text, int item,
                     bool negate = false) {
    // Index 0 is the entry for no field, so ASSERT_GT demands a real field name.
    const int index = w.cbo_Field->findText(field);
    ASSERT_GT(index, 0) << field.toStdString();
    w.cbo_Field->setCurrentIndex(index);
    w.cbo_Find->setCurrentText(plat::ToQString(text));
    // item is the index into the list of condition kinds, as the tests number them.
    w.cbo_Where->setCurrentIndex(item);
    w.chk_Other->setChecked(negate);
  }
  void FreshPrompt() {
    // The old prompt and every message it recorded are dropped, and a new empty one takes its
    // place.
    m_prompt.reset();
    m_prompt = std::make_unique<plat::ScriptedPrompt>();
  }
  int m_opened = 0;
};

TEST_F(ExtractCmds, NoFieldChosenCopiesTheHeadingsAndEveryRecord) {
  FillScores();
  CMyDB* source = &Db();
  const auto before = Snapshot();
  Play([](TfrmCardWhereList& w) {
    // With no field chosen, the OK button reads as a full extraction and the search text box is
    // disabled.
    EXPECT_EQ(w.cmd_Ok->text(), QStringLiteral("全件抽出実行(&R)"));
    EXPECT_FALSE(w.cbo_Find->isEnabled());
    w.cmd_OkClick();
  });
  Run();
  // The extraction appends a second tab and selects it, so Db() now refers to the new sheet, not
  // to source.
  ASSERT_EQ(m_form->Tabs()->count(), 2);
  EXPECT_EQ(m_form->Tabs()->currentIndex(), 1);
  EXPECT_NE(&Db(), source);
  EXPECT_EQ(Column(0), (Strs{u"名前", u"apple", u"Berry", u"cherry", u"date"}));
  EXPECT_EQ(Column(1), (Strs{u"点数", u"30", u"80", u"55", u"abc"}));
  EXPECT_EQ(m_form->Book()->modified, 1);
  // A full extraction records a count of 0 under the source sheet's name.
  EXPECT_EQ(m_form->PreviousExtraction().count, 0);
  EXPECT_EQ(m_form->PreviousExtraction().sheetName, source->GetName());
  // Back on tab 0, the source sheet must match its snapshot from before the extraction, so
  // extraction never changes it.
  m_form->Tabs()->setCurrentIndex(0);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ExtractCmds, OneConditionByFieldNameKeepsTheMatchingRecords) {
  FillScores();
  Play([](TfrmCardWhereList& w) {
    EXPECT_EQ(w.lbl_Field->text(), QStringLiteral("フォールド名"));
    EXPECT_TRUE(w.txt_Row->isHidden());
    // Kind 8 with "50" keeps the scores 80 and 55 and drops 30 as well as "abc", which is no
    // number.
    Fields(w, QStringLiteral("点数"), u"50", 8);
    EXPECT_EQ(w.cmd_Ok->text(), QStringLiteral("条件抽出実行(&R)"));
    w.cmd_OkClick();
    // The result is 1 after OK with one condition, and 2 after the listed conditions run through
    // cmd_WhereRunClick.
    EXPECT_EQ(w.GetResult(), 1);
  });
  Run();
  EXPECT_EQ(Column(0), (Strs{u"名前", u"Berry", u"cherry"}));
  // Negated: the cell that is no number still fails.
  m_form->Tabs()->setCurrentIndex(0);
  Play([](TfrmCardWhereList& w) {
    Fields(w, QStringLiteral("点数"), u"50", 8, true);
    w.cmd_OkClick();
  });
  Run();
  EXPECT_EQ(Column(0), (Strs{u"名前", u"apple"}));
}

TEST_F(ExtractCmds, ListedConditionsAreAllRequired) {
  FillScores();
  Play([](TfrmCardWhereList& w) {
    Fields(w, QStringLiteral("名前"), u"E", 3);
    w.cmd_WhereAddClick();
    Fields(w, QStringLiteral("点数"), u"60", 11);
    w.cmd_WhereAddClick();
    // Once conditions are listed, OK is disabled and only the run button extracts them.
    EXPECT_FALSE(w.cmd_Ok->isEnabled());
    EXPECT_TRUE(w.cmd_WhereRun->isEnabled());
    ASSERT_EQ(w.lst_List->count(), 2);
    EXPECT_EQ(w.lst_List->item(0)->text(), QStringLiteral("名前 ＝ 'E' （一致する文字がある）"));
    EXPECT_EQ(w.lst_List->item(1)->text(), QStringLiteral("点数 ＜ '60' （未満（数値））"));
    w.cmd_WhereRunClick();
    EXPECT_EQ(w.GetResult(), 2);
  });
  Run();
  // "apple" (30) and "cherry" (55) hold an "e" and score under 60; "date" is no number.
  EXPECT_EQ(Column(0), (Strs{u"名前", u"apple", u"cherry"}));
  EXPECT_EQ(m_form->PreviousExtraction().count, 2);
}

// Three records of three rows each: r1/x/r3, s1/y/s3 and t1/x/t3. Only the first and third hold
// "x" on their second row, and each of them is copied with all three of its rows.
TEST_F(ExtractCmds, RecordsOfSeveralRowsAreTestedOnTheirRelativeRowAndCopiedWhole) {
  // No field-name row: three rows per record from row 1, row 0 the heading.
  Put(0, 0, u"見出し");
  const char16_t* cells[] = {u"r1", u"x", u"r3", u"s1", u"y", u"s3", u"t1", u"x", u"t3"};
  for (int i = 0; i < 9; ++i) Put(0, i + 1, cells[i]);
  Db().SetRecordDef(3, -1, 1);
  Play([](TfrmCardWhereList& w) {
    EXPECT_EQ(w.lbl_Field->text(), QStringLiteral("列位置"));
    ASSERT_EQ(w.cbo_Field->count(), 2);
    // By column the labels come from the record top row.
    EXPECT_EQ(w.cbo_Field->itemText(1), QStringLiteral("1列目:r1"));
    w.cbo_Field->setCurrentIndex(1);
    // The 1-based row within each record that the condition tests; here it is the middle row.
    w.txt_Row->setText(QStringLiteral("2"));
    w.cbo_Find->setCurrentText(QStringLiteral("x"));
    w.cbo_Where->setCurrentIndex(0);
    w.cmd_OkClick();
  });
  Run();
  EXPECT_EQ(Column(0), (Strs{u"見出し", u"r1", u"x", u"r3", u"t1", u"x", u"t3"}));
}

TEST_F(ExtractCmds, LongOrMultiLineFieldNamesAreNotOfferedAndColumnLabelsAreCut) {
  Put(0, 0, u"短い名");
  // By name, the 21-character name and the two-line name are left out of the list, while the
  // 20-character one is offered.
  Put(1, 0, u"一二三四五六七八九十一二三四五六七八九十一");  // 21 characters
  Put(2, 0, u"上\n下");
  Put(3, 0, u"一二三四五六七八九十一二三四五六七八九十");  // 20 characters
  Db().SetRecordDef(1, 0, 1);
  QStringList items;
  Play([&](TfrmCardWhereList& w) {
    for (int i = 0; i < w.cbo_Field->count(); ++i) items << w.cbo_Field->itemText(i);
    // A cancelled dialog adds no sheet and shows no message.
    w.cmd_CancelClick();
  });
  Run();
  EXPECT_EQ(Texts(), Strs{});
  EXPECT_EQ(items, (QStringList{QStringLiteral("（指定なし）"), QStringLiteral("短い名"),
                                QStringLiteral("一二三四五六七八九十一二三四五六七八九十")}));
  EXPECT_EQ(m_form->Tabs()->count(), 1);

  // By column the record top row (here row 0) gives the labels.
  Db().SetRecordDef(1, -1, 0);
  items.clear();
  // No new Play is needed, since the runner set above is still installed and fills items again.
  Run();
  EXPECT_EQ(items, (QStringList{QStringLiteral("（指定なし）"), QStringLiteral("1列目:短い名"),
                                QStringLiteral("2列目:一二三四五六七八九十一二三四五六・・・"),
                                QStringLiteral("3列目:上・・・"),
                                QStringLiteral("4列目:一二三四五六七八九十一二三四五六・・・")}));
}

TEST_F(ExtractCmds, TheCommandRefusesASheetWithoutRecordsOrWithAFilter) {
  Put(0, 0, u"a");
  // Without records the options open where records are defined, not the extraction.
  QStringList shown;
  // This runner records only window titles, so it shows which dialog opens in place of the
  // extraction.
  m_form->SetDialogRunner([&shown](QDialog& d) { shown << d.windowTitle(); });
  Run();
  EXPECT_EQ(Texts(), (Strs{u"レコード定義してください。\n（[オプション]-[レコード・カード]より設定）"}));
  EXPECT_EQ(shown, QStringList{QStringLiteral("オプション")});
  FillScores();
  FilterCond cond{};
  cond.column = 0;
  // Starting at row 1 keeps the heading row out of the filter.
  cond.startRow = 1;
  plat::StrCopy(cond.keyword, 53, u"apple");
  Db().AddFilter(&cond);
  m_form->ApplyFilters();
  // The first message is dropped so that the filter refusal is checked alone.
  FreshPrompt();
  Run();
  EXPECT_EQ(Texts(), (Strs{u"フィルタ機能を解除してから実行してください。"}));
  EXPECT_EQ(m_opened, 0);
  EXPECT_EQ(m_form->Tabs()->count(), 1);
}

// Each refusal shows one message and leaves the lambda free to go on, so the messages arrive in
// the order the handlers were called. The list holds at most five conditions: of six additions of
// "a" after the refused long text, the sixth is refused.
TEST_F(ExtractCmds, DialogRefusalsKeepItOpenWithTheirMessages) {
  FillScores();
  Play([](TfrmCardWhereList& w) {
    w.cmd_WhereAddClick();  // "（指定なし）"
    w.cmd_WhereDelClick();
    w.cmd_WhereRunClick();
    Fields(w, QStringLiteral("点数"), u"x1", 7);
    w.cmd_OkClick();
    Fields(w, QStringLiteral("点数"), u"1234567890123456", 9);
    w.cmd_WhereAddClick();
    // A text longer than a condition holds is refused, not cut into another pattern.
    Fields(w, QStringLiteral("名前"), (std::u16string(50, u'a') + u"b").c_str(), 0);
    w.cmd_WhereAddClick();
    // The 51-character text was not added, so the list is still empty.
    EXPECT_EQ(w.GetCount(), 0);
    Fields(w, QStringLiteral("名前"), std::u16string(50, u'a').c_str(), 0);
    w.cmd_WhereAddClick();
    Fields(w, QStringLiteral("名前"), u"a", 0);
    for (int i = 0; i < 5; ++i) w.cmd_WhereAddClick();
    EXPECT_EQ(w.GetCount(), 5);
    w.lst_List->setCurrentRow(1);
    w.cmd_WhereDelClick();
    EXPECT_EQ(w.GetCount(), 4);
    // Without OK or a run the result stays 0, and after the cancel no sheet and no previous
    // extraction are left.
    EXPECT_EQ(w.GetResult(), 0);
    w.cmd_CancelClick();
  });
  Run();
  EXPECT_EQ(Texts(), (Strs{u"選択してください。", u"リストから削除する条件を選択してください。", u"条件を追加してください。",
                           u"数字を入力してください。", u"数値チェックでのサイズが大きすぎます。",
                           u"抽出条件の文字列は50文字以内で指定してください。", u"それ以上は追加できません。"}));
  EXPECT_EQ(m_form->Tabs()->count(), 1);
  EXPECT_EQ(m_form->PreviousExtraction().sheetName, u"");
}

TEST_F(ExtractCmds, ThePreviousExtractionIsShownAndLoadsBack) {
  FillScores();
  Play([](TfrmCardWhereList& w) {
    EXPECT_EQ(w.lbl_PrevSheetName->text(), QStringLiteral("（なし）"));
    // With no previous extraction to select, the double click only shows a message; OK then runs a
    // full extraction, and that extraction becomes the previous one.
    w.lst_PrevDblClick();
    w.cmd_OkClick();
  });
  Run();
  EXPECT_EQ(Texts(), (Strs{u"選択データがありません。"}));
  m_form->Tabs()->setCurrentIndex(0);
  FreshPrompt();
  Play([](TfrmCardWhereList& w) {
    ASSERT_EQ(w.lst_Prev->count(), 1);
    EXPECT_EQ(w.lst_Prev->item(0)->text(), QStringLiteral("（全件抽出）"));
    w.lst_Prev->setCurrentRow(0);
    // The list offers the full extraction just made. The new condition is kind 1 on "Ber", with
    // the case box checked, and it keeps only "Berry".
    w.lst_PrevDblClick();
    Fields(w, QStringLiteral("名前"), u"Ber", 1);
    w.chk_Oomozi->setChecked(true);
    w.chk_Prev->setChecked(true);
    w.chk_PrevClick();
    w.cmd_OkClick();
  });
  Run();
  EXPECT_EQ(Texts(), (Strs{u"定義外です。"}));
  EXPECT_EQ(Column(0), (Strs{u"名前", u"Berry"}));
  m_form->Tabs()->setCurrentIndex(0);
  FreshPrompt();
  Play([](TfrmCardWhereList& w) {
    EXPECT_TRUE(w.chk_Prev->isChecked());
    EXPECT_EQ(w.lst_Prev->item(0)->text(), QStringLiteral("名前 ＝ 'Ber' （先頭文字が一致）"));
    // The list is rebuilt for each dialog, so nothing is selected on the first double click; that
    // is the one message checked below. The second double click loads the field, text, kind and
    // case box back into the condition fields.
    w.lst_PrevDblClick();
    w.lst_Prev->setCurrentRow(0);
    w.lst_PrevDblClick();
    EXPECT_EQ(w.cbo_Field->currentText(), QStringLiteral("名前"));
    EXPECT_EQ(w.cbo_Find->currentText(), QStringLiteral("Ber"));
    EXPECT_EQ(w.cbo_Where->currentIndex(), 1);
    EXPECT_TRUE(w.chk_Oomozi->isChecked());
    w.cmd_CancelClick();
  });
  Run();
  EXPECT_EQ(Texts(), (Strs{u"リストを選択してください。"}));
  // A sheet without field names cannot take conditions by name.
  Db().SetRecordDef(1, -1, 1);
  FreshPrompt();
  Play([](TfrmCardWhereList& w) {
    w.lst_Prev->setCurrentRow(0);
    w.lst_PrevDblClick();
    w.cmd_CancelClick();
  });
  Run();
  EXPECT_EQ(Texts(), (Strs{u"フィールド定義が異なるため選択できません。"}));
  // The search history holds the texts used.
  std::string bytes;
  // The history file in m_dir holds only the text used, "Ber", ended by CRLF; the full
  // extraction's empty text was not stored.
  ASSERT_TRUE(plat::ReadWholeFile(plat::FromUtf8((m_dir / "KavEdFindList.dat").string()), bytes));
  EXPECT_EQ(bytes, "Ber\r\n");
}

TEST_F(ExtractCmds, AFullBookEndsTheExtractionWithNothingAdded) {
  FillScores();
  CMyMainCore& core = m_main->Core();
  BookInfo* book = m_form->Book();
  // Sheets are created until the book's list holds 100 lines, so the extraction finds no room for
  // another.
  for (int i = book->sheets->GetCount(); i < 100; ++i) {
    const int index = core.CreateSheetDB(nullptr);
    SheetInfo info;
    CMyMainCore::InitSheetInfo(index, core.GetSheetDB(index)->GetName(), &info);
    book->sheets->SetLine(i, &info, sizeof info);
  }
  Play([](TfrmCardWhereList& w) { w.cmd_OkClick(); });
  Run();
  EXPECT_EQ(Texts(), (Strs{u"最大シート数に達したため追加できません。"}));
  EXPECT_EQ(book->sheets->GetCount(), 100);
  EXPECT_EQ(m_form->Tabs()->count(), 1);
  // Even though nothing was added, the previous extraction is recorded under the source sheet's
  // name.
  EXPECT_EQ(m_form->PreviousExtraction().sheetName, Db().GetName());
}

TEST_F(ExtractCmds, ACardSheetGivesOneCopyOfTheCardPerMatchingDataRecord) {
  FillScores();
  // A second sheet shows the data sheet's records as a card of one row.
  CMyMainCore& core = m_main->Core();
  BookInfo* book = m_form->Book();
  const int index = core.CreateSheetDB(nullptr);
  CMyDB* card = core.GetSheetDB(index);
  card->SetUndo(int16_t(index), book->undo);
  SheetInfo info;
  CMyMainCore::InitSheetInfo(index, card->GetName(), &info);
  book->sheets->SetLine(1, &info, sizeof info);
  m_form->Tabs()->addTab(plat::ToQString(card->GetName()));
  m_form->Tabs()->setCurrentIndex(1);
  ASSERT_EQ(&Db(), card);
  Put(0, 0, u"${名前}");
  Put(1, 0, u"${点数}");
  // The card has one row and no field-name row, and its cells name the data sheet's fields.
  card->SetRecordDef(1, -1, 0);
  card->SetCardSheet(0);
  Play([](TfrmCardWhereList& w) {
    // The fields are the data sheet's.
    Fields(w, QStringLiteral("点数"), u"50", 8);
    w.cmd_OkClick();
  });
  Run();
  ASSERT_EQ(m_form->Tabs()->count(), 3);
  EXPECT_EQ(m_form->Tabs()->currentIndex(), 2);
  // The current record is flushed before the rows are read back through BeginRead.
  Db().FlushRecord();
  std::vector<std::u16string> shown;
  for (int r = 0; r < Db().GetRowCount(); ++r) {
    Db().BeginRead(0, r, 0);
    shown.push_back(Db().ReadDisplayText(1));
  }
  // One copy of the card for each data record scoring 50 or more: Berry with 80 and cherry with
  // 55.
  EXPECT_EQ(shown, (Strs{u"Berry", u"cherry"}));
  // After the extraction, the card sheet is not left in card mode and its top record is back at 0.
  EXPECT_FALSE(card->IsCardMode());
  EXPECT_EQ(card->GetCardTopRecord(), 0);
}

}  // namespace
}  // namespace mainwin_test
