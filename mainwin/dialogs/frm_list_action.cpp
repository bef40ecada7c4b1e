// Action mode of the list dialog: the chosen item is carried out in the owning book window. The
// keywords (from the keyword file) say what: go to a sheet, to a column and row, set the cursor
// cell's text, copy a text; a line-break marker becomes CR LF first.

#include "core/db_limits.h"
#include "core/global.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/dialogs/frm_list.h"
#include "mainwin/start/frm_main.h"
#include "platform/base/clipboard.h"
#include "platform/base/text.h"

namespace {

// Keyword kinds of the keyword file this dialog reads.
enum { kKeySheet = 0, kKeyColumn = 1, kKeyRow = 2, kKeySet = 3, kKeyCopy = 4, kKeyLineBreak = 7 };

// The place a column or row keyword names: its decimal number (after leading white space) less 1,
// or -1 when the value is no number or lies outside the sheet (1 to count).
int PlaceOfValue(const std::u16string& text, size_t from, int count) {
  size_t i = from;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\r' || text[i] == u'\n')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  long long n = 0;
  bool digit = false;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    digit = true;
    if (n <= count) n = n * 10 + (text[i] - u'0');
  }
  if (!digit || negative || n < 1 || n > count) return -1;
  return static_cast<int>(n) - 1;
}

}  // namespace

void TfrmList::RunAction(const std::u16string& chosen) {
  auto* book = qobject_cast<TfrmData*>(parentWidget());
  CMyGlobal* global = book && book->MainForm() ? book->MainForm()->Global() : nullptr;
  if (!book || !global) return;
  auto keyword = [&](int kind) { return std::u16string(plat::View(global->GetMacroKeyword(kind, 0))); };
  // Where the keyword's value begins, or npos when the item lacks it.
  auto find = [](const std::u16string& item, const std::u16string& key) -> size_t {
    const int at = CMyGlobal::FindText(0, item.c_str(), key.c_str());
    return at < 0 ? std::u16string::npos : static_cast<size_t>(at) + key.size();
  };

  std::u16string item = chosen;
  int actions = 0;
  // A place outside the sheet would put the cursor where no typed text can go: such an item is
  // refused before anything of it is done.
  const size_t col = find(item, keyword(kKeyColumn));
  const size_t row = find(item, keyword(kKeyRow));
  const int colPlace = col == std::u16string::npos ? 0 : PlaceOfValue(item, col, kMaxColumns);
  const int rowPlace = row == std::u16string::npos ? 0 : PlaceOfValue(item, row, kMaxRows);
  if (colPlace < 0 || rowPlace < 0) {
    Warn(colPlace < 0 ? u"不正な列です。" : u"不正な行です。");
    return;
  }
  if (const size_t v = find(item, keyword(kKeySheet)); v != std::u16string::npos) {
    std::u16string name;
    if (v < item.size() && item[v] == u'"') {
      const size_t end = item.find(u'"', v + 1);
      name = item.substr(v + 1, end == std::u16string::npos ? std::u16string::npos : end - v - 1);
    } else {
      const size_t end = item.find(u' ', v);
      name = item.substr(v, end == std::u16string::npos ? std::u16string::npos : end - v);
    }
    if (name.empty() || name.size() >= 60) {
      Warn(u"不正なシート名です。");
      return;
    }
    if (!book->SelectSheetByName(name)) {
      Warn(u"シート移動に失敗しました。");
      return;
    }
    ++actions;
  }
  if (col != std::u16string::npos || row != std::u16string::npos) {
    book->MoveCursor(colPlace, rowPlace);
    ++actions;
  }
  const std::u16string marker = keyword(kKeyLineBreak);
  if (find(item, marker) != std::u16string::npos) {
    if (item.size() <= 260) {
      char16_t buffer[261] = {};
      CMyGlobal::ReplaceAll(item.c_str(), marker.c_str(), u"\r\n", buffer, 260, 1);
      item = buffer;
    } else {
      Warn(u"データが長いため一部機能に制限があります。");
    }
  }
  if (const size_t v = find(item, keyword(kKeySet)); v != std::u16string::npos) {
    book->SetCursorCellText(item.substr(v).c_str());
    ++actions;
  }
  if (const size_t v = find(item, keyword(kKeyCopy)); v != std::u16string::npos) {
    plat::CurrentClipboard().SetText(std::u16string_view(item).substr(v));
    ++actions;
  }
  if (actions == 0) Warn(u"処理はありません。");
}
