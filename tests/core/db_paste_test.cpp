// Copy marks and pasting between sheets: the shapes, repetition, hidden rows, cuts, formats and
// fonts carried across, each refusal, and undo of a paste.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/db.h"
#include "core/undo.h"

namespace {

// Fixture with two sheets: a gets sheet id 1 and b gets sheet id 2. Sheet a holds texts in columns
// 0..2 and rows 0..3, and the tests paste from it.
class Paste : public ::testing::Test {
 protected:
  void SetUp() override {
    a.SetSheetId(1);
    b.SetSheetId(2);
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 3; ++c) Put(a, c, r, Name(c, r));
    }
  }
  // Builds a column letter followed by a row digit, so Name(2, 3) is "c3". This only gives one
  // letter and one digit while c < 26 and r < 10.
  static std::u16string Name(int c, int r) {
    return std::u16string(1, u'a' + c) + std::u16string(1, u'0' + r);
  }
  static void Put(CMyDB& s, int c, int r, const std::u16string& text) {
    ASSERT_EQ(s.SetCellText(c, r, text.c_str(), 0), 0);
    s.FlushRecord();
  }
  // Flushes first so that a record still being written is stored before BeginRead reads it.
  static std::u16string Text(CMyDB& s, int c, int r) {
    s.FlushRecord();
    s.BeginRead(c, r, 0);
    return s.ReadText();
  }
  // Copies every stored row's raw bytes, so two snapshots compare equal only if nothing in the
  // sheet changed.
  static std::vector<std::vector<uint8_t>> Rows(const CMyDB& s) {
    std::vector<std::vector<uint8_t>> rows;
    for (int r = 0; r < s.GetStoredRowCount(); ++r) {
      const uint8_t* p = s.GetRecordData(r);
      rows.emplace_back(p, p + s.GetRecordSize(r));
    }
    return rows;
  }
  CMyDB a, b;
};

// No mark yet gives 0. SetSelection(2, 3, 1, 1) is then marked as a cut (argument 1), and after
// ClearCopyMark a paste is refused with -2.
TEST_F(Paste, MarkIsTheSelectionAsCopiedOrCut) {
  int kind = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  EXPECT_EQ(a.GetCopyMark(&kind, &x1, &y1, &x2, &y2), 0);
  a.SetSelection(2, 3, 1, 1);
  ASSERT_EQ(a.SetCopyMark(1), 0);
  EXPECT_EQ(a.GetCopyMark(&kind, &x1, &y1, &x2, &y2), 1);
  // The mark holds the corners low to high (1,1 to 2,3), whatever order SetSelection was given
  // them in.
  EXPECT_EQ((std::vector<int>{kind, x1, y1, x2, y2}), (std::vector<int>{kSelBlock, 1, 1, 2, 3}));
  EXPECT_TRUE(a.IsCutMark());
  a.ClearCopyMark();
  EXPECT_FALSE(a.HasCopyMark());
  EXPECT_EQ(b.PasteMarked(&a), -2);
}

TEST_F(Paste, BlockToAnotherSheetCarriesTextsFormatsAndFonts) {
  CellFont bold = *a.GetFont(0);
  bold.desc.lfWeight = 700;
  a.SetSelection(1, 1, 1, 1);
  ASSERT_EQ(a.SetFontAndColor(&bold, 0x0000FF), 0);
  CellFont other = *b.GetFont(0);
  other.desc.lfItalic = 1;
  // Sheet b's font 1 is already italic, so a's bold font cannot keep its index and has to be
  // added, which makes b's font count 3.
  ASSERT_EQ(b.FindOrAddFont(other), 1);  // b's font 1 is not a's font 1
  a.SetSelection(0, 0, 1, 2);
  a.SetCopyMark(0);
  // The 2x3 block lands in columns 3..4 and rows 5..7, so a's bold cell (1,1) arrives at (4,6).
  b.SetCursor(3, 5, 1);
  ASSERT_EQ(b.PasteMarked(&a), 0);
  for (int r = 0; r <= 2; ++r) {
    for (int c = 0; c <= 1; ++c) EXPECT_EQ(Text(b, 3 + c, 5 + r), Name(c, r));
  }
  b.BeginRead(4, 6, 0);
  const CellFormat& f = b.ReadFormat();
  EXPECT_EQ(f.textColor, 0x0000FF);
  EXPECT_EQ(b.GetFont(f.font)->desc.lfWeight, 700);
  EXPECT_EQ(b.GetFontCount(), 3);
  // Column 5 is right of the two pasted columns, so it stays empty.
  EXPECT_EQ(Text(b, 5, 5), u"");
  int kind, x1, y1, x2, y2;
  EXPECT_EQ(b.GetCopyMark(&kind, &x1, &y1, &x2, &y2), 0) << "the destination's mark flag stays";
}

// Each case marks a's block (columns 0..1, rows 0..2), makes its own selection, and expects that
// code and an unchanged byte snapshot of the destination.
TEST_F(Paste, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    std::function<void()> select;
    CMyDB* into;
    int code;
  };
  const std::vector<Case> cases = {
      {"same position", [&] { a.SetSelection(0, 0, 0, 0); }, &a, 0},
      {"overlapping block", [&] { a.SetSelection(1, 1, 1, 1); }, &a, -6},
      {"past column 999", [&] { b.SetCursor(999, 0, 1); }, &b, -4},
      {"past the last row", [&] { b.SetCursor(0, kMaxRows - 2, 1); }, &b, -5},
      {"block into whole rows", [&] { b.SelectRows(0, 1); }, &b, -7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    a.SetSelection(0, 0, 1, 2);
    a.SetCopyMark(0);
    c.select();
    // The snapshot is taken after the case's selection, so it shows the destination as it stands
    // just before the paste.
    const auto before = Rows(*c.into);
    EXPECT_EQ(c.into->PasteMarked(&a), c.code);
    EXPECT_EQ(Rows(*c.into), before);
  }
}

// Row 1 gets height 33 before rows 1..2 are marked. Pasted at row 4, that height should land on
// row 4 and row 5 should keep the default.
TEST_F(Paste, WholeRowsFollowTheCursorInColumnZeroOnly) {
  a.OpenRecord(1);
  a.PutRowAttr(kRowAttrHeight, 33);
  a.StoreRecord();
  a.SelectRows(1, 2);
  a.SetCopyMark(0);
  b.SetCursor(1, 4, 1);
  EXPECT_EQ(b.PasteMarked(&a), -7);
  b.SetCursor(0, 4, 1);
  ASSERT_EQ(b.PasteMarked(&a), 0);
  EXPECT_EQ(b.GetSelKind(), kSelRows);
  // Source row 2 lands on b's row 5 (cursor row 4 plus one), so its column 2 reads "c2".
  EXPECT_EQ(Text(b, 2, 5), u"c2");
  EXPECT_EQ(b.GetRowHeight(4), 33);
  EXPECT_EQ(b.GetRowHeight(5), b.GetDefaultRowHeight());
  a.SelectRows(2, 3);
  EXPECT_EQ(a.PasteMarked(&a), -6);
}

// The single marked cell "c3" fills every visible cell of b's block in columns 0..2 and rows 1..3.
// Hidden row 2 keeps its "keep".
TEST_F(Paste, OneCellFillsABlockPassingHiddenRows) {
  a.SetCursor(2, 3, 1);
  a.SetCopyMark(0);
  Put(b, 0, 2, u"keep");
  b.SetRecordHidden(2, true);
  b.SetSelection(0, 1, 2, 3);
  ASSERT_EQ(b.PasteMarked(&a), 0);
  for (int c = 0; c <= 2; ++c) {
    EXPECT_EQ(Text(b, c, 1), u"c3");
    EXPECT_EQ(Text(b, c, 3), u"c3");
  }
  EXPECT_EQ(Text(b, 0, 2), u"keep");
}

// Source row 1 is hidden, so only a0 and a2 are taken. Target row 1 is hidden too, so a2 goes to
// row 2, and row 3 stays empty.
TEST_F(Paste, HiddenSourceRowsAreLeftOutAndHiddenTargetsPassedOver) {
  a.SetRecordHidden(1, true);
  a.SetSelection(0, 0, 0, 2);
  a.SetCopyMark(0);
  Put(b, 0, 1, u"keep");
  b.SetRecordHidden(1, true);
  b.SetCursor(0, 0, 1);
  ASSERT_EQ(b.PasteMarked(&a), 0);
  EXPECT_EQ(Text(b, 0, 0), u"a0");
  EXPECT_EQ(Text(b, 0, 1), u"keep");
  EXPECT_EQ(Text(b, 0, 2), u"a2");
  EXPECT_EQ(Text(b, 0, 3), u"");
}

// Two marked rows over five selected rows repeat as b0,b1,b0,b1,b0. Two marked columns over
// columns 2..6 repeat the same way, widths included.
TEST_F(Paste, RowsAndColumnsRepeatOverALargerDestination) {
  a.SelectRows(0, 1);
  a.SetCopyMark(0);
  b.SelectRows(0, 4);
  ASSERT_EQ(b.PasteMarked(&a), 0);
  const std::u16string expected[] = {u"b0", u"b1", u"b0", u"b1", u"b0"};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(Text(b, 1, r), expected[r]);

  a.SetColumnWidth(1, 120);
  a.SelectColumns(0, 1);
  a.SetCopyMark(0);
  CMyDB c;
  c.SetSheetId(3);
  c.SelectColumns(2, 6);
  ASSERT_EQ(c.PasteMarked(&a), 0);
  const std::u16string across[] = {u"a3", u"b3", u"a3", u"b3", u"a3"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Text(c, 2 + i, 3), across[i]);
  EXPECT_EQ(c.GetColumnWidth(3), 120);
  EXPECT_EQ(c.GetColumnWidth(5), 120);
  // Column 4 takes source column 0, which kept the default width, while columns 3 and 5 take
  // column 1's width of 120.
  EXPECT_EQ(c.GetColumnWidth(4), kDefaultColumnWidth);
}

// Cursor (1,0) would overlap the cut block and is refused. At (1,2) the block lands in columns
// 1..2, rows 2..3, and the source cells are emptied.
TEST_F(Paste, CutWithinTheSheetClearsOnlyWhatIsUncovered) {
  a.SetSelection(0, 0, 1, 1);
  a.SetCopyMark(1);
  a.SetCursor(1, 0, 1);
  ASSERT_EQ(a.PasteMarked(&a), -6);
  a.SetCursor(1, 2, 1);
  ASSERT_EQ(a.PasteMarked(&a), 0);
  EXPECT_EQ(Text(a, 0, 0), u"");
  EXPECT_EQ(Text(a, 1, 1), u"");
  EXPECT_EQ(Text(a, 1, 2), u"a0");
  EXPECT_EQ(Text(a, 2, 3), u"b1");
  EXPECT_EQ(Text(a, 0, 2), u"a2");

  // A second cut, of the one cell (0,0), this time pasted into sheet b.
  a.SetSelection(0, 0, 0, 0);
  Put(a, 0, 0, u"src");
  a.SetCopyMark(1);
  b.SetCursor(0, 0, 1);
  ASSERT_EQ(b.PasteMarked(&a), 0);
  EXPECT_EQ(Text(a, 0, 0), u"src") << "a cut into another sheet leaves the source";
}

// A cut pasted within the same sheet records two undo steps. Applying them in pop order must
// restore every byte and leave recording on.
TEST_F(Paste, UndoRestoresDestinationAndCutSource) {
  CMyUndo undo;
  a.SetUndo(1, &undo);
  const auto before = Rows(a);
  a.SetSelection(0, 0, 1, 1);
  a.SetCopyMark(1);
  a.SetCursor(2, 2, 1);
  ASSERT_EQ(a.PasteMarked(&a), 0);
  EXPECT_EQ(undo.StepCount(), 2);
  while (const UndoStep* step = undo.PopStep()) a.ApplyUndo(step);
  EXPECT_EQ(Rows(a), before);
  EXPECT_EQ(undo.IsRecording(), 1);
}

// Selecting everything on both sides carries the default column width and each set column width,
// along with a's four rows.
TEST_F(Paste, WholeSheetTakesTheSourceDefaults) {
  a.SetDefaultColumnWidth(100);
  a.SetColumnWidth(2, 77);
  a.SelectAll();
  a.SetCopyMark(0);
  b.SelectAll();
  ASSERT_EQ(b.PasteMarked(&a), 0);
  EXPECT_EQ(b.GetDefaultColumnWidth(), 100);
  EXPECT_EQ(b.GetColumnWidth(2), 77);
  EXPECT_EQ(Rows(b).size(), 4u);
  EXPECT_EQ(Text(b, 2, 3), u"c3");
}

}  // namespace
