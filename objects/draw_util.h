// Small drawing steps that the symbol sets and the figure objects share.
#pragma once
#include "platform/ui/canvas.h"

namespace objdraw {

// The pen a drawer has selected, so a step that borrows the canvas's pen can put it back.
struct PenDesc {
  plat::PenStyle style = plat::PenStyle::Solid;
  int width = 1;
  plat::ColorRef colour = 0;
  void Select(plat::Canvas& dc) const { dc.SelectPen(style, width, colour); }
};

// The marker of a shape: a 7 x 7 red square outline around (x, y), drawn with its own pen; the
// drawer's pen is selected again afterwards.
void DrawMarker(plat::Canvas& dc, int x, int y, const PenDesc& restore);

}  // namespace objdraw
