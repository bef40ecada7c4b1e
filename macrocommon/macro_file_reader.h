// Reading a compiled macro file record by record. The interpreter's loader uses every step; the
// run dialog and the registration window read only the header, record 10 and the two texts.
// Every length read from the file is checked before anything is allocated for it.
#pragma once
#include <cstdint>
#include <string>

#include "macrocommon/macro_file_format.h"

class CMyFile;

// The FileHeader: 0, or -1 with the message for a short file or a magic other than "KM".
// The version after the magic is not checked.
int ReadMacroFileHeader(CMyFile& f, std::u16string* message);
// Record 10: 0, or -10 when the next record is not record 10 of 56 bytes.
int ReadMacroCompileInfo(CMyFile& f, MacroCompileInfo* info);
// 0 for a file that may run; -2 with the message for another code version or a failed compile.
int CheckMacroCompileInfo(const MacroCompileInfo& info, std::u16string* message);
// Record 11 (at most 400 characters, CR LF pairs allowed): 0, or -11.
int ReadMacroDescription(CMyFile& f, std::u16string* text);
// Record 12 (at most 260 characters, no control characters): 0, or -13.
int ReadMacroSourcePath(CMyFile& f, std::u16string* text);

// One record of the body. Section headers (30, 40) have no body of their own.
struct MacroRecord {
  uint16_t tag = 0;
  uint32_t length = 0;
  const uint8_t* body = nullptr;  // in the file's block buffer, valid until the next read
};
// 0, or -10 for a header cut short, -11 for a body above 1,000,000 bytes, -1 with the message when
// the body cannot be read in full.
int ReadMacroRecord(CMyFile& f, MacroRecord* record, std::u16string* message);
