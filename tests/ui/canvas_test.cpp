/*
 * Checks the drawing canvas over Qt back buffers: colour conversion, exclusive-or drawing, pens
 * and caps, brushes, paths, blits, and text with fonts, escapement and clips. Each test makes a
 * white or patterned QImage with MakeBackBuffer, wraps it in a Canvas, and selects pen, brush,
 * font and modes before drawing. It then reads pixels back through At, so expectations are written
 * as ColorRef values. The font tests check face substitution and what QtTextMetrics reports for
 * height and width. Ink gives the box of non-white pixels for tests that check where drawing lands
 * rather than exact pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/metrics_qt.h"
#include "platform/ui/qstring_text.h"

using namespace plat;

namespace {

// Converts through ToColorRef, so each check compares against a ColorRef constant, where red is
// the low byte.
ColorRef At(const QImage& img, int x, int y) { return ToColorRef(img.pixel(x, y)); }

// A back buffer with a few colours in it, so that exclusive-or marks have something to change.
QImage Patterned() {
  // The left half is red and a band across the right half takes a second colour, leaving the right
  // half's top and bottom white, so blits and inversions meet three colours.
  QImage img = MakeBackBuffer(40, 30, 0xFFFFFF);
  Canvas c(img);
  c.FillRect({0, 0, 20, 30}, 0x0000FF);  // red
  c.FillRect({20, 10, 40, 20}, 0xC8FFFF);
  return img;
}

}  // namespace

// ToColorRef and ToQColor swap the byte order: qRgb(0x12, 0x34, 0x56) becomes 0x563412, and
// ColorRef 0xFF0000 is full blue; back buffers are RGB32 and start filled with the given colour.
TEST(Canvas, ColorRefHasRedInTheLowByte) {
  QColor q = ToQColor(0xFF0000);
  EXPECT_EQ(q.blue(), 255);
  EXPECT_EQ(q.red(), 0);
  EXPECT_EQ(ToColorRef(qRgb(0x12, 0x34, 0x56)), 0x563412u);
  QImage img = MakeBackBuffer(2, 2, 0x00FF00);
  EXPECT_EQ(img.format(), QImage::Format_RGB32);
  EXPECT_EQ(At(img, 1, 1), 0x00FF00u);
}

TEST(Canvas, ExclusiveOrMarksDrawnTwiceRestoreTheImage) {
  const QImage before = Patterned();
  QImage img = before;
  {
    Canvas c(img);
    c.SetRop2(Rop::Xor);
    // In Xor mode a white pen flips every bit of each pixel it covers.
    c.SelectPen(PenStyle::Solid, 1, 0xFFFFFF);
    c.SelectNullBrush();
    // Both passes draw the same marks, so every pixel is flipped an even number of times in all
    // and the image returns to its start; the first-pass checks add that a shared corner is
    // flipped once, not twice.
    for (int pass = 0; pass < 2; ++pass) {
      // A cursor frame (closed polyline: every corner is shared by two segments) and a guide.
      c.MoveTo(5, 5);
      c.LineTo(30, 5);
      c.LineTo(30, 25);
      c.LineTo(5, 25);
      c.LineTo(5, 5);
      c.MoveTo(0, 12);
      c.LineTo(39, 17);
      c.Rectangle({2, 2, 38, 28});
      c.InvertRect({10, 8, 25, 14});
      if (pass == 0) {
        // (30, 5) is white in the pattern; LineTo(30, 5) leaves it out and LineTo(30, 25) starts
        // on it, so it is flipped only once, to 0.
        EXPECT_EQ(At(img, 30, 5), 0xFFFFFFu ^ 0xFFFFFFu);  // corner drawn exactly once
        // (12, 10) is under InvertRect alone, inside the red half, so it becomes white
        // exclusive-or red.
        EXPECT_EQ(At(img, 12, 10), 0xFFFFFFu ^ 0x0000FFu) << "inverted inside the red block";
      }
    }
  }
  EXPECT_EQ(img, before);
}

TEST(Canvas, LineLeavesOutItsEndPoint) {
  QImage img = MakeBackBuffer(10, 10);
  {
    Canvas c(img);
    c.SelectPen(PenStyle::Solid, 1, 0);
    c.MoveTo(1, 1);
    // Sets pixels 1 to 5 and leaves the end point (6, 1) white; the next LineTo would start from
    // (6, 1), as the polyline in the exclusive-or test relies on.
    c.LineTo(6, 1);
  }
  EXPECT_EQ(At(img, 1, 1), 0u);
  EXPECT_EQ(At(img, 5, 1), 0u);
  EXPECT_EQ(At(img, 6, 1), 0xFFFFFFu);
}

TEST(Canvas, RectangleOutlinesWithPenAndFillsWithBrushInsideExclusiveEdges) {
  QImage img = MakeBackBuffer(12, 12);
  {
    Canvas c(img);
    c.SelectPen(PenStyle::Solid, 1, 0x000000);
    c.SelectBrush(0x00FF00);
    // The outline lies on rows and columns 2 and 7, row and column 8 stay outside, and the inside
    // from 3 to 6 takes the brush.
    c.Rectangle({2, 2, 8, 8});
  }
  EXPECT_EQ(At(img, 2, 2), 0u);
  EXPECT_EQ(At(img, 7, 7), 0u);
  EXPECT_EQ(At(img, 8, 8), 0xFFFFFFu);
  EXPECT_EQ(At(img, 4, 4), 0x00FF00u);
}

TEST(Canvas, OpaqueTextFillsItsExtentTransparentDoesNot) {
  LogFontW lf;
  lf.lfHeight = 12;
  lf.SetFace(u"ＭＳ ゴシック");
  for (BkMode mode : {BkMode::Opaque, BkMode::Transparent}) {
    QImage img = MakeBackBuffer(60, 20);
    TextSize ext;
    {
      Canvas c(img);
      c.SelectFont(lf);
      c.SetBkMode(mode);
      c.SetBkColor(0x0000FF);
      c.SetTextColor(0xFF0000);
      c.TextOut(2, 2, u"日本");
      // Measured in the same font: 12 high, and two full-width characters of 12 each make 24.
      ext = c.TextExtent(u"日本");
    }
    EXPECT_EQ(ext.cy, 12);
    EXPECT_EQ(ext.cx, 24);  // full-width characters of a monospace face are one em wide
    bool blue = false;
    // Looks for at least one pixel of the text colour in the extent's box; ColorRef 0xFF0000 is
    // blue, hence the name.
    for (int y = 2; y < 14; ++y)
      for (int x = 2; x < 26; ++x) blue |= At(img, x, y) == 0xFF0000u;
    EXPECT_TRUE(blue) << "glyph pixels in the text colour";
    // (2 + 24 - 1, 2) = (25, 2) is the last column of the extent on its top row: it holds the
    // background colour only in opaque mode.
    EXPECT_EQ(At(img, 2 + ext.cx - 1, 2) == 0x0000FFu, mode == BkMode::Opaque);
    // (40, 2) lies beyond the extent, so neither mode touches it.
    EXPECT_EQ(At(img, 40, 2), 0xFFFFFFu);
  }
}

TEST(Canvas, TextStaysInsideItsClip) {
  LogFontW lf;
  lf.lfHeight = 16;
  QImage img = MakeBackBuffer(60, 20);
  {
    Canvas c(img);
    c.SelectFont(lf);
    c.SetBkMode(BkMode::Opaque);
    c.SetBkColor(0);
    Rect clip{0, 0, 10, 20};
    // Six W's run far wider than the 10-pixel clip; the opaque black background fills inside it,
    // so (5, 5) is black and every column from 10 on stays white.
    c.TextOut(0, 0, u"WWWWWW", &clip);
  }
  for (int y = 0; y < 20; ++y)
    for (int x = 10; x < 60; ++x) ASSERT_EQ(At(img, x, y), 0xFFFFFFu) << x << "," << y;
  EXPECT_EQ(At(img, 5, 5), 0u);
}

TEST(Canvas, BlitCopiesAndCombinesBetweenBackBuffers) {
  QImage src = Patterned();
  QImage dst = MakeBackBuffer(40, 30, 0x00FF00);
  {
    Canvas c(dst);
    // Copies a 10 by 10 block from src (15, 5) to dst (5, 5): dst (x, y) takes src (x + 10, y), so
    // dst (14, 14) takes src (24, 14) in the band, and dst (15, 15) is outside the block.
    c.BitBlt(5, 5, 10, 10, src, 15, 5);
  }
  EXPECT_EQ(At(dst, 5, 5), 0x0000FFu);   // from src (15, 5): red
  EXPECT_EQ(At(dst, 14, 14), 0xC8FFFFu);  // from src (24, 14)
  EXPECT_EQ(At(dst, 15, 15), 0x00FF00u);  // outside the block
  {
    Canvas c(dst);
    // At (30, 25) the destination is green and the source white, and the result is green with
    // every bit flipped.
    c.BitBlt(0, 0, 40, 30, src, 0, 0, Blt::Invert);
  }
  EXPECT_EQ(At(dst, 30, 25), 0x00FF00u ^ 0xFFFFFFu);
}

TEST(Canvas, PathsFillAndStroke) {
  QImage img = MakeBackBuffer(30, 30);
  {
    Canvas c(img);
    c.SelectPen(PenStyle::Solid, 1, 0);
    c.SelectBrush(0x0000FF);
    c.BeginPath();
    c.MoveTo(2, 2);
    c.LineTo(27, 2);
    // Both control points sit on (27, 27), so the curve bends toward that corner on its way to (2,
    // 27); CloseFigure then joins back to (2, 2).
    Point bez[3] = {{27, 27}, {27, 27}, {2, 27}};
    c.PolyBezierTo(bez, 3);
    c.CloseFigure();
    c.EndPath();
    c.StrokeAndFillPath();
  }
  // (10, 10) is inside and takes the brush, (10, 2) is on the top edge and takes the pen, and (29,
  // 29) is outside the shape.
  EXPECT_EQ(At(img, 10, 10), 0x0000FFu);
  EXPECT_EQ(At(img, 10, 2), 0u);
  EXPECT_EQ(At(img, 29, 29), 0xFFFFFFu);
}

TEST(Fonts, JapaneseSystemFacesMapToNotoAndKeepTheirHeight) {
  struct Case {
    std::u16string_view face;
    const char* family;
  } cases[] = {
      {u"ＭＳ ゴシック", "Noto Sans Mono CJK JP"},
      {u"ＭＳ ゴシック(True Type)", "Noto Sans Mono CJK JP"},
      {u"ＭＳ Ｐゴシック", "Noto Sans CJK JP"},
      {u"ＭＳ 明朝", "Noto Serif CJK JP"},
      {u"", "Noto Sans Mono CJK JP"},
      {u"DejaVu Sans", "DejaVu Sans"},
  };
  // The system faces, with or without the (True Type) suffix, map to Noto CJK families; an empty
  // face gets the monospace family and DejaVu Sans comes back unchanged.
  for (const auto& c : cases) EXPECT_EQ(SubstituteFace(c.face), QString(c.family));

  QtTextMetrics m;
  for (int h : {12, -12, 20, 0}) {
    LogFontW lf;
    lf.lfHeight = h;
    lf.SetFace(u"ＭＳ ゴシック");
    m.SetFont(lf);
    // A height of 0 is measured as 12 and a negative height as its magnitude: 12, -12, 20 and 0
    // give 12, 12, 20 and 12.
    int expect = h == 0 ? 12 : std::abs(h);
    EXPECT_EQ(m.Extent(u"W").cy, expect) << h;
    EXPECT_EQ(m.Extent(u"W").cx * 2, m.Extent(u"あ").cx) << "half-width is half of full-width";
    EXPECT_EQ(m.Font().family(), QString("Noto Sans Mono CJK JP"));
  }
}

TEST(Fonts, DescriptionIsThe92ByteBlock) {
  LogFontW a, b;
  a.SetFace(u"ＭＳ ゴシック");
  b.SetFace(u"ＭＳ ゴシック");
  // SameAs sees a change in lfWeight alone, not only in the face.
  EXPECT_TRUE(a.SameAs(b));
  b.lfWeight = 700;
  EXPECT_FALSE(a.SameAs(b));
  EXPECT_EQ(a.Face(), u"ＭＳ ゴシック");
  LogFontW c;
  c.SetFace(std::u16string(40, u'x'));
  EXPECT_EQ(c.Face().size(), 31u);  // terminated within the 32 units
}

namespace {

// The bounding box of every pixel that is not white.
QRect Ink(const QImage& img) {
  // Starts with an inverted box so the first non-white pixel sets all four edges; if none is found
  // right stays -1 and a null QRect is returned.
  int left = img.width(), top = img.height(), right = -1, bottom = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      if (ToColorRef(img.pixel(x, y)) == 0xFFFFFF) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  // A QRect built from two corners includes both, so its width is right - left + 1.
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

TEST(Canvas, TextWithAnEscapementTurnsAboutItsOrigin) {
  // A run of text 20 pixels high drawn at (100, 100): where its ink lies for each angle.
  struct Case {
    // 900, 1800 and 2700 each turn the run a further quarter turn: its ink goes up from the
    // origin, then left, then down, as the predicates check.
    int escapement;
    // Each predicate asks that the ink span at least three quarters of the measured length along
    // the run, lie on the run's side of (100, 100) within a pixel, and for vertical runs be no
    // more than 22 pixels across for the 20-pixel font.
    bool (*where)(const QRect& ink, int length);
  } cases[] = {
      {0, [](const QRect& r, int n) { return r.top() >= 100 && r.left() >= 100 && r.width() >= n * 3 / 4; }},
      {900, [](const QRect& r, int n) { return r.bottom() <= 101 && r.left() >= 99 && r.height() >= n * 3 / 4 && r.width() <= 22; }},
      {1800, [](const QRect& r, int n) { return r.bottom() <= 101 && r.right() <= 101 && r.width() >= n * 3 / 4; }},
      {2700, [](const QRect& r, int n) { return r.top() >= 99 && r.right() <= 101 && r.height() >= n * 3 / 4 && r.width() <= 22; }},
  };
  for (const Case& c : cases) {
    QImage img = MakeBackBuffer(200, 200);
    Canvas dc(img);
    LogFontW f;
    f.lfHeight = -20;
    f.SetFace(u"Noto Sans CJK JP");
    f.lfEscapement = f.lfOrientation = c.escapement;
    dc.SelectFont(f);
    dc.SetBkMode(BkMode::Transparent);
    const int length = dc.TextExtent(u"MMMM").cx;
    dc.TextOut(100, 100, u"MMMM");
    const QRect ink = Ink(img);
    ASSERT_FALSE(ink.isNull()) << c.escapement;
    EXPECT_TRUE(c.where(ink, length)) << c.escapement << ": ink " << ink.left() << "," << ink.top() << " "
                                      << ink.width() << "x" << ink.height() << ", length " << length;
  }
}

TEST(Canvas, WidePensEndWithTheirCap) {
  // A 10-pixel line from x 40 to 80: flat ends stop there, square ends reach 5 further, round
  // ends too, but leave the corners of their box empty.
  struct Case {
    PenCap cap;
    int left, right;
    bool corner;
  } cases[] = {{PenCap::Flat, 40, 79, true}, {PenCap::Square, 35, 84, true}, {PenCap::Round, 35, 84, false}};
  for (const Case& c : cases) {
    QImage img = MakeBackBuffer(120, 60);
    {
      Canvas dc(img);
      dc.SelectPen(PenStyle::Solid, 10, 0, c.cap);
      dc.MoveTo(40, 30);
      dc.LineTo(80, 30);
    }
    const QRect ink = Ink(img);
    // EXPECT_NEAR allows a pixel of rounding either way.
    EXPECT_NEAR(ink.left(), c.left, 1) << int(c.cap);
    EXPECT_NEAR(ink.right(), c.right, 1) << int(c.cap);
    EXPECT_EQ(At(img, ink.left(), ink.top()) == 0, c.corner) << int(c.cap);
  }
}

TEST(Canvas, DashDotAlternatesLongAndShortMarks) {
  // The lengths of the marks along a 2-pixel line: dashes are all long, dash-dot adds short dots.
  auto marks = [](PenStyle style) {
    QImage img = MakeBackBuffer(300, 20);
    {
      Canvas dc(img);
      dc.SelectPen(style, 2, 0);
      dc.MoveTo(0, 10);
      dc.LineTo(300, 10);
    }
    std::vector<int> runs;
    int run = 0;
    // Counts runs of black pixels along row 10; a run is recorded only when a white pixel ends it,
    // so one still open at x 299 is not counted.
    for (int x = 0; x < 300; ++x) {
      if (At(img, x, 10) == 0) {
        ++run;
      } else if (run) {
        runs.push_back(run);
        run = 0;
      }
    }
    return runs;
  };
  const std::vector<int> dash = marks(PenStyle::Dash), dashDot = marks(PenStyle::DashDot);
  ASSERT_GT(dash.size(), 5u);
  ASSERT_GT(dashDot.size(), 5u);
  // Every dash is at least 6 long, while dash-dot has some marks of 3 or less and some of 6 or
  // more, so both dots and dashes appear.
  EXPECT_GE(*std::min_element(dash.begin(), dash.end()), 6);
  EXPECT_LE(*std::min_element(dashDot.begin(), dashDot.end()), 3);
  EXPECT_GE(*std::max_element(dashDot.begin(), dashDot.end()), 6);
}

TEST(Canvas, UprightTextPaintsAsDrawnInAMovedPainterClippedByBothClips) {
  // Upright text is placed by its position and clipped by the rectangle both clips share, without
  // saving the painter: the pixels must be those of drawing it in a painter moved to the text,
  // and the pen and the canvas's own clip must stand as before for what is drawn next.
  LogFontW lf;
  lf.lfHeight = 14;
  lf.SetFace(u"ＭＳ ゴシック");
  QtTextMetrics m;
  m.SetFont(lf);
  const struct {
    const char* what;
    bool canvasClip, textClip, opaque;
  } cases[] = {{"plain", false, false, false}, {"text clip", false, true, false},
               {"both clips", true, true, false}, {"canvas clip, opaque", true, false, true},
               {"text clip, opaque", false, true, true}};
  // The text clip lies inside the canvas clip; the frame lies wholly outside the text clip and
  // partly outside the canvas clip, so a text clip left in place would wipe it and a lost canvas
  // clip would draw too much of it.
  const Rect canvasClip{0, 4, 150, 44}, textClip{30, 8, 90, 38};
  const std::u16string text = u"東京 ｶﾀｶﾅ 12,345";
  // The pen and the clip after the text: a frame across both clips' edges, with no brush.
  const auto frame = [&](Canvas& c, bool clipped) {
    c.SelectPen(PenStyle::Solid, 1, 0x00FF00);
    c.SelectNullBrush();
    if (clipped) c.SetClip(canvasClip);
    c.Rectangle({2, 2, 190, 48});
  };
  for (const auto& c : cases) {
    QImage got = MakeBackBuffer(200, 50), want = MakeBackBuffer(200, 50);
    {
      Canvas canvas(got);
      canvas.SelectFont(lf);
      canvas.SelectPen(PenStyle::Solid, 1, 0x00FF00);
      canvas.SelectNullBrush();
      canvas.SetTextColor(0x102030);
      canvas.SetBkColor(0xC0C0C0);
      canvas.SetBkMode(c.opaque ? BkMode::Opaque : BkMode::Transparent);
      if (c.canvasClip) canvas.SetClip(canvasClip);
      // The text clip is given for this call only; the Rectangle after it uses the canvas's own
      // pen, null brush and clip.
      canvas.TextOut(20, 10, text, c.textClip ? &textClip : nullptr);
      canvas.Rectangle({2, 2, 190, 48});
    }
    {
      // The reference draws the same text with a plain QPainter: aliased glyphs, the clips
      // intersected, the origin moved to (20, 10), an opaque box as wide as the extent and as high
      // as the font's box, and the baseline at the box's ascent.
      QPainter p(&want);
      p.setRenderHint(QPainter::TextAntialiasing, false);
      p.setFont(m.Font());
      if (c.canvasClip) p.setClipRect(QRect(canvasClip.left, canvasClip.top, canvasClip.Width(), canvasClip.Height()));
      if (c.textClip) {
        p.setClipRect(QRect(textClip.left, textClip.top, textClip.Width(), textClip.Height()), Qt::IntersectClip);
      }
      p.translate(20, 10);
      if (c.opaque) p.fillRect(QRect(0, 0, m.Extent(text).cx, m.Box().height), ToQColor(0xC0C0C0));
      p.setPen(ToQColor(0x102030));
      p.drawText(QPoint(0, m.Box().ascent), plat::ToQString(text));
    }
    {
      Canvas after(want);
      // A fresh Canvas draws the frame, setting the canvas clip again only where the case had one,
      // so equality shows that the text call left pen, brush and clip as they were.
      frame(after, c.canvasClip);
    }
    EXPECT_TRUE(got == want) << c.what;
  }
}
