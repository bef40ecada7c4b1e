// Small conversions of the operand layer that the utility object does not offer.
#pragma once
#include <climits>
#include <cmath>
#include <cstdint>

#include "core/public.h"
#include "macroruntime/macro_types.h"

namespace macrovalue {

// Truncation toward zero, kept inside the int range (NaN gives 0): a cast of an out-of-range
// double is undefined.
inline int32_t TruncateToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int32_t>(v);
}

// A text parsed as a date or date and time into a MacroDate; 0, or -1 when it is none.
inline int ParseDate(CMyPublic& pub, const char16_t* text, MacroDate* date) {
  int16_t parts[CMyPublic::kPartCount] = {};
  const int rc = pub.ParseDateTime(text, parts);
  date->year = static_cast<uint16_t>(parts[CMyPublic::kYear]);
  date->month = static_cast<uint16_t>(parts[CMyPublic::kMonth]);
  date->day = static_cast<uint16_t>(parts[CMyPublic::kDay]);
  date->hour = static_cast<uint16_t>(parts[CMyPublic::kHour]);
  date->minute = static_cast<uint16_t>(parts[CMyPublic::kMinute]);
  date->second = static_cast<uint16_t>(parts[CMyPublic::kSecond]);
  return rc == 0 ? 0 : -1;
}

}  // namespace macrovalue
