// A sheet whose face draws only fullwidth characters (names, addresses) reads back as printed:
// the glyphs drawn, and the face's glyph 0, are then all one width, and Qt lists no widths for
// the font, in each kind of face the sheets name.
#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "obj_test_util.h"
#include "pdf_print_util.h"

namespace {

using pdfprint::Face;
using pdfprint::Style;

// Supplementary ideographs Qt's own map leaves unnamed, ideographs it names after their radicals,
// kana and ideographic spaces.
const std::vector<std::u16string> kLines = {u"𠮷野家", u"長谷川　西村", u"日本　行く", u"𩸽の塩焼き"};

class PdfPrintOneWidthTest : public ::testing::TestWithParam<Face> {};

TEST_P(PdfPrintOneWidthTest, ASheetOfFullwidthTextOnlyReadsBackAsPrinted) {
  const Style style{GetParam().face};
  const std::u16string folder = objtest::MakeTempDir();
  // The case shows what it names: Qt's own file lists no widths for the font.
  const std::u16string own = folder + u"qt.pdf";
  pdfprint::PrintLines(own, kLines, style, false);
  const auto qtFonts = pdfprint::Fonts(own);
  ASSERT_EQ(qtFonts.count(GetParam().font), 1u) << GetParam().font;
  EXPECT_FALSE(qtFonts.at(GetParam().font).listsWidths);

  const std::u16string pdf = folder + u"fullwidth.pdf";
  pdfprint::PrintLines(pdf, kLines, style);
  // pdftotext reads each space character as a plain space between words.
  std::vector<std::u16string> spaced = kLines;
  for (std::u16string& line : spaced)
    for (char16_t& u : line)
      if (u == u'\u3000') u = u' ';
  pdfprint::ExpectReadsBack(pdf, spaced);
  // A reader of the maps alone reads the ideographic spaces too.
  pdfprint::ExpectReadsByMaps(pdf, kLines);
  pdfprint::ExpectSoundFile(pdf, kLines, style, 200 * 1024);
}

INSTANTIATE_TEST_SUITE_P(PdfPrint, PdfPrintOneWidthTest, ::testing::ValuesIn(pdfprint::JapaneseFaces()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
