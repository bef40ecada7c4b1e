// Storing values into operands and assigning one variable to another, with the language's type
// rules: a number never becomes a date nor a date a number, and a sheet variable is bound only by
// its name.
#include "macroruntime/macro.h"
#include "macroruntime/messages.h"
#include "macroruntime/value_convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

// Returns 1 after a store. For a slot out of range it returns -5001, with m_errorCode already set
// by CheckSlot; a type that cannot take the value goes through Fail.
int CMyMacro::SetInt(MacroOperand op, int32_t value) {
  if (CheckSlot(op) != 0) return -5001;
  const int slot = OperandSlot(op);
  switch (OperandType(op)) {
    case kMacroInt: m_ints[slot] = value; return 1;
    case kMacroDbl: m_doubles[slot] = value; return 1;
    case kMacroStr: m_strings[slot] = plat::IntToText(value); return 1;
    case kMacroDate: return Fail(-6009);
    default: return Fail(-6023);
  }
}

int CMyMacro::SetDouble(MacroOperand op, double value) {
  if (CheckSlot(op) != 0) return -4001;
  const int slot = OperandSlot(op);
  switch (OperandType(op)) {
    // Truncates with TruncateToInt, as GetInt does; the text form uses FloatToText, the same form
    // that DoubleText and ExecCalc use.
    case kMacroInt: m_ints[slot] = macrovalue::TruncateToInt(value); return 1;
    case kMacroDbl: m_doubles[slot] = value; return 1;
    case kMacroStr: m_strings[slot] = m_public.FloatToText(value); return 1;
    case kMacroDate: return Fail(-6010);
    default: return Fail(-6024);
  }
}

int CMyMacro::SetText(MacroOperand op, const char16_t* text) {
  if (CheckSlot(op) != 0) return -3001;
  const int slot = OperandSlot(op);
  // A null text counts as empty, so WToI, WcsToD and ParseDate always get a string.
  const char16_t* t = text ? text : u"";
  switch (OperandType(op)) {
    case kMacroInt: m_ints[slot] = plat::WToI(t); return 1;
    case kMacroDbl: m_doubles[slot] = plat::WcsToD(t); return 1;
    case kMacroStr: m_strings[slot] = t; return 1;
    case kMacroDate: {
      MacroDate d;
      // An unparseable text leaves the date slot as it was.
      if (macrovalue::ParseDate(m_public, t, &d) != 0) return Fail(-6011);
      m_dates[slot] = d;
      return 1;
    }
    default: return Fail(-6025);
  }
}

int CMyMacro::SetDate(MacroOperand op, const MacroDate& date) {
  if (CheckSlot(op) != 0) return -3001;
  const int slot = OperandSlot(op);
  switch (OperandType(op)) {
    case kMacroInt: return Fail(-6012);
    case kMacroDbl: return Fail(-6013);
    case kMacroStr: m_strings[slot] = DateText(date); return 1;
    case kMacroDate:
      // A year of 0 is refused for a date slot, but such a date is still formatted when the
      // destination is a text.
      if (date.year == 0) return Fail(-3033);
      m_dates[slot] = date;
      return 1;
    default: return Fail(-6026);
  }
}

// Searches the sheet table in order for an exact StrCmp match, and an unnamed entry reached before
// a match ends the search with -1001. A match stores both the sheet and its table index, and
// GetText reads the name back through m_sheetIndex. When nothing matches, the whole message is
// written here and the code is -10, which SetErrorText leaves as it is.
int CMyMacro::BindSheetByName(int slot, const char16_t* name) {
  for (size_t i = 0; i < m_sheetTable.size(); ++i) {
    const MacroSheetEntry& entry = m_sheetTable[i];
    if (!entry.name) return Fail(-1001);
    if (plat::StrCmp(entry.name, name) != 0) continue;
    // The slot limit is tested only after a name matches, so an unknown name reports -10 whatever
    // the slot.
    if (slot >= kSheetSlots) return Fail(-6601);
    m_sheets[slot] = entry.sheet;
    m_sheetIndex[slot] = static_cast<int32_t>(i);
    return 1;
  }
  // "%d行目：シート名『%s』がありません。"
  SetMessage(plat::IntToText(m_currentLine) + kMsgMacroNoSheetHead + std::u16string(plat::View(name)) +
             kMsgMacroNoSheetTail);
  return Fail(-10);
}

int CMyMacro::Assign(MacroOperand dst, MacroOperand src) {
  // Assigning a variable to itself changes nothing and returns 0, not 1.
  if (dst == src) return 0;
  if (CheckSlot(dst) != 0) return -6001;
  if (CheckSlot(src) != 0) return -6002;
  const int d = OperandSlot(dst);
  const int s = OperandSlot(src);
  const uint16_t st = OperandType(src);
  switch (OperandType(dst)) {
    case kMacroInt:
      if (st == kMacroInt) {
        m_ints[d] = m_ints[s];
      } else if (st == kMacroDbl) {
        m_ints[d] = macrovalue::TruncateToInt(m_doubles[s]);
      } else if (st == kMacroStr) {
        // Unlike SetInt, a text must pass IsNumber before it is stored, and an empty text gives 0:
        // "12" gives 12, while "abc" fails with -6014.
        const std::u16string& t = m_strings[s];
        if (t.empty())
          m_ints[d] = 0;
        else if (m_public.IsNumber(t.c_str()))
          m_ints[d] = plat::WToI(t);
        else
          return Fail(-6014);
      } else {
        return Fail(st == kMacroDate ? -6004 : -6022);
      }
      return 1;
    case kMacroDbl:
      if (st == kMacroInt) {
        m_doubles[d] = m_ints[s];
      } else if (st == kMacroDbl) {
        m_doubles[d] = m_doubles[s];
      } else if (st == kMacroStr) {
        const std::u16string& t = m_strings[s];
        if (t.empty())
          m_doubles[d] = 0.0;
        else if (m_public.IsNumber(t.c_str()))
          m_doubles[d] = plat::WcsToD(t.c_str());
        else
          return Fail(-6015);
      } else {
        return Fail(st == kMacroDate ? -6005 : -6021);
      }
      return 1;
    case kMacroStr:
      if (st == kMacroStr) {
        m_strings[d] = m_strings[s];
      } else if (st == kMacroInt || st == kMacroDbl || st == kMacroDate || st == kMacroSheet) {
        // These types go through GetText, so they get the same text that a comparison sees; an
        // unbound sheet gives an empty text.
        m_strings[d] = GetText(src);
      } else {
        return Fail(-6020);
      }
      return 1;
    case kMacroDate:
      if (st == kMacroDate) {
        m_dates[d] = m_dates[s];
        return 1;
      }
      if (st == kMacroStr) {
        MacroDate date;
        // Before ParseDate, the text passes through EraToWestern, a step that SetText does not
        // take.
        const std::u16string western(plat::View(m_public.EraToWestern(m_strings[s].c_str())));
        if (macrovalue::ParseDate(m_public, western.c_str(), &date) != 0) return Fail(-6008);
        m_dates[d] = date;
        return 1;
      }
      return Fail(st == kMacroInt ? -6006 : st == kMacroDbl ? -6007 : -6019);
    case kMacroSheet:
      // A sheet variable takes only a text, which is looked up as a sheet name; d is the operand's
      // sheet slot.
      if (st != kMacroStr) return Fail(-6018);
      return BindSheetByName(d, m_strings[s].c_str());
    default:
      return Fail(-6020);
  }
}
