#include "objects/draw_util.h"

namespace objdraw {

void DrawMarker(plat::Canvas& dc, int x, int y, const PenDesc& restore) {
  dc.SelectPen(plat::PenStyle::Solid, 1, 0x0000FF);
  dc.MoveTo(x - 3, y - 3);
  dc.LineTo(x + 3, y - 3);
  dc.LineTo(x + 3, y + 3);
  dc.LineTo(x - 3, y + 3);
  dc.LineTo(x - 3, y - 3);
  restore.Select(dc);
}

}  // namespace objdraw
