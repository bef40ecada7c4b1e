#include "objects/print.h"

#include <gtest/gtest.h>

#include "core/line.h"
#include "objects/print_blocks.h"
#include "objects/printer_choice.h"
#include "platform/base/prompt.h"

using prnblock::Block;

namespace {

Block ModeBlock(int code, int orientation, int width = 0, int length = 0, size_t size = prnblock::kModeBytes) {
  Block b(size, 0xAB);  // bytes the program does not know stay as they were
  std::fill(b.begin(), b.begin() + prnblock::kModeBytes, 0);
  prnblock::Mode m;
  m.deviceName = u"Office";
  m.paperCode = code, m.orientation = orientation, m.paperWidth = width, m.paperLength = length, m.copies = 2;
  prnblock::WriteMode(&b, m);
  return b;
}

// A printer list holding settings of the given blocks (items 0 and 1 empty).
void Store(CMyLine& list, int n, const Block& mode, const Block& names) {
  list.SetLine(2 * n, mode.data(), int(mode.size()));
  list.SetLine(2 * n + 1, names.empty() ? nullptr : names.data(), int(names.size()));
}

Block Item(const CMyLine& list, int i) {
  const uint8_t* d = list.GetData(i);
  return d ? Block(d, d + list.GetLineLen(i)) : Block();
}

TEST(PrintBlocks, ModeAndNamesReadBackAndKeepPrivateBytes) {
  Block b = ModeBlock(256, 2, 1000, 1480, 260);
  ASSERT_EQ(b.size(), 260u);
  prnblock::Mode m;
  ASSERT_TRUE(prnblock::ReadMode(b, &m));
  EXPECT_EQ(m.deviceName, u"Office");
  EXPECT_EQ(m.paperCode, 256);
  EXPECT_EQ(m.orientation, 2);
  EXPECT_EQ(m.paperWidth, 1000);
  EXPECT_EQ(m.paperLength, 1480);
  EXPECT_EQ(m.copies, 2);
  EXPECT_EQ(m.source, 0);  // no source written: the printer's own choice
  EXPECT_EQ(b[230], 0xAB);  // the private part
  // The paper source (manual feed) goes to its usual field and back.
  m.source = prnchoice::SourceCode(QPrinter::Manual);
  prnblock::WriteMode(&b, m);
  EXPECT_EQ(b[88], 4);
  prnblock::Mode fed;
  ASSERT_TRUE(prnblock::ReadMode(b, &fed));
  EXPECT_EQ(prnchoice::SourceOf(fed.source), QPrinter::Manual);
  EXPECT_EQ(prnchoice::SourceOf(99), QPrinter::Auto);
  // The device and form names end inside their 32 characters, as a book reader demands.
  EXPECT_EQ(b[62] | b[63], 0);
  EXPECT_EQ(b[102 + 62] | b[102 + 63], 0);
  EXPECT_FALSE(prnblock::ReadMode(Block(219, 0), &m));

  // A device name longer than the block's 31 characters is cut there.
  prnblock::Mode longName;
  longName.deviceName = std::u16string(40, u'p');
  Block cut;
  prnblock::WriteMode(&cut, longName);
  ASSERT_TRUE(prnblock::ReadMode(cut, &m));
  EXPECT_EQ(m.deviceName, std::u16string(31, u'p'));

  prnblock::Names names;
  ASSERT_EQ(prnblock::ReadNames(prnblock::MakeNames({u"drv", u"Office", u"lpt"}), &names), 0);
  EXPECT_EQ(names.driver, u"drv");
  EXPECT_EQ(names.device, u"Office");
  EXPECT_EQ(names.port, u"lpt");
}

TEST(PrintBlocks, BrokenAndTooLongNames) {
  prnblock::Names names{u"keep", u"keep", u"keep"};
  struct Case {
    const char* what;
    Block block;
    int want;
  } cases[] = {
      {"empty", {}, -1},
      {"short", Block(6, 0), -1},
      {"offset outside", Block{50, 0, 4, 0, 5, 0, 0, 0, 0, 0, 0, 0}, -1},
      {"unterminated", Block{4, 0, 4, 0, 4, 0, 0, 0, 'a', 0, 'b', 0}, -1},
      {"driver of 61", prnblock::MakeNames({std::u16string(61, u'd'), u"x", u""}), -2},
      {"device of 61", prnblock::MakeNames({u"d", std::u16string(61, u'x'), u""}), -2},
      {"port of 301", prnblock::MakeNames({u"d", u"x", std::u16string(301, u'p')}), -2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(prnblock::ReadNames(c.block, &names), c.want) << c.what;
    EXPECT_EQ(names.device, u"keep") << c.what;
  }
  EXPECT_EQ(prnblock::ReadNames(prnblock::MakeNames({std::u16string(60, u'd'), std::u16string(60, u'x'),
                                                     std::u16string(300, u'p')}),
                                &names),
            0);
}

TEST(PrintBlocks, PaperNames) {
  EXPECT_EQ(prnblock::PaperName(9), u"A4シート(210×297mm)");
  EXPECT_EQ(prnblock::PaperName(43), u"はがき");
  EXPECT_EQ(prnblock::PaperName(126), u"封筒　洋形６号");
  EXPECT_EQ(prnblock::PaperName(257), u"B3(拡大縮小)");
  EXPECT_EQ(prnblock::PaperName(7), u"その他用紙(#7)");
}

TEST(CMyPrint, PaperSizes) {
  struct Case {
    int code, orientation, width, length;
    int wantW, wantH;
  } cases[] = {
      {9, 1, 0, 0, 21000, 29700},   {9, 2, 0, 0, 29700, 21000},  {8, 1, 0, 0, 29700, 42000},
      {13, 1, 0, 0, 18200, 25700},  {11, 1, 0, 0, 14800, 21000}, {11, 2, 0, 0, 21000, 14800},
      {256, 1, 1004, 1496, 10000, 15000},  // user paper, rounded to whole millimetres
      {256, 1, 32767, 32767, 100000, 100000},  // a crafted user paper is bounded to 1 m a side
  };
  plat::ScriptedPrompt prompt;
  CMyLine list(256);
  for (const Case& c : cases) {
    Store(list, 1, ModeBlock(c.code, c.orientation, c.width, c.length), prnblock::MakeNames({u"d", u"Office", u""}));
    CMyPrint p(nullptr);
    ASSERT_EQ(p.LoadFromList(1, &list), 0);
    int w = 0, h = 0;
    p.GetPaperSize(&w, &h);
    EXPECT_EQ(w, c.wantW) << c.code << "/" << c.orientation;
    EXPECT_EQ(h, c.wantH) << c.code << "/" << c.orientation;
  }
  CMyPrint none(nullptr);
  int w = 0, h = 0;
  none.GetPaperSize(&w, &h);
  EXPECT_EQ(w, 21000);
  EXPECT_EQ(h, 29700);
}

TEST(CMyPrint, SettingsGoToTheBooksListAndBack) {
  plat::ScriptedPrompt prompt;
  CMyLine book(256), source(256);
  Block mode = ModeBlock(9, 2, 0, 0, 300);
  Block names = prnblock::MakeNames({u"drv", u"Office", u""});
  Store(source, 1, mode, names);
  CMyPrint p(nullptr);
  EXPECT_EQ(p.LoadFromList(0, &source), -1);
  EXPECT_EQ(p.LoadFromList(2, &source), -2);
  EXPECT_EQ(p.SaveToList(0, &book), 0);  // nothing loaded yet
  ASSERT_EQ(p.LoadFromList(1, &source), 0);
  EXPECT_EQ(p.DeviceName(), u"Office");

  // A sheet without a setting gets the next pair: setting 1 in an empty list, items 2 and 3.
  EXPECT_EQ(p.SaveToList(0, &book), 1);
  EXPECT_EQ(book.GetCount(), 4);
  EXPECT_EQ(Item(book, 2), mode);  // the whole block, private bytes included
  EXPECT_EQ(Item(book, 3), names);
  EXPECT_EQ(p.SaveToList(0, &book), 2);
  EXPECT_EQ(book.GetCount(), 6);
  EXPECT_EQ(p.SaveToList(1, &book), 1);  // a numbered setting is stored in place
  EXPECT_EQ(book.GetCount(), 6);

  // A full book list takes no new setting (the book file could not hold it).
  CMyLine full(256);
  for (int n = 1; n <= 100; ++n) Store(full, n, mode, names);
  EXPECT_EQ(p.SaveToList(100, &full), 100);
  EXPECT_EQ(p.SaveToList(0, &full), 0);
  EXPECT_EQ(full.GetCount(), 202);
}

TEST(CMyPrint, LongNamesWarnOnceAndAreStoredEmpty) {
  plat::ScriptedPrompt prompt;
  CMyLine list(256), book(256);
  Store(list, 1, ModeBlock(9, 1), prnblock::MakeNames({u"drv", u"Office", u""}));
  Store(list, 2, ModeBlock(8, 1), prnblock::MakeNames({u"drv", std::u16string(70, u'x'), u""}));
  Store(list, 3, ModeBlock(13, 1), {});
  CMyPrint p(nullptr);
  ASSERT_EQ(p.LoadFromList(1, &list), 0);
  ASSERT_EQ(p.LoadFromList(2, &list), 0);
  ASSERT_EQ(prompt.Requests().size(), 1u);
  EXPECT_EQ(prompt.Requests()[0].text, u"ドライバ名等が長いため名称は保持しません。");
  EXPECT_EQ(p.DeviceName(), u"Office");  // the names before stay
  int w = 0, h = 0;
  p.GetPaperSize(&w, &h);
  EXPECT_EQ(w, 29700);  // the setting works by its mode block
  EXPECT_EQ(p.SaveToList(0, &book), 1);
  EXPECT_EQ(book.GetLineLen(3), 0);
  EXPECT_EQ(book.GetLineLen(2), prnblock::kModeBytes);

  // An empty names item keeps the names and stores nothing (no names to store).
  ASSERT_EQ(p.LoadFromList(3, &list), 0);
  EXPECT_EQ(p.DeviceName(), u"Office");
  EXPECT_EQ(p.SaveToList(0, &book), 0);
}

TEST(CMyPrint, StartDocWithoutPrinterSaysSo) {
  plat::ScriptedPrompt prompt;
  CMyPrint p(nullptr);
  EXPECT_EQ(p.StartDoc(u"x"), 0);
  ASSERT_EQ(prompt.Requests().size(), 1u);
  EXPECT_EQ(prompt.Requests()[0].text, u"HDCが取得されてません。");
  EXPECT_EQ(prompt.Requests()[0].caption, u"Print");
  p.StartPage();
  EXPECT_EQ(p.PageCanvas(), nullptr);
  p.EndPage();
  p.EndDoc();
}

}  // namespace
