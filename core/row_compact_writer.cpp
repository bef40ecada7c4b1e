// The compact rows' writer for new rows, and the compact forms of texts the find looks for.
#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/db_limits.h"
#include "core/row_compact.h"
#include "core/row_compact_codes.h"

namespace row_compact {

using namespace codes;

namespace {

// The front of a row: the flags byte and the stored length (the header being the usual one).
// Another header takes the header length and the row format's two bytes more.
constexpr int kUnusualHeaderBytes = 3;

uint32_t FrontNumber(int capacity) { return uint32_t(capacity) * 2 + 1; }

}  // namespace

int RowWriter::Bound(int capacity) {
  // A cell's compact form takes at most one and a half times its stored bytes (three bytes for a
  // two-byte unit outside the short ranges), the front and end tag a few bytes more.
  return capacity + capacity / 2 + 1 + NumberBytes(FrontNumber(capacity)) + kUnusualHeaderBytes + 8;
}

RowWriter::RowWriter(uint8_t* out, int capacity)
    : m_start(out), m_lengthBytes(NumberBytes(FrontNumber(capacity))) {
  // The cells go behind the front, whose stored length is not known yet: it is written in as many
  // bytes as the row's bound needs (a LEB128 number padded with continuation bytes reads the
  // same), so that nothing moves once the row is written.
  m_p = m_start + 1 + m_lengthBytes;
}

void RowWriter::Text(int format, const char16_t* text, size_t n, bool singleAllowed) {
  // The smallest and the largest unit tell the kind of cell; all but a UTF-16 cell then know
  // their count before their bytes are written.
  unsigned lo = 0xFFFF, hi = 0;
  for (size_t i = 0; i < n; ++i) {
    lo = std::min<unsigned>(lo, text[i]);
    hi = std::max<unsigned>(hi, text[i]);
  }
  const bool within = n == 0 || (lo >= kSingleByteLow && hi <= kSingleByteHigh);
  if (singleAllowed && within) {
    m_stored += int(2 + n + 1);
    if (n > 0 && n <= size_t(kMaxSingleByteChars) && IsDigitChar(lo) && IsDigitChar(hi)) {
      m_p = PutDigits(PutTag(m_p, kKindDigits, format, &m_previous, uint32_t(n)), text, n);
    } else {
      uint8_t* o = PutTag(m_p, kKindPlain, format, &m_previous, uint32_t(n));
      for (size_t i = 0; i < n; ++i) o[i] = uint8_t(text[i]);
      m_p = o + n;
    }
    return;
  }
  m_stored += int(2 + 2 * n + 2);
  if (n > 0 && (lo >> 8) == kKanaPage && (hi >> 8) == kKanaPage) {
    uint8_t* o = PutTag(m_p, kKindKana, format, &m_previous, uint32_t(n));
    for (size_t i = 0; i < n; ++i) o[i] = uint8_t(text[i]);
    m_p = o + n;
    return;
  }
  uint8_t* const units = TextAfterTag(m_p, format, m_previous);
  uint8_t* o = units;
  size_t i = 0;
#if defined(__SSE2__)
  // Texts are mostly runs of ASCII or of kana and kanji: eight such units are written at once.
  const __m128i none = _mm_setzero_si128();
  while (i + 8 <= n) {
    const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(u, _mm_set1_epi16(short(0xFF80))), none)) == 0xFFFF) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(u, u));
      o += 8;
      i += 8;
      continue;
    }
    // U+3000..U+9FFF as two bytes, (u >> 8) + 0x50 and the low byte (PutUnit's first case).
    const __m128i from = _mm_xor_si128(_mm_sub_epi16(u, _mm_set1_epi16(0x3000)), _mm_set1_epi16(short(0x8000)));
    if (_mm_movemask_epi8(_mm_cmplt_epi16(from, _mm_set1_epi16(short(0x7000 ^ 0x8000)))) == 0xFFFF) {
      const __m128i v = _mm_add_epi16(u, _mm_set1_epi16(0x5000));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8)));
      o += 16;
      i += 8;
      continue;
    }
    for (const size_t end = i + 8; i < end; ++i) o = PutUnit(o, uint16_t(text[i]));
  }
#endif
  for (; i < n; ++i) o = PutUnit(o, uint16_t(text[i]));
  m_p = TagInFront(m_p, kKindWide, format, &m_previous, units, uint32_t(o - units));
}

void RowWriter::Empty(int format) {
  m_p = PutTag(m_p, kKindPlain, format, &m_previous, 0);
  m_stored += 3;
}

int RowWriter::Finish(const uint8_t header[3]) {
  *m_p++ = kTagEnd;
  const bool usual = header[1] == 1 && header[2] == 0;
  uint8_t* f = m_start;
  if (!usual) {
    // Room for the header length and the row format behind the stored length.
    std::memmove(m_start + 1 + m_lengthBytes + kUnusualHeaderBytes, m_start + 1 + m_lengthBytes,
                 size_t(m_p - (m_start + 1 + m_lengthBytes)));
    m_p += kUnusualHeaderBytes;
  }
  *f++ = header[0];
  uint32_t v = uint32_t(m_stored) * 2 + (usual ? 1 : 0);
  for (int k = 1; k < m_lengthBytes; ++k, v >>= 7) *f++ = static_cast<uint8_t>(v | 0x80);
  *f++ = static_cast<uint8_t>(v);
  if (!usual) {
    *f++ = 3;
    *f++ = header[1];
    *f++ = header[2];
  }
  return int(m_p - m_start);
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

std::string EncodeKana(std::u16string_view text) {
  std::string out;
  for (char16_t u : text) {
    if ((u >> 8) != kKanaPage) return {};
    out += char(u & 0xFF);
  }
  return out;
}

bool IsDigitText(std::u16string_view text) {
  for (char16_t u : text) {
    if (!IsDigitChar(u)) return false;
  }
  return !text.empty();
}

std::string EncodeDigitPairs(std::u16string_view text) {
  std::string out(text.size() / 2, '\0');
  PutDigits(reinterpret_cast<uint8_t*>(out.data()), text.data(), out.size() * 2);
  return out;
}

}  // namespace row_compact
