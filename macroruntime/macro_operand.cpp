// Reading operands: slot checks and the conversions of a variable into an int, a double, a text
// or a date.
#include "macroruntime/macro.h"
#include "macroruntime/value_convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

// Hands out the ring's buffers in turn, so a returned text stays unchanged only until the ring
// comes back to its buffer, kRingSize calls later; that is what lets CompareOperands hold both
// sides of a comparison at once.
char16_t* CMyMacro::NextRingBuffer() {
  char16_t* buf = m_ring[m_ringIndex];
  m_ringIndex = (m_ringIndex + 1) % kRingSize;
  return buf;
}

const char16_t* CMyMacro::IntText(int32_t v) {
  char16_t* buf = NextRingBuffer();
  // The formatted temporary ends with this statement, so its text is copied into the ring buffer
  // before the pointer is returned.
  plat::StrCopy(buf, kRingText, plat::IntToText(v).c_str());
  return buf;
}

const char16_t* CMyMacro::DoubleText(double v) {
  char16_t* buf = NextRingBuffer();
  plat::StrCopy(buf, kRingText, m_public.FloatToText(v));
  return buf;
}

const char16_t* CMyMacro::DateText(const MacroDate& d) {
  char16_t* buf = NextRingBuffer();
  std::u16string s = plat::Format("%04d/%02d/%02d", d.year, d.month, d.day);
  // The time is added only when some part of it is set: 9:30:00 adds " 09:30", 9:30:05 adds "
  // 09:30:05", and 0:00:00 adds nothing.
  if (d.hour != 0 || d.minute != 0 || d.second != 0) {
    if (d.second != 0)
      s += plat::Format(" %02d:%02d:%02d", d.hour, d.minute, d.second);
    else
      s += plat::Format(" %02d:%02d", d.hour, d.minute);
  }
  plat::StrCopy(buf, kRingText, s.c_str());
  return buf;
}

// Each type has its own code, -9015 to -9019, and an unknown type gets -9020; the code is left in
// m_errorCode, and the return value only says 0 or -1.
int CMyMacro::CheckSlot(MacroOperand op) {
  const int slot = OperandSlot(op);
  switch (OperandType(op)) {
    case kMacroInt:
      if (slot < m_intCount) return 0;
      m_errorCode = -9015;
      return -1;
    case kMacroDbl:
      if (slot < m_doubleCount) return 0;
      m_errorCode = -9016;
      return -1;
    case kMacroStr:
      if (slot < m_stringCount) return 0;
      m_errorCode = -9017;
      return -1;
    case kMacroDate:
      if (slot < m_dateCount) return 0;
      m_errorCode = -9018;
      return -1;
    case kMacroSheet:
      if (slot < m_sheetCount) return 0;
      m_errorCode = -9019;
      return -1;
    default:
      m_errorCode = -9020;
      return -1;
  }
}

// A failure returns -1 and sets m_errorCode instead of stopping, so callers read every operand and
// test the code once, as ExecCalc does. A double is cut by TruncateToInt, a text is read by WToI,
// and a date never becomes an int.
int32_t CMyMacro::GetInt(MacroOperand op) {
  const int slot = OperandSlot(op);
  switch (OperandType(op)) {
    case kMacroInt:
      if (slot < m_intCount) return m_ints[slot];
      m_errorCode = -9000;
      return -1;
    case kMacroDbl:
      if (slot < m_doubleCount) return macrovalue::TruncateToInt(m_doubles[slot]);
      m_errorCode = -9001;
      return -1;
    case kMacroStr:
      if (slot < m_stringCount) return plat::WToI(m_strings[slot]);
      m_errorCode = -9002;
      return -1;
    case kMacroDate:
      m_errorCode = -6101;
      return -1;
    default:
      m_errorCode = -6027;
      return -1;
  }
}

// Follows the same pattern as GetInt with its own codes; an int32 widens to a double exactly.
double CMyMacro::GetDouble(MacroOperand op) {
  const int slot = OperandSlot(op);
  switch (OperandType(op)) {
    case kMacroInt:
      if (slot < m_intCount) return m_ints[slot];
      m_errorCode = -9004;
      return -1.0;
    case kMacroDbl:
      if (slot < m_doubleCount) return m_doubles[slot];
      m_errorCode = -9005;
      return -1.0;
    case kMacroStr:
      if (slot < m_stringCount) return plat::WcsToD(m_strings[slot].c_str());
      m_errorCode = -9006;
      return -1.0;
    case kMacroDate:
      m_errorCode = -6102;
      return -1.0;
    default:
      m_errorCode = -6028;
      return -1.0;
  }
}

// Numbers and dates are formatted into ring buffers, while texts and sheet names return stored
// pointers that last until that string or the sheet table changes. Every failure returns m_empty.
const char16_t* CMyMacro::GetText(MacroOperand op) {
  const int slot = OperandSlot(op);
  switch (OperandType(op)) {
    case kMacroStr:
      if (slot < m_stringCount) return m_strings[slot].c_str();
      m_errorCode = -9010;
      return m_empty;
    case kMacroInt:
      if (slot < m_intCount) return IntText(m_ints[slot]);
      m_errorCode = -9008;
      return m_empty;
    case kMacroDbl:
      if (slot < m_doubleCount) return DoubleText(m_doubles[slot]);
      m_errorCode = -9009;
      return m_empty;
    case kMacroDate:
      if (slot < m_dateCount) return DateText(m_dates[slot]);
      m_errorCode = -9011;
      return m_empty;
    case kMacroSheet: {
      if (slot >= m_sheetCount) {
        m_errorCode = -9012;
        return m_empty;
      }
      // A sheet slot whose index is outside the table, or whose entry has no name, gives an empty
      // text without setting an error.
      const int index = m_sheetIndex[slot];
      if (index < 0 || index >= static_cast<int>(m_sheetTable.size()) || !m_sheetTable[index].name)
        return m_empty;
      return m_sheetTable[index].name;
    }
    default:
      m_errorCode = -6003;
      return m_empty;
  }
}

// A text is parsed by ParseDate, and on failure -6201 is set and date is returned as it stands; an
// int or a double never becomes a date.
MacroDate CMyMacro::GetDate(MacroOperand op) {
  const int slot = OperandSlot(op);
  MacroDate date;
  switch (OperandType(op)) {
    case kMacroDate:
      if (slot < m_dateCount) return m_dates[slot];
      m_errorCode = -9013;
      return date;
    case kMacroStr:
      if (slot >= m_stringCount) {
        m_errorCode = -9012;
        return date;
      }
      if (macrovalue::ParseDate(m_public, m_strings[slot].c_str(), &date) != 0) m_errorCode = -6201;
      return date;
    case kMacroInt:
      m_errorCode = -6103;
      return date;
    case kMacroDbl:
      m_errorCode = -6104;
      return date;
    default:
      m_errorCode = -6029;
      return date;
  }
}
