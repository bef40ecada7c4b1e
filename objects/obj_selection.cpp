// CMyObj: the handles of a selected object.
#include "objects/core/obj.h"
#include "objects/draw_util.h"
#include "platform/ui/canvas.h"

// x and y arrive without the device origin, which is added here. Each handle is a black 1-pixel
// frame four pixels across, from x-2 to x+2.
void CMyObj::DrawHandle(plat::Canvas& dc, int x, int y) {
  x += s.originX;
  y += s.originY;
  dc.SelectPen(plat::PenStyle::Solid, 1, 0);
  objdraw::DrawFrame(dc, x - 2, y - 2, x + 2, y + 2);
}

void CMyObj::DrawSelection(plat::Canvas& dc) {
  // Nothing is drawn for an object that is not live or has no pane flags.
  if (!m_live || m_paneFlags == 0) return;
  // Converted like the drawing, without the device origin, which DrawHandle adds.
  int ox = s.originX, oy = s.originY;
  auto hx = [&](int v) { return ToDeviceX(v, m_paneFlags) - ox; };
  auto hy = [&](int v) { return ToDeviceY(v, m_paneFlags) - oy; };
  int x1 = hx(a.x1), y1 = hy(a.y1), x2 = hx(a.x2), y2 = hy(a.y2);
  int bx = hx(a.bendX), by = hy(a.bendY);
  bool user = a.bendState == kBendUser;
  switch (a.kind) {
    case kObjBlockArrow:
    case kObjLine:
      DrawHandle(dc, x1, y1);
      DrawHandle(dc, x2, y2);
      // The elbow handles of subtypes 20 and 21 sit on the same fourth route point that DrawLine
      // computes.
      if (a.subType == 20) DrawHandle(dc, x2, user ? by : y1);
      if (a.subType == 21) DrawHandle(dc, user ? bx : x1, y2);
      break;
    case kObjCallout:
    case kObjFigure:
    case kObjImage:
    case kObjTextBox:
    case kObjButton:
      DrawHandle(dc, x1, y1);
      DrawHandle(dc, x2, y2);
      DrawHandle(dc, x2, y1);
      DrawHandle(dc, x1, y2);
      if (a.kind == kObjCallout) {
        // The default bend is passed raw, without hx and hy. DrawCallout already stored it as a
        // device position minus the origin, which is the form DrawHandle expects.
        if (a.bendState == kBendDefault) DrawHandle(dc, a.bendX, a.bendY);
        if (user) DrawHandle(dc, bx, by);
      }
      break;
    default: break;
  }
}
