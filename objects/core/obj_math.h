// Conversions of the object layer: real to pixel truncates toward zero, kept within a range that
// an int holds, so a huge coordinate or scale from a file can never overflow the conversion.
#pragma once
#include <cmath>
#include <cstdint>

namespace objmath {
inline int Trunc(double v) {
  if (!(v == v)) return 0;  // NaN
  if (v > 1e9) return 1000000000;
  if (v < -1e9) return -1000000000;
  return int(v);
}
}  // namespace objmath
