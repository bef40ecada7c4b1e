// CMyFile: the text reader's window. A refill reads up to 1000 raw bytes, decodes them by the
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

void Widen(const std::string& bytes, std::u16string& out) {
  size_t at = out.size();
  out.resize(at + bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) out[at + i] = char16_t(uint8_t(bytes[i]));
}

bool AllAscii(const std::string& bytes) {
  for (char c : bytes)
    if (uint8_t(c) >= 0x80) return false;
  return true;
}
}  // namespace

size_t CMyFile::DecodeAnsi(const uint8_t* b, size_t n, bool last) {
  m_bytes.clear();
  size_t i = 0;
  while (i < n) {
    if (i > kStopAnsi && !last) break;
    uint8_t c = b[i];
    if (IsSjisLead(c)) {
      if (i + 1 >= n) {
        if (!last) break;
        m_bytes += char(c);  // a lead byte cut off at the end of the file
        ++i;
        continue;
      }
      m_bytes += char(c);
      m_bytes += char(b[i + 1]);
      i += 2;
      continue;
    }
    if (c == '\r' && i + 1 >= n && !last) break;
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') c = '?';
    m_bytes += char(c);
    ++i;
  }
  if (AllAscii(m_bytes)) {
    Widen(m_bytes, m_window);
  } else {
    if (!plat::FromCp932(m_bytes, m_decoded)) return 0;
    m_window += m_decoded;
  }
  return i;
}

size_t CMyFile::DecodeUtf8(const uint8_t* b, size_t n, bool last) {
  m_bytes.clear();
  size_t i = 0;
  while (i < n) {
    if (i > kStopUtf8 && !last) break;
    uint8_t c = b[i];
    if (c == 0 || (c >= 0x80 && c <= 0xC1) || c >= 0xFE) {
      m_bytes += ' ';  // not a lead byte
      ++i;
      continue;
    }
    size_t len = c < 0x80 ? 1 : c <= 0xDF ? 2 : c <= 0xEF ? 3 : c <= 0xF7 ? 4 : c <= 0xFB ? 5 : 6;
    if (i + len > n) {
      if (!last) break;
      len = n - i;
    }
    if (c == '\r' && i + 1 >= n && !last) break;
    m_bytes.append(reinterpret_cast<const char*>(b + i), len);
    i += len;
  }
  if (AllAscii(m_bytes))
    Widen(m_bytes, m_window);
  else
    m_window += plat::FromUtf8(m_bytes);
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
