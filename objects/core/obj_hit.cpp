// CMyObj: which part of an object a device point hits, and whether it lies in a device rectangle.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "objects/core/obj.h"

namespace {
constexpr int kTolerance = 4;
// Inclusive range test that takes a and b in either order, widened by kTolerance on both sides:
// with a=20 and b=10, v=24 passes and v=25 fails.
bool Between(int v, int a, int b) { return v >= std::min(a, b) - kTolerance && v <= std::max(a, b) + kTolerance; }
}  // namespace

bool CMyObj::NearPoint(int px, int py, int qx, int qy) {
  // Both axis distances must be within kTolerance, so the hit area is a square, not a circle. The
  // differences are taken in 64 bits so that far-apart ints cannot overflow.
  return std::abs(int64_t(px) - qx) <= kTolerance && std::abs(int64_t(py) - qy) <= kTolerance;
}

int CMyObj::NearSegment(int px, int py, int ax, int ay, int bx, int by) {
  double dx = double(bx) - ax, dy = double(by) - ay;
  double length = std::sqrt(dx * dx + dy * dy);
  // A zero-length segment never hits; its end points are tested separately by the callers.
  if (length == 0) return 0;
  double ux = dx / length, uy = dy / length;
  // t projects the point onto the infinite line and is not clamped to the segment, so callers
  // bound the extent with Between first. Example: a=(0,0), b=(10,0) and point (5,3) give t=5 and
  // foot (5,0); the offsets are 0 and 3, so the result is 100.
  double t = (px - ax) * ux + (py - ay) * uy;
  double qx = ax + t * ux, qy = ay + t * uy;
  // Returns 100 or 0, so that results can be ORed together.
  return std::abs(px - qx) <= kTolerance && std::abs(py - qy) <= kTolerance ? 100 : 0;
}

int CMyObj::HitTest(int x, int y, int mode) {
  // Objects that are not live, and objects with no pane flags, never hit.
  if (!m_live || m_paneFlags == 0) return kHitNone;
  int flags = GetPaneFlags(a.x1, a.y1, a.x2, a.y2);
  if (flags == 0) return kHitNone;
  // The device point is converted into object coordinates using the pane flags of the object's own
  // rectangle.
  int f = FromDeviceX(x, flags), g = FromDeviceY(y, flags);
  auto corners = [&]() -> int {
    if (NearPoint(f, g, a.x1, a.y1)) return kHitPoint1;
    if (NearPoint(f, g, a.x2, a.y2)) return kHitPoint2;
    if (NearPoint(f, g, a.x2, a.y1)) return kHitCorner3;
    if (NearPoint(f, g, a.x1, a.y2)) return kHitCorner4;
    return kHitNone;
  };
  auto inside = [&]() {
    return f >= std::min(a.x1, a.x2) && f <= std::max(a.x1, a.x2) && g >= std::min(a.y1, a.y2) &&
           g <= std::max(a.y1, a.y2);
  };
  switch (a.kind) {
    case kObjBlockArrow:
    case kObjLine: {
      // End points are tested before the bend and the body, so grabbing a handle wins over the
      // line itself.
      if (NearPoint(f, g, a.x1, a.y1)) return kHitPoint1;
      if (NearPoint(f, g, a.x2, a.y2)) return kHitPoint2;
      int bx = GetBendX(), by = GetBendY();
      // For subtypes 20 and 21 a second leg runs from point 2 to the bend point. Subtype 20 bounds
      // that leg by y and subtype 21 by x.
      if (a.subType == 20 || a.subType == 21) {
        if (NearPoint(f, g, bx, by)) return kHitBend;
        bool along = a.subType == 20 ? Between(g, a.y2, by) : Between(f, a.x2, bx);
        if (along && NearSegment(f, g, a.x2, a.y2, bx, by)) return kHitBody;
      }
      // Outside the box of the two end points (with tolerance) nothing more can hit.
      if (!Between(f, a.x1, a.x2) || !Between(g, a.y1, a.y2)) return kHitNone;
      int hit = 0;
      // Subtypes 10 and 21 run along y1 and then along x2; subtypes 11 and 20 run along x1 and
      // then along y2; any other subtype is one straight segment.
      if (a.subType == 10 || a.subType == 21) {
        hit = NearSegment(f, g, a.x1, a.y1, a.x2, a.y1) | NearSegment(f, g, a.x2, a.y1, a.x2, a.y2);
      } else if (a.subType == 11 || a.subType == 20) {
        hit = NearSegment(f, g, a.x1, a.y1, a.x1, a.y2) | NearSegment(f, g, a.x1, a.y2, a.x2, a.y2);
      } else {
        hit = NearSegment(f, g, a.x1, a.y1, a.x2, a.y2);
      }
      return hit ? kHitBody : kHitNone;
    }
    case kObjCallout: {
      if (int c = corners()) return c;
      // With the default bend state, the tail point is compared with the device point offset by
      // the sheet origin, not with the converted coordinates.
      bool tail = a.bendState == kBendDefault ? NearPoint(x - s.originX, y - s.originY, a.bendX, a.bendY)
                                              : NearPoint(f, g, a.bendX, a.bendY);
      if (tail) return kHitTail;
      return inside() ? kHitBody : kHitNone;
    }
    case kObjFigure:
    case kObjImage:
    case kObjTextBox: {
      if (int c = corners()) return c;
      return inside() ? kHitBody : kHitNone;
    }
    case kObjButton:
      // When buttons are being edited, when mode is 1, or when buttonValue is zero, a button
      // behaves like a box with corner handles. Otherwise its whole interior reports kHitButton.
      if (s.buttonEdit || mode == 1 || a.buttonValue == 0) {
        if (int c = corners()) return c;
        return inside() ? kHitBody : kHitNone;
      }
      return inside() ? kHitButton : kHitNone;
    default: return kHitNone;
  }
}

int CMyObj::IsInDeviceRect(int x1, int y1, int x2, int y2) const {
  int flags = GetPaneOfDeviceRect(x1, y1, x2, y2);
  int fx1 = FromDeviceX(x1, flags), fx2 = FromDeviceX(x2, flags);
  int fy1 = FromDeviceY(y1, flags), fy2 = FromDeviceY(y2, flags);
  auto in = [](int v, int lo, int hi) { return v >= std::min(lo, hi) && v <= std::max(lo, hi); };
  // Every corner coordinate must lie inside the converted rectangle, inclusively and without
  // tolerance, so only objects that are wholly enclosed count.
  return in(a.x1, fx1, fx2) && in(a.x2, fx1, fx2) && in(a.y1, fy1, fy2) && in(a.y2, fy1, fy2) ? 1 : 0;
}
