// Opening a book file into a new book, the command-line path and the choice of a slot's book.
#include <string>

#include "core/file.h"
#include "core/global.h"
#include "core/paths.h"
#include "book/main_core.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

#include "book/core_util.h"

using mainwin_core::SheetAt;
using mainwin_core::Warn;

namespace {
// Builds a message from head, the code in decimal and tail: head "(", code -1001 and tail ")" give
// "(-1001)". The digits and the minus sign are ASCII, so widening each byte to char16_t keeps
// them.
std::u16string WithCode(const char16_t* head, int code, const char16_t* tail) {
  std::string n = std::to_string(code);
  return std::u16string(head) + std::u16string(n.begin(), n.end()) + tail;
}
}  // namespace

// Returns the new book's index, or a negative result. Any failure after CreateBook closes the book
// again, and the file is closed on every path past its opening.
int CMyMainCore::OpenBookFile(const char16_t* path) {
  if (!IsFileNotOpen(path)) {
    Warn(u"既に開かれているファイルのため開くことは出来ません。");
    return -1;
  }
  CMyFile file;
  if (!path || file.Open(path, 0) != 0) {
    Warn(u"読込できないファイルです。");
    return -1;
  }
  int book = CreateBook(path);
  if (book < 0) return -1;
  // Cleared before the read so that only a repair code set while reading this file is reported
  // below.
  m_repairCode = 0;
  int result = ReadBookFile(file, book);
  if (result < 0) {
    // Only results below -1000 show their code to the user. Results from -1 to -1000 close the
    // book without this message.
    if (result < -1000) {
      plat::ShowMessage(WithCode(u"整合姓が合いません。(", result, u")"), plat::kCaptionStop,
                        plat::PromptIcon::Error);
    }
    CloseBook(book);
  }
  file.Close();
  if (result != 0) return result;
  if (m_repairCode != 0) {
    Warn(WithCode(u"一部、整合性が合いませんでしたが修正しました。(", m_repairCode, u")"));
  }
  std::u16string_view given(path);
  // Only a path with the extension "kav" (ASCII case ignored) that fits kBookPathChars is stored
  // as the book's path and added to the history. Other files open with the path CreateBook gave
  // the book.
  if (plat::StrICmpAscii(GetExtPart(given), u"kav") == 0 && given.size() <= size_t(kBookPathChars)) {
    BookInfo* b = GetBook(book);
    plat::StrCopy(b->path, kBookPathUnits, path);
    if (m_global) m_global->AddHistoryPath(path);
  }
  return book;
}

// A slot outside 0..kSlotCount-1 is refused. A book other than -1 is returned unchanged. For -1
// the first open book shown in neither form is picked: with books 0, 1 and 2 open and the forms
// showing 0 and 2, the result is 1.
int CMyMainCore::ChooseBookForSlot(int slot, int book) {
  if (slot < 0 || slot >= kSlotCount) {
    Warn(u"それ以上ブックを開くことはできません。");
    return -1;
  }
  if (book != -1) return book;
  // Without m_global both values are -1, so no open book is excluded.
  int shown0 = m_global ? m_global->GetFormBookNo(0) : -1;
  int shown1 = m_global ? m_global->GetFormBookNo(1) : -1;
  for (int i = 0; i < GetBookCount(); ++i) {
    if (IsBookOpen(i) && i != shown0 && i != shown1) return i;
  }
  Warn(u"未使用のブック番号がありません。");
  return -1;
}

// The last argument other than "-D" becomes the open path: {"a.kav", "-D", "b.kav"} gives "b.kav".
// The walk stops at the first argument longer than kOpenPathChars and keeps whatever was taken
// before it.
void CMyMainCore::TakeOpenPath(const std::vector<std::u16string>& arguments) {
  m_openPath.clear();
  for (const std::u16string& arg : arguments) {
    if (arg.size() > size_t(kOpenPathChars)) break;
    if (arg != u"-D") m_openPath = arg;
  }
}
