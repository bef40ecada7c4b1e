// Names the compiler's .cpp files share: the code words of the compiled file and the limits of
// KavEd's loader that a compile must respect.
#pragma once
#include <cstdint>

namespace mc {

constexpr uint16_t kVoid = 0x0000;
constexpr uint16_t kInt = 0x1000;
constexpr uint16_t kDbl = 0x2000;
constexpr uint16_t kStr = 0x8000;
constexpr uint16_t kDate = 0x9000;
constexpr uint16_t kSheet = 0xA000;

constexpr uint16_t kOpEnd = 0x0000;
constexpr uint16_t kOpSet1 = 0x0021;
constexpr uint16_t kOpSet2 = 0x0022;
constexpr uint16_t kOpSet3 = 0x0023;
constexpr uint16_t kOpIf = 0x0030;
constexpr uint16_t kOpOr = 0x0040;
constexpr uint16_t kOpGoto = 0x0050;
constexpr uint16_t kOpCall = 0x0051;
constexpr uint16_t kOpLabel = 0x0060;
constexpr uint16_t kOpCalc = 0x0070;
constexpr uint16_t kOpFunc = 0x0080;
constexpr uint16_t kOpReturn = 0x00C0;

}  // namespace mc
