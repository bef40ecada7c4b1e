// CMyObj: lines and connectors with their heads.
#include <cmath>

#include "objects/core/obj.h"
#include "objects/core/obj_math.h"
#include "platform/ui/canvas.h"

using objmath::Px;

void CMyObj::DrawLine(plat::Canvas& dc, ObjPoint p1, ObjPoint p2, ObjPoint bend) {
  // Coincident ends draw nothing, and this check comes before any pen or brush is selected.
  if (p1.x == p2.x && p1.y == p2.y) return;
  // The brush takes the pen colour because DrawHead fills the solid arrow head with it
  // (StrokeAndFillPath) and selects no brush of its own.
  dc.SelectBrush(a.penColor);
  int sub = a.subType;
  // The line is drawn straight when its ends share a column or a row, or when the subtype is none
  // of 10, 11, 20 and 21; the route is then only p1 to p2.
  bool straight = p1.x == p2.x || p1.y == p2.y || (sub != 10 && sub != 11 && sub != 20 && sub != 21);
  bool user = a.bendState == kBendUser;
  // The route through the elbow points; the end head sits on the last point.
  ObjPoint route[4] = {p1, p2};
  int n = 2;
  if (!straight) {
    switch (sub) {
      // Subtypes 10 and 11 make one elbow, at p1's row or at p1's column. Subtypes 20 and 21 add a
      // fourth point after p2, on p2's column or row. That point takes the bend's coordinate once
      // the user has moved the bend, and p1's coordinate otherwise.
      case 10: route[1] = {p2.x, p1.y}, route[2] = p2, n = 3; break;
      case 11: route[1] = {p1.x, p2.y}, route[2] = p2, n = 3; break;
      case 20: route[1] = {p1.x, p2.y}, route[2] = p2, route[3] = {p2.x, user ? bend.y : p1.y}, n = 4; break;
      case 21: route[1] = {p2.x, p1.y}, route[2] = p2, route[3] = {user ? bend.x : p1.x, p2.y}, n = 4; break;
    }
  }
  // The start head faces the second route point, so on an elbow it follows the first segment and
  // not the straight line to p2.
  DrawHead(dc, a.startHead, p1.x, p1.y, route[1].x, route[1].y);
  // The end head sits on the last route point and faces the point before it, so on subtypes 20 and
  // 21 it sits on the added fourth point.
  DrawHead(dc, a.endHead, route[n - 1].x, route[n - 1].y, route[n - 2].x, route[n - 2].y);
  // Only the low four bits of lineStyle pick the dash: 1, 2 and 3 give dashed patterns, and any
  // other value gives solid.
  const int dash = a.lineStyle & 0xF;
  const plat::PenStyle style = dash == 1   ? plat::PenStyle::Dash
                               : dash == 2 ? plat::PenStyle::DashDot
                               : dash == 3 ? plat::PenStyle::Dot
                                           : plat::PenStyle::Solid;
  const int caps = GetCapFlags();
  const plat::PenCap cap = caps == 0x100 ? plat::PenCap::Square : caps == 0x200 ? plat::PenCap::Flat : plat::PenCap::Round;
  // The route's pen is selected after both heads because DrawHead selects its own pen. In the
  // other order the route would be drawn with the last head's pen.
  dc.SelectPen(style, GetPenPixels(), a.penColor, cap);
  dc.MoveTo(route[0].x, route[0].y);
  for (int i = 1; i < n; ++i) dc.LineTo(route[i].x, route[i].y);
}

// (x, y) is the head's tip and (fx, fy) the point it faces. The angle m points from the tip back
// along the line, so arms drawn at m plus or minus an offset trail behind the tip.
void CMyObj::DrawHead(plat::Canvas& dc, int head, int x, int y, int fx, int fy) {
  // With no head, or with the facing point on the tip, nothing is drawn; in the second case there
  // would be no direction for atan2 to give.
  if (head == kHeadNone || (x == fx && y == fy)) return;
  int p = GetPenPixels();
  // The dot and the filled arrow use a 1-pixel outline, so their size depends only on p. The other
  // heads are strokes drawn in the full pen width.
  dc.SelectPen(plat::PenStyle::Solid, (head == kHeadDot || head == kHeadArrow) ? 1 : p, a.penColor);
  double m = std::atan2(double(fy - y), double(fx - x));
  switch (head) {
    case kHeadDot:
      // The dot's radius is twice the pen width; with p = 3, its box runs from x-6 to x+6.
      dc.Ellipse({x - 2 * p, y - 2 * p, x + 2 * p, y + 2 * p});
      break;
    case kHeadOpenArrow:
      // The open arrow is two separate strokes from the tip, each 10p long, one on each side of m.
      for (double side : {0.3490655555555556, -0.3490655555555556}) {
        dc.MoveTo(x, y);
        dc.LineTo(Px(x + 10 * p * std::cos(m + side)), Px(y + 10 * p * std::sin(m + side)));
      }
      break;
    case kHeadArrow: {
      // The filled arrow is a closed triangle with two 8p sides. It is filled with the
      // pen-coloured brush that DrawLine selected.
      dc.BeginPath();
      dc.MoveTo(x, y);
      dc.LineTo(Px(x + 8 * p * std::cos(m + 0.3316122777777778)), Px(y + 8 * p * std::sin(m + 0.3316122777777778)));
      dc.LineTo(Px(x + 8 * p * std::cos(m - 0.3316122777777778)), Px(y + 8 * p * std::sin(m - 0.3316122777777778)));
      dc.LineTo(x, y);
      dc.EndPath();
      dc.StrokeAndFillPath();
      break;
    }
    case kHeadBar:
      // The bar crosses the line and runs 4p to each side of the tip. Axis-aligned lines get an
      // exact horizontal or vertical bar; any other direction gets the same bar turned with m.
      if (x == fx) {
        dc.MoveTo(x - 4 * p, y);
        dc.LineTo(x + 4 * p, y);
      } else if (y == fy) {
        dc.MoveTo(x, y - 4 * p);
        dc.LineTo(x, y + 4 * p);
      } else {
        dc.MoveTo(Px(x + 4 * p * std::cos(m + 1.570795)), Px(y + 4 * p * std::sin(m + 1.570795)));
        dc.LineTo(Px(x + 4 * p * std::cos(m - 1.570795)), Px(y + 4 * p * std::sin(m - 1.570795)));
      }
      break;
    default: break;
  }
}
