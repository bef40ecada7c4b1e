// The records the start form keeps for every open book and every sheet of a book. SheetInfo and
// SheetPrintSettings are items of CMyLine lists, so they stay trivially copyable.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/db_types.h"

class CMyLine;
class CMyUndo;
class CMyObjList;

inline constexpr int kBookNameChars = 60;     // a book name, without the terminator
inline constexpr int kBookPathUnits = 262;    // path buffer of a book
inline constexpr int kBookPathChars = 259;    // characters of it that are used
inline constexpr int kSheetInfoNameUnits = 62;
inline constexpr int kMaxBookSheets = 100;     // sheets a book holds
inline constexpr int kViewInts = 19;
inline constexpr int kPrintTextUnits = 52;
inline constexpr int kPrintTextChars = 50;  // characters a header or footer text holds
inline constexpr int kFaceUnits = 32;
inline constexpr int32_t kDefaultBandColor = 0xF0FFF0;
inline constexpr int kDefaultZoom = 100;
inline constexpr int kMinZoom = 50;
inline constexpr int kMaxZoom = 250;

// Indexes of the view ints of a SheetInfo.
enum ViewInt {
  kViewCursorColumn = 0,
  kViewCursorRow,
  kViewRowsScrolled,
  kViewFirstColumn,
  kViewFrozenColumnStart,
  kViewFrozenColumnEnd,
  kViewFrozenRowStart,
  kViewFrozenRowEnd,
  kViewRowHeaderWidth,
  kViewFrozenWidth,
  kViewFrozenHeight,
  kViewSelState,
  kViewSelKind,
  kViewAnchorColumn,
  kViewAnchorRow,
  kViewEndColumn,
  kViewEndRow,
  kViewExtentColumns,
  kViewExtentRows,
};

// The print block of a sheet; its byte layout is also the book file's sheet print record.
struct SheetPrintSettings {
  int32_t printerNo;  // 0 the default printer, n the items 2n and 2n + 1 of the printer list
  int32_t value4;     // 0..2
  int32_t margins[4];  // left, top, right, bottom in 1/100 mm
  int32_t headerHeight;
  int32_t footerHeight;
  int32_t scale;  // percent, 0 = 100
  int32_t repeatFirst;
  int32_t repeatLast;
  int32_t further44;
  int32_t further48;
  FontDesc font;
  int32_t headerOn;
  char16_t header[3][kPrintTextUnits];
  int32_t footerOn;
  char16_t footer[3][kPrintTextUnits];
  int32_t further776;
  int32_t further780;
  char16_t texts[2][kPrintTextUnits];
};
static_assert(sizeof(SheetPrintSettings) == 992);
static_assert(offsetof(SheetPrintSettings, font) == 52 && offsetof(SheetPrintSettings, headerOn) == 144);
static_assert(offsetof(SheetPrintSettings, header) == 148 && offsetof(SheetPrintSettings, footerOn) == 460);
static_assert(offsetof(SheetPrintSettings, footer) == 464 && offsetof(SheetPrintSettings, further776) == 776);
static_assert(offsetof(SheetPrintSettings, texts) == 784);

// One sheet of a book: an item of the book's sheet list.
struct SheetInfo {
  int32_t sheetIndex;  // index of the sheet's CMyDB in the sheet table
  char16_t name[kSheetInfoNameUnits];
  int32_t view[kViewInts];
  int32_t zoom;
  uint8_t overflow;
  int32_t gridKind;
  int32_t deleteLock;
  int32_t tabColor;
  int32_t cursorLine;
  int32_t bandRows;
  int32_t bandStartRow;
  int32_t bandStartColumn;
  int32_t bandColor;
  int32_t dataEndLine;
  SheetPrintSettings print;
  CMyObjList* objects;  // drawing objects; null until the first object
};
static_assert(std::is_trivially_copyable_v<SheetInfo>);

// One book opened during the run; closed records stay in the table.
struct BookInfo {
  uint8_t closed = 0;
  char16_t name[kBookNameChars + 1] = {};
  int32_t currentTab = 0;
  CMyLine* sheets = nullptr;    // SheetInfo items in tab order
  CMyUndo* undo = nullptr;      // shared by the book's sheets
  CMyLine* printers = nullptr;  // DEVMODE and DEVNAMES blocks in pairs
  CMyLine* macroLines = nullptr;  // null when the book has no book macro
  int32_t macroOwnerId = 0;
  uint8_t modified = 0;
  int32_t fileVersion = 0;
  char16_t path[kBookPathUnits] = {};
  int32_t backTab = 0;
};
