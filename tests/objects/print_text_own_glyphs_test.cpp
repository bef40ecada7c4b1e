// The printed text layer reads most texts of a sheet from the face's own character map instead of
// shaping them again: whatever it reads so must be exactly what a shaping of the same text in the
// same font finds (the glyphs, their order and the characters each is named after), in every face
// a sheet is printed in, and it must read the sheet's ordinary texts without a shaping.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "obj_test_util.h"
#include "pdf_print_util.h"
#include "objects/print_face_substitutions.h"
#include "objects/print_text_glyphs.h"
#include "objects/print_text_layer.h"
#include "platform/base/text.h"
#include "test_child.h"

namespace {

// Every glyph a recorder kept, face by face in the order first drawn, with its texts spelled out.
std::vector<std::string> Spelled(std::vector<pdftext::PrintedFace> faces) {
  std::vector<std::string> out;
  for (const pdftext::PrintedFace& face : faces)
    for (const pdftext::DrawnGlyph& glyph : face.glyphs) {
      std::string line = face.name + " " + std::to_string(glyph.glyph) + ":";
      for (const pdftext::TextRun& run : glyph.runs)
        line += " " + plat::ToUtf8(face.texts[run.text]) + "x" + std::to_string(run.count);
      out.push_back(line);
    }
  return out;
}

// Texts of ordinary sheets (codes, amounts, dates, telephone numbers, addresses, names, Latin
// words and phrases, halfwidth kana, enclosed and squared signs) beside texts a face's default
// features substitute or a fallback face draws.
const char16_t* const kTexts[] = {
    u"03-9641-2080", u"1819.50", u"-48213", u"2019/07/04", u"No.2088", u"A37-79", u"alpha, beta",
    u"invoice order stock", u"office file flow", u"東京都千代田区9-28", u"山田太郎", u"さくらデータ",
    u"ﾃﾞｰﾀ12", u"ｶﾀｶﾅ", u"㈱45", u"№7", u"℡", u"Ⅲ", u"①②③", u"¥1,000", u"(株)", u"〒100-0001", u"100%",
    u"e-mail: a@b.c", u"\"quoted\" 'single'", u"[x] {y} <z> ~", u"Straße ÀÉÎõü ×÷", u"Ê ê — ― … ⋯", u"a—b…c",
    u"→←↑↓ ≤≥≠", u"─┼│ ■□◆○", u"〃々〆〇「」『』", u"・ヽヾゝゞ", u"㍿㌔", u"‼⁇", u"«»‹›", u"fi ﬁ ﬂ", u"é",
    u"𠮷野家", u"Ω K Å", u"1⁄2", u"a\u00ADb", u"x\u200By", u"――……⋯", u"テスト——", u"〳〵", u"ÊÊ", u"1\u00A0000", u"x²³ ₁ €",
};

// What a recorder reading from the map and one shaping every text keep of the texts drawn in the
// family, in two sizes and a bold face, each text drawn twice (the second time from the
// recorder's memory); empty where the family is not installed.
std::pair<std::vector<std::string>, std::vector<std::string>> ReadAndShaped(const char* family) {
  if (!QFontDatabase::families().contains(QString::fromLatin1(family))) return {};
  QImage page(200, 200, QImage::Format_RGB32);
  QPainter painter(&page);
  printtext::GlyphRecorder read, shaped(false);
  int key = 0;
  for (const auto& [size, bold] : {std::pair{10, false}, std::pair{24, false}, std::pair{10, true}}) {
    QFont font(QString::fromLatin1(family));
    font.setPointSize(size);
    font.setBold(bold);
    painter.setFont(font);
    plat::LogFontW log;
    log.lfHeight = ++key;
    for (int round = 0; round < 2; ++round)
      for (const char16_t* text : kTexts) {
        read.OnDrawn(log, painter, text);
        shaped.OnDrawn(log, painter, text);
      }
  }
  return {Spelled(read.Take()), Spelled(shaped.Take())};
}

const char* const kSheetFaces[] = {"Noto Sans Mono CJK JP", "Noto Sans CJK JP", "Noto Serif CJK JP"};

struct Face {
  const char* family;
  bool readsOrdinaryTexts;  // the sheet's faces read codes, amounts and dates without a shaping
};

class PrintTextOwnGlyphsTest : public ::testing::TestWithParam<Face> {};

TEST_P(PrintTextOwnGlyphsTest, TextsReadFromTheMapAreWhatAShapingFinds) {
  const Face& f = GetParam();
  if (!QFontDatabase::families().contains(QString::fromLatin1(f.family))) GTEST_SKIP() << f.family << " is not installed";
  const auto [read, shaped] = ReadAndShaped(f.family);
  EXPECT_EQ(read, shaped);
}

// Codes, amounts, dates, telephone numbers, addresses and names in Japanese: most of a sheet.
TEST_P(PrintTextOwnGlyphsTest, OrdinaryTextsAreReadWithoutAShaping) {
  const Face& f = GetParam();
  if (!f.readsOrdinaryTexts || !QFontDatabase::families().contains(QString::fromLatin1(f.family)))
    GTEST_SKIP() << f.family << " is not a sheet's face here";
  QImage page(200, 200, QImage::Format_RGB32);
  QPainter painter(&page);
  painter.setFont(QFont(QString::fromLatin1(f.family), 10));
  printtext::GlyphRecorder read;
  for (const char16_t* text : {u"03-9641-2080", u"1819.50", u"-48213", u"2019/07/04", u"東京都千代田区9-28",
                               u"山田太郎", u"さくらデータ", u"ﾃﾞｰﾀ12", u"㈱45", u"¥1,000", u"100%", u"(株)"}) {
    read.OnDrawn(plat::LogFontW{}, painter, text);
    EXPECT_EQ(read.Shapings(), 0u) << plat::ToUtf8(text);
  }
}

// The glyphs a text drew first are numbered after that text, whether read from the map, shaped or
// shown again from the recorder's memory: the codes the writer gives them are then known to be
// that one text's.
TEST(PrintTextDrawingsTest, EachGlyphKnowsTheTextThatDrewItFirst) {
  QImage page(200, 200, QImage::Format_RGB32);
  QPainter painter(&page);
  painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
  for (bool readOwnGlyphs : {true, false}) {
    SCOPED_TRACE(readOwnGlyphs ? "read from the map" : "shaped");
    printtext::GlyphRecorder recorder(readOwnGlyphs);
    for (const char16_t* text : {u"12", u"21", u"123", u"12", u"שלום"}) recorder.OnDrawn(plat::LogFontW{}, painter, text);
    const std::vector<pdftext::PrintedFace> faces = recorder.Take();
    // The faces a recorder looks at for the scripts it reads from the map hold their glyph 0 alone.
    const auto face = std::find_if(faces.begin(), faces.end(), [](const pdftext::PrintedFace& f) { return f.name == "DejaVuSans"; });
    ASSERT_NE(face, faces.end());
    std::vector<uint32_t> drawings;
    for (const pdftext::DrawnGlyph& glyph : face->glyphs) drawings.push_back(glyph.drawing);
    EXPECT_EQ(drawings, (std::vector<uint32_t>{0, 1, 1, 3, 5, 5, 5, 5}));
  }
}

INSTANTIATE_TEST_SUITE_P(Faces, PrintTextOwnGlyphsTest,
                         ::testing::Values(Face{kSheetFaces[0], true}, Face{kSheetFaces[1], true},
                                           Face{kSheetFaces[2], true}, Face{"DejaVu Sans", false},
                                           Face{"DejaVu Serif", false}),
                         [](const auto& info) {
                           std::string name = info.param.family;
                           std::erase(name, ' ');
                           return name;
                         });

// The shaper's plan follows the process's language: under Chinese the ideographs of a Japanese
// face take their Chinese forms, under Korean its punctuation is set otherwise. Each language runs
// in a process of its own (HarfBuzz reads the language once), its locale made for it.
TEST(PrintTextOwnGlyphsLanguageTest, TextsReadFromTheMapAreWhatAShapingFindsInEveryLanguage) {
  if (testchild::Role() == "language") {
    bool same = true;
    for (const char* family : kSheetFaces) {
      const auto [read, shaped] = ReadAndShaped(family);
      EXPECT_EQ(read, shaped) << family << " in " << std::getenv("LC_ALL");
      same = same && read == shaped;
    }
    testchild::Exit(same);
  }
  if (!QFontDatabase::families().contains(QString::fromLatin1(kSheetFaces[0]))) GTEST_SKIP() << "no CJK face";
  for (const char* language : {"zh_CN", "zh_TW", "ko_KR", "ja_JP"}) {
    const std::map<std::string, std::string> environment = pdfprint::LocaleEnvironment(language);
    ASSERT_FALSE(environment.empty());
    EXPECT_TRUE(testchild::PassesInFreshProcess("language", {}, 120, environment)) << language;
  }
}

// A face's default ligatures take in each of their letters, and letters no default feature
// touches are left alone; a ligature's first letter is not replaced on its own.
TEST(PrintFaceSubstitutionsTest, TheLettersOfADefaultLigatureAreSubstitutedAndOthersNot) {
  QFont font(QStringLiteral("DejaVu Sans"));
  if (!QFontDatabase::families().contains(font.family())) GTEST_SKIP() << "DejaVu Sans is not installed";
  const QRawFont raw = QRawFont::fromFont(font);
  ASSERT_EQ(raw.familyName(), font.family());
  const printtext::FaceSubstitutions substitutions(raw);
  ASSERT_TRUE(substitutions.Known());
  for (char16_t c : std::u16string(u"fl")) {
    EXPECT_TRUE(substitutions.Touches(printtext::GlyphOf(raw, c), true)) << char(c);
    EXPECT_FALSE(substitutions.SubstitutesAlone(printtext::GlyphOf(raw, c))) << char(c);
  }
  for (char16_t c : std::u16string(u"AVTo0-./")) EXPECT_FALSE(substitutions.Touches(printtext::GlyphOf(raw, c), true)) << char(c);
  EXPECT_FALSE(printtext::FaceSubstitutions(QRawFont()).Known());
}

}  // namespace
