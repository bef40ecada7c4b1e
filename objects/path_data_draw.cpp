// CMyPathData: drawing a shape with the canvas's paths.
#include <cstring>

#include "objects/draw_util.h"
#include "objects/core/path_data.h"
#include "platform/ui/canvas.h"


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
  objdraw::ElementContext c;
  c.x = x, c.y = y, c.sx = sx, c.sy = sy;
  c.pen.colour = m_pen;
  c.brush = (shape.flags & kShapeFill) ? shape.fillColor : kDefaultFill;
  return objdraw::DrawElement(dc, c, e, m_pathState);
}
