/*
 * Tests of a single drawing object and of the class-wide state it reads: the defaults each kind
 * takes from its slot, when an object becomes live, pen width codes and their pixel sizes, the
 * shared text and figure lists, sheet-to-device conversion through the view bands, scale and
 * origin, and the geometry helpers for block arrows, callouts, elbow connectors and text lines.
 * The fixture resets the class state around every test, so scales, origins, views and defaults set
 * in a test hold only within it. Most tests are tables in which each row traces one call to its
 * expected number.
 */
#include <algorithm>
#include <cstring>

#include "core/line.h"
#include "obj_fixture.h"
#include "objects/core/path_types.h"

namespace {

TEST_F(ObjTest, EachKindGetsTheDefaultsOfItsSlot) {
  // Distinct colours per slot show which slot a kind takes.
  for (int slot = 0; slot < 6; ++slot) {
    // Distinct values per slot (pen 0x100 + slot, back 0x200 + slot, width 10 + slot) let the
    // values read back name the slot a kind took.
    CMyObj::SetDefaultPenColor(slot, 0x100 + slot);
    CMyObj::SetDefaultBackColor(slot, 0x200 + slot);
    CMyObj::SetDefaultPenWidth(slot, 10 + slot);
  }
  struct Case {
    int kind, subKind, type;
    int slot, penWidth, frame, startHead, endHead, group, subType, hAlign;
    const char16_t* face;
  } cases[] = {
      {54, 0, 0, 0, 10, 0, 0, 0, 2, 0, 1, u"ＭＳ Ｐゴシック"},
      {57, 0, 0, 1, 11, 0, 0, 3, 0, 0, 1, u"ＭＳ ゴシック"},
      {57, 21, 1, 1, 11, 0, 0, 0, 0, 21, 1, u"ＭＳ ゴシック"},
      {1, 0, 0, 2, 12, 0, 1, 2, 0, 0, 1, u"ＭＳ ゴシック"},
      {1, 0, 12, 2, 12, 2, 3, 3, 0, 0, 1, u"ＭＳ ゴシック"},
      {55, 0, 0, 3, 1, 0, 0, 0, 1, 0, 1, u"ＭＳ ゴシック"},
      {56, 1, 0, 3, 13, 0, 0, 0, 1, 1, 1, u"ＭＳ ゴシック"},
      {58, 0, 0, 3, 13, 0, 0, 0, 1, 0, 1, u"ＭＳ ゴシック"},
      {53, 0, 0, 4, 14, 0, 0, 0, 3, 0, 0, u"ＭＳ Ｐゴシック"},
  };
  // Kind 55 takes slot 3's colours but a width code of 1 rather than that slot's 13; kind 1 type
  // 12 starts with frame 2 and heads 3 and 3.
  for (const Case& c : cases) {
    CMyObj o;
    o.Init(c.kind, c.subKind, c.type);
    const ObjAttributes& a = o.GetAttributes();
    SCOPED_TRACE(testing::Message() << c.kind << "/" << c.subKind << "/" << c.type);
    EXPECT_EQ(a.penColor, 0x100u + c.slot);
    EXPECT_EQ(a.backColor, 0x200u + c.slot);
    EXPECT_EQ(a.penWidthCode, c.penWidth);
    EXPECT_EQ(a.frameStyle, c.frame);
    EXPECT_EQ(a.startHead, c.startHead);
    EXPECT_EQ(a.endHead, c.endHead);
    EXPECT_EQ(o.GetGroup(), c.group);
    EXPECT_EQ(a.subType, c.subType);
    EXPECT_EQ(a.hAlign, c.hAlign);
    // One column serves both alignments, since in every row they start equal.
    EXPECT_EQ(a.vAlign, c.hAlign);
    EXPECT_EQ(a.font.Face(), c.face);
    EXPECT_EQ(a.font.lfCharSet, 1);
    EXPECT_EQ(a.font.lfPitchAndFamily, 0x31);
    EXPECT_EQ(a.thickness, 30);
    EXPECT_EQ(a.fontHeight, 12);
    EXPECT_EQ(a.reservedColor92, 0xFFFFFFu);
    EXPECT_EQ(a.reservedColor160, 0x7D7D7Du);
    EXPECT_EQ(a.textMarginX, 5);
    EXPECT_EQ(a.textMarginY, 6);
    EXPECT_FALSE(o.IsLive());
  }
  // Slot 5: the frame-only text box takes its pen colour (the back colour of slot 3).
  CMyObj frame;
  frame.Init(56, 0, 1);
  // 0x105 is the pen colour set for slot 5.
  EXPECT_EQ(frame.GetPenColor(), 0x105u);
  EXPECT_EQ(frame.GetFrameStyle(), 1);
  CMyObj callout;
  callout.Init(53, 0, 0);
  EXPECT_EQ(callout.GetBendState(), 1);
  EXPECT_EQ(callout.GetAttributes().rounded, 1);
  EXPECT_EQ(callout.GetAttributes().cornerSize, 150);
  // Slot numbers out of range, 7 and -1, read as slot 0.
  EXPECT_EQ(CMyObj::GetDefaultPenColor(7), 0x100u);
  EXPECT_EQ(CMyObj::GetDefaultBackColor(-1), 0x200u);
}

TEST_F(ObjTest, StartDefaultsOfTheSixSlots) {
  // With nothing set, the six slots hold their start values; the fixture's reset restores them
  // before each test.
  const uint32_t pen[6] = {0x7C4000, 0x7C4000, 0x000000, 0x7C4000, 0x7C4000, 0x0000FF};
  const int width[6] = {2, 2, 2, 2, 3, 2};
  const uint32_t back[6] = {0xFFF0E1, 0xFFFFFF, 0x7C4000, 0xFFF0E1, 0xFFF0E1, 0xFFFFFF};
  for (int slot = 0; slot < 6; ++slot) {
    EXPECT_EQ(CMyObj::GetDefaultPenColor(slot), pen[slot]) << slot;
    EXPECT_EQ(CMyObj::GetDefaultPenWidth(slot), width[slot]) << slot;
    EXPECT_EQ(CMyObj::GetDefaultBackColor(slot), back[slot]) << slot;
  }
}

TEST_F(ObjTest, TextLabelBecomesLiveOnceItSpansTenUnits) {
  CMyObj o;
  o.Init(56, 5000, 0);
  EXPECT_FALSE(o.IsLive());
  // Sub-kind 5000 starts with frame style 9 and a default text.
  EXPECT_EQ(o.GetFrameStyle(), 9);
  EXPECT_EQ(o.GetText(), u"テキスト");
  // A width of 9 falls short of the 10 units needed; at 10 the label becomes live.
  o.SetPoints(0, 0, 9, 10);
  EXPECT_FALSE(o.IsLive());
  o.SetPoints(0, 0, 10, 10);
  EXPECT_TRUE(o.IsLive());
  // Lines need only two different points.
  auto line = Make(57, 0, 1, 0, 0, 3, 0);
  EXPECT_TRUE(line->IsLive());
  // With both points equal the line has zero length and is no longer live.
  line->SetPoints(3, 0, 3, 0);
  EXPECT_FALSE(line->IsLive());
}

TEST_F(ObjTest, BlockArrowShapesComeFromItsHeads) {
  CMyObj o;
  o.Init(1, 0, 11);
  EXPECT_EQ(o.GetStartHead(), 1);
  EXPECT_EQ(o.GetEndHead(), 1);
  EXPECT_EQ(o.GetFrameStyle(), 2);
  EXPECT_EQ(o.GetArrowShape(), 1);
  o.SetArrowShape(2);
  EXPECT_EQ(o.GetArrowShape(), 2);
  // Shape 7 is stored as start head 1 and end head 2, a pair that GetArrowShape maps to no shape,
  // so it then reads 0.
  o.SetArrowShape(7);
  EXPECT_EQ(o.GetStartHead(), 1);
  EXPECT_EQ(o.GetEndHead(), 2);
  EXPECT_EQ(o.GetArrowShape(), 0);
  EXPECT_EQ(o.GetArrowSize(), 3);
  o.SetLineStyle(2);
  o.SetArrowSize(6);
  EXPECT_EQ(o.GetArrowSize(), 6);
  // Arrow size and line style share one field: size 6 in the upper nibble, style 2 in the lower,
  // giving 0x62.
  EXPECT_EQ(o.GetAttributes().lineStyle, 0x62);
}

TEST_F(ObjTest, DeviceInputKeepsBoxesAtLeastTenUnits) {
  CMyObj::SetScale(2.0, 2.0);
  CMyObj box;
  box.Init(56, 0, 0);
  // At scale 2 the device points become sheet (20, 30) and (18, 31) after truncation; the box is
  // sorted to 18..20 by 30..31 and each side is then grown from its low end to 10 units, giving
  // 18..28 by 30..40.
  box.SetFromDevice(40, 60, 37, 63);  // a 3-pixel drag, right to left
  EXPECT_EQ(box.GetX1(), 18);
  EXPECT_EQ(box.GetY1(), 30);
  EXPECT_EQ(box.GetX2(), 28);
  EXPECT_EQ(box.GetY2(), 40);
  EXPECT_TRUE(box.IsLive());
  CMyObj line;
  line.Init(57, 0, 0);
  line.SetFromDevice(40, 60, 37, 63);  // lines keep their direction and size
  EXPECT_EQ(line.GetX1(), 20);
  EXPECT_EQ(line.GetX2(), 18);
  CMyObj::SetScale(1.0, 1.0);
  // SetDeviceSize enforces no minimum: a 5 x 5 box is simply not live.
  box.SetDeviceSize(5, 5);
  EXPECT_FALSE(box.IsLive());
  box.SetDeviceSize(50, 30);
  EXPECT_EQ(box.GetX2() - box.GetX1(), 50);
  EXPECT_TRUE(box.IsLive());
}

TEST_F(ObjTest, MovesStayOnTheSheetAndCarryUserBendPoints) {
  auto o = Make(57, 20, 0, 20, 30, 80, 90);
  o->SetBend(50, 10, 2);
  // A move of -50 would put x1 at -30, so the whole x move is cut to -20: x2 goes from 80 to 60
  // and the stored bend x from 50 to 30, while y moves the full -5.
  o->MoveBy(-50, -5);
  EXPECT_EQ(o->GetX1(), 0);
  EXPECT_EQ(o->GetX2(), 60);
  EXPECT_EQ(o->GetY1(), 25);
  EXPECT_EQ(o->GetAttributes().bendX, 30);
  EXPECT_EQ(o->GetAttributes().bendY, 5);
  // MoveTo puts the first point at (100, 100), a shift of (100, 75) that carries x2 and y2 to 160
  // and bend x to 130.
  o->MoveTo(100, 100);
  EXPECT_EQ(o->GetX2(), 160);
  EXPECT_EQ(o->GetY2(), 160);
  EXPECT_EQ(o->GetAttributes().bendX, 130);
}

TEST_F(ObjTest, PenWidthCodesAndPixels) {
  // A code gives 30 per step (5 -> 150); code 99 takes the value as thickness when it is accepted
  // (250) and falls back to code 1 for 0 or 1000; code 25 reads back as code 0 with thickness 30.
  struct Case {
    int code, value, wantCode, wantThickness;
  } cases[] = {{5, 0, 5, 150}, {99, 250, 99, 250}, {99, 1000, 1, 30}, {99, 0, 1, 30}, {25, 0, 0, 30}, {0, 5, 0, 30}};
  CMyObj o;
  o.Init(57, 0, 0);
  for (const Case& c : cases) {
    o.SetPenWidth(c.code, c.value);
    EXPECT_EQ(o.GetPenWidthCode(), c.wantCode) << c.code << "," << c.value;
    EXPECT_EQ(o.GetThickness(), c.wantThickness) << c.code << "," << c.value;
  }
  CMyObj::SetDeviceFactors(0.04, 0.04);
  CMyObj::SetScale(2.5, 2.5);
  o.SetPenWidth(3, 0);
  EXPECT_EQ(o.GetPenPixels(), 3);  // the screen does not scale pen codes
  o.SetPenWidth(99, 250);
  // On screen code 99 converts its thickness only: 250 x 0.04 = 10 pixels.
  EXPECT_EQ(o.GetPenPixels(), 10);
  CMyObj::SetScreenFlag(0);  // printing scales them
  // When printing the scale applies too: 250 x 0.04 x 2.5 = 25.
  EXPECT_EQ(o.GetPenPixels(), 25);
  o.SetPenWidth(3, 0);
  // Code 3 times scale 2.5 gives 7.5, truncated to 7; code 0 still draws one pixel.
  EXPECT_EQ(o.GetPenPixels(), 7);
  o.SetPenWidth(0, 0);
  EXPECT_EQ(o.GetPenPixels(), 1);
}

TEST_F(ObjTest, TextsGoToTheSharedListFromIndexOne) {
  CMyObj o;
  o.Init(56, 0, 0);
  o.SetText(u"abc");
  EXPECT_EQ(o.GetTextIndex(), 1);
  // Replacing a text reuses the object's entry instead of taking a new one, so the next object
  // gets 2.
  o.SetText(u"def");
  EXPECT_EQ(o.GetTextIndex(), 1);
  CMyObj other;
  other.Init(56, 0, 0);
  other.SetText(u"x");
  EXPECT_EQ(other.GetTextIndex(), 2);
  EXPECT_EQ(o.GetText(), u"def");
  CMyObj image;
  image.Init(55, 0, 0);
  EXPECT_FALSE(image.HasPicturePath());
  image.SetText(u"/tmp/a.jpg");
  EXPECT_TRUE(image.HasPicturePath());
}

TEST_F(ObjTest, SettersRefuseOutOfRangeValues) {
  CMyObj o;
  o.Init(56, 0, 0);
  o.SetHAlign(2);
  // Alignments 3 and -1 are refused, leaving 2 and the starting vertical value of 1.
  o.SetHAlign(3);
  o.SetVAlign(-1);
  EXPECT_EQ(o.GetAttributes().hAlign, 2);
  EXPECT_EQ(o.GetAttributes().vAlign, 1);
  o.SetLineCap(2);
  EXPECT_EQ(o.GetCapFlags(), 0x200);
  // Cap value 5 leaves no cap flag set.
  o.SetLineCap(5);
  EXPECT_EQ(o.GetCapFlags(), 0);
  o.SetCorner(80);
  EXPECT_EQ(o.GetAttributes().rounded, 1);
  o.SetCorner(0);
  EXPECT_EQ(o.GetAttributes().rounded, 0);
  CMyObj::SetDefaultImageFrame(2);
  // 2 is not taken as the default picture frame, which reads 0; 1 is taken, and a new picture
  // starts with it.
  EXPECT_EQ(CMyObj::GetDefaultImageFrame(), 0);
  CMyObj::SetDefaultImageFrame(1);
  CMyObj image;
  image.Init(55, 0, 0);
  EXPECT_EQ(image.GetFrameStyle(), 1);
}

TEST_F(ObjTest, PaneFlagsOfSheetRectangles) {
  // A fixed band of 100 units and a scrolling part shown from 300; the rows are shown from 50.
  CMyObj::SetViewX(0, 100, 300, 700);
  CMyObj::SetViewY(0, 0, 50, 400);  // no fixed rows
  struct Case {
    int x1, y1, x2, y2, flags;
  } cases[] = {
      {10, 60, 90, 80, kPaneFixedX | kPaneScrollY},
      {310, 60, 390, 80, kPaneScrollX | kPaneScrollY},
      {50, 60, 350, 80, kPaneScrollX | kPaneScrollY},  // across both bands: the scrolling one
      {150, 60, 250, 80, 0},                           // scrolled out of view
      {200, 60, 800, 80, kPaneScrollX | kPaneScrollY}, // wider than the view
      {310, 0, 390, 40, 0},                            // above the rows shown
  };
  for (const Case& c : cases)
    EXPECT_EQ(CMyObj::GetPaneFlags(c.x1, c.y1, c.x2, c.y2), c.flags) << c.x1 << "," << c.y1;
}

TEST_F(ObjTest, SheetToDeviceAtSeveralScales) {
  struct Case {
    double scale;
    int origin, sheet, flags, device;
  } cases[] = {
      {1.0, 0, 350, kPaneScrollX, 150},   // 350 + 100 - 300
      {1.0, 40, 50, kPaneFixedX, 90},
      {0.5, 40, 351, kPaneScrollX, 115},  // trunc(151 x 0.5 + 40)
      {2.5, 40, 351, kPaneScrollX, 417},
      {1.5, 0, 33, kPaneFixedX, 49},
  };
  // At 2.5 the scrolling x 351 becomes 151 x 2.5 + 40 = 417.5, truncated to 417; fixed-band 33 at
  // 1.5 gives 49.5, truncated to 49.
  for (const Case& c : cases) {
    CMyObj::SetViewX(0, 100, 300, 700);
    CMyObj::SetScale(c.scale, c.scale);
    CMyObj::SetOrigin(c.origin, 0);
    SCOPED_TRACE(c.scale);
    EXPECT_EQ(CMyObj::ToDeviceX(c.sheet, c.flags), c.device);
    // Back to sheet units lands within one unit (the conversions truncate).
    EXPECT_NEAR(CMyObj::FromDeviceX(c.device, c.flags), c.sheet, 1);
  }
  // Device rectangles inside the first 100 units of the view are in the fixed band.
  CMyObj::SetScale(1.0, 1.0);
  CMyObj::SetOrigin(0, 0);
  // At scale 1 and origin 0, a rectangle ending at 90 lies within the fixed band's first 100
  // device units; one reaching 120 does not.
  EXPECT_EQ(CMyObj::GetPaneOfDeviceRect(10, 10, 90, 20) & 3, kPaneFixedX);
  EXPECT_EQ(CMyObj::GetPaneOfDeviceRect(10, 10, 120, 20) & 3, kPaneScrollX);
}

TEST_F(ObjTest, AnglesOfBlockArrows) {
  struct Case {
    int x1, y1, x2, y2, angle;
  } cases[] = {{0, 0, 10, 10, 3149}, {100, 100, 100, 50, 900}, {0, 0, 10, 0, 0}, {0, 0, -10, 0, 1800},
               {0, 0, 0, 10, 2700},  {0, 0, 10, -10, 450},     {0, 0, -10, 10, 2249}};
  // Angles are in tenths of a degree with y growing down, so up is 900 and down 2700; the diagonal
  // to (10, 10) comes out as 3149, not 3150.
  for (const Case& c : cases) EXPECT_EQ(CMyObj::GetAngle(c.x1, c.y1, c.x2, c.y2), c.angle) << c.x2 << "," << c.y2;
}

TEST_F(ObjTest, RotatedOffsetsOfBlockArrows) {
  CMyObj::SetScale(2.0, 1.0);
  struct Case {
    int angle, x, y;
  } cases[] = {{0, 120, 103}, {900, 103, 80}, {1800, 80, 97}, {2700, 97, 120}};
  for (const Case& c : cases) {
    // At scale 2 by 1 the along-offset 10 becomes 20 in every direction while the side offset 3
    // stays 3: at 0 the point is (100 + 20, 100 + 3), at 900 (100 + 3, 100 - 20).
    ObjPoint p = CMyObj::RotateOffset(10, 3, 100, 100, c.angle);
    EXPECT_EQ(p.x, c.x) << c.angle;
    EXPECT_EQ(p.y, c.y) << c.angle;
  }
  CMyObj::SetScale(1.0, 1.0);
  // 10 x cos 45 degrees is about 7.07, truncated to 7 on both axes.
  ObjPoint p = CMyObj::RotateOffset(10, 0, 0, 0, 3149);  // down and to the right
  EXPECT_EQ(p.x, 7);
  EXPECT_EQ(p.y, 7);
}

TEST_F(ObjTest, TailSidesAroundTheBox) {
  struct Case {
    int tx, ty, side;
  } cases[] = {{20, -5, 1},  {80, -5, 2},  {120, 10, 3}, {120, 40, 4}, {80, 60, 5}, {20, 60, 6},
               {-5, 40, 7},  {-5, 10, 8},  {50, 25, 0},  {-10, -30, 1}, {-30, -10, 8}, {130, 70, 4}};
  // Sides run clockwise from the left half of the top edge, two per edge, and 0 is inside; beyond
  // a corner the larger distance decides, so (-10, -30) is on top (1) and (-30, -10) on the left
  // (8).
  for (const Case& c : cases) EXPECT_EQ(CMyObj::GetTailSide(0, 0, 100, 50, c.tx, c.ty), c.side) << c.tx << "," << c.ty;
}

TEST_F(ObjTest, CalloutOutlineSteps) {
  // With a tail on side 1 the top-left corner is at most 124 so it ends before the tail.
  auto steps = CMyObj::BuildCallout(1, 150);
  ASSERT_GE(steps.size(), 4u);
  EXPECT_EQ(steps[0].x, 0);
  EXPECT_EQ(steps[0].y, 150);
  EXPECT_EQ(steps[1].kind, CMyObj::CalloutStep::kCorner);
  EXPECT_EQ(steps[1].x, 124);
  EXPECT_EQ(steps[2].x, 125);  // the tail starts at 125 on odd sides
  EXPECT_EQ(steps[3].kind, CMyObj::CalloutStep::kTip);
  EXPECT_EQ(steps[3].y, -150);
  // Without rounding there are no corner steps; side 6 puts the tail under the left half.
  auto plain = CMyObj::BuildCallout(6, 0);
  for (const auto& st : plain) EXPECT_NE(st.kind, CMyObj::CalloutStep::kCorner);
  auto tip = std::find_if(plain.begin(), plain.end(), [](const auto& st) { return st.kind == CMyObj::CalloutStep::kTip; });
  ASSERT_NE(tip, plain.end());
  EXPECT_EQ(tip->x, 375);
  EXPECT_EQ(tip->y, 1150);
}

TEST_F(ObjTest, LineCounting) {
  struct Case {
    std::u16string text;
    int lines;
  } cases[] = {{u"", 0}, {u"a", 1}, {u"a\r\nb\r\n", 2}, {u"a\r", 2}, {u"a\r\nb", 2}, {u"a\nb", 1}};
  // Lines break at CR: a bare LF does not break, a lone trailing CR opens a second line, and a
  // trailing CR LF does not.
  for (const Case& c : cases) EXPECT_EQ(CMyObj::CountLines(c.text), c.lines);
  EXPECT_EQ(CMyObj::FirstLineLength(u"ab\rc"), 2);
}

TEST_F(ObjTest, BendPointsOfElbowConnectors) {
  auto u = Make(57, 20, 0, 0, 0, 50, 100);
  EXPECT_EQ(u->GetBendX(), 50);
  EXPECT_EQ(u->GetBendY(), 0);
  // For sub-type 20, GetBendX still reports x2 = 50 after the call, while y takes the new -40.
  u->SetBend(7, -40, 2);
  EXPECT_EQ(u->GetBendX(), 50);
  EXPECT_EQ(u->GetBendY(), -40);
  // Sub-type 21 bends at (x1, y2) by default.
  auto v = Make(57, 21, 0, 0, 0, 50, 100);
  EXPECT_EQ(v->GetBendX(), 0);
  EXPECT_EQ(v->GetBendY(), 100);
}

// A symbol-shape source of a header and count elements, the last a type-51 element.
void AddShape(CMyLine& list, int count, int headerCount, uint8_t flags, int fillKind) {
  // The header and each element go in as raw records, one list line each, appended at the end.
  PathShape h{};
  h.width = h.height = 10;
  h.elementCount = headerCount;
  h.flags = flags;
  h.fillColor = 0x11, h.textColor = 0x22, h.penColor = 0x33;
  list.SetLine(list.GetCount(), &h, sizeof h);
  for (int i = 0; i < count; ++i) {
    PathElement e{};
    e.type = i == count - 1 ? 51 : 0;
    e.fillKind = fillKind;
    list.SetLine(list.GetCount(), &e, sizeof e);
  }
}

TEST_F(ObjTest, FiguresCopyTheirRecordsIntoTheSharedList) {
  CMyLine source(2048);
  AddShape(source, 3, 3, kShapeFill | kShapePen, 2);
  CMyObj none;
  none.Init(56, 0, 0);
  EXPECT_EQ(none.SetFigure(source, 0), -1);  // no figure list before the first figure
  CMyObj fig;
  fig.Init(54, 0, 0);
  // Header plus three elements gives 4 records, copied to the start of the shared list; back and
  // pen colours come from the header's fill and pen colours, and its text colour 0x22 is not
  // taken.
  EXPECT_EQ(fig.SetFigure(source, 0), 4);
  EXPECT_EQ(fig.GetFigureIndex(), 0);
  EXPECT_EQ(fig.GetBackColor(), 0x11u);
  EXPECT_EQ(fig.GetPenColor(), 0x33u);
  EXPECT_EQ(fig.GetFontColor(), 0u);
  EXPECT_EQ(fig.GetFrameStyle(), 2);
  EXPECT_EQ(CMyObj::FigureList()->GetCount(), 4);
  CMyObj copy;
  copy.Init(54, 0, 0);
  // The copy appends the figure at 0 again, after the first one, so it starts at index 4.
  EXPECT_EQ(copy.CopyFigure(0), 0);
  EXPECT_EQ(copy.GetFigureIndex(), 4);

  CMyLine bad(2048);
  AddShape(bad, 1, 0, 0, 0);     // 0: count 0
  AddShape(bad, 1, 101, 0, 0);   // 2: count over 100
  AddShape(bad, 1, 3, 0, 0);     // 4: runs into the next header
  AddShape(bad, 1, 2, 0, 0);     // 6: runs past the end
  struct Case {
    int start, code;
  } cases[] = {{1, -2}, {0, -3}, {2, -3}, {4, -4}, {6, -5}};
  // Start 1 is an element, not a header (-2); a count of 0 or over 100 gives -3, one running into
  // the next header -4, and one past the end -5; each failure leaves the object without a figure
  // (-1).
  for (const Case& c : cases) {
    EXPECT_EQ(fig.SetFigure(bad, c.start), c.code) << c.start;
    EXPECT_EQ(fig.GetFigureIndex(), -1);
  }
  // Index 1 in the shared list is an element of the first figure, not a figure's start, so the
  // copy is refused with -2.
  EXPECT_EQ(copy.CopyFigure(1), -2);
}

}  // namespace
