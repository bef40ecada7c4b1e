// CMyXml: writes a book, or one sheet of it, as an XML Spreadsheet 2003 file (UTF-8, CR LF) that
// spreadsheet programs open as a workbook: one worksheet per sheet with column widths, the visible
// rows with their heights and cell values, and one style per cell format of each sheet. Drawing
// objects are not written. One writer serves one export: Open, WriteHeader, WriteDefaultStyle,
// WriteSheetStyles for every sheet, CloseStyles, WriteSheet for every sheet, CloseWorkbook, Close.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/db_types.h"

class CMyDB;
class CMyFile;

class CMyXml {
 public:
  // More sheets than this are refused by Open.
  static constexpr int kMaxSheets = 100;
  // Number of the first style written.
  static constexpr int kFirstStyle = 10;

  CMyXml();
  virtual ~CMyXml();
  CMyXml(const CMyXml&) = delete;
  CMyXml& operator=(const CMyXml&) = delete;

  // ---- file (xml_export.cpp) ----
  // Creates the file for sheetCount sheets; the percents scale column widths and row heights
  // (kept between 50 and 150). 0, or -1 after a message.
  int Open(const std::u16string& path, int sheetCount, int widthPercent, int heightPercent);
  // Frees the style lists and closes the file: 0, or -1 when some text could not be written.
  int Close();
  // Pixels per inch of the screen, for the point sizes of fonts (96 until set).
  void SetScreenDpi(int dpi) { m_dpi = dpi > 0 ? dpi : 96; }

  // ---- workbook parts (xml_export.cpp) ----
  void WriteHeader();
  // Styles start tag and the style "Default" from the sheet's default font.
  void WriteDefaultStyle(CMyDB* db);
  // 0; -1 before a successful Open, -2 sheet number not below the sheet count, -3 no memory.
  int WriteSheetStyles(CMyDB* db, int sheet);
  void CloseStyles();
  // One Worksheet element: 0, -1 without an open file, -2 sheet number out of range.
  int WriteSheet(CMyDB* db, int sheet, const char16_t* name);
  void CloseWorkbook();

  // "rrggbb" in lower-case hex of a COLORREF (0x00BBGGRR).
  static std::u16string ColorText(int32_t color);
  // Text with the five characters XML reserves replaced, a line feed as "&#10;", and every unit
  // XML 1.0 forbids left out: CRs and the other control characters but TAB, U+FFFE, U+FFFF and
  // halves of surrogate pairs without their other half.
  static void AppendEscaped(std::u16string& out, std::u16string_view text);
  // The same text in UTF-8, as the workbook holds it, written in one pass from the UTF-16 units:
  // at most six bytes a unit go to out; the end of what was written.
  static char* EscapeUtf8(char* out, std::u16string_view text);

 private:
  struct StyleEntry {
    const CellFormat* format;  // into the sheet's format table
    int32_t wrap;
  };
  struct SheetStyles {
    std::vector<StyleEntry> list;
  };

  // ---- styles (xml_export_styles.cpp) ----
  void WriteStyle(const CellFormat& format, int wrap);
  int FindStyleId(const CellFormat* format, int wrap) const;
  int PointSize(const CellFont* font) const;
  // ---- sheets (xml_export_sheet.cpp) ----
  void WriteCell(const char16_t* text, const CellFormat& format);

  // ---- output (xml_export.cpp) ----
  // The workbook's bytes gather in one buffer that is handed to the file a megabyte at a time.
  void Put(std::u16string_view text);  // any text, in UTF-8
  void PutAscii(std::string_view text);
  void PutInt(int value);
  // Room for n more bytes at the buffer's end (null once a write failed), then the bytes written
  // into it.
  char* Room(size_t n);
  void Wrote(size_t n);
  void FlushOut();

  CMyDB* m_sheet = nullptr;
  std::unique_ptr<CMyFile> m_file;
  int m_sheetCount = 0;
  std::vector<SheetStyles> m_styles;
  int m_currentSheet = 0;
  int m_styleBase[kMaxSheets] = {};
  int m_styleCounter = kFirstStyle;
  double m_widthFactor = 1.0;
  double m_heightFactor = 1.0;
  int m_dpi = 96;
  bool m_writeFailed = false;
  std::u16string m_line;
  std::unique_ptr<char[]> m_out;
  size_t m_outUsed = 0;
  size_t m_outSize = 0;
  // The style of the cell written last: neighbouring cells mostly share their format.
  const CellFormat* m_lastFormat = nullptr;
  int m_lastWrap = 0;
  int m_lastStyle = 0;
};
