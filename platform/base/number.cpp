/*
 * Parses numbers from UTF-16 text and formats printf-style output into UTF-16. WcsToD copies the
 * accepted prefix into a narrow buffer and lets strtod convert it; WToI builds the value in a long
 * long and clamps it. Format, VFormat and FormatUtf8 all go through VFormatNarrow, which formats
 * into a stack buffer and formats again into a string when the output is longer. VFormat widens
 * each byte to one unit, while FormatUtf8 decodes the bytes as UTF-8.
 */
#include "platform/base/number.h"

#include "platform/base/text.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace plat {

namespace {
bool IsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
}  // namespace

double WcsToD(const char16_t* s, const char16_t** end) {
  if (end) *end = s;
  if (!s) return 0.0;
  const char16_t* p = s;
  while (IsSpace(*p)) ++p;
  // Collect the longest prefix of the form [sign] digits [. digits] [(e|E) [sign] digits].
  std::string buf;
  const char16_t* q = p;
  if (*q == u'+' || *q == u'-') buf += char(*q++);
  bool digits = false;
  while (IsDigit(*q)) {
    buf += char(*q++);
    digits = true;
  }
  if (*q == u'.') {
    const char16_t* dot = q;
    std::string frac = ".";
    ++q;
    bool fd = false;
    while (IsDigit(*q)) {
      frac += char(*q++);
      fd = true;
    }
    // A lone "." with no digit on either side is no number: q goes back to the dot, so "." reads
    // nothing while "5." and ".5" both read.
    if (digits || fd) {
      buf += frac;
      digits = true;
    } else {
      q = dot;
    }
  }
  if (!digits) return 0.0;
  // The exponent counts only with a digit after it: for "1e+" the end stays at 'e' and the result
  // is 1.
  if (*q == u'e' || *q == u'E') {
    const char16_t* e = q;
    std::string ex = "e";
    ++q;
    if (*q == u'+' || *q == u'-') ex += char(*q++);
    if (IsDigit(*q)) {
      while (IsDigit(*q)) ex += char(*q++);
      buf += ex;
    } else {
      q = e;
    }
  }
  if (end) *end = q;
  return std::strtod(buf.c_str(), nullptr);
}

int WToI(std::u16string_view s) {
  size_t i = 0;
  while (i < s.size() && IsSpace(s[i])) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) neg = s[i++] == u'-';
  long long v = 0;
  bool over = false;
  while (i < s.size() && IsDigit(s[i])) {
    if (!over) {
      v = v * 10 + (s[i] - u'0');
      // Adding stops once v passes INT_MAX + 1, the size of INT_MIN: "-2147483648" gives INT_MIN,
      // "2147483648" clamps to INT_MAX, and long digit runs cannot overflow v.
      if (v > (long long)INT_MAX + 1) over = true;
    }
    ++i;
  }
  if (neg) v = -v;
  if (over || v > INT_MAX) return neg ? INT_MIN : INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return int(v);
}

int WToI(const char16_t* s) {
  if (!s) return 0;
  size_t n = 0;
  while (s[n]) ++n;
  return WToI(std::u16string_view(s, n));
}

namespace {

std::string VFormatNarrow(const char* fmt, va_list ap) {
  char small[256];
  va_list ap2;
  // vsnprintf uses up ap, so a copy is kept for the second pass when the text exceeds 255
  // characters.
  va_copy(ap2, ap);
  int n = std::vsnprintf(small, sizeof small, fmt, ap);
  std::string out;
  if (n < 0) {
    va_end(ap2);
    return out;
  }
  if (size_t(n) < sizeof small) {
    out.assign(small, size_t(n));
  } else {
    // One more byte for the terminator vsnprintf writes, cut off again after it.
    out.resize(size_t(n) + 1);
    std::vsnprintf(out.data(), out.size(), fmt, ap2);
    out.resize(size_t(n));
  }
  va_end(ap2);
  return out;
}

}  // namespace

std::u16string VFormat(const char* fmt, va_list ap) {
  const std::string out = VFormatNarrow(fmt, ap);
  // Each byte becomes one unit, so only ASCII comes through as written.
  return std::u16string(out.begin(), out.end());
}

std::u16string Format(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::u16string r = VFormat(fmt, ap);
  va_end(ap);
  return r;
}

std::u16string FormatUtf8(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const std::string out = VFormatNarrow(fmt, ap);
  va_end(ap);
  return FromUtf8(out);
}

std::u16string IntToText(long long v) {
  std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

}  // namespace plat
