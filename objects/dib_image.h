// Conversions between the packed pictures of CMyBitmap and Qt images.
#pragma once
#include <QImage>
#include <cstdint>
#include <vector>

namespace objdib {
// The picture of a packed block as an RGB32 image (a null image for a block it cannot decode).
QImage ToImage(const std::vector<uint8_t>& block);
// A 24-bit packed block (40-byte header, no colour table, bottom-up rows) of the image; empty for
// a null image or when memory runs out.
std::vector<uint8_t> From24Bit(const QImage& image);
}  // namespace objdib
