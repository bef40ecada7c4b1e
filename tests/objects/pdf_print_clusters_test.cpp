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

}  // namespace
