// Undo recording of a sheet: the exact bytes of the steps it writes, and the question asked
// when a step cannot be kept.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/db.h"
#include "core/undo.h"
#include "platform/base/prompt.h"

namespace {

using Bytes = std::vector<uint8_t>;

void I32(Bytes& b, int32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

// An area step header (sheet 2) followed by the records.
Bytes AreaStep(uint8_t kind, int x1, int y1, int x2, int y2, int count, const Bytes& records) {
  Bytes b = {UNDO_STEP_AREA, kind, 0, 2, 0};
  I32(b, x1);
  I32(b, y1);
  I32(b, x2);
  I32(b, y2);
  I32(b, static_cast<int32_t>(records.size()));
  I32(b, count);
  b.insert(b.end(), records.begin(), records.end());
  return b;
}

Bytes StoreBytes(const CMyUndo& undo) {
  return Bytes(undo.StepBytes(), undo.StepBytes() + undo.StepEnd());
}

const char16_t* kQuestion = u"UNDOを出来ませんが処理を継続します。\nよろしいですか？";

class UndoRecording : public ::testing::Test {
 protected:
  void Put(int column, int row, const std::u16string& text) {
    ASSERT_EQ(sheet.SetCellText(column, row, text.c_str(), 0), 0);
    sheet.FlushRecord();
  }
  void Link() { sheet.SetUndo(2, &undo); }
  void ExpectQuestion(const plat::ScriptedPrompt& prompt) {
    ASSERT_FALSE(prompt.Requests().empty());
    const plat::PromptRequest& q = prompt.Requests().back();
    EXPECT_EQ(q.text, kQuestion);
    EXPECT_EQ(q.caption, u"確認");
    EXPECT_EQ(q.icon, plat::PromptIcon::Warning);
    EXPECT_EQ(q.buttons, plat::PromptButtons::YesNo);
    EXPECT_EQ(q.defaultAnswer, plat::IDNO);
  }
  CMyUndo undo;
  CMyDB sheet;
};

// A store whose allocations can be made to fail.
class FailingUndo : public CMyUndo {
 public:
  bool fail = false;

 protected:
  void* Reallocate(void* block, size_t bytes) override {
    return fail ? nullptr : CMyUndo::Reallocate(block, bytes);
  }
};

TEST_F(UndoRecording, StepsHaveExactBytes) {
  sheet.SetColumnWidth(1, 90);
  Put(0, 0, u"ab");
  Put(1, 0, u"c");
  Link();
  struct Case {
    const char* name;
    std::function<int()> record;
    Bytes expected;
  };
  const std::vector<Case> cases = {
      {"widths, reversed range", [&] { return sheet.RecordColumnWidthUndo(2, 1); },
       AreaStep(UNDO_COLUMN_WIDTHS, 1, 0, 2, 0, 2, {4, 90, 0, 0, 0, 4, 64, 0, 0, 0})},
      // Cell 1 as it is stored, then the row's cell count since cell 2 does not exist.
      {"cells", [&] { return sheet.RecordCellsUndo(kSelBlock, 1, 0, 2, 0); },
       AreaStep(UNDO_CELLS, 1, 0, 2, 0, 3,
                {4, 1, 0, 'c', 0, UNDO_TAG_CELL_COUNT, 2, 0, 0, 0, UNDO_TAG_ROW_END})},
      // Columns 0..1 of row 0 with their margin; row 1 does not exist and ends the step.
      {"formats", [&] { return sheet.RecordFormatUndo(kSelBlock, 0, 0, 0, 0); },
       AreaStep(UNDO_CELL_FORMATS, 0, 0, 0, 0, 4,
                {2, 1, 0, 2, 1, 0, UNDO_TAG_ROW_END, UNDO_TAG_END_ROWS})},
      {"row heights", [&] { return sheet.RecordRowAttrUndo(0, 0, 0, 0); },
       AreaStep(UNDO_ROW_ATTR, 0, 0, 0, 0, 2, {UNDO_TAG_ROW_ATTR, 1, 0, 0, 0, 0})},
      {"rows inserted", [&] { return sheet.RecordInsertUndo(UNDO_ROWS_INSERTED, kSelRows, 0, 3, 999, 4); },
       AreaStep(UNDO_ROWS_INSERTED, 0, 3, 999, 4, 1, {UNDO_TAG_RANGE_COUNT, 0, 0, 0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    undo.Clear();
    ASSERT_EQ(c.record(), 0);
    EXPECT_EQ(StoreBytes(undo), c.expected);
  }
}

TEST_F(UndoRecording, WholeSheetStepHoldsDefaultFormatRowsAndColumns) {
  sheet.SetColumnWidth(0, 70);
  Put(0, 0, u"a");
  Link();
  ASSERT_EQ(sheet.RecordWholeSheetUndo(), 0);
  Bytes records = {20};
  const auto* f = reinterpret_cast<const uint8_t*>(&sheet.GetDefaultFormat());
  records.insert(records.end(), f, f + 20);
  records.insert(records.end(), {UNDO_TAG_SECTION, UNDO_WHOLE_ROWS, 9, 0, 1, 0, 1, 0, 'a', 0, 0, 0});
  records.insert(records.end(), {UNDO_TAG_SECTION, UNDO_COLUMN_FORMATS, 8, 1, 0, 0, 0, 70, 0, 0, 0});
  EXPECT_EQ(StoreBytes(undo), AreaStep(UNDO_WHOLE_SHEET, 0, 0, 1, 0, 5, records));
}

TEST_F(UndoRecording, StepLargerThanTheLimitAsksAndNoKeepsTheSheetAndHistory) {
  Link();
  undo.SetMaxSize(1000);
  Put(5, 5, u"kept step");
  const Bytes history = StoreBytes(undo);
  const uint8_t* row = sheet.GetRecordData(5);
  const Bytes rowBefore(row, row + sheet.GetRecordSize(5));
  // Two cells of 900 bytes: far more than one area may hold.
  sheet.SetUndoRecording(0);
  Put(0, 0, std::u16string(449, u'あ'));
  Put(1, 0, std::u16string(449, u'い'));
  sheet.SetUndoRecording(1);

  plat::ScriptedPrompt prompt;
  prompt.Push(plat::IDNO);
  EXPECT_EQ(sheet.RecordCellsUndo(kSelBlock, 0, 0, 1, 0), -1);
  ExpectQuestion(prompt);
  EXPECT_FALSE(undo.IsAreaOpen());
  EXPECT_EQ(StoreBytes(undo), history);
  EXPECT_EQ(undo.StepCount(), 1);

  // A declined operation leaves the sheet as it was.
  prompt.Push(plat::IDNO);
  EXPECT_EQ(sheet.RecordRangeUndo(kSelRows, 0, 0, 999, 0), -1);
  const uint8_t* after = sheet.GetRecordData(5);
  EXPECT_EQ(Bytes(after, after + sheet.GetRecordSize(5)), rowBefore);

  prompt.Push(plat::IDYES);
  EXPECT_EQ(sheet.RecordCellsUndo(kSelBlock, 0, 0, 1, 0), 0);
  EXPECT_EQ(undo.StepCount(), 0) << "Yes goes on without undo and clears the history";
  EXPECT_EQ(prompt.Requests().size(), 3u);
}

TEST_F(UndoRecording, AreaThatCannotBeCommittedAsksToo) {
  // 960 bytes of cell item: the area fills, but with the step header it exceeds the limit.
  Put(0, 0, std::u16string(478, u'あ'));
  Link();
  undo.SetMaxSize(1000);
  Put(3, 3, u"kept");
  plat::ScriptedPrompt prompt;
  prompt.Push(plat::IDNO);
  EXPECT_EQ(sheet.RecordCellsUndo(kSelBlock, 0, 0, 0, 0), -1);
  ExpectQuestion(prompt);
  EXPECT_EQ(undo.StepCount(), 1);
}

TEST_F(UndoRecording, DeclinedWidthChangeLeavesTheWidths) {
  FailingUndo failing;
  sheet.SetUndo(2, &failing);
  failing.fail = true;
  plat::ScriptedPrompt prompt;
  prompt.Push(plat::IDOK);  // the allocation failure message
  prompt.Push(plat::IDNO);
  EXPECT_EQ(sheet.SetColumnWidths(0, 2, 200), -1);
  EXPECT_EQ(sheet.GetColumnWidth(1), kDefaultColumnWidth);
  ASSERT_EQ(prompt.Requests().size(), 2u);
  EXPECT_EQ(prompt.Requests()[0].text, u"領域確保に失敗しました。");
  ExpectQuestion(prompt);
}

TEST_F(UndoRecording, FailedInsertStepIsReportedAndAsked) {
  FailingUndo failing;
  failing.fail = true;  // the area buffer can never be had
  Put(0, 0, u"a");
  Put(1, 0, u"b");
  sheet.SetUndo(2, &failing);
  plat::ScriptedPrompt prompt;
  prompt.Push(plat::IDOK);  // the allocation failure message
  prompt.Push(plat::IDNO);
  EXPECT_EQ(sheet.RecordInsertUndo(UNDO_COLS_INSERTED, kSelColumns, 1, 0, 2, 0), -1);
  ExpectQuestion(prompt);

  // Through a caller: the column insert is cancelled and the row keeps its cells.
  const uint8_t* row = sheet.GetRecordData(0);
  const Bytes before(row, row + sheet.GetRecordSize(0));
  prompt.Push(plat::IDOK);
  prompt.Push(plat::IDNO);
  sheet.SelectColumns(0, 0);
  EXPECT_EQ(sheet.InsertColumns(0), -9999);  // declined, not the column limit
  row = sheet.GetRecordData(0);
  EXPECT_EQ(Bytes(row, row + sheet.GetRecordSize(0)), before);

  prompt.Push(plat::IDOK);
  prompt.Push(plat::IDYES);
  EXPECT_EQ(sheet.InsertColumns(0), 0);
  EXPECT_EQ(prompt.Requests().size(), 6u);
  EXPECT_EQ(failing.StepCount(), 0);
}

}  // namespace
