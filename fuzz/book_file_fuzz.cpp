// A book file from outside: opened, every cell read and recalculated, saved and opened again; the
// second open must give the very sheets the first one held (what a save writes, it must read).
#include "core/global.h"
#include "book/book_file.h"
#include "book/book_info.h"
#include "book/main_core.h"
#include "sheet_bytes.h"

namespace {

std::vector<std::string> SheetsOf(CMyMainCore& core, int book) {
  std::vector<std::string> out;
  BookInfo* b = core.GetBook(book);
  for (int i = 0; b && b->sheets && i < b->sheets->GetCount(); ++i) {
    const auto* info = reinterpret_cast<const SheetInfo*>(b->sheets->GetData(i));
    if (!info) fuzz::Fail("sheet list entry missing");
    CMyDB* db = core.GetSheetDB(info->sheetIndex);
    if (!db) fuzz::Fail("sheet list names no model");
    out.push_back(fuzz::SheetBytes(*db));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string path = fuzz::WriteInput(u"in.kav", data, size);
  CMyGlobal global;
  CMyMainCore core(&global);
  const int book = core.OpenBookFile(path.c_str());
  if (book < 0) return 0;
  BookInfo* b = core.GetBook(book);
  for (int i = 0; b && b->sheets && i < b->sheets->GetCount(); ++i) {
    const auto* info = reinterpret_cast<const SheetInfo*>(b->sheets->GetData(i));
    if (CMyDB* db = info ? core.GetSheetDB(info->sheetIndex) : nullptr) {
      fuzz::ReadEveryCell(*db);
      db->RecalcAll();
    }
  }
  const std::vector<std::string> before = SheetsOf(core, book);
  const std::u16string saved = fuzz::PathOf(u"saved.kav");
  if (SaveBookFile(core, book, saved) != 0) return 0;  // a limit the save checks before writing
  core.CloseBook(book);
  const int again = core.OpenBookFile(saved.c_str());
  if (again < 0) fuzz::Fail("a book the program saved does not open again");
  if (SheetsOf(core, again) != before) fuzz::Fail("reopened sheets differ from the saved ones");
  core.CloseAll();
  return 0;
}
