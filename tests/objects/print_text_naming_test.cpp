// Glyphs of a printed text named after their characters: a vowel sign drawn before its consonant
// is named after itself, not after the consonant beside it, and every other kind of cluster is
// named as it always was.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "obj_test_util.h"
#include "objects/print_text_glyphs.h"
#include "platform/ui/qstring_text.h"
#include "pdf_print_util.h"
#include "platform/base/text.h"
#include "platform/ui/canvas.h"

namespace {

// The family of a face as the cases name it: the CJK face Qt falls back to is the one of the
// locale's language (Noto Sans CJK KR under Korean), any of which the cases take.
std::string FamilyOf(const QRawFont& font, const std::u16string& asked) {
  const QString family = font.familyName();
  if (family.startsWith(QStringLiteral("Noto Sans CJK ")) && !family.startsWith(plat::ToQString(asked)))
    return "CJK fallback";
  return family.toStdString();
}

// The names of the glyphs a painter in the family draws the text with, face by face in the order
// drawn: "Face: name|name|...".
std::string NamesOf(const std::u16string& family, const std::u16string& text, Qt::LayoutDirection direction) {
  QImage page(400, 100, QImage::Format_RGB32);
  QPainter painter(&page);
  painter.setFont(QFont(plat::ToQString(family), 24));
  painter.setLayoutDirection(direction);
  const auto layout = plat::LayOutAsDrawn(painter, plat::ToQString(text));
  std::string out;
  for (const printtext::FaceRun& run : printtext::ReadGlyphs(*layout, text)) {
    out += (out.empty() ? "" : " ") + FamilyOf(run.font, family) + ":";
    for (const printtext::GlyphText& g : run.glyphs) out += " " + plat::ToUtf8(g.text) + "|";
  }
  return out;
}

struct Case {
  const char* name;
  const char16_t* family;  // empty: the Devanagari face the test loads
  const char16_t* text;
  Qt::LayoutDirection direction;
  const char* names;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PrintTextNamingTest : public ::testing::TestWithParam<Case> {};

TEST_P(PrintTextNamingTest, EachGlyphIsNamedAfterItsCharacters) {
  const Case& c = GetParam();
  const pdfprint::TestFont devanagari("fonts-lohit-deva", "Lohit-Devanagari.ttf");
  const std::u16string family = *c.family ? std::u16string(c.family) : devanagari.family();
  EXPECT_EQ(NamesOf(family, c.text, c.direction), c.names);
}

constexpr auto L = Qt::LeftToRight, R = Qt::RightToLeft;

INSTANTIATE_TEST_SUITE_P(
    Clusters, PrintTextNamingTest,
    ::testing::Values(
        // A vowel sign drawn before its consonant, alone and beside the consonant on its own.
        Case{"PreBaseVowel", u"", u"कि", L, "Lohit Devanagari: ि| क|"},
        Case{"PreBaseVowelInAWord", u"", u"किताब", L, "Lohit Devanagari: ि| क| त| ा| ब|"},
        Case{"PreBaseVowelBesideItsConsonant", u"", u"कि क", L, "Lohit Devanagari: ि| क|  | क|"},
        Case{"PreBaseVowelFromAFallbackFace", u"DejaVu Sans", u"कि", R, "Lohit Devanagari: ि| क|"},
        // A vowel sign and a nasal mark drawn as one glyph: the cluster goes to the first glyph.
        Case{"VowelAndNasalInOneGlyph", u"", u"हिं", L, "Lohit Devanagari: हिं| |"},
        Case{"Ligature", u"DejaVu Serif", u"office", L, "DejaVu Serif: o| ff| i| c| e|"},
        Case{"ComposedMarks", u"DejaVu Sans", u"e\u0301te\u0301", L, "DejaVu Sans: e\u0301| t| e\u0301|"},
        Case{"MarksApart", u"DejaVu Sans", u"q\u0301 x\u0301", L, "DejaVu Sans: q| \u0301|  | x| \u0301|"},
        Case{"TwoMarksIntoTheBase", u"DejaVu Sans", u"a\u0323\u0301", L, "DejaVu Sans: a\u0323\u0301| |"},
        Case{"SoftHyphen", u"DejaVu Sans", u"a\u00ADb", L, "DejaVu Sans: a| b|"},
        Case{"HalfwidthVoicedMark", u"Noto Sans CJK JP", u"ﾃﾞｰﾀ", L, "Noto Sans CJK JP: ﾃ| ﾞ| ｰ| ﾀ|"},
        Case{"KanaWithACombiningMark", u"Noto Sans CJK JP", u"か\u309A", L, "Noto Sans CJK JP: か\u309A|"},
        Case{"Fullwidth", u"Noto Sans CJK JP", u"Ａ１２ｘ", L, "Noto Sans CJK JP: Ａ| １| ２| ｘ|"},
        Case{"SupplementaryIdeographWithASelector", u"Noto Sans CJK JP", u"𠮷\U000E0100a", L,
             "Noto Sans CJK JP: 𠮷\U000E0100| a|"},
        Case{"ClustersOfTwoFaces", u"DejaVu Sans", u"葛\U000E0100飾 辻\U000E0100", L,
             "CJK fallback: 葛| DejaVu Sans: \U000E0100| CJK fallback: 飾| DejaVu Sans:  | "
             "CJK fallback: 辻| DejaVu Sans: \U000E0100|"},
        // Hebrew with points between Latin words, in a left-to-right and a right-to-left line.
        Case{"MixedDirections", u"DejaVu Sans", u"abc שָׁלוֹם def", L,
             "DejaVu Sans: a| b| c|  | שָׁ| | | ל| ו| ֹ| ם|  | d| e| f|"},
        Case{"MixedDirectionsRightToLeft", u"DejaVu Sans", u"abc שָׁלוֹם def", R,
             "DejaVu Sans: d| e| f| שָׁ| | | ל| ו| ֹ| ם|  |  | a| b| c|"}),
    [](const auto& info) { return std::string(info.param.name); });

// Ordinary Devanagari words whose vowel signs are drawn before their consonants, printed to a PDF
// file: a reader that takes no actual text reads each glyph as its own character, as Qt's own map
// names it, never as the consonant beside it (a consonant drawn on its own elsewhere on the page
// names its glyph). The file stays whole and is drawn as Qt draws it.
TEST(PrintTextNamingPdfTest, AVowelSignDrawnBeforeItsConsonantReadsAsItself) {
  const pdfprint::TestFont devanagari("fonts-lohit-deva", "Lohit-Devanagari.ttf");
  const pdfprint::Style style{devanagari.family().c_str()};
  const std::vector<std::u16string> lines = {u"कि", u"किताब", u"कमल", u"दिन", u"निकट"};
  // The glyphs in the order drawn: each vowel sign before its consonant.
  const std::vector<std::u16string> drawn = {u"िक", u"िकताब", u"कमल", u"िदन", u"िनकट"};
  const std::u16string pdf = objtest::MakeTempDir() + u"devanagari.pdf";
  pdfprint::PrintLines(pdf, lines, style);
  pdfprint::ExpectReadsByMaps(pdf, drawn);
  pdfprint::ExpectReadsBack(pdf, drawn);
  pdfprint::ExpectSoundFile(pdf, lines, style, 100 * 1024);
}

}  // namespace
