// The macro source editor without a window: loading and saving byte for byte, the edits and their
// undo, the keys and the mouse, and the keyword colouring as drawn.
#include "macrotool/prg_edit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gridview/fixed_metrics.h"
#include "core/file_test_util.h"
#include "macrotool_core/temp_dir.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

namespace {

using Lines = std::vector<std::u16string>;


class PrgEditTest : public ::testing::Test {
 protected:
  // An editor 600 x 160 (10 lines of 16 pixels) holding text, written to a UTF-8 file and loaded.
  CMyPrgEdit& Open(const std::string& utf8, const std::u16string& colourList = u"none") {
    m_edit = std::make_unique<CMyPrgEdit>(&m_metrics, dir.Path("missing-colours.dat"));
    if (colourList != u"none") m_edit = std::make_unique<CMyPrgEdit>(&m_metrics, colourList);
    m_edit->Attach(nullptr, 800, 600);
    PrgFontRecord font;
    font.font.lfHeight = 14;
    m_edit->BeginEdit(0, 0, 603, 162, u"", font);
    path = dir.Write("src.ksc", utf8);
    EXPECT_EQ(m_edit->LoadFile(path, 2), 0);
    return *m_edit;
  }
  Lines All() const {
    Lines lines;
    for (int i = 0; i <= m_edit->GetLastLine(); ++i) lines.push_back(m_edit->Text(i));
    return lines;
  }
  void Type(std::u16string_view s) {
    for (char16_t c : s) m_edit->KeyPress(c);
  }
  std::string Saved() {
    EXPECT_EQ(m_edit->SaveFile(path, m_edit->GetMoziCode(), m_edit->HasBom()), 0);
    std::string bytes;
    plat::ReadWholeFile(path, bytes);
    return bytes;
  }

  TempDir dir;
  FixedMetrics m_metrics;
  plat::ScriptedPrompt prompt;
  std::unique_ptr<CMyPrgEdit> m_edit;
  std::u16string path;
};

TEST_F(PrgEditTest, LoadAndSaveKeepEveryByte) {
  const std::string long300(300, 'a');
  const std::string cases[] = {
      long300 + "\r\n",
      "one\r\ntwo\rthree\nfour",
      "ends with a line end\r\n",
      "",
  };
  for (const std::string& bytes : cases) {
    CMyPrgEdit& e = Open(bytes);
    EXPECT_EQ(Saved(), bytes) << bytes;
    EXPECT_FALSE(e.IsModified());
  }
  // A long line is cut after 250 units; the cut line has no line end.
  CMyPrgEdit& e = Open(long300 + "\r\n");
  EXPECT_EQ(All(), (Lines{std::u16string(250, u'a'), std::u16string(50, u'a') + u"\r\n", u""}));
  EXPECT_EQ(e.GetLineCount(), 2);
  EXPECT_EQ(e.FindSourceLine(2), 2);  // source line 2 begins after the first line end
  Open("one\r\ntwo\rthree\nfour");
  EXPECT_EQ(m_edit->GetLineCount(), 4);
  Open("");
  EXPECT_EQ(m_edit->GetLineCount(), 0);
}

TEST_F(PrgEditTest, ByteOrderMarkIsDetectedAndWrittenByTheFlag) {
  CMyPrgEdit& e = Open("\xEF\xBB\xBF" "abc\r\n");
  EXPECT_TRUE(e.HasBom());
  EXPECT_EQ(e.GetMoziCode(), 2);
  EXPECT_EQ(All(), (Lines{u"abc\r\n", u""}));
  ASSERT_EQ(e.SaveFile(path, 2, false), 0);
  std::string bytes;
  plat::ReadWholeFile(path, bytes);
  EXPECT_EQ(bytes, "abc\r\n");
  ASSERT_EQ(e.SaveFile(path, 0, true), 0);
  plat::ReadWholeFile(path, bytes);
  EXPECT_EQ(bytes, "\xFF\xFE" + filetest::Utf16Bytes(u"abc\r\n"));
  // A folder cannot be written over: reported, the text stays modified-free but unsaved.
  prompt.ClearRequests();
  EXPECT_EQ(e.SaveFile(dir.Path(""), 2, false), -1);
  ASSERT_EQ(prompt.Requests().size(), 1u);
  EXPECT_EQ(prompt.Requests()[0].text, u"書き込みに失敗しました。");
  EXPECT_EQ(e.LoadFile(dir.Path("none.ksc"), 2), -1);
}

// Sources are read in pieces of the file layer: what no character is becomes a space (UTF-8) or
// "?" (Shift-JIS control characters); a cut-off end is read as far as it goes; lines of a long
// file come out whole whichever piece their parts arrived in.
TEST_F(PrgEditTest, DamagedAndLongSourcesAreReadPieceByPiece) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string bytes;
    int code;
    Lines lines;
  } cases[] = {
      {"UTF-8 bytes that start no character", "\xEF\xBB\xBF" "a\xFF" "b\x00" "c\r\n"s, 2, {u"a b c\r\n", u""}},
      {"UTF-8 cut inside a character", "ab\xE8\xA1"s, 2, {u"ab\uFFFD\uFFFD"}},
      {"Shift-JIS control characters", "\x95\x5C\x01" "x\x00" "y\r\n"s, 10, {u"表?x?y\r\n", u""}},
      {"UTF-16 with an odd byte at the end", "\xFF\xFE" + filetest::Utf16Bytes(u"ab") + "c", 2, {u"ab\uFFFD"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMyPrgEdit& e = Open("");
    path = dir.Write("damaged.ksc", c.bytes);
    prompt.ClearRequests();
    ASSERT_EQ(e.LoadFile(path, c.code), 0);
    EXPECT_EQ(All(), c.lines);
    EXPECT_TRUE(prompt.Requests().empty());
  }

  // Several pieces: CR LF pairs and characters of three bytes at every offset of the pieces.
  std::string longSource;
  Lines expected;
  for (int i = 0; i < 400; ++i) {
    const std::string line = std::string(size_t(i % 7), 'x') + "表" + std::to_string(i);
    longSource += line + "\r\n";
    expected.push_back(plat::FromUtf8(line) + u"\r\n");
  }
  expected.push_back(u"");
  Open(longSource);
  EXPECT_EQ(All(), expected);
  EXPECT_EQ(Saved(), longSource);

  // Big-endian UTF-16 is read whole, not in pieces, and saved back in its own code.
  CMyPrgEdit& e = Open("keep\r\n");
  prompt.ClearRequests();
  const std::string be = "\xFE\xFF\x00" "a\x30\x42\x00\r\x00\n\x00" "c"s;
  path = dir.Write("be.ksc", be);
  EXPECT_EQ(e.LoadFile(path, 2), 0);
  EXPECT_TRUE(prompt.Requests().empty());
  EXPECT_EQ(All(), (Lines{u"aあ\r\n", u"c"}));
  EXPECT_EQ(Saved(), be);
  // A file that opens but cannot be read says so and keeps what was read (nothing).
  prompt.ClearRequests();
  EXPECT_EQ(e.LoadFile(u"/proc/self/mem", 2), 0);
  ASSERT_EQ(prompt.Requests().size(), 1u);
  EXPECT_EQ(prompt.Requests()[0].text, u"読み込みに失敗しました。");
  EXPECT_EQ(e.GetLineCount(), 0);
}

TEST_F(PrgEditTest, ReturnKeepsTheIndentation) {
  CMyPrgEdit& e = Open("  if x");
  e.MoveCaret(0, 4, false);
  e.KeyDown(prgkey::Return, 0);
  EXPECT_EQ(All(), (Lines{u"  if\r\n", u"   x"}));
  EXPECT_EQ(e.GetCurrentLine(), 1);
  EXPECT_EQ(e.GetCaretColumn(), 2);
  EXPECT_EQ(e.Undo(), 0);
  EXPECT_EQ(All(), Lines{u"  if x"});
}

TEST_F(PrgEditTest, UnindentRemovesAtMostOneStop) {
  struct Case {
    const char* line;
    std::u16string after;
  };
  const Case cases[] = {
      {"      a\r\n", u"  a\r\n"},
      {"  \ta\r\n", u"a\r\n"},
      {"    \ta\r\n", u"\ta\r\n"},
      {"b\r\n", u"b\r\n"},
  };
  for (const Case& c : cases) {
    CMyPrgEdit& e = Open(c.line);
    e.KeyDown(prgkey::End, prgkey::kShift);
    e.KeyDown(prgkey::Tab, prgkey::kShift);
    EXPECT_EQ(e.Text(0), c.after) << c.line;
  }
  CMyPrgEdit& e = Open("a\r\nb\r\nc\r\n");
  e.KeyDown(prgkey::Down, prgkey::kShift);
  e.KeyDown(prgkey::Down, prgkey::kShift);
  e.KeyDown(prgkey::Tab, 0);  // the caret's line at column 0 is not indented
  EXPECT_EQ(All(), (Lines{u"\ta\r\n", u"\tb\r\n", u"c\r\n", u""}));
}

TEST_F(PrgEditTest, DeletingASelectionOverLinesUndoesExactly) {
  const std::string text = "line0\r\nline1\r\nline2\nline3\rline4\r\nline5\r\n";
  CMyPrgEdit& e = Open(text);
  const Lines before = All();
  e.MoveCaret(1, 2, false);
  for (int i = 0; i < 3; ++i) e.KeyDown(prgkey::Down, prgkey::kShift);
  e.KeyDown(prgkey::Right, prgkey::kShift);
  std::u16string copied;
  const int length = e.CopySelection(&copied);
  EXPECT_EQ(length, static_cast<int>(copied.size()));
  EXPECT_EQ(e.CopySelection(nullptr), length);
  EXPECT_EQ(copied, u"ne1\r\nline2\r\nline3\r\nlin");  // line ends of any kind copy as CR LF
  e.KeyDown(prgkey::Delete, 0);
  EXPECT_EQ(All(), (Lines{u"line0\r\n", u"lie4\r\n", u"line5\r\n", u""}));
  EXPECT_EQ(e.Undo(), 0);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(e.Undo(), 1);  // nothing left
}

TEST_F(PrgEditTest, PasteSeveralLinesAndUndoIt) {
  CMyPrgEdit& e = Open("XY\r\nZ");
  e.MoveCaret(0, 1, false);
  e.PasteText(u"p\r\nq\r\nr");
  EXPECT_EQ(All(), (Lines{u"Xp\r\n", u"q\r\n", u"rY\r\n", u"Z"}));
  EXPECT_EQ(e.GetCurrentLine(), 2);
  EXPECT_EQ(e.GetCaretColumn(), 1);
  EXPECT_EQ(e.GetTextLength(), 4 + 3 + 4 + 1 + 6);
  EXPECT_EQ(e.Undo(), 0);
  EXPECT_EQ(All(), (Lines{u"XY\r\n", u"Z"}));
}

TEST_F(PrgEditTest, TemplateLinesGoInFrontAndUndoAsOneStep) {
  CMyPrgEdit& e = Open("a\r\nb\r\n");
  ASSERT_EQ(e.InsertLines(1, {u"t1", u"t2"}), 0);
  e.SelectLines(1, 3);
  EXPECT_EQ(All(), (Lines{u"a\r\n", u"t1\r\n", u"t2\r\n", u"b\r\n", u""}));
  EXPECT_EQ(e.AnchorLine(), 1);
  EXPECT_EQ(e.GetCurrentLine(), 3);
  EXPECT_EQ(e.InsertLines(9, {u"x"}), -1);
  EXPECT_EQ(e.Undo(), 0);
  EXPECT_EQ(All(), (Lines{u"a\r\n", u"b\r\n", u""}));
}

TEST_F(PrgEditTest, OverwriteReplacesWholeCharacters) {
  const std::u16string pair = u"\U0001F600";
  CMyPrgEdit& e = Open("abc");
  e.KeyDown(prgkey::Insert, 0);
  Type(pair);
  EXPECT_EQ(e.Text(0), pair + u"bc");
  EXPECT_EQ(e.GetCaretColumn(), 2);
  e.KeyDown(prgkey::Home, 0);
  Type(u"z");
  EXPECT_EQ(e.Text(0), u"zbc");
  e.KeyDown(prgkey::End, 0);
  Type(u"d");  // at the end overwrite appends
  EXPECT_EQ(e.Text(0), u"zbcd");
}

TEST_F(PrgEditTest, UndoRingKeepsTenSteps) {
  CMyPrgEdit& e = Open("");
  for (int i = 0; i < 12; ++i) {
    Type(u"x");
    e.KeyDown(prgkey::Return, 0);
  }
  int undone = 0;
  while (e.Undo() != 1) ++undone;
  EXPECT_EQ(undone, 10);  // a line typed and broken is two steps: five of twelve are undone
  EXPECT_EQ(e.GetLineCount(), 7);
}

TEST_F(PrgEditTest, KeysMoveOverLinesAndKeepTheirSelection) {
  CMyPrgEdit& e = Open("ab\r\n\tc\r\nabcdefgh\r\n");
  // Right at the end of a line goes to the next one and keeps the Shift selection.
  e.KeyDown(prgkey::End, 0);
  e.KeyDown(prgkey::Left, prgkey::kShift);
  e.KeyDown(prgkey::Right, prgkey::kShift);
  e.KeyDown(prgkey::Right, prgkey::kShift);
  EXPECT_EQ(e.GetCurrentLine(), 1);
  EXPECT_EQ(e.GetCaretColumn(), 0);
  EXPECT_EQ(e.AnchorLine(), 0);
  EXPECT_EQ(e.AnchorColumn(), 2);
  // Up and Down keep the pixel position over a TAB (TAB stop 4 "W" = 24 pixels here).
  e.MoveCaret(2, 5, false);  // x 30
  e.KeyDown(prgkey::Up, 0);
  EXPECT_EQ(e.GetCaretColumn(), 2);  // after the TAB (24) and c (30)
  e.KeyDown(prgkey::Down, 0);
  EXPECT_EQ(e.GetCaretColumn(), 5);
  // A click below the last line lands on the last line; a click leaves no selection.
  EXPECT_EQ(e.OnMouseDown(5, 150), 1);
  e.OnMouseUp();
  EXPECT_EQ(e.GetCurrentLine(), 3);
  EXPECT_FALSE(e.HasSelection());
  // Dragging selects.
  e.OnMouseDown(1, 2);
  e.OnMouseMove(13, 18);
  e.OnMouseUp();
  EXPECT_TRUE(e.HasSelection());
  EXPECT_EQ(e.GetCurrentLine(), 1);
}

TEST_F(PrgEditTest, BackspaceJoiningLinesDropsASelectionBelow) {
  CMyPrgEdit& e = Open("a\r\nb\r\nc");
  e.MoveCaret(2, 0, false);
  e.KeyDown(prgkey::Up, prgkey::kShift);  // anchor on the last line
  e.KeyDown(prgkey::Back, 0);             // joins lines 0 and 1: the last line goes away
  EXPECT_EQ(All(), (Lines{u"ab\r\n", u"c"}));
  EXPECT_FALSE(e.HasSelection());
  EXPECT_EQ(e.CopySelection(nullptr), 0);
}

TEST_F(PrgEditTest, FontSizeKeysStayWithinTheirRange) {
  CMyPrgEdit& e = Open("a");
  for (int i = 0; i < 20; ++i) EXPECT_EQ(e.KeyDown(prgkey::Add, prgkey::kCtrl), 10);
  EXPECT_EQ(e.FontRecord().font.lfHeight, 30);
  for (int i = 0; i < 40; ++i) e.KeyDown(prgkey::Subtract, prgkey::kCtrl);
  EXPECT_EQ(e.FontRecord().font.lfHeight, 5);
  // Ctrl with another key does nothing.
  EXPECT_EQ(e.KeyDown(prgkey::Delete, prgkey::kCtrl), 1);
  EXPECT_EQ(e.Text(0), u"a");
}

// Records the texts a paint draws with their colours.
class TextLog : public plat::CanvasRecorder {
 public:
  void OnText(int x, int, std::u16string_view text, const plat::Rect*, plat::ColorRef colour) override {
    items.push_back({x, std::u16string(text), colour});
  }
  struct Item {
    int x;
    std::u16string text;
    plat::ColorRef colour;
  };
  std::vector<Item> items;
};

TEST_F(PrgEditTest, KeywordsAndCommentsAreColoured) {
  const std::u16string list = std::u16string(u"if\t1\r\nthen\t4\r\n") + std::u16string(29, u'k') + u"\t2\r\n" +
                              std::u16string(30, u'm') + u"\t2\r\n" + std::u16string(60, u'z') + u"\r\nlate\t3\r\n";
  dir.Write("colours.dat", filetest::Utf16Bytes(list));
  CMyPrgEdit& e = Open("", dir.Path("colours.dat"));
  ASSERT_EQ(e.ColourList().size(), 5u);  // entry 0 and four read before the long line
  QImage image = plat::MakeBackBuffer(600, 40);
  auto draw = [&](std::u16string_view line) {
    plat::Canvas c(image);
    TextLog log;
    c.SetRecorder(&log);
    e.DrawColoredText(c, 0, line);
    return log.items;
  };
  auto items = draw(u"if a then b iff If if_x late // if x");
  std::vector<std::pair<std::u16string, plat::ColorRef>> seen;
  for (const auto& i : items) seen.push_back({i.text, i.colour});
  const std::vector<std::pair<std::u16string, plat::ColorRef>> expected = {
      {u"if", 0xB40000}, {u"if", 0xB40000}, {u" a ", 0}, {u"then", 0x0000FF}, {u"then", 0x0000FF},
      {u" b iff If if_x late ", 0}, {u"// if x", CMyPrgEdit::kCommentColour}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(items[1].x, items[0].x + 1);  // bold: drawn again one pixel to the right
  auto limits = draw(std::u16string(29, u'k') + u" " + std::u16string(30, u'm'));
  ASSERT_EQ(limits.size(), 3u);
  EXPECT_EQ(limits[0].colour, 0xFF0000u);
  EXPECT_EQ(limits[2].colour, 0u);
  // A TAB moves the text to the next stop of four "W" widths.
  auto tabbed = draw(u"a\tb");
  ASSERT_EQ(tabbed.size(), 2u);
  EXPECT_EQ(tabbed[1].x, 24);
}

TEST_F(PrgEditTest, DoubleClickHighlightsTheWordUntilTheSelectionGoes) {
  CMyPrgEdit& e = Open("abc = abc + 1\r\n");
  e.OnMouseDown(8, 2);
  e.OnMouseUp();
  e.OnDoubleClick();
  e.OnMouseDown(8, 2);  // the press of the double click leaves the word selected
  e.OnMouseUp();
  EXPECT_EQ(e.ColourList()[0].word, u"abc");
  EXPECT_EQ(e.AnchorColumn(), 0);
  EXPECT_EQ(e.GetCaretColumn(), 3);
  e.OnMouseDown(50, 2);
  e.OnMouseUp();
  EXPECT_TRUE(e.ColourList()[0].word.empty());
}

}  // namespace
