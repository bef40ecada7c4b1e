// Limits of a sheet and of its packed rows, in one place for every CMyDB file.
#pragma once
#include <cstdint>

// Sheet extent.
inline constexpr int kMaxColumns = 1000;   // columns 0..999
inline constexpr int kMaxRows = 500000;    // rows 0..499999
inline constexpr int kMaxFormats = 32700;  // format indexes up to 32699
inline constexpr int kMaxFonts = 250;
inline constexpr int kMaxSheetName = 64;   // characters, without the terminator

// Packed rows.
inline constexpr int kMaxRowBytes = 25000;       // a stored row, as the book file bounds it
inline constexpr int kMaxCellChars = 2000;       // UTF-16 text of one cell
inline constexpr int kMaxSingleByteChars = 99;   // single-byte text of one cell
inline constexpr int kEmptyRecordBytes = 4;      // a record this short or shorter is an empty row
inline constexpr int kEmptyCellBytes = 3;        // header and one zero byte
inline constexpr int kRecordHeaderBytes = 3;     // flags and row format
inline constexpr int kRowEndBytes = 2;           // int16 0 after the last cell
inline constexpr int kHeaderCopyBytes = 256;     // room for the record buffer's header copy
inline constexpr int kHeaderAttrLimit = 200;     // attributes are read up to this header byte
inline constexpr uint8_t kSingleByteLow = 20;    // bytes a single-byte text may hold
inline constexpr uint8_t kSingleByteHigh = 125;

// Record header flags.
inline constexpr uint8_t kRecordHidden = 0x01;      // hidden by the user
inline constexpr uint8_t kRecordExtracted = 0x02;   // hidden by an extraction
inline constexpr uint8_t kRecordHasAttrs = 0x80;    // row attributes follow the row format
inline constexpr uint16_t kCellUtf16 = 0x8000;      // cell header: the text is UTF-16LE
inline constexpr uint16_t kFormatIndexMask = 0x7FFF;

// Row attribute kinds.
inline constexpr int kRowAttrHeight = 1;  // the row's own height in pixels, 2-byte value

// Pool and buffer sizes.
inline constexpr int kRecordListBlock = 5000;
inline constexpr int kColumnListBlock = 2048;
inline constexpr int kFontListBlock = 500;
inline constexpr int kCellListBlock = 2048;
inline constexpr int kPackBufferBytes = 2500;
inline constexpr int kPackWorkingBytes = 2000;
inline constexpr int kPackSlack = 2000;
inline constexpr int kFormatInitialCapacity = 202;
inline constexpr int kFormatGrowth = 200;
inline constexpr int kConvertBufferChars = 125;  // each of a sheet's two conversion buffers
inline constexpr int kMessageChars = 125;         // the message text

// Cell texts.
inline constexpr int kMaxFormulaChars = 101;      // formula part shown by display mode 0
inline constexpr int kMaxThousandsValue = 13;     // a function value given separators

// Record definition and card link.
inline constexpr int kMaxRecordRows = 99;         // rows per record, field row, top row, copy
inline constexpr int kMaxExtraDigit = 9;
inline constexpr int kMaxCardListColumn = 998;
inline constexpr int kMaxFieldNameChars = 20;
inline constexpr int kMaxCardVisibleRounds = 500000;
inline constexpr int kMaxCardLinkSteps = 100;     // a book's sheets: the longest chain of card links

// Sheet defaults.
inline constexpr int kDefaultColumnWidth = 64;
inline constexpr int kMinColumnWidth = 30;
inline constexpr int kMaxColumnWidth = 300;
inline constexpr int kDefaultRowHeight = 16;
inline constexpr int kMinRowHeight = 10;
inline constexpr int kMaxRowHeight = 65535;  // a row's own height is stored in two bytes
// The default row height for a font: its height value + 2, at least kMinRowHeight. Worked out wide
// and capped, since a font read from a file can carry any height value.
inline int RowHeightForFont(int heightValue) {
  const long long height = static_cast<long long>(heightValue) + 2;
  return static_cast<int>(height < kMinRowHeight ? kMinRowHeight : height > kMaxRowHeight ? kMaxRowHeight : height);
}
inline constexpr int kDefaultFilterStartRow = 1;
inline constexpr const char16_t* kDefaultYearText = u"2000";
inline constexpr const char16_t* kDefaultFontFace = u"ＭＳ ゴシック";
inline constexpr int kDefaultFontHeight = 12;
inline constexpr uint8_t kDefaultFontCharSet = 128;  // Shift-JIS
inline constexpr uint8_t kDefaultFontPitch = 0x31;
inline constexpr int kDefaultFontHeightValue = 14;
inline constexpr int kDefaultFontWidthValue = 8;
