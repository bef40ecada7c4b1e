// Text printed to a PDF file reads back as printed where the glyphs on the page do not stand one
// for each character of the sheet's face: characters drawn from fallback faces, marks drawn into
// their bases or beside them, and ligatures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "obj_test_util.h"
#include "pdf_print_util.h"
#include "platform/base/text.h"

namespace {

using pdfprint::Style;

// Two lines that the sheet's face (here the monospaced one) lacks, each drawn from another
// fallback face with as many glyphs, each drawn once: nothing but the faces tells the two fonts of
// the file apart.
struct Fallback {
  const char* name;
  std::vector<std::u16string> lines;
};

void PrintTo(const Fallback& c, std::ostream* os) { *os << c.name; }

class PdfPrintFallbackTest : public ::testing::TestWithParam<Fallback> {};

TEST_P(PdfPrintFallbackTest, EachFallbackFaceReadsBackAsPrinted) {
  const Style style{u"ＭＳ ゴシック"};
  const std::u16string pdf = objtest::MakeTempDir() + u"fallback.pdf";
  pdfprint::PrintLines(pdf, GetParam().lines, style);
  pdfprint::ExpectReadsBack(pdf, GetParam().lines);
  for (const char* font : {"DejaVuSans", "DejaVuMathTeXGyre-Regular"}) EXPECT_TRUE(pdfprint::EmbedsFont(pdf, font)) << font;
  pdfprint::ExpectSoundFile(pdf, GetParam().lines, style, 100 * 1024);
}

INSTANTIATE_TEST_SUITE_P(PdfPrint, PdfPrintFallbackTest,
                         ::testing::Values(Fallback{"LatinAndTechnical", {u"Ą", u"⎲"}}, Fallback{"Supplementary", {u"😀", u"𝐀"}},
                                           Fallback{"TwoEach", {u"😀♔", u"𝐀𝐁"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Characters that shaping draws with fewer or more glyphs than they are: voiced halfwidth kana
// (the mark a glyph of its own), combining marks (composed into their base's glyph where the face
// has one, with a code point or without, else drawn apart) and ligatures. Each line reads back as the characters printed, no
// space put between; where a case says so, each line is drawn with fewer glyphs than it has
// characters, so that the case shows what it names.
struct Shaped {
  const char* name;
  Style style;
  std::vector<std::u16string> lines;
  bool fewerGlyphs = false;
};

void PrintTo(const Shaped& c, std::ostream* os) { *os << c.name; }

class PdfPrintShapedTest : public ::testing::TestWithParam<Shaped> {};

TEST_P(PdfPrintShapedTest, ReadsBackAsPrinted) {
  const Shaped& c = GetParam();
  for (const std::u16string& line : c.fewerGlyphs ? c.lines : std::vector<std::u16string>{})
    EXPECT_LT(pdfprint::ShapedGlyphs(line, c.style), static_cast<int>(line.size())) << plat::ToUtf8(line);
  const std::u16string pdf = objtest::MakeTempDir() + u"shaped.pdf";
  pdfprint::PrintLines(pdf, c.lines, c.style);
  pdfprint::ExpectReadsBack(pdf, c.lines);
  pdfprint::ExpectSoundFile(pdf, c.lines, c.style, 100 * 1024);
}

INSTANTIATE_TEST_SUITE_P(
    PdfPrint, PdfPrintShapedTest,
    ::testing::Values(Shaped{"HalfwidthVoicedKana", {u"ＭＳ Ｐゴシック"}, {u"ﾃﾞｰﾀ ｶﾞｷﾞ ﾊﾟﾋﾟ", u"ﾃﾞｰﾀﾍﾞｰｽ"}},
                      Shaped{"ComposedMarks", {u"ＭＳ Ｐゴシック"}, {u"か\u3099き\u3099", u"e\u0301te\u0301", u"が か\u3099", u"か\u309A"}, true},
                      Shaped{"MarksApart", {u"ＭＳ Ｐゴシック"}, {u"q\u0301 x\u0301", u"a\u0323\u0301"}},
                      Shaped{"Ligatures", {u"DejaVu Serif"}, {u"office", u"flow", u"ffi", u"difficult fluff"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
