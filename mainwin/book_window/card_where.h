// One condition of the extraction into a new sheet, and what a book window remembers of the last
// extraction. In memory only.
#pragma once
#include <cstdint>
#include <string>

inline constexpr int kCardWhereMax = 5;
inline constexpr int kCardWhereNameUnits = 28;
inline constexpr int kCardWhereTextUnits = 53;
inline constexpr int kCardWhereTextChars = 50;
inline constexpr int kPrevSheetNameUnits = 63;

struct CardWhere {
  char16_t fieldName[kCardWhereNameUnits];  // the chosen field item's text
  int32_t column;
  int32_t kind;  // MatchKind
  uint8_t negate;
  char16_t text[kCardWhereTextUnits];
  int32_t rowOffset;       // by column: the row in the record; by field name: the record offset
  int32_t fieldRowOffset;  // by field name: the row of the name below the field-name row
};

struct ExtractMemory {
  uint8_t showPrevious = 0;
  uint8_t byName = 0;
  std::u16string sheetName;  // empty before the first extraction
  int count = 0;
  CardWhere conditions[kCardWhereMax] = {};
};
