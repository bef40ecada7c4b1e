// The glyphs of a printed text are named alike through Qt's public QTextLine::glyphRuns, asked
// range by range (the path taken where the running Qt is not the one built against), and through
// Qt's private text engine, read once per line.
#include <gtest/gtest.h>

#include <string>

#include "objects/print_text_engine_check.h"
#include "pdf_print_util.h"
#include "platform/base/text.h"
#include "print_text_util.h"

namespace {

// The glyphs a painter in the family draws the text with, face by face in the order drawn:
// "Face: glyph=name glyph=name ...".
std::string NamesOf(const std::u16string& family, const std::u16string& text, Qt::LayoutDirection direction) {
  std::string out;
  for (const printtext::FaceRun& run : printtest::GlyphsAsDrawn(family, text, direction)) {
    out += (out.empty() ? "" : " ") + run.font.familyName().toStdString() + ":";
    for (const printtext::GlyphText& g : run.glyphs) out += " " + std::to_string(g.glyph) + "=" + plat::ToUtf8(g.text);
  }
  return out;
}

// The public path for the object's life.
class PublicPath {
 public:
  PublicPath() { printtext::ForcePublicTextPath(true); }
  ~PublicPath() { printtext::ForcePublicTextPath(false); }
  PublicPath(const PublicPath&) = delete;
  PublicPath& operator=(const PublicPath&) = delete;
};

struct Case {
  const char* name;
  const char16_t* family;  // empty: the Devanagari face the test loads
  const char16_t* text;
  Qt::LayoutDirection direction;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PrintTextPublicPathTest : public ::testing::TestWithParam<Case> {};

TEST_P(PrintTextPublicPathTest, NamesAsThePrivateEngine) {
  // The test program runs with the Qt it was built against: without this the private path would
  // not be the one compared.
  ASSERT_TRUE(printtext::PrivateTextEngineFits());
  const Case& c = GetParam();
  const pdfprint::TestFont devanagari("fonts-lohit-deva", "Lohit-Devanagari.ttf");
  const std::u16string family = *c.family ? std::u16string(c.family) : devanagari.family();
  const std::string exact = NamesOf(family, c.text, c.direction);
  ASSERT_FALSE(exact.empty());
  const PublicPath publicPath;
  EXPECT_EQ(NamesOf(family, c.text, c.direction), exact);
}

constexpr auto L = Qt::LeftToRight, R = Qt::RightToLeft;

INSTANTIATE_TEST_SUITE_P(
    Lines, PrintTextPublicPathTest,
    ::testing::Values(
        // Ideographs and kana from the CJK face Qt falls back to, between Latin glyphs. (With a
        // space after the ideographs, the space joins their item, drawn in two faces, and the
        // private path asks that line of the public one too: nothing to compare.)
        Case{"JapaneseInALatinFamily", u"DejaVu Sans", u"abc表の日本語def", L},
        Case{"Ligature", u"DejaVu Sans", u"office", L},
        Case{"CombiningSequences", u"DejaVu Sans", u"e\u0301te\u0301 a\u0323\u0301 q\u0301", L},
        Case{"HebrewBetweenLatinWords", u"DejaVu Sans", u"abc שָׁלוֹם def", L},
        Case{"HebrewInARightToLeftLine", u"DejaVu Sans", u"abc שָׁלוֹם def", R},
        Case{"Arabic", u"DejaVu Sans", u"مرحبا بالعالم", R},
        Case{"FormatMarks", u"DejaVu Sans", u"a\u200Bb\uFEFFc", L},
        Case{"DevanagariCluster", u"", u"कि", L},
        Case{"SupplementaryIdeograph", u"DejaVu Sans", u"a𠮷b", L}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
