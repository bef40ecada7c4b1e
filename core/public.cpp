// CMyPublic: the era table, the work buffer, number tests and texts, sub-strings.
#include "core/public.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/base/text.h"

namespace {

// One era: the first and last year, the month and day it starts, its initial and its full name.
// The last row holds empty texts.
struct EraRow {
  int32_t from, to, month, day;
  const char16_t* initial;
  const char16_t* name;
};
constexpr EraRow kEras[] = {
    {1868, 1912, 1, 25, u"M", u"明治"}, {1912, 1926, 7, 30, u"T", u"大正"},
    {1926, 1989, 12, 25, u"S", u"昭和"}, {1989, 2019, 1, 8, u"H", u"平成"},
    {2019, 9999, 5, 1, u"R", u"令和"},   {10000, 99999, 99, 99, u"", u""},
};

// Longest text that FloatToText hands out.
constexpr size_t kMaxFloatText = 28;
constexpr int kMaxSubString = 1000;

}  // namespace

CMyPublic::CMyPublic() {
  int i = 0;
  for (const auto& e : kEras) {
    m_eras[i].fromYear = e.from;
    m_eras[i].toYear = e.to;
    m_eras[i].fromMonth = e.month;
    m_eras[i].fromDay = e.day;
    plat::StrCopy(m_eras[i].initial, 3, e.initial);
    plat::StrCopy(m_eras[i].name, 11, e.name);
    ++i;
  }
  plat::StrCopy(m_dateFormat, 32, u"yyyy/mm/dd");
}

CMyPublic::~CMyPublic() { std::free(m_work); }

// Result 0 when the buffer then holds at least 2*n+10 bytes; -1 for a negative or oversized n, or
// when allocation fails. The bound keeps 2*n+300+10 within int32.
int CMyPublic::EnsureWork(int n, int keep) {
  if (n < 0 || n > (INT32_MAX - 400) / 2) return -1;
  // An existing buffer that is already large enough is reused as it is, contents included,
  // whatever keep says.
  if (m_work && m_workCapacity >= 2 * n + 10) return 0;
  // keep grows the buffer with realloc, so old contents survive and only the new tail is zeroed.
  // Capacity 110 grown for n 100 becomes 500, with bytes 110 to 509 cleared.
  if (keep && m_work) {
    int32_t bytes = 2 * n + 300;
    void* grown = std::realloc(m_work, static_cast<size_t>(bytes) + 10);
    if (!grown) return -1;
    std::memset(static_cast<char*>(grown) + m_workCapacity, 0,
                static_cast<size_t>(bytes + 10 - m_workCapacity));
    m_work = static_cast<char16_t*>(grown);
    m_workCapacity = bytes;
    return 0;
  }
  // Without keep, a fresh zeroed buffer replaces the old one and the old contents are lost. For n
  // 100 the capacity becomes 300, and 10 extra bytes are allocated beyond it.
  int32_t bytes = 2 * n + 100;
  void* fresh = std::calloc(static_cast<size_t>(bytes) + 10, 1);
  if (!fresh) return -1;
  std::free(m_work);
  m_work = static_cast<char16_t*>(fresh);
  m_workCapacity = bytes;
  return 0;
}

// The text may lie in the work buffer itself (an earlier result): it is copied out first.
const char16_t* CMyPublic::CopyToWork(const char16_t* text, size_t length) {
  std::u16string copy(text, length);
  // EnsureWork without keep may free the old buffer, so the copy has to exist before this call.
  if (EnsureWork(static_cast<int>(length), 0) < 0) return nullptr;
  if (length > 0) std::memcpy(m_work, copy.data(), length * sizeof(char16_t));
  // The terminator always fits, since the capacity is at least 2*length+10 bytes.
  m_work[length] = 0;
  return m_work;
}

bool CMyPublic::IsNumber(const char16_t* text) {
  if (!text || !*text) return false;
  const char16_t* p = text;
  // One leading sign is allowed, then digits with at most one point. "-3.5", ".5" and "5." pass;
  // "1e3" and "1.2.3" fail.
  if (*p == u'+' || *p == u'-') ++p;
  bool point = false;
  for (; *p; ++p) {
    if (*p == u'.') {
      if (point) return false;
      point = true;
    } else if (*p < u'0' || *p > u'9') {
      return false;
    }
  }
  return true;
}

// General form with up to 15 significant digits; exponents are written as the runtime's general
// format writes them ("1E20", "1.5E-7").
const char16_t* CMyPublic::FloatToText(double value) {
  // The result is cleared first, so each failure path (infinity, NaN, a text that is too long)
  // returns the empty text.
  m_textResult[0] = 0;
  if (!std::isfinite(value)) return m_textResult;
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%.15G", value);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return m_textResult;
  std::string s(buf, static_cast<size_t>(n));
  // snprintf's exponent is rebuilt as follows: a sign only when it is negative, then the digits
  // with their leading zeros removed, keeping at least one digit.
  size_t e = s.find('E');
  if (e != std::string::npos) {
    std::string mantissa = s.substr(0, e);
    char sign = s[e + 1];
    std::string digits = s.substr(e + 2);
    while (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1);
    s = mantissa + "E" + (sign == '-' ? "-" : "") + digits;
  }
  // A text over kMaxFloatText units is refused rather than cut, since cutting it would change the
  // value.
  if (s.size() > kMaxFloatText) return m_textResult;
  for (size_t i = 0; i < s.size(); ++i) m_textResult[i] = static_cast<char16_t>(s[i]);
  m_textResult[s.size()] = 0;
  return m_textResult;
}

const char16_t* CMyPublic::SubString(const char16_t* text, int start, int length) {
  // A negative start or length, or a length over kMaxSubString, gives null; a start past the end
  // gives an empty text.
  if (start < 0 || length < 0 || length > kMaxSubString) return nullptr;
  size_t total = plat::StrLen(text);
  size_t from = static_cast<size_t>(start) < total ? static_cast<size_t>(start) : total;
  // count is clamped to what remains: "abcdef" with start 4 and length 10 gives "ef".
  size_t count = total - from < static_cast<size_t>(length) ? total - from : static_cast<size_t>(length);
  // The result lives in the work buffer and is overwritten by the next call that writes there.
  return CopyToWork(text ? text + from : u"", count);
}
