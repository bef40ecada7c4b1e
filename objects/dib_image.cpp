/*
 * Converts between packed picture blocks (a 40-byte header, a colour table, bottom-up rows) and Qt
 * RGB32 images, reading 1, 4, 8, 16-bit and wider pixels and writing 24-bit ones.
 */
#include "objects/dib_image.h"

#include <algorithm>
#include <new>

#include "core/file.h"
#include "objects/core/bitmap.h"

namespace objdib {

QImage ToImage(const std::vector<uint8_t>& block) {
  if (block.size() < 40) return {};
  const uint8_t* h = block.data();
  int width = le::GetI32(h + 4), height = le::GetI32(h + 8), bits = le::GetU16(h + 14);
  int64_t row = CMyBitmap::GetRowBytes(h);
  // Only the entries the block holds are looked up, whatever count the header gives.
  int colours = std::min(CMyBitmap::GetColorCount(h), CMyBitmap::GetPaletteSize(h) / 4);
  const uint8_t* palette = h + 40;
  const uint8_t* pixels = CMyBitmap::GetBits(h);
  // The 64-bit sum refuses a block whose rows would run past its end, without a large height times
  // row size wrapping.
  if (width <= 0 || height <= 0 ||
      int64_t(pixels - h) + row * height > int64_t(block.size()))
    return {};
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = pixels + int64_t(height - 1 - y) * row;
    QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      int r = 0, g = 0, b = 0;
      if (bits <= 8) {
        // At 4 bits the even pixel takes the high nibble, and at 1 bit the top bit comes first; an
        // index past the table leaves the pixel black.
        int index = bits == 8 ? src[x] : bits == 4 ? (src[x / 2] >> (x % 2 ? 0 : 4)) & 15 : (src[x / 8] >> (7 - x % 8)) & 1;
        if (index < colours) {
          b = palette[4 * index];
          g = palette[4 * index + 1];
          r = palette[4 * index + 2];
        }
      } else if (bits == 16) {
        int v = le::GetU16(src + 2 * x);
        // Five bits a channel are stretched to 0..255: 31 gives 255, 16 gives 131.
        r = ((v >> 10) & 31) * 255 / 31;
        g = ((v >> 5) & 31) * 255 / 31;
        b = (v & 31) * 255 / 31;
      } else {
        const uint8_t* p = src + x * (bits / 8);
        b = p[0];
        g = p[1];
        r = p[2];
      }
      out[x] = qRgb(r, g, b);
    }
  }
  return image;
}

std::vector<uint8_t> From24Bit(const QImage& source) {
  if (source.isNull()) return {};
  QImage image = source.convertToFormat(QImage::Format_RGB32);
  int width = image.width(), height = image.height();
  // Rows are padded to four bytes: width 5 gives 15 bytes of pixels in a 16-byte row.
  int64_t row = ((int64_t(width) * 24 + 31) / 32) * 4;
  std::vector<uint8_t> block;
  try {
    block.assign(size_t(40 + row * height), 0);
  } catch (const std::bad_alloc&) {
    return {};
  }
  uint8_t* h = block.data();
  le::PutU32(h, 40);
  le::PutI32(h + 4, width);
  le::PutI32(h + 8, height);
  le::PutU16(h + 12, 1);
  le::PutU16(h + 14, 24);
  le::PutU32(h + 20, uint32_t(row * height));
  for (int y = 0; y < height; ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    // Written bottom-up, image row 0 into the block's last row, in blue, green, red order.
    uint8_t* out = h + 40 + int64_t(height - 1 - y) * row;
    for (int x = 0; x < width; ++x) {
      out[3 * x] = uint8_t(qBlue(in[x]));
      out[3 * x + 1] = uint8_t(qGreen(in[x]));
      out[3 * x + 2] = uint8_t(qRed(in[x]));
    }
  }
  return block;
}

}  // namespace objdib
