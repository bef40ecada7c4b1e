// Helpers of the object-layer tests: a temporary folder, whole files, little-endian byte builders
// for BMP and symbol-set files, and pixel reads in COLORREF.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include <QImage>

#include "platform/base/files.h"
#include "platform/base/text.h"

namespace objtest {

using Bytes = std::vector<uint8_t>;

// mkdtemp replaces the six X in place to make a unique folder under the temp folder; on failure
// the path falls back to /tmp. The trailing slash lets callers append a file name directly.
inline std::u16string MakeTempDir() {
  std::string t = plat::ToUtf8(plat::TempFolder()) + "kavobjXXXXXX";
  char* d = mkdtemp(t.data());
  return plat::FromUtf8(d ? d : "/tmp") + u"/";
}

inline void WriteFile(const std::u16string& path, const Bytes& bytes) {
  plat::WriteFileAtomic(path, bytes.data(), bytes.size());
}

inline Bytes ReadFile(const std::u16string& path) {
  std::string s;
  plat::ReadWholeFile(path, s);
  return Bytes(s.begin(), s.end());
}

// Little-endian writers: Put16 with 0x4D42 appends the bytes 42 4D, the BMP "BM" signature.
inline void Put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// Writes exactly units code units: a shorter text is padded with zeros, a longer one is cut.
inline void PutWide(Bytes& b, std::u16string_view text, size_t units) {
  for (size_t i = 0; i < units; ++i) Put16(b, i < text.size() ? text[i] : 0);
}
// Overwrites four bytes in place, so at + 3 must already lie inside b.
inline void Set32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
inline uint32_t Get32(const Bytes& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// A BMP file: file header, 40-byte info header, colour table and rows as given.
inline Bytes Bmp(int32_t width, int32_t height, int bits, const Bytes& palette, const Bytes& rows,
                 uint32_t colorsUsed = 0) {
  Bytes b;
  Put16(b, 0x4D42);
  // File size: 54 header bytes (14 for the file header, 40 for the info header) plus the colour
  // table and the rows.
  Put32(b, uint32_t(54 + palette.size() + rows.size()));
  Put32(b, 0);
  // Offset of the pixel data, which follows straight after the colour table.
  Put32(b, uint32_t(54 + palette.size()));
  Put32(b, 40);
  Put32(b, uint32_t(width));
  Put32(b, uint32_t(height));
  Put16(b, 1);
  Put16(b, uint32_t(bits));
  Put32(b, 0);
  Put32(b, uint32_t(rows.size()));
  Put32(b, 2835);
  Put32(b, 2835);
  // In BMP, a colour count of 0 means the full count for the bit depth.
  Put32(b, colorsUsed);
  Put32(b, 0);
  b.insert(b.end(), palette.begin(), palette.end());
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

// Rows of a 24-bit picture whose pixel (x, y) (y from the bottom row) is f(x, y) as 0xRRGGBB.
template <class F>
Bytes Rows24(int width, int height, F f) {
  // Rows are padded to multiples of four bytes: a width of 3 needs 9 bytes and is rounded up to
  // 12.
  int row = ((width * 24 + 31) / 32) * 4;
  Bytes b(size_t(row * height), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t c = f(x, y);
      // BMP stores blue, green, red, so the low byte of 0xRRGGBB is written first.
      uint8_t* p = &b[size_t(y * row + 3 * x)];
      p[0] = uint8_t(c);
      p[1] = uint8_t(c >> 8);
      p[2] = uint8_t(c >> 16);
    }
  return b;
}

// Symbol-set files.
struct Elem {
  int32_t type;
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
  uint8_t flags = 0;
  uint32_t fill = 0;
  int32_t kind = 0;
};

// A record is a 16-bit type, 16 zero bits and a 32-bit data length, followed by the data: 8 header
// bytes.
inline Bytes Record(uint16_t type, const Bytes& data) {
  Bytes b;
  Put16(b, type);
  Put16(b, 0);
  Put32(b, uint32_t(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

inline Bytes ElemData(const Elem& e) {
  Bytes b;
  // Eleven 32-bit values (the last two zero), then flags, a zero byte, a zero 16-bit value, fill,
  // kind and a zero: 60 bytes in all.
  for (int32_t v : {e.type, e.x1, e.y1, e.x2, e.y2, e.cx1, e.cy1, e.cx2, e.cy2, 0, 0}) Put32(b, uint32_t(v));
  b.push_back(e.flags);
  b.push_back(0);
  Put16(b, 0);
  Put32(b, e.fill);
  Put32(b, uint32_t(e.kind));
  Put32(b, 0);
  return b;
}

inline Bytes ShapeHeader(int32_t width, int32_t height, int32_t count, uint8_t flags = 0, uint8_t margin = 0,
                         uint32_t fill = 0, uint32_t text = 0, uint32_t pen = 0) {
  // A 96-byte header in which only the given fields are set at fixed offsets; every other byte
  // stays zero.
  Bytes h(96, 0);
  Set32(h, 8, uint32_t(width));
  Set32(h, 12, uint32_t(height));
  Set32(h, 60, fill);
  Set32(h, 64, text);
  Set32(h, 68, pen);
  Set32(h, 76, uint32_t(count));
  h[92] = flags;
  h[93] = margin;
  return h;
}

inline Bytes ShapeRecord(const Bytes& header, std::u16string_view name) {
  Bytes d = header;
  // The header is padded to 104 bytes and followed by a 64-unit name, so a type-20 record carries
  // 232 data bytes.
  d.resize(104, 0);
  PutWide(d, name, 64);
  return Record(20, d);
}

inline Bytes MkpHead(std::u16string_view title = u"テスト記号") {
  Bytes b;
  // The tag is padded to four UTF-16 units, then a 32-bit 1 follows, and then an 88-byte zero
  // block with the 64-unit title appended.
  PutWide(b, u"MP", 4);
  Put32(b, 1);
  Bytes block(88, 0);
  PutWide(block, title, 64);
  b.insert(b.end(), block.begin(), block.end());
  return b;
}

// Concatenates the parts in the given order.
inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A pixel of an RGB32 image as COLORREF.
inline uint32_t Pixel(const QImage& image, int x, int y) {
  // Reorders Qt's colour into COLORREF order with red in the low byte, so pure red reads 0x0000FF.
  QRgb c = image.pixel(x, y);
  return uint32_t(qRed(c)) | uint32_t(qGreen(c)) << 8 | uint32_t(qBlue(c)) << 16;
}

}  // namespace objtest
