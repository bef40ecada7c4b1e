#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db.h"
#include "core/undo.h"

namespace {

void Put(CMyDB& sheet, int column, int row, const std::u16string& text) {
  ASSERT_EQ(sheet.SetCellText(column, row, text.c_str(), 0), 0);
  sheet.FlushRecord();
}

std::u16string Text(CMyDB& sheet, int column, int row) {
  sheet.BeginRead(column, row, 0);
  return sheet.ReadText();
}

TEST(RecordDef, SetterTakesOnlyValuesInRange) {
  struct Case {
    int rows, field, top;
    int wantRows, wantField, wantTop;
  };
  const std::vector<Case> cases = {
      {2, 0, 5, 2, 0, 2},
      {2, -1, 5, 2, -1, 5},
      {150, -1, 200, 0, -1, 0},  // from a fresh sheet: only the field row changes
      {3, 4, 0, 3, 4, 7},
  };
  for (const Case& c : cases) {
    CMyDB sheet;
    sheet.SetRecordDef(c.rows, c.field, c.top);
    EXPECT_EQ(sheet.GetRowsPerRecord(), c.wantRows);
    EXPECT_EQ(sheet.GetFieldRow(), c.wantField);
    EXPECT_EQ(sheet.GetRecordTopRow(), c.wantTop);
  }
  CMyDB sheet;
  sheet.SetRecordDef(2, 0, 5);
  sheet.SetRecordDef(150, -1, 200);
  EXPECT_EQ(sheet.GetRowsPerRecord(), 2);
  EXPECT_EQ(sheet.GetFieldRow(), -1);
  EXPECT_EQ(sheet.GetRecordTopRow(), 2);
}

TEST(RecordDef, SmallSettersIgnoreOutOfRangeValues) {
  CMyDB sheet;
  sheet.SetAutoCopyLastRecord(1);
  sheet.SetAutoCopyLastRecord(100);
  EXPECT_EQ(sheet.GetAutoCopyLastRecord(), 1);
  sheet.SetExtraDigit(9);
  sheet.SetExtraDigit(10);
  sheet.SetExtraDigit(-1);
  EXPECT_EQ(sheet.GetExtraDigit(), 9);
  sheet.SetCardListColumn(998, 99);
  EXPECT_EQ(sheet.GetCardListColumn(), 998);
  EXPECT_EQ(sheet.GetCardListRow(), 99);
  sheet.SetCardListColumn(999, 100);
  EXPECT_EQ(sheet.GetCardListColumn(), 998);
  EXPECT_EQ(sheet.GetCardListRow(), 99);
  EXPECT_FALSE(sheet.IsCardListOn());  // not in card mode
  sheet.SetCardListColumn(-1, 5);
  EXPECT_EQ(sheet.GetCardListColumn(), -1);
  EXPECT_EQ(sheet.GetCardListRow(), 0);
}

TEST(RecordDef, RecordEndRowSkipsNotesAndFormulas) {
  CMyDB d;
  EXPECT_EQ(d.GetRecordEndRow(), 0);  // no definition: the row count
  d.SetRecordDef(2, -1, 1);
  EXPECT_EQ(d.GetRecordEndRow(), 1);  // no data: the top row
  Put(d, 0, 4, u"data");
  EXPECT_EQ(d.GetRecordEndRow(), 5);  // record of rows 3..4 ends at 5
  Put(d, 1, 5, u"=C:SUM(1)");
  Put(d, 2, 6, u" note");
  Put(d, 0, 7, u"");
  EXPECT_EQ(d.GetRecordEndRow(), 5);
  Put(d, 3, 5, u"x");
  EXPECT_EQ(d.GetRecordEndRow(), 7);
  CMyDB top;
  top.SetRecordDef(1, 2, 0);  // field row 2, top row 3
  Put(top, 0, 2, u"Name");    // above the top row: no record
  EXPECT_EQ(top.GetRecordEndRow(), 3);
}

// Data sheet D with a field row 0 and one row a record, and a card sheet linked to it.
class Card : public ::testing::Test {
 protected:
  void SetUp() override {
    data.SetRecordDef(1, 0, 0);
    Put(data, 0, 0, u"Name");
    Put(data, 1, 0, u"Age");
    for (int r = 1; r <= 10; ++r) Put(data, 0, r, u"n" + std::u16string(1, u'0' + r % 10));
  }
  CMyDB data;
  CMyDB card;
};

TEST_F(Card, PagingValues) {
  Put(card, 0, 0, u"${Name}");
  Put(card, 0, 1, u"${name,3}");  // case-insensitive; three records a card
  ASSERT_EQ(card.SetCardMode(1, &data, 1), 0);
  EXPECT_TRUE(card.IsCardMode());
  EXPECT_EQ(card.GetRecordsPerCard(), 3);
  EXPECT_EQ(card.GetCardRecordCount(), 10);
  EXPECT_EQ(card.GetCardPageCount(), 4);
  EXPECT_EQ(card.GetCardTopRecord(), 0);
  EXPECT_EQ(card.GetCardPageNo(), 1);
  EXPECT_EQ(card.GetCardStartRow(), 1);
  card.SetCardListColumn(0, 0);
  EXPECT_TRUE(card.IsCardListOn());
}

TEST_F(Card, MoveCardKindsAndBounds) {
  Put(card, 0, 0, u"${Name,3}");
  ASSERT_EQ(card.SetCardMode(1, &data, 1), 0);
  ASSERT_EQ(card.GetRecordsPerCard(), 3);
  struct Case {
    int from;  // card top record before
    int kind, value;
    int top;   // card top record after
  };
  const std::vector<Case> cases = {
      {0, 5, 0, 9},    // new card: holds the first free record
      {0, 6, 0, 12},   // the card after the last
      {0, 4, 0, 9},    // the last card
      {0, 2, 1, 3},    // next card
      {4, 2, 1, 6},    // by whole cards from the card of record 4
      {3, 2, -1, 0},
      {0, 2, -1, 0},   // no card before the first
      {9, 2, 5, 9},    // past the free card: bounded to it
      {5, 3, 0, 0},    // first card
      {0, 1, 2, 2},    // by records
      {0, 1, 50, 9},
      {0, 0, 8, 7},    // the record of row 8
      {0, 0, 0, 0},
      {0, 8, 8, 6},    // the card of row 8
      {0, 9, 8, 6},
      {0, 8, 500, 12}, // card list: at most the card after the last
      {0, 9, 500, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " value " + std::to_string(c.value));
    card.SetCardTopRecord(c.from);
    EXPECT_EQ(card.MoveCard(c.kind, c.value), 1 + c.top);
    EXPECT_EQ(card.GetCardTopRecord(), c.top);
  }
}

TEST_F(Card, EmptyDataSheetKeepsCardZero) {
  CMyDB empty;
  empty.SetRecordDef(1, -1, 0);
  Put(card, 0, 0, u"${1,2}");
  ASSERT_EQ(card.SetCardMode(1, &empty, 0), 0);
  ASSERT_EQ(card.GetRecordsPerCard(), 2);
  for (int kind : {6, 8, 4, 5}) {
    card.SetCardTopRecord(4);
    card.MoveCard(kind, 0);
    EXPECT_EQ(card.GetCardTopRecord(), 0) << kind;
  }
  EXPECT_EQ(card.GetCardPageCount(), 0);
}

TEST_F(Card, RefusedWithoutRecordDefinitionOrOutsideCardMode) {
  EXPECT_EQ(card.MoveCard(3, 0), -1);
  EXPECT_EQ(card.GetCardPageNo(), 0);
  EXPECT_EQ(card.GetCardRecordCount(), 0);
  EXPECT_EQ(card.GetCardStartRow(), 0);
  CMyDB plain;
  EXPECT_EQ(card.SetCardMode(1, &plain, 0), -1);
  EXPECT_EQ(card.MoveCard(3, 0), -1);
  EXPECT_EQ(card.GetCardPageCount(), 0);
  EXPECT_EQ(card.SetCardMode(1, nullptr, 0), 0);
  EXPECT_FALSE(card.IsCardMode());
  ASSERT_EQ(card.SetCardMode(1, &data, 0), 0);
  card.SetCardSheet(2);
  EXPECT_EQ(card.GetCardSheet(), 2);
  EXPECT_TRUE(card.IsCardMode());
  card.SetCardSheet(-5);
  EXPECT_EQ(card.GetCardSheet(), -1);
  EXPECT_FALSE(card.IsCardMode());
}

TEST_F(Card, CircularLinksAreRefused) {
  Put(card, 0, 0, u"${Name}");
  card.SetRecordDef(1, 0, 0);
  Put(card, 0, 0, u"Name");
  EXPECT_EQ(card.SetCardMode(1, &card, 0), -1);
  EXPECT_FALSE(card.IsCardMode());
  // The data sheet already shows the card sheet's records, directly or through a third sheet.
  ASSERT_EQ(data.SetCardMode(1, &card, 0), 0);
  EXPECT_EQ(card.SetCardMode(1, &data, 0), -1);
  EXPECT_FALSE(card.IsCardMode());
  CMyDB third;
  third.SetRecordDef(1, -1, 0);
  ASSERT_EQ(data.SetCardMode(1, &third, 0), 0);
  ASSERT_EQ(third.SetCardMode(1, &card, 0), 0);
  EXPECT_EQ(card.SetCardMode(1, &data, 0), -1);
  // A chain without a circle is fine.
  third.SetCardMode(0, nullptr, 0);
  EXPECT_EQ(card.SetCardMode(1, &data, 0), 0);
  EXPECT_TRUE(card.IsCardMode());
}

TEST_F(Card, FieldReferences) {
  CMyDB numbered;  // no field row: names are column numbers
  numbered.SetRecordDef(1, -1, 0);
  CMyDB twoRows;   // two rows a record under field rows 0 and 1
  twoRows.SetRecordDef(2, 0, 0);
  Put(twoRows, 0, 0, u"Name");
  Put(twoRows, 2, 1, u"Memo");
  struct Case {
    CMyDB* sheet;
    std::u16string text;
    int column, recordOffset, fieldOffset;
  };
  const std::vector<Case> cases = {
      {&data, u"${Name}", 0, 0, 0},
      {&data, u"${AGE}", 1, 0, 0},
      {&data, u"${Age,12}", 1, 11, 0},
      {&data, u"${Age,}", 1, 0, 0},
      {&data, u"${Name} and more", 0, 0, 0},
      {&data, u"${Nam}", -1, 0, 0},
      {&data, u"${Name", -1, 0, 0},
      {&data, u"${Name,0}", -1, 0, 0},
      {&data, u"${Name,1000}", -1, 0, 0},
      {&data, u"${Name,1x}", -1, 0, 0},
      {&data, u"${Na\nme}", -1, 0, 0},
      {&data, u"${}", -1, 0, 0},
      {&data, u"$Name", -1, 0, 0},
      {&data, u"${" + std::u16string(21, u'a') + u"}", -1, 0, 0},
      {&numbered, u"${12}", 11, 0, 0},
      {&numbered, u"${1,5}", 0, 4, 0},
      {&numbered, u"${0}", -1, 0, 0},
      {&numbered, u"${1234}", -1, 0, 0},
      {&numbered, u"${Name}", -1, 0, 0},
      {&twoRows, u"${Memo}", 2, 0, 1},
      {&twoRows, u"${memo,2}", 2, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    int n = -7, k = -7;
    EXPECT_EQ(CMyDB::ParseFieldRef(c.sheet, c.text.c_str(), &n, &k), c.column);
    if (c.column >= 0) {
      EXPECT_EQ(n, c.recordOffset);
      EXPECT_EQ(k, c.fieldOffset);
    }
  }
  CMyDB plain;
  EXPECT_EQ(CMyDB::ParseFieldRef(&plain, u"${1}", nullptr, nullptr), -1);
}

TEST_F(Card, TypingIntoAFieldCellWritesTheDataSheet) {
  Put(card, 0, 0, u"${Name}");
  Put(card, 1, 0, u"${Age,2}");
  Put(card, 2, 0, u"label");
  ASSERT_EQ(card.SetCardMode(1, &data, 4), 0);  // records per card 2: card of row 4 starts at 3
  ASSERT_EQ(card.GetCardStartRow(), 3);
  card.ClearModified();
  ASSERT_EQ(card.SetCellText(0, 0, u"Bob", 1), 0);
  ASSERT_EQ(card.SetCellText(1, 0, u"42", 1), 0);
  ASSERT_EQ(card.SetCellText(2, 0, u"plain", 1), 0);
  data.FlushRecord();
  card.FlushRecord();
  EXPECT_TRUE(card.IsModified());
  EXPECT_EQ(Text(data, 0, 3), u"Bob");
  EXPECT_EQ(Text(data, 1, 4), u"42");
  EXPECT_EQ(Text(card, 0, 0), u"${Name}");
  EXPECT_EQ(Text(card, 2, 0), u"plain");

  // Card cells show the data cells they name.
  card.BeginRead(0, 0, 0);
  EXPECT_EQ(std::u16string(card.ReadDisplayText(1)), u"Bob");
  card.BeginRead(0, 0, 0);
  EXPECT_EQ(std::u16string(card.ReadDisplayText(0)), u"${Name}");
  card.BeginRead(1, 0, 0);
  EXPECT_EQ(std::u16string(card.ReadDisplayText(9)), u"42");
  EXPECT_EQ(std::u16string(card.GetCardFieldText(0, 0, 0, 1)), u"Bob");
  EXPECT_EQ(std::u16string(card.GetCardFieldText(1, 0, 1, 1)), u"42");
}

TEST_F(Card, MoveCardVisiblePassesHiddenRows) {
  Put(card, 0, 0, u"${Name}");
  ASSERT_EQ(card.SetCardMode(1, &data, 1), 0);
  for (int r = 2; r <= 3; ++r) {
    data.OpenRecord(r);
    data.FlushRecord();
    ASSERT_TRUE(data.SetRecordHidden(r, true));
  }
  EXPECT_EQ(card.MoveCardVisible(1, 1), 4);
  // Only hidden cards ahead and no progress: back where it started.
  for (int r = 5; r <= 11; ++r) {
    data.OpenRecord(r);
    data.FlushRecord();
    data.SetRecordHidden(r, true);
  }
  EXPECT_EQ(card.MoveCardVisible(1, 1), 4);
  EXPECT_EQ(card.GetCardTopRecord(), 3);
}

// Automatic copy of the last record: field row 0, records of 2 rows from row 1.
class AutoCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    sheet.SetRecordDef(2, 0, 0);
    sheet.SetAutoCopyLastRecord(1);
    Put(sheet, 0, 0, u"Name");
    Put(sheet, 0, 1, u"Memo");
  }
  CMyDB sheet;
};

TEST_F(AutoCopy, TypingIntoTheLastRecordCopiesItAfter) {
  Put(sheet, 0, 2, u"a");
  Put(sheet, 0, 3, u"a2");  // record 0: rows 2..3
  ASSERT_EQ(sheet.SetCellText(1, 3, u"new", 0), 0);
  sheet.FlushRecord();
  EXPECT_EQ(Text(sheet, 0, 4), u"a");
  EXPECT_EQ(Text(sheet, 0, 5), u"a2");
  EXPECT_EQ(Text(sheet, 1, 3), u"new");
  EXPECT_EQ(Text(sheet, 1, 5), u"");  // copied before the text was stored
  // Typing into an earlier record copies nothing.
  const int rows = sheet.GetStoredRowCount();
  ASSERT_EQ(sheet.SetCellText(1, 2, u"x", 0), 0);
  sheet.FlushRecord();
  EXPECT_EQ(sheet.GetStoredRowCount(), rows);
}

TEST_F(AutoCopy, HeadingRowsAreNeverCopied) {
  // The stored rows end at the top row: typing a field name copies nothing.
  ASSERT_EQ(sheet.SetCellText(1, 1, u"Note", 0), 0);
  sheet.FlushRecord();
  ASSERT_EQ(sheet.SetCellText(1, 0, u"Id", 0), 0);
  sheet.FlushRecord();
  EXPECT_EQ(sheet.GetStoredRowCount(), 2);
  // Fewer stored rows than the top row (a negative quotient) copies nothing either.
  CMyDB short_;
  short_.SetRecordDef(3, 0, 0);
  short_.SetAutoCopyLastRecord(1);
  Put(short_, 0, 0, u"Name");
  ASSERT_EQ(short_.SetCellText(0, 0, u"Name2", 0), 0);
  short_.FlushRecord();
  EXPECT_EQ(short_.GetStoredRowCount(), 1);
}

TEST_F(AutoCopy, EmptyTextOrSwitchedOffCopiesNothing) {
  Put(sheet, 0, 2, u"a");
  Put(sheet, 0, 3, u"b");
  ASSERT_EQ(sheet.SetCellText(1, 3, u"", 0), 0);
  sheet.FlushRecord();
  EXPECT_EQ(sheet.GetStoredRowCount(), 4);
  sheet.SetAutoCopyLastRecord(0);
  ASSERT_EQ(sheet.SetCellText(1, 3, u"x", 0), 0);
  sheet.FlushRecord();
  EXPECT_EQ(sheet.GetStoredRowCount(), 4);
}

TEST_F(AutoCopy, UndoRecordingIsRestoredAfterTheCopy) {
  CMyUndo undo;
  sheet.SetUndo(1, &undo);
  Put(sheet, 0, 2, u"a");
  Put(sheet, 0, 3, u"b");
  ASSERT_EQ(sheet.SetCellText(1, 3, u"x", 0), 0);
  EXPECT_EQ(undo.IsRecording(), 1);
  sheet.FlushRecord();
  EXPECT_EQ(Text(sheet, 0, 5), u"b");
}

}  // namespace
