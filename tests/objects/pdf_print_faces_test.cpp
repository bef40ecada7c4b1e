// Ordinary cells and ordinary font choices printed to a PDF file, in the faces users have (IPAex,
// Takao, VL Gothic, loaded from their Debian packages) and the locales they work in: no cell and no
// face makes the text layer give up for the file or for a face. Each reads back as printed with
// pdftotext, and the pages are drawn as in Qt's own file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "obj_test_util.h"
#include "pdf_print_util.h"
#include "platform/base/text.h"
#include "platform/ui/canvas.h"
#include "test_child.h"

namespace {

using pdfprint::Style;

// A face a test loads from its package, or an installed one (package null).
struct SheetFace {
  const char* name;
  const char* package;
  const char* file;
  const char16_t* installed;
};

void PrintTo(const SheetFace& f, std::ostream* os) { *os << f.name; }

// The lines printed and what each reads back as.
struct Lines {
  std::vector<std::u16string> printed, read;
};

// A soft hyphen draws nothing where it ends a cell (a layout shows it as a hyphen there), and
// nothing inside one. Imported web pages and word processors' text carry them. A hyphen taken for
// drawn would come before the one "8-1" draws and shift every code of the face after it: each
// face then draws a character whose name only the rewrite gives (𠮷, an ideograph that shares
// its glyph with a radical, the ligature of "ffi"), read back by both readers.
const Lines kSoftHyphens = {
    {u"x\u00AD", u"x\u00ADy", u"\u00AD", u"8-1", u"office", u"𠮷野家", u"12月9日(月)", u"長い\u00AD\u00AD"},
    {u"x", u"xy", u"8-1", u"office", u"𠮷野家", u"12月9日(月)", u"長い"}};

class PdfPrintFacesTest : public ::testing::TestWithParam<SheetFace> {};

TEST_P(PdfPrintFacesTest, ACellEndingInASoftHyphenLeavesTheFileNamed) {
  const SheetFace& face = GetParam();
  std::unique_ptr<pdfprint::TestFont> loaded;
  if (face.package) loaded = std::make_unique<pdfprint::TestFont>(face.package, face.file);
  const std::u16string family = face.package ? loaded->family() : face.installed;
  ASSERT_FALSE(family.empty());
  const std::u16string pdf = objtest::MakeTempDir() + u"soft.pdf";
  pdfprint::PrintLines(pdf, kSoftHyphens.printed, {family.c_str()});
  pdfprint::ExpectReadsBack(pdf, kSoftHyphens.read);
  pdfprint::ExpectReadsByMaps(pdf, kSoftHyphens.read);
  pdfprint::ExpectSoundFile(pdf, kSoftHyphens.printed, {family.c_str()}, 400 * 1024);
}

INSTANTIATE_TEST_SUITE_P(Faces, PdfPrintFacesTest,
                         ::testing::Values(SheetFace{"Gothic", nullptr, nullptr, u"ＭＳ ゴシック"},
                                           SheetFace{"DejaVuSans", nullptr, nullptr, u"DejaVu Sans"},
                                           SheetFace{"IPAexMincho", "fonts-ipaexfont-mincho", "ipaexm.ttf", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// Qt makes up a bold for a face that has none and draws each glyph twice. The wave dash and the
// fullwidth tilde share one glyph in these faces; an ideograph beyond the basic plane comes from a
// fallback face.
TEST(PdfPrintBoldTest, AMadeUpBoldNamesTheGlyphsTwoCharactersShare) {
  const std::vector<std::u16string> lines = {u"〜～", u"𠮷野家", u"～ 〜 ～"};
  for (const auto& [package, file] : {std::pair{"fonts-takao-gothic", "TakaoPGothic.ttf"},
                                      std::pair{"fonts-ipaexfont-gothic", "ipaexg.ttf"}}) {
    SCOPED_TRACE(file);
    const pdfprint::TestFont face(package, file);
    ASSERT_FALSE(face.family().empty());
    const Style bold{face.family().c_str(), 40, true};
    const std::u16string pdf = objtest::MakeTempDir() + u"bold.pdf";
    pdfprint::PrintLines(pdf, lines, bold);
    pdfprint::ExpectReadsBack(pdf, lines);
    pdfprint::ExpectSoundFile(pdf, lines, bold, 400 * 1024);
  }
}

// Cells as imported files and web pages leave them: a byte order mark at the start, format marks
// a shaper draws with a space's glyph and no advance (a zero-width space, a word joiner and a
// joiner), an ideograph with its variation selector, a private-use character, kana with a
// combining voiced mark, a control character; one cell of fullwidth characters only. Each reads
// back on its own line as printed (a reader shows the noncharacter U+FFFE as U+FFFD), in the
// sheet's face, in IPAex Gothic and VL Gothic, and in a made-up bold.
TEST(PdfPrintMarksTest, CellsWithFormatMarksReadBackAsPrinted) {
  const Lines lines = {{u"全角\u200B文字長日月𠮷", u"幅\u200Bなし 長日月𠮷", u"\uFEFF先頭 長日月𠮷", u"語\u2060\u200D末 𠮷", u"葛\U000E0100城 長日月",
                        u"外字\uE000 長日月", u"か\u3099な ｶﾞｯｺｳ ①㈱", u"制御\u0001文字 cafe\u0301", u"\uFFFE長日 𠮷"},
                       {u"全角\u200B文字長日月𠮷", u"幅\u200Bなし 長日月𠮷", u"\uFEFF先頭 長日月𠮷", u"語\u2060\u200D末 𠮷", u"葛\U000E0100城 長日月",
                        u"外字\uE000 長日月", u"か\u3099な ｶﾞｯｺｳ ①㈱", u"制御\u0001文字 cafe\u0301", u"\uFFFD長日 𠮷"}};
  const pdfprint::TestFont takao("fonts-takao-gothic", "TakaoPGothic.ttf");
  const pdfprint::TestFont ipa("fonts-ipaexfont-gothic", "ipaexg.ttf");
  const pdfprint::TestFont vl("fonts-vlgothic", "VL-Gothic-Regular.ttf");
  for (const pdfprint::TestFont* face : {&takao, &ipa, &vl}) ASSERT_FALSE(face->family().empty());
  for (const Style& style : {Style{u"ＭＳ ゴシック", 40, false}, Style{ipa.family().c_str(), 40, false},
                             Style{vl.family().c_str(), 40, false}, Style{takao.family().c_str(), 40, true}}) {
    SCOPED_TRACE(plat::ToUtf8(style.face));
    const std::u16string pdf = objtest::MakeTempDir() + u"marks.pdf";
    pdfprint::PrintLines(pdf, lines.printed, style);
    pdfprint::ExpectReadsBack(pdf, lines.read);
    pdfprint::ExpectSoundFile(pdf, lines.printed, style, 400 * 1024);
  }
}

// Faces that map U+0000 to a glyph of their own, where Qt's writer names code 0 U+0000 in every
// font: each is named after what was drawn, as any other face, for a reader of the spans and for
// one of the maps alone. Noto Sans draws "ffi" with a ligature, which Qt's map names U+FB03;
// Droid Sans Fallback gives a compatibility jamo the glyph of a conjoining one, which Qt's map
// names it after.
struct NulFace {
  SheetFace face;
  std::vector<std::u16string> lines;
};

void PrintTo(const NulFace& f, std::ostream* os) { *os << f.face.name; }

class PdfPrintNulFaceTest : public ::testing::TestWithParam<NulFace> {};

TEST_P(PdfPrintNulFaceTest, ItsCellsReadAsPrinted) {
  const NulFace& c = GetParam();
  const pdfprint::TestFont loaded(c.face.package, c.face.file);
  ASSERT_FALSE(loaded.family().empty());
  const Style style{loaded.family().c_str()};
  const std::u16string pdf = objtest::MakeTempDir() + u"nul.pdf";
  pdfprint::PrintLines(pdf, c.lines, style);
  pdfprint::ExpectReadsBack(pdf, c.lines);
  pdfprint::ExpectReadsByMaps(pdf, c.lines);
  pdfprint::ExpectSoundFile(pdf, c.lines, style, 400 * 1024);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, PdfPrintNulFaceTest,
    ::testing::Values(NulFace{{"NotoSans", "fonts-noto-core", "NotoSans-Regular.ttf", nullptr}, {u"office"}},
                      NulFace{{"DroidSansFallback", "fonts-droid-fallback", "DroidSansFallbackFull.ttf", nullptr},
                              {u"ㄱㄴㄷ ㅋㅋ", u"長日月"}}),
    [](const auto& info) { return std::string(info.param.face.name); });

// With Noto Sans loaded, the format marks of cells in the sheet's face fall back to it.
TEST(PdfPrintMarksTest, MarksDrawnInAFaceThatMapsUPlus0000ReadBackAsPrinted) {
  const std::vector<std::u16string> lines = {u"幅\u200Bなし 長日月", u"語\u2060\u200D末", u"\uFEFF先頭"};
  const pdfprint::TestFont noto("fonts-noto-core", "NotoSans-Regular.ttf");
  ASSERT_FALSE(noto.family().empty());
  const Style style{u"ＭＳ ゴシック"};
  const std::u16string pdf = objtest::MakeTempDir() + u"marks.pdf";
  pdfprint::PrintLines(pdf, lines, style);
  pdfprint::ExpectReadsBack(pdf, lines);
  pdfprint::ExpectSoundFile(pdf, lines, style, 400 * 1024);
}

// Each part runs in a process of its own in the locale (Qt and fontconfig read it once).
class PdfPrintFacesLocaleTest : public ::testing::Test {
 protected:
  static void ExpectPassesIn(const char* language) {
    const std::map<std::string, std::string> environment = pdfprint::LocaleEnvironment(language);
    ASSERT_FALSE(environment.empty());
    EXPECT_TRUE(testchild::PassesInFreshProcess("locale", {}, 120, environment)) << language;
  }
  // Ends the child with whether its part passed.
  static void Exit() { testchild::Exit(!::testing::Test::HasFailure()); }
};

// Under a Japanese locale VL Gothic is listed under its Japanese name, which a cell names, and
// reached under its English one where Qt falls back to it for another cell's ideographs: it is one
// face of the file, whose glyphs are all named after what was drawn.
TEST_F(PdfPrintFacesLocaleTest, OneFaceReachedUnderTwoNamesIsOneFace) {
  if (testchild::Role() == "locale") {
    const pdfprint::TestFont vl("fonts-vlgothic", "VL-Gothic-Regular.ttf");
    const std::u16string pdf = objtest::MakeTempDir() + u"vl.pdf";
    pdfprint::PrintPage(pdf, {u"VL ゴシック"}, [](plat::Canvas& canvas) {
      canvas.TextOut(100, 100, u"野家");
      plat::LogFontW latin;
      latin.lfHeight = -40;
      const std::u16string dejavu = u"DejaVu Sans";
      std::char_traits<char16_t>::copy(latin.lfFaceName, dejavu.c_str(), dejavu.size());
      canvas.SelectFont(latin);
      canvas.TextOut(100, 200, u"abc 𠮷 長い");
    });
    pdfprint::ExpectReadsBack(pdf, {u"野家", u"abc 𠮷 長い"});
    const auto fonts = pdfprint::Fonts(pdf);
    EXPECT_EQ(fonts.size(), 2u);
    const auto face = fonts.find("VL-Gothic-Regular");
    EXPECT_TRUE(face != fonts.end()) << "the cells were not drawn in VL Gothic";
    if (face != fonts.end()) {
      std::u16string named;
      for (const auto& [code, text] : face->second.map) named += code ? text : u"";
      EXPECT_EQ(plat::ToUtf8(named), plat::ToUtf8(u"野家𠮷長い"));
    }
    Exit();
  }
  ExpectPassesIn("ja_JP");
}

// Under a Korean locale a generic family, and a family not installed here (a book made on another
// machine), draw ideographs with the Korean face and kana with the Japanese one: each glyph is
// named in the face that drew it, an ideograph apart from the radical that shares its glyph.
TEST_F(PdfPrintFacesLocaleTest, EachScriptIsNamedInTheFaceThatDrawsIt) {
  const std::vector<std::u16string> lines = {u"長⻑ 一⼀", u"かな カナ 12", u"日月 2026年12月"};
  if (testchild::Role() == "locale") {
    for (const char16_t* family : {u"Monospace", u"Osaka"}) {
      SCOPED_TRACE(plat::ToUtf8(family));
      const std::u16string pdf = objtest::MakeTempDir() + u"generic.pdf";
      pdfprint::PrintLines(pdf, lines, {family});
      pdfprint::ExpectReadsBack(pdf, lines);
      pdfprint::ExpectSoundFile(pdf, lines, {family}, 400 * 1024);
    }
    Exit();
  }
  ExpectPassesIn("ko_KR");
}

// The Korean face users have maps U+0000 (and U+0001) to its space, which Qt's map names U+0001,
// and shares glyphs between ideographs and radicals: under a Korean locale its cells read as
// printed.
TEST_F(PdfPrintFacesLocaleTest, TheKoreanFaceIsNamedAfterWhatWasDrawn) {
  const std::vector<std::u16string> lines = {u"대한민국 서울특별시 중구", u"大韓民國 2026年 12月"};
  if (testchild::Role() == "locale") {
    const pdfprint::TestFont nanum("fonts-nanum", "NanumGothic.ttf");
    ASSERT_FALSE(nanum.family().empty());
    const Style style{nanum.family().c_str()};
    const std::u16string pdf = objtest::MakeTempDir() + u"nanum.pdf";
    pdfprint::PrintLines(pdf, lines, style);
    pdfprint::ExpectReadsBack(pdf, lines);
    pdfprint::ExpectSoundFile(pdf, lines, style, 400 * 1024);
    Exit();
  }
  ExpectPassesIn("ko_KR");
}

}  // namespace
