#include "core/row_compact.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/db.h"

namespace row_compact {
namespace {

constexpr uint8_t kKindPlain = 0x00;
constexpr uint8_t kKindBytes = 0x40;
constexpr uint8_t kKindWide = 0x80;
constexpr uint8_t kFormatFollows = 0x20;
constexpr uint8_t kCountMask = 0x1F;
constexpr uint8_t kCountFollows = 30;
constexpr uint8_t kEndPlain = 0xC0;
constexpr uint8_t kEndWithRest = 0xC1;
constexpr uint8_t kWideEscape = 0xF8;
constexpr uint16_t kWideFlag = 0x8000;
constexpr uint16_t kFormatMask = 0x7FFF;

uint8_t* PutNumber(uint8_t* p, uint32_t v) {
  while (v >= 0x80) {
    *p++ = static_cast<uint8_t>(v | 0x80);
    v >>= 7;
  }
  *p++ = static_cast<uint8_t>(v);
  return p;
}

uint32_t GetNumber(const uint8_t*& p) {
  uint32_t v = 0;
  for (int shift = 0;; shift += 7) {
    const uint8_t b = *p++;
    v |= uint32_t(b & 0x7F) << shift;
    if (!(b & 0x80)) return v;
  }
}

// Two-byte codes cover U+3000..U+9FFF (codes 0..0x6FFF) and U+FF00..U+FFFF (0x7000..0x70FF).
// Kana and CJK come first: the common case of a Japanese table.
inline uint8_t* PutUnit(uint8_t* p, uint16_t u) {
  if (unsigned(u) - 0x3000u < 0x7000u) {
    *p++ = static_cast<uint8_t>((u >> 8) + 0x50);  // 0x80 + (u - 0x3000) / 256
    *p++ = static_cast<uint8_t>(u);
  } else if (u < 0x80) {
    *p++ = static_cast<uint8_t>(u);
  } else if (u >= 0xFF00) {
    *p++ = 0xF0;
    *p++ = static_cast<uint8_t>(u);
  } else {
    *p++ = kWideEscape;
    *p++ = static_cast<uint8_t>(u);
    *p++ = static_cast<uint8_t>(u >> 8);
  }
  return p;
}

uint8_t* PutTag(uint8_t* p, uint8_t kind, int format, int* previous, uint32_t count) {
  uint8_t tag = kind;
  if (format != *previous) tag |= kFormatFollows;
  tag |= count < kCountFollows ? static_cast<uint8_t>(count) : kCountFollows;
  *p++ = tag;
  if (format != *previous) {
    *p++ = static_cast<uint8_t>(format);
    *p++ = static_cast<uint8_t>(format >> 8);
    *previous = format;
  }
  if (count >= kCountFollows) p = PutNumber(p, count);
  return p;
}

// Where a UTF-16 cell's compact text goes while its length is not yet known: behind the tag's
// form without a count number. TagInFront then writes the tag there (moving the text on in the
// rare case of a count that needs a number) and returns the cell's end.
uint8_t* TextAfterTag(uint8_t* p, int format, int previous) { return p + 1 + (format != previous ? 2 : 0); }
uint8_t* TagInFront(uint8_t* p, uint8_t kind, int format, int* previous, uint8_t* text, uint32_t count) {
  int extra = 0;
  if (count >= kCountFollows) {
    uint8_t number[8];
    extra = int(PutNumber(number, count) - number);
    std::memmove(text + extra, text, count);
  }
  PutTag(p, kind, format, previous, count);
  return text + extra + count;
}

// The cells of a compact form one after another.
struct CellWalk {
  const uint8_t* p;
  int header = 0;                  // bytes of the stored header
  const uint8_t* headerRest;       // its bytes after the flags byte
  uint8_t tag = 0;
  int format = 1;                  // the cell's format index
  const uint8_t* text = nullptr;   // the cell's compact text (after kEndWithRest: the kept bytes)
  uint32_t count = 0;

  explicit CellWalk(const uint8_t* compact) : p(compact + 1) {
    GetNumber(p);
    header = int(GetNumber(p));
    headerRest = p;
    if (header > 1) p += header - 1;
  }
  // Reads the next cell's tag and finds its text; false at the end of the cells (tag is then
  // the end tag).
  bool Next() {
    tag = *p++;
    if (tag == kEndPlain) return false;
    if (tag == kEndWithRest) {
      count = GetNumber(p);
      text = p;
      return false;
    }
    if (tag & kFormatFollows) {
      format = p[0] | (p[1] << 8);
      p += 2;
    }
    count = tag & kCountMask;
    if (count == kCountFollows) count = GetNumber(p);
    text = p;
    p += count;
    return true;
  }
};

}  // namespace

int Encode(const uint8_t* row, int length, std::vector<uint8_t>& out) {
  if (!row || length < kSmallestRow) return 0;
  const int header = CMyDB::RecordHeaderLength(row, length);
  // Worst case: every two stored bytes become three, plus tags and numbers.
  const size_t bound = size_t(length) * 2 + 32;
  if (out.size() < bound) out.resize(bound);
  uint8_t* const start = out.data();
  uint8_t* p = start;
  *p++ = row[0];
  p = PutNumber(p, uint32_t(length));
  p = PutNumber(p, uint32_t(header));
  if (header > 1) {
    std::memcpy(p, row + 1, size_t(header) - 1);
    p += header - 1;
  }
  int previous = 1;
  const uint8_t* q = row + header;
  const uint8_t* const end = row + length;
  for (;;) {
    if (end - q == 2 && q[0] == 0 && q[1] == 0) {
      *p++ = kEndPlain;
      break;
    }
    const uint16_t head = end - q >= 2 ? uint16_t(q[0] | (q[1] << 8)) : 0;
    const int format = head & kFormatMask;
    const uint8_t* const text = q + 2;
    bool done = false;  // the item's terminator lies inside the row
    if (head & kWideFlag) {
      uint8_t* const units = TextAfterTag(p, format, previous);
      uint8_t* o = units;
      const uint8_t* u = text;
      for (; u + 1 < end; u += 2) {
        const uint16_t unit = uint16_t(u[0] | (u[1] << 8));
        if (unit == 0) {
          done = true;
          break;
        }
        o = PutUnit(o, unit);
      }
      if (done) {
        p = TagInFront(p, kKindWide, format, &previous, units, uint32_t(o - units));
        q = u + 2;
        continue;
      }
    } else if (head != 0) {
      const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(text, 0, size_t(end - text)));
      if (zero) {
        const size_t count = size_t(zero - text);
        // A plain single-byte text is what readers widen as it is; any other (control bytes,
        // code-page bytes, too long) is read through the code page.
        bool odd = count > size_t(kMaxSingleByteChars);
        for (size_t i = 0; i < count; ++i) odd |= uint8_t(text[i] - kSingleByteLow) > kSingleByteHigh - kSingleByteLow;
        p = PutTag(p, odd ? kKindBytes : kKindPlain, format, &previous, uint32_t(count));
        std::memcpy(p, text, count);
        p += count;
        q = zero + 1;
        continue;
      }
    }
    // The end marker followed by more bytes, or an item cut short: kept as it is.
    *p++ = kEndWithRest;
    p = PutNumber(p, uint32_t(end - q));
    std::memcpy(p, q, size_t(end - q));
    p += end - q;
    break;
  }
  const int compact = int(p - start);
  return compact < length ? compact : 0;
}

int StoredLength(const uint8_t* compact) {
  const uint8_t* p = compact + 1;
  return int(GetNumber(p));
}

void Decode(const uint8_t* compact, uint8_t* out) {
  CellWalk walk(compact);
  out[0] = compact[0];
  if (walk.header > 1) std::memcpy(out + 1, walk.headerRest, size_t(walk.header) - 1);
  uint8_t* o = out + walk.header;
  while (walk.Next()) {
    const uint8_t* p = walk.text;
    const uint8_t* const end = p + walk.count;
    if ((walk.tag & 0xC0) == kKindWide) {
      const uint16_t head = uint16_t(walk.format | kWideFlag);
      o[0] = uint8_t(head);
      o[1] = uint8_t(head >> 8);
      o += 2;
      while (p < end) {
        const unsigned b = *p;
        if (b - 0x80u < 0x70u) {  // kana and CJK, the lead less 0x50 is the high byte
          o[0] = p[1];
          o[1] = uint8_t(b - 0x50);
          p += 2;
        } else if (b < 0x80) {
          o[0] = uint8_t(b);
          o[1] = 0;
          p += 1;
        } else if (b == kWideEscape) {
          o[0] = p[1];
          o[1] = p[2];
          p += 3;
        } else {  // lead 0xF0: U+FF00..U+FFFF
          o[0] = p[1];
          o[1] = 0xFF;
          p += 2;
        }
        o += 2;
      }
      o[0] = o[1] = 0;
      o += 2;
    } else {
      o[0] = uint8_t(walk.format);
      o[1] = uint8_t(walk.format >> 8);
      std::memcpy(o + 2, p, walk.count);
      o += 2 + walk.count;
      *o++ = 0;
    }
  }
  if (walk.tag == kEndPlain) {
    o[0] = o[1] = 0;
  } else {
    std::memcpy(o, walk.text, walk.count);
  }
}

bool NeedsReading(const uint8_t* compact) {
  CellWalk walk(compact);
  while (walk.Next()) {
    if ((walk.tag & 0xC0) == kKindBytes) return true;
  }
  return walk.tag == kEndWithRest;
}

// The compact header in front of the cells: the flags byte, the stored length, the header length
// (3) and the row format's two bytes.
constexpr int kFrontFixedBytes = 4;

// Bytes of the LEB128 form of v.
int NumberBytes(uint32_t v) {
  int n = 1;
  while (v >= 0x80) {
    v >>= 7;
    ++n;
  }
  return n;
}

int RowWriter::Bound(int capacity) {
  // A cell's compact form takes at most one and a half times its stored bytes (three bytes for a
  // two-byte unit outside the short ranges), the front and end tag a few bytes more.
  return capacity + capacity / 2 + kFrontFixedBytes + NumberBytes(uint32_t(capacity)) + 8;
}

RowWriter::RowWriter(uint8_t* out, int capacity)
    : m_start(out), m_lengthBytes(NumberBytes(uint32_t(capacity))) {
  // The cells go behind the front, whose stored length is not known yet: it is written in as many
  // bytes as the row's bound needs (a LEB128 number padded with continuation bytes reads the
  // same), so that nothing moves once the row is written.
  m_p = m_start + kFrontFixedBytes + m_lengthBytes;
}

void RowWriter::Text(int format, const char16_t* text, size_t n, bool singleAllowed) {
  uint8_t* const units = TextAfterTag(m_p, format, m_previous);
  uint8_t* o = units;
  unsigned outside = 0;  // not zero once a unit lies outside the single-byte range
  size_t i = 0;
#if defined(__SSE2__)
  // Texts are mostly runs of ASCII or of kana and kanji: eight such units are written at once.
  const __m128i none = _mm_setzero_si128();
  while (i + 8 <= n) {
    const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(u, _mm_set1_epi16(short(0xFF80))), none)) == 0xFFFF) {
      const __m128i bytes = _mm_packus_epi16(u, u);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(o), bytes);
      const __m128i odd = _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(char(kSingleByteLow))),
                                       _mm_cmpgt_epi8(bytes, _mm_set1_epi8(char(kSingleByteHigh))));
      outside |= unsigned(_mm_movemask_epi8(odd)) & 0xFF;
      o += 8;
      i += 8;
      continue;
    }
    // U+3000..U+9FFF as two bytes, (u >> 8) + 0x50 and the low byte (PutUnit's first case).
    const __m128i from = _mm_xor_si128(_mm_sub_epi16(u, _mm_set1_epi16(0x3000)), _mm_set1_epi16(short(0x8000)));
    if (_mm_movemask_epi8(_mm_cmplt_epi16(from, _mm_set1_epi16(short(0x7000 ^ 0x8000)))) == 0xFFFF) {
      const __m128i v = _mm_add_epi16(u, _mm_set1_epi16(0x5000));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8)));
      outside = 1;
      o += 16;
      i += 8;
      continue;
    }
    for (const size_t end = i + 8; i < end; ++i) {
      const unsigned unit = text[i];
      outside |= unit - kSingleByteLow > unsigned(kSingleByteHigh - kSingleByteLow);
      o = PutUnit(o, uint16_t(unit));
    }
  }
#endif
  for (; i < n; ++i) {
    const unsigned unit = text[i];
    outside |= unit - kSingleByteLow > unsigned(kSingleByteHigh - kSingleByteLow);
    o = PutUnit(o, uint16_t(unit));
  }
  // Characters of a single-byte text are ASCII: the same compact bytes in either kind of cell.
  const bool single = singleAllowed && !outside;
  m_stored += single ? int(2 + n + 1) : int(2 + 2 * n + 2);
  m_p = TagInFront(m_p, single ? kKindPlain : kKindWide, format, &m_previous, units, uint32_t(o - units));
}

void RowWriter::Empty(int format) {
  m_p = PutTag(m_p, kKindPlain, format, &m_previous, 0);
  m_stored += 3;
}

int RowWriter::Finish(const uint8_t header[3]) {
  *m_p++ = kEndPlain;
  uint8_t* f = m_start;
  *f++ = header[0];
  uint32_t v = uint32_t(m_stored);
  for (int k = 1; k < m_lengthBytes; ++k, v >>= 7) *f++ = static_cast<uint8_t>(v | 0x80);
  *f++ = static_cast<uint8_t>(v);
  *f++ = 3;
  *f++ = header[1];
  *f++ = header[2];
  return int(m_p - m_start);
}

bool MayHoldTextStartingWith(const uint8_t* compact, char lead) {
  CellWalk walk(compact);
  while (walk.Next()) {
    // An ASCII character takes its own byte in a UTF-16 cell.
    if ((walk.tag & 0xC0) == kKindWide && walk.count > 0 && walk.text[0] == uint8_t(lead)) return true;
  }
  return walk.tag == kEndWithRest;
}

std::string EncodeText(std::u16string_view text) {
  std::string out;
  uint8_t buffer[3];
  for (char16_t u : text) {
    const uint8_t* end = PutUnit(buffer, uint16_t(u));
    out.append(reinterpret_cast<const char*>(buffer), size_t(end - buffer));
  }
  return out;
}

}  // namespace row_compact
