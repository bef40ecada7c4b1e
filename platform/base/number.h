// Number parsing and formatting over UTF-16 text with the C runtime's semantics that stored files
// and users' formulas rely on (wcstod, _wtoi, swprintf).
#pragma once
#include <cstdarg>
#include <string>
#include <string_view>

namespace plat {

// wcstod: skips leading white space, reads the longest valid prefix (sign, digits, ".", exponent,
// "inf"/"nan" words are not accepted), sets *end to the first unread unit (s when nothing was read)
// and returns 0 when nothing was read. Overflow gives +-HUGE_VAL as the runtime does.
double WcsToD(const char16_t* s, const char16_t** end = nullptr);
// _wtoi: skips leading white space, optional sign, decimal digits; stops at the first non-digit;
// 0 when there are none; clamps to the int range on overflow.
int WToI(const char16_t* s);
// _wtoi over a view (no terminator needed).
int WToI(std::u16string_view s);

// swprintf with a narrow format (only ASCII in the format and in %s arguments): "%d", "%.*f",
// "%03d", "%g", ... The result is widened to UTF-16.
std::u16string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::u16string VFormat(const char* fmt, va_list ap);
// printf over a UTF-8 format (Japanese texts around the numbers); the result decoded from UTF-8.
std::u16string FormatUtf8(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Decimal text of an int ("%d").
std::u16string IntToText(long long v);

}  // namespace plat
