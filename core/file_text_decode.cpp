// CMyFile: the text reader's window. A refill reads up to kRawChunk raw bytes, decodes them by the
// file's code and appends the units to the window; a character or a CR LF pair that would be split
// is carried to the next refill, so the parsers never see half of one.
#include <cstring>
#include <new>

#include "core/file.h"
#include "core/file_limits.h"
#include "platform/base/text.h"

using namespace filelimits;

namespace {
// Consumed units are dropped from the front of the window once this many have gathered, so a
// long file is read with a window of bounded size and each unit is moved at most once.
constexpr size_t kCompactAfter = 8192;

bool IsSjisLead(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

void Widen(const uint8_t* bytes, size_t n, std::u16string& out) {
  size_t at = out.size();
  out.resize(at + n);
  for (size_t i = 0; i < n; ++i) out[at + i] = char16_t(bytes[i]);
}
}  // namespace

size_t CMyFile::DecodeAnsi(const uint8_t* b, size_t n, bool last) {
  // First the bytes this refill takes (no character split) and whether any must be cleaned; a
  // clean chunk is converted straight from the raw bytes.
  size_t i = 0;
  bool clean = true, ascii = true;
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
  }
  const uint8_t* bytes = b;
  if (!clean) {
    m_bytes.assign(reinterpret_cast<const char*>(b), i);
    for (size_t k = 0; k < i; ++k) {
      const uint8_t c = b[k];
      if (IsSjisLead(c) && k + 1 < i) {
        ++k;  // a trail byte is never a control character
        continue;
      }
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') m_bytes[k] = '?';
    }
    bytes = reinterpret_cast<const uint8_t*>(m_bytes.data());
  }
  if (ascii) {
    Widen(bytes, i, m_window);
  } else {
    if (!plat::FromCp932(std::string_view(reinterpret_cast<const char*>(bytes), i), m_decoded)) return 0;
    m_window += m_decoded;
  }
  return i;
}

size_t CMyFile::DecodeUtf8(const uint8_t* b, size_t n, bool last) {
  size_t i = 0;
  bool clean = true;
  while (i < n) {
    if (i > kStopUtf8 && !last) break;
    uint8_t c = b[i];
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
    plat::AppendFromUtf8(std::string_view(reinterpret_cast<const char*>(b), i), m_window);
    return i;
  }
  m_bytes.clear();
  for (size_t k = 0; k < i;) {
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

bool CMyFile::Refill() {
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
    size_t want = kRawChunk - m_carry;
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
