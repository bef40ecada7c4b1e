// Comparison items, pattern checks, list texts and keyword histories of the filter and
// extraction dialogs.
#include "mainwin/dialogs/match_items.h"

#include <QComboBox>

#include "core/match.h"
#include "core/paths.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/ui/qstring_text.h"

namespace match_items {
namespace {

// The array index is the item number used by KindFromItem, ItemFromKind and CheckNumericPattern.
const char16_t* const kItems[kItemCount] = {
    u"完全に一致する",   u"先頭文字が一致",     u"最後の文字が一致",   u"一致する文字がある",
    u"いずれか（カンマ区切）", u"文字列： 以上（≧）", u"文字列： 以下（≦）", u"数値： 一致（＝）",
    u"数値： 以上（≧）", u"数値： 以下（≦）",   u"数値： 超過（＞）",   u"数値： 未満（＜）",
};
constexpr int kFirstNumericItem = 7;
constexpr int kFirstOrderItem = 5;  // items from here map to kind item + 5 whatever the case box
constexpr int kCaseKinds = 5;       // kinds 5-9 are kinds 0-4 with case
constexpr size_t kNumericPatternMax = 15;

}  // namespace

// An out-of-range item gives an empty caption.
const char16_t* ItemCaption(int item) { return item >= 0 && item < kItemCount ? kItems[item] : u""; }

void FillItems(QComboBox* box) {
  for (const char16_t* item : kItems) box->addItem(plat::ToQString(item));
}

// Text items 0-4 keep their number without the case box and add 5 with it; items 5-11 always add
// 5. Example: item 2 with the case box gives kind 7, and item 8 gives 13.
int32_t KindFromItem(int item, bool caseBox) {
  if (item >= kFirstOrderItem || caseBox) return item + kCaseKinds;
  return item;
}

// The case box is on only for kinds from 5 up to, but not including, kMatchSortAtOrAfter. Example:
// kind 7 gives item 2 with the case box on.
void ItemFromKind(int32_t kind, int* item, bool* caseBox) {
  *caseBox = kind >= kCaseKinds && kind < kMatchSortAtOrAfter;
  *item = kind >= kCaseKinds ? kind - kCaseKinds : kind;
}

// Only the numeric items 7-11 are checked. A pattern longer than 15 units is refused. It must
// start with a digit, optionally after one leading minus, and only that first character is
// examined. Example: "-" alone is refused for want of a digit.
const char16_t* CheckNumericPattern(int item, const std::u16string& pattern) {
  if (item < kFirstNumericItem || item >= kItemCount) return nullptr;
  if (pattern.size() > kNumericPatternMax) return u"数値チェックでのサイズが大きすぎます。";
  size_t first = !pattern.empty() && pattern[0] == u'-' ? 1 : 0;
  if (first >= pattern.size() || pattern[first] < u'0' || pattern[first] > u'9') return u"数字を入力してください。";
  return nullptr;
}

const char16_t* KindSign(int32_t kind) {
  switch (kind) {
    case kMatchSortAtOrAfter:
    case kMatchNumAtLeast:
      return u"≧";
    case kMatchSortAtOrBefore:
    case kMatchNumAtMost:
      return u"≦";
    case kMatchNumGreater:
      return u"＞";
    case kMatchNumLess:
      return u"＜";
    default:
      // Kinds not listed above within 0..kMatchNumLess show the equals sign; anything else shows
      // nothing.
      return kind >= 0 && kind <= kMatchNumLess ? u"＝" : u"";
  }
}

const char16_t* KindText(int32_t kind, bool extraction) {
  static const char16_t* const kTexts[] = {
      u"（完全に一致する）", u"（先頭文字が一致）", u"（最後の文字が一致）", u"（一致する文字がある）",
      u"（いずれか（カンマ区切））"};
  // Kinds 0-9 share the five texts, because a case variant reads like its plain kind. Example:
  // kind 7 gives text 2.
  if (kind >= 0 && kind < 2 * kCaseKinds) return kTexts[kind % kCaseKinds];
  switch (kind) {
    case kMatchSortAtOrAfter:
      return extraction ? u"（以上）" : u"（以上（文字列））";
    case kMatchSortAtOrBefore:
      return extraction ? u"（以下）" : u"（以下（文字列））";
    case kMatchNumEqual:
      return u"（一致（数値））";
    case kMatchNumAtLeast:
      return u"（以上（数値））";
    case kMatchNumAtMost:
      return u"（以下（数値））";
    case kMatchNumGreater:
      return u"（超過（数値））";
    case kMatchNumLess:
      return u"（未満（数値））";
    default:
      return u"";
  }
}

// The histories are kept in the ANSI code page (Shift-JIS), one item a line ended by CR LF.
void LoadHistory(QComboBox* box, const char16_t* fileName) {
  // Clearing first means a missing or unreadable file leaves the box empty.
  box->clear();
  const std::u16string path = AppFilePath(fileName);
  if (path.empty() || !plat::FileExists(path)) return;
  std::string bytes;
  std::u16string text;
  if (!plat::ReadWholeFile(path, bytes) || !plat::FromCp932(bytes, text)) return;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u'\n', start);
    // A text ending in CR LF adds no empty last item, because the loop stops at the end; blank
    // lines in the middle become empty items.
    if (end == std::u16string::npos) end = text.size();
    std::u16string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    box->addItem(plat::ToQString(line));
    start = end + 1;
  }
}

void PushHistory(QComboBox* box, const std::u16string& text, const char16_t* fileName) {
  if (text.empty()) return;
  const QString item = plat::ToQString(text);
  // The edit shows the chosen text again after the list changes under it.
  const QString shown = box->currentText();
  // Only the first later item equal to the new one is removed before the list is cut to
  // kHistoryMax items.
  box->insertItem(0, item);
  for (int i = 1; i < box->count(); ++i) {
    if (box->itemText(i) == item) {
      box->removeItem(i);
      break;
    }
  }
  while (box->count() > kHistoryMax) box->removeItem(box->count() - 1);
  box->setCurrentText(shown);
  std::u16string all;
  for (int i = 0; i < box->count(); ++i) all += box->itemText(i).toStdU16String() + u"\r\n";
  std::string bytes;
  const std::u16string path = AppFilePath(fileName);
  // If the path is empty or the conversion fails, the file is left unchanged; the result of the
  // write is not checked.
  if (path.empty() || !plat::ToCp932(all, bytes)) return;
  plat::WriteFileAtomic(path, bytes.data(), bytes.size());
}

}  // namespace match_items
