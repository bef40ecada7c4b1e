// Format marks drawn with the space glyph of a face that draws real spaces too (DejaVu Sans as the
// sheet's face): the shaper moves the pen by nothing for a mark, while the space keeps its width.
// Each cell reads back on its own line, the marks where they were printed, with pdftotext and with
// a reader that ignores actual text, and the pages are drawn as in Qt's own file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "obj_test_util.h"
#include "pdf_print_util.h"
#include "platform/base/text.h"

namespace {

struct Case {
  const char* name;
  std::vector<std::u16string> lines;
  bool byMaps = true;  // read by the maps alone too
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PdfPrintSpaceMarksTest : public ::testing::TestWithParam<Case> {};

TEST_P(PdfPrintSpaceMarksTest, EachCellReadsBackOnOneLine) {
  const Case& c = GetParam();
  const pdfprint::Style style{u"DejaVu Sans", 40, false};
  const std::u16string pdf = objtest::MakeTempDir() + u"marks.pdf";
  pdfprint::PrintLines(pdf, c.lines, style);
  pdfprint::ExpectReadsBack(pdf, c.lines);
  if (c.byMaps) pdfprint::ExpectReadsByMaps(pdf, c.lines);
  pdfprint::ExpectSoundFile(pdf, c.lines, style, 400 * 1024);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, PdfPrintSpaceMarksTest,
    ::testing::Values(
        // Between ideographs of a fallback face, a space drawn in another cell.
        Case{"ZeroWidthSpace", {u"全角\u200B文字長日月", u"a b"}},
        Case{"LeadingByteOrderMark", {u"\uFEFFabc 12"}},
        Case{"WordJoinerInLatin", {u"abc\u2060def ghi"}},
        // Several marks on the one glyph, each read as itself.
        Case{"MarksOfSeveralCells", {u"全角\u200B文字長日月", u"\uFEFFabc 12", u"x\u2060y z"}},
        // Two marks in one cluster: the second glyph is drawn for no character, and a reader
        // without actual text reads it as the space its glyph is named after.
        Case{"TwoMarksInACluster", {u"語\u2060\u200D末 x"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
