// CMyObj: text boxes, macro buttons and figures.
#include <cstring>

#include "core/line.h"
#include "objects/core/obj.h"
#include "objects/core/obj_math.h"
#include "objects/core/path_types.h"
#include "objects/draw_util.h"
#include "platform/ui/canvas.h"

using objmath::Trunc;

// Styles from kFrameAndFill to kFrameShadow draw the box, and subtype 1 is an ellipse.
// kFrameShadow first draws a black copy offset by 5 units scaled by scaleX, then the box over it.
// With kFillOnly the outline takes the back colour. The text is drawn inside for every style.
void CMyObj::DrawTextBox(plat::Canvas& dc, int left, int top, int right, int bottom) {
  int style = a.frameStyle;
  if (style >= kFrameAndFill && style <= kFrameShadow) {
    int shadow = Trunc(5.0 * s.scaleX);
    for (int pass = style == kFrameShadow ? 0 : 1; pass < 2; ++pass) {
      int off = pass == 0 ? shadow : 0;
      plat::Rect r{left + off, top + off, right + off, bottom + off};
      if (pass == 0) {
        dc.SelectPen(plat::PenStyle::Solid, GetPenPixels(), 0);
        dc.SelectBrush(0);
      } else {
        dc.SelectPen(plat::PenStyle::Solid, GetPenPixels(), style == kFillOnly ? a.backColor : a.penColor);
        dc.SelectBrush(a.backColor);
      }
      if (style == kFrameOnly) {
        if (a.subType == 1) {
          dc.SelectNullBrush();
          dc.Ellipse(r);
        } else {
          objdraw::DrawFrame(dc, r.left, r.top, r.right, r.bottom);
        }
      } else if (a.subType == 1) {
        dc.Ellipse(r);
      } else {
        dc.Rectangle(r);
      }
    }
  }
  DrawInside(dc, left, top, right - left, bottom - top);
}

void CMyObj::DrawInside(plat::Canvas& dc, int left, int top, int width, int height) {
  // The margins come from the file as they stand: the sums are taken in a range that cannot wrap.
  DrawText(dc, objmath::Px(double(left) + a.textMarginX), objmath::Px(double(top) + a.textMarginY),
           Trunc(double(width) - 2.0 * a.textMarginX), Trunc(double(height) - 2.0 * a.textMarginY));
}

void CMyObj::DrawButton(plat::Canvas& dc, int left, int top, int width, int height) {
  int right = left + width, bottom = top + height;
  dc.SelectPen(plat::PenStyle::Solid, 1, 0x141414);
  dc.SelectBrush(0xC8C8C8);
  dc.Rectangle({left, top, right, bottom});
  dc.MoveTo(left, bottom - 2);
  dc.LineTo(right, bottom - 2);
  dc.MoveTo(right - 2, top);
  dc.LineTo(right - 2, bottom);
  dc.SelectPen(plat::PenStyle::Solid, 1, 0xFFFFFF);
  dc.MoveTo(left + 1, top + 1);
  dc.LineTo(right - 1, top + 1);
  dc.MoveTo(left + 1, top + 1);
  dc.LineTo(left + 1, bottom - 1);
  DrawInside(dc, left, top, width, height);
  // The frame is drawn when buttonValue is 0 or when the shared buttonEdit flag is set.
  if (a.buttonValue == 0 || s.buttonEdit) {
    // The edit frame: a dotted outline just outside the button.
    dc.SelectPen(plat::PenStyle::Dot, 1, 0x323232);
    objdraw::DrawFrame(dc, left - 1, top - 1, right + 1, bottom + 1);
  }
}

// A figure is a header record at m_figureIndex followed by elementCount element records. A header
// of the wrong length draws nothing; an element of the wrong length ends the drawing there.
// Element coordinates are scaled by the box size over the header's extent: a header 100 wide in a
// 250-pixel box gives sx 2.5.
void CMyObj::DrawFigure(plat::Canvas& dc, int x, int y, int width, int height) {
  CMyLine* list = s.figures.get();
  if (m_figureIndex < 0 || !list || list->GetLineLen(m_figureIndex) != int(sizeof(PathShape))) return;
  PathShape header;
  std::memcpy(&header, list->GetData(m_figureIndex), sizeof header);
  // A header without extent would divide by zero: nothing is drawn for it.
  if (header.width == 0 || header.height == 0) return;
  double sx = double(width) / header.width, sy = double(height) / header.height;
  dc.SelectPen(plat::PenStyle::Solid, GetPenPixels(), a.frameStyle == kFillOnly ? 0xFFFFFF : a.penColor);
  dc.SelectBrush(a.backColor);
  // m_pathState lets a path opened by one element stay open across later elements; a path still
  // open at the end is closed here.
  m_pathState = 0;
  for (int i = 1; i <= header.elementCount; ++i) {
    int at = m_figureIndex + i;
    if (list->GetLineLen(at) != int(sizeof(PathElement))) break;
    PathElement e;
    std::memcpy(&e, list->GetData(at), sizeof e);
    DrawFigureElement(dc, x, y, sx, sy, &e);
  }
  if (m_pathState > 0) dc.EndPath();
  m_pathState = 0;
}

// Packs the position, scales, pen, brush and frame style into a context for objdraw::DrawElement;
// text elements call back into this object's DrawText through the owner pointer.
int CMyObj::DrawFigureElement(plat::Canvas& dc, int x, int y, double sx, double sy, const void* element) {
  objdraw::ElementContext c;
  c.x = x, c.y = y, c.sx = sx, c.sy = sy;
  c.pen = {plat::PenStyle::Solid, GetPenPixels(), a.frameStyle == kFillOnly ? 0xFFFFFFu : a.penColor};
  c.brush = a.backColor;
  c.frameStyle = a.frameStyle;
  c.owner = this;
  c.text = [](void* owner, plat::Canvas& canvas, int tx, int ty, int tw, int th) {
    static_cast<CMyObj*>(owner)->DrawText(canvas, tx, ty, tw, th);
  };
  return objdraw::DrawElement(dc, c, *static_cast<const PathElement*>(element), m_pathState);
}
