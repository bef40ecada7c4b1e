// Conversions of the object layer: real to pixel truncates toward zero, kept within a range that
// an int holds, so a huge coordinate or scale from a file can never overflow the conversion.
#pragma once
#include <cmath>
#include <cstdint>

namespace objmath {
// Truncated toward zero within ±limit; NaN gives 0.
inline int TruncWithin(double v, int limit) {
  if (!(v == v)) return 0;
  if (v > limit) return limit;
  if (v < -limit) return -limit;
  return int(v);
}
inline int Trunc(double v) { return TruncWithin(v, 1000000000); }
// A device coordinate handed to the canvas: kept within ±30000 pixels, far beyond any window or
// page, so a point from a damaged file can neither overflow the canvas's line stepping nor make it
// step through billions of pixels off the image.
inline constexpr int kMaxDevice = 30000;
inline int Px(double v) { return TruncWithin(v, kMaxDevice); }
// A font height in pixels for the canvas: no text is taller than 4000 pixels, so a height from a
// damaged file cannot make the font engine render glyphs of a billion pixels.
inline constexpr int kMaxFontPixels = 4000;
inline int FontHeight(double v) { return TruncWithin(v, kMaxFontPixels); }
}  // namespace objmath
