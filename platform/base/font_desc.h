// The font description block that sheets, book files, print settings and the cell editor store:
// the 92-byte layout of the platform's logical font, kept byte for byte because book files carry
// it. Qt-free, so the sheet model holds it as well as the painting layer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace plat {

struct LogFontW {
  int32_t lfHeight = 0;       // > 0 cell height, < 0 character height, in pixels; 0 the default
  int32_t lfWidth = 0;        // average character width, 0 = from the height
  int32_t lfEscapement = 0;
  int32_t lfOrientation = 0;
  int32_t lfWeight = 0;       // 0 normal, 400 normal, 700 bold
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = 0;      // 128 Shift-JIS
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  char16_t lfFaceName[32] = {};

  // The face name up to its terminator (at most 32 units).
  std::u16string_view Face() const {
    size_t n = 0;
    while (n < 32 && lfFaceName[n]) ++n;
    return {lfFaceName, n};
  }
  // Sets the face name, cut to 31 units and terminated.
  void SetFace(std::u16string_view face) {
    std::memset(lfFaceName, 0, sizeof lfFaceName);
    for (size_t i = 0; i < face.size() && i < 31; ++i) lfFaceName[i] = face[i];
  }
  // Byte compare, as the stored blocks are compared.
  bool SameAs(const LogFontW& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};
static_assert(sizeof(LogFontW) == 92, "the block is stored as 92 bytes");
static_assert(std::is_trivially_copyable_v<LogFontW>);
static_assert(offsetof(LogFontW, lfWeight) == 16 && offsetof(LogFontW, lfItalic) == 20);
static_assert(offsetof(LogFontW, lfCharSet) == 23 && offsetof(LogFontW, lfPitchAndFamily) == 27);
static_assert(offsetof(LogFontW, lfFaceName) == 28);

// Character set and pitch values the program uses.
constexpr uint8_t kShiftJisCharSet = 128;

}  // namespace plat
