// Result texts that a function cell shows instead of a value, and the limits of function cells.
#pragma once

namespace functext {
inline constexpr const char16_t* kError = u"#ERR#";
inline constexpr const char16_t* kErrorOver = u"#ERR OVER#";
inline constexpr const char16_t* kDivZero = u"#DIV ZERO#";
inline constexpr const char* kBadParam = "#ERR(PARA:%d)#";
inline constexpr const char16_t* kOver = u"#OVER#";
inline constexpr const char16_t* kNoFunc = u"#NOFUNC#";
}  // namespace functext

namespace funclimit {
// Items (header included) that the evaluation looks at: 11 bytes hold the shortest "=C:SUM(",
// 519 the longest formula with its TAB and a full UNION result.
inline constexpr int kMinItemBytes = 11;
inline constexpr int kMaxItemBytes = 519;
// Characters of a formula part; a longer one is cut after kFormulaCut characters.
inline constexpr int kMaxFormula = 100;
inline constexpr int kFormulaCut = 101;
// A UNION result with its formula and TAB stays within this many characters.
inline constexpr int kMaxUnion = 250;
inline constexpr int kMaxUnionSeparator = 5;
// Default decimals of SUM and CALC, and of TIME.
inline constexpr int kSumDecimals = 3;
inline constexpr int kTimeDecimals = 2;
// Last row of an "=R:" range without its second argument.
inline constexpr int kOpenRangeLastRow = 500000;
// Smallest pool block of the "=R:" list.
inline constexpr int kRFuncListBlock = 2048;
}  // namespace funclimit
