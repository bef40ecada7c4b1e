// The macro keywords that the macro registration tool keeps in "McKeyword.dat" (line n holds the
// keyword of kind n, a single blank standing for an empty keyword) and the ten macro run lists.
#pragma once
#include <cstdint>

// Line index of a keyword in "McKeyword.dat".
enum MacroKeywordKind : int32_t {
  kKeywordSheet = 0,     // sheet prefix
  kKeywordColumn = 1,    // column prefix
  kKeywordRow = 2,       // row prefix
  kKeywordSet = 3,       // SET prefix
  kKeywordCopy = 4,      // COPY prefix
  kKeywordBookPath = 5,  // path of the book whose macro runs (never from the file)
  kKeywordBookName = 6,  // file name of that book (never from the file)
  kKeywordLineBreak = 7, // line-break marker
};

// The keyword file, in the program folder; KavEd only reads it.
inline constexpr const char16_t* kMacroKeywordFile = u"McKeyword.dat";

// Built-in value of a keyword whose line is empty or missing; null for kinds without one.
const char16_t* MacroKeywordBuiltIn(int32_t kind);

// A macro run list: its list file in the program folder and its position among the run lists.
enum MacroListSlot : int32_t { kMacroListSlotCount = 10 };
