// Glyphs of a printed text named after their characters: a vowel sign drawn before its consonant
// is named after itself, not after the consonant beside it, and every other kind of cluster is
// named as it always was.
#include <gtest/gtest.h>

#include <QRawFont>
#include <QString>
#include <string>
#include <vector>

#include "obj_test_util.h"
#include "objects/print_text_glyphs.h"
#include "platform/ui/qstring_text.h"
#include "pdf_print_util.h"
#include "platform/base/text.h"
#include "print_text_util.h"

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
// drawn: "Face: name|name|...", a glyph that begins a cluster drawn out of order followed by the
// cluster and its glyph count ("name<cluster/2>").
std::string NamesOf(const std::u16string& family, const std::u16string& text, Qt::LayoutDirection direction) {
  std::string out;
  for (const printtext::FaceRun& run : printtest::GlyphsAsDrawn(family, text, direction)) {
    out += (out.empty() ? "" : " ") + FamilyOf(run.font, family) + ":";
    for (const printtext::GlyphText& g : run.glyphs) {
      out += " " + plat::ToUtf8(g.text);
      if (g.clusterGlyphs) out += "<" + plat::ToUtf8(g.cluster) + "/" + std::to_string(g.clusterGlyphs) + ">";
      out += "|";
    }
  }
  return out;
}

struct Case {
  const char* name;
  const char16_t* family;  // empty: the face of the script the test loads
  const char16_t* text;
  Qt::LayoutDirection direction;
  const char* names;
  const char* package = "fonts-lohit-deva";  // the face the test loads, unpacked by scripts/test-fonts
  const char* file = "Lohit-Devanagari.ttf";
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PrintTextNamingTest : public ::testing::TestWithParam<Case> {};

TEST_P(PrintTextNamingTest, EachGlyphIsNamedAfterItsCharacters) {
  const Case& c = GetParam();
  const pdfprint::TestFont script(c.package, c.file);
  const std::u16string family = *c.family ? std::u16string(c.family) : script.family();
  EXPECT_EQ(NamesOf(family, c.text, c.direction), c.names);
}

constexpr auto L = Qt::LeftToRight, R = Qt::RightToLeft;

INSTANTIATE_TEST_SUITE_P(
    Clusters, PrintTextNamingTest,
    ::testing::Values(
        // A vowel sign drawn before its consonant, alone and beside the consonant on its own: each
        // glyph is named after itself, and the cluster is read as a whole.
        Case{"PreBaseVowel", u"", u"कि", L, "Lohit Devanagari: ि<कि/2>| क|"},
        Case{"PreBaseVowelInAWord", u"", u"किताब", L, "Lohit Devanagari: ि<कि/2>| क| त| ा| ब|"},
        Case{"PreBaseVowelBesideItsConsonant", u"", u"कि क", L, "Lohit Devanagari: ि<कि/2>| क|  | क|"},
        Case{"PreBaseVowelFromAFallbackFace", u"DejaVu Sans", u"कि", R, "Lohit Devanagari: ि<कि/2>| क|"},
        // A vowel sign drawn in two parts around its consonant: each part after the character of
        // the sign's decomposition it is the glyph of.
        Case{"TwoPartVowelTamil", u"", u"கொடு", L, "Lohit Tamil: ெ<கொ/3>| க| ா| டு|", "fonts-lohit-taml", "Lohit-Tamil.ttf"},
        Case{"TwoPartVowelMalayalam", u"", u"കൊ", L, "Lohit Malayalam: െ<കൊ/3>| ക| ാ|", "fonts-lohit-mlym",
             "Lohit-Malayalam.ttf"},
        // A part the face draws with a glyph its map gives no character, set before the others.
        Case{"TwoPartVowelBengali", u"", u"কো", L, "Lohit Bengali: ে<কো/3>| ক| া|", "fonts-lohit-beng-bengali",
             "Lohit-Bengali.ttf"},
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
        // A right-to-left run whose space and brackets the sheet's face draws and its letters a
        // fallback face, after a Latin word: each face's runs in the order shaped, the first
        // Arabic word first.
        Case{"RightToLeftRunOfTwoFaces", u"Noto Sans Mono CJK JP", u"Doha الدوحة (قطر)", L,
             "Noto Sans Mono CJK JP: D| o| h| a|  | DejaVu Sans: ا| ل| د| و| ح| ة| "
             "Noto Sans Mono CJK JP:  | (| DejaVu Sans: ق| ط| ر| Noto Sans Mono CJK JP: )|"},
        Case{"MixedDirectionsRightToLeft", u"DejaVu Sans", u"abc שָׁלוֹם def", R,
             "DejaVu Sans: d| e| f| שָׁ| | | ל| ו| ֹ| ם|  |  | a| b| c|"}),
    [](const auto& info) { return std::string(info.param.name); });

// Ordinary Devanagari words whose vowel signs are drawn before their consonants, printed to a PDF
// file: a reader that takes no actual text reads each glyph as its own character, as Qt's own map
// names it, never as the consonant beside it (a consonant drawn on its own elsewhere on the page
// names its glyph); one that takes it reads the words as typed. The file stays whole and is drawn
// as Qt draws it.
TEST(PrintTextNamingPdfTest, AVowelSignDrawnBeforeItsConsonantReadsAsItself) {
  const pdfprint::TestFont devanagari("fonts-lohit-deva", "Lohit-Devanagari.ttf");
  const pdfprint::Style style{devanagari.family().c_str()};
  const std::vector<std::u16string> lines = {u"कि", u"किताब", u"कमल", u"दिन", u"निकट"};
  // The glyphs in the order drawn: each vowel sign before its consonant.
  const std::vector<std::u16string> drawn = {u"िक", u"िकताब", u"कमल", u"िदन", u"िनकट"};
  const std::u16string pdf = objtest::MakeTempDir() + u"devanagari.pdf";
  pdfprint::PrintLines(pdf, lines, style);
  pdfprint::ExpectReadsByMaps(pdf, drawn);
  // A reader of actual text reads each cluster as typed.
  pdfprint::ExpectReadsBack(pdf, lines);
  pdfprint::ExpectSoundFile(pdf, lines, style, 100 * 1024);
}

}  // namespace
