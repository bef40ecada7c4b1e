/*
 * Converts between byte strings and UTF-16 code units, two bytes to a unit, with the flag choosing
 * which byte is the high one; surrogates and byte-order marks get no special handling.
 */
#include "macrocommon/text_bytes.h"

#include <cstdint>

std::u16string DecodeUtf16Bytes(std::string_view bytes, bool bigEndian) {
  std::u16string out;
  out.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<uint8_t>(bytes[i]);
    const auto b = static_cast<uint8_t>(bytes[i + 1]);
    // In little-endian order the bytes 0x41 0x00 give b << 8 | a, which is U+0041.
    out.push_back(static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a)));
  }
  return out;
}

void AppendUtf16Bytes(std::string& out, std::u16string_view text, bool bigEndian) {
  for (char16_t u : text) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out.push_back(bigEndian ? hi : lo);
    out.push_back(bigEndian ? lo : hi);
  }
}
