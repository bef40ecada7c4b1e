// CMyObj: callouts, a rounded box with a tail whose tip is the bend point.
#include <algorithm>
#include <vector>

#include "objects/core/obj.h"
#include "objects/core/obj_math.h"
#include "platform/ui/canvas.h"

using objmath::Trunc;

using Step = CMyObj::CalloutStep;

// The outline of a callout, clockwise from the left edge, for a tail on side (0 none) and the
// corner size a.
std::vector<Step> CMyObj::BuildCallout(int side, int a) {
  int s = a < 124 ? a : 124;
  int e = side % 2 == 1 ? 125 : 625;
  int h = e + 250;
  bool rounding = a > 0;
  std::vector<Step> out;
  auto line = [&](int x, int y) { out.push_back({Step::kLine, x, y, 0, 0}); };
  auto tip = [&](int x, int y) { out.push_back({Step::kTip, x, y, 0, 0}); };
  auto corner = [&](int x, int y, int cx, int cy) {
    if (rounding) out.push_back({Step::kCorner, x, y, cx, cy});
  };
  out.push_back({Step::kMove, 0, side == 8 ? s : a, 0, 0});
  corner(side == 1 ? s : a, 0, 0, 0);
  if (side == 1 || side == 2) line(e, 0), tip(e, -150), line(h, 0);
  line(side == 2 ? 1000 - s : 1000 - a, 0);
  corner(1000, side == 3 ? s : a, 1000, 0);
  if (side == 3 || side == 4) line(1000, e), tip(1150, e), line(1000, h);
  line(1000, side == 4 ? 1000 - s : 1000 - a);
  corner(side == 5 ? 1000 - s : 1000 - a, 1000, 1000, 1000);
  if (side == 5 || side == 6) line(1000 - e, 1000), tip(1000 - e, 1150), line(1000 - h, 1000);
  line(side == 6 ? s : a, 1000);
  corner(0, side == 7 ? 1000 - s : 1000 - a, 0, 1000);
  if (side == 7 || side == 8) line(0, 1000 - e), tip(-150, 1000 - e), line(0, 1000 - h);
  line(0, side == 8 ? s : a);
  return out;
}

void CMyObj::CornerTo(plat::Canvas& dc, ObjPoint end, ObjPoint corner) {
  // One Bezier with both control points at the corner, unless rounding is off.
  if (a.rounded == 1 && a.cornerSize != 0 && (end.x != corner.x || end.y != corner.y)) {
    plat::Point pts[3] = {{corner.x, corner.y}, {corner.x, corner.y}, {end.x, end.y}};
    dc.PolyBezierTo(pts, 3);
  } else {
    dc.LineTo(end.x, end.y);
  }
}

int CMyObj::GetTailSide(int left, int top, int right, int bottom, int tx, int ty) {
  if (tx >= left && tx <= right && ty >= top && ty <= bottom) return 0;
  int cx = (left + right) / 2, cy = (top + bottom) / 2;
  bool inX = tx >= left && tx <= right, inY = ty >= top && ty <= bottom;
  if (tx <= cx && ty <= cy) {
    if (ty < top && inX) return 1;
    if (tx < left && inY) return 8;
    return (left - tx) < (top - ty) ? 1 : 8;
  }
  if (tx <= cx) {
    if (ty > bottom && inX) return 6;
    if (tx < left && inY) return 7;
    return (left - tx) < (ty - bottom) ? 6 : 7;
  }
  if (ty <= cy) {
    if (ty < top && inX) return 2;
    if (tx > right && inY) return 3;
    return (tx - right) < (top - ty) ? 2 : 3;
  }
  if (ty > bottom && inX) return 5;
  if (tx > right && inY) return 4;
  return (tx - right) < (ty - bottom) ? 5 : 4;
}

int CMyObj::DrawCallout(plat::Canvas& dc, int left, int top, int right, int bottom) {
  auto dx = [&](int u) { return objmath::Px(left + u * double(right - left) * 0.001); };
  auto dy = [&](int v) { return objmath::Px(top + v * double(bottom - top) * 0.001); };
  ObjPoint tipDevice{ToDeviceX(a.bendX, m_paneFlags), ToDeviceY(a.bendY, m_paneFlags)};
  int side = 0;
  if (a.bendState == kBendDefault) {
    side = 6;
  } else if (a.bendState == kBendUser) {
    side = GetTailSide(left, top, right, bottom, tipDevice.x, tipDevice.y);
    if (side == 0) {
      // A tip moved into the box goes back to the default tail.
      side = 6;
      a.bendState = kBendDefault;
    }
  }
  // A corner size from a damaged file is kept far inside the int range the outline adds it in.
  int corner = std::clamp(a.cornerSize, -1000000, 1000000);
  std::vector<Step> steps = BuildCallout(side, corner);
  // Window positions of the tail's neighbours: plus the window offset only when the view has no
  // fixed band, as the controller draws its rubber outline in window coordinates.
  bool noFixed = s.viewX.fixedStart == s.viewX.fixedEnd && s.viewY.fixedStart == s.viewY.fixedEnd;
  ObjPoint offset = noFixed ? ObjPoint{s.windowX, s.windowY} : ObjPoint{0, 0};
  dc.SelectPen(plat::PenStyle::Solid, GetPenPixels(), a.penColor);
  dc.SelectBrush(a.backColor);
  dc.BeginPath();
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& st = steps[i];
    ObjPoint p{dx(st.x), dy(st.y)};
    switch (st.kind) {
      case Step::kMove: dc.MoveTo(p.x, p.y); break;
      case Step::kLine: dc.LineTo(p.x, p.y); break;
      case Step::kTip: {
        if (a.bendState == kBendUser) {
          p = tipDevice;
        } else {
          a.bendX = p.x - s.originX;
          a.bendY = p.y - s.originY;
        }
        if (i > 0 && i + 1 < steps.size()) {
          m_tailBaseA = {dx(steps[i - 1].x) + offset.x, dy(steps[i - 1].y) + offset.y};
          m_tailBaseB = {dx(steps[i + 1].x) + offset.x, dy(steps[i + 1].y) + offset.y};
        }
        dc.LineTo(p.x, p.y);
        break;
      }
      case Step::kCorner: CornerTo(dc, p, {dx(st.cx), dy(st.cy)}); break;
    }
  }
  dc.CloseFigure();
  dc.EndPath();
  switch (a.frameStyle) {
    case kFrameOnly: dc.StrokePath(); break;
    case kFillOnly: dc.FillPath(); break;
    case kFrameNone: break;  // neither frame nor fill, the text alone
    default: dc.StrokeAndFillPath(); break;
  }
  int k = a.rounded == 1 ? corner / 5 : 0;
  double w = right - left, h = bottom - top;
  int tl = objmath::Px(left + (k * w * 0.001 + a.textMarginX * s.scaleX));
  int tt = objmath::Px(top + (k * h * 0.001 + a.textMarginY * s.scaleY));
  int tw = Trunc((1000.0 - k) * w * 0.001 - 2.0 * a.textMarginX * s.scaleX);
  int th = Trunc((1000.0 - k) * h * 0.001 - 2.0 * a.textMarginY * s.scaleY);
  DrawText(dc, tl, tt, tw, th);
  return 0;
}
