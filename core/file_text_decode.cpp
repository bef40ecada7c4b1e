// CMyFile: the text reader's window. A refill reads up to kRawChunk raw bytes (the pieces of
// ReadTextChunk fewer), decodes them by the file's code and appends the units to the window; a
// character or a CR LF pair that would be split is carried to the next refill, so the parsers
// never see half of one.
#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/file.h"
#include "core/file_limits.h"
#include "platform/base/text.h"

using namespace filelimits;

namespace {
// Consumed units are dropped from the front of the window once this many have gathered, so a
// long file is read with a window of bounded size and each unit is moved at most once.
constexpr size_t kCompactAfter = 8192;

// Off only in tests, which compare the plain-character paths with the general ones.
bool g_fastDecoding = true;

bool IsSjisLead(uint8_t c) { return plat::IsCp932Lead(c); }

// A general stretch whose converter failed.
constexpr size_t kDecodeFailed = ~size_t(0);

#if defined(__SSE2__)
// Sixteen bytes widened to units at out, all sixteen written: the number of them before the first
// byte whose top bit `stops` sets (at most limit), the run of plain characters the caller takes.
// The units past the run are taken over by what follows.
size_t WidenRun(__m128i bytes, __m128i stops, char16_t* out, size_t limit) {
  const __m128i none = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, none));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, none));
  const unsigned at = unsigned(__builtin_ctz(unsigned(_mm_movemask_epi8(stops)) | 0x10000u));
  return std::min(size_t(at), limit);
}
#endif

void Widen(const uint8_t* bytes, size_t n, std::u16string& out) {
  size_t at = out.size();
  out.resize(at + n);
  for (size_t i = 0; i < n; ++i) out[at + i] = char16_t(bytes[i]);
}
}  // namespace

size_t CMyFile::DecodeAnsi(const uint8_t* b, size_t n, bool last) {
  // Plain characters come straight from the table; a stretch that needs more (a control
  // character, a sequence the table does not hold, the end of the chunk) goes through the
  // converter, and the table takes over again after it.
  // Without the table (the converter reads differently from what it assumes) everything goes
  // through the converter in one stretch.
  const bool fast = g_fastDecoding && plat::Cp932Table();
  size_t i = 0;
  for (;;) {
    if (fast) i = DecodeAnsiPlain(b, i, n);
    bool done = false;
    i = DecodeAnsiGeneral(b, i, n, last, fast, done);
    if (i == kDecodeFailed) return 0;
    if (done) return i;
  }
}

size_t CMyFile::DecodeAnsiGeneral(const uint8_t* b, size_t from, size_t n, bool last, bool resync, bool& done) {
  // First the bytes this stretch takes (no character split) and whether any must be cleaned; a
  // clean stretch is converted straight from the raw bytes. With resync the stretch ends after
  // the first byte that is not a lead byte and is taken alone here: the converter, which takes
  // the same lead bytes, ends a character after it too (whether it read it as a trail byte or
  // alone), so the two agree from there on.
  size_t i = from;
  bool clean = true, ascii = true;
  done = true;
  while (i < n) {
    if (i > kStopAnsi && !last) break;
    uint8_t c = b[i];
    if (IsSjisLead(c)) {
      if (i + 1 >= n && !last) break;
      ascii = false;
      i += i + 1 >= n ? 1 : 2;  // a lead byte cut off at the end of the file stays alone
      continue;
    }
    if (c == '\r' && i + 1 >= n && !last) break;
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') clean = false;
    if (c >= 0x80) ascii = false;
    ++i;
    if (resync) {
      done = false;
      break;
    }
  }
  const uint8_t* bytes = b + from;
  const size_t count = i - from;
  if (!clean) {
    m_bytes.assign(reinterpret_cast<const char*>(bytes), count);
    for (size_t k = 0; k < count; ++k) {
      const uint8_t c = bytes[k];
      if (IsSjisLead(c) && k + 1 < count) {
        ++k;  // a trail byte is never a control character
        continue;
      }
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') m_bytes[k] = '?';
    }
    bytes = reinterpret_cast<const uint8_t*>(m_bytes.data());
  }
  if (ascii) {
    Widen(bytes, count, m_window);
  } else {
    if (!plat::FromCp932(std::string_view(reinterpret_cast<const char*>(bytes), count), m_decoded))
      return kDecodeFailed;
    m_window += m_decoded;
  }
  return i;
}

size_t CMyFile::DecodeAnsiPlain(const uint8_t* b, size_t from, size_t n) {
  const plat::Cp932Map* map = plat::Cp932Table();
  // Stops well before the chunk's end and the stop position, so that neither a split character
  // nor a CR at the end can be met here.
  const size_t end = n < 2 ? 0 : std::min(n - 2, kStopAnsi);
  if (!map || from >= end) return from;
  const size_t at = m_window.size();
  // No more units than bytes, and room for the last sixteen to be written whole.
  m_window.resize(at + (end - from) + 16);
  char16_t* out = m_window.data() + at;
  const char16_t* single = map->single;
  size_t i = from, k = 0;
  while (i < end) {
    const uint8_t c = b[i];
    if (c >= 0x20 && c < 0x80) {
#if defined(__SSE2__)
      // A run of plain bytes: none with its top bit set, none below 0x20.
      if (i + 16 <= n) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const size_t run = WidenRun(bytes, _mm_or_si128(bytes, _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20))), out + k, end - i);
        i += run;
        k += run;
        continue;
      }
#endif
      out[k++] = char16_t(c);
      ++i;
      continue;
    }
    if (c < 0x20) {
      if (c != '\t' && c != '\n' && c != '\r') break;  // cleaned by the general path
      out[k++] = char16_t(c);
      ++i;
      continue;
    }
    // What the general path takes for a lead byte, it takes with the byte after it: only a
    // lead byte's pair comes from the pair table, only another byte from the single one.
    if (IsSjisLead(c)) {
      const char16_t u = map->pair[c][b[i + 1]];
      if (!u) break;
      out[k++] = u;
      i += 2;
    } else {
      const char16_t u = single[c];
      if (!u) break;
      out[k++] = u;
      ++i;
    }
  }
  m_window.resize(at + k);
  return i;
}

size_t CMyFile::DecodeUtf8(const uint8_t* b, size_t n, bool last) {
  // Plain characters and well-formed sequences are decoded straight; a stretch that needs more
  // goes through the general path, and the straight decoding takes over again after it.
  size_t i = 0;
  for (;;) {
    if (g_fastDecoding) i = DecodeUtf8Plain(b, i, n);
    bool done = false;
    i = DecodeUtf8General(b, i, n, last, g_fastDecoding, done);
    if (done) return i;
  }
}

size_t CMyFile::DecodeUtf8General(const uint8_t* b, size_t from, size_t n, bool last, bool resync, bool& done) {
  // With resync the stretch ends before the first byte below 0x80 (other than zero) that starts
  // a sequence: no sequence reaches over such a byte, so the decoding agrees from there on.
  size_t i = from;
  bool clean = true;
  done = true;
  while (i < n) {
    if (i > kStopUtf8 && !last) break;
    uint8_t c = b[i];
    if (resync && i > from && c != 0 && c < 0x80) {
      done = false;
      break;
    }
    if (c < 0x80 && c != 0 && c != '\r') {
      ++i;
      continue;
    }
    if (c == 0 || (c >= 0x80 && c <= 0xC1) || c >= 0xFE) {
      clean = false;  // not a lead byte: a space stands for it
      ++i;
      continue;
    }
    size_t len = c < 0x80 ? 1 : c <= 0xDF ? 2 : c <= 0xEF ? 3 : c <= 0xF7 ? 4 : c <= 0xFB ? 5 : 6;
    if (i + len > n) {
      if (!last) break;
      len = n - i;
    }
    if (c == '\r' && i + 1 >= n && !last) break;
    i += len;
  }
  if (clean) {
    plat::AppendFromUtf8(std::string_view(reinterpret_cast<const char*>(b + from), i - from), m_window);
    return i;
  }
  m_bytes.clear();
  for (size_t k = from; k < i;) {
    uint8_t c = b[k];
    if (c == 0 || (c >= 0x80 && c <= 0xC1) || c >= 0xFE) {
      m_bytes += ' ';
      ++k;
      continue;
    }
    size_t len = c < 0x80 ? 1 : c <= 0xDF ? 2 : c <= 0xEF ? 3 : c <= 0xF7 ? 4 : c <= 0xFB ? 5 : 6;
    if (k + len > i) len = i - k;
    m_bytes.append(reinterpret_cast<const char*>(b + k), len);
    k += len;
  }
  plat::AppendFromUtf8(m_bytes, m_window);
  return i;
}

size_t CMyFile::DecodeUtf8Plain(const uint8_t* b, size_t from, size_t n) {
  // Stops before the stop position and while a whole sequence of four bytes and the byte after
  // a CR are still in the chunk, so that no character and no CR LF pair can be split here.
  const size_t end = n < 4 ? 0 : std::min(n - 4, kStopUtf8);
  if (from >= end) return from;
  const size_t at = m_window.size();
  // No more units than bytes, and room for the last sixteen to be written whole.
  m_window.resize(at + (end - from) + 16);
  char16_t* out = m_window.data() + at;
  size_t i = from, k = 0;
  while (i < end) {
    const uint8_t c = b[i];
    if (c >= 0xE0 && c <= 0xEF) {  // most Japanese text
      const uint8_t c1 = b[i + 1], c2 = b[i + 2];
      if ((c1 & 0xC0) != 0x80 || (c2 & 0xC0) != 0x80) break;
      const char16_t u = char16_t(((c & 0x0F) << 12) | ((c1 & 0x3F) << 6) | (c2 & 0x3F));
      if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF)) break;  // overlong or a surrogate
      out[k++] = u;
      i += 3;
      continue;
    }
    if (c < 0x80) {
      if (c == 0) break;
#if defined(__SSE2__)
      // A run of plain bytes: no byte with its top bit set, none zero (a zero byte becomes a space).
      if (i + 16 <= n) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const size_t run = WidenRun(bytes, _mm_or_si128(bytes, _mm_cmpeq_epi8(bytes, _mm_setzero_si128())), out + k, end - i);
        i += run;
        k += run;
        continue;
      }
#endif
      out[k++] = char16_t(c);
      ++i;
      continue;
    }
    const auto tail = [&](size_t m) { return (b[i + m] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF && tail(1)) {
      out[k++] = char16_t(((c & 0x1F) << 6) | (b[i + 1] & 0x3F));
      i += 2;
      continue;
    }
    if (c >= 0xF0 && c <= 0xF4 && tail(1) && tail(2) && tail(3)) {
      const char32_t u = (char32_t(c & 0x07) << 18) | (char32_t(b[i + 1] & 0x3F) << 12) |
                         (char32_t(b[i + 2] & 0x3F) << 6) | char32_t(b[i + 3] & 0x3F);
      if (u < 0x10000 || u > 0x10FFFF) break;
      out[k++] = char16_t(0xD800 + ((u - 0x10000) >> 10));
      out[k++] = char16_t(0xDC00 + ((u - 0x10000) & 0x3FF));
      i += 4;
      continue;
    }
    break;
  }
  m_window.resize(at + k);
  return i;
}

size_t CMyFile::DecodeUtf16(const uint8_t* b, size_t n, bool last) {
  size_t i = 0;
  while (i + 1 < n) {
    if (i > kStopUtf16 && !last) break;
    char16_t u = char16_t(b[i] | (b[i + 1] << 8));
    if (u == 0) {
      // A zero unit ends the data.
      m_eof = true;
      return n;
    }
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 4 > n) {
        if (!last) break;
        m_window += u;
        i += 2;
        continue;
      }
      m_window += u;
      m_window += char16_t(b[i + 2] | (b[i + 3] << 8));
      i += 4;
      continue;
    }
    if (u == u'\r' && i + 4 > n && !last) break;
    m_window += u;
    i += 2;
  }
  if (last && i + 1 == n) {
    m_window += char16_t(0xFFFD);  // an odd byte at the end of the file
    i = n;
  }
  return i;
}

void CMyFile::SetFastDecodingForTests(bool on) { g_fastDecoding = on; }

bool CMyFile::Refill(size_t bytes) {
  if (m_pos >= m_window.size()) {
    m_window.clear();
    m_pos = 0;
  } else if (m_pos > kCompactAfter) {
    m_window.erase(0, m_pos);
    m_pos = 0;
  }
  if (m_readFailed || !m_file.IsOpen()) return false;
  if (m_eof && m_carry == 0) return false;
  if (m_raw.size() < kRawChunk) m_raw.resize(kRawChunk);
  size_t n = m_carry;
  if (!m_eof) {
    size_t want = std::min(bytes, kRawChunk - m_carry);
    long long r = RawRead(m_raw.data() + m_carry, want);
    if (r < 0) {
      Fail(-50);
      m_readFailed = true;
      return false;
    }
    if (size_t(r) < want) m_eof = true;
    n += size_t(r);
  }
  if (n == 0) return false;
  int code = (m_lineReader && m_flavor == FileFlavor::KavEd) ? int(kMoziUtf16LE) : m_moziCode;
  size_t used;
  try {
    used = code == kMoziUtf16LE ? DecodeUtf16(m_raw.data(), n, m_eof)
           : code == kMoziUtf8  ? DecodeUtf8(m_raw.data(), n, m_eof)
                                : DecodeAnsi(m_raw.data(), n, m_eof);
  } catch (const std::bad_alloc&) {
    used = 0;
  }
  if (used == 0) {
    // The converter failed or there is no memory: the data cannot be read on.
    Fail(-50);
    m_readFailed = true;
    return false;
  }
  m_carry = n - used;
  if (m_carry) std::memmove(m_raw.data(), m_raw.data() + used, m_carry);
  return true;
}

size_t CMyFile::Available(size_t need) {
  while (m_window.size() - m_pos < need && Refill()) {
  }
  return m_window.size() - m_pos;
}

const char16_t* CMyFile::ReadTextChunk() {
  if (!m_file.IsOpen()) {
    Fail(-50);
    return nullptr;
  }
  // A double quote held back by the last piece starts this one.
  m_chunk.assign(m_window, std::min(m_pos, m_window.size()));
  m_window.clear();
  m_pos = 0;
  for (;;) {
    const bool more = Refill(kTextChunkBytes);
    if (m_readFailed) {
      m_window.clear();
      return nullptr;
    }
    m_chunk += m_window;
    m_window.clear();
    m_pos = 0;
    const bool atEnd = !more || (m_eof && m_carry == 0);
    if (atEnd || m_chunk.empty() || m_chunk.back() != u'"') break;
    if (m_chunk.size() > 1) {
      m_window.assign(1, u'"');
      m_chunk.pop_back();
      break;
    }
    // A lone quote would leave an empty piece, which means the end: read on.
  }
  return m_chunk.c_str();
}
