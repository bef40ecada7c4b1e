/*
 * Draws the outlines that symbols and figures share: frames, markers, route previews and single
 * path elements, where DrawElement carries a path state between calls so that consecutive elements
 * join one outline until an end element strokes or fills it.
 */
#include "objects/draw_util.h"

#include <algorithm>
#include <cstdlib>

#include "objects/core/obj_math.h"
#include "objects/core/path_types.h"

namespace objdraw {

void DrawFrame(plat::Canvas& dc, int left, int top, int right, int bottom) {
  dc.MoveTo(left, top);
  dc.LineTo(right, top);
  dc.LineTo(right, bottom);
  dc.LineTo(left, bottom);
  dc.LineTo(left, top);
}

void DrawMarker(plat::Canvas& dc, int x, int y, const PenDesc& restore) {
  dc.SelectPen(plat::PenStyle::Solid, 1, 0x0000FF);
  DrawFrame(dc, x - 3, y - 3, x + 3, y + 3);
  restore.Select(dc);
}

void DrawRouteOutline(plat::Canvas& dc, int route, int x1, int y1, int x2, int y2, int bx, int by) {
  dc.MoveTo(x1, y1);
  switch (route) {
    case 0: dc.LineTo(x2, y2); break;
    case 10:
      dc.LineTo(x2, y1);
      // The second stroke is skipped when it would have no length.
      if (y1 != y2) dc.LineTo(x2, y2);
      break;
    case 11:
      dc.LineTo(x1, y2);
      if (x1 != x2) dc.LineTo(x2, y2);
      break;
    case 20:
      dc.LineTo(x1, y2);
      if (x1 != x2) dc.LineTo(x2, y2), dc.LineTo(bx, by);
      break;
    case 21:
      dc.LineTo(x2, y1);
      if (y1 != y2) dc.LineTo(x2, y2), dc.LineTo(bx, by);
      break;
    default: DrawFrame(dc, x1, y1, x2, y2); break;
  }
}

int DrawElement(plat::Canvas& dc, const ElementContext& c, const PathElement& e, int& pathState) {
  auto px = [&](int u) { return objmath::Px(c.x + c.sx * u); };
  auto py = [&](int v) { return objmath::Px(c.y + c.sy * v); };
  if (e.type == kElemBeginPath) {
    dc.BeginPath();
    pathState = 1;
    return 0;
  }
  if (e.type == kElemEndPath) {
    if (pathState <= 0) return 0;
    bool ownBrush = (e.flags & kElemOwnFill) != 0;
    if (ownBrush) dc.SelectBrush(e.fillColor);
    pathState = 0;
    dc.EndPath();
    // A context frame style overrides only fill kinds below 4: with frameStyle 2, kind 1 fills,
    // while kind 5 still only strokes.
    int kind = c.frameStyle >= 0 && e.fillKind < 4 ? c.frameStyle : e.fillKind;
    if (kind == 1 || kind == 5) {
      dc.StrokePath();
    } else if (kind == 2 || kind == 6) {
      dc.FillPath();
    } else {
      dc.StrokeAndFillPath();
    }
    if (ownBrush) dc.SelectBrush(c.brush);
    return 0;
  }
  // Elements with no extent draw nothing, but a marker needs only its point.
  if (e.type != kElemMarker && e.x1 == e.x2 && e.y1 == e.y2) return 0;
  bool open = pathState > 0;
  // The first element after a path begins positions the pen at its start; later ones continue from
  // where the previous one ended, so they skip their own move.
  if (pathState == 1) {
    dc.MoveTo(px(e.x1), py(e.y1));
    pathState = 2;
  }
  int l = px(e.x1), t = py(e.y1), r = px(e.x2), b = py(e.y2);
  switch (e.type) {
    case kElemLine:
      if (!open) dc.MoveTo(l, t);
      dc.LineTo(r, b);
      break;
    case kElemRect:
      if (!open) dc.MoveTo(l, t);
      dc.LineTo(r, t);
      dc.LineTo(r, b);
      dc.LineTo(l, b);
      dc.LineTo(l, t);
      break;
    case kElemCurve:
      if (e.flags & kElemBezier) {
        if (!open) dc.MoveTo(l, t);
        plat::Point pts[3] = {{px(e.cx1), py(e.cy1)}, {px(e.cx2), py(e.cy2)}, {r, b}};
        dc.PolyBezierTo(pts, 3);
      } else {
        // A curve without the Bézier flag is drawn as a straight line from its own start, moving
        // there even inside an open path.
        dc.MoveTo(l, t);
        dc.LineTo(r, b);
      }
      break;
    case kElemEllipse:
      dc.Ellipse({std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)});
      break;
    case kElemText:
      if (c.text) c.text(c.owner, dc, std::min(l, r), std::min(t, b), std::abs(r - l), std::abs(b - t));
      break;
    // The marker sits at the element's second point, and the owner's pen is selected again after
    // it.
    case kElemMarker: DrawMarker(dc, r, b, c.pen); break;
    default: break;
  }
  return 0;
}

}  // namespace objdraw
