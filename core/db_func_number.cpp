// Cell functions: number output, thousands separators and "hh:mm" time texts.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/db.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Digits of precision kept by a number output; beyond them the runtime's fixed format switches
// to the exponent form.
constexpr int kPrecision = 15;
// 1e15 is the smallest value with 16 integer digits, one more than kPrecision keeps, so from there
// on NumberToText hands the value to ExponentText.
constexpr double kFixedLimit = 1e15;

// Writes the value with kPrecision significant digits in %G form, then drops a '+' sign and
// leading zeros from the exponent: 1.5e20 gives "1.5E+20" and then "1.5E20", and -2.5e-7 gives
// "-2.5E-07" and then "-2.5E-7".
std::u16string ExponentText(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*G", kPrecision, value);
  // "1.5E+20" is written "1.5E20", as the runtime's general format does.
  std::string s = buf;
  size_t e = s.find('E');
  if (e != std::string::npos) {
    std::string mant = s.substr(0, e), exp = s.substr(e + 1);
    bool neg = !exp.empty() && exp[0] == '-';
    if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) exp.erase(0, 1);
    while (exp.size() > 1 && exp[0] == '0') exp.erase(0, 1);
    s = mant + "E" + (neg ? "-" : "") + exp;
  }
  return std::u16string(s.begin(), s.end());
}

}  // namespace

// Decimals are clamped to 0..5. The text is copied into m_numberText, and the returned pointer is
// that member buffer, so the next call overwrites it.
const char16_t* CMyDB::NumberToText(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 5) decimals = 5;
  std::u16string text;
  if (std::isfinite(value) && std::fabs(value) >= kFixedLimit) {
    text = ExponentText(value);
  } else {
    // Rounding to kPrecision significant digits first keeps binary noise out of the fixed text:
    // 0.1+0.2 prints as "3.00000000000000e-01" and reads back as 0.3.
    if (std::isfinite(value) && value != 0) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.*e", kPrecision - 1, value);
      value = std::strtod(buf, nullptr);
    }
    text = plat::Format("%.*f", decimals, value);
    // A value that rounds to zero is written without its sign.
    bool zero = true;
    for (char16_t c : text) {
      if (c >= u'1' && c <= u'9') zero = false;
    }
    if (zero && !text.empty() && text[0] == u'-') text.erase(0, 1);
    // point is where the '.' stands when exactly decimals digits follow it, and only then are
    // trailing zeros and a bare point cut: with 3 decimals, 2.5 gives "2.500" and then "2.5", and
    // 2.0 gives "2".
    const long point = long(text.size()) - decimals - 1;
    if (decimals > 0 && point >= 0 && text[size_t(point)] == u'.') {
      while (text.back() == u'0') text.pop_back();
      if (text.back() == u'.') text.pop_back();
    }
  }
  plat::StrCopy(m_numberText, sizeof m_numberText / sizeof m_numberText[0], text.c_str());
  return m_numberText;
}

// Inserts a ',' every three integer digits in place and returns 1. It returns 0 and leaves the
// text as it is when the text is not a plain signed decimal, has fewer than 4 or more than 12
// integer digits, or has more than 12 characters after the sign. The buffer needs room for
// (digits-1)/3 more characters: "1234567.5" has 7 digits and 2 commas and becomes "1,234,567.5".
int CMyDB::InsertThousandsSep(char16_t* text) {
  if (!text) return 0;
  char16_t* p = text;
  if (*p == u'-' || *p == u'+') ++p;
  if (*p == u'.') return 0;
  int digits = 0;
  while (IsDigit(p[digits])) ++digits;
  int total = digits;
  if (p[total] == u'.') {
    ++total;
    while (IsDigit(p[total])) ++total;
  }
  if (p[total] != 0) return 0;
  if (digits < 4 || digits > 12 || total > 12) return 0;
  const int commas = (digits - 1) / 3;
  // Moved from the end (with the terminator) so that the text is widened in place.
  for (int i = total; i >= digits; --i) p[i + commas] = p[i];
  int to = digits + commas - 1;
  for (int i = digits - 1, n = 0; i >= 0; --i, ++n) {
    if (n > 0 && n % 3 == 0) p[to--] = u',';
    p[to--] = p[i];
  }
  return 1;
}

// Accepts two digits, a ':', minutes 00..59, and then the end or a '-'. The hour digits have no
// bound, so "99:30" passes.
bool CMyDB::IsTimeText(const char16_t* text) {
  if (!text) return false;
  return IsDigit(text[0]) && IsDigit(text[1]) && text[2] == u':' && text[3] >= u'0' &&
         text[3] <= u'5' && IsDigit(text[4]) && (text[5] == 0 || text[5] == u'-');
}

// Returns 0 for a null or empty text, -1 when the text is no time text, and 1 after writing
// whichever outputs were given.
int CMyDB::ParseTime(const char16_t* text, int* hour, int* minute) {
  if (!text || !*text) return 0;
  if (!IsTimeText(text)) return -1;
  if (hour) *hour = (text[0] - u'0') * 10 + (text[1] - u'0');
  if (minute) *minute = (text[3] - u'0') * 10 + (text[4] - u'0');
  return 1;
}

int CMyDB::CompareTime(int h1, int m1, int h2, int m2) {
  if (h1 != h2) return h1 < h2 ? -1 : 1;
  if (m1 != m2) return m1 < m2 ? -1 : 1;
  return 0;
}

// Subtracts the first time from the second, borrowing an hour when the minutes would go negative:
// 9:50 to 11:10 gives 1 hour 20 minutes.
void CMyDB::TimeDiff(int h1, int m1, int h2, int m2, int* hours, int* minutes) {
  if (m2 < m1) {
    *minutes = m2 + 60 - m1;
    *hours = h2 - 1 - h1;
  } else {
    *minutes = m2 - m1;
    *hours = h2 - h1;
  }
}
