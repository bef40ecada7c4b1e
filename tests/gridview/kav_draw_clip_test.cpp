// Copying the selection as delimited text and pasting such text into the sheet.
#include <string>

#include "kav_draw_cmds_fixture.h"
#include "platform/base/clipboard.h"

namespace {

class ClipTest : public SheetViewTest {
 protected:
  void SetUp() override {
    SheetViewTest::SetUp();
    plat::SetClipboard(&m_clip);
  }
  void TearDown() override { plat::SetClipboard(nullptr); }
  // Runs a copy with the given tag and a second argument of 0, then returns what the memory
  // clipboard holds. With 0 the copy does not set the cut flag; the first test shows that a second
  // argument of 1 does.
  std::u16string Copied(int tag) {
    EXPECT_EQ(m_draw.CopyToClipboard(tag, 0), 0);
    std::u16string text;
    m_clip.GetText(text);
    return text;
  }
  plat::MemoryClipboard m_clip;
};

// The selection is columns 0..1 by rows 0..3. Row 2 is hidden and is missing from every output.
// Tag 3 writes tabs with no quoting. Tag 1 quotes only the field with a line break. Tag 4 also
// quotes the field with a double quote and doubles that quote. Tag 2 quotes every field, so the
// empty cell (1,3) becomes "". Tag 10 uses commas and quotes fields holding a comma, a quote or a
// break. Tag 12 quotes every comma field. Tag 17 wraps every field in single quotes and doubles
// the one inside 's.
TEST_F(ClipTest, CopyKindsQuoteAsTheirTagSays) {
  Put(0, 0, u"a");
  Put(1, 0, u"x\"y");
  Put(0, 1, u"p,q");
  Put(1, 1, u"l1\r\nl2");
  Put(0, 2, u"hidden");
  Hide(2);
  Put(0, 3, u"'s");
  m_draw.SetSelection(2, kViewSelBlock, 0, 0, 1, 3);
  struct Case {
    int tag;
    std::u16string text;
  } cases[] = {
      {3, u"a\tx\"y\r\np,q\tl1\r\nl2\r\n's\t\r\n"},
      {1, u"a\tx\"y\r\np,q\t\"l1\r\nl2\"\r\n's\t\r\n"},
      {4, u"a\t\"x\"\"y\"\r\np,q\t\"l1\r\nl2\"\r\n's\t\r\n"},
      {2, u"\"a\"\t\"x\"\"y\"\r\n\"p,q\"\t\"l1\r\nl2\"\r\n\"'s\"\t\"\"\r\n"},
      {10, u"a,\"x\"\"y\"\r\n\"p,q\",\"l1\r\nl2\"\r\n's,\r\n"},
      {12, u"\"a\",\"x\"\"y\"\r\n\"p,q\",\"l1\r\nl2\"\r\n\"'s\",\"\"\r\n"},
      {17, u"'a','x\"y'\r\n'p,q','l1\r\nl2'\r\n'''s',''\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Copied(c.tag), c.text) << c.tag;
  // Tag 0 follows the global option: with it on the copy matches tag 1, and with it off it matches
  // tag 4.
  m_global.SetCpDblRetOnly(true);
  EXPECT_EQ(Copied(0), cases[1].text);
  m_global.SetCpDblRetOnly(false);
  EXPECT_EQ(Copied(0), cases[2].text);
  // Tag 5 is refused with -1. The copy mark set by the earlier copies stays, and only the call
  // with a second argument of 1 sets the cut flag.
  EXPECT_EQ(m_draw.CopyToClipboard(5, 0), -1);
  EXPECT_TRUE(m_sheet.HasCopyMark());
  EXPECT_FALSE(m_sheet.IsCutMark());
  m_draw.CopyToClipboard(3, 1);
  EXPECT_TRUE(m_sheet.IsCutMark());
}

// With no selection the cursor cell alone is copied. Plain text comes out bare, with no row
// terminator. A text with a line break is quoted and closed with CRLF like a row.
TEST_F(ClipTest, OneCellCopiesBareUnlessItHasALineBreak) {
  Put(2, 2, u"plain");
  Put(3, 2, u"two\r\nlines");
  CursorTo(2, 2);
  EXPECT_EQ(Copied(1), u"plain");
  CursorTo(3, 2);
  // The expected text is 14 code units: two quotes, the ten units of two\r\nlines, and the closing
  // CRLF. The measuring call below must return the same count.
  EXPECT_EQ(Copied(1), u"\"two\r\nlines\"\r\n");
  // Measuring gives the length that writing fills.
  EXPECT_EQ(m_draw.CopySelectionText(0, kCopyQuoteOnBreak, nullptr, 0), 14);
}

// Reading converts lone LFs to CRLF only when the clipboard text holds no CR at all. Text that
// already has CRLF comes back unchanged, LF inside quotes included. An empty clipboard gives -3.
TEST_F(ClipTest, ClipboardTextWithoutCrTakesLfAsRowEnd) {
  std::u16string text;
  // This text has no CR, so both LFs become CRLF.
  m_clip.SetText(u"a\tb\nc\td\n");
  ASSERT_EQ(CMyKavDraw::ReadClipboardText(&text), 0);
  EXPECT_EQ(text, u"a\tb\r\nc\td\r\n");
  // This text has CRLF, so the lone LF inside the quoted field is left alone.
  m_clip.SetText(u"\"x\ny\"\tb\r\nc\r\n");
  ASSERT_EQ(CMyKavDraw::ReadClipboardText(&text), 0);
  EXPECT_EQ(text, u"\"x\ny\"\tb\r\nc\r\n");
  m_clip.Clear();
  EXPECT_EQ(CMyKavDraw::ReadClipboardText(&text), -3);
}

// These are traced cases. In tab mode a leading quote opens a quoted field: LF inside it becomes
// CRLF, "" becomes one quote, and a lone CR ends the row. A quote followed by more text, as in
// "a"b, is kept literally. In that mode a lone LF in an unquoted field stays in the cell as CRLF.
// Plain tab mode keeps quotes as text. Quoted tab mode strips the quotes ("a"b gives ab) and
// refuses a tab inside quotes with -1. Comma mode undoubles quotes, keeps a lone LF as LF, and
// ends rows only at CRLF. Every tab-mode case here whose text holds a double quote returns 1. The
// comma case returns 0.
TEST_F(ClipTest, PasteReadsFieldsByMode) {
  struct Case {
    int mode;
    std::u16string text;
    int result;
    std::vector<std::u16string> row0, row1;
  } cases[] = {
      {kParseTab, u"a\tb\r\nc\td\r\n", 0, {u"a", u"b"}, {u"c", u"d"}},
      {kParseTab, u"\"l1\nl2\"\"q\"\tz\rw", 1, {u"l1\r\nl2\"q", u"z"}, {u"w", u""}},
      {kParseTab, u"\"a\"b\tc\nd", 1, {u"\"a\"b", u"c\r\nd"}, {u"", u""}},
      {kParseTabPlain, u"\"l1\nl2\"\tz", 1, {u"\"l1\r\nl2\"", u"z"}, {u"", u""}},
      {kParseTabQuoted, u"\"a\"b\t\"c\td\"", -1, {u"", u""}, {u"", u""}},
      {kParseTabQuoted, u"\"a\"b\t\"c\nd\"\r\n1\t2", 1, {u"ab", u"c\r\nd"}, {u"1", u"2"}},
      {kParseComma, u"\"x,\"\"y\"\"\",2\r\n3,4\n5", 0, {u"x,\"y\"", u"2"}, {u"3", u"4\n5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(&c - cases));
    // Each case writes into its own new sheet, so earlier cases leave nothing behind. The expected
    // cells show that the paste lands at column 0, row 0.
    CMyDB fresh;
    m_draw.SetSheet(0, &fresh);
    // With the warning off, the quote cases return 1 without adding prompts.
    m_global.SetTabDblWarn(false);
    EXPECT_EQ(m_draw.PasteText(c.mode, c.text.c_str(), 0), c.result);
    // As Cell does in the fixture, the sheet is flushed before it is read, so the last written
    // record can be read.
    fresh.FlushRecord();
    for (int col = 0; col < 2; ++col) {
      // A cell that BeginRead cannot open counts as empty, which matches the empty strings in the
      // table.
      auto at = [&](int r) {
        return fresh.BeginRead(col, r, 0) ? std::u16string(fresh.ReadText()) : std::u16string();
      };
      EXPECT_EQ(at(0), c.row0[col]);
      EXPECT_EQ(at(1), c.row1[col]);
    }
  }
}

// With the option on, a tab paste of a quoted field with a line break gives the first message. A
// quoted field without a break gives the second. Both pastes still return 1. A comma paste with
// quotes adds no message.
TEST_F(ClipTest, QuotedTabPasteWarnsByOption) {
  m_global.SetTabDblWarn(true);
  EXPECT_EQ(m_draw.PasteText(kParseTab, u"\"a\nb\"", 0), 1);
  EXPECT_EQ(m_draw.PasteText(kParseTab, u"x\"y", 0), 1);
  EXPECT_EQ(m_draw.PasteText(kParseComma, u"\"x\"", 0), 0);
  EXPECT_EQ(Messages(), (std::vector<std::u16string>{
                            u"ダブルコーテーション（改行データ）を含む\nテキストを貼付ました。",
                            u"ダブルコーテーションを含むテキストを貼付ました。"}));
  EXPECT_EQ(m_prompt.Requests()[0].caption, u"注意");
}

// Row 0 already holds 1000-character cells at columns 1..12. Pasting 1000 fields from column 0
// reaches column 999 and fits, but from column 1 it does not. One cell takes 2000 characters but
// not 2001. A tab is refused inside quotes in comma and quoted-tab modes, and anywhere in comma
// mode. A 13th wide cell at (0,0) overflows row 0, while replacing the stored cell at (1,0) keeps
// the row at 12. Two rows starting at row 499999 need row 500000 and are refused.
TEST_F(ClipTest, PasteRefusalsChangeNothing) {
  const std::u16string wide(1000, u'w');
  std::u16string row12;  // 12 cells of 1000 characters already stored in row 0
  for (int c = 0; c < 12; ++c) Put(c + 1, 0, wide);
  std::u16string cols1000;
  for (int c = 0; c < 1000; ++c) cols1000 += c ? u"\t1" : u"1";
  struct Case {
    int mode, col, row;
    std::u16string text;
    std::u16string message;  // empty: accepted
  } cases[] = {
      {kParseTab, 0, 5, cols1000, u""},
      {kParseTab, 1, 6, cols1000, u"最大列数を超えるため貼り付け出来ません。"},
      {kParseTab, 0, 7, std::u16string(2000, u'a'), u""},
      {kParseTab, 0, 8, std::u16string(2001, u'a'), u"１セル内の文字数が最大数を超えるため貼り付け出来ません。"},
      {kParseComma, 0, 8, u"1,\"a\tb\"", u"ダブルコーテーションの囲み中にタブ文字は使用出来ません。"},
      {kParseComma, 0, 8, u"1,a\tb", u"カンマ区切りでタブ文字は使用出来ません。"},
      {kParseTabQuoted, 0, 8, u"\"a\tb\"", u"ダブルコーテーションの囲み中にタブ文字は使用出来ません。"},
      {kParseTab, 0, 0, wide, u"１行内のデータサイズが最大値を超えたため登録出来ません。"},
      {kParseTab, 1, 0, wide, u""},  // replaces a stored cell: fits
      {kParseTab, 0, 499999, u"a\r\nb", u"最大行数を超えるため貼り付け出来ません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(&c - cases));
    CursorTo(c.col, c.row);
    m_prompt.ClearRequests();
    // The step count is taken before each paste, so a refusal can be shown to add no undo step.
    const int steps = m_undo.StepCount();
    const int result = m_draw.PasteText(c.mode, c.text.c_str(), 0);
    if (c.message.empty()) {
      EXPECT_EQ(result, 0);
      EXPECT_TRUE(m_prompt.Requests().empty());
    } else {
      EXPECT_EQ(result, -1);
      ASSERT_EQ(m_prompt.Requests().size(), 1u);
      EXPECT_EQ(m_prompt.Requests()[0].text, c.message);
      EXPECT_EQ(m_prompt.Requests()[0].caption, u"停止");
      EXPECT_EQ(m_undo.StepCount(), steps);
      EXPECT_EQ(Cell(c.col, c.row), c.row == 0 && c.col == 1 ? wide : u"");
    }
    // Recording is back on after every case, accepted or refused.
    EXPECT_EQ(m_undo.IsRecording(), 1);
  }
  // The accepted 1000-field row that started at column 0 ends in column 999.
  EXPECT_EQ(Cell(999, 5), u"1");
}

// The selection is column 1, rows 0..5, with row 2 hidden. The two pasted rows repeat over the
// visible rows only, so rows 0,1,3,4,5 get x,y,x,y,x. Hidden row 2 and row 6, which lies outside
// the selection, stay empty.
TEST_F(ClipTest, RepeatModeFillsTheSelectedRowsMeasuringThem) {
  Hide(2);
  m_draw.SetSelection(2, kViewSelBlock, 1, 0, 1, 5);
  EXPECT_EQ(m_draw.PasteText(kParseTab, u"x\r\ny\r\n", 0), 0);
  const char16_t* expect[] = {u"x", u"y", u"", u"x", u"y", u"x"};
  for (int r = 0; r < 6; ++r) EXPECT_EQ(Cell(1, r), expect[r]) << r;
  EXPECT_EQ(Cell(1, 6), u"");
  // The rows written are the ones measured: row 9 is nearly full while the cursor row is empty.
  for (int c = 0; c < 12; ++c) Put(c + 2, 9, std::u16string(1000, u'w'));
  // The cursor is on an empty row, so a size check made against the cursor row alone would let the
  // paste through. Selected row 9 overflows, so the whole paste is refused, and row 8 is left
  // empty too.
  CursorTo(1, 0);
  m_draw.SetSelection(2, kViewSelBlock, 1, 8, 1, 9);
  m_prompt.ClearRequests();
  const auto before = Snapshot();
  EXPECT_EQ(m_draw.PasteText(kParseTab, std::u16string(1000, u'z').c_str(), 0), -1);
  EXPECT_EQ(Messages(), std::vector<std::u16string>{u"１行内のデータサイズが最大値を超えたため登録出来ません。"});
  EXPECT_EQ(Snapshot(), before);
}

// Fourteen rows of two fields land in columns 1..2, rows 0..13, overwriting "old" at (1,1). One
// undo step covers all of them and brings "old" back.
TEST_F(ClipTest, PasteUndoesAsOneStep) {
  Put(0, 0, u"keep");
  Put(1, 1, u"old");
  const auto before = Snapshot();
  CursorTo(1, 0);
  std::u16string text;
  for (int r = 0; r < 14; ++r) text += u"a\tb\r\n";
  const int steps = m_undo.StepCount();
  ASSERT_EQ(m_draw.PasteText(kParseTab, text.c_str(), 0), 0);
  EXPECT_EQ(m_undo.StepCount(), steps + 1);
  EXPECT_EQ(Cell(2, 13), u"b");
  Undo();
  EXPECT_EQ(Snapshot(), before);
}

// The first text row a,b,c runs down column 1 over the visible rows 1, 3 and 4, skipping hidden
// row 2. The second row d,e runs down column 2 over rows 1 and 3.
TEST_F(ClipTest, TransposedPasteSwapsAndChecksTheWrittenShape) {
  Hide(2);
  CursorTo(1, 1);
  EXPECT_EQ(m_draw.PasteTextTransposed(kParseTab, u"a\tb\tc\r\nd\te\r\n", 0), 0);
  EXPECT_EQ(Cell(1, 1), u"a");
  EXPECT_EQ(Cell(1, 3), u"b");
  EXPECT_EQ(Cell(1, 4), u"c");
  EXPECT_EQ(Cell(2, 1), u"d");
  EXPECT_EQ(Cell(2, 3), u"e");
  Undo();
  EXPECT_EQ(Cell(1, 1), u"");
  // One text row of three fields fits at column 998 once transposed; three rows do not.
  CursorTo(998, 0);
  EXPECT_EQ(m_draw.PasteTextTransposed(kParseTab, u"1\t2\t3", 0), 0);
  EXPECT_EQ(Cell(998, 3), u"3");  // row 2 is hidden
  m_prompt.ClearRequests();
  // Three text rows become three columns, 998..1000, and column 1000 is past the last column, 999.
  EXPECT_EQ(m_draw.PasteTextTransposed(kParseTab, u"1\r\n2\r\n3", 0), -1);
  EXPECT_EQ(Messages(), std::vector<std::u16string>{u"最大列を超える貼り付けは出来ません。"});
  m_prompt.ClearRequests();
  CursorTo(0, 499998);
  // Three fields run down rows 499998..500000, and the last of these is past the row limit.
  EXPECT_EQ(m_draw.PasteTextTransposed(kParseTab, u"1\t2\t3", 0), -1);
  EXPECT_EQ(Messages(), std::vector<std::u16string>{u"最大行を超える貼り付けは出来ません。"});
  m_prompt.ClearRequests();
  CursorTo(0, 5);
  // A two-row block selection refuses the transposed paste, and nothing is written to its first
  // cell.
  m_draw.SetSelection(2, kViewSelBlock, 0, 5, 1, 6);
  EXPECT_EQ(m_draw.PasteTextTransposed(kParseTab, u"1", 0), -1);
  EXPECT_EQ(Messages(), std::vector<std::u16string>{u"縦横入替貼り付けでは範囲指定出来ません。"});
  EXPECT_EQ(Cell(0, 5), u"");
}

// With the third argument 1, a paste whose targets mix the ${name} cell and a plain cell is
// refused. With 0 the same paste writes both cells.
TEST_F(ClipTest, CardModeRefusesMixedTargets) {
  Put(0, 0, u"${name}");
  CursorTo(0, 0);
  EXPECT_EQ(m_draw.PasteText(kParseTab, u"1\t2", 1), -1);
  EXPECT_EQ(Messages(), std::vector<std::u16string>{
                            u"カードモード中、貼付先に連係しない項目と連係項目が混じる貼付は出来ません。"});
  EXPECT_EQ(m_draw.PasteText(kParseTab, u"1\t2", 0), 0);
  EXPECT_EQ(Cell(1, 0), u"2");
}

// A null source gives -1. A source without a copy mark gives -2 and a message. Once cell (0,0) of
// the source is selected and marked, its text is pasted at the cursor.
TEST_F(ClipTest, InternalPasteReportsTheSheetsCode) {
  EXPECT_EQ(m_draw.PasteInternal(nullptr, 0), -1);
  CMyDB source;
  EXPECT_EQ(m_draw.PasteInternal(&source, 0), -2);
  EXPECT_EQ(Messages(), std::vector<std::u16string>{u"コピーモードでありません。"});
  ASSERT_EQ(source.SetCellText(0, 0, u"src", 1), 0);
  source.FlushRecord();
  source.SetSelection(0, 0, 0, 0);
  source.SetCopyMark(0);
  CursorTo(2, 3);
  EXPECT_EQ(m_draw.PasteInternal(&source, 0), 0);
  EXPECT_EQ(Cell(2, 3), u"src");

  // A source font that this sheet's full font list cannot take: the message names the full table.
  CellFont font = *m_sheet.GetFont(0);
  // Each pass uses a new height, 101, 102 and so on, so the font differs from the ones before it,
  // until the table reaches kMaxFonts.
  for (int i = 1; m_sheet.GetFontCount() < kMaxFonts; ++i) {
    font.heightValue = 100 + i;
    m_sheet.FindOrAddFont(font);
  }
  // Height 99 differs from every height the loop added, so the source font has no place in the
  // full table and the paste returns -3.
  font.heightValue = 99;
  ASSERT_EQ(source.SetCellText(0, 1, u"big", 1), 0);
  source.FlushRecord();
  source.SetSelection(0, 1, 0, 1);
  ASSERT_EQ(source.SetFont(&font), 0);
  source.SetCopyMark(0);
  m_prompt.ClearRequests();
  CursorTo(4, 5);
  EXPECT_EQ(m_draw.PasteInternal(&source, 0), -3);
  EXPECT_EQ(Messages(), std::vector<std::u16string>{u"書式またはフォントの数が最大数を超えたため貼り付け出来ません。"});
}

}  // namespace
