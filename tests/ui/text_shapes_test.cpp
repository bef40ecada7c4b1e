// Kept text shapes: a canvas drawing through them must paint what one shaping every text afresh
// paints, measure the same widths, keep an entry per font, and hold no more than its bound.
#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "platform/base/number.h"
#include "platform/ui/canvas.h"
#include "platform/ui/metrics_qt.h"
#include "platform/ui/text_shapes.h"

using namespace plat;

namespace {

// Only face, height, weight, italic and underline are set; the rest stays as LogFontW is
// constructed, so equal arguments give equal fonts for the FontId checks.
LogFontW Font(std::u16string_view face, int height, int weight = 400, bool italic = false, bool underline = false) {
  LogFontW lf;
  lf.SetFace(face);
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfItalic = italic ? 1 : 0;
  lf.lfUnderline = underline ? 1 : 0;
  return lf;
}

// Texts that stress shaping: CJK, half-width katakana, circled and rare kanji, a tab, surrogate
// pairs, right-to-left Hebrew and Latin ligature pairs.
const char16_t* const kTexts[] = {u"東京都千代田区", u"-48213.25", u"ｶﾀｶﾅ①㈱髙﨑", u"mixed 漢字 and ascii ",
                                  u"tab\there", u"\U0001F600x\U00020B9F", u"שלום abc", u"fi ffl AV"};

// Draws every text in each font until it is drawn from kept runs, through shapes or not.
QImage Paint(TextShapes* shapes, const std::vector<LogFontW>& fonts) {
  // One pass beyond the draws made before shaping, so each font's last 40-pixel row is drawn from
  // kept runs.
  constexpr int kPasses = TextShapes::kDrawsBeforeShaping + 1;
  QImage img = MakeBackBuffer(400, 40 * int(fonts.size()) * kPasses, 0xFFFFFF);
  Canvas c(img);
  c.SetTextShapes(shapes);
  c.SetBkMode(BkMode::Transparent);
  int y = 0;
  for (const LogFontW& f : fonts) {
    c.SelectFont(f);
    for (int pass = 0; pass < kPasses; ++pass, y += 40) {
      int x = 3;
      for (const char16_t* t : kTexts) {
        c.SetTextColor(0x102030);
        c.TextOut(x % 350, y, t);
        x += 47;
      }
    }
  }
  return img;
}

}  // namespace

TEST(TextShapes, DrawAndMeasureAsTextsShapedAfresh) {
  const std::vector<LogFontW> fonts = {Font(u"ＭＳ ゴシック", 12), Font(u"ＭＳ Ｐゴシック", 16, 700),
                                       Font(u"ＭＳ 明朝", 20, 400, true), Font(u"DejaVu Sans", 15),
                                       Font(u"ＭＳ ゴシック", 12, 400, false, true)};
  TextShapes shapes;
  // A null store shapes every text afresh, so the two images must match pixel for pixel.
  EXPECT_TRUE(Paint(&shapes, fonts) == Paint(nullptr, fonts));
  QtTextMetrics kept, fresh;
  kept.SetTextShapes(&shapes);
  for (const LogFontW& f : fonts) {
    kept.SetFont(f);
    fresh.SetFont(f);
    for (const char16_t* t : kTexts) {
      // The second pass reads back what the first may have kept; the streamed height helps tell
      // which font failed.
      for (int pass = 0; pass < 2; ++pass) EXPECT_EQ(kept.Extent(t).cx, fresh.Extent(t).cx) << f.lfHeight;
    }
  }
}

TEST(TextShapes, KeepsAnEntryPerFontAndStaysWithinItsBound) {
  TextShapes shapes;
  const QFont small = MakeFont(Font(u"ＭＳ ゴシック", 12));
  const QFont large = MakeFont(Font(u"ＭＳ ゴシック", 24));
  const int a = shapes.FontId(small);
  const int b = shapes.FontId(large);
  EXPECT_NE(a, b);
  EXPECT_EQ(shapes.FontId(MakeFont(Font(u"ＭＳ ゴシック", 12))), a);
  EXPECT_EQ(shapes.FontId(MakeFont(Font(u"ＭＳ ゴシック", 12, 400, false, true))), -1) << "underlined";
  // Two full-width characters give 24 at height 12 and 48 at height 24; asking the small font
  // again shows each id reads its own entry.
  EXPECT_EQ(shapes.Width(a, QFontMetricsF(small), u"東京"), 24);
  EXPECT_EQ(shapes.Width(b, QFontMetricsF(large), u"東京"), 48) << "the other font's entry";
  EXPECT_EQ(shapes.Width(a, QFontMetricsF(small), u"東京"), 24);
  const QFontMetricsF fm(small);
  for (int i = 0; i < int(3 * TextShapes::kGeneration); ++i) shapes.Width(a, fm, Format("%d", i));
  // After 3 * kGeneration distinct texts the store holds at least one generation and at most two,
  // so old entries are dropped but not all at once.
  EXPECT_LE(shapes.Size(), 2 * TextShapes::kGeneration);
  EXPECT_GE(shapes.Size(), TextShapes::kGeneration);
}
