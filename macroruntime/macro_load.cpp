// Loading a compiled macro file into the interpreter: every check in the order the loader makes
// it, and how counts, constants and statements fill the state.
#include <cstring>
#include <new>

#include "core/file.h"
#include "macrocommon/macro_file_reader.h"
#include "macroruntime/macro.h"
#include "macroruntime/messages.h"
#include "platform/base/number.h"

void CMyMacro::ResetLoaded() {
  m_statementCount = 0;
  m_intCount = 0;
  m_doubleCount = 0;
  m_dateCount = 0;
  m_stringCount = 0;
  m_sheetCount = 0;
  m_strings.clear();
  m_pc = 0;
  m_intArray.clear();
  for (auto& array : m_stringArrays) array.clear();
  m_ints.clear();
  m_doubles.clear();
  m_dates.clear();
  m_code.clear();
  m_lineStart.assign(1, 0);
  m_fast.clear();
  m_fastTable = nullptr;
  m_fastCount = 0;
}

int CMyMacro::LoadFile(const std::u16string& path) {
  CMyFile file;
  if (file.Open(path, 0) != 0) {
    SetMessage(kMsgMacroOpenFailed);
    return -1;
  }
  const int rc = ReadCompiled(file);
  if (rc < 0) return rc;
  file.Close();
  return 0;
}

// Record 20. Each count is checked before it is stored, in the file's order; a negative count is
// refused like one above its limit.
int CMyMacro::ReadCounts(const uint8_t* body, uint32_t length) {
  if (length != sizeof(MacroCountInfo)) return -2001;
  MacroCountInfo c;
  std::memcpy(&c, body, sizeof c);
  if (c.lines < 0 || c.lines > kMacroMaxLines) return -2010;
  m_statementCount = c.lines;
  if (c.ints < 0 || c.ints > kMacroMaxInts) return -2011;
  try {
    m_ints.assign(c.ints + 10, 0);
  } catch (const std::bad_alloc&) {
    return -2012;
  }
  m_intCount = c.ints;
  if (c.dbls < 0 || c.dbls > kMacroMaxDbls) return -2013;
  m_doubles.assign(c.dbls > 0 ? c.dbls + 3 : 0, 0.0);
  m_doubleCount = c.dbls;
  if (c.dates < 0 || c.dates > kMacroMaxDates) return -2014;
  m_dates.assign(c.dates > 0 ? c.dates + 3 : 0, MacroDate{});
  m_dateCount = c.dates;
  if (c.sheets < 0 || c.sheets > kMacroMaxSheets) return -2015;
  m_sheetCount = c.sheets;
  if (c.strs < 0 || c.strs > kMacroMaxStrs) return -2016;
  m_strings.assign(c.strs, std::u16string());
  m_stringCount = c.strs;
  return 0;
}

int CMyMacro::ReadCompiled(CMyFile& file) {
  ResetLoaded();
  std::u16string message;
  int rc = ReadMacroFileHeader(file, &message);
  if (rc != 0) {
    SetMessage(message);
    return rc;
  }
  MacroCompileInfo info;
  if (ReadMacroCompileInfo(file, &info) != 0) return -10;
  if (CheckMacroCompileInfo(info, &message) != 0) {
    SetMessage(message);
    return -2;
  }
  if (ReadMacroDescription(file, nullptr) != 0) return -11;
  if (ReadMacroSourcePath(file, nullptr) != 0) return -13;

  int stored = 0;
  bool pending = false;
  MacroConstSlot slot{};
  for (;;) {
    MacroRecord rec;
    rc = ReadMacroRecord(file, &rec, &message);
    if (rc != 0) {
      if (rc == -1) SetMessage(message);
      return rc;
    }
    switch (rec.tag) {
      case kRecMacroEnd:
        if (m_sheetCount == 0) return -9001;
        if (stored != m_statementCount) return -9002;
        return 0;
      case kRecMacroCountInfo:
        rc = ReadCounts(rec.body, rec.length);
        if (rc != 0) return rc;
        break;
      case kRecMacroConstSlot:
        if (rec.length != sizeof slot) return -3401;
        std::memcpy(&slot, rec.body, sizeof slot);
        pending = true;
        break;
      case kRecMacroConstValue: {
        if (!pending) return -3501;
        // The body need not hold its NUL: count only what lies inside it.
        const uint32_t units = rec.length / 2;
        char16_t text[kMacroConstTextLimit + 1] = {};
        uint32_t n = 0;
        while (n < units && n < static_cast<uint32_t>(kMacroConstTextLimit)) {
          char16_t ch;
          std::memcpy(&ch, rec.body + 2 * n, 2);
          if (ch == 0) break;
          text[n++] = ch;
        }
        if (n >= static_cast<uint32_t>(kMacroConstTextLimit)) return -3510;
        rc = ReadConstValue(slot, text);
        if (rc != 0) return rc;
        pending = false;
        break;
      }
      case kRecMacroCodeLine:
        // Lines beyond the counted number cannot load; refusing them here bounds the memory used.
        if (stored >= m_statementCount) return -9002;
        // A record of 0 or 1 bytes is an empty line: nothing to copy (and no buffer to copy to
        // when it is the first).
        if (rec.length >= 2) {
          m_code.insert(m_code.end(), rec.length / 2, 0);
          std::memcpy(m_code.data() + m_lineStart.back(), rec.body, (rec.length / 2) * 2);
        }
        m_lineStart.push_back(static_cast<uint32_t>(m_code.size()));
        ++stored;
        break;
      default:
        break;  // section headers, "CONST_END", repeated header records and unknown tags
    }
  }
}

// Record 35: the value of the slot named by the record 34 before it.
int CMyMacro::ReadConstValue(const MacroConstSlot& slot, const char16_t* text) {
  const int32_t index = slot.slot;
  switch (slot.type & 0xFFFF) {
    case kMacroInt:
      if (index < 0 || index >= m_intCount) return -3502;
      m_ints[index] = plat::WToI(text);
      return 0;
    case kMacroDbl:
      if (index < 0 || index >= m_doubleCount) return -3503;
      m_doubles[index] = plat::WcsToD(text);
      return 0;
    case kMacroStr:
      if (index < 0 || index >= m_stringCount) return -3504;
      m_strings[index] = text;
      return 0;
    case kMacroDate:
      return -3505;
    default:
      return -3509;
  }
}
