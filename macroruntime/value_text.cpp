/*
 * Converts numbers and dates to and from text for the operand layer. FloatToText formats through
 * snprintf with 15 significant digits. IsNumber tests a text and EraToWestern rewrites an era year
 * as a western year. ParseDateTime normalizes short date forms, reads digit groups and checks them
 * against calendar ranges. The helpers in the unnamed namespace serve only these functions.
 */
#include "macroruntime/value_text.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/base/number.h"
#include "platform/base/text.h"

namespace macrovalue {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// An era initial and the western year the era began in; era year n maps to firstYear + n - 1.
struct Era {
  char16_t initial;
  int firstYear;
};
// Era initials in the order they are tried.
constexpr Era kEras[] = {{u'M', 1868}, {u'T', 1912}, {u'S', 1926}, {u'H', 1989}, {u'R', 2019}};

// m must be 1..12, which ParseDateTime checks before calling. February gets 29 days in Gregorian
// leap years: 2000 is one, 1900 is not.
int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return kDays[m - 1];
}

// Short date forms: digits only of 4, 6 or 8 characters get slashes; other separators become "/".
std::u16string NormalizeDate(std::u16string_view t) {
  // Texts of 11 or more characters pass unchanged. Shorter all-digit texts get slashes, e.g.
  // "0102" becomes "01/02" and "12345678" becomes "1234/56/78".
  if (t.size() >= 11) return std::u16string(t);
  bool onlyDigitsAndSlash = true;
  bool onlyDigits = true;
  for (char16_t c : t) {
    if (!IsDigit(c)) onlyDigits = false;
    if (!IsDigit(c) && c != u'/') onlyDigitsAndSlash = false;
  }
  if (onlyDigits) {
    const std::u16string s(t);
    if (s.size() == 4) return s.substr(0, 2) + u"/" + s.substr(2, 2);
    if (s.size() == 6) return s.substr(0, 2) + u"/" + s.substr(2, 2) + u"/" + s.substr(4, 2);
    if (s.size() == 8) return s.substr(0, 4) + u"/" + s.substr(4, 2) + u"/" + s.substr(6, 2);
    return s;
  }
  if (onlyDigitsAndSlash) return std::u16string(t);
  // In a mixed text every non-digit, a space included, becomes '/', so "12-3" reads as "12/3".
  std::u16string out(t);
  for (char16_t& c : out)
    if (!IsDigit(c)) c = u'/';
  return out;
}

// Reads a group of 1..maxDigits digits at pos; -1 when there is none or it is too long.
int ReadGroup(const std::u16string& s, size_t& pos, int maxDigits) {
  int value = 0;
  int n = 0;
  while (pos < s.size() && IsDigit(s[pos])) {
    // The digit count is checked before the digit is added, so a fifth year digit fails the group.
    if (++n > maxDigits) return -1;
    value = value * 10 + (s[pos++] - u'0');
  }
  return n == 0 ? -1 : value;
}

}  // namespace

int32_t TruncateToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int32_t>(v);
}

std::u16string FloatToText(double v) {
  if (!std::isfinite(v)) return u"";
  if (v == 0) return u"0";
  char buf[64];
  // The %.14e form gives 15 significant digits and the decimal exponent that picks the layout.
  std::snprintf(buf, sizeof buf, "%.14e", v);
  const int exp = std::atoi(std::strchr(buf, 'e') + 1);
  std::string out;
  // Exponents -5..14 use fixed notation with 14 - exp decimals, which keeps 15 significant digits.
  // For 0.5, exp is -1, so %.15f is used, and then the trailing zeros and the point are dropped.
  if (exp >= -5 && exp < 15) {
    std::snprintf(buf, sizeof buf, "%.*f", 14 - exp, v);
    out = buf;
    if (out.find('.') != std::string::npos) {
      while (out.back() == '0') out.pop_back();
      if (out.back() == '.') out.pop_back();
    }
  } else {
    // Otherwise the output is the mantissa with trailing zeros trimmed, then E and the signed
    // exponent: 1.5e-7 gives "1.5E-7".
    std::string mant(buf, std::strchr(buf, 'e'));
    while (mant.back() == '0') mant.pop_back();
    if (mant.back() == '.') mant.pop_back();
    out = mant + "E" + std::to_string(exp);
  }
  if (out.size() >= 29) return u"";
  return std::u16string(out.begin(), out.end());
}

bool IsNumber(const char16_t* text) {
  if (!text || !*text) return false;
  const char16_t* p = text;
  if (*p == u'+' || *p == u'-') ++p;
  bool point = false;
  for (; *p; ++p) {
    if (*p == u'.') {
      if (point) return false;
      point = true;
    } else if (!IsDigit(*p)) {
      return false;
    }
  }
  return true;
}

std::u16string EraToWestern(const char16_t* text) {
  const std::u16string_view t = plat::View(text);
  // Texts that are empty, start with any character up to '9' (digits, signs, spaces) or have 20 or
  // more characters come back unchanged.
  if (t.empty() || t[0] <= u'9' || t.size() >= 20) return std::u16string(t);
  const char16_t initial = plat::AsciiUpper(t[0]);
  for (const Era& era : kEras) {
    if (era.initial != initial) continue;
    size_t pos = 1;
    int year = 0;
    while (pos < t.size() && IsDigit(t[pos]) && year <= 99) year = year * 10 + (t[pos++] - u'0');
    if (pos == 1 || year > 99) return std::u16string(t);
    return plat::Format("%04d", year + era.firstYear - 1) + std::u16string(t.substr(pos));
  }
  return std::u16string(t);
}

int ParseDateTime(const char16_t* text, MacroDate* date) {
  // A year of 0 marks a failed parse; the other parts are written only on success.
  date->year = 0;
  const std::u16string_view t = plat::View(text);
  if (t.size() >= 20) return -1;
  const std::u16string s = NormalizeDate(t);
  size_t pos = 0;
  // The day defaults to 1, so a year and month alone give the month's first day: "12/3" yields
  // year 12, month 3, day 1.
  int parts[3] = {0, 0, 1};
  int groups = 0;
  for (;;) {
    // The first group (the year) takes up to 4 digits, and the others up to 2.
    const int v = ReadGroup(s, pos, groups == 0 ? 4 : 2);
    if (v < 0) return -1;
    parts[groups++] = v;
    // The date part ends at the text's end, at a space, or after the third group.
    if (pos >= s.size() || s[pos] == u' ' || groups == 3) break;
    if (v == 0) return -1;  // a zero group before a separator
    // Any one character after a group is skipped as its separator.
    ++pos;                  // the separator
  }
  if (groups < 2) return -1;
  const int y = parts[0], m = parts[1], d = parts[2];
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return -1;
  int hms[3] = {0, 0, 0};
  // A time needs one space and then two or three colon-separated groups of up to 2 digits each;
  // anything after the third group fails.
  if (pos < s.size()) {
    if (s[pos] != u' ') return -1;
    ++pos;
    int n = 0;
    for (;;) {
      const int v = ReadGroup(s, pos, 2);
      if (v < 0) return -1;
      hms[n++] = v;
      if (pos >= s.size()) break;
      if (s[pos] != u':' || n == 3) return -1;
      ++pos;
    }
    if (n < 2) return -1;
    // Besides hours 0..23, an hour of 24 is accepted only as 24:00 or 24:00:00.
    const bool midnight = hms[0] == 24 && hms[1] == 0 && hms[2] == 0;
    if (!midnight && (hms[0] > 23 || hms[1] > 59 || hms[2] > 59)) return -1;
  }
  date->year = static_cast<uint16_t>(y);
  date->month = static_cast<uint16_t>(m);
  date->day = static_cast<uint16_t>(d);
  date->hour = static_cast<uint16_t>(hms[0]);
  date->minute = static_cast<uint16_t>(hms[1]);
  date->second = static_cast<uint16_t>(hms[2]);
  return 0;
}

}  // namespace macrovalue
