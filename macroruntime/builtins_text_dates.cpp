// Date built-ins: moving a date by days or months, the current date and time, and the parts of a
// date. A date argument is a date variable or a text that reads as a date.
#include <cstdint>

#include "macroruntime/builtins_text.h"
#include "macroruntime/macro.h"

namespace {

void ToParts(const MacroDate& d, int16_t* parts) {
  parts[CMyPublic::kYear] = static_cast<int16_t>(d.year);
  parts[CMyPublic::kMonth] = static_cast<int16_t>(d.month);
  parts[CMyPublic::kDay] = static_cast<int16_t>(d.day);
  parts[CMyPublic::kHour] = static_cast<int16_t>(d.hour);
  parts[CMyPublic::kMinute] = static_cast<int16_t>(d.minute);
  parts[CMyPublic::kSecond] = static_cast<int16_t>(d.second);
}

MacroDate FromParts(const int16_t* parts) {
  MacroDate d;
  d.year = static_cast<uint16_t>(parts[CMyPublic::kYear]);
  d.month = static_cast<uint16_t>(parts[CMyPublic::kMonth]);
  d.day = static_cast<uint16_t>(parts[CMyPublic::kDay]);
  d.hour = static_cast<uint16_t>(parts[CMyPublic::kHour]);
  d.minute = static_cast<uint16_t>(parts[CMyPublic::kMinute]);
  d.second = static_cast<uint16_t>(parts[CMyPublic::kSecond]);
  return d;
}

}  // namespace

int MacroTextBuiltins::Date(CMyMacro& m, int funcId, MacroOperand dst, const uint16_t* args, int argc) {
  int16_t parts[CMyPublic::kPartCount] = {};
  switch (funcId) {
    case 200:    // inc_day
    case 201: {  // inc_month
      if (argc != 2) return Fail(m, -6508);
      const MacroDate date = m.GetDate(args[0]);
      const int n = m.GetInt(args[1]);
      if (Done(m) != 0) return Done(m);
      ToParts(date, parts);
      if (m.m_public.DateCalc(funcId == 200 ? CMyPublic::kAddDays : CMyPublic::kAddMonths, parts, n) < 0)
        return Fail(m, -6203);
      m.SetDate(dst, FromParts(parts));
      return Done(m);
    }
    case 210:    // get_now
    case 211: {  // get_today
      if (argc != 0) return Fail(m, -6508);
      parts[CMyPublic::kYear] = 1;  // the clock's date replaces it; year 0 would read as no date
      if (m.m_public.DateCalc(funcId == 210 ? CMyPublic::kNow : CMyPublic::kToday, parts, 0) < 0)
        return Fail(m, funcId == 210 ? -2109 : -2110);
      m.SetDate(dst, FromParts(parts));
      return Done(m);
    }
    case 226: {  // get_week
      if (argc != 1) return Fail(m, -6508);
      const MacroDate date = m.GetDate(args[0]);
      if (Done(m) != 0) return Done(m);
      ToParts(date, parts);
      const int weekday = m.m_public.DateCalc(CMyPublic::kWeekday, parts, 0);
      if (weekday < 1) return Fail(m, -6202);
      m.SetInt(dst, weekday);
      return Done(m);
    }
    default: {  // get_year .. get_second
      if (argc != 1) return Fail(m, -6508);
      const MacroDate date = m.GetDate(args[0]);
      if (Done(m) != 0) return Done(m);
      const uint16_t fields[] = {date.year, date.month, date.day, date.hour, date.minute, date.second};
      m.SetInt(dst, fields[funcId - 220]);
      return Done(m);
    }
  }
}
