// The font description block that sheets, print settings and the cell editor store: the 92-byte
// layout of the platform's logical font, kept byte for byte because book files carry it.
// Qt-free, so the sheet model can hold it too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace plat {

struct LogFontW {
  int32_t height = 0;       // > 0 cell height, < 0 character height, in pixels; 0 the default
  int32_t width = 0;        // average character width, 0 = from the height
  int32_t escapement = 0;
  int32_t orientation = 0;
  int32_t weight = 0;       // 0 normal, 400 normal, 700 bold
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t strikeOut = 0;
  uint8_t charSet = 0;      // 128 Shift-JIS
  uint8_t outPrecision = 0;
  uint8_t clipPrecision = 0;
  uint8_t quality = 0;
  uint8_t pitchAndFamily = 0;
  char16_t faceName[32] = {};

  // The face name up to its terminator (at most 32 units).
  std::u16string_view Face() const {
    size_t n = 0;
    while (n < 32 && faceName[n]) ++n;
    return {faceName, n};
  }
  // Sets the face name, cut to 31 units and terminated.
  void SetFace(std::u16string_view face) {
    std::memset(faceName, 0, sizeof faceName);
    for (size_t i = 0; i < face.size() && i < 31; ++i) faceName[i] = face[i];
  }
  // Byte compare, as the stored blocks are compared.
  bool SameAs(const LogFontW& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};
static_assert(sizeof(LogFontW) == 92, "the block is stored as 92 bytes");
static_assert(offsetof(LogFontW, charSet) == 23 && offsetof(LogFontW, faceName) == 28);

// Character set and pitch values the program uses.
constexpr uint8_t kShiftJisCharSet = 128;

}  // namespace plat
