// Undo of a sheet: each operation is recorded, changed, played back, and the whole sheet must
// be as it was (rows byte for byte, column entries, formats, default sizes).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/db.h"
#include "core/undo.h"
#include "platform/base/prompt.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reaches the parts of the sheet that operations not built yet will change.
class TestSheet : public CMyDB {
 public:
  // Hands out a writable reference to a stored format, so a test can change a format's fields in
  // place rather than through the sheet's setters.
  CellFormat& Format(int index) { return m_formats[index]; }
  void InsertStoredRows(int at, int n) { m_records.InsertLines(at, n); }
  void DeleteStoredRow(int at) { m_records.DeleteLine(at); }
};

// Everything the undo tests compare: a playback must bring back each of these exactly.
struct Snapshot {
  std::vector<Bytes> rows;
  std::vector<std::pair<int, int>> columns;  // format and width of columns 0..39
  std::vector<Bytes> formats;
  int rowHeight = 0, columnWidth = 0;
};

Snapshot Take(const CMyDB& s) {
  Snapshot snap;
  for (int r = 0; r < s.GetStoredRowCount(); ++r) {
    const int n = s.GetRecordSize(r);
    const uint8_t* p = s.GetRecordData(r);
    // A row of at most kEmptyRecordBytes counts as empty, so a row holding only a bare record
    // compares equal to a row with no data.
    snap.rows.push_back(n > kEmptyRecordBytes ? Bytes(p, p + n) : Bytes());
  }
  for (int c = 0; c < 40; ++c) {
    const ColumnInfo* info = s.GetColumnInfo(c);
    // A column without a ColumnInfo entry counts as format 1, so a missing entry and one set to
    // format 1 compare alike.
    snap.columns.emplace_back(info ? info->format : 1, s.GetColumnWidth(c));
  }
  // Index 0 is left out. Each format from 1 on is compared as raw bytes, so every field of
  // CellFormat must come back unchanged.
  for (int i = 1; i < s.GetFormatCount(); ++i) {
    const auto* p = reinterpret_cast<const uint8_t*>(&s.GetFormat(i));
    snap.formats.emplace_back(p, p + sizeof(CellFormat));
  }
  snap.rowHeight = s.GetDefaultRowHeight();
  snap.columnWidth = s.GetDefaultColumnWidth();
  return snap;
}

void ExpectSame(const Snapshot& a, const Snapshot& b) {
  EXPECT_EQ(a.rows, b.rows);
  EXPECT_EQ(a.columns, b.columns);
  EXPECT_EQ(a.formats, b.formats);
  EXPECT_EQ(a.rowHeight, b.rowHeight);
  EXPECT_EQ(a.columnWidth, b.columnWidth);
}

// Unlike ExpectSame, this reports no failure, so UndoAndCompare can use it to check that the
// change really altered something.
bool Same(const Snapshot& a, const Snapshot& b) {
  return a.rows == b.rows && a.columns == b.columns && a.formats == b.formats &&
         a.rowHeight == b.rowHeight && a.columnWidth == b.columnWidth;
}

class SheetUndo : public ::testing::Test {
 protected:
  // Builds six rows of uneven lengths, puts the boxed format on cell (1, 1) and height 24 on row
  // 2. Only then is the store attached as sheet 2, so none of the set-up is in it. before is taken
  // last.
  void SetUp() override {
    sheet.SetColumnWidth(1, 90);
    const std::vector<std::vector<std::u16string>> rows = {
        {u"id", u"name", u"qty"}, {u"1", u"りんご", u"30"}, {u"2", u"みかん"},
        {u"3"},                   {u"4", u"ぶどう", u"12", u"x"}, {u"5"}};
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) Put(c, r, rows[r][c]);
    }
    CellFormat boxed = kBlankFormat;
    boxed.border[0] = boxed.border[2] = 1;
    boxed_ = sheet.FindOrAddFormat(boxed);
    SetCellFormat(1, 1, boxed_);
    sheet.OpenRecord(2);
    sheet.PutRowAttr(kRowAttrHeight, 24);
    sheet.StoreRecord();
    sheet.SetUndo(2, &undo);
    before = Take(sheet);
  }
  void Put(int column, int row, const std::u16string& text) {
    ASSERT_EQ(sheet.SetCellText(column, row, text.c_str(), 0), 0);
    sheet.FlushRecord();
  }
  void SetCellFormat(int column, int row, int index) {
    sheet.OpenRecord(row);
    sheet.SetOpenCellFormat(column, index);
    sheet.StoreRecord();
  }
  void SetHeight(int row, int height) {
    sheet.OpenRecord(row);
    sheet.PutRowAttr(kRowAttrHeight, height);
    sheet.StoreRecord();
  }
  // Runs a change with recording off, so that only the step recorded before it is in the store.
  void Quietly(const std::function<void()>& change) {
    // SetUndoRecording returns the setting it replaces (1 while recording), and that value is put
    // back, so a change run inside another keeps the outer setting.
    const uint8_t previous = sheet.SetUndoRecording(0);
    change();
    sheet.SetUndoRecording(previous);
  }
  // Takes the newest step, plays it back and checks the whole sheet against the state before.
  void UndoAndCompare() {
    // Without this check, a change that did nothing would pass the comparison after playback
    // whatever the playback did.
    ASSERT_FALSE(Same(Take(sheet), before)) << "the change left the sheet as it was";
    const UndoStep* step = undo.PopStep();
    ASSERT_NE(step, nullptr);
    // The step carries the sheet number given to SetUndo in SetUp.
    ASSERT_EQ(step->sheet, 2);
    // ApplyUndo gives null for a null step. A real step must give a non-null result.
    ASSERT_NE(sheet.ApplyUndo(step), nullptr);
    ExpectSame(Take(sheet), before);
    // Playback must leave recording switched on again.
    EXPECT_EQ(undo.IsRecording(), 1);
  }
  std::u16string Text(int column, int row) {
    sheet.BeginRead(column, row, 0);
    return sheet.ReadText();
  }

  CMyUndo undo;
  TestSheet sheet;
  Snapshot before;
  int boxed_ = 0;
};

TEST_F(SheetUndo, TypingOverACellIsUndone) {
  struct Case {
    int column, row;
    std::u16string text;
  } cases[] = {
      {1, 1, u"banana"},    // single-byte text over a UTF-16 one
      {0, 0, u"番号"},      // UTF-16 over single-byte
      {6, 3, u"far"},       // beyond the end of a short row: the row gets its cell count back
      {2, 2, u"new"},       // the first cell past a row's end
  };
  for (const Case& c : cases) {
    // Each case is traced by column * 100 + row, so {6, 3} shows as 603.
    SCOPED_TRACE(c.column * 100 + c.row);
    ASSERT_EQ(sheet.SetCellText(c.column, c.row, c.text.c_str(), 1), 0);
    sheet.FlushRecord();
    // The store holds just this one step, because the previous case's UndoAndCompare popped its
    // step and put the sheet back as it was.
    EXPECT_EQ(undo.StepCount(), 1);
    UndoAndCompare();
    EXPECT_EQ(sheet.GetUndoResult().kind, UNDO_CELLS);
    EXPECT_EQ(sheet.GetUndoResult().column, c.column);
    EXPECT_EQ(sheet.GetUndoResult().row, c.row);
  }
}

TEST_F(SheetUndo, ClearingARangeIsUndone) {
  // Block columns 1..3, rows 0..4, in the order x1, y1, x2, y2. The loop below clears exactly that
  // block.
  ASSERT_EQ(sheet.RecordCellsUndo(kSelBlock, 1, 0, 3, 4), 0);
  Quietly([&] {
    for (int r = 0; r <= 4; ++r) {
      for (int c = 1; c <= 3; ++c) Put(c, r, u"");
    }
  });
  UndoAndCompare();
}

// Texts written over a recorded range, some of them in rows that did not exist: the rows the
// writes made must go again.
TEST_F(SheetUndo, RecordedRangesComeBackAfterTextsAreWritten) {
  struct Case {
    const char* name;
    std::function<int()> record;
    std::vector<std::pair<int, int>> writes;
  };
  // The first range runs to row 8 while rows end at 5, and the write at (1, 8) makes new rows. The
  // second write at (9, 9) lies outside the recorded bounds. In both cases the playback must leave
  // only the original six rows.
  const std::vector<Case> cases = {
      {"cells past the last row", [&] { return sheet.RecordCellsUndo(kSelBlock, 0, 4, 2, 8); },
       {{0, 4}, {1, 8}}},
      {"range of the whole sheet", [&] { return sheet.RecordRangeUndo(kSelSheet, 0, 0, 3, 5); },
       {{0, 0}, {9, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.record(), 0);
    Quietly([&] {
      for (const auto& [column, row] : c.writes) Put(column, row, u"written");
    });
    UndoAndCompare();
  }
}

TEST_F(SheetUndo, FormatChangesAreUndoneWithTheirMargin) {
  CellFormat thick = kBlankFormat;
  thick.border[0] = 3;
  const int index = sheet.FindOrAddFormat(thick);
  // FindOrAddFormat added a format that Take compares, so the state is taken again before any step
  // is recorded.
  before = Take(sheet);
  struct Case {
    int x1, y1, x2, y2;
  } cases[] = {{1, 1, 2, 2}, {0, 0, 0, 0}, {1, 4, 3, 5}};  // the last reaches the last row
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x1 * 1000 + c.y1);
    ASSERT_EQ(sheet.RecordFormatUndo(kSelBlock, c.x1, c.y1, c.x2, c.y2), 0);
    // The change reaches one cell around the block, as border changes do.
    Quietly([&] {
      // For {1, 4, 3, 5} this sets rows 3..5 (the row end is held at 5, the last row) and columns
      // 0..4. Columns are not held, so the margin may reach past the block on the right.
      for (int r = std::max(c.y1 - 1, 0); r <= std::min(c.y2 + 1, 5); ++r) {
        for (int col = std::max(c.x1 - 1, 0); col <= c.x2 + 1; ++col) SetCellFormat(col, r, index);
      }
    });
    UndoAndCompare();
    EXPECT_EQ(sheet.GetStoredRowCount(), 6) << "no padded row past the last one";
  }
}

TEST_F(SheetUndo, FormatChangeOfWholeColumnsAndOfTheSheetIsUndone) {
  ASSERT_EQ(sheet.RecordFormatUndo(kSelColumns, 1, 0, 1, 5), 0);
  Quietly([&] {
    // Sets the column entry's own format, besides the format of each cell in column 1.
    sheet.ColumnDefAt(1)->format = static_cast<int16_t>(boxed_);
    for (int r = 0; r <= 5; ++r) SetCellFormat(1, r, boxed_);
  });
  UndoAndCompare();

  // Rows 2..3 across all columns are recorded, but rows 1..4 are changed. The whole-sheet check
  // still needs rows 1 and 4 back as they were.
  ASSERT_EQ(sheet.RecordFormatUndo(kSelRows, 0, 2, 999, 3), 0);
  Quietly([&] {
    for (int r = 1; r <= 4; ++r) {
      sheet.OpenRecord(r);
      sheet.SetOpenRowFormat(boxed_);
      sheet.SetOpenCellFormat(0, boxed_);
      sheet.StoreRecord();
    }
  });
  UndoAndCompare();

  CellFont big = *sheet.GetFont(0);
  big.heightValue = 30;
  const int font = sheet.FindOrAddFont(big);
  // A sheet-wide record must also restore the stored formats themselves, which the quiet change
  // edits directly.
  ASSERT_EQ(sheet.RecordFormatUndo(kSelSheet, 0, 0, 3, 5), 0);
  Quietly([&] {
    sheet.Format(1).textColor = 0x0000FF;
    sheet.Format(1).font = static_cast<uint8_t>(font);
    sheet.Format(boxed_).textColor = 0x0000FF;  // follows the default: no colour of its own
    SetCellFormat(0, 0, boxed_);
  });
  UndoAndCompare();
}

TEST_F(SheetUndo, SheetFormatPlaybackTakesTheFontsRowHeight) {
  CellFont big = *sheet.GetFont(0);
  big.heightValue = 30;
  const int font = sheet.FindOrAddFont(big);
  ASSERT_EQ(sheet.RecordFormatUndo(kSelSheet, 0, 0, 3, 5), 0);
  sheet.Format(1).font = static_cast<uint8_t>(font);
  // The change is made and played back without UndoAndCompare, because only the defaults derived
  // from the fonts are checked.
  sheet.ApplyUndo(undo.PopStep());
  // Font 0 was the default's: its height value 14 gives rows of 16 and columns of 64.
  EXPECT_EQ(sheet.GetDefaultRowHeight(), 16);
  EXPECT_EQ(sheet.GetDefaultColumnWidth(), 64);
  EXPECT_EQ(sheet.GetDefaultFormat().font, 0);
}

TEST_F(SheetUndo, RowHeightsAreUndone) {
  ASSERT_EQ(sheet.RecordRowAttrUndo(0, 1, 0, 3), 0);
  Quietly([&] {
    for (int r = 1; r <= 3; ++r) SetHeight(r, 40);
  });
  UndoAndCompare();
  int height = 0;
  // Row 1 had no height before, so the playback must remove the attribute, not just reset its
  // value. Row 2 keeps the 24 from SetUp.
  EXPECT_FALSE(sheet.GetRowAttr(1, kRowAttrHeight, &height));
  EXPECT_TRUE(sheet.GetRowAttr(2, kRowAttrHeight, &height));
  EXPECT_EQ(height, 24);
}

TEST_F(SheetUndo, RowHeightsPastTheLastRowLeaveNoRowBehind) {
  // Rows 6 and 7 do not exist until SetHeight makes them. The playback must drop them again, since
  // Take compares the row count.
  ASSERT_EQ(sheet.RecordRowAttrUndo(0, 4, 0, 7), 0);
  Quietly([&] {
    for (int r = 4; r <= 7; ++r) SetHeight(r, 40);
  });
  UndoAndCompare();
}

TEST_F(SheetUndo, ColumnWidthsAreUndone) {
  // SetColumnWidths records its own step, so nothing needs to run quietly.
  ASSERT_EQ(sheet.SetColumnWidths(0, 3, 150), 0);
  UndoAndCompare();
  EXPECT_EQ(sheet.GetUndoResult().kind, UNDO_COLUMN_WIDTHS);
}

TEST_F(SheetUndo, InsertedRowsAreRemoved) {
  ASSERT_EQ(sheet.RecordInsertUndo(UNDO_ROWS_INSERTED, kSelRows, 0, 2, 999, 3), 0);
  Quietly([&] { sheet.InsertStoredRows(2, 2); });
  UndoAndCompare();
}

TEST_F(SheetUndo, DeletedRowsComeBackWithTheirContentsAndHeights) {
  struct Case {
    int y1, y2;
    int deleted;
  } cases[] = {{2, 3, 2}, {0, 0, 1}, {4, 9, 2}};  // the last runs past the stored rows
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y1);
    ASSERT_EQ(sheet.RecordDeletedRowsUndo(kSelRows, 0, c.y1, 999, c.y2), 0);
    Quietly([&] {
      // Deleting at y1 each time works because the following rows move up into its place.
      for (int i = 0; i < c.deleted; ++i) sheet.DeleteStoredRow(c.y1);
    });
    UndoAndCompare();
  }
}

TEST_F(SheetUndo, InsertedColumnsAreRemovedAndDeletedOnesComeBack) {
  // InsertColumns and DeleteColumns record their own steps, one each.
  ASSERT_EQ(sheet.SelectColumns(1, 2), 0);
  ASSERT_EQ(sheet.InsertColumns(1), 0);
  EXPECT_EQ(undo.StepCount(), 1);
  UndoAndCompare();
  EXPECT_EQ(sheet.GetUndoResult().kind, UNDO_COLS_INSERTED);

  ASSERT_EQ(sheet.SelectColumns(1, 2), 0);
  ASSERT_EQ(sheet.DeleteColumns(), 0);
  EXPECT_EQ(undo.StepCount(), 1);
  UndoAndCompare();
  // The cell of deleted column 1 comes back with its original UTF-16 text.
  EXPECT_EQ(Text(1, 1), u"りんご");
  EXPECT_EQ(undo.StepCount(), 0) << "the playback recorded nothing of its own";
}

TEST_F(SheetUndo, WholeRowsAreRestoredAndRowsTheyLackedRemoved) {
  // Row 7 is made by the write, and row 5 gets a new height. The whole-rows step must remove row 7
  // and restore row 5.
  ASSERT_EQ(sheet.RecordRangeUndo(kSelRows, 0, 4, 999, 7), 0);
  Quietly([&] {
    Put(0, 4, u"pasted");
    Put(3, 7, u"pasted");
    SetHeight(5, 50);
  });
  UndoAndCompare();
  EXPECT_EQ(sheet.GetUndoResult().kind, UNDO_WHOLE_ROWS);
}

TEST_F(SheetUndo, WholeColumnsAreRestored) {
  ASSERT_EQ(sheet.RecordRangeUndo(kSelColumns, 0, 0, 1, 5), 0);
  Quietly([&] {
    // The column width is part of Snapshot.columns, so the playback must restore it along with the
    // cells.
    sheet.SetColumnWidth(0, 200);
    Put(0, 3, u"pasted");
    Put(1, 5, u"pasted");
  });
  UndoAndCompare();
}

TEST_F(SheetUndo, ClearingTheWholeSheetIsUndone) {
  ASSERT_EQ(sheet.ClearAll(1), 0);
  // The whole-sheet step must also bring back the formats, which are changed after the clear.
  Quietly([&] { sheet.Format(1).backColor = 0x00FF00; });
  EXPECT_EQ(sheet.GetStoredRowCount(), 0);
  UndoAndCompare();
  EXPECT_EQ(sheet.GetUndoResult().kind, UNDO_WHOLE_SHEET);
  EXPECT_EQ(sheet.GetColumnEntryCount(), 2);
}

TEST_F(SheetUndo, GroupOfSingleCellsIsUndone) {
  // The group's bounds are given first, then each cell is recorded before it changes, and
  // ConfirmUndoResult closes the group. The single step that UndoAndCompare pops must restore both
  // cells.
  ASSERT_EQ(sheet.BeginUndoGroup(0, 0, 3, 5), 0);
  ASSERT_EQ(sheet.RecordCellUndo(1, 1), 0);
  ASSERT_EQ(sheet.RecordCellUndo(0, 4), 0);
  ASSERT_EQ(sheet.ConfirmUndoResult(0), 0);
  Quietly([&] {
    Put(1, 1, u"replaced");
    Put(0, 4, u"replaced");
  });
  UndoAndCompare();
  EXPECT_EQ(sheet.GetUndoResult().kind, UNDO_GROUP);
}

TEST_F(SheetUndo, StepsAreUndoneNewestFirst) {
  Put(0, 1, u"a");
  Put(0, 1, u"b");
  ASSERT_EQ(sheet.SetColumnWidths(0, 0, 200), 0);
  Put(0, 1, u"c");
  // The three writes and the width change make four steps. Playing them back newest first returns
  // the sheet to before.
  EXPECT_EQ(undo.StepCount(), 4);
  while (const UndoStep* step = undo.PopStep()) sheet.ApplyUndo(step);
  ExpectSame(Take(sheet), before);
}

TEST_F(SheetUndo, FullStoreDropsTheOldestStepsFirst) {
  undo.SetMaxSize(1000);
  // Each recorded write keeps the replaced 100-unit text, so ten of them cannot all fit in 1000
  // bytes.
  const std::u16string first(100, u'あ'), second(100, u'い');  // each old item about 200 bytes
  Quietly([&] {
    for (int c = 0; c < 10; ++c) Put(c, 0, first);
  });
  for (int c = 0; c < 10; ++c) Put(c, 0, second);
  EXPECT_LT(undo.StepCount(), 10);
  EXPECT_GE(undo.StepCount(), 3);
  int expected = 9;
  while (const UndoStep* step = undo.PopStep()) {
    // Popped steps come newest first, from column 9 down. If three were kept (9, 8, 7), expected
    // ends at 6.
    EXPECT_EQ(step->x1, expected--);
    sheet.ApplyUndo(step);
  }
  // The kept steps undid the newest cells; the oldest stay as typed.
  EXPECT_EQ(Text(9, 0), first);
  EXPECT_EQ(Text(expected + 1, 0), first);
  // Column expected is the newest column whose step was dropped, so it still shows the second
  // text.
  EXPECT_EQ(Text(expected, 0), second);
  EXPECT_EQ(Text(0, 0), second);
}

TEST_F(SheetUndo, SuspendedRecordingWritesNothing) {
  EXPECT_EQ(sheet.SetUndoRecording(0), 1);
  EXPECT_EQ(sheet.RecordCellsUndo(kSelBlock, 0, 0, 3, 3), 0);
  EXPECT_EQ(sheet.RecordFormatUndo(kSelBlock, 0, 0, 3, 3), 0);
  EXPECT_EQ(sheet.RecordInsertUndo(UNDO_ROWS_INSERTED, kSelRows, 0, 0, 0, 0), 0);
  // With recording off, the range recorders return 0 and store nothing, but BeginUndoGroup returns
  // -999.
  EXPECT_EQ(sheet.BeginUndoGroup(0, 0, 1, 1), -999);
  EXPECT_EQ(undo.StepCount(), 0);
  EXPECT_EQ(sheet.SetUndoRecording(1), 0);

  // A sheet with no store attached: ClearUndo gives -1, and the recorders give 0.
  CMyDB alone;
  EXPECT_EQ(alone.SetUndoRecording(1), 0);
  EXPECT_EQ(alone.ClearUndo(), -1);
  EXPECT_EQ(alone.RecordWholeSheetUndo(), 0);
  EXPECT_EQ(sheet.ApplyUndo(nullptr), nullptr);
}

TEST_F(SheetUndo, DamagedStepsEndThePlaybackWithoutReadingPastThem) {
  const std::vector<Bytes> records = {
      {UNDO_TAG_LONG, 0xFF, 0xFF, 0xFF, 0x7F},  // long record far longer than the step
      {UNDO_TAG_CELL_ITEM, 3, 0, 0, 0, 1},     // cell item cut inside its header
      {50, 'a', 'b'},                          // plain record longer than what is left
      {0xF0, 1, 2},                            // a tag no recorder writes
  };
  const uint8_t kinds[] = {UNDO_CELLS, UNDO_GROUP, UNDO_WHOLE_ROWS, UNDO_CELL_FORMATS};
  for (const Bytes& data : records) {
    for (uint8_t kind : kinds) {
      UndoStep step;
      step.stepKind = UNDO_STEP_AREA;
      step.kind = kind;
      step.sheet = 2;
      step.x1 = step.x2 = 0;
      step.y1 = step.y2 = 1;
      step.dataLength = static_cast<int32_t>(data.size());
      // The count promises more items than the data can hold, so the playback must stop at the
      // data's end.
      step.count = 5;
      step.data = data.data();
      EXPECT_NE(sheet.ApplyUndo(&step), nullptr);
    }
  }
  // None of the damaged steps may change cell (1, 1).
  EXPECT_EQ(Text(1, 1), u"りんご");
}

}  // namespace
