#include "core/row_compact.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/db.h"
#include "core/row_compact_codes.h"

namespace row_compact {

using namespace codes;

namespace {

// The cells of a compact form one after another.
struct CellWalk {
  const uint8_t* p;
  int header = 3;                        // bytes of the stored header
  const uint8_t* headerRest = nullptr;   // its bytes after the flags byte; null: row format 1
  uint8_t tag = 0;
  uint8_t kind = 0;
  int format = 1;                  // the cell's format index
  const uint8_t* text = nullptr;   // the cell's compact text (after the rest tag: the kept bytes)
  uint32_t count = 0;              // the tag's count (after the rest tag: the kept bytes)
  uint32_t bytes = 0;              // bytes of the compact text

  explicit CellWalk(const uint8_t* compact) : p(compact + 1) {
    if (!(GetNumber(p) & 1)) {
      header = int(GetNumber(p));
      headerRest = p;
      if (header > 1) p += header - 1;
    }
  }
  // Reads the next cell's tag and finds its text; false at the end of the cells (tag is then
  // the end or the rest tag).
  bool Next() {
    tag = *p++;
    if (tag >= kTagEnd) [[unlikely]] {
      if (tag == kTagFormat) {
        format = p[0] | (p[1] << 8);
        tag = p[2];
        p += 3;
      }
      if (tag == kTagEnd) return false;
      if (tag == kTagRest) {
        count = bytes = GetNumber(p);
        text = p;
        return false;
      }
    }
    kind = tag & kKindMask;
    count = tag & kCountMask;
    if (count == kCountFollows) count = GetNumber(p);
    bytes = TextBytes(kind, count);
    text = p;
    p += bytes;
    return true;
  }
};

// A cell's two head bytes in the stored form.
inline uint8_t* PutHead(uint8_t* o, int format, bool wide) {
  const uint16_t head = uint16_t(format | (wide ? kWideFlag : 0));
  o[0] = uint8_t(head);
  o[1] = uint8_t(head >> 8);
  return o + 2;
}

uint8_t* DecodeWide(const uint8_t* p, const uint8_t* end, uint8_t* o) {
  while (p < end) {
    const unsigned b = *p;
    if (b - kCjkLead < 0x70u) {  // kana and CJK: the lead less 0x50 is the high byte
      o[0] = p[1];
      o[1] = uint8_t(b - (kCjkLead - 0x30));
      p += 2;
    } else if (b < 0x80) {
      o[0] = uint8_t(b);
      o[1] = 0;
      p += 1;
    } else if (b == kWideEscape) {
      o[0] = p[1];
      o[1] = p[2];
      p += 3;
    } else {
      o[0] = p[1];
      o[1] = kPageOfLead[b - kPageLeadFirst];
      p += 2;
    }
    o += 2;
  }
  return o;
}

// The two characters of each byte of a digit cell.
struct DigitPairs {
  uint8_t chars[256][2];
  constexpr DigitPairs() : chars{} {
    for (int b = 0; b < 256; ++b) {
      chars[b][0] = uint8_t((b >> 4) + kDigitFirst);
      chars[b][1] = uint8_t((b & 0x0F) + kDigitFirst);
    }
  }
};
constexpr DigitPairs kDigitPairs;

uint8_t* DecodeDigits(const uint8_t* p, uint32_t n, uint8_t* o) {
  for (uint32_t i = 0; i + 1 < n; i += 2, o += 2) std::memcpy(o, kDigitPairs.chars[*p++], 2);
  if (n & 1) *o++ = kDigitPairs.chars[*p][0];
  return o;
}

uint8_t* DecodeKana(const uint8_t* p, uint32_t n, uint8_t* o) {
  uint32_t i = 0;
#if defined(__SSE2__)
  const __m128i page = _mm_set1_epi8(char(kKanaPage));
  for (; i + 8 <= n; i += 8, o += 16) {
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(bytes, page));
  }
#endif
  for (; i < n; ++i, o += 2) {
    o[0] = p[i];
    o[1] = kKanaPage;
  }
  return o;
}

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
  if (header == 3 && row[1] == 1 && row[2] == 0) {
    p = PutNumber(p, uint32_t(length) * 2 + 1);
  } else {
    p = PutNumber(p, uint32_t(length) * 2);
    p = PutNumber(p, uint32_t(header));
    if (header > 1) {
      std::memcpy(p, row + 1, size_t(header) - 1);
      p += header - 1;
    }
  }
  int previous = 1;
  const uint8_t* q = row + header;
  const uint8_t* const end = row + length;
  for (;;) {
    if (end - q == 2 && q[0] == 0 && q[1] == 0) {
      *p++ = kTagEnd;
      break;
    }
    const uint16_t head = end - q >= 2 ? uint16_t(q[0] | (q[1] << 8)) : 0;
    const int format = head & kFormatMask;
    const uint8_t* const text = q + 2;
    if (head & kWideFlag) {
      uint8_t* const units = TextAfterTag(p, format, previous);
      uint8_t* o = units;
      const uint8_t* u = text;
      bool kana = true;
      bool done = false;  // the item's terminator lies inside the row
      for (; u + 1 < end; u += 2) {
        if ((u[0] | u[1]) == 0) {
          done = true;
          break;
        }
        kana &= u[1] == kKanaPage;
        o = PutUnit(o, uint16_t(u[0] | (u[1] << 8)));
      }
      if (done) {
        const uint32_t n = uint32_t(u - text) / 2;
        if (kana && n > 0) {
          for (uint32_t i = 0; i < n; ++i) units[i] = units[2 * i + 1];
          p = TagInFront(p, kKindKana, format, &previous, units, n);
        } else {
          p = TagInFront(p, kKindWide, format, &previous, units, uint32_t(o - units));
        }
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
        bool digits = count > 0;
        for (size_t i = 0; i < count; ++i) {
          odd |= uint8_t(text[i] - kSingleByteLow) > kSingleByteHigh - kSingleByteLow;
          digits &= IsDigitChar(text[i]);
        }
        const uint8_t kind = odd ? kKindBytes : digits ? kKindDigits : kKindPlain;
        p = PutTag(p, kind, format, &previous, uint32_t(count));
        p = kind == kKindDigits ? PutDigits(p, text, count) : static_cast<uint8_t*>(std::memcpy(p, text, count)) + count;
        q = zero + 1;
        continue;
      }
    }
    // The end marker followed by more bytes, or an item cut short: kept as it is.
    *p++ = kTagRest;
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
  return int(GetNumber(p) >> 1);
}

void Decode(const uint8_t* compact, uint8_t* out) {
  CellWalk walk(compact);
  out[0] = compact[0];
  if (!walk.headerRest) {
    out[1] = 1;
    out[2] = 0;
  } else if (walk.header > 1) {
    std::memcpy(out + 1, walk.headerRest, size_t(walk.header) - 1);
  }
  uint8_t* o = out + walk.header;
  while (walk.Next()) {
    const uint8_t* p = walk.text;
    switch (walk.kind) {
      case kKindWide:
        o = DecodeWide(p, p + walk.bytes, PutHead(o, walk.format, true));
        o[0] = o[1] = 0;
        o += 2;
        break;
      case kKindKana:
        o = DecodeKana(p, walk.count, PutHead(o, walk.format, true));
        o[0] = o[1] = 0;
        o += 2;
        break;
      case kKindDigits:
        o = DecodeDigits(p, walk.count, PutHead(o, walk.format, false));
        *o++ = 0;
        break;
      default:
        o = PutHead(o, walk.format, false);
        std::memcpy(o, p, walk.count);
        o += walk.count;
        *o++ = 0;
    }
  }
  if (walk.tag == kTagEnd) {
    o[0] = o[1] = 0;
  } else {
    std::memcpy(o, walk.text, walk.count);
  }
}

bool NeedsReading(const uint8_t* compact) {
  CellWalk walk(compact);
  while (walk.Next()) {
    if (walk.kind == kKindBytes) return true;
  }
  return walk.tag == kTagRest;
}

bool MayHoldTextStartingWith(const uint8_t* compact, char lead) {
  CellWalk walk(compact);
  while (walk.Next()) {
    // An ASCII character takes its own byte in a UTF-16 cell; a kana cell holds none.
    if (walk.kind == kKindWide && walk.count > 0 && walk.text[0] == uint8_t(lead)) return true;
  }
  return walk.tag == kTagRest;
}

bool DigitCellsHold(const uint8_t* compact, std::string_view text) {
  CellWalk walk(compact);
  uint8_t chars[kMaxSingleByteChars + 1];
  while (walk.Next()) {
    if (walk.kind != kKindDigits) continue;
    if (walk.count > sizeof chars) return true;
    DecodeDigits(walk.text, walk.count, chars);
    if (std::string_view(reinterpret_cast<const char*>(chars), walk.count).find(text) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace row_compact
