// Right-to-left cells printed to a PDF file in a sheet whose face has none of their letters: a
// fallback face draws the letters and the sheet's face the spaces and brackets between them. The
// cell reads back as its letters, the Japanese cell beside it exactly as printed, with pdftotext
// and with a reader that ignores actual text, and the pages are drawn as in Qt's own file.
#include <gtest/gtest.h>

#include <QChar>
#include <algorithm>
#include <string>
#include <vector>

#include "obj_test_util.h"
#include "pdf_print_util.h"
#include "platform/base/text.h"
#include "test_child.h"

namespace {

const std::u16string kJapanese = u"𠮷野家 長谷川";

// The letters of the lines, sorted: a reader gives a right-to-left run from either end, and one
// that ignores actual text may break a line of two directions into several.
std::u16string Letters(const std::vector<std::u16string>& lines) {
  std::u16string letters;
  for (const std::u16string& line : lines)
    for (char16_t u : line)
      if (QChar(u).isLetter()) letters += u;
  std::sort(letters.begin(), letters.end());
  return letters;
}

// Expects the Japanese cell read exactly on a line of its own, and the letters of the rest to be
// the right-to-left cell's (an Arabic letter read as the form it was drawn with is another).
void ExpectReads(const std::vector<std::u16string>& read, const std::u16string& cell, const char* reader) {
  std::vector<std::u16string> rest;
  std::string all;
  bool japanese = false;
  for (const std::u16string& line : read) {
    all += plat::ToUtf8(line) + "\n";
    if (line == kJapanese) {
      japanese = true;
    } else {
      rest.push_back(line);
    }
  }
  EXPECT_TRUE(japanese) << reader << " read:\n" << all;
  EXPECT_EQ(plat::ToUtf8(Letters(rest)), plat::ToUtf8(Letters({cell}))) << reader << " read:\n" << all;
}

struct Cell {
  const char* name;
  std::u16string text;
};

const Cell kCells[] = {
    {"Hebrew", u"ירושלים (עיר)"},
    // Drawn with the glyphs of the letters' joined forms.
    {"Arabic", u"مرحبا بالعالم"},
    {"LatinArabicAndHebrew", u"Doha الدوحة (قطر) and ירושלים 2026"},
};

// Printed in a process of its own under a Japanese locale, in a face the sheet names that is not
// installed, so that the system's faces draw it.
TEST(PdfPrintRightToLeftTest, ARightToLeftCellReadsAsItsLettersBesideAJapaneseOne) {
  if (testchild::Role() == "locale") {
    const pdfprint::Style style{u"ＭＳ ゴシック"};
    for (const Cell& cell : kCells) {
      SCOPED_TRACE(cell.name);
      const std::vector<std::u16string> lines = {cell.text, kJapanese};
      const std::u16string pdf = objtest::MakeTempDir() + u"rtl.pdf";
      pdfprint::PrintLines(pdf, lines, style);
      ExpectReads(pdfprint::LinesReadInOrder(pdf), cell.text, "pdftotext");
      ExpectReads(pdfprint::LinesReadByMaps(pdf), cell.text, "pdf2txt");
      pdfprint::ExpectSoundFile(pdf, lines, style, 400 * 1024);
    }
    testchild::Exit(!::testing::Test::HasFailure());
  }
  const std::map<std::string, std::string> environment = pdfprint::LocaleEnvironment("ja_JP");
  ASSERT_FALSE(environment.empty());
  EXPECT_TRUE(testchild::PassesInFreshProcess("locale", {}, 120, environment));
}

}  // namespace
