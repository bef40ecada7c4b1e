// The comparison kinds of the find, filter and extraction tests, the bits of the fuzzy find, the
// special find conditions and the replace confirmation modes, and the one test that applies a
// MatchKind to a cell text.
#pragma once
#include <cstdint>

// How a text (a cell text) is compared with a pattern. 0-4 ignore the case of A-Z only, 5-9 are
// the same compares with case; 10 and 11 use the locale's text order; 12-16 compare numbers.
enum MatchKind : int32_t {
  kMatchEqualNoCase = 0,   // the field equals the pattern
  kMatchHeadNoCase = 1,    // the text starts with the pattern
  kMatchTailNoCase = 2,    // the field ends with the pattern
  kMatchContainNoCase = 3, // the pattern occurs in the field
  kMatchListNoCase = 4,    // the whole text equals one item of the comma-separated pattern
  kMatchEqual = 5,
  kMatchHead = 6,
  kMatchTail = 7,
  kMatchContain = 8,
  kMatchList = 9,
  kMatchSortAtOrAfter = 10,
  kMatchSortAtOrBefore = 11,
  kMatchNumEqual = 12,
  kMatchNumAtLeast = 13,
  kMatchNumAtMost = 14,
  kMatchNumGreater = 15,
  kMatchNumLess = 16,
};

// Bits of the fuzzy find (CMyGlobal::CompilePattern).
enum FindFoldFlags : int32_t {
  kFoldWidth = 0x01,   // half-width forms become full-width
  kFoldCase = 0x02,    // small letters become capitals
  kFoldKana = 0x04,    // hiragana, katakana, small, voiced: all the plain large katakana
  kFoldDash = 0x08,    // － and ― become ー
  kFoldSpaces = 0x10,  // blanks in the text are skipped
  kFoldIgnore = 0x20,  // the ignore characters are skipped
  kFoldZero1 = 0x40,   // zeros before a digit 1-9 are skipped
  kFoldZero2 = 0x80,   // the same; wins over kFoldZero1
};

// The special find conditions, tested instead of the find text when not 0.
enum FindSpecialKind : int32_t {
  kFindNormal = 0,
  kFindLength = 1,
  kFindNonDigit = 2,
  kFindLineBreak = 3,
  kFindNotHalfNumber = 4,
  kFindHalfNumber = 5,
  kFindHalfWidth = 6,
  kFindNotHalfWidth = 7,
  kFindEmpty = 8,
  kFindSurrogate = 9,
  kFindFuzzy = 20,
};

// How replacements are confirmed.
enum ReplaceConfirmMode : int32_t {
  kReplaceAtOnce = 0,
  kReplaceOnScreen = 1,
  kReplaceWithF1 = 2,
};

// Applies kind to text and pattern: 1 match, 0 not. negate inverts the result, except for the
// number kinds' refusal of an empty or non-numeric text (and, with kind11NeedsTexts as the find
// walk asks, kind 11's refusal of an empty text), which stays 0. Kinds outside 0..16 never match.
int MatchKindTest(const char16_t* text, const char16_t* pattern, int32_t kind, bool negate,
                  bool kind11NeedsTexts);
