#include <gtest/gtest.h>

#include <string>

#include "fixed_metrics.h"
#include "gridview/my_edit.h"

namespace {

class EditTest : public ::testing::Test {
 protected:
  // Opens a left-aligned editor of 200 x 14 at (10, 20) with room 400 x 100.
  int Open(std::u16string_view text, int limit = kCellEditLimit, int flags = 0, int width = 200,
           int height = 16) {
    EditOpen o;
    o.left = 10;
    o.top = 20;
    o.width = width;
    o.height = height;
    o.maxWidth = 400;
    o.maxHeight = 100;
    o.text = text;
    o.flags = flags;
    o.limit = limit;
    return m_edit.BeginEdit(o);
  }
  void Type(std::u16string_view s) {
    for (char16_t c : s) m_edit.OnChar(c);
  }
  std::u16string Text() { return m_edit.GetText(); }

  FixedMetrics m_metrics;
  CMyEdit m_edit{&m_metrics};
};

}  // namespace

TEST_F(EditTest, TypingAndLineBreaksBuildTheText) {
  ASSERT_EQ(Open(u"ab"), 0);
  Type(u"x");
  EXPECT_EQ(Text(), u"xab");
  EXPECT_EQ(m_edit.CaretIndex(), 1);
  EXPECT_EQ(m_edit.OnKeyDown(kVkReturn, kModCtrl), 1);
  EXPECT_EQ(Text(), u"x\r\nab");
  EXPECT_EQ(m_edit.GetTextLength(), 5);
  EXPECT_EQ(m_edit.CurrentLine(), 1);
  EXPECT_EQ(m_edit.CaretIndex(), 0);
  EXPECT_TRUE(m_edit.IsLineCountChanged());
  EXPECT_EQ(m_edit.OnKeyDown(kVkBack), 1);  // joins the lines again
  EXPECT_EQ(Text(), u"xab");
  m_edit.OnKeyDown(kVkEnd);
  m_edit.OnKeyDown(kVkBack);
  EXPECT_EQ(Text(), u"xa");
  m_edit.OnKeyDown(kVkHome);
  m_edit.OnKeyDown(kVkDelete);
  EXPECT_EQ(Text(), u"a");
  Type(u"\t\x01");  // tab and control characters are ignored
  EXPECT_EQ(Text(), u"a");
}

TEST_F(EditTest, LengthLimitCountsLineBreaksAsTwo) {
  struct Case {
    int length;     // characters already in the cell
    int limit;
    bool charFits;  // one more character is accepted
    bool breakFits; // a line break is accepted
  } cases[] = {
      {1999, 2001, true, false}, {1998, 2001, true, true}, {2000, 2001, false, false},
      {5122, 0, true, false},    {5123, 6000, false, false}, {5121, 0, true, true},
  };
  for (const auto& c : cases) {
    std::u16string text(c.length, u'a');
    ASSERT_EQ(Open(text, c.limit), 0);
    m_edit.OnKeyDown(kVkReturn, kModCtrl);
    EXPECT_EQ(m_edit.GetTextLength(), c.length + (c.breakFits ? 2 : 0)) << c.length << "/" << c.limit;
    ASSERT_EQ(Open(text, c.limit), 0);
    Type(u"b");
    EXPECT_EQ(m_edit.GetTextLength(), c.length + (c.charFits ? 1 : 0)) << c.length << "/" << c.limit;
  }
}

TEST_F(EditTest, OverwriteReplacesAtTheLimitButAppendsOnlyBelowIt) {
  ASSERT_EQ(Open(std::u16string(2000, u'a'), kCellEditLimit), 0);
  m_edit.OnKeyDown(kVkInsert);
  EXPECT_FALSE(m_edit.InsertMode());
  Type(u"b");  // over an existing character: allowed at the limit
  EXPECT_EQ(Text().substr(0, 2), u"ba");
  EXPECT_EQ(m_edit.GetTextLength(), 2000);
  m_edit.OnKeyDown(kVkEnd);
  Type(u"c");  // at the line end: dropped
  EXPECT_EQ(m_edit.GetTextLength(), 2000);

  ASSERT_EQ(Open(u"ab", kCellEditLimit), 0);
  m_edit.OnKeyDown(kVkEnd);
  Type(u"c");
  EXPECT_EQ(Text(), u"abc");
}

TEST_F(EditTest, SurrogatePairsAreTypedMovedAndDeletedWhole) {
  const std::u16string pair = u"\U00020BB7";
  ASSERT_EQ(Open(u"ab"), 0);
  m_edit.OnKeyDown(kVkRight);
  Type(pair);
  EXPECT_EQ(Text(), u"a" + pair + u"b");
  EXPECT_EQ(m_edit.CaretIndex(), 3) << "one move over both units";
  m_edit.OnKeyDown(kVkLeft);
  EXPECT_EQ(m_edit.CaretIndex(), 1);
  m_edit.OnKeyDown(kVkDelete);
  EXPECT_EQ(Text(), u"ab");
  m_edit.OnKeyDown(kVkHome);
  Type(pair);
  m_edit.OnKeyDown(kVkBack);
  EXPECT_EQ(Text(), u"ab");
  Type(u"\xDC00");  // a low half alone is not stored
  Type(u"\xD842x");  // a high half not followed by its low half is dropped
  EXPECT_EQ(Text(), u"xab");
}

TEST_F(EditTest, SurrogatePairIsAdmittedOnlyWithinTheLimit) {
  // 1999 characters: one more unit would fit, but not a pair of two.
  ASSERT_EQ(Open(std::u16string(1999, u'a'), kCellEditLimit), 0);
  Type(u"\U0001F600");
  EXPECT_EQ(m_edit.GetTextLength(), 1999);
  ASSERT_EQ(Open(std::u16string(1998, u'a'), kCellEditLimit), 0);
  Type(u"\U0001F600");
  EXPECT_EQ(m_edit.GetTextLength(), 2000);

  // Overwrite: a pair over a plain character lengthens the text and must stay below the limit;
  // a plain character over a pair replaces the whole pair.
  ASSERT_EQ(Open(std::u16string(2000, u'a'), kCellEditLimit), 0);
  m_edit.OnKeyDown(kVkInsert);
  Type(u"\U0001F600");
  EXPECT_EQ(Text(), std::u16string(2000, u'a'));
  ASSERT_EQ(Open(u"\U0001F600z", kCellEditLimit), 0);
  Type(u"b");
  EXPECT_EQ(Text(), u"bz");
  m_edit.OnKeyDown(kVkInsert);  // back to insert for the next cases
}

TEST_F(EditTest, KeysHandedBackAndEndingKeys) {
  ASSERT_EQ(Open(u"abc", 0, kEditKeysBack), 0);
  EXPECT_EQ(m_edit.OnKeyDown(kVkLeft), 2);
  EXPECT_EQ(m_edit.OnKeyDown(kVkHome), 0);
  EXPECT_EQ(m_edit.CaretIndex(), 0);
  Type(u"x");  // the Right after a typed character still moves
  EXPECT_EQ(m_edit.CaretIndex(), 1);
  EXPECT_EQ(m_edit.OnKeyDown(kVkEscape), -1);
  EXPECT_FALSE(m_edit.IsEditing());
  EXPECT_EQ(Text(), u"xabc") << "the lines stay after closing";
  EXPECT_EQ(m_edit.OnKeyDown(kVkLeft), 0) << "closed";

  ASSERT_EQ(Open(u"12", 0, kEditRightAligned), 0);
  EXPECT_EQ(m_edit.OnKeyDown(kVkReturn, kModCtrl), 1);
  EXPECT_EQ(Text(), u"12");
  EXPECT_EQ(m_edit.OnKeyDown(kVkReturn, kModShift), 2);
  EXPECT_FALSE(m_edit.IsEditing());
  ASSERT_EQ(Open(u"12"), 0);
  EXPECT_EQ(m_edit.OnKeyDown(kVkReturn), 2);
}

TEST_F(EditTest, UpAndDownKeepTheCaretColumn) {
  ASSERT_EQ(Open(u"abcdefgh\r\nab\r\nabcdef"), 0);
  m_edit.OnKeyDown(kVkEnd);
  m_edit.OnKeyDown(kVkDown);
  EXPECT_EQ(m_edit.CurrentLine(), 1);
  EXPECT_EQ(m_edit.CaretIndex(), 2) << "end of the shorter line";
  m_edit.OnKeyDown(kVkHome);
  m_edit.OnKeyDown(kVkRight);
  m_edit.OnKeyDown(kVkDown);
  EXPECT_EQ(m_edit.CaretIndex(), 1);
  m_edit.OnKeyDown(kVkDown);  // nothing below the last line
  EXPECT_EQ(m_edit.CurrentLine(), 2);
  m_edit.OnKeyDown(kVkRight);
  m_edit.OnKeyDown(kVkRight);
  m_edit.OnKeyDown(kVkRight);  // past the last line's end: stays
  m_edit.OnKeyDown(kVkHome);
  m_edit.OnKeyDown(kVkLeft);  // from position 0 to the end of the previous line
  EXPECT_EQ(m_edit.CurrentLine(), 1);
  EXPECT_EQ(m_edit.CaretIndex(), 2);
}

TEST_F(EditTest, SelectionIsCopiedReplacedAndDeleted) {
  ASSERT_EQ(Open(u"abc\r\ndef\r\nghi"), 0);
  m_edit.OnKeyDown(kVkRight);
  m_edit.OnKeyDown(kVkDown, kModShift);
  m_edit.OnKeyDown(kVkDown, kModShift);
  std::u16string sel;
  EXPECT_EQ(m_edit.GetSelText(nullptr), 10);
  EXPECT_EQ(m_edit.GetSelText(&sel), 10);
  EXPECT_EQ(sel, u"bc\r\ndef\r\ng");
  Type(u"X");  // typing replaces the selection
  EXPECT_EQ(Text(), u"aXhi");
  EXPECT_EQ(m_edit.GetTextLength(), 4);
  EXPECT_FALSE(m_edit.HasSelection());

  m_edit.OnKeyDown(kVkHome);
  m_edit.OnKeyDown(kVkEnd, kModShift);
  m_edit.OnKeyDown(kVkBack);  // Backspace drops the selection, deletes one character
  EXPECT_EQ(Text(), u"aXh");
  m_edit.OnKeyDown(kVkLeft, kModShift);
  m_edit.OnKeyDown(kVkLeft, kModShift);
  EXPECT_EQ(m_edit.DeleteSelection(), 1);
  EXPECT_EQ(Text(), u"a");
  EXPECT_EQ(m_edit.DeleteSelection(), 0);
}

TEST_F(EditTest, SelectionStartingAtALineEndCopiesNothingButDeletesTheBreak) {
  ASSERT_EQ(Open(u"ab\r\ncd"), 0);
  m_edit.OnKeyDown(kVkEnd);
  m_edit.OnKeyDown(kVkDown, kModShift);
  EXPECT_EQ(m_edit.GetSelText(nullptr), 0);
  m_edit.OnKeyDown(kVkDelete);
  EXPECT_EQ(Text(), u"ab");
}

TEST_F(EditTest, PastingGrowsWithinTheRoomLineBreakBeyondIt) {
  ASSERT_EQ(Open(u"ab"), 0);
  int pitch = m_edit.LinePitch();
  ASSERT_EQ(pitch, 14);
  int h0 = m_edit.Height();
  m_edit.OnKeyDown(kVkRight);
  EXPECT_EQ(m_edit.InsertText(u"1\r\n2\r\n3"), 0);
  EXPECT_EQ(Text(), u"a1\r\n2\r\n3b");
  EXPECT_EQ(m_edit.CurrentLine(), 2);
  EXPECT_EQ(m_edit.CaretIndex(), 1);
  EXPECT_EQ(m_edit.Height(), h0 + 2 * pitch);
  EXPECT_EQ(m_edit.FirstVisibleLine(), 0);

  // Room for 100 pixels: six lines need (5 + 2) * 14 + 2 = 100, which is not below the room.
  EXPECT_EQ(m_edit.InsertText(u"\r\n\r\n\r\n"), 0);
  EXPECT_EQ(m_edit.Height(), h0 + 4 * pitch);
  EXPECT_GT(m_edit.CurrentLine(), m_edit.FirstVisibleLine() + 0);
  int before = m_edit.Height();
  m_edit.OnKeyDown(kVkReturn, kModAlt);  // a typed line break grows regardless of the room
  EXPECT_EQ(m_edit.Height(), before + pitch);
  EXPECT_EQ(m_edit.InsertText(u""), 0);
}

TEST_F(EditTest, OpeningChecksTheFirstLineAndTheCaretFlag) {
  std::u16string longLine(5125, u'a');
  EXPECT_EQ(Open(longLine), -1);
  EXPECT_FALSE(m_edit.IsEditing());
  EXPECT_EQ(Open(u"short\r\n" + longLine), 0);
  EXPECT_EQ(m_edit.Line(1).size(), 5124u) << "later lines are cut";

  ASSERT_EQ(Open(u"abc\r\nd", 0, kEditCaretAtEnd), 0);
  EXPECT_EQ(m_edit.CaretIndex(), 3);
  EXPECT_EQ(m_edit.Left(), 12);
  EXPECT_EQ(m_edit.Top(), 21);
  EXPECT_EQ(m_edit.Width(), 197);
  ASSERT_EQ(Open(u"1", 0, kEditRightAligned), 0);
  EXPECT_EQ(m_edit.Left(), 10);
  EXPECT_EQ(m_edit.Width(), 195);
}

TEST_F(EditTest, CaretAndMousePlacement) {
  ASSERT_EQ(Open(u"ab日本\r\nxyz", kCellEditLimit, 0, 200, 30), 0);
  // Left-aligned: caret x = width of the text before it.
  m_edit.OnKeyDown(kVkEnd);
  EXPECT_EQ(m_edit.CaretRect().left, 12 + 6 + 6 + 12 + 12);
  EXPECT_EQ(m_edit.CaretRect().top, 21 + 2);
  EXPECT_EQ(m_edit.CaretRect().Height(), 12);
  EXPECT_EQ(m_edit.CompositionPoint().x, m_edit.CaretRect().left);
  m_edit.OnKeyDown(kVkHome);
  m_edit.OnKeyDown(kVkInsert);
  EXPECT_EQ(m_edit.CaretRect().Width(), 6) << "overwrite caret as wide as the character under it";
  m_edit.OnKeyDown(kVkRight);
  m_edit.OnKeyDown(kVkRight);
  EXPECT_EQ(m_edit.CaretRect().Width(), 12) << "overwrite caret as wide as the full-width character";
  m_edit.OnKeyDown(kVkInsert);

  // Mouse: the caret goes before the character whose right edge lies beyond x.
  struct Case {
    int x, y, line, index;
  } cases[] = {
      {12, 23, 0, 0}, {17, 23, 0, 0}, {18, 23, 0, 1}, {30, 23, 0, 2}, {41, 23, 0, 3}, {14, 36, 1, 0},
      {100, 36, 1, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(m_edit.OnMouseDown(c.x, c.y), 1) << c.x;
    m_edit.OnMouseUp();
    EXPECT_EQ(m_edit.CurrentLine(), c.line) << c.x << "," << c.y;
    EXPECT_EQ(m_edit.CaretIndex(), c.index) << c.x << "," << c.y;
  }
  EXPECT_EQ(m_edit.OnMouseDown(5, 23), 0) << "outside the editor";
  m_edit.OnMouseDown(12, 23);
  EXPECT_EQ(m_edit.OnMouseMove(30, 23), 1);
  m_edit.OnMouseUp();
  std::u16string sel;
  m_edit.GetSelText(&sel);
  EXPECT_EQ(sel, u"ab");
}

TEST_F(EditTest, RightAlignedCaretAndMouse) {
  ASSERT_EQ(Open(u"123", 0, kEditRightAligned | kEditCaretAtEnd, 100), 0);
  // width 95: the text ends at the right edge.
  EXPECT_EQ(m_edit.CaretRect().left, 10 + 95);
  m_edit.OnKeyDown(kVkHome);
  EXPECT_EQ(m_edit.CaretRect().left, 10 + 95 - 18);
  m_edit.OnMouseDown(10 + 95 - 2, 23);  // beyond the middle of "3"
  EXPECT_EQ(m_edit.CaretIndex(), 3);
  m_edit.OnMouseDown(10 + 95 - 5, 23);  // before the middle of "3"
  EXPECT_EQ(m_edit.CaretIndex(), 2);
}

TEST_F(EditTest, NeededHeight) {
  ASSERT_EQ(Open(u"a"), 0);
  EXPECT_EQ(m_edit.GetNeededHeight(), m_edit.Height() + 2);
  EditOpen o;
  o.left = 0;
  o.top = 0;
  o.width = 100;
  o.height = 30;
  o.maxWidth = 100;
  o.maxHeight = 200;
  o.text = u"a\r\nb\r\nc";
  o.zoom = 150;
  ASSERT_EQ(m_edit.BeginEdit(o), 0);
  EXPECT_EQ(m_edit.GetNeededHeight(), (12 + 2) * 3 * 150 / 100 + 2);
}

TEST_F(EditTest, LongLinesScrollToKeepTheCaretVisible) {
  ASSERT_EQ(Open(u""), 0);
  Type(std::u16string(100, u'a'));  // 600 pixels in a room of 400
  EXPECT_GT(m_edit.HScroll(), 0);
  EXPECT_LE(m_edit.CaretRect().right, m_edit.Left() + 400);
  m_edit.OnKeyDown(kVkHome);
  EXPECT_EQ(m_edit.HScroll(), 0);
  EXPECT_EQ(m_edit.Width(), 400) << "widened up to the room";
}
