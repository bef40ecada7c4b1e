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

// The outline of the rectangle from (left, top) to (right, bottom) in the current pen, corner to
// corner clockwise from the top left.
void DrawFrame(plat::Canvas& dc, int left, int top, int right, int bottom);

// The marker of a shape: a 7 x 7 red square outline around (x, y), drawn with its own pen; the
// drawer's pen is selected again afterwards.
void DrawMarker(plat::Canvas& dc, int x, int y, const PenDesc& restore);

// The rubber outline of a line's route from (x1, y1) to (x2, y2): 0 straight, 10 across then
// down, 11 down then across, 20 as 11 and 21 as 10 each with a last stroke to the bend point (bx, by);
// any other route the rectangle the two points span.
void DrawRouteOutline(plat::Canvas& dc, int route, int x1, int y1, int x2, int y2, int bx, int by);

}  // namespace objdraw

struct PathElement;

namespace objdraw {

// How one element of a shape is drawn by its owner: the scale into the device rectangle, the
// pen and brush the owner keeps selected, the fill decision and the text area (figures only).
struct ElementContext {
  int x = 0, y = 0;
  double sx = 1, sy = 1;
  PenDesc pen;
  plat::ColorRef brush = 0;
  // Fill kinds below 4 take this one instead (figure objects their frame style); -1 keeps them.
  int frameStyle = -1;
  // Draws the owner's text in a device rectangle (x, y, width, height); null: text elements
  // draw nothing.
  void (*text)(void* owner, plat::Canvas& dc, int x, int y, int width, int height) = nullptr;
  void* owner = nullptr;
};

// Draws one shape element and advances the path state (0 none, 1 begun, 2 positioned). A line,
// rectangle or curve inside an open path continues its outline; the end element strokes and/or
// fills it. Always 0: the canvas reports no failures.
int DrawElement(plat::Canvas& dc, const ElementContext& c, const PathElement& e, int& pathState);

}  // namespace objdraw
