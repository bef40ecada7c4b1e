/*
 * Tests object drawing by rendering each object alone onto a fresh 200 by 150 back buffer and
 * checking chosen pixel colours, the bounding box of non-white pixels, and the text calls a
 * recorder captures from the canvas. Each test builds objects through the fixture's Make, changes
 * attributes or static settings such as scale, window offset or view bands, then calls Render,
 * which attaches the recorder, calls Draw with a pane mask and passes back Draw's result. The
 * recorder is never cleared inside a test, so a size check on its captured calls counts every
 * Render made so far in that test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QRect>

#include "obj_fixture.h"
#include "obj_test_util.h"
#include "objects/core/path_data.h"
#include "platform/ui/canvas.h"

using objtest::Pixel;

namespace {

// One captured text call: the position, an owned copy of the text, the clip rectangle (a default
// Rect when none was given) and the colour.
struct TextSeen {
  int x, y;
  std::u16string text;
  plat::Rect clip;
  uint32_t colour;
};

class Recorder : public plat::CanvasRecorder {
 public:
  // The view is copied into a std::u16string because it is only known to be valid during the call.
  void OnText(int x, int y, std::u16string_view text, const plat::Rect* clip, plat::ColorRef colour) override {
    seen.push_back({x, y, std::u16string(text), clip ? *clip : plat::Rect{}, colour});
  }
  std::vector<TextSeen> seen;
};

class ObjDrawTest : public ObjTest {
 protected:
  // Draws the object alone on a white 200 x 150 image.
  QImage Render(CMyObj& o, int mask = kMaskAllPanes, int* result = nullptr) {
    QImage image = plat::MakeBackBuffer(200, 150);
    plat::Canvas dc(image);
    dc.SetRecorder(&recorder);
    int r = o.Draw(dc, 0, mask);
    if (result) *result = r;
    // When OBJ_DUMP is set, each render is saved as a numbered PNG; m_dump is static, so the
    // numbers keep rising across tests in one process.
    if (getenv("OBJ_DUMP")) image.save(QString("/tmp/obj_%1.png").arg(++m_dump));
    return image;
  }
  Recorder recorder;
  static inline int m_dump = 0;
};

TEST_F(ObjDrawTest, TextBoxFillsItsBoxAndCentresItsText) {
  auto o = Make(56, 0, 0, 20, 20, 80, 60);
  o->SetText(u"Hi");
  o->SetFontColor(0x0000FF);
  QImage image = Render(*o);
  EXPECT_EQ(Pixel(image, 20, 20), 0x7C4000u);
  EXPECT_EQ(Pixel(image, 30, 50), 0xFFF0E1u);
  EXPECT_EQ(Pixel(image, 80, 60), 0xFFFFFFu);  // right and bottom edges are exclusive
  ASSERT_EQ(recorder.seen.size(), 1u);
  const TextSeen& t = recorder.seen[0];
  EXPECT_EQ(t.text, u"Hi");
  EXPECT_EQ(t.colour, 0x0000FFu);
  // The clip is 5 pixels inside the box on each side: the box runs from 20 to 80, and the clip
  // from 25 to 75.
  EXPECT_EQ(t.clip.left, 25);
  EXPECT_EQ(t.clip.right, 75);
  EXPECT_GT(t.x, 25);  // centred
  EXPECT_GT(t.y, 26);
}

TEST_F(ObjDrawTest, ShadowedTextBoxAtScaleTwo) {
  CMyObj::SetScale(2.0, 2.0);
  auto o = Make(56, 0, 0, 10, 10, 40, 30);
  o->SetFrameStyle(3);
  QImage image = Render(*o);
  EXPECT_EQ(Pixel(image, 85, 65), 0x000000u);  // shadow 10 pixels right and down
  EXPECT_EQ(Pixel(image, 50, 40), 0xFFF0E1u);
  // At scale 2 the box covers 20..80 by 20..60, and the shadow 30..90 by 30..70, so (25, 65) lies
  // below the box but left of the shadow.
  EXPECT_EQ(Pixel(image, 25, 65), 0xFFFFFFu);
}

TEST_F(ObjDrawTest, FrameOnlyEllipseAndFramelessLabel) {
  auto e = Make(56, 1, 1, 20, 20, 120, 80);
  e->SetPenWidth(1, 0);
  QImage image = Render(*e);
  // The centre stays white, so a frame-only ellipse gets no fill.
  EXPECT_EQ(Pixel(image, 70, 50), 0xFFFFFFu);
  EXPECT_EQ(Pixel(image, 20, 50), 0x0000FFu);  // slot 5 pen, on the left of the outline
  auto label = Make(56, 5000, 0, 20, 20, 120, 80);
  image = Render(*label);
  // A label with sub-type 5000 draws no frame or fill at its corner, yet it still emits its
  // default text.
  EXPECT_EQ(Pixel(image, 20, 20), 0xFFFFFFu);
  // One text call in all shows that the ellipse rendered earlier produced no text.
  ASSERT_EQ(recorder.seen.size(), 1u);
  EXPECT_EQ(recorder.seen[0].text, u"テキスト");
}

TEST_F(ObjDrawTest, StraightLineWithFilledArrowHead) {
  auto o = Make(57, 0, 0, 10, 100, 150, 100);
  o->SetPenWidth(1, 0);
  QImage image = Render(*o);
  EXPECT_EQ(Pixel(image, 80, 100), 0x7C4000u);
  EXPECT_EQ(Pixel(image, 146, 101), 0x7C4000u);  // inside the head beside the line
  EXPECT_EQ(Pixel(image, 80, 104), 0xFFFFFFu);
}

// The bounding box of every pixel that is not white.
QRect Ink(const QImage& img) {
  // A default QRect is null, and OR-ing it with a rectangle gives that rectangle; an all-white
  // image therefore gives a null box.
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (Pixel(img, x, y) != 0xFFFFFFu) box |= QRect(x, y, 1, 1);
  return box;
}

TEST_F(ObjDrawTest, AngledTextIsTurnedAboutItsTopLeft) {
  auto label = Make(56, 5000, 0, 20, 40, 180, 140);
  label->SetText(u"ABCDEF");
  ObjAttributes at = label->GetAttributes();
  at.textAngle = 900;
  label->CopyFrom(at);
  QImage image = Render(*label);
  ASSERT_EQ(recorder.seen.size(), 1u);
  const TextSeen& t = recorder.seen[0];
  const QRect ink = Ink(image);
  // Turned a quarter to the left: the line runs upwards from where it starts.
  EXPECT_LE(ink.bottom(), t.y + 1);
  EXPECT_GE(ink.left(), t.x - 1);
  // A run more than twice as tall as it is wide confirms that the text was turned upright.
  EXPECT_GT(ink.height(), 2 * ink.width());
}

TEST_F(ObjDrawTest, LinesEndWithTheirCapAndDrawDashDot) {
  auto line = Make(57, 0, 0, 40, 74, 160, 74);
  line->SetStartHead(0);
  line->SetEndHead(0);
  line->SetPenWidth(8, 0);  // a wide pen, whose ends show
  const int p = line->GetPenPixels();
  // At least 4 pixels keeps p / 2 clear of 0 within the tolerance of 1 used below.
  ASSERT_GE(p, 4);
  // cap 0 is round (the default), 1 square, 2 flat.
  for (auto [cap, reach] : {std::pair{0, p / 2}, {1, p / 2}, {2, 0}}) {
    line->SetLineCap(cap);
    const QRect ink = Ink(Render(*line));
    EXPECT_NEAR(ink.left(), 40 - reach, 1) << cap;
  }
  // Dash-dot: long dashes and short dots; dashed: only long dashes.
  auto runs = [&](int style) {
    // Flat caps stop the ends from lengthening each dash, so the run lengths measure the pattern
    // itself.
    line->SetLineCap(2);
    line->SetLineStyle(style);
    QImage image = Render(*line);
    std::vector<int> lengths;
    int run = 0;
    // The scan starts before 40 and ends after 160, so runs are bounded by white on both sides; a
    // run still open at x = 169 would not be recorded.
    for (int x = 30; x < 170; ++x) {
      if (Pixel(image, x, 74) != 0xFFFFFFu) {
        ++run;
      } else if (run) {
        lengths.push_back(run);
        run = 0;
      }
    }
    return lengths;
  };
  const std::vector<int> dash = runs(1), dashDot = runs(2);
  ASSERT_FALSE(dash.empty());
  ASSERT_FALSE(dashDot.empty());
  EXPECT_GE(*std::min_element(dash.begin(), dash.end()), 2 * p);
  // A dash-dot line must contain at least one run no longer than about a pen width, which is a
  // dot.
  EXPECT_LE(*std::min_element(dashDot.begin(), dashDot.end()), p + 1);
}

TEST_F(ObjDrawTest, ElbowConnectorRoutes) {
  // Sub-type 20 from (20, 20) to (70, 120): down, right, then up to the height of point 1.
  auto u = Make(57, 20, 1, 20, 20, 70, 120);
  u->SetPenWidth(1, 0);
  QImage image = Render(*u);
  // These are the midpoints of the left leg, the bottom run and the right leg.
  for (auto [x, y] : {std::pair{20, 70}, {45, 120}, {70, 70}}) EXPECT_EQ(Pixel(image, x, y), 0x7C4000u) << x << "," << y;
  // White at the top middle shows that no segment joins the two points directly.
  EXPECT_EQ(Pixel(image, 45, 20), 0xFFFFFFu);
  // Sub-type 10 whose points share an x is drawn straight, its head along the line.
  auto v = Make(57, 10, 0, 30, 10, 30, 100);
  v->SetPenWidth(1, 0);
  image = Render(*v);
  EXPECT_EQ(Pixel(image, 30, 50), 0x7C4000u);
  // Six pixels before the end point at y = 100, one pixel beside the line: this lies inside the
  // head.
  EXPECT_EQ(Pixel(image, 31, 94), 0x7C4000u);
  EXPECT_EQ(Pixel(image, 60, 10), 0xFFFFFFu);
}

TEST_F(ObjDrawTest, BlockArrowAndBand) {
  auto band = Make(1, 0, 11, 20, 50, 150, 50);
  QImage image = Render(*band);
  EXPECT_EQ(Pixel(image, 80, 50), 0x7C4000u);
  // The band is filled 5 pixels below its axis but not 10 above, so it is not drawn as a thin
  // line.
  EXPECT_EQ(Pixel(image, 80, 55), 0x7C4000u);
  EXPECT_EQ(Pixel(image, 80, 40), 0xFFFFFFu);
  auto arrow = Make(1, 0, 10, 20, 50, 150, 50);
  arrow->SetBackColor(0x00FF00);
  image = Render(*arrow);
  EXPECT_EQ(Pixel(image, 140, 55), 0x00FF00u);   // the head is wider than the shaft
  EXPECT_EQ(Pixel(image, 100, 62), 0xFFFFFFu);
  EXPECT_EQ(Pixel(image, 140, 63), 0xFFFFFFu);
}

TEST_F(ObjDrawTest, CalloutTailDefaultsBelowTheLeftOfTheBottomEdge) {
  CMyObj::SetWindowOffset(3, 4);
  auto o = Make(53, 0, 0, 20, 20, 120, 70);
  o->SetBackColor(0x00FF00);
  QImage image = Render(*o);
  // (50, 73) lies just below the bottom edge at 70, under its left part; (100, 73), under the
  // right part, stays white.
  EXPECT_EQ(Pixel(image, 50, 73), 0x00FF00u);  // inside the tail
  EXPECT_EQ(Pixel(image, 100, 73), 0xFFFFFFu);
  EXPECT_EQ(o->GetAttributes().bendX, 57);
  EXPECT_EQ(o->GetAttributes().bendY, 77);
  EXPECT_EQ(o->GetTailBaseA().x, 60);
  EXPECT_EQ(o->GetTailBaseA().y, 74);
  EXPECT_EQ(o->GetTailBaseB().x, 35);
  // A tip set by the user inside the box falls back to the default tail.
  o->SetBend(60, 40, 2);
  Render(*o);
  EXPECT_EQ(o->GetBendState(), 1);
  // A tip to the right puts the tail on the right edge.
  o->SetBend(180, 50, 2);
  image = Render(*o);
  EXPECT_EQ(Pixel(image, 150, 54), 0x00FF00u);
}

TEST_F(ObjDrawTest, MacroButtonEditFrame) {
  auto editing = Make(58, 0, 0, 20, 20, 100, 50);
  QImage image = Render(*editing);
  EXPECT_EQ(Pixel(image, 60, 35), 0xC8C8C8u);
  bool dotted = false;
  // Row 19 is one pixel above the top edge; any dotted-frame pixel there marks the edit frame.
  for (int x = 19; x < 101; ++x) dotted |= Pixel(image, x, 19) == 0x323232u;
  EXPECT_TRUE(dotted);
  auto set = Make(58, 0, 0, 20, 20, 100, 50);
  set->SetButtonValue(3);
  image = Render(*set);
  // Once a button value is set, no frame pixel appears above the box until the static edit mode is
  // turned on.
  for (int x = 19; x < 101; ++x) ASSERT_EQ(Pixel(image, x, 19), 0xFFFFFFu) << x;
  CMyObj::SetButtonEditMode(1);
  image = Render(*set);
  dotted = false;
  for (int x = 19; x < 101; ++x) dotted |= Pixel(image, x, 19) == 0x323232u;
  EXPECT_TRUE(dotted);
}

TEST_F(ObjDrawTest, FigureFromTheShippedSet) {
  CMyPathData set;
  ASSERT_EQ(set.Load(plat::ProgramFolder() + u"../bin/data/default.mkp"), 0);
  CMyObj fig;
  fig.Init(54, 0, 0);
  ASSERT_GT(fig.SetFigure(set.GetElementList(), set.GetShapeStart(0)), 0);
  fig.SetPoints(20, 20, 120, 120);
  QImage image = Render(fig);
  EXPECT_EQ(Pixel(image, 70, 70), 0xE1F0FFu);
  EXPECT_EQ(Pixel(image, 150, 70), 0xFFFFFFu);
  // A figure whose header has no width draws nothing.
  CMyLine* list = CMyObj::FigureList();
  PathShape h;
  // The figure's header is copied out of the shared list and written back with zero width; the
  // object keeps the same figure index.
  std::memcpy(&h, list->GetData(fig.GetFigureIndex()), sizeof h);
  h.width = 0;
  list->SetLine(fig.GetFigureIndex(), &h, sizeof h);
  EXPECT_EQ(Render(fig), plat::MakeBackBuffer(200, 150));
}

TEST_F(ObjDrawTest, ObjectsOutsideTheMaskOrNotLiveAreNotDrawn) {
  auto o = Make(56, 0, 0, 20, 20, 80, 60);
  int result = -1;
  // With only the fixed panes in the mask, Draw reports 0, so the object lies in a scrolled pane,
  // as the flags checked below confirm.
  Render(*o, kPaneFixedX | kPaneFixedY, &result);
  EXPECT_EQ(result, 0);
  Render(*o, kMaskAllPanes, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(o->GetPaneFlagsOfLastDraw(), kPaneScrollX | kPaneScrollY);
  o->Hide();
  // A hidden object returns 0 and leaves the buffer identical to a blank one.
  QImage image = Render(*o, kMaskAllPanes, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(image, plat::MakeBackBuffer(200, 150));
}

TEST_F(ObjDrawTest, ScrolledAndFixedBandsShiftObjects) {
  CMyObj::SetViewX(0, 50, 300, 600);
  CMyObj::SetOrigin(10, 0);
  auto fixed = Make(56, 0, 0, 5, 20, 45, 60);
  auto scrolled = Make(56, 0, 0, 310, 20, 350, 60);
  QImage image = Render(*fixed);
  // The fixed object's left edge is 5, plus origin 10, giving 15.
  EXPECT_EQ(Pixel(image, 15, 20), 0x7C4000u);
  image = Render(*scrolled);
  EXPECT_EQ(Pixel(image, 70, 20), 0x7C4000u);  // 310 + 50 - 300 + origin 10
}

TEST_F(ObjDrawTest, ValuesFromDamagedFilesDrawSafely) {
  // Margins, corner sizes and font heights near the int limit, as a damaged book may hold them.
  auto o = Make(53, 0, 0, 20, 20, 120, 70);
  ObjAttributes a = o->GetAttributes();
  a.textMarginX = a.textMarginY = 2147483000;
  a.cornerSize = 2000000000;
  a.fontHeight = 2000000000;
  o->CopyFrom(a);
  o->SetText(u"abc\r\ndef");
  // Only surviving the call is checked here; no pixel is tested.
  Render(*o);
  auto box = Make(56, 0, 0, -2000000000, -2000000000, 2000000000, 2000000000);
  ObjAttributes b = box->GetAttributes();
  b.textMarginX = -2147483000;
  b.vertical = 1;
  box->CopyFrom(b);
  box->SetText(std::u16string(5000, u'字'));
  int result = 0;
  Render(*box, kMaskAllPanes, &result);
  // A result of 1 shows that the huge box was still drawn despite the extreme coordinates,
  // negative margin and long vertical text.
  EXPECT_EQ(result, 1);
}

TEST_F(ObjDrawTest, SelectionHandlesSitOnTheCorners) {
  auto o = Make(56, 0, 0, 20, 20, 80, 60);
  QImage image = Render(*o);
  {
    plat::Canvas dc(image);
    o->DrawSelection(dc);
  }
  // Handles are expected in black two pixels outside each corner: 20 - 2 = 18, 80 + 2 = 82, 60 + 2
  // = 62.
  for (auto [x, y] : {std::pair{18, 18}, {82, 62}, {82, 18}, {18, 62}}) EXPECT_EQ(Pixel(image, x, y), 0u) << x << "," << y;
}

}  // namespace
