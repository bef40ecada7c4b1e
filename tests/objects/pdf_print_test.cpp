// Text printed to a PDF file through the print job reads back, line by line, exactly as printed:
// what a user searches for or copies from the file is what the sheet holds. Here the Japanese
// character set in each kind of face the sheets name, and a long document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "obj_test_util.h"
#include "objects/core/pdf_text_layer.h"
#include "pdf_print_util.h"
#include "platform/base/text.h"

namespace {

using pdfprint::Face;
using pdfprint::Style;

// Lines whose glyphs the CJK faces share with another character (a radical, a compatibility
// ideograph) or reach only from a supplementary character: what Qt's own text layer misnames.
const std::vector<std::u16string> kSharedGlyphLines = {u"𠮷野家", u"㊤上 ㊨右", u"長 西 青 戸 民 黄 亀", u"／～・〈〉｀",
                                                       u"麦 歯 竜 斉 巳 兀 尢 幺 彑 攵 旡", u"⻑長 ⻄西 ⽇日 ⾏行",
                                                       u"Latin text, digits 0123456789 and (signs)!"};

class PdfPrintFaceTest : public ::testing::TestWithParam<Face> {};

TEST_P(PdfPrintFaceTest, EveryJisLineReadsBackAsPrinted) {
  std::vector<std::u16string> lines = pdfprint::JisLines();
  ASSERT_GE(lines.size(), 6879u / 40);
  lines.insert(lines.end(), kSharedGlyphLines.begin(), kSharedGlyphLines.end());
  const Style style{GetParam().face};
  const std::u16string pdf = objtest::MakeTempDir() + u"jis.pdf";
  pdfprint::PrintLines(pdf, lines, style);
  pdfprint::ExpectReadsBack(pdf, lines);
  EXPECT_TRUE(pdfprint::EmbedsFont(pdf, GetParam().font)) << GetParam().font;
  pdfprint::ExpectSoundFile(pdf, lines, style, 3 * 1024 * 1024);  // the face's glyphs of the whole set
}

INSTANTIATE_TEST_SUITE_P(PdfPrint, PdfPrintFaceTest, ::testing::ValuesIn(pdfprint::JapaneseFaces()),
                         [](const auto& info) { return std::string(info.param.name); });

// A radical and the ideograph whose glyph it shares, printed in one file, each read back as
// printed, whichever is printed more.
TEST(PdfPrintTest, ARadicalAndItsIdeographInOneFileEachReadBackAsPrinted) {
  const std::vector<std::u16string> lines = {u"⻑長 長長", u"長⻑ ⻄西", u"⽇本 日本 ⾏ 行", u"⻑⻑⻑ 長", u"戶 戸"};
  for (const char16_t* face : {u"ＭＳ Ｐゴシック", u"ＭＳ ゴシック"}) {
    SCOPED_TRACE(plat::ToUtf8(face));
    const std::u16string pdf = objtest::MakeTempDir() + u"radicals.pdf";
    pdfprint::PrintLines(pdf, lines, {face});
    pdfprint::ExpectReadsBack(pdf, lines);
    pdfprint::ExpectSoundFile(pdf, lines, {face}, 200 * 1024);
  }
}

// A long document keeps every glyph's characters to its end: the lines read back the same before
// and after more than two million units of text, among which radicals stand beside their
// ideographs on every line. The characters stay above 3 points (13 printer pixels): pdftotext
// keeps no more than 50,000 smaller ones a page. How the pages draw is left to the prints above:
// comparing them would print the whole document a second time.
TEST(PdfPrintTest, ALongDocumentReadsBackAsPrintedFromStartToEnd) {
  const std::vector<std::u16string> marks = {u"長 西 青 戸 𠮷", u"⻑長 ⻄西 ⽇日 ⾏行"};
  const std::vector<std::u16string> jis = pdfprint::JisLines();
  std::vector<std::u16string> lines = marks;
  size_t units = 0;
  for (size_t i = 0; units <= 2'000'000; i += 4) {
    std::u16string line = u"⻑長⻄西";
    for (size_t k = i; k < i + 4; ++k) line += jis[k % jis.size()];
    units += line.size();
    lines.push_back(std::move(line));
  }
  lines.insert(lines.end(), marks.begin(), marks.end());
  const Style style{u"ＭＳ Ｐゴシック", 13};
  const std::u16string pdf = objtest::MakeTempDir() + u"long.pdf";
  const size_t readWhole = pdftext::FilesReadWhole();
  pdfprint::PrintLines(pdf, lines, style);
  // Read a few objects at a time, as every file Qt writes: never held whole.
  EXPECT_EQ(pdftext::FilesReadWhole(), readWhole);
  pdfprint::ExpectReadsBack(pdf, lines);
  pdfprint::ExpectValidFile(pdf, 12 * 1024 * 1024);
}

}  // namespace
