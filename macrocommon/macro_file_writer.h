// Writes a compiled macro file (".kmc") from what the compiler holds: header, compile info,
// description, source path, counts, the constant section and the code section.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "macrocommon/macro_code.h"
#include "macrocommon/macro_file_format.h"

// One entry of the constant pool: the slot record and its initial value as text.
struct MacroConstant {
  MacroConstSlot slot;
  std::u16string value;
};

// Everything the file holds, borrowed from the compiler for the time of the write.
struct MacroFileContent {
  int32_t errorCode = 0;      // the compiler's error code; non-zero marks the file as failed
  bool headerFlag1 = false;
  bool headerFlag2 = true;
  std::u16string_view sourceTime;  // "yyyy/mm/dd hh:mm:ss"
  std::u16string_view description;
  std::u16string_view sourcePath;
  int32_t ints = 0, dbls = 0, strs = 0, dates = 0, sheets = 0;  // slot counts
  std::span<const MacroConstant> constants;
  std::span<const MacroCodeLine> code;
};

// 0 when written, else the failed step: -1 open, -2 header, -3 record 10, -4 record 11, -5 record
// 12, -20 record 20, -34/-35 a constant, -36 record 39, -39 length of section 30, -45 a code line,
// -46 record 0, -49 length of section 40, -15/-16 the finished file could not be put in place.
// A failed write leaves the old file as it was.
int WriteMacroFile(const std::u16string& path, const MacroFileContent& content);
