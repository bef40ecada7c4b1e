// Layout of the compiled macro file (".kmc"), the one thing that passes from KavMacro to KavEd:
// a file header ("KM", 100), records 10, 11, 12, 20, the constant section 30 (pairs 34/35, then
// 39), the code section 40 (one record 45 per code line) and the end record 0. The payload structs
// are stored as they are in little-endian order.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "payloads are stored in host order");

constexpr char16_t kMacroFileMagic[] = u"KM";
constexpr int32_t kMacroFileVersion = 100;
constexpr int32_t kMacroCodeVersion = 12;

enum MacroRecordId : uint16_t {
  kRecMacroEnd = 0,           // text "COMP_END": end of the code section and of the file
  kRecMacroCompileInfo = 10,  // MacroCompileInfo
  kRecMacroDescription = 11,  // text, at most 400 characters, CR LF allowed
  kRecMacroSourcePath = 12,   // text, at most 260 characters
  kRecMacroCountInfo = 20,    // MacroCountInfo
  kRecMacroConstSection = 30,
  kRecMacroConstSlot = 34,    // MacroConstSlot, followed by record 35
  kRecMacroConstValue = 35,   // the constant's value as text
  kRecMacroConstEnd = 39,     // text "CONST_END"
  kRecMacroCodeSection = 40,
  kRecMacroCodeLine = 45,     // the words of one MacroCodeLine
};

constexpr char16_t kMacroConstEndText[] = u"CONST_END";
constexpr char16_t kMacroEndText[] = u"COMP_END";

// Record 10.
struct MacroCompileInfo {
  int32_t version;        // kMacroCodeVersion
  int32_t errorFlag;      // 0, or -1 after a failed compile
  int32_t flags;          // bit 0 header flag 1, bit 1 header flag 2
  char16_t sourceTime[22];  // "yyyy/mm/dd hh:mm:ss", NUL, zero padding
};
static_assert(sizeof(MacroCompileInfo) == 56);
static_assert(offsetof(MacroCompileInfo, sourceTime) == 12);

// Record 20.
struct MacroCountInfo {
  int32_t lines;   // records 45
  int32_t ints;
  int32_t dbls;
  int32_t strs;
  int32_t dates;
  int32_t sheets;  // SHEET variables + 1: slot 0 is the sheet the macro runs on
  uint8_t zero[180];
};
static_assert(sizeof(MacroCountInfo) == 204);
static_assert(offsetof(MacroCountInfo, sheets) == 20);

// Record 34: the slot that the following record 35 fills.
struct MacroConstSlot {
  int32_t type;  // MacroTypeCode: INT, DBL or STR
  int32_t slot;
};
static_assert(sizeof(MacroConstSlot) == 8);

constexpr int32_t kMacroFlagHeader1 = 1;
constexpr int32_t kMacroFlagHeader2 = 2;

// What the interpreter's loader accepts.
constexpr int kMacroMaxLines = 10000;
constexpr int kMacroMaxInts = 1000;
constexpr int kMacroMaxDbls = 50;
constexpr int kMacroMaxStrs = 5000;
constexpr int kMacroMaxDates = 10;
constexpr int kMacroMaxSheets = 5;
constexpr int kMacroConstTextLimit = 100;     // a value text must be shorter than this
constexpr uint32_t kMacroMaxRecordBody = 1000000;
constexpr int kMacroMaxDescription = 400;
constexpr int kMacroMaxSourcePath = 260;
