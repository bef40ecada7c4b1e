// The bytes of the compact row form (row_compact.h), shared by its reader and its writers.
//
// Front: the flags byte, then a LEB128 number, the stored length times two plus one when the
// header is the usual one (three bytes: flags and row format 1). Otherwise the header length
// follows as a LEB128 number and the header's bytes after the flags as they are.
//
// Cells: a tag byte each, bits 7-5 the kind, bits 4-0 the count (31: a LEB128 count follows):
//   plain   a single-byte text of bytes 20..125, as it is (count: bytes)
//   bytes   any other single-byte text, as it is (count: bytes)
//   wide    a UTF-16 text, a unit in one to three bytes (PutUnit; count: bytes)
//   digits  a single-byte text of the characters "+,-./0123456789:", two a byte, the first in
//           the high nibble (count: characters; an odd count leaves the last low nibble 0)
//   kana    a UTF-16 text of units U+3000..U+30FF, the low byte of each (count: units)
// A cell whose format index is not the previous cell's (1 before the first) has the format tag
// and the index's two bytes in front of its tag. The end tag closes the cells of a row that ends
// with the usual end marker; the rest tag one whose remaining bytes (a damaged item, bytes after
// the end marker) follow as they are, behind their LEB128 count.
#pragma once
#include <cstdint>
#include <cstring>

namespace row_compact::codes {

constexpr uint8_t kKindShift = 5;
constexpr uint8_t kKindPlain = 0 << kKindShift;
constexpr uint8_t kKindBytes = 1 << kKindShift;
constexpr uint8_t kKindWide = 2 << kKindShift;
constexpr uint8_t kKindDigits = 3 << kKindShift;
constexpr uint8_t kKindKana = 4 << kKindShift;
constexpr uint8_t kKindMask = 7 << kKindShift;
constexpr uint8_t kCountMask = 0x1F;
constexpr uint8_t kCountFollows = 31;
constexpr uint8_t kTagEnd = 0xE0;
constexpr uint8_t kTagRest = 0xE1;
constexpr uint8_t kTagFormat = 0xE2;

constexpr uint16_t kWideFlag = 0x8000;
constexpr uint16_t kFormatMask = 0x7FFF;

// The digit alphabet is the run of ASCII from '+' to ':'; a character's nibble is its distance
// from '+'.
constexpr uint8_t kDigitFirst = '+';
constexpr unsigned kDigitSpan = 16;
inline bool IsDigitChar(unsigned c) { return c - kDigitFirst < kDigitSpan; }

// Kana cells: units of this page only.
constexpr unsigned kKanaPage = 0x30;

// UTF-16 units in a wide cell: below 0x80 one byte; U+3000..U+9FFF two, the lead 0x80 + (unit -
// 0x3000) / 256; pages of their own two, the lead naming the page (kPageLead); any other unit
// three, the escape and its two bytes.
constexpr uint8_t kCjkLead = 0x80;
constexpr uint8_t kPageLeadFirst = 0xF0;
constexpr uint8_t kWideEscape = 0xF8;
// The high byte of the unit a lead from 0xF0 on stands for (the escape's entry unused).
constexpr uint8_t kPageOfLead[16] = {0xFF, 0x00, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25,
                                     0x00, 0xF9, 0xFA, 0x00, 0x00, 0x00, 0x00, 0x00};
constexpr int kPageLeads = 11;  // leads 0xF0..0xFA are in use

// The lead of a page of its own, 0 when the page has none.
inline uint8_t PageLead(unsigned high) {
  switch (high) {
    case 0xFF: return 0xF0;
    case 0x00: return 0xF1;
    case 0x20: case 0x21: case 0x22: case 0x23: case 0x24: case 0x25: return uint8_t(0xF2 + (high - 0x20));
    case 0xF9: return 0xF9;
    case 0xFA: return 0xFA;
    default: return 0;
  }
}

inline uint8_t* PutUnit(uint8_t* p, uint16_t u) {
  if (unsigned(u) - 0x3000u < 0x7000u) {
    *p++ = static_cast<uint8_t>((u >> 8) + (kCjkLead - 0x30));
    *p++ = static_cast<uint8_t>(u);
  } else if (u < 0x80) {
    *p++ = static_cast<uint8_t>(u);
  } else if (const uint8_t lead = PageLead(u >> 8)) {
    *p++ = lead;
    *p++ = static_cast<uint8_t>(u);
  } else {
    *p++ = kWideEscape;
    *p++ = static_cast<uint8_t>(u);
    *p++ = static_cast<uint8_t>(u >> 8);
  }
  return p;
}

inline uint8_t* PutNumber(uint8_t* p, uint32_t v) {
  while (v >= 0x80) {
    *p++ = static_cast<uint8_t>(v | 0x80);
    v >>= 7;
  }
  *p++ = static_cast<uint8_t>(v);
  return p;
}

inline uint32_t GetNumber(const uint8_t*& p) {
  uint32_t v = 0;
  for (int shift = 0;; shift += 7) {
    const uint8_t b = *p++;
    v |= uint32_t(b & 0x7F) << shift;
    if (!(b & 0x80)) return v;
  }
}

// Bytes of the LEB128 form of v.
inline int NumberBytes(uint32_t v) {
  int n = 1;
  while (v >= 0x80) {
    v >>= 7;
    ++n;
  }
  return n;
}

// Packs n digit characters (IsDigitChar each, bytes or UTF-16 units) two a byte; returns the end.
template <typename Char>
inline uint8_t* PutDigits(uint8_t* p, const Char* chars, size_t n) {
  size_t i = 0;
  for (; i + 1 < n; i += 2) *p++ = uint8_t(((chars[i] - kDigitFirst) << 4) | (chars[i + 1] - kDigitFirst));
  if (i < n) *p++ = uint8_t((chars[i] - kDigitFirst) << 4);
  return p;
}

// Writes a cell's tag (and the format tag in front when the format changes) at p; returns where
// the cell's bytes go.
inline uint8_t* PutTag(uint8_t* p, uint8_t kind, int format, int* previous, uint32_t count) {
  if (format != *previous) {
    *p++ = kTagFormat;
    *p++ = static_cast<uint8_t>(format);
    *p++ = static_cast<uint8_t>(format >> 8);
    *previous = format;
  }
  *p++ = uint8_t(kind | (count < kCountFollows ? count : kCountFollows));
  if (count >= kCountFollows) p = PutNumber(p, count);
  return p;
}

// Bytes of a cell's compact text.
inline uint32_t TextBytes(uint8_t kind, uint32_t count) { return kind == kKindDigits ? (count + 1) / 2 : count; }

// Where a cell's compact text goes while its count is not yet known: behind the tags without a
// count number. TagInFront then writes the tags there (moving the text on in the rare case of a
// count that needs a number) and returns the cell's end.
inline uint8_t* TextAfterTag(uint8_t* p, int format, int previous) { return p + 1 + (format != previous ? 3 : 0); }
inline uint8_t* TagInFront(uint8_t* p, uint8_t kind, int format, int* previous, uint8_t* text, uint32_t count) {
  const uint32_t bytes = TextBytes(kind, count);
  int extra = 0;
  if (count >= kCountFollows) {
    extra = NumberBytes(count);
    std::memmove(text + extra, text, bytes);
  }
  PutTag(p, kind, format, previous, count);
  return text + extra + bytes;
}

}  // namespace row_compact::codes
