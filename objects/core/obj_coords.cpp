// CMyObj: panes, sheet-to-device transforms, moves and sizes.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "objects/core/obj.h"
#include "objects/core/obj_math.h"

using objmath::Trunc;

namespace {
// The band bit of one axis for the sheet range lo..hi, or 0.
int AxisBits(int lo, int hi, const ObjViewState& v, int fixedBit, int scrollBit) {
  // Sorting the ends first lets a line drawn right-to-left or bottom-to-top be classed like any
  // other. The fixed band is chosen only when it is non-empty and holds the whole range. The
  // scrolling band is chosen when either end lies in it or the range spans it. Example: fixed
  // 0..100 and scroll 500..900 give 50..80 the fixed bit, 90..600 the scroll bit, and 90..150
  // nothing.
  if (lo > hi) std::swap(lo, hi);
  if (v.fixedStart != v.fixedEnd && lo >= v.fixedStart && hi <= v.fixedEnd) return fixedBit;
  bool loIn = lo >= v.scrollStart && lo <= v.scrollEnd, hiIn = hi >= v.scrollStart && hi <= v.scrollEnd;
  if (loIn || hiIn || (lo < v.scrollStart && hi > v.scrollEnd)) return scrollBit;
  return 0;
}

// A fixed value is placed from the fixed band's start. A scrolling value is placed from the scroll
// start plus the fixed band's width, so the scrolling band begins on the device just after the
// fixed one. Example: fixed 0..100 and scroll 500..900 turn sheet 520 into 520 + 100 - 500 - 0 =
// 120, then scale and origin.
int ToDevice(int sheet, bool fixed, const ObjViewState& v, double scale, int origin) {
  double shifted = fixed ? double(sheet) - v.fixedStart : double(sheet) + v.fixedEnd - v.scrollStart - v.fixedStart;
  return objmath::Px(shifted * scale + origin);
}

// Device to sheet units without the band shift.
int Unshifted(int d, double scale, int origin) { return Trunc((double(d) - origin) / (scale == 0 ? 1 : scale)); }

// This is the inverse of ToDevice's shift. Continuing the example, device 120 unshifts to 120,
// then adds 0 + 500 - 100 to give sheet 520 again.
int Shift(bool fixed, const ObjViewState& v) {
  return fixed ? v.fixedStart : v.fixedStart + v.scrollStart - v.fixedEnd;
}
}  // namespace

int CMyObj::GetPaneFlags(int x1, int y1, int x2, int y2) {
  // The y axis is tested first and decides alone when it is invisible. A rectangle must be visible
  // on both axes to get any flags.
  int y = AxisBits(y1, y2, s.viewY, kPaneFixedY, kPaneScrollY);
  if (y == 0) return 0;
  int x = AxisBits(x1, x2, s.viewX, kPaneFixedX, kPaneScrollX);
  return x == 0 ? 0 : x | y;
}

// Any flags without the fixed bit, 0 included, are placed as scrolling.
int CMyObj::ToDeviceX(int v, int flags) { return ToDevice(v, flags & kPaneFixedX, s.viewX, s.scaleX, s.originX); }
int CMyObj::ToDeviceY(int v, int flags) { return ToDevice(v, flags & kPaneFixedY, s.viewY, s.scaleY, s.originY); }

int CMyObj::FromDeviceX(int d, int flags) {
  return Unshifted(d, s.scaleX, s.originX) + Shift(flags & kPaneFixedX, s.viewX);
}

int CMyObj::FromDeviceY(int d, int flags) {
  return Unshifted(d, s.scaleY, s.originY) + Shift(flags & kPaneFixedY, s.viewY);
}

int CMyObj::GetPaneOfDeviceRect(int x1, int y1, int x2, int y2) {
  auto axis = [](int d1, int d2, const ObjViewState& v, double scale, int origin, int fixedBit, int scrollBit) {
    int u1 = Unshifted(d1, scale, origin), u2 = Unshifted(d2, scale, origin);
    // Unlike GetPaneFlags this never returns 0. Both unshifted ends must fall within the fixed
    // band's width for the fixed bit; anything else, including an empty fixed band, counts as
    // scrolling.
    bool fixed = v.fixedStart < v.fixedEnd && u1 <= v.fixedEnd - v.fixedStart && u2 <= v.fixedEnd - v.fixedStart;
    return fixed ? fixedBit : scrollBit;
  };
  return axis(x1, x2, s.viewX, s.scaleX, s.originX, kPaneFixedX, kPaneScrollX) |
         axis(y1, y2, s.viewY, s.scaleY, s.originY, kPaneFixedY, kPaneScrollY);
}

void CMyObj::SetFromDevice(int x1, int y1, int x2, int y2) {
  int flags = GetPaneOfDeviceRect(x1, y1, x2, y2);
  int sx1 = Unshifted(x1, s.scaleX, s.originX), sx2 = Unshifted(x2, s.scaleX, s.originX);
  int sy1 = Unshifted(y1, s.scaleY, s.originY), sy2 = Unshifted(y2, s.scaleY, s.originY);
  // Only lines and block arrows keep their direction and may be smaller than 10 sheet units. Every
  // other kind is sorted and grown to at least 10 by 10.
  if (a.kind != kObjBlockArrow && a.kind != kObjLine) {
    if (sx1 > sx2) std::swap(sx1, sx2);
    if (sy1 > sy2) std::swap(sy1, sy2);
    if (sx2 - sx1 < 10) sx2 = sx1 + 10;
    if (sy2 - sy1 < 10) sy2 = sy1 + 10;
  }
  int shx = Shift(flags & kPaneFixedX, s.viewX), shy = Shift(flags & kPaneFixedY, s.viewY);
  SetPoints(sx1 + shx, sy1 + shy, sx2 + shx, sy2 + shy);
}

int CMyObj::SetPoint2FromDevice(int x, int y) {
  if (a.kind != kObjBlockArrow && a.kind != kObjLine) return -2;
  // The band is judged from where point 1 is now shown and the new point together, so both ends
  // are placed in the same band.
  int flags = GetPaneOfDeviceRect(GetScreenX(1), GetScreenY(1), x, y);
  int sx = FromDeviceX(x, flags), sy = FromDeviceY(y, flags);
  // A second point on top of the first is refused with -1, and the object is left unchanged.
  if (sx == a.x1 && sy == a.y1) return -1;
  a.x2 = sx;
  a.y2 = sy;
  Normalize();
  return 0;
}

void CMyObj::SetBendFromDevice(int x, int y) {
  // This uses the pane flags of the object's last draw, so it depends on that draw having set
  // them.
  a.bendX = FromDeviceX(x, m_paneFlags);
  a.bendY = FromDeviceY(y, m_paneFlags);
  a.bendState = kBendUser;
  Normalize();
}

void CMyObj::SetPoints(int x1, int y1, int x2, int y2) {
  a.x1 = x1, a.y1 = y1, a.x2 = x2, a.y2 = y2;
  Normalize();
}

void CMyObj::SetBend(int x, int y, int state) {
  // Unlike SetPoints, this does not call Normalize.
  a.bendX = x, a.bendY = y, a.bendState = state;
}

// MoveTo takes point 1 to (x, y) without the clamp, so it can place an object at negative
// positions.
void CMyObj::MoveTo(int x, int y) { MoveBy(x - a.x1, y - a.y1, false); }

void CMyObj::MoveBy(int dx, int dy) { MoveBy(dx, dy, true); }

void CMyObj::MoveBy(int dx, int dy, bool keepPositive) {
  if (keepPositive) {
    // Objects never move left of column 0 or above row 0.
    int minX = std::min(a.x1, a.x2), minY = std::min(a.y1, a.y2);
    // Example: with the leftmost x at 5 and dx = -20, dx becomes -5, so the object stops at column
    // 0.
    if (minX + dx < 0) dx = -minX;
    if (minY + dy < 0) dy = -minY;
  }
  a.x1 += dx, a.x2 += dx, a.y1 += dy, a.y2 += dy;
  // A bend that is not user-set is not stored as a position, so it is not moved here.
  if (a.bendState == kBendUser) a.bendX += dx, a.bendY += dy;
}

void CMyObj::SetDeviceSize(int width, int height) {
  // The size is anchored at the top-left corner, which drops a line's direction. Device pixels
  // become sheet units by dividing by the scale: width 200 at scale 2 gives 100.
  int left = std::min(a.x1, a.x2), top = std::min(a.y1, a.y2);
  a.x1 = left;
  a.y1 = top;
  a.x2 = left + Trunc(width / (s.scaleX == 0 ? 1 : s.scaleX));
  a.y2 = top + Trunc(height / (s.scaleY == 0 ? 1 : s.scaleY));
  Normalize();
}

// The subtraction is done in double so that far-apart coordinates cannot overflow int.
int CMyObj::GetDeviceWidth() const { return Trunc(std::abs(double(a.x2) - a.x1) * s.scaleX); }
int CMyObj::GetDeviceHeight() const { return Trunc(std::abs(double(a.y2) - a.y1) * s.scaleY); }

int CMyObj::GetNaturalWidth() const {
  // An image with a loaded picture reports the picture's own size; otherwise the size on the
  // device is used.
  if (a.kind == kObjImage && m_imageSerial != 0 && m_picture) return m_picture->GetPictureWidth();
  return GetDeviceWidth();
}

int CMyObj::GetNaturalHeight() const {
  if (a.kind == kObjImage && m_imageSerial != 0 && m_picture) return m_picture->GetPictureHeight();
  return GetDeviceHeight();
}

int CMyObj::GetBendX() const {
  if (a.kind == kObjBlockArrow || a.kind == kObjLine) {
    // With subType 20 the bend's x is always x2, and its y is y1 until the user sets the bend.
    // SubType 21 mirrors this, with y always y2 and x following x1.
    if (a.subType == 20) return a.x2;
    if (a.subType == 21 && a.bendState != kBendUser) return a.x1;
  }
  return a.bendX;
}

int CMyObj::GetBendY() const {
  if (a.kind == kObjBlockArrow || a.kind == kObjLine) {
    if (a.subType == 21) return a.y2;
    if (a.subType == 20 && a.bendState != kBendUser) return a.y1;
  }
  return a.bendY;
}

int CMyObj::GetScreenX(int n) const {
  int v = n == 1 ? a.x1 : n == 2 ? a.x2 : n == 3 ? GetBendX() : 0;
  // Any n other than 1 (point 1), 2 (point 2) or 3 (the bend) gives 0. When the last draw set
  // neither band bit, the value is left unshifted.
  if (n < 1 || n > 3) return 0;
  const ObjViewState& w = s.viewX;
  int shift = (m_paneFlags & kPaneFixedX) ? -w.fixedStart : (m_paneFlags & kPaneScrollX) ? w.fixedEnd - w.fixedStart - w.scrollStart : 0;
  return objmath::Px(std::ceil((double(v) + shift) * s.scaleX) + s.originX);
}

int CMyObj::GetScreenY(int n) const {
  int v = n == 1 ? a.y1 : n == 2 ? a.y2 : n == 3 ? GetBendY() : 0;
  if (n < 1 || n > 3) return 0;
  const ObjViewState& w = s.viewY;
  int shift = (m_paneFlags & kPaneFixedY) ? -w.fixedStart : (m_paneFlags & kPaneScrollY) ? w.fixedEnd - w.fixedStart - w.scrollStart : 0;
  return objmath::Px(std::ceil((double(v) + shift) * s.scaleY) + s.originY);
}

int CMyObj::FitPicture() {
  if (!m_picture) return -1;
  int w = GetDeviceWidth(), h = GetDeviceHeight();
  // An object with no area on the device has nothing to fit and returns 0. An object without a
  // picture returns -1.
  if (w <= 0 || h <= 0) return 0;
  return m_picture->Resize(w, h);
}
