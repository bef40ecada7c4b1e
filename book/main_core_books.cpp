// The book table of the start form: creating, emptying and closing book records.
#include <cstring>
#include <new>
#include <string>

#include "core/db.h"
#include "core/global.h"
#include "core/line.h"
#include "core/paths.h"
#include "core/undo.h"
#include "book/main_core.h"
#include "objects/core/obj_list.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

#include "book/core_util.h"

using mainwin_core::SheetAt;
using mainwin_core::Warn;

namespace {
// Appends the decimal digits to the prefix: "Book" and 3 give "Book3".
std::u16string BookName(const char16_t* prefix, int number) {
  std::string digits = std::to_string(number);
  return std::u16string(prefix) + std::u16string(digits.begin(), digits.end());
}

}  // namespace

BookInfo* CMyMainCore::GetBook(int book) {
  // Closed records stay in the table, so book numbers never shift; a closed record reads as null
  // here.
  if (book < 0 || book >= int(m_books.size()) || m_books[size_t(book)].closed) return nullptr;
  return &m_books[size_t(book)];
}

int CMyMainCore::GetOpenBookCount() const {
  int n = 0;
  for (const BookInfo& b : m_books) n += b.closed ? 0 : 1;
  return n;
}

bool CMyMainCore::IsBookOpen(int book) const {
  return book >= 0 && book < int(m_books.size()) && !m_books[size_t(book)].closed;
}

bool CMyMainCore::IsFileNotOpen(const char16_t* path) const {
  if (!path || !path[0]) return true;
  for (const BookInfo& b : m_books) {
    // Closed books and books without a path are skipped, and paths compare case-insensitively for
    // ASCII letters.
    if (!b.closed && b.path[0] && plat::StrICmpAscii(b.path, path) == 0) return false;
  }
  return true;
}

int CMyMainCore::GetUniqueBookNumber(const char16_t* prefix, int first) const {
  int number = first;
  for (int tries = 0; tries < kBookNameTries; ++tries, ++number) {
    std::u16string name = BookName(prefix, number);
    bool taken = false;
    // Every record is compared, closed ones included, so a closed book's name stays taken.
    for (const BookInfo& b : m_books) {
      if (plat::StrICmpAscii(b.name, name) == 0) {
        taken = true;
        break;
      }
    }
    if (!taken) return number;
  }
  // After kBookNameTries failed tries, number is one past the last one tried, so this returns that
  // last one, for example 999 for a first of 1.
  return number - 1;
}

int CMyMainCore::CreateBook(const char16_t* path) {
  BookInfo record;
  std::u16string_view given = path ? std::u16string_view(path) : std::u16string_view();
  // The path is kept only when it is non-empty, at most kBookPathChars long and ends in the
  // extension kav in any case. The name is then the file part up to its first dot, cut to
  // kBookNameChars, so "Sales.v2.kav" gives "Sales".
  bool keepPath = !given.empty() && given.size() <= size_t(kBookPathChars) &&
                  plat::StrICmpAscii(GetExtPart(given), u"kav") == 0;
  int number = 0;
  if (keepPath) {
    std::u16string_view file = GetFileNamePart(given);
    file = file.substr(0, file.find(u'.'));
    if (file.size() > size_t(kBookNameChars)) file = file.substr(0, kBookNameChars);
    // Both zero-initialized buffers are longer than the longest copy, so both texts stay
    // terminated.
    std::memcpy(record.name, file.data(), file.size() * sizeof(char16_t));
    std::memcpy(record.path, given.data(), given.size() * sizeof(char16_t));
  } else {
    number = GetUniqueBookNumber(u"Book", m_lastBookNumber + 1);
    plat::StrCopy(record.name, kBookNameChars + 1, BookName(u"Book", number).c_str());
  }
  record.sheets = new (std::nothrow) CMyLine(kSheetListBlock);
  if (!record.sheets) {
    Warn(u"BOOK情報作成に失敗しました。");
    return -1;
  }
  record.undo = new (std::nothrow) CMyUndo();
  record.printers = new (std::nothrow) CMyLine(kPrinterListBlock);
  if (!record.undo || !record.printers) {
    delete record.sheets;
    delete record.undo;
    delete record.printers;
    Warn(u"プリンタ情報作成に失敗しました。");
    return -1;
  }
  if (m_global) record.undo->SetMaxSize(m_global->GetUndoSize());
  // Each failure path deletes every list allocated so far before its warning, because the lists
  // belong to the table only once the record is in it.
  try {
    m_books.push_back(record);
  } catch (...) {
    delete record.sheets;
    delete record.undo;
    delete record.printers;
    Warn(u"領域確保に失敗しました。");
    return -1;
  }
  // Only generated names advance the counter, and only once the record is in the table.
  if (!keepPath) m_lastBookNumber = number;
  return int(m_books.size()) - 1;
}

void CMyMainCore::InitSheetInfo(int index, const char16_t* name, SheetInfo* out) {
  *out = SheetInfo{};
  out->sheetIndex = index;
  if (name) plat::StrCopy(out->name, kSheetInfoNameUnits, name);
  out->zoom = kDefaultZoom;
  out->overflow = 1;
  out->bandColor = kDefaultBandColor;
  SheetPrintSettings& p = out->print;
  // Each margin is 1000, which is 10 mm in the print block's 1/100 mm unit. printerNo stays 0, the
  // default printer.
  for (int32_t& m : p.margins) m = 1000;
  p.headerHeight = 650;
  p.footerHeight = 650;
  p.repeatFirst = p.repeatLast = p.further44 = p.further48 = -1;
  p.font.lfHeight = 16;
  p.font.lfCharSet = 128;
  p.font.lfPitchAndFamily = 0x31;
  plat::StrCopy(p.font.lfFaceName, kFaceUnits, u"ＭＳ ゴシック");
}

int CMyMainCore::RemoveSheet(BookInfo* book, CMyLine* list, int position) {
  if (!list || position < 0 || position >= list->GetCount()) return 0;
  SheetInfo* info = SheetAt(list, position);
  if (!info) return 0;
  DeleteSheetDB(info->sheetIndex);
  if (info->objects) {
    // The sheet's picture copies go with it.
    info->objects->DeleteImageFiles();
    delete info->objects;
    info->objects = nullptr;
  }
  // Dropping printer setting n moves every other sheet above n down by one and deletes items 2n +
  // 1 and then 2n. The higher item goes first so that 2n still names the right item. For n = 2,
  // items 5 and 4 go, and a sheet that used setting 3 now uses 2.
  int n = info->print.printerNo;
  if (n > 0) {
    for (int i = 0; i < list->GetCount(); ++i) {
      SheetInfo* other = SheetAt(list, i);
      if (i != position && other && other->print.printerNo > n) --other->print.printerNo;
    }
    if (book && book->printers && 2 * n + 1 < book->printers->GetCount()) {
      book->printers->DeleteLine(2 * n + 1);
      book->printers->DeleteLine(2 * n);
    }
  }
  list->DeleteLine(position);
  // RemoveAllSheets relies on 0 meaning the list is empty or nothing was removed.
  return list->GetCount();
}

void CMyMainCore::RemoveAllSheets(BookInfo* book, CMyLine* list) {
  while (RemoveSheet(book, list, 0) != 0) {
  }
  // A list whose first item is not a sheet would stop the loop early; drop the rest.
  if (list) list->Clear();
}

int CMyMainCore::NewBook() {
  int book = CreateBook(nullptr);
  if (book < 0) return -1;
  int index = CreateSheetDB(nullptr);
  BookInfo* b = GetBook(book);
  if (index < 0) {
    // A book is never shown without a sheet.
    CloseBookRecord(book);
    return -1;
  }
  CMyDB* db = GetSheetDB(index);
  // The new sheet shares the book's undo history under its own index.
  db->SetUndo(int16_t(index), b->undo);
  SheetInfo info;
  InitSheetInfo(index, db->GetName(), &info);
  if (!b->sheets->SetLine(0, &info, sizeof info)) {
    DeleteSheetDB(index);
    CloseBookRecord(book);
    return -1;
  }
  return book;
}

int CMyMainCore::CloseBookRecord(int book) {
  BookInfo* b = GetBook(book);
  if (!b) return -1;
  // The record is marked closed first, so GetBook already refuses it while its sheets are removed
  // through b directly.
  b->closed = 1;
  if (b->sheets) {
    RemoveAllSheets(b, b->sheets);
    delete b->sheets;
    b->sheets = nullptr;
  }
  delete b->undo;
  b->undo = nullptr;
  delete b->printers;
  b->printers = nullptr;
  delete b->macroLines;
  b->macroLines = nullptr;
  b->macroOwnerId = 0;
  return 0;
}

int CMyMainCore::CloseBook(int book) {
  if (book < 0 || book >= int(m_books.size())) return -1;
  // Returns 0 even for a book that is already closed, since only the range is checked.
  CloseBookRecord(book);
  return 0;
}

CMyLine* CMyMainCore::GetBookMacroLines(int book) {
  BookInfo* b = GetBook(book);
  if (!b) return nullptr;
  // Created on first call. It stays null when the allocation fails, so a null result does not
  // always mean an out-of-range book.
  if (!b->macroLines) b->macroLines = new (std::nothrow) CMyLine(kMacroListBlock);
  return b->macroLines;
}

void CMyMainCore::CloseAll() {
  for (int i = 0; i < int(m_books.size()); ++i) CloseBookRecord(i);
  m_books.clear();
  // Sheet models still in the table after all books are closed are deleted by index before the
  // table is emptied.
  for (int i = 0; i < int(m_sheets.size()); ++i) DeleteSheetDB(i);
  m_sheets.clear();
  m_copySource = nullptr;
}
