// Prints every non-empty cell of a book file, one a line: sheet number, column and row (from 1)
// and the text in UTF-8, tab-separated, line breaks shown as "\n". The smoke test reads what the
// running program saved with it. Exit code 0, or 1 when the book does not open.
#include <cstdio>
#include <string>

#include "core/db.h"
#include "core/global.h"
#include "core/line.h"
#include "book/book_info.h"
#include "book/core_util.h"
#include "book/main_core.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s BOOK.kav\n", argv[0]);
    return 2;
  }
  // Messages of the reader are answered and printed, never shown.
  plat::ScriptedPrompt prompt;
  CMyGlobal global;
  CMyMainCore core(&global);
  const int book = core.OpenBookFile(plat::FromUtf8(argv[1]).c_str());
  for (const plat::PromptRequest& r : prompt.Requests()) std::fprintf(stderr, "%s\n", plat::ToUtf8(r.text).c_str());
  if (book < 0) return 1;
  BookInfo* info = core.GetBook(book);
  for (int s = 0; info->sheets && s < info->sheets->GetCount(); ++s) {
    const SheetInfo* sheet = mainwin_core::SheetAt(info->sheets, s);
    CMyDB* db = sheet ? core.GetSheetDB(sheet->sheetIndex) : nullptr;
    if (!db) continue;
    for (int r = 0; r < db->GetRowCount(); ++r) {
      for (int c = 0; c < db->GetUsedColumnCount(); ++c) {
        if (!db->BeginRead(c, r, 0)) continue;
        const char16_t* text = db->ReadText();
        if (!text || !text[0]) continue;
        std::string out = plat::ToUtf8(text);
        for (size_t at = out.find("\r\n"); at != std::string::npos; at = out.find("\r\n", at)) out.replace(at, 2, "\\n");
        std::printf("%d\t%d\t%d\t%s\n", s + 1, c + 1, r + 1, out.c_str());
      }
    }
  }
  return 0;
}
