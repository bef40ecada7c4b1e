// The book file: a tagged binary file ("KV", version 119) holding a book's printer set-ups, its
// book macro and, per sheet, its tab caption, view, display and print settings and cells.
#pragma once
#include <cstdint>
#include <string>

#include "book/book_info.h"

class CMyFile;
class CMyMainCore;

inline constexpr int32_t kBookFileVersion = 119;
inline constexpr const char16_t* kBookMagic = u"KV";

enum BookFileTag : uint16_t {
  kTagEnd = 0,
  kTagPrinterCount = 20,
  kTagDevMode = 21,
  kTagDevNames = 22,
  kTagPrinterEnd = 23,
  kTagMacroHeader = 25,
  kTagMacroLine = 26,
  kTagMacroEnd = 27,
  kTagTabCaption = 30,
  kTagSheetView = 35,
  kTagSheetDisplay = 36,
  kTagSheetPrint = 37,
  kTagCells = 50,
  kTagObjects = 51,
  kTagNext = 99,
};

// Record sizes and limits.
inline constexpr int32_t kSheetViewBytes = 368;
inline constexpr int32_t kSheetDisplayBytes = 40;
inline constexpr int32_t kSheetPrintBytes = 992;
inline constexpr int32_t kMacroHeaderBytes = 40;
inline constexpr int32_t kMaxRecordBytes = 1000000;
// Two unused items, then two per sheet, so that every sheet of a full book keeps its printer.
inline constexpr int32_t kMaxPrinterItems = 2 + 2 * kMaxBookSheets;
inline constexpr int32_t kMaxMacroLines = 10000;
inline constexpr int32_t kMaxMacroLineWrite = 1000;
inline constexpr int32_t kMaxMacroLineRead = 1100;
inline constexpr int32_t kMinDevModeBytes = 220;
inline constexpr int32_t kMinDevNamesBytes = 8;

// Reader codes of our own for files the checks above let through but that would give a book
// that cannot be shown: a sheet block without its view record, a file without a sheet.
inline constexpr int kReadNoSheetView = -3520;
inline constexpr int kReadNoSheet = -3521;
// A sheet block past the sheets a book holds: refused before its sheet is made, so a crafted
// file of thousands of blocks costs nothing.
inline constexpr int kReadTooManySheets = -3002;
// The cells part did not consume exactly the bytes its record header gives.
inline constexpr int kReadCellsLength = -5006;
// The objects part did not consume exactly the bytes its record header gives.
inline constexpr int kReadObjectsLength = -5106;

// True when a zero unit occurs among the first units UTF-16 units at data (unaligned bytes).
bool HasTerminator(const uint8_t* data, int units);

// Record payloads of one sheet (book_file_records.cpp).
void EncodeSheetView(const SheetInfo& info, uint8_t out[kSheetViewBytes]);
void EncodeSheetDisplay(const SheetInfo& info, uint8_t out[kSheetDisplayBytes]);
void EncodeSheetPrint(const SheetPrintSettings& print, uint8_t out[kSheetPrintBytes]);
// Reader side: 0, or the record's code; printerItems is the count record 20 announced and
// repair gets -3711 when the printer number had to be reset.
int DecodeSheetDisplay(const uint8_t* data, SheetInfo* info);
int CheckSheetPrint(const uint8_t* data, int printerItems, int* repair);
void DecodeSheetPrint(const uint8_t* data, int printerItems, SheetPrintSettings* print);

// Writes the book into an open file; 0, -1, or the negative result of the sheet part.
int WriteBookFile(CMyFile& file, CMyMainCore& core, int book);
// Checks every limit of the book (all sheets and its macro) before anything is written: 0, or -1
// after the message.
int CheckBookLimits(CMyMainCore& core, int book);
// The rows, row sizes and columns of every sheet only: the refusals the window gives before it
// asks for a name; the macro's limits end the writer itself, as a failed save.
int CheckSheetsLimits(CMyMainCore& core, int book);
// Saves the book to path so that the old file is replaced only by a complete new one: 0, or
// the negative result of the limits or the writer, or kSaveNotOpened after its message when the
// file could not be opened for the save (held by another writer, no temporary name, refused);
// the old file stays untouched on every failure.
constexpr int kSaveNotOpened = -100;
// The save was refused after its message: a picture the book holds could not be read, and a
// book written without it would lose it.
constexpr int kSavePictureUnreadable = -101;
int SaveBookFile(CMyMainCore& core, int book, const std::u16string& path);
