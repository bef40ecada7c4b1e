// CMyObj: drawing an object (the dispatch, and block arrows).
#include <algorithm>
#include <cmath>

#include "objects/core/obj.h"
#include "objects/core/obj_math.h"
#include "platform/ui/canvas.h"

using objmath::Trunc;

// The result is 0 for an object that is not live or that lies in no pane the mask selects, and 1
// once it is dispatched, even for a kind that draws nothing. The pane flags come from the object's
// corners and are passed to ToDeviceX/ToDeviceY for both corners and the bend point.
int CMyObj::Draw(plat::Canvas& dc, int, int mask) {
  m_placeholderDrawn = 0;
  if (!m_live) return 0;
  m_paneFlags = uint8_t(GetPaneFlags(a.x1, a.y1, a.x2, a.y2));
  if ((mask & m_paneFlags) == 0) return 0;
  ObjPoint p1{ToDeviceX(a.x1, m_paneFlags), ToDeviceY(a.y1, m_paneFlags)};
  ObjPoint p2{ToDeviceX(a.x2, m_paneFlags), ToDeviceY(a.y2, m_paneFlags)};
  ObjPoint bend{ToDeviceX(a.bendX, m_paneFlags), ToDeviceY(a.bendY, m_paneFlags)};
  int left = std::min(p1.x, p2.x), top = std::min(p1.y, p2.y);
  int width = std::abs(p2.x - p1.x), height = std::abs(p2.y - p1.y);
  switch (a.kind) {
    case kObjBlockArrow: DrawBlockArrow(dc, p1, p2); break;
    case kObjCallout: DrawCallout(dc, left, top, left + width, top + height); break;
    case kObjFigure: DrawFigure(dc, left, top, width, height); break;
    case kObjImage:
      // The picture itself is drawn when it is loaded (non-zero serial and a picture) or when the
      // mask does not set kMaskNoPictures; otherwise only the placeholder is drawn.
      if ((m_imageSerial != 0 && m_picture) || !(mask & kMaskNoPictures)) {
        DrawImage(dc, left, top, width, height);
      } else {
        DrawImagePlaceholder(dc, left, top, width, height);
      }
      break;
    case kObjTextBox: DrawTextBox(dc, left, top, left + width, top + height); break;
    case kObjLine: DrawLine(dc, p1, p2, bend); break;
    case kObjButton: DrawButton(dc, left, top, width, height); break;
    default: break;
  }
  return 1;
}

// The result is in tenths of a degree in [0, 3600). Axis-aligned cases are exact: rightward 0,
// leftward 1800, upward (smaller y) 900, downward 2700. The sign of atan2 is flipped because
// screen y grows downward, so (0,0) to (10,-10) gives about 450.
int CMyObj::GetAngle(int x1, int y1, int x2, int y2) {
  if (y1 == y2) return x2 >= x1 ? 0 : 1800;
  if (x1 == x2) return y2 <= y1 ? 900 : 2700;
  // Degrees with 2 pi taken as 6.283, counter-clockwise on the screen.
  double d = std::atan2(double(y2 - y1), double(x2 - x1)) * 360 * 0.15915963711602737;
  double angle = d < 0 ? -d : 360 - d;
  if (angle >= 360) angle -= 360;
  return Trunc(angle * 10);
}

// Scales the offset along the arrow and across it by the object scales, then turns it by angle
// tenths of a degree. The right angles swap and negate the two parts exactly; other angles use cos
// and sin with 2 pi taken as 6.283.
ObjPoint CMyObj::RotateOffset(int along, int across, int x, int y, int angle) {
  double sx = s.scaleX, sy = s.scaleY;
  int l, o;
  switch (angle) {
    case 900: l = Trunc(across * sy), o = Trunc(-along * sx); break;
    case 1800: l = Trunc(-along * sx), o = Trunc(-across * sy); break;
    case 2700: l = Trunc(-across * sy), o = Trunc(along * sx); break;
    default:
      l = Trunc(along * sx), o = Trunc(across * sy);
      if (angle > 0) {
        double r = angle * 6.283 / 3600;
        int l2 = Trunc(std::cos(r) * l + std::sin(r) * o);
        int o2 = Trunc(-(l * std::sin(r) - o * std::cos(r)));
        l = l2, o = o2;
      }
      break;
  }
  return {objmath::Px(double(x) + l), objmath::Px(double(y) + o)};
}

// Sizes 1..7 take the half-widths of the shaft (w) and the head (h) from the tables; any other
// size gets 8 and 15, the size-3 pair. Shape 2 has ends rounded by Bezier curves that bulge w past
// p1 and p2, shape 1 is a plain bar, and any other shape has a head starting h back from p2. The
// path is stroked, filled or both, according to frameStyle.
void CMyObj::DrawBlockArrow(plat::Canvas& dc, ObjPoint p1, ObjPoint p2) {
  int angle = GetAngle(p1.x, p1.y, p2.x, p2.y);
  static const int kShaft[7] = {3, 5, 8, 10, 13, 16, 22};
  static const int kHead[7] = {9, 12, 15, 18, 22, 25, 34};
  int size = GetArrowSize();
  int w = size >= 1 && size <= 7 ? kShaft[size - 1] : 8;
  int h = size >= 1 && size <= 7 ? kHead[size - 1] : 15;
  auto start = [&](int along, int across) { return RotateOffset(along, across, p1.x, p1.y, angle); };
  auto end = [&](int along, int across) { return RotateOffset(along, across, p2.x, p2.y, angle); };
  dc.SelectPen(plat::PenStyle::Solid, GetPenPixels(), a.penColor);
  dc.SelectBrush(a.backColor);
  dc.BeginPath();
  int shape = GetArrowShape();
  if (shape == 2) {
    ObjPoint first = start(0, -w);
    dc.MoveTo(first.x, first.y);
    ObjPoint c1 = start(-w, -w), c2 = start(-w, w), e1 = start(0, w);
    plat::Point b1[3] = {{c1.x, c1.y}, {c2.x, c2.y}, {e1.x, e1.y}};
    dc.PolyBezierTo(b1, 3);
    ObjPoint l = end(0, w);
    dc.LineTo(l.x, l.y);
    ObjPoint c3 = end(w, w), c4 = end(w, -w), e2 = end(0, -w);
    plat::Point b2[3] = {{c3.x, c3.y}, {c4.x, c4.y}, {e2.x, e2.y}};
    dc.PolyBezierTo(b2, 3);
    dc.LineTo(first.x, first.y);
  } else {
    ObjPoint pts[7];
    int n = 0;
    if (shape == 1) {
      pts[n++] = start(0, -w), pts[n++] = start(0, w), pts[n++] = end(0, w), pts[n++] = end(0, -w);
    } else {
      pts[n++] = start(0, -w), pts[n++] = start(0, w), pts[n++] = end(-h, w), pts[n++] = end(-h, h);
      pts[n++] = end(0, 0), pts[n++] = end(-h, -h), pts[n++] = end(-h, -w);
    }
    dc.MoveTo(pts[0].x, pts[0].y);
    for (int i = 1; i < n; ++i) dc.LineTo(pts[i].x, pts[i].y);
    dc.LineTo(pts[0].x, pts[0].y);
  }
  dc.CloseFigure();
  dc.EndPath();
  if (a.frameStyle == kFrameOnly) {
    dc.StrokePath();
  } else if (a.frameStyle == kFillOnly) {
    dc.FillPath();
  } else {
    dc.StrokeAndFillPath();
  }
}
