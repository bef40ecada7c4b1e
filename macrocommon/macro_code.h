// The compiled code of a macro: operand words, opcode words and the function-block layout that
// KavMacro's compiler emits and KavEd's interpreter executes. These values are stored in compiled
// macro files, so they never change.
#pragma once
#include <cstdint>
#include <vector>

// Value type in bits 12..15 of an operand word (and of a CALC opcode word).
enum MacroTypeCode : uint16_t {
  kMacroVoid = 0x0000,   // function results only
  kMacroInt = 0x1000,
  kMacroDbl = 0x2000,
  kMacroStr = 0x8000,
  kMacroDate = 0x9000,
  kMacroSheet = 0xA000,
};

// One operand word: type in bits 12..15, slot within that type in bits 0..11. 0 = no operand.
using MacroOperand = uint16_t;
constexpr uint16_t kMacroTypeMask = 0xF000;
constexpr uint16_t kMacroSlotMask = 0x0FFF;
constexpr uint16_t OperandType(MacroOperand w) { return w & kMacroTypeMask; }
constexpr int OperandSlot(MacroOperand w) { return w & kMacroSlotMask; }
constexpr MacroOperand MakeOperand(uint16_t type, int slot) {
  return static_cast<MacroOperand>(type | (slot & kMacroSlotMask));
}

// Opcode in bits 4..11 of the opcode word; readers mask with kMacroOpcodeMask.
enum MacroOpcode : uint16_t {
  kOpEnd = 0x0000,
  kOpSys = 0x0010,     // reserved, never emitted
  kOpSet = 0x0020,     // sub-kind 1 variable, 2 get built-in, 3 set built-in
  kOpIf = 0x0030,      // also the "and" connector of further comparisons
  kOpIfOr = 0x0040,    // the "or" connector
  kOpGoto = 0x0050,    // sub-kind 0 GOTO, 1 CALL
  kOpLabel = 0x0060,
  kOpCalc = 0x0070,
  kOpFunc = 0x0080,
  kOpReturn = 0x00C0,
};
constexpr uint16_t kMacroOpcodeMask = 0x0FF0;
constexpr uint16_t kMacroSubKindMask = 0x000F;
// An opcode word from its parts: the opcode (or IF connector), the sub-kind (comparison, calc
// operator or SET kind) and, for CALC only, the type of the left operand.
constexpr uint16_t MakeOpWord(uint16_t opcode, uint16_t subKind = 0, uint16_t type = 0) {
  return static_cast<uint16_t>(opcode | subKind | type);
}
constexpr uint16_t OpcodeOf(uint16_t word) { return word & kMacroOpcodeMask; }
constexpr uint16_t SubKindOf(uint16_t word) { return word & kMacroSubKindMask; }

// Complete opcode words of the fixed line kinds.
constexpr uint16_t kOpWordEnd = 0x0000;
constexpr uint16_t kOpWordSetVar = 0x0021;
constexpr uint16_t kOpWordSetGet = 0x0022;
constexpr uint16_t kOpWordSetPut = 0x0023;
constexpr uint16_t kOpWordGoto = 0x0050;
constexpr uint16_t kOpWordCall = 0x0051;
constexpr uint16_t kOpWordLabel = 0x0060;
constexpr uint16_t kOpWordFunc = 0x0080;
constexpr uint16_t kOpWordReturn = 0x00C0;

constexpr uint16_t kMacroFirstLabel = 0x8000;  // label numbers start here for every compile
constexpr int kMacroMaxIfConnectors = 4;       // at most 5 comparisons in one IF line

// Comparison in bits 0..3 of each IF and connector word.
enum MacroCompareCode : uint16_t {
  kCmpEq = 1,  // = or ==
  kCmpLe = 2,  // <=
  kCmpGe = 3,  // >=
  kCmpLt = 4,  // <
  kCmpGt = 5,  // >
  kCmpNe = 9,  // <> or !=
};

// Operator in bits 0..3 of a CALC word; its bits 12..15 hold the type of the left operand.
enum MacroCalcCode : uint16_t {
  kCalcAdd = 1,
  kCalcSub = 2,
  kCalcMul = 3,
  kCalcDiv = 4,
  kCalcMod = 5,
};

// A built-in call inside SET /2, SET /3 and FUNC lines: [function id][sheet slot x 100 + argument
// count][one operand per argument]. Sheet slot 0 means the sheet the macro runs on.
struct MacroFuncBlock {
  uint16_t funcId;
  uint16_t sheetAndCount;
  constexpr int SheetSlot() const { return sheetAndCount / 100; }
  constexpr int ArgCount() const { return sheetAndCount % 100; }
  constexpr int WordCount() const { return 2 + ArgCount(); }  // words the block takes in a line
  static constexpr uint16_t Pack(int sheetSlot, int argCount) {
    return static_cast<uint16_t>(sheetSlot * 100 + argCount);
  }
};
static_assert(sizeof(MacroFuncBlock) == 4);

// One compiled statement as the compiler keeps it: the block depth (shown by the compiled-code
// view only) and its words, the source line number first, then the opcode word and operands.
// A file stores the words alone.
struct MacroCodeLine {
  int32_t depth = 0;
  std::vector<uint16_t> words;
};
