// CMyPublic: era dates, typed-date normalisation and parsing, date arithmetic and series steps.
// Date values count days from 1899-12-30 with the time as the fraction, as the platform's
// date-time values do.
#include <cmath>

#include "core/public.h"
#include "platform/base/files.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1..12, as it indexes the table at m - 1; ValidDate tests the month first, so &&
  // keeps the index in range.
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

bool ValidDate(int y, int m, int d) {
  return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

// Days from 1899-12-30 (the epoch of date values) to y-m-d, proleptic Gregorian.
long long DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, so that 29 February ends a year; January and February join the
  // year before.
  y -= m <= 2;
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long yoe = y - era * 400;
  // Day of that year counted from 1 March: 1 March gives 0, 1 January gives 306.
  long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + 25569;  // 25569: 1899-12-30 .. 1970-01-01
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468 - 25569;
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Reads up to maxDigits digits at text[i]; -1 when there are none or too many.
int ReadGroup(const char16_t* text, size_t& i, int maxDigits) {
  int n = 0, v = 0;
  while (IsDigit(text[i])) {
    // A group longer than maxDigits fails at its first extra digit.
    if (++n > maxDigits) return -1;
    v = v * 10 + (text[i++] - u'0');
  }
  return n == 0 ? -1 : v;
}

// Writes a date with the y/m/d tokens of a display format ("yyyy", "yy", "mm", "m", "dd", "d");
// other characters are copied. False when the year has no four-digit form.
bool FormatDate(const char16_t* format, int y, int m, int d, char16_t* out, size_t cap) {
  if (y < 1 || y > 9999) return false;
  std::u16string s;
  for (const char16_t* p = format; *p;) {
    char16_t c = plat::AsciiLower(*p);
    size_t run = 0;
    while (plat::AsciiLower(p[run]) == c && (c == u'y' || c == u'm' || c == u'd')) ++run;
    if (run == 0) {
      s += *p++;
      continue;
    }
    p += run;
    // One or two y write two digits, more write four, so 2024 is "24" for "yy"; m and d are
    // zero-padded only for runs of two or more, so April is "04" for "mm" and "4" for "m".
    if (c == u'y') s += run <= 2 ? plat::Format("%02d", y % 100) : plat::Format("%04d", y);
    else s += plat::Format(run >= 2 ? "%02d" : "%d", c == u'm' ? m : d);
  }
  if (s.size() >= cap) return false;
  plat::StrCopy(out, cap, s.c_str());
  return true;
}

}  // namespace

// Takes the first era entry whose initial matches the first character and writes era year +
// fromYear - 1 as four digits, then the rest of the text: with fromYear 1989, the initial followed
// by "2/04/01" gives "1990/04/01". An unconverted text comes back as the same pointer, with
// m_eraResult left empty.
const char16_t* CMyPublic::EraToWestern(const char16_t* text) {
  m_eraResult[0] = 0;
  if (!text) return text;
  size_t length = plat::StrLen(text);
  // A first character at or below '9' (digits, '/', blanks) marks a text that is already western.
  if (length == 0 || text[0] <= u'9' || length >= 20) return text;
  char16_t initial = plat::AsciiUpper(text[0]);
  for (int e = 0; e < m_eraCount; ++e) {
    if (m_eras[e].initial[0] != initial) continue;
    size_t i = 1;
    int year = 0;
    while (IsDigit(text[i])) {
      year = year * 10 + (text[i++] - u'0');
      if (year > 99) return text;
    }
    std::u16string result = plat::Format("%04d", year + m_eras[e].fromYear - 1) + (text + i);
    plat::StrCopy(m_eraResult, 24, result.c_str());
    return m_eraResult;
  }
  return text;
}

// Only a changed text goes to m_dateResult; otherwise the input pointer comes back and
// m_dateResult stays empty.
const char16_t* CMyPublic::NormalizeDate(const char16_t* text) {
  m_dateResult[0] = 0;
  if (!text) return text;
  size_t length = plat::StrLen(text);
  if (length >= 11) return text;
  bool slash = false, other = false;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == u'/') slash = true;
    else if (!IsDigit(text[i])) other = true;
  }
  if (other) {
    // Each non-digit becomes '/', e.g. "2024-04-01" gives "2024/04/01"; texts here are under 11
    // characters, so they fit.
    for (size_t i = 0; i < length; ++i) m_dateResult[i] = IsDigit(text[i]) ? text[i] : u'/';
    m_dateResult[length] = 0;
    return m_dateResult;
  }
  if (slash || length == 0) return text;
  std::u16string t(text, length);
  std::u16string r;
  // Bare digits are split by their length: "0401" gives "04/01", "240401" gives "24/04/01",
  // "20240401" gives "2024/04/01".
  if (length == 4) r = t.substr(0, 2) + u"/" + t.substr(2);
  else if (length == 6) r = t.substr(0, 2) + u"/" + t.substr(2, 2) + u"/" + t.substr(4);
  else if (length == 8) r = t.substr(0, 4) + u"/" + t.substr(4, 2) + u"/" + t.substr(6);
  else r = t;
  plat::StrCopy(m_dateResult, 24, r.c_str());
  return m_dateResult;
}

int CMyPublic::ParseDateTime(const char16_t* text, int16_t* parts) {
  // A failure leaves the year 0, which DateCalc refuses.
  parts[kYear] = 0;
  if (!text || plat::StrLen(text) >= 20) return -1;
  const char16_t* t = NormalizeDate(text);
  int groups[3] = {0, 1, 1};
  int count = 0;
  size_t i = 0;
  for (;;) {
    int v = ReadGroup(t, i, count == 0 ? 4 : 2);
    if (v < 0) return -1;
    groups[count++] = v;
    // The date ends at the end, at a blank before the time, or at its third separator.
    if (t[i] == 0 || t[i] == u' ' || count == 3) break;
    if (v == 0) return -1;
    ++i;  // one separator
  }
  // Two groups mean day 1, so "2024/04" is 1 April 2024; years are not widened, so "24/4/1" is the
  // year 24.
  if (count < 2 || !ValidDate(groups[0], groups[1], groups[2])) return -1;
  int hms[3] = {0, 0, 0};
  if (t[i] != 0) {
    if (t[i] != u' ') return -1;
    ++i;
    int n = 0;
    for (;;) {
      int v = ReadGroup(t, i, 2);
      if (v < 0) return -1;
      hms[n++] = v;
      if (t[i] == 0) break;
      if (t[i] != u':' || n == 3) return -1;
      ++i;
    }
    if (n < 2) return -1;
    // Seconds are optional; 24:00 or 24:00:00 is allowed as the end of the day.
    bool midnight = hms[0] == 24 && hms[1] == 0 && hms[2] == 0;
    if (!midnight && (hms[0] > 23 || hms[1] > 59 || hms[2] > 59)) return -1;
  }
  parts[kYear] = static_cast<int16_t>(groups[0]);
  parts[kMonth] = static_cast<int16_t>(groups[1]);
  parts[kDay] = static_cast<int16_t>(groups[2]);
  parts[kHour] = static_cast<int16_t>(hms[0]);
  parts[kMinute] = static_cast<int16_t>(hms[1]);
  parts[kSecond] = static_cast<int16_t>(hms[2]);
  return 0;
}

bool CMyPublic::IsDate(const char16_t* text) {
  int16_t parts[kPartCount];
  return ParseDateTime(NormalizeDate(EraToWestern(text)), parts) == 0;
}

int CMyPublic::DateCalc(int operation, int16_t* parts, int number) {
  // A zero year fails every operation, kNow and kToday included, though those two ignore the
  // parts' values.
  if (parts[kYear] == 0) return -1;
  long long days;
  long long seconds;
  if (operation == kNow || operation == kToday) {
    plat::LocalTime now = plat::Now();
    days = DaysFromCivil(now.year, now.month, now.day);
    seconds = operation == kNow ? now.hour * 3600LL + now.minute * 60 + now.second : 0;
  } else {
    int y = parts[kYear], m = parts[kMonth], d = parts[kDay];
    int h = parts[kHour], mi = parts[kMinute], s = parts[kSecond];
    if (!ValidDate(y, m, d)) return -1;
    bool midnight = h == 24 && mi == 0 && s == 0;
    if (!midnight && (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)) return -1;
    days = DaysFromCivil(y, m, d);
    seconds = h * 3600LL + mi * 60 + s;
  }
  // kValidate only checks; the parts are left as they were.
  if (operation == kValidate) return 0;
  // Worked: 2024-04-01 at 24:00:00 becomes 2024-04-02 at 00:00:00.
  days += seconds / 86400;  // 24:00 is the next day's start
  seconds %= 86400;
  int result = 0;
  int y, m, d;
  CivilFromDays(days, y, m, d);
  if (operation == kAddDays) {
    days += number;
    CivilFromDays(days, y, m, d);
  } else if (operation == kAddMonths) {
    // Months are counted from year 0 and the day is clamped to the new month: 2024-01-31 plus one
    // month gives 24289 months, so 2024-02-29.
    long long months = y * 12LL + (m - 1) + number;
    if (months < 12 || months > 9999LL * 12 + 11) return -2;
    y = static_cast<int>(months / 12);
    m = static_cast<int>(months % 12) + 1;
    if (d > DaysInMonth(y, m)) d = DaysInMonth(y, m);
  } else if (operation == kWeekday) {
    // Day 0 (1899-12-30) was a Saturday: 6 in the Monday-first numbering.
    result = static_cast<int>(((days % 7 + 7) % 7 + 5) % 7) + 1;
  }
  // kAddDays can leave the years 1..9999, which gives -2; kWeekday returns 1..7 and the other
  // operations 0.
  if (y < 1 || y > 9999) return -2;
  parts[kYear] = static_cast<int16_t>(y);
  parts[kMonth] = static_cast<int16_t>(m);
  parts[kDay] = static_cast<int16_t>(d);
  parts[kHour] = static_cast<int16_t>(seconds / 3600);
  parts[kMinute] = static_cast<int16_t>(seconds / 60 % 60);
  parts[kSecond] = static_cast<int16_t>(seconds % 60);
  return result;
}

// Accepts only digits and '/', in two or three groups of 1 to 4 digits; an empty group fails, so
// "4//1", "/4/1" and "4/1/" are refused.
bool CMyPublic::ParseShortDate(const char16_t* text, int remember) {
  if (!text) return false;
  int values[3] = {0, 0, 0};
  size_t lengths[3] = {0, 0, 0};
  bool leadingZero = false;
  int count = 0;
  for (size_t i = 0;; ++i) {
    char16_t c = text[i];
    if (c == u'/' || c == 0) {
      if (lengths[count] == 0) return false;
      ++count;
      if (c == 0) break;
      if (count == 3) return false;
    } else if (IsDigit(c)) {
      // A leading zero in any group picks the zero-padded format mm/dd.
      if (lengths[count] == 0 && c == u'0') leadingZero = true;
      if (++lengths[count] > 4) return false;
      values[count] = values[count] * 10 + (c - u'0');
    } else {
      return false;
    }
  }
  if (count < 2) return false;
  int y, m, d;
  std::u16string format;
  plat::LocalTime now = plat::Now();
  // Two groups are month and day of this year, and the format then has no year part.
  if (count == 2) {
    y = now.year;
    m = values[0];
    d = values[1];
  } else {
    y = values[0];
    m = values[1];
    d = values[2];
    format = y < 100 ? u"yy/" : u"yyyy/";
    // Years written with one or two digits go into this century and move a century on when that
    // lands over 50 years back: in 2080, "10/1/1" gives 2110.
    if (lengths[0] <= 2) {  // two-digit years fall in the century window around this year
      y += now.year / 100 * 100;
      if (y < now.year - 50) y += 100;
    }
  }
  format += leadingZero ? u"mm/dd" : u"m/d";
  if (m < 1 || m > 12 || d < 1 || d > 31) return false;
  if (!ValidDate(y, m, d)) return false;
  // The value is whole days with no time fraction; remember 1 keeps the format for
  // NextDateInSeries.
  m_dateValue = static_cast<double>(DaysFromCivil(y, m, d));
  if (remember == 1) SetDateFormat(format.c_str());
  return true;
}

void CMyPublic::SetDateFormat(const char16_t* format) {
  plat::StrCopy(m_dateFormat, 32, format ? format : u"");
}

// Steps once more by the gap from first to second and writes the result in the remembered format:
// "2024/4/1" and "2024/4/8" give the 15th. Null when either text fails to parse, an empty text
// when the format cannot be written.
const char16_t* CMyPublic::NextDateInSeries(const char16_t* first, const char16_t* second) {
  m_textResult[0] = 0;
  if (!ParseShortDate(first, 0)) return nullptr;
  double a = m_dateValue;
  if (!ParseShortDate(second, 0)) return nullptr;
  double b = m_dateValue;
  long long step = static_cast<long long>(std::trunc(std::fabs(b - a)));
  long long next = static_cast<long long>(b) + (a <= b ? step : -step);
  int y, m, d;
  CivilFromDays(next, y, m, d);
  if (!FormatDate(m_dateFormat, y, m, d, m_textResult, 32)) m_textResult[0] = 0;
  return m_textResult;
}

// list holds count entries of width characters each, back to back; first and second must equal
// whole entries, and the first match counts.
const char16_t* CMyPublic::NextInList(const char16_t* first, const char16_t* second,
                                      const char16_t* list, int width, int count) {
  if (!first || !second || !list || width <= 0 || count <= 0) return nullptr;
  if (plat::StrLen(list) < static_cast<size_t>(width) * static_cast<size_t>(count)) return nullptr;
  auto find = [&](const char16_t* text) {
    std::u16string_view t = plat::View(text);
    if (t.size() != static_cast<size_t>(width)) return -1;
    for (int k = 0; k < count; ++k)
      if (std::u16string_view(list + static_cast<size_t>(k) * width, width) == t) return k;
    return -1;
  };
  int i = find(first), j = find(second);
  if (i < 0 || j < 0 || i == j) return nullptr;
  // Steps past j by j - i: with count 7, i 5 and j 6 give k 0. As i and j lie in 0..count-1, k
  // lies in (-count, 2*count), so one wrap is enough.
  int k = 2 * j - i;
  if (k < 0) k += count;
  else if (k >= count) k -= count;
  m_listResult.assign(list + static_cast<size_t>(k) * width, width);
  return m_listResult.c_str();
}
