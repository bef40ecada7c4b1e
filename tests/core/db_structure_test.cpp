/*
 * These tests check a sheet's structure apart from its cell values: the defaults of a new or reset
 * sheet, and how the default width and the default font's height limit or set the column width and
 * row height. They also cover the format and font tables, which reuse equal entries and refuse new
 * ones when full; column entries, created up to the column asked for; and the selection kinds with
 * the cursor. Each test builds its own sheet, so nothing is shared between them, and
 * FormatFillSheet is used where the format table must reach its limit.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "core/db.h"
#include "sheet_test_util.h"

namespace {

using FullSheet = sheet_test::FormatFillSheet;

// Only the weight and heightValue are set on a zeroed font. Fonts built with different heights are
// therefore distinct, and equal arguments give byte-equal fonts.
CellFont FontWithHeight(int heightValue, int weight = 400) {
  CellFont f = {};
  f.desc.lfWeight = weight;
  f.heightValue = heightValue;
  return f;
}

}  // namespace

TEST(SheetStructure, NewSheetDefaults) {
  CMyDB sheet;
  // A new sheet starts with two formats, index 1 being kBlankFormat, and a single font.
  EXPECT_EQ(sheet.GetFormatCount(), 2);
  EXPECT_EQ(sheet.GetFontCount(), 1);
  EXPECT_EQ(sheet.GetDefaultColumnWidth(), 64);
  EXPECT_EQ(sheet.GetDefaultRowHeight(), 16);
  EXPECT_EQ(sheet.GetColumnEntryCount(), 0);
  EXPECT_EQ(std::memcmp(&sheet.GetDefaultFormat(), &kBlankFormat, sizeof(CellFormat)), 0);
  EXPECT_EQ(sheet.GetDefaultFormat().backColor, 0xFFFFFF);
  const CellFont* font = sheet.GetDefaultFont();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->desc.lfHeight, 12);
  EXPECT_EQ(font->desc.lfWidth, 0);
  EXPECT_EQ(font->desc.lfWeight, 0);
  EXPECT_EQ(font->desc.lfCharSet, 128);
  EXPECT_EQ(font->desc.lfPitchAndFamily, 0x31);
  EXPECT_EQ(std::u16string(font->desc.lfFaceName), u"ＭＳ ゴシック");
  EXPECT_EQ(font->heightValue, 14);
  EXPECT_EQ(font->widthValue, 8);
  EXPECT_EQ(sheet.GetSelKind(), kSelCell);
  int c1, r1, c2, r2;
  sheet.GetSelRange(&c1, &r1, &c2, &r2);
  EXPECT_EQ((std::array<int, 4>{c1, r1, c2, r2}), (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(std::u16string(sheet.GetYearText()), u"2000");
  EXPECT_FALSE(sheet.IsModified());
}

TEST(SheetStructure, DefaultColumnWidthIsClamped) {
  CMyDB sheet;
  // A width of 0 restores 64. Anything below 30, negatives included, becomes 30, and anything
  // above 300 becomes 300.
  for (auto [given, kept] : {std::pair{0, 64}, {10, 30}, {500, 300}, {120, 120}, {-5, 30}}) {
    sheet.SetDefaultColumnWidth(given);
    EXPECT_EQ(sheet.GetDefaultColumnWidth(), kept) << given;
  }
}

TEST(SheetStructure, DefaultFontSetsTheRowHeight) {
  CMyDB sheet;
  // The row height is heightValue + 2 with a floor of 10: 5 and 8 give 10, and 20 gives 22.
  for (auto [heightValue, rowHeight] : {std::pair{5, 10}, {8, 10}, {20, 22}}) {
    EXPECT_EQ(sheet.SetDefaultFont(FontWithHeight(heightValue)), &sheet);
    EXPECT_EQ(sheet.GetDefaultRowHeight(), rowHeight) << heightValue;
    EXPECT_EQ(sheet.GetDefaultFont()->heightValue, heightValue);
  }
  // SetDefaultFont replaces font 0 and does not add a new entry.
  EXPECT_EQ(sheet.GetFontCount(), 1);
}

TEST(SheetStructure, FormatsAreSharedAndLimited) {
  FullSheet sheet;
  // An equal format is found, not added again, so kBlankFormat returns its existing index 1.
  EXPECT_EQ(sheet.FindOrAddFormat(kBlankFormat), 1);
  EXPECT_EQ(sheet.GetFormatCount(), 2);
  CellFormat bold = kBlankFormat;
  bold.font = 3;
  EXPECT_EQ(sheet.FindOrAddFormat(bold), 2);
  EXPECT_EQ(sheet.FindOrAddFormat(bold), 2);
  EXPECT_EQ(sheet.GetFormatCount(), 3);
  EXPECT_EQ(sheet.GetFormat(2).font, 3);
  // Indexes outside the table, on either side, read back format 1.
  EXPECT_EQ(&sheet.GetFormat(3), &sheet.GetFormat(1));  // past the table
  EXPECT_EQ(&sheet.GetFormat(-1), &sheet.GetFormat(1));
  // Growing past the first capacity keeps the entries.
  for (int i = 0; i < 300; ++i) {
    CellFormat f = kBlankFormat;
    f.textColor = 0x1000 + i;
    ASSERT_EQ(sheet.FindOrAddFormat(f), 3 + i);
  }
  EXPECT_EQ(sheet.GetFormat(2).font, 3);
  // The table is filled to one below kMaxFormats. One new format takes the last slot; the next one
  // is refused with 0 and the count stays at kMaxFormats.
  sheet.FillFormats(kMaxFormats - 1);
  CellFormat last = kBlankFormat;
  last.align = 3;
  EXPECT_EQ(sheet.FindOrAddFormat(last), kMaxFormats - 1);
  last.align = 1;
  EXPECT_EQ(sheet.FindOrAddFormat(last), 0);  // full
  EXPECT_EQ(sheet.GetFormatCount(), kMaxFormats);
}

TEST(SheetStructure, FontsAreSharedAndLimited) {
  CMyDB sheet;
  EXPECT_EQ(sheet.FindOrAddFont(*sheet.GetDefaultFont()), 0);
  for (int i = 1; i < kMaxFonts; ++i) ASSERT_EQ(sheet.FindOrAddFont(FontWithHeight(100 + i)), i);
  // Fonts are looked up by content, so height 105 returns its slot 5. When the table is full a new
  // font gives -1, unlike formats, which give 0.
  EXPECT_EQ(sheet.FindOrAddFont(FontWithHeight(105)), 5);
  EXPECT_EQ(sheet.FindOrAddFont(FontWithHeight(999)), -1);
  EXPECT_EQ(sheet.GetFontCount(), kMaxFonts);
  EXPECT_EQ(sheet.GetFont(7)->heightValue, 107);
  // An index past the table returns the default font.
  EXPECT_EQ(sheet.GetFont(kMaxFonts), sheet.GetDefaultFont());
}

TEST(SheetStructure, ColumnEntriesAreMadeUpToTheColumnAsked) {
  CMyDB sheet;
  EXPECT_EQ(sheet.GetColumnWidth(7), 64);
  EXPECT_EQ(sheet.GetColumnInfo(0), nullptr);
  sheet.SetDefaultColumnWidth(80);
  // Setting column 5 creates entries 0 to 5. The earlier ones get format 1 and read back as the
  // default width 80.
  ASSERT_EQ(sheet.SetColumnWidth(5, 120), 0);
  EXPECT_TRUE(sheet.IsModified());
  EXPECT_EQ(sheet.GetColumnEntryCount(), 6);
  for (int c = 0; c < 5; ++c) {
    ASSERT_NE(sheet.GetColumnInfo(c), nullptr);
    EXPECT_EQ(sheet.GetColumnInfo(c)->format, 1);
    EXPECT_EQ(sheet.GetColumnWidth(c), 80);
  }
  EXPECT_EQ(sheet.GetColumnWidth(5), 120);
  EXPECT_EQ(sheet.GetColumnInfo(6), nullptr);
  // ResetColumnDef returns 1, and column 5 falls back to the default width.
  EXPECT_EQ(sheet.ResetColumnDef(5), 1);
  EXPECT_EQ(sheet.GetColumnWidth(5), 80);
  // Out-of-range columns are refused with -1 and create no entries.
  EXPECT_EQ(sheet.SetColumnWidth(kMaxColumns, 50), -1);
  EXPECT_EQ(sheet.SetColumnWidth(-1, 50), -1);
  EXPECT_EQ(sheet.GetColumnEntryCount(), 6);
  // A negative start is clamped to column 0, so columns 0 to 2 take width 44.
  EXPECT_EQ(sheet.SetColumnWidths(-3, 2, 44), 0);
  for (int c = 0; c <= 2; ++c) EXPECT_EQ(sheet.GetColumnWidth(c), 44);
  EXPECT_EQ(sheet.GetColumnWidth(3), 80);
}

TEST(SheetStructure, CursorAndSelectionKinds) {
  CMyDB sheet;
  for (int row = 0; row < 4; ++row) {
    sheet.OpenRecord(row);
    sheet.StoreRecord();
  }
  struct Case {
    const char* name;
    int (*select)(CMyDB&);
    DBSelKind kind;
    std::array<int, 4> range;
  };
  // Row 0 is given formats on six columns, so its six cells set the right edge of row and
  // whole-sheet selections.
  const int widest = 6;
  sheet.OpenRecord(0);
  for (int c = 0; c < widest; ++c) sheet.SetOpenCellFormat(c, 1);
  sheet.StoreRecord();
  // Reversed bounds are normalised. Column selections span the four stored rows, and the block
  // (4,9)-(2,5) reads back as (2,5)-(4,9).
  Case cases[] = {
      {"columns 3..1", [](CMyDB& s) { return s.SelectColumns(3, 1); }, kSelColumns, {1, 0, 3, 3}},
      {"rows", [](CMyDB& s) { return s.SelectRows(2, 1); }, kSelRows, {0, 1, widest - 1, 2}},
      {"sheet", [](CMyDB& s) { return s.SelectAll(); }, kSelSheet, {0, 0, widest - 1, 3}},
      {"block", [](CMyDB& s) { return s.SetSelection(4, 9, 2, 5); }, kSelBlock, {2, 5, 4, 9}},
      {"one cell", [](CMyDB& s) { return s.SetSelection(2, 2, 2, 2); }, kSelCell, {2, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.select(sheet), 0);
    EXPECT_EQ(sheet.GetSelKind(), c.kind);
    std::array<int, 4> got;
    sheet.GetSelRange(&got[0], &got[1], &got[2], &got[3]);
    EXPECT_EQ(got, c.range);
  }
  sheet.SetSelection(4, 9, 2, 5);
  EXPECT_EQ(sheet.GetCursorColumn(), 2);
  EXPECT_EQ(sheet.GetCursorRow(), 5);
  // Out of range: refused and nothing changes.
  EXPECT_EQ(sheet.SetSelection(kMaxColumns, 0, 1, 1), -1);
  EXPECT_EQ(sheet.SetSelection(0, 0, 1, kMaxRows), -1);
  EXPECT_EQ(sheet.SelectColumns(0, kMaxColumns), -1);
  EXPECT_EQ(sheet.SelectRows(-1, 2), -1);
  EXPECT_EQ(sheet.SetCursor(0, kMaxRows, 1), -1);
  EXPECT_EQ(sheet.GetSelKind(), kSelBlock);
  EXPECT_EQ(sheet.GetCursorRow(), 5);
  // These coordinates are accepted, and moving the cursor turns the selection back into a single
  // cell.
  ASSERT_EQ(sheet.SetCursor(999, 499999, 1), 0);
  EXPECT_EQ(sheet.GetSelKind(), kSelCell);
}

TEST(SheetStructure, WholeSelectionOfAnEmptySheetIsTheFirstCell) {
  CMyDB sheet;
  sheet.SelectAll();
  std::array<int, 4> got;
  sheet.GetSelRange(&got[0], &got[1], &got[2], &got[3]);
  EXPECT_EQ(got, (std::array<int, 4>{0, 0, 0, 0}));
}

// Moving the cursor within row 2 keeps that row open. Moving it to row 3 stores row 2, which makes
// three stored rows (0 to 2).
TEST(SheetStructure, MovingTheCursorToAnotherRowStoresTheOpenRow) {
  CMyDB sheet;
  sheet.SetCursor(0, 2, 1);
  sheet.OpenRecord(2);
  sheet.SetOpenCellFormat(0, 1);
  sheet.SetCursor(3, 2, 1);  // same row: stays open
  EXPECT_EQ(sheet.GetOpenRow(), 2);
  sheet.SetCursor(3, 3, 1);
  EXPECT_EQ(sheet.GetOpenRow(), -1);
  EXPECT_EQ(sheet.GetStoredRowCount(), 3);
  EXPECT_EQ(sheet.GetRecordSize(2), 3 + 3 + 2);
}

TEST(SheetStructure, ResetEmptiesTheSheet) {
  CMyDB sheet;
  sheet.SetName(u"売上");
  sheet.SetColumnWidth(3, 99);
  sheet.SetDefaultColumnWidth(200);
  CellFormat f = kBlankFormat;
  f.align = 1;
  sheet.FindOrAddFormat(f);
  sheet.FindOrAddFont(FontWithHeight(30));
  sheet.OpenRecord(5);
  sheet.StoreRecord();
  sheet.SelectAll();
  // Reset brings back the new-sheet defaults: empty name, no rows or column entries, width 64, two
  // formats, one font and a cell selection.
  sheet.Reset();
  EXPECT_EQ(sheet.GetName()[0], 0);
  EXPECT_EQ(sheet.GetStoredRowCount(), 0);
  EXPECT_EQ(sheet.GetColumnEntryCount(), 0);
  EXPECT_EQ(sheet.GetDefaultColumnWidth(), 64);
  EXPECT_EQ(sheet.GetFormatCount(), 2);
  EXPECT_EQ(sheet.GetFontCount(), 1);
  EXPECT_EQ(sheet.GetSelKind(), kSelCell);
  EXPECT_FALSE(sheet.IsModified());
  EXPECT_FALSE(sheet.HasCopyMark());
}

TEST(SheetStructure, NamesAreKeptToSixtyFourCharacters) {
  CMyDB sheet;
  std::u16string longName(80, u'名');
  sheet.SetName(longName.c_str());
  // The name is cut to its first kMaxSheetName characters.
  EXPECT_EQ(std::u16string(sheet.GetName()), longName.substr(0, kMaxSheetName));
}

TEST(SheetStructure, SheetDefaultsAreTakenFromAnotherSheet) {
  CMyDB source;
  source.SetSheetId(1);
  source.SetDefaultFont(FontWithHeight(20, 700));  // row height 22
  source.SetDefaultColumnWidth(150);
  CMyDB target;
  target.SetSheetId(2);
  // The row height, the column width and the source's font 0 are taken over. The target's default
  // format points at a font of its own that is byte-equal to that font.
  target.CopySheetDefaults(&source);
  EXPECT_EQ(target.GetDefaultRowHeight(), 22);
  EXPECT_EQ(target.GetDefaultColumnWidth(), 150);
  // The default format names a font of the target that equals the source's font 0.
  const CellFont* font = target.GetFont(target.GetDefaultFormat().font);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(std::memcmp(font, source.GetDefaultFont(), sizeof(CellFont)), 0);
  CMyDB same;
  same.SetSheetId(1);
  // Both sheets have id 1, so nothing is copied and the width stays 64.
  same.CopySheetDefaults(&source);  // same sheet index: nothing
  EXPECT_EQ(same.GetDefaultColumnWidth(), 64);
}
