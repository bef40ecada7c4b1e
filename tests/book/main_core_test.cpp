// The start form's registry: names of new books and sheets, the sheet and book tables, removing
// sheets with their printer settings, closing books and choosing a slot's book.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/db.h"
#include "core/global.h"
#include "core/line.h"
#include "book/main_core.h"
#include "platform/base/prompt.h"

namespace {

// GetData returns the raw bytes of one line of the book's sheet list, read here as a SheetInfo
// record, so the line at that position must have been stored as one; the tests do that through
// NewBook and SetLine.
SheetInfo* Sheet(BookInfo* b, int position) {
  return reinterpret_cast<SheetInfo*>(b->sheets->GetData(position));
}

// Each test gets a fresh prompt, global and core. Members are built in declaration order, so
// global exists before core takes its address. The prompt is built first and destroyed last, and
// tests read its Requests() to see which messages the core showed.
class MainCoreTest : public ::testing::Test {
 protected:
  plat::ScriptedPrompt prompt;
  CMyGlobal global;
  CMyMainCore core{&global};
};

// Sheet names come from a count of every sheet ever made, so deleting Sheet2 does not free its
// number and the second book's first sheet is Sheet3. Book names count the same way.
TEST_F(MainCoreTest, FirstBookAndSheetNamesCountEverySheetEverMade) {
  int book = core.NewBook();
  ASSERT_EQ(book, 0);
  EXPECT_EQ(std::u16string(core.GetBook(0)->name), u"Book1");
  EXPECT_EQ(std::u16string(Sheet(core.GetBook(0), 0)->name), u"Sheet1");
  int added = core.CreateSheetDB(nullptr);
  EXPECT_EQ(std::u16string(core.GetSheetDB(added)->GetName()), u"Sheet2");
  core.DeleteSheetDB(added);
  EXPECT_EQ(core.GetSheetDB(added), nullptr);
  int next = core.NewBook();
  EXPECT_EQ(std::u16string(core.GetBook(next)->name), u"Book2");
  EXPECT_EQ(std::u16string(Sheet(core.GetBook(next), 0)->name), u"Sheet3");
  // -1 and GetSheetCount() lie just outside the valid indices 0 to count-1, and both give null
  // instead of failing.
  EXPECT_EQ(core.GetSheetDB(-1), nullptr);
  EXPECT_EQ(core.GetSheetDB(core.GetSheetCount()), nullptr);
  EXPECT_TRUE(prompt.Requests().empty());
}

// A book opened from a .kav file is named after its file: the extension is matched whatever its
// case, and the name stops at the first dot ("a.b.KAV" gives "a"). Its name still counts after it
// is closed, so the next new book is Book3. A .txt list gets a generated name and an empty path.
TEST_F(MainCoreTest, BookNumbersSkipNamesOfClosedAndOpenedBooks) {
  core.NewBook();                               // Book1
  int opened = core.CreateBook(u"/x/Book2.kav");  // named after its file
  EXPECT_EQ(std::u16string(core.GetBook(opened)->path), u"/x/Book2.kav");
  core.CloseBook(opened);
  int next = core.NewBook();
  EXPECT_EQ(std::u16string(core.GetBook(next)->name), u"Book3");
  int other = core.CreateBook(u"/x/a.b.KAV");
  EXPECT_EQ(std::u16string(core.GetBook(other)->name), u"a");
  int text = core.CreateBook(u"/x/list.txt");  // read as a book but never keeps the path
  EXPECT_EQ(std::u16string(core.GetBook(text)->name), u"Book4");
  EXPECT_EQ(core.GetBook(text)->path[0], 0);
  // Closed books keep their record: five records, four open. A closed book's GetBook gives null.
  EXPECT_EQ(core.GetBookCount(), 5);
  EXPECT_EQ(core.GetOpenBookCount(), 4);
  EXPECT_FALSE(core.IsBookOpen(opened));
  EXPECT_EQ(core.GetBook(opened), nullptr);
}

// MakeSheetName drops blanks, slashes and colons. With nothing left and number 0 it gives "Sheet";
// a nonzero number is appended as "(n)". The sheet names 'data' and 'DATA' count as the same name,
// so the second one is numbered.
TEST_F(MainCoreTest, SheetNamesFromASourceText) {
  struct Case {
    const char16_t* source;
    int number;
    const char16_t* expected;
  } cases[] = {
      {u"a b/c(1)", 0, u"abc(1)"},
      {u" /:", 0, u"Sheet"},
      {u" /:", 1, u"(1)"},
      {u"売上", 2, u"売上(2)"},
  };
  for (const Case& c : cases) {
    char16_t out[70];
    CMyMainCore::MakeSheetName(c.source, c.number, 60, out);
    // Only the first UTF-16 unit, narrowed to char, goes into the failure message, which is enough
    // to tell the cases apart.
    EXPECT_EQ(std::u16string(out), c.expected) << std::string(c.source, c.source + 1);
  }
  int a = core.CreateSheetDB(u"data");
  int b = core.CreateSheetDB(u"DATA");
  EXPECT_EQ(std::u16string(core.GetSheetDB(a)->GetName()), u"data");
  EXPECT_EQ(std::u16string(core.GetSheetDB(b)->GetName()), u"DATA(1)");
}

// Eight printer strings are set, and three sheets take printer numbers 1 to 3. Removing the sheet
// at position 1 returns the 2 sheets left. It drops two printer strings (8 to 6), and the sheet
// that had printer 3 now has 2. A position past the end removes nothing and returns 0.
TEST_F(MainCoreTest, RemovingASheetDropsItsPrinterPairAndRenumbersTheRest) {
  int book = core.NewBook();
  BookInfo* b = core.GetBook(book);
  for (int i = 0; i < 8; ++i) {
    char16_t item[2] = {char16_t(u'a' + i), 0};
    b->printers->SetString(i, item);
  }
  for (int n = 1; n <= 3; ++n) {
    // NewBook already made the first sheet, so only the second and third are created. All three
    // lines are then rewritten with fresh records that carry their printer numbers.
    int index = n == 1 ? Sheet(b, 0)->sheetIndex : core.CreateSheetDB(nullptr);
    SheetInfo info;
    CMyMainCore::InitSheetInfo(index, u"s", &info);
    info.print.printerNo = n;
    b->sheets->SetLine(n - 1, &info, sizeof info);
  }
  int removedIndex = Sheet(b, 1)->sheetIndex;
  EXPECT_EQ(core.RemoveSheet(b, b->sheets, 1), 2);
  EXPECT_EQ(core.GetSheetDB(removedIndex), nullptr);
  EXPECT_EQ(Sheet(b, 0)->print.printerNo, 1);
  EXPECT_EQ(Sheet(b, 1)->print.printerNo, 2);
  ASSERT_EQ(b->printers->GetCount(), 6);
  EXPECT_EQ(std::u16string(b->printers->GetString(4)), u"g");
  EXPECT_EQ(core.RemoveSheet(b, b->sheets, 5), 0);
}

// CloseBookRecord frees the book's sheets and clears a copy source that pointed at one of them. A
// second call returns -1. CloseBook still succeeds on that record, but fails for a book number
// that was never made.
TEST_F(MainCoreTest, ClosingABookFreesItsSheetsAndKeepsTheRecord) {
  int book = core.NewBook();
  int index = Sheet(core.GetBook(book), 0)->sheetIndex;
  core.SetCopySource(core.GetSheetDB(index));
  EXPECT_EQ(core.CloseBookRecord(book), 0);
  EXPECT_EQ(core.GetSheetDB(index), nullptr);
  EXPECT_EQ(core.GetCopySource(), nullptr);  // never left pointing at a deleted sheet
  EXPECT_EQ(core.CloseBookRecord(book), -1);
  EXPECT_EQ(core.CloseBook(book), 0);
  EXPECT_EQ(core.CloseBook(7), -1);
  EXPECT_EQ(core.GetBookCount(), 1);
}

// The record is filled with 0x55 bytes first, so any field InitSheetInfo does not set keeps that
// pattern and fails its check.
TEST_F(MainCoreTest, InitSheetInfoDefaults) {
  // Every byte set, so that a field the call leaves alone shows.
  SheetInfo info;
  unsigned char junk[sizeof info];
  std::memset(junk, 0x55, sizeof junk);
  std::memcpy(&info, junk, sizeof info);
  CMyMainCore::InitSheetInfo(4, u"Sheet9", &info);
  EXPECT_EQ(info.sheetIndex, 4);
  EXPECT_EQ(info.zoom, 100);
  EXPECT_EQ(info.overflow, 1);
  EXPECT_EQ(info.bandColor, 0xF0FFF0);
  EXPECT_EQ(info.view[kViewRowHeaderWidth], 0);
  EXPECT_EQ(info.print.margins[3], 1000);
  EXPECT_EQ(info.print.footerHeight, 650);
  EXPECT_EQ(info.print.repeatFirst, -1);
  EXPECT_EQ(info.print.further48, -1);
  EXPECT_EQ(info.print.font.lfCharSet, 128);
  EXPECT_EQ(info.print.font.lfPitchAndFamily, 0x31);
  EXPECT_EQ(std::u16string(info.print.font.lfFaceName), u"ＭＳ ゴシック");
  EXPECT_EQ(info.print.header[2][0], 0);
  EXPECT_EQ(info.objects, nullptr);
}

// With slots 0 and 1 holding books a and b, slot 0 is given c, the one book no slot holds. Asking
// for slot 5 fails with one message. Once c is closed, no unused book is left and a different
// message is shown.
TEST_F(MainCoreTest, SlotsPathsAndOpenChecks) {
  int a = core.NewBook();
  int b = core.NewBook();
  int c = core.NewBook();
  global.SetFormBookNo(0, a);
  global.SetFormBookNo(1, b);
  EXPECT_EQ(core.ChooseBookForSlot(0, -1), c);
  EXPECT_EQ(core.ChooseBookForSlot(5, a), -1);
  ASSERT_EQ(prompt.Requests().size(), 1u);
  EXPECT_EQ(prompt.Requests()[0].text, u"それ以上ブックを開くことはできません。");
  core.CloseBook(c);
  EXPECT_EQ(core.ChooseBookForSlot(1, -1), -1);
  EXPECT_EQ(prompt.Requests().back().text, u"未使用のブック番号がありません。");

  // The argument after "-D" is taken; the earlier path, the 257-character argument and the later
  // path are not.
  core.TakeOpenPath({u"first.kav", u"-D", u"second.kav", std::u16string(257, u'x'), u"third.kav"});
  EXPECT_EQ(std::u16string(core.GetOpenPath()), u"second.kav");
  core.ClearOpenPath();
  EXPECT_EQ(core.GetOpenPath()[0], 0);

  // The open check compares paths without regard to case. An empty path counts as not open, and so
  // does a path whose book was closed.
  int opened = core.CreateBook(u"/d/Sales.kav");
  EXPECT_FALSE(core.IsFileNotOpen(u"/D/sales.KAV"));
  EXPECT_TRUE(core.IsFileNotOpen(u""));
  core.CloseBook(opened);
  EXPECT_TRUE(core.IsFileNotOpen(u"/d/Sales.kav"));
}

}  // namespace
