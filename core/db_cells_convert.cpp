// Normalising typed input of the converting display types: dates (30), times (52) and numbers
// with fixed decimals (21). A null result means the text is stored as typed.
#include <string>
#include <vector>

#include "core/db.h"

namespace {

// Only ASCII '0' to '9' count as digits here; full-width digits end a group like any other
// separator.
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Splits a text into digit groups; any other character ends a group. False when a group is
// empty (two separators in a row, a separator first or last).
bool SplitGroups(const std::u16string& text, std::vector<std::u16string>* groups) {
  groups->clear();
  std::u16string current;
  for (char16_t c : text) {
    if (IsDigit(c)) {
      current += c;
      continue;
    }
    // A separator with no digits before it fails here, as in "1//2" or "/1"; "12:30" gives the
    // groups "12" and "30".
    if (current.empty()) return false;
    groups->push_back(current);
    current.clear();
  }
  // Also catches a trailing separator and an empty text, so a successful split never yields zero
  // groups.
  if (current.empty()) return false;
  groups->push_back(current);
  return true;
}

std::u16string Pad2(const std::u16string& group) {
  // Only one-digit groups are widened: "5" becomes "05", while a three-digit group passes
  // unchanged, so callers check lengths themselves.
  return group.size() == 1 ? u"0" + group : group;
}

int ToInt(const std::u16string& digits) {
  int v = 0;
  // Callers pass substrings of at most four digits, so the value stays below 10000.
  for (char16_t c : digits) v = v * 10 + (c - u'0');
  return v;
}

bool IsValidDate(int year, int month, int day) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  // Gregorian leap rule: 1900 is no leap year, 2000 is, so 29 February passes only in leap years.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Time groups of 1 or 2 digits joined by ":"; false when a group is empty or too long.
bool JoinTime(const std::vector<std::u16string>& groups, std::u16string* out) {
  out->clear();
  for (size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].size() > 2) return false;
    if (i) *out += u':';
    *out += Pad2(groups[i]);
  }
  return true;
}

bool AllZero(const std::u16string& digits) {
  for (char16_t c : digits) {
    if (c != u'0') return false;
  }
  return true;
}

}  // namespace

// Normalises a typed date, optionally followed by a time, to "YYYY/MM/DD" with an optional "
// hh:mm" or " hh:mm:ss". It returns the text held by SetMessage, or null to keep the input as
// typed; empty input also clears the message.
const char16_t* CMyDB::ConvertDateInput(const char16_t* text) {
  if (!text || !text[0]) {
    SetMessage(u"");
    return nullptr;
  }
  const std::u16string all(text);
  const size_t blank = all.find(u' ');
  // Only the text before the first space is the date; a time may follow that space.
  const std::u16string datePart = all.substr(0, blank);
  std::vector<std::u16string> groups;
  if (!SplitGroups(datePart, &groups)) return nullptr;

  std::u16string date;
  if (groups.size() == 1) {
    const std::u16string& d = groups[0];
    // A bare digit run cannot carry a time, so "0305 10:00" is kept as typed.
    if (blank != std::u16string::npos) return nullptr;
    // Four digits read as MMDD, six as YYMMDD and eight as YYYYMMDD: "20000305" becomes
    // "2000/03/05", while "000305" becomes "00/03/05" and gets its century below.
    if (d.size() == 4) date = d.substr(0, 2) + u"/" + d.substr(2, 2);
    else if (d.size() == 6) date = d.substr(0, 2) + u"/" + d.substr(2, 2) + u"/" + d.substr(4, 2);
    else if (d.size() == 8) date = d.substr(0, 4) + u"/" + d.substr(4, 2) + u"/" + d.substr(6, 2);
    else return nullptr;
  } else {
    for (size_t i = 0; i < groups.size(); ++i) {
      const size_t n = groups[i].size();
      // The first group may be a year of up to four digits and the others at most two; three
      // digits anywhere are refused. "2000-3-5" becomes "2000/03/05".
      if (n == 3 || n > (i == 0 ? 4u : 2u)) return nullptr;
      if (i) date += u'/';
      date += Pad2(groups[i]);
    }
  }
  if (date.size() > 10) return nullptr;

  const std::u16string year(m_yearText);
  // Five characters means "MM/DD", so the year text is prepended: "3/5" with the year text "2000"
  // becomes "2000/03/05".
  if (date.size() == 5) {
    date = year + u"/" + date;
  } else if (date.size() == 8 && date[2] == u'/') {
    // A two-digit year starting with 9 is taken as 19xx, and any other gets the first two
    // characters of the year text: "95/1/2" gives "1995/01/02".
    date = (date[0] == u'9' ? std::u16string(u"19") : year.substr(0, 2)) + date;
  }
  // Anything not now in the exact YYYY/MM/DD shape is refused, such as a four-digit group followed
  // by a single group.
  if (date.size() != 10 || date[4] != u'/' || date[7] != u'/') return nullptr;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!IsDigit(date[i])) return nullptr;
  }
  if (!IsValidDate(ToInt(date.substr(0, 4)), ToInt(date.substr(5, 2)), ToInt(date.substr(8, 2))))
    return nullptr;

  if (blank != std::u16string::npos) {
    size_t pos = blank;
    while (pos < all.size() && all[pos] == u' ') ++pos;
    // Spaces after the date with nothing following them leave the date alone.
    if (pos < all.size()) {
      const std::u16string rest = all.substr(pos);
      // Text from a point on is dropped from the time, but with two groups any point refuses the
      // whole input.
      const size_t point = rest.find(u'.');
      const std::u16string timeText = rest.substr(0, point);
      if (timeText.size() > 25) return nullptr;
      std::vector<std::u16string> parts;
      std::u16string time;
      if (!SplitGroups(timeText, &parts) || !JoinTime(parts, &time)) return nullptr;
      if (parts.size() == 2) {
        if (point != std::u16string::npos) return nullptr;
        // hh:mm is appended unless both groups are zero, so "2000/3/5 0:00" stores the date alone.
        if (!AllZero(parts[0] + parts[1])) date += u" " + time;
      } else if (parts.size() == 3) {
        // With seconds, all three groups are kept when the seconds are non-zero, else hh:mm when
        // that is non-zero, else nothing: "9:5:0" adds " 09:05".
        if (!AllZero(parts[2])) date += u" " + time;
        else if (!AllZero(parts[0] + parts[1])) date += u" " + time.substr(0, 5);
      } else {
        return nullptr;
      }
    }
  }
  return SetMessage(date.c_str());
}

// Normalises a time to "hh:mm" or "hh:mm:ss": a four-digit run "0930" becomes "09:30", and the
// groups "9:5" become "09:05". Only the text before the first space counts, and it may be at most
// eight characters.
const char16_t* CMyDB::ConvertTimeInput(const char16_t* text) {
  if (!text || !text[0]) {
    SetMessage(u"");
    return nullptr;
  }
  const std::u16string all(text);
  const std::u16string part = all.substr(0, all.find(u' '));
  if (part.size() > 8) return nullptr;
  std::vector<std::u16string> groups;
  if (!SplitGroups(part, &groups)) return nullptr;
  std::u16string time;
  if (groups.size() == 1) {
    if (groups[0].size() != 4) return nullptr;
    time = groups[0].substr(0, 2) + u":" + groups[0].substr(2, 2);
  } else if (groups.size() == 2 || groups.size() == 3) {
    if (!JoinTime(groups, &time)) return nullptr;
  } else {
    return nullptr;
  }
  return SetMessage(time.c_str());
}

const char16_t* CMyDB::ConvertDecimalInput(const char16_t* text, int decimals) {
  // An out-of-range decimals count returns null without touching the message.
  if (decimals < 0 || decimals > 5) return nullptr;
  if (!text || !text[0]) {
    SetMessage(u"");
    return nullptr;
  }
  std::u16string out;
  size_t i = 0;
  if (text[0] == u'+' || text[0] == u'-') out += text[i++];
  // A number may not start with its point, so ".5" and "-.5" are kept as typed.
  if (text[i] == u'.') return nullptr;
  bool point = false;
  bool digit = false;
  for (; text[i]; ++i) {
    const char16_t c = text[i];
    if (IsDigit(c)) digit = true;
    else if (c == u'.' && !point) point = true;
    else if (!(c == u',' && !point)) return nullptr;
    out += c;
    // At most seventeen characters are allowed, sign and commas included.
    if (out.size() > 17) return nullptr;
  }
  // A sign or commas alone hold no number to normalise.
  if (!digit) return nullptr;
  const size_t dot = out.find(u'.');
  size_t lastNonZero = dot;  // the end of the kept text: the point when no decimal counts
  if (dot != std::u16string::npos) {
    for (size_t k = dot + 1; k < out.size(); ++k) {
      if (out[k] != u'0') lastNonZero = k;
    }
  }
  const int s = dot == std::u16string::npos ? 0 : static_cast<int>(lastNonZero - dot);
  // Trailing zeros after the point are cut here: "1.500" becomes "1.5" and "3.000" becomes "3.",
  // where s is 1 and 0.
  if (dot != std::u16string::npos) out.resize(lastNonZero + 1);
  // With two decimals, "1.5" becomes "1.50", "3." becomes "3.00" and "7" becomes "7.00"; with
  // none, "3." becomes "3". More significant decimals than asked, such as "1.234" for two, are
  // kept unchanged.
  if (s == decimals) {
    if (decimals == 0 && dot != std::u16string::npos) out.resize(dot);
  } else if (s < decimals) {
    if (dot == std::u16string::npos) out += u'.';
    out.append(static_cast<size_t>(decimals - s), u'0');
  }
  return SetMessage(out.c_str());
}
