// The text layer of a printed PDF file follows what the writer draws, text by text: a text it
// clips away whole is no part of it, one it draws is, and texts drawn again and again in several
// faces keep their characters; the drawing itself is Qt's own, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "obj_test_util.h"
#include "pdf_print_util.h"
#include "platform/base/text.h"
#include "platform/ui/canvas.h"

namespace {

using pdfprint::Style;

// A text drawn with a clip before a text drawn without: glyphs that Qt's own map does not name
// (supplementary ideographs) take their names from the order the writer first drew them in.
struct Clipped {
  const char* name;
  int escapement;         // tenths of a degree
  bool canvasClip;        // the canvas clipped to its top-left corner
  plat::Rect clip;        // the text's own clip
  bool drawn;             // whether the writer draws the clipped text
};

void PrintTo(const Clipped& c, std::ostream* os) { *os << c.name; }

class PdfPrintClippedTest : public ::testing::TestWithParam<Clipped> {};

TEST_P(PdfPrintClippedTest, OnlyTheTextsTheWriterDrawsAreNamed) {
  const Clipped& c = GetParam();
  const std::u16string pdf = objtest::MakeTempDir() + u"clipped.pdf";
  pdfprint::PrintPage(pdf, {}, [&](plat::Canvas& canvas) {
    if (c.canvasClip) canvas.SetClip({0, 0, 100, 100});
    plat::LogFontW font = canvas.SelectedFont();
    font.lfEscapement = c.escapement;
    canvas.SelectFont(font);
    canvas.TextOut(150, 150, u"A𠮷", &c.clip);
    canvas.ClearClip();
    font.lfEscapement = 0;
    canvas.SelectFont(font);
    canvas.TextOut(150, 400, u"A𩸽𠮷");
  });
  pdfprint::ExpectReadsBack(pdf, c.drawn ? std::vector<std::u16string>{u"A𠮷", u"A𩸽𠮷"} : std::vector<std::u16string>{u"A𩸽𠮷"});
  pdfprint::ExpectValidFile(pdf, 100 * 1024);
}

INSTANTIATE_TEST_SUITE_P(
    PdfPrint, PdfPrintClippedTest,
    ::testing::Values(Clipped{"ColumnOfNoWidth", 0, false, {150, 150, 150, 200}, false},
                      Clipped{"OutsideTheCanvasClip", 0, true, {150, 150, 400, 200}, false},
                      Clipped{"TurnedInAColumnOfNoWidth", 900, false, {150, 150, 150, 200}, false},
                      Clipped{"ClipBesideTheText", 0, false, {1000, 1000, 1100, 1100}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Cells of a sheet: the same texts again and again, in two faces and two sizes, a radical beside
// its ideograph among them. Each text reads back as printed wherever it stands.
TEST(PdfPrintDrawnTest, TextsDrawnAgainInOtherFacesReadBackAsPrinted) {
  const std::vector<std::u16string> cells = {u"済", u"⻑長", u"特記なし", u"2024/5/1", u"A𩸽", u"済"};
  const std::vector<Style> styles = {{u"ＭＳ Ｐゴシック", 40}, {u"ＭＳ ゴシック", 40}, {u"ＭＳ Ｐゴシック", 30}};
  std::vector<std::u16string> lines;
  const std::u16string pdf = objtest::MakeTempDir() + u"repeated.pdf";
  pdfprint::PrintPage(pdf, {}, [&](plat::Canvas& canvas) {
    int y = 150;
    for (int round = 0; round < 4; ++round) {
      for (size_t i = 0; i < cells.size(); ++i, y += 50) {
        const Style& style = styles[(round + i) % styles.size()];
        plat::LogFontW font = canvas.SelectedFont();
        font.lfHeight = -style.height;
        font.SetFace(style.face);
        canvas.SelectFont(font);
        canvas.TextOut(150, y, cells[i]);
        lines.push_back(cells[i]);
      }
    }
  });
  pdfprint::ExpectReadsBack(pdf, lines);
}

// A table's page as the grid prints it: repeated and unique texts, opaque and clipped ones, two
// sizes. The pages the text layer is on for draw exactly what Qt draws without it.
TEST(PdfPrintDrawnTest, PagesAreDrawnByteForByteAsWithoutTheLayer) {
  const auto draw = [](plat::Canvas& canvas) {
    plat::LogFontW font = canvas.SelectedFont();
    for (int row = 0; row < 40; ++row) {
      font.lfHeight = row % 5 == 0 ? -30 : -40;
      canvas.SelectFont(font);
      canvas.SetBkMode(row % 2 ? plat::BkMode::Opaque : plat::BkMode::Transparent);
      const int y = 100 + row * 60;
      const plat::Rect column{400, y, 400 + (row % 3) * 100, y + 50};
      canvas.TextOut(100, y, plat::FromUtf8(std::to_string(row + 1)));
      canvas.TextOut(400, y, row % 4 ? u"特記なし" : u"済", &column);
      canvas.TextOut(900, y, u"2024/" + plat::FromUtf8(std::to_string(row % 12 + 1)) + u"/1 No.A-" +
                                 plat::FromUtf8(std::to_string(row * 37)));
    }
  };
  const std::u16string dir = objtest::MakeTempDir();
  pdfprint::PrintPage(dir + u"on.pdf", {}, draw, true);
  pdfprint::PrintPage(dir + u"off.pdf", {}, draw, false);
  const std::vector<std::string> on = pdfprint::PageContents(dir + u"on.pdf"), off = pdfprint::PageContents(dir + u"off.pdf");
  ASSERT_EQ(on.size(), 1u);
  EXPECT_TRUE(on == off) << "the page's content differs from Qt's own";
}

}  // namespace
