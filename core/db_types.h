// Value types of a sheet: the shared cell format, the font entry, the column entry and the
// selection and display kinds. The three layouts are kept byte for byte as the book file holds
// them, so each is trivially copyable with its size and offsets checked here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/base/font_desc.h"

// Display type of a CellFormat; 21, 30 and 52 also normalise typed input.
enum DisplayType : uint8_t {
  kDisplayStandard = 0,
  kDisplayFixedDecimals = 21,  // number with 0..5 fixed decimals
  kDisplayDate = 30,
  kDisplayTime = 52,
};

// What the sheet's selection covers.
enum DBSelKind : int {
  kSelCell = 0,      // no block, or a block of one cell
  kSelRows = 1,      // whole rows
  kSelColumns = 2,   // whole columns
  kSelSheet = 3,     // whole sheet
  kSelBlock = 9,     // block of cells
};

// One entry of the sheet's format table; equal formats are found by comparing all 20 bytes.
struct CellFormat {
  uint8_t align;        // bits 0-1 horizontal (0 auto, 1 left, 2 right, 3 centre), bits 2-3 vertical
  uint8_t displayType;  // DisplayType
  uint8_t displayParam; // decimals 0..5 for display type 21
  uint8_t colorFlags;   // bit 0 own text colour, bit 1 own back colour
  int32_t textColor;    // 0x00BBGGRR
  int32_t backColor;    // 0x00BBGGRR, white in a blank entry
  uint8_t font;         // index into the font list
  uint8_t border[4];    // left, top, right, bottom (0 none)
  uint8_t flags2;       // bit 0 thousands separators
  uint8_t kept;         // kept with the format and written to the book file
  uint8_t zero;
};
static_assert(sizeof(CellFormat) == 20);
static_assert(std::is_trivially_copyable_v<CellFormat>);
static_assert(offsetof(CellFormat, textColor) == 4 && offsetof(CellFormat, backColor) == 8);
static_assert(offsetof(CellFormat, font) == 12 && offsetof(CellFormat, border) == 13);
static_assert(offsetof(CellFormat, flags2) == 17 && offsetof(CellFormat, kept) == 18);

inline constexpr uint8_t kFormatOwnTextColor = 0x01;
inline constexpr uint8_t kFormatOwnBackColor = 0x02;
inline constexpr uint8_t kFormatThousands = 0x01;

// A blank format entry: all zero but a white back colour.
inline constexpr CellFormat kBlankFormat = {0, 0, 0, 0, 0, 0xFFFFFF, 0, {0, 0, 0, 0}, 0, 0, 0};

// The font description block (92 bytes, face name in UTF-16); one layout for the whole program.
using FontDesc = plat::LogFontW;

// One entry of the sheet's font list.
struct CellFont {
  FontDesc desc;
  int32_t heightValue;  // the row height the font needs is this + 2
  int32_t widthValue;
};
static_assert(sizeof(CellFont) == 100);
static_assert(std::is_trivially_copyable_v<CellFont>);
static_assert(offsetof(CellFont, heightValue) == 92 && offsetof(CellFont, widthValue) == 96);

// One column entry.
struct ColumnInfo {
  int16_t format;     // format index, 1 when made by default
  uint8_t reserved[2];
  int32_t width;      // pixels
};
static_assert(sizeof(ColumnInfo) == 8);
static_assert(std::is_trivially_copyable_v<ColumnInfo>);
static_assert(offsetof(ColumnInfo, width) == 4);

// The display attributes of one cell as the read cursor reports them.
struct CellAttr {
  uint8_t hAlign;       // 0..3
  uint8_t vAlign;       // format byte 0 & 0x0C
  uint8_t displayType;
  uint8_t decimals;     // display type 21 only, else 0
  uint8_t colorFlags;
  int32_t textColor;
  int32_t backColor;
};
