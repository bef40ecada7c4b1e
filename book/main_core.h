// CMyMainCore: what the start form owns for the whole run, without any window: the table of all
// books opened during the run, the table of all sheet models (the sheet index used everywhere in
// the program), the names of new books and sheets, the book file reader, the command-line path
// and the internal copy source. The start form holds one and forwards its operations to it.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "book/book_info.h"

class CMyDB;
class CMyFile;
class CMyGlobal;
class CMyLine;

inline constexpr int kSlotCount = 5;
inline constexpr int kSheetNameBufferUnits = 70;
inline constexpr int kOpenPathChars = 256;
inline constexpr int kNameTries = 9999;  // sheet-name numbers stay below this
inline constexpr int kBookNameTries = 999;
inline constexpr int kSheetListBlock = 1000;
inline constexpr int kPrinterListBlock = 2048;
inline constexpr int kMacroListBlock = 2048;

class CMyMainCore {
 public:
  // The settings object is the start form's; it outlives this object.
  explicit CMyMainCore(CMyGlobal* global);
  ~CMyMainCore();
  CMyMainCore(const CMyMainCore&) = delete;
  CMyMainCore& operator=(const CMyMainCore&) = delete;

  // Measures the default font of new sheets (height and width of "i"); set by the form, which
  // has a device to measure on. Without it new sheets get their font from the grid view.
  using FontMeasure = std::function<bool(const FontDesc& font, int* height, int* width)>;
  void SetFontMeasure(FontMeasure measure) { m_measure = std::move(measure); }

  // ---- sheet table (main_core_sheets.cpp) ----
  // The sheet model, null outside the table or when deleted.
  CMyDB* GetSheetDB(int index) const;
  int GetSheetCount() const { return int(m_sheets.size()); }
  // Name from a source text without the characters names may not hold, suffixed "(number)".
  static void MakeSheetName(const char16_t* source, int number, int room, char16_t* out);
  // A name no live sheet has; the text lives in the name buffer until the next call.
  const char16_t* GetUniqueSheetName(const char16_t* source);
  // New sheet model; its index, or -1 after a message.
  int CreateSheetDB(const char16_t* sourceName);
  // Deletes the sheet model and empties its entry; nothing outside the table.
  void DeleteSheetDB(int index);

  // ---- book table (main_core_books.cpp) ----
  BookInfo* GetBook(int book);
  int GetBookCount() const { return int(m_books.size()); }
  int GetOpenBookCount() const;
  bool IsBookOpen(int book) const;
  // False when an open book has this path (without case; empty paths never match).
  bool IsFileNotOpen(const char16_t* path) const;
  int GetUniqueBookNumber(const char16_t* prefix, int first) const;
  // New book record; its number, or -1 after a message.
  int CreateBook(const char16_t* path);
  static void InitSheetInfo(int index, const char16_t* name, SheetInfo* out);
  // Removes the sheet at position; the remaining count (0 also when out of range).
  int RemoveSheet(BookInfo* book, CMyLine* list, int position);
  void RemoveAllSheets(BookInfo* book, CMyLine* list);
  // Empty book with one sheet; its number or -1.
  int NewBook();
  int CloseBookRecord(int book);
  int CloseBook(int book);
  // The book's macro lines, made empty on first use; null out of range.
  CMyLine* GetBookMacroLines(int book);

  // ---- opening (main_core_open.cpp) ----
  // Opens a book file into a new book; its number, or a negative code after the messages.
  int OpenBookFile(const char16_t* path);
  // Reads a book file into the book that CreateBook has just made (book_file_read.cpp).
  int ReadBookFile(CMyFile& file, int book);
  int GetRepairCode() const { return m_repairCode; }
  // Which book slot's window is to show: book, or for -1 the first open book shown in neither
  // slot 0 nor slot 1; -1 after a message.
  int ChooseBookForSlot(int slot, int book);
  // The command-line path: the last argument not "-D" before the first one over 256 characters.
  void TakeOpenPath(const std::vector<std::u16string>& arguments);
  const char16_t* GetOpenPath() const { return m_openPath.c_str(); }
  void ClearOpenPath() { m_openPath.clear(); }
  CMyDB* GetCopySource() const { return m_copySource; }
  void SetCopySource(CMyDB* db) { m_copySource = db; }
  CMyGlobal* Global() const { return m_global; }
  // Closes every book record and deletes every sheet model (the form's close).
  void CloseAll();

 private:
  void ApplyDefaultFont(CMyDB* db);

  CMyGlobal* m_global;
  FontMeasure m_measure;
  int m_serial = 0;
  char16_t m_nameBuffer[kSheetNameBufferUnits] = {};
  int m_repairCode = 0;
  std::vector<CMyDB*> m_sheets;
  CMyDB* m_copySource = nullptr;
  std::u16string m_openPath;
  // A deque keeps BookInfo pointers valid while the table grows.
  std::deque<BookInfo> m_books;
  int m_lastBookNumber = 0;
};
