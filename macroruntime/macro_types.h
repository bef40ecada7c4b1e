// Value types the interpreter shares with its built-ins and with the book window that starts it.
#pragma once
#include <cstdint>

class CMyDB;

// The value of a date variable; year 0 marks an empty date.
struct MacroDate {
  uint16_t year = 0;
  uint16_t month = 0;
  uint16_t day = 0;
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
};

// One sheet of the book as the interpreter sees it, filled by the book window before the run.
// Sheet and name are borrowed from the book.
struct MacroSheetEntry {
  CMyDB* sheet = nullptr;
  const char16_t* name = nullptr;
  int32_t frozenRowEnd = 0;
  int32_t frozenColEnd = 0;
  int32_t cursorCol = 0;
  int32_t cursorRow = 0;
  int32_t selLeft = 0;
  int32_t selRight = 0;
  int32_t selTop = 0;
  int32_t selBottom = 0;
};

// How a run ended.
enum MacroQuitKind : int32_t {
  kQuitEndOfCode = 0,
  kQuitQuit = 1,
  kQuitMsg = 2,
  kQuitMsgErr = 3,
  kQuitMacro = 4,
  kQuitList = 5,
};
