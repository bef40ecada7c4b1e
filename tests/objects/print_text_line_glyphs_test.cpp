// The glyphs a laid-out line draws for a range of its characters, read once per line
// (printtext::LineGlyphs), are exactly those QTextLine::glyphRuns gives for that range, and the
// line is read from the text engine rather than asked range by range, also where an item draws
// with several faces: Japanese in a Latin family, whose ideographs come from a fallback face and
// whose spaces from the family's own.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <sstream>
#include <string>
#include <vector>

#include "objects/print_text_line_glyphs.h"
#include "platform/ui/qstring_text.h"
#include "pdf_print_util.h"
#include "platform/ui/canvas.h"

namespace {

using printtext::Placed;

std::string Describe(const std::vector<Placed>& glyphs) {
  std::ostringstream out;
  for (const Placed& g : glyphs)
    out << " " << g.font.familyName().toStdString() << "#" << g.glyph << "@" << g.at.x() << "," << g.at.y();
  return out.str();
}

::testing::AssertionResult SameGlyphs(const std::vector<Placed>& got, const std::vector<Placed>& want) {
  bool same = got.size() == want.size();
  for (size_t i = 0; same && i < got.size(); ++i) same = printtext::SameSlot(got[i], want[i]);
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got" << Describe(got) << "\nwant" << Describe(want);
}

struct Case {
  const char* name;
  const char16_t* family;  // empty: the Japanese face the test loads
  const char16_t* text;
  Qt::LayoutDirection direction;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PrintTextLineGlyphsTest : public ::testing::TestWithParam<Case> {};

// Every cluster on its own, every two clusters side by side (across items too), and each half of
// the line and the whole of it.
TEST_P(PrintTextLineGlyphsTest, EachRangeGetsTheGlyphsTheLineGivesIt) {
  const Case& c = GetParam();
  const pdfprint::TestFont japanese("fonts-ipaexfont-gothic", "ipaexg.ttf");
  const std::u16string family = *c.family ? std::u16string(c.family) : japanese.family();
  QImage page(400, 100, QImage::Format_RGB32);
  QPainter painter(&page);
  painter.setFont(QFont(plat::ToQString(family), 24));
  painter.setLayoutDirection(c.direction);
  const auto layout = plat::LayOutAsDrawn(painter, plat::ToQString(c.text));
  ASSERT_EQ(layout->lineCount(), 1);
  const QTextLine line = layout->lineAt(0);
  const printtext::LineGlyphs glyphs(*layout, 0);
  EXPECT_TRUE(glyphs.Exact());

  const int start = line.textStart(), end = start + line.textLength();
  std::vector<int> bounds{start};
  while (bounds.back() < end) bounds.push_back(layout->nextCursorPosition(bounds.back()));
  std::vector<std::pair<int, int>> ranges;
  for (size_t i = 1; i < bounds.size(); ++i) ranges.emplace_back(bounds[i - 1], bounds[i]);
  for (size_t i = 2; i < bounds.size(); ++i) ranges.emplace_back(bounds[i - 2], bounds[i]);
  const int middle = bounds[bounds.size() / 2];
  ranges.insert(ranges.end(), {{start, middle}, {middle, end}, {start, end}});

  std::vector<Placed> got, want;
  for (const auto& [from, to] : ranges) {
    glyphs.Of(from, to, got);
    printtext::Flatten(line.glyphRuns(from, to - from), want);
    EXPECT_TRUE(SameGlyphs(got, want)) << "characters " << from << " to " << to;
  }
}

constexpr auto L = Qt::LeftToRight, R = Qt::RightToLeft;

INSTANTIATE_TEST_SUITE_P(
    FacesMixed, PrintTextLineGlyphsTest,
    ::testing::Values(
        // Ideographs and kana of the fallback face, spaces of the sheet's.
        Case{"Japanese", u"DejaVu Sans", u"長い文章、カナ ひらがな。長い文章、カナ ひらがな。", L},
        Case{"JapaneseRightToLeft", u"DejaVu Sans", u"長い文章、カナ ひらがな。", R},
        Case{"JapaneseWithLatinWords", u"DejaVu Sans", u"表 Sheet1 の 計算 (total) を 見る", L},
        Case{"SupplementaryIdeograph", u"DejaVu Sans", u"𠮷野家 の 𠮷 と 吉", L},
        // A selector the ideograph's face does not draw comes from the sheet's face: a cluster of
        // two faces.
        Case{"VariationSelector", u"DejaVu Sans", u"葛\U000E0100飾 辻\U000E0100 区", L},
        Case{"Ligature", u"DejaVu Serif", u"office の 書類 office", L},
        // Hebrew beside Japanese: in a Latin family, and in a Japanese face that draws no Hebrew,
        // where the right-to-left item's letters come from a fallback face and its spaces from
        // the sheet's; in both directions.
        Case{"HebrewInALatinFamily", u"DejaVu Sans", u"文章 שָׁלוֹם עוֹלָם カナ", L},
        Case{"HebrewInAJapaneseFace", u"", u"文章 שָׁלוֹם עוֹלָם、カナ", L},
        Case{"HebrewInAJapaneseFaceRightToLeft", u"", u"文章 שָׁלוֹם עוֹלָם、カナ", R},
        // Ideographs forced right to left: one item of two faces drawn from its end.
        Case{"IdeographsForcedRightToLeft", u"DejaVu Sans", u"\u202E長い 文章、カナ\u202C 表", L}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
