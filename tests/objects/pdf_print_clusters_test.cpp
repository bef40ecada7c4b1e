// Text whose clusters a printer draws with glyphs of two faces, or of no face at all, printed to a
// PDF file: it reads back as printed, the same in every print, and never stops the print.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "obj_test_util.h"
#include "pdf_print_util.h"
#include "platform/base/text.h"

namespace {

using pdfprint::Style;

// Ideographs of a fallback face with their variation selectors, which the sheet's Latin face draws
// with its space glyph (a selector before a space set at the same place as it), beside spaces of
// its own. Each print at another size draws with other font objects, which changed the order a
// cluster's two faces were met in from print to print; every print must read back the same,
// exactly the characters printed (pdftotext sets the zero-width glyphs' lines apart and drops
// spaces beside them, so the characters are compared without white space).
TEST(PdfPrintClustersTest, AClusterOfTwoFacesReadsBackAsPrintedInEveryPrint) {
  const std::vector<std::u16string> lines = {u"葛󠄀飾 辻󠄀 邉󠄂", u"太字と細字 Bold 123", u"葛󠄀 葛"};
  const std::u16string printed = u"葛󠄀飾辻󠄀邉󠄂太字と細字Bold123葛󠄀葛";
  for (int height : {36, 40, 44, 48, 52, 56}) {
    SCOPED_TRACE(height);
    const std::u16string pdf = objtest::MakeTempDir() + u"clusters.pdf";
    pdfprint::PrintLines(pdf, lines, {u"DejaVu Sans", height});
    EXPECT_EQ(plat::ToUtf8(pdfprint::ReadsBackAs(pdf)), plat::ToUtf8(printed));
  }
  const std::u16string pdf = objtest::MakeTempDir() + u"clusters.pdf";
  pdfprint::PrintLines(pdf, lines, {u"DejaVu Sans"});
  pdfprint::ExpectSoundFile(pdf, lines, {u"DejaVu Sans"}, 100 * 1024);
}

// Scripts that no installed face draws (Devanagari, Bengali, Gurmukhi, Kannada), alone and beside
// text that a face draws: they are drawn as Qt draws them, the print ends with a whole file, and
// the rest of the text reads back.
TEST(PdfPrintClustersTest, TextOfAScriptNoFaceDrawsPrintsAsQtDrawsIt) {
  const std::vector<std::u16string> lines = {u"क", u"कि", u"ক", u"ਕਿ", u"ಕಿ", u"済 OK"};
  const std::u16string pdf = objtest::MakeTempDir() + u"scripts.pdf";
  pdfprint::PrintLines(pdf, lines, {});
  pdfprint::ExpectReadsBack(pdf, {u"済 OK"});
  pdfprint::ExpectSoundFile(pdf, lines, {}, 100 * 1024);
}

// Clusters whose vowel signs are drawn before or around their consonants, printed in a face of
// their script (Devanagari's are in print_text_naming_test.cpp): a reader of actual text reads each cluster as typed, one that ignores it reads
// each glyph as its own character in the order drawn (as the face's own map names it). The file
// stays whole and is drawn as Qt draws it.
struct ReorderedCase {
  const char* name;
  const char* package;
  const char* file;
  std::vector<std::u16string> lines;
  std::vector<std::u16string> drawn;  // each glyph's own character, in the order drawn
};

void PrintTo(const ReorderedCase& c, std::ostream* os) { *os << c.name; }

class PdfPrintReorderedTest : public ::testing::TestWithParam<ReorderedCase> {};

TEST_P(PdfPrintReorderedTest, AClusterDrawnOutOfOrderReadsAsTyped) {
  const ReorderedCase& c = GetParam();
  const pdfprint::TestFont font(c.package, c.file);
  const Style style{font.family().c_str()};
  const std::u16string pdf = objtest::MakeTempDir() + u"reordered.pdf";
  pdfprint::PrintLines(pdf, c.lines, style);
  pdfprint::ExpectReadsBack(pdf, c.lines);
  pdfprint::ExpectReadsByMaps(pdf, c.drawn);
  pdfprint::ExpectSoundFile(pdf, c.lines, style, 100 * 1024);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, PdfPrintReorderedTest,
    ::testing::Values(
        ReorderedCase{"Bengali", "fonts-lohit-beng-bengali", "Lohit-Bengali.ttf", {u"কি", u"কো", u"কিতাব"},
                      {u"িক", u"েকা", u"িকতাব"}},
        ReorderedCase{"Tamil", "fonts-lohit-taml", "Lohit-Tamil.ttf", {u"கொ", u"கெ", u"கொடு"}, {u"ெகா", u"ெக", u"ெகாடு"}},
        ReorderedCase{"Malayalam", "fonts-lohit-mlym", "Lohit-Malayalam.ttf", {u"കൊ", u"കെ", u"കൊടി"},
                      {u"െകാ", u"െക", u"െകാടി"}},
        ReorderedCase{"Sinhala", "fonts-lklug-sinhala", "lklug.ttf", {u"කෙ", u"කො", u"කෙල"}, {u"ෙක", u"ෙකා", u"ෙකල"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A cluster drawn out of order beside Latin and Japanese on one line, its face a fallback of the
// sheet's, in regular and in the bold Qt makes up for a face without one (each glyph shown again
// in a span of its own): the line reads as typed.
TEST(PdfPrintClustersTest, AClusterDrawnOutOfOrderBesideOtherScriptsReadsAsTyped) {
  const pdfprint::TestFont devanagari("fonts-lohit-deva", "Lohit-Devanagari.ttf");
  const std::vector<std::u16string> lines = {u"済 कि OK", u"किताब 2024年 Note"};
  for (bool bold : {false, true}) {
    SCOPED_TRACE(bold ? "bold" : "regular");
    const Style style{Style().face, 40, bold};
    const std::u16string pdf = objtest::MakeTempDir() + u"mixed.pdf";
    pdfprint::PrintLines(pdf, lines, style);
    pdfprint::ExpectReadsBack(pdf, lines);
    // A reader without actual text is compared in regular only: pdf2txt splits the lines of a
    // bold Qt makes up elsewhere than they were drawn.
    if (!bold) pdfprint::ExpectReadsByMaps(pdf, {u"済 िक OK", u"िकताब 2024年 Note"});
    pdfprint::ExpectSoundFile(pdf, lines, style, 100 * 1024);
  }
}

}  // namespace
