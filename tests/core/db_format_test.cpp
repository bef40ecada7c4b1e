// Format changes over a selection: each kind on cells, rows, columns and the whole sheet, the
// border neighbour rule, the outer border, row heights, limits, and undo of each.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/db.h"
#include "sheet_test_util.h"
#include "core/undo.h"
#include "platform/base/prompt.h"

namespace {

using Bytes = std::vector<uint8_t>;

using FormatSheet = sheet_test::FormatFillSheet;

// Rows byte for byte, column entries, the default format and sizes.
struct Snapshot {
  std::vector<Bytes> rows;
  std::vector<std::pair<int, int>> columns;
  Bytes defaultFormat;
  // Only entries 1 up to the count passed to Take are read, so a snapshot taken before a change
  // compares just the entries that existed then, and entries the change adds are not compared.
  std::vector<int> textColors;  // of every format entry that existed
  int rowHeight = 0, columnWidth = 0;
  bool operator==(const Snapshot&) const = default;
};

// Take captures everything UndoTo compares: each stored row, a fixed window of column entries, the
// default format, text colours of format entries 1 to formats-1, and the default sizes.
Snapshot Take(const CMyDB& s, int formats) {
  Snapshot snap;
  for (int r = 0; r < s.GetStoredRowCount(); ++r) {
    const uint8_t* p = s.GetRecordData(r);
    const int n = s.GetRecordSize(r);
    // A record no larger than kEmptyRecordBytes is kept as an empty vector, so a row that was
    // emptied again compares equal to a row that never held data.
    snap.rows.push_back(n > kEmptyRecordBytes ? Bytes(p, p + n) : Bytes());
  }
  // Twelve columns reach well past the five filled in SetUp, and a column without a ColumnInfo is
  // recorded as format 1, so a present and an absent entry can still be compared by value.
  for (int c = 0; c < 12; ++c) {
    const ColumnInfo* info = s.GetColumnInfo(c);
    snap.columns.emplace_back(info ? info->format : 1, s.GetColumnWidth(c));
  }
  // The default format is compared as the raw bytes of CellFormat, so after undo every byte of it
  // must be back as it was.
  const auto* d = reinterpret_cast<const uint8_t*>(&s.GetDefaultFormat());
  snap.defaultFormat.assign(d, d + sizeof(CellFormat));
  for (int i = 1; i < formats; ++i) snap.textColors.push_back(s.GetFormat(i).textColor);
  snap.rowHeight = s.GetDefaultRowHeight();
  snap.columnWidth = s.GetDefaultColumnWidth();
  return snap;
}

// SetUp fills 6 rows by 5 columns with a letter for the column and a digit for the row, so column
// 1 row 1 holds "b1". The undo object is attached only after this fill.
class FormatChanges : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int r = 0; r < 6; ++r) {
      for (int c = 0; c < 5; ++c) Put(c, r, std::u16string(1, u'a' + c) + std::u16string(1, u'0' + r));
    }
    sheet.SetUndo(3, &undo);
  }
  // Each Put flushes the open record so that later reads and format changes work on the stored
  // row.
  void Put(int c, int r, const std::u16string& text) {
    ASSERT_EQ(sheet.SetCellText(c, r, text.c_str(), 0), 0);
    sheet.FlushRecord();
  }
  // Flushes first so the read sees every edit still held in the open record.
  const CellFormat& Fmt(int c, int r) {
    sheet.FlushRecord();
    sheet.BeginRead(c, r, 0);
    return sheet.ReadFormat();
  }
  std::u16string Text(int c, int r) {
    sheet.BeginRead(c, r, 0);
    return sheet.ReadText();
  }
  // Corners are inclusive, as the inside test in the loop below assumes.
  void Block(int c1, int r1, int c2, int r2) { sheet.SetSelection(c1, r1, c2, r2); }
  // Plays the newest step back and expects the sheet as it was.
  void UndoTo(const Snapshot& before, int formats) {
    // The test fails here if no step was recorded or ApplyUndo returns null, instead of comparing
    // a sheet that undo never touched.
    const UndoStep* step = undo.PopStep();
    ASSERT_NE(step, nullptr);
    ASSERT_NE(sheet.ApplyUndo(step), nullptr);
    EXPECT_TRUE(Take(sheet, formats) == before);
  }
  CMyUndo undo;
  FormatSheet sheet;
};

TEST_F(FormatChanges, EveryKindChangesTheBlockOnlyAndIsUndone) {
  CellFont bold = *sheet.GetFont(0);
  // Weight 700 makes this font differ from font 0, so SetFont must add it as a new font; the cases
  // expect index 1.
  bold.desc.lfWeight = 700;
  const uint8_t decimals = 2;
  struct Case {
    const char* name;
    std::function<int()> change;
    std::function<bool(const CellFormat&)> changed;
  };
  const std::vector<Case> cases = {
      {"text colour", [&] { return sheet.SetTextColor(0x0000FF); },
       [](const CellFormat& f) { return f.textColor == 0x0000FF && (f.colorFlags & 1); }},
      {"back colour", [&] { return sheet.SetBackColor(0x00FF00); },
       [](const CellFormat& f) { return f.backColor == 0x00FF00 && (f.colorFlags & 2); }},
      {"horizontal", [&] { return sheet.SetHAlign(0x0F); },
       [](const CellFormat& f) { return f.align == 3; }},
      {"vertical", [&] { return sheet.SetVAlign(0x0F); },
       [](const CellFormat& f) { return f.align == 0x0C; }},
      {"borders", [&] { return sheet.SetBorders(1, 2, 3, 4); },
       [](const CellFormat& f) { return std::memcmp(f.border, "\1\2\3\4", 4) == 0; }},
      {"font", [&] { return sheet.SetFont(&bold); }, [](const CellFormat& f) { return f.font == 1; }},
      {"font and colour", [&] { return sheet.SetFontAndColor(&bold, 0x123456); },
       [](const CellFormat& f) { return f.font == 1 && f.textColor == 0x123456 && f.colorFlags == 1; }},
      {"display type", [&] { return sheet.SetDisplayType(kDisplayFixedDecimals, &decimals); },
       [](const CellFormat& f) { return f.displayType == 21 && f.displayParam == 2; }},
      {"thousands", [&] { return sheet.SetThousandsSep(1); },
       [](const CellFormat& f) { return f.flags2 == 1; }},
  };
  // Each case selects columns 1 to 2 and rows 1 to 3, then checks all 30 cells: the predicate must
  // hold inside the block and fail outside it. Each case ends with its own undo, so the next one
  // starts from the filled sheet again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Block(1, 1, 2, 3);
    const int formats = sheet.GetFormatCount();
    const Snapshot before = Take(sheet, formats);
    ASSERT_EQ(c.change(), 0);
    for (int r = 0; r < 6; ++r) {
      for (int col = 0; col < 5; ++col) {
        const bool inside = col >= 1 && col <= 2 && r >= 1 && r <= 3;
        EXPECT_EQ(c.changed(Fmt(col, r)), inside) << col << "," << r;
      }
    }
    // A format change must leave the cell text alone.
    EXPECT_EQ(Text(1, 1), u"b1");
    UndoTo(before, formats);
  }
}

// Resetting one colour clears only its own flag: the text reset leaves kFormatOwnBackColor and
// takes the default text colour, and the back reset leaves kFormatOwnTextColor with back colour
// 0xFFFFFF.
TEST_F(FormatChanges, ResettingColoursKeepsTheOtherOwnColour) {
  Block(0, 0, 0, 0);
  ASSERT_EQ(sheet.SetTextColor(0xFF), 0);
  ASSERT_EQ(sheet.SetBackColor(0xFF00), 0);
  ASSERT_EQ(sheet.ResetTextColor(), 0);
  EXPECT_EQ(Fmt(0, 0).colorFlags, kFormatOwnBackColor);
  EXPECT_EQ(Fmt(0, 0).textColor, sheet.GetDefaultFormat().textColor);
  ASSERT_EQ(sheet.SetTextColor(0xFF), 0);
  ASSERT_EQ(sheet.ResetBackColor(), 0);
  EXPECT_EQ(Fmt(0, 0).colorFlags, kFormatOwnTextColor);
  EXPECT_EQ(Fmt(0, 0).backColor, 0xFFFFFF);
}

// Bit 0 of flags2 survives a change to fixed decimals but is cleared by a change to date display.
TEST_F(FormatChanges, DisplayTypeKeepsTheThousandsFlagOnlyForFixedDecimals) {
  Block(0, 0, 0, 0);
  ASSERT_EQ(sheet.SetThousandsSep(1), 0);
  const uint8_t none = 0;
  ASSERT_EQ(sheet.SetDisplayType(kDisplayFixedDecimals, &none), 0);
  EXPECT_EQ(Fmt(0, 0).flags2 & 1, 1);
  ASSERT_EQ(sheet.SetDisplayType(kDisplayDate, &none), 0);
  EXPECT_EQ(Fmt(0, 0).flags2 & 1, 0);
}

// Side indices as these checks use them are 0 left, 1 top, 2 right and 3 bottom. Every cell starts
// with style 1 on all four sides, and the block is columns 1 to 2, rows 1 to 2.
TEST_F(FormatChanges, RemovedBordersReachTheNeighboursOnlyWithMaskOne) {
  sheet.SelectAll();
  ASSERT_EQ(sheet.SetBorders(1, 1, 1, 1), 0);
  Block(1, 1, 2, 2);
  ASSERT_EQ(sheet.SetBorderLeft(2), 0);
  EXPECT_EQ(Fmt(0, 1).border[2], 1) << "a style other than 0 leaves the neighbour";
  // Clearing all sides also clears the facing side of each cell that touches the block edge, such
  // as the bottom of (1,0) and the left of (3,1); the far sides of those neighbours stay 1.
  ASSERT_EQ(sheet.SetBorders(0, 0, 0, 0), 0);
  for (int c = 1; c <= 2; ++c) {
    EXPECT_EQ(Fmt(c, 0).border[3], 0) << "row above loses its bottom border";
    EXPECT_EQ(Fmt(c, 0).border[1], 1);
    EXPECT_EQ(Fmt(c, 3).border[1], 0) << "row below loses its top border";
    EXPECT_EQ(Fmt(c, 3).border[3], 1);
  }
  for (int r = 1; r <= 2; ++r) {
    EXPECT_EQ(Fmt(0, r).border[2], 0);
    EXPECT_EQ(Fmt(0, r).border[0], 1);
    EXPECT_EQ(Fmt(3, r).border[0], 0);
    EXPECT_EQ(Fmt(3, r).border[2], 1);
  }
  EXPECT_EQ(Fmt(0, 0).border[3], 1) << "corners are not neighbours";
  EXPECT_EQ(Fmt(3, 3).border[1], 1);
}

// The snapshot covers every row, so undo must also bring back the sides that were cleared on the
// neighbours.
TEST_F(FormatChanges, BorderRemovalIsUndoneWithItsNeighbours) {
  sheet.SelectAll();
  ASSERT_EQ(sheet.SetBorders(1, 1, 1, 1), 0);
  Block(1, 1, 2, 2);
  const int formats = sheet.GetFormatCount();
  const Snapshot before = Take(sheet, formats);
  ASSERT_EQ(sheet.SetBorders(0, 0, 0, 0), 0);
  UndoTo(before, formats);
}

// For the 3 by 3 block, corner (1,1) gets style 5 on left and top, the centre is cleared and (3,3)
// gets 5 on right and bottom. Cells outside keep all four sides, and the change is exactly one
// undo step with recording left on.
TEST_F(FormatChanges, OuterBorderClearsInsideInOneStepAndLeavesNeighbours) {
  sheet.SelectAll();
  ASSERT_EQ(sheet.SetBorders(1, 1, 1, 1), 0);
  const int steps = undo.StepCount();
  Block(1, 1, 3, 3);
  const int formats = sheet.GetFormatCount();
  const Snapshot before = Take(sheet, formats);
  ASSERT_EQ(sheet.SetOuterBorder(5, 1), 0);
  EXPECT_EQ(undo.StepCount(), steps + 1);
  EXPECT_EQ(std::memcmp(Fmt(1, 1).border, "\5\5\0\0", 4), 0);
  EXPECT_EQ(std::memcmp(Fmt(2, 2).border, "\0\0\0\0", 4), 0);
  EXPECT_EQ(std::memcmp(Fmt(3, 3).border, "\0\0\5\5", 4), 0);
  EXPECT_EQ(std::memcmp(Fmt(0, 1).border, "\1\1\1\1", 4), 0);
  EXPECT_EQ(std::memcmp(Fmt(2, 0).border, "\1\1\1\1", 4), 0);
  EXPECT_EQ(undo.IsRecording(), 1);
  UndoTo(before, formats);
}

// With whole row 1 selected, SetOuterBorder returns -1 after the cell's borders are already gone,
// and undo recording stays on. Whole columns are refused as well.
TEST_F(FormatChanges, OuterBorderRefusesWholeRowsAfterClearing) {
  Block(0, 1, 0, 1);
  ASSERT_EQ(sheet.SetBorders(1, 1, 1, 1), 0);
  sheet.SelectRows(1, 1);
  EXPECT_EQ(sheet.SetOuterBorder(5, 1), -1);
  EXPECT_EQ(std::memcmp(Fmt(0, 1).border, "\0\0\0\0", 4), 0);
  EXPECT_EQ(undo.IsRecording(), 1);
  sheet.SelectColumns(1, 1);
  EXPECT_EQ(sheet.SetOuterBorder(5, 0), -1);
}

// Whole rows change the stored row format of rows 2 and 3 but not row 1. Column 7 holds no cell
// yet still shows the colour through the row format. Whole columns change column entry 1, so every
// row reads align 2 there while column 2 stays 0, and no rows are added.
TEST_F(FormatChanges, WholeRowsChangeTheRowFormatAndWholeColumnsTheirEntries) {
  const int formats = sheet.GetFormatCount();
  const Snapshot before = Take(sheet, formats);
  sheet.SelectRows(2, 3);
  ASSERT_EQ(sheet.SetBackColor(0x00FF00), 0);
  EXPECT_EQ(sheet.GetStoredRowFormat(2).backColor, 0x00FF00);
  EXPECT_EQ(sheet.GetStoredRowFormat(1).backColor, 0xFFFFFF);
  EXPECT_EQ(Fmt(4, 3).backColor, 0x00FF00);
  EXPECT_EQ(Fmt(7, 3).backColor, 0x00FF00) << "past the cells the row format shows";
  UndoTo(before, formats);

  sheet.SelectColumns(1, 1);
  ASSERT_EQ(sheet.SetHAlign(2), 0);
  EXPECT_EQ(sheet.GetColumnFormat(1).align, 2);
  for (int r = 0; r < 6; ++r) EXPECT_EQ(Fmt(1, r).align, 2);
  EXPECT_EQ(Fmt(2, 0).align, 0);
  EXPECT_EQ(sheet.GetStoredRowCount(), 6);
  UndoTo(before, formats);
}

// Two cells first get their own colours. A whole-sheet text colour then changes only the default
// format: the stored rows stay byte for byte the same, cell (0,0) shows the new colour, and (1,0)
// keeps its own.
TEST_F(FormatChanges, WholeSheetColourChangesTheDefaultAndNoCell) {
  Block(0, 0, 0, 0);
  ASSERT_EQ(sheet.SetBackColor(0x00FF00), 0);  // entry with an own back colour, no own text one
  Block(1, 0, 1, 0);
  ASSERT_EQ(sheet.SetTextColor(0x0000FF), 0);  // entry with an own text colour
  const int formats = sheet.GetFormatCount();
  const Snapshot before = Take(sheet, formats);
  sheet.SelectAll();
  ASSERT_EQ(sheet.SetTextColor(0xABCDEF), 0);
  const Snapshot after = Take(sheet, formats);
  EXPECT_EQ(after.rows, before.rows);
  EXPECT_EQ(sheet.GetDefaultFormat().textColor, 0xABCDEF);
  EXPECT_EQ(sheet.GetDefaultFormat().colorFlags, 0);
  EXPECT_EQ(Fmt(0, 0).textColor, 0xABCDEF);
  EXPECT_EQ(Fmt(1, 0).textColor, 0x0000FF);
  UndoTo(before, formats);
}

// A whole-sheet font with heightValue 20 sets the defaults to row height 22 and column width 88,
// and even cell (4,5) reads font 1.
TEST_F(FormatChanges, WholeSheetFontSetsTheDefaultSizes) {
  CellFont big = *sheet.GetFont(0);
  big.heightValue = 20;
  const int formats = sheet.GetFormatCount();
  const Snapshot before = Take(sheet, formats);
  sheet.SelectAll();
  ASSERT_EQ(sheet.SetFont(&big), 0);
  EXPECT_EQ(sheet.GetDefaultRowHeight(), 22);
  EXPECT_EQ(sheet.GetDefaultColumnWidth(), 88);
  EXPECT_EQ(Fmt(4, 5).font, 1);
  UndoTo(before, formats);
}

// Fixed decimals with 2 rewrites the number "3" as "3.00" and leaves "abc" alone, and undo brings
// the old text back. A standard display type keeps "3" as it is and records a step of kind
// UNDO_CELL_FORMATS.
TEST_F(FormatChanges, FixedDecimalsRewriteNumberTextsAndRecordThem) {
  Put(0, 0, u"3");
  Put(1, 0, u"abc");
  Block(0, 0, 1, 0);
  const int formats = sheet.GetFormatCount();
  const Snapshot before = Take(sheet, formats);
  const uint8_t two = 2;
  ASSERT_EQ(sheet.SetDisplayType(kDisplayFixedDecimals, &two), 0);
  EXPECT_EQ(Text(0, 0), u"3.00");
  EXPECT_EQ(Text(1, 0), u"abc");
  UndoTo(before, formats);

  const uint8_t zero = 0;
  ASSERT_EQ(sheet.SetDisplayType(kDisplayStandard, &zero), 0);
  const UndoStep* step = undo.PopStep();
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->kind, UNDO_CELL_FORMATS);
  EXPECT_EQ(Text(0, 0), u"3");
}

TEST_F(FormatChanges, LimitsOfFontsAndFormats) {
  // Adds fonts with weights 1, 2 and so on until the table holds kMaxFonts.
  for (int i = 1; sheet.GetFontCount() < kMaxFonts; ++i) {
    CellFont f = *sheet.GetFont(0);
    f.desc.lfWeight = i;
    ASSERT_GE(sheet.FindOrAddFont(f), 0);
  }
  CellFont extra = *sheet.GetFont(0);
  extra.desc.lfWeight = 9999;
  Block(0, 0, 0, 0);
  // With the font table full, SetFont still returns 0, but the cell keeps font 0 and the font
  // count does not grow.
  ASSERT_EQ(sheet.SetFont(&extra), 0);
  EXPECT_EQ(Fmt(0, 0).font, 0);
  EXPECT_EQ(sheet.GetFontCount(), kMaxFonts);

  sheet.FillFormats(kMaxFormats);
  Block(0, 0, 1, 0);
  // With the format table full, a new back colour over two cells returns -3.
  EXPECT_EQ(sheet.SetBackColor(0x13579B), -3);
}

// Row 2 is hidden inside the selected block. It keeps its own format when a colour is set, yet
// SetRowHeight still gives it the height attribute.
TEST_F(FormatChanges, RowHeightsSkipWholeColumnsAndReachHiddenRows) {
  Block(1, 1, 1, 1);
  ASSERT_EQ(sheet.SetBackColor(0x111111), 0);
  sheet.SetRecordHidden(2, true);
  Block(0, 1, 2, 3);
  ASSERT_EQ(sheet.SetBackColor(0x00FF00), 0);
  EXPECT_NE(Fmt(1, 2).backColor, 0x00FF00) << "hidden rows keep their formats";
  EXPECT_EQ(Fmt(1, 3).backColor, 0x00FF00);

  const int formats = sheet.GetFormatCount();
  const Snapshot before = Take(sheet, formats);
  ASSERT_EQ(sheet.SetRowHeight(30), 0);
  int height = 0;
  ASSERT_TRUE(sheet.GetRowAttr(2, kRowAttrHeight, &height));
  EXPECT_EQ(height, 30);
  UndoTo(before, formats);

  // With whole columns selected, SetRowHeight returns 0 but records no undo step and sets no row
  // height.
  sheet.SelectColumns(0, 1);
  const int steps = undo.StepCount();
  EXPECT_EQ(sheet.SetRowHeight(40), 0);
  EXPECT_EQ(undo.StepCount(), steps);
  EXPECT_FALSE(sheet.GetRowAttr(1, kRowAttrHeight, &height));

  // After RemoveRowAttr, row 4 is back at the default height.
  sheet.OpenRecord(4);
  sheet.PutRowAttr(kRowAttrHeight, 25);
  sheet.StoreRecord();
  Block(0, 4, 0, 4);
  ASSERT_EQ(sheet.RemoveRowAttr(kRowAttrHeight), 0);
  EXPECT_EQ(sheet.GetRowHeight(4), sheet.GetDefaultRowHeight());
}

// The undo size is capped at 1000 and the prompt answers No once. A colour over all 400 rows is
// then refused with -1, and every row, column and format stays as it was.
TEST_F(FormatChanges, DeclinedUndoChangesNothing) {
  plat::ScriptedPrompt prompt;
  prompt.Push(plat::IDNO);
  undo.SetMaxSize(1000);
  sheet.SetUndoRecording(0);
  Put(0, 399, u"far");  // 400 rows of formats: more than one step may hold
  sheet.SetUndoRecording(1);
  Block(0, 0, 4, 399);
  const int formats = sheet.GetFormatCount();
  const Snapshot before = Take(sheet, formats);
  EXPECT_EQ(sheet.SetBackColor(0x00FF00), -1);
  EXPECT_TRUE(Take(sheet, formats) == before);
}

// Reset sets rows per record to 0 and the field row, card sheet, card list column and open row to
// -1. It also empties the rows, so BeginRead on cell (0,0) returns null.
TEST(SheetReset, ForgetsRecordDefinitionCardLinkAndReadCursor) {
  CMyDB sheet;
  sheet.SetRecordDef(2, 0, 1);
  sheet.SetCardSheet(4);
  sheet.SetCardListColumn(3, 1);
  sheet.SetCellText(0, 0, u"x", 0);
  sheet.Reset();
  EXPECT_EQ(sheet.GetRowsPerRecord(), 0);
  EXPECT_EQ(sheet.GetFieldRow(), -1);
  EXPECT_EQ(sheet.GetCardSheet(), -1);
  EXPECT_EQ(sheet.GetCardListColumn(), -1);
  EXPECT_EQ(sheet.GetOpenRow(), -1);
  EXPECT_EQ(sheet.GetRowCount(), 0);
  EXPECT_EQ(sheet.BeginRead(0, 0, 0), nullptr);
}

}  // namespace
