// CMyBitmap: BMP reading and writing, the packed-block sizes and the area-averaging resample.
#include "objects/core/bitmap.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "core/file.h"
#include "objects/core/obj_texts.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"

using objlimits::kBmpFileHeaderBytes;
using objlimits::kDibHeaderBytes;

namespace {

int Fail(const char16_t* text, int code) {
  plat::ShowMessage(text, plat::kCaptionError, plat::PromptIcon::Warning);
  return code;
}

bool Allocate(std::vector<uint8_t>& block, size_t n) {
  try {
    block.assign(n, 0);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

// The depths whose uncompressed rows the drawing code can decode.
bool KnownDepth(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The largest picture block taken: a BMP file of more than this is not a picture of a sheet.
constexpr int64_t kMaxBlockBytes = int64_t(1) << 30;

}  // namespace

void CMyBitmap::Clear() {
  std::vector<uint8_t>().swap(m_picture);
  std::vector<uint8_t>().swap(m_source);
  m_width = m_height = m_srcWidth = m_srcHeight = 0;
}

void CMyBitmap::FreeSource() {
  std::vector<uint8_t>().swap(m_source);
  m_srcWidth = m_srcHeight = 0;
}

int CMyBitmap::GetColorCount(const uint8_t* header) {
  uint32_t used = le::GetU32(header + 32);
  if (used != 0) return int(used & 0xFFFF);
  switch (le::GetU16(header + 14)) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

int CMyBitmap::GetPaletteSize(const uint8_t* header) { return uint16_t(GetColorCount(header) * 4); }

int64_t CMyBitmap::GetRowBytes(const uint8_t* header) {
  int64_t planes = le::GetU16(header + 12), bits = le::GetU16(header + 14);
  int64_t width = le::GetI32(header + 4);
  return ((planes * width * bits + 31) / 32) * 4;
}

const uint8_t* CMyBitmap::GetBits(const uint8_t* block) {
  return block + le::GetU32(block) + GetPaletteSize(block);
}

int CMyBitmap::GetBitCount() const { return m_picture.empty() ? 0 : le::GetU16(m_picture.data() + 14); }

int CMyBitmap::LoadFile(const std::u16string& path) {
  CMyFile file;
  if (file.Open(path, 0) != 0) return -1;
  int result = ReadFrom(file);
  file.Close();
  return result;
}

int CMyBitmap::ReadFrom(CMyFile& file) {
  uint8_t fileHeader[kBmpFileHeaderBytes];
  if (file.Read(fileHeader, sizeof fileHeader) != sizeof fileHeader) return Fail(objmsg::kBmpOtherFormat, -1);
  if (le::GetU16(fileHeader) != 0x4D42) return Fail(objmsg::kBmpNotBitmap, -2);
  uint8_t header[kDibHeaderBytes];
  if (file.Read(header, sizeof header) != sizeof header) return Fail(objmsg::kBmpOtherFormat, -3);
  Clear();

  // The picture model is a 40-byte header over uncompressed bottom-up rows. Every field that a
  // size is computed from is checked first, and every length is checked against the bytes that
  // remain in the file before anything is allocated or copied.
  uint32_t headerSize = le::GetU32(header);
  if (headerSize < uint32_t(kDibHeaderBytes)) return Fail(objmsg::kBmpOtherFormat, -3);
  if (headerSize > uint32_t(kDibHeaderBytes)) {
    // A longer header (with colour masks or a colour space) is passed over; its masks only matter
    // for bit-field pictures, which are refused below.
    if (headerSize > 4096 || !file.ReadBlock(headerSize - kDibHeaderBytes))
      return Fail(objmsg::kBmpOtherFormat, -3);
  }
  int32_t width = le::GetI32(header + 4), height = le::GetI32(header + 8);
  int planes = le::GetU16(header + 12), bits = le::GetU16(header + 14);
  uint32_t compression = le::GetU32(header + 16);
  if (width <= 0 || height == 0 || height == INT32_MIN || planes != 1 || !KnownDepth(bits) || compression != 0)
    return Fail(objmsg::kBmpBadFile, -5);
  bool topDown = height < 0;
  if (topDown) height = -height;
  le::PutU32(header, kDibHeaderBytes);
  le::PutI32(header + 8, height);

  // A colour table larger than the depth can index, or than its 16-bit size can hold, is not a
  // picture's: its size would wrap and the rows would be read from the wrong place.
  uint32_t used = le::GetU32(header + 32) & 0xFFFF;
  if ((bits <= 8 && used > (1u << bits)) || used * 4 > 0xFFFF) return Fail(objmsg::kBmpBadFile, -5);
  int64_t rowBytes = GetRowBytes(header);
  // Both factors can be near 2^32: refuse before multiplying, so the product cannot wrap.
  if (rowBytes > kMaxBlockBytes || height > kMaxBlockBytes / rowBytes) return Fail(objmsg::kBmpReadFailed, -6);
  int64_t pixelBytes = rowBytes * height;
  int paletteBytes = GetPaletteSize(header);

  std::vector<uint8_t> palette;
  if (paletteBytes > 0) {
    const uint8_t* p = file.ReadBlock(uint32_t(paletteBytes));
    if (!p) return file.ErrorCode() == -3 ? Fail(objmsg::kBmpNoMemory, -4) : Fail(objmsg::kBmpBadFile, -5);
    palette.assign(p, p + paletteBytes);
  }
  if (bits > 8) {
    // A colour table beside direct colours only helps palette devices; the picture keeps none,
    // so that no later copy of the header promises a table that is not there.
    palette.clear();
    le::PutU32(header + 32, 0);
    le::PutU32(header + 36, 0);
    paletteBytes = 0;
  }
  le::PutU32(header + 20, uint32_t(pixelBytes));

  const uint8_t* pixels = file.ReadBlock(uint32_t(pixelBytes));
  if (!pixels) return file.ErrorCode() == -3 ? Fail(objmsg::kBmpNoMemory, -4) : Fail(objmsg::kBmpReadFailed, -6);
  std::vector<uint8_t> block;
  if (!Allocate(block, size_t(kDibHeaderBytes + paletteBytes + pixelBytes))) return Fail(objmsg::kBmpNoMemory, -4);
  std::copy(header, header + kDibHeaderBytes, block.begin());
  std::copy(palette.begin(), palette.end(), block.begin() + kDibHeaderBytes);
  uint8_t* bitsAt = block.data() + kDibHeaderBytes + paletteBytes;
  for (int32_t r = 0; r < height; ++r) {
    // Top-down rows are stored bottom row first like every other picture.
    int32_t from = topDown ? height - 1 - r : r;
    std::copy(pixels + int64_t(from) * rowBytes, pixels + int64_t(from + 1) * rowBytes, bitsAt + int64_t(r) * rowBytes);
  }
  m_picture.swap(block);
  m_width = width;
  m_height = height;
  m_srcWidth = m_srcHeight = 0;
  return 0;
}

std::vector<uint8_t> CMyBitmap::FileBytes() const {
  std::vector<uint8_t> out;
  if (m_picture.empty()) return out;
  const uint8_t* h = m_picture.data();
  uint32_t pixelOffset = kBmpFileHeaderBytes + kDibHeaderBytes + GetPaletteSize(h);
  uint32_t fileSize = pixelOffset + uint32_t(GetRowBytes(h) * m_height);
  if (!Allocate(out, fileSize)) return {};
  le::PutU16(out.data(), 0x4D42);
  le::PutU32(out.data() + 2, fileSize);
  le::PutU32(out.data() + 10, pixelOffset);
  std::copy(m_picture.begin(), m_picture.begin() + (fileSize - kBmpFileHeaderBytes), out.begin() + kBmpFileHeaderBytes);
  return out;
}

int CMyBitmap::WriteTo(CMyFile& file) {
  std::vector<uint8_t> bytes = FileBytes();
  if (bytes.empty()) return -1;
  if (file.WriteUncounted(bytes.data(), kBmpFileHeaderBytes) != uint32_t(kBmpFileHeaderBytes)) return -1;
  uint32_t rest = uint32_t(bytes.size()) - kBmpFileHeaderBytes;
  if (file.Write(bytes.data() + kBmpFileHeaderBytes, rest) != rest) return -1;
  return 0;
}

int CMyBitmap::SaveFile(const std::u16string& path) {
  if (m_picture.empty()) return -1;
  std::vector<uint8_t> bytes = FileBytes();
  if (bytes.empty()) return -1;
  return plat::WriteFileAtomic(path, bytes.data(), bytes.size()) ? 0 : -1;
}

bool CMyBitmap::SetBlock(std::vector<uint8_t> block) {
  if (block.size() < size_t(kDibHeaderBytes)) return false;
  const uint8_t* h = block.data();
  int32_t width = le::GetI32(h + 4), height = le::GetI32(h + 8);
  if (le::GetU32(h) != uint32_t(kDibHeaderBytes) || width <= 0 || height <= 0 || le::GetU16(h + 12) != 1 ||
      !KnownDepth(le::GetU16(h + 14)) || le::GetU32(h + 16) != 0)
    return false;
  int64_t need = kDibHeaderBytes + GetPaletteSize(h) + GetRowBytes(h) * height;
  if (int64_t(block.size()) < need) return false;
  block.resize(size_t(need));
  Clear();
  m_picture.swap(block);
  m_width = width;
  m_height = height;
  return true;
}

namespace {
// The part of [k, k + 1) inside [a, b).
double Weight(int k, double a, double b) {
  if (k > a && k + 1 < b) return 1;
  if (k <= a && k + 1 < b) return 1 - (a - k);
  if (k > a && k + 1 >= b) return b - k;
  return b - a;
}
}  // namespace

int CMyBitmap::Resample(int width, int height) {
  if (m_picture.empty()) return -1;
  if (GetBitCount() != 24 || width <= 0 || height <= 0) return -2;
  if (m_source.empty()) {
    m_source.swap(m_picture);
  } else {
    std::vector<uint8_t>().swap(m_picture);
  }
  m_width = m_height = 0;
  const uint8_t* src = m_source.data();
  int32_t w = le::GetI32(src + 4), h = le::GetI32(src + 8);
  m_srcWidth = w;
  m_srcHeight = h;
  double area = double(w) * h / width / height;
  double sx = double(w) / width, sy = double(h) / height;
  int64_t srcRow = GetRowBytes(src);
  const uint8_t* srcBits = GetBits(src);

  uint8_t header[kDibHeaderBytes];
  std::copy(src, src + kDibHeaderBytes, header);
  le::PutI32(header + 4, width);
  le::PutI32(header + 8, height);
  // The new block has no colour table, so its header must not announce one.
  le::PutU32(header + 32, 0);
  le::PutU32(header + 36, 0);
  int64_t dstRow = GetRowBytes(header);
  le::PutU32(header + 20, uint32_t(dstRow * height));
  std::vector<uint8_t> block;
  if (dstRow * height > kMaxBlockBytes || !Allocate(block, size_t(kDibHeaderBytes + dstRow * height))) return -2;
  std::copy(header, header + kDibHeaderBytes, block.begin());
  uint8_t* dstBits = block.data() + kDibHeaderBytes;

  for (int i = 0; i < height; ++i) {
    double y0 = i * sy, y1 = (i + 1) * sy - 0.000001;
    int kEnd = std::min(int(y1), h - 1);
    for (int j = 0; j < width; ++j) {
      double x0 = j * sx, x1 = (j + 1) * sx - 0.000001;
      int lEnd = std::min(int(std::floor(x1)), w - 1);
      double sum[3] = {0, 0, 0};
      for (int k = int(y0); k <= kEnd; ++k) {
        double wy = Weight(k, y0, y1);
        const uint8_t* row = srcBits + int64_t(k) * srcRow;
        for (int l = int(x0); l <= lEnd; ++l) {
          double wgt = wy * Weight(l, x0, x1);
          const uint8_t* px = row + int64_t(l) * 3;
          for (int c = 0; c < 3; ++c) sum[c] += px[c] * wgt;
        }
      }
      uint8_t* out = dstBits + int64_t(i) * dstRow + int64_t(j) * 3;
      for (int c = 0; c < 3; ++c) out[c] = uint8_t(int64_t(sum[c] / area + 0.5));
    }
  }
  m_picture.swap(block);
  m_width = width;
  m_height = height;
  return 0;
}
