// CMyPathData: drawing a shape with the canvas's paths.
#include <cstring>

#include "objects/core/obj_math.h"
#include "objects/draw_util.h"
#include "objects/core/path_data.h"
#include "platform/ui/canvas.h"

using objmath::Trunc;

namespace {
constexpr plat::ColorRef kDefaultPen = 0x7C4000;
constexpr plat::ColorRef kDefaultFill = 0xFFF0E1;
}  // namespace

void CMyPathData::Draw(plat::Canvas& dc, int n, int x, int y, int width, int height) {
  int start = GetShapeStart(n);
  if (start < 0 || m_elements.GetLineLen(start) != int(sizeof(PathShape))) return;
  PathShape shape;
  std::memcpy(&shape, m_elements.GetData(start), sizeof shape);
  // A shape without extent cannot be scaled into a rectangle; it draws nothing rather than
  // dividing by zero.
  int64_t across = int64_t(shape.width) + shape.margin, down = int64_t(shape.height) + shape.margin;
  if (across <= 0 || down <= 0) return;
  double sx = double(width) / double(across), sy = double(height) / double(down);
  m_pen = (shape.flags & kShapePen) ? shape.penColor : kDefaultPen;
  dc.SelectPen(plat::PenStyle::Solid, 1, m_pen);
  dc.SelectBrush((shape.flags & kShapeFill) ? shape.fillColor : kDefaultFill);
  m_pathState = 0;
  bool whitePen = false;
  // The header's count is not trusted: only the element items that exist are drawn.
  for (int i = 0; i < shape.elementCount; ++i) {
    int at = start + 1 + i;
    if (m_elements.GetLineLen(at) != int(sizeof(PathElement))) break;
    PathElement e;
    std::memcpy(&e, m_elements.GetData(at), sizeof e);
    if (!whitePen && e.type == kElemEndPath && e.fillKind == 2) {
      m_pen = 0xFFFFFF;
      dc.SelectPen(plat::PenStyle::Solid, 1, m_pen);
      whitePen = true;
    }
    DrawElement(dc, x, y, sx, sy, shape, e);
  }
  if (m_pathState > 0) dc.EndPath();
  m_pathState = 0;
}

int CMyPathData::DrawElement(plat::Canvas& dc, int x, int y, double sx, double sy, const PathShape& shape,
                             const PathElement& e) {
  auto px = [&](int u) { return Trunc(x + sx * u); };
  auto py = [&](int v) { return Trunc(y + sy * v); };
  if (e.type == kElemBeginPath) {
    dc.BeginPath();
    m_pathState = 1;
    return 0;
  }
  if (e.type == kElemEndPath) {
    if (m_pathState <= 0) return 0;
    bool ownBrush = (e.flags & kElemOwnFill) != 0;
    if (ownBrush) dc.SelectBrush(e.fillColor);
    m_pathState = 0;
    dc.EndPath();
    if (e.fillKind == 1 || e.fillKind == 5) {
      dc.StrokePath();
    } else if (e.fillKind == 2 || e.fillKind == 6) {
      dc.FillPath();
    } else {
      dc.StrokeAndFillPath();
    }
    if (ownBrush) dc.SelectBrush((shape.flags & kShapeFill) ? shape.fillColor : kDefaultFill);
    return 0;
  }
  if (e.type != kElemMarker && e.x1 == e.x2 && e.y1 == e.y2) return 0;
  bool open = m_pathState > 0;
  if (m_pathState == 1) {
    dc.MoveTo(px(e.x1), py(e.y1));
    m_pathState = 2;
  }
  switch (e.type) {
    case kElemLine:
      if (!open) dc.MoveTo(px(e.x1), py(e.y1));
      dc.LineTo(px(e.x2), py(e.y2));
      break;
    case kElemRect:
      if (!open) dc.MoveTo(px(e.x1), py(e.y1));
      dc.LineTo(px(e.x2), py(e.y1));
      dc.LineTo(px(e.x2), py(e.y2));
      dc.LineTo(px(e.x1), py(e.y2));
      dc.LineTo(px(e.x1), py(e.y1));
      break;
    case kElemCurve:
      if (e.flags & kElemBezier) {
        if (!open) dc.MoveTo(px(e.x1), py(e.y1));
        plat::Point pts[3] = {{px(e.cx1), py(e.cy1)}, {px(e.cx2), py(e.cy2)}, {px(e.x2), py(e.y2)}};
        dc.PolyBezierTo(pts, 3);
      } else {
        dc.MoveTo(px(e.x1), py(e.y1));
        dc.LineTo(px(e.x2), py(e.y2));
      }
      break;
    case kElemEllipse: {
      int l = px(e.x1), t = py(e.y1), r = px(e.x2), b = py(e.y2);
      dc.Ellipse({std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)});
      break;
    }
    case kElemMarker: {
      objdraw::PenDesc pen;
      pen.colour = m_pen;
      objdraw::DrawMarker(dc, px(e.x2), py(e.y2), pen);
      break;
    }
    default:
      break;
  }
  return 0;
}
