// Sorting the rows of a sheet: the sort key list, the comparison of a row with key texts, and the
// sort of a row range. Each row's key values are read once (numbers parsed, texts turned into
// collation sort keys), so that the many comparisons of a large sort only compare bytes.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/db.h"
#include "platform/base/collate.h"
#include "platform/base/number.h"
#include "platform/base/prompt.h"

namespace {

// Applies the direction of a key to an ascending comparison result.
int Directed(int ascending, const SortKey& key) { return key.descending ? -ascending : ascending; }

int CompareNumbers(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

// The key values of every row of a range, read once.
class SortKeyTable {
 public:
  SortKeyTable(const SortKey* keys, int keyCount, int rows)
      : m_keys(keys), m_keyCount(keyCount), m_numbers(static_cast<size_t>(rows) * keyCount),
        m_textStart(static_cast<size_t>(rows) * keyCount + 1) {}

  // Takes the value of one key of one row; rows and keys are taken in order.
  void Add(int row, int key, const char16_t* text) {
    const size_t at = static_cast<size_t>(row) * m_keyCount + key;
    if (m_keys[key].kind == kSortKeyNumeric) {
      m_numbers[at] = plat::WcsToD(text);
    } else {
      plat::AppendCollateSortKey(m_texts, text, true);
    }
    m_textStart[at + 1] = m_texts.size();
  }

  int Compare(int a, int b) const {
    const size_t ra = static_cast<size_t>(a) * m_keyCount, rb = static_cast<size_t>(b) * m_keyCount;
    for (int k = 0; k < m_keyCount; ++k) {
      int c;
      if (m_keys[k].kind == kSortKeyNumeric) {
        c = CompareNumbers(m_numbers[ra + k], m_numbers[rb + k]);
      } else {
        c = CompareBytes(ra + k, rb + k);
      }
      if (c != 0) return Directed(c, m_keys[k]);
    }
    return 0;
  }

 private:
  int CompareBytes(size_t a, size_t b) const {
    const size_t la = m_textStart[a + 1] - m_textStart[a], lb = m_textStart[b + 1] - m_textStart[b];
    const int c = std::memcmp(m_texts.data() + m_textStart[a], m_texts.data() + m_textStart[b],
                              std::min(la, lb));
    if (c != 0) return c < 0 ? -1 : 1;
    return la < lb ? -1 : (la > lb ? 1 : 0);
  }

  const SortKey* m_keys;
  int m_keyCount;
  std::vector<double> m_numbers;
  std::vector<size_t> m_textStart;  // entry i + 1 ends the sort key of value i
  std::string m_texts;
};

// Puts the rows of a list into a new order: position p receives the row that stood at
// first + order[p]. Slots are exchanged, so whole rows move without being copied.
void ApplyOrder(CRowList& rows, int first, const std::vector<int>& order) {
  std::vector<bool> placed(order.size(), false);
  for (size_t start = 0; start < order.size(); ++start) {
    if (placed[start]) continue;
    size_t at = start;
    for (;;) {
      placed[at] = true;
      const size_t from = static_cast<size_t>(order[at]);
      if (from == start) break;
      rows.SwapLines(first + static_cast<int>(at), first + static_cast<int>(from));
      at = from;
    }
  }
}

}  // namespace

int CMyDB::AddSortKey(int column, uint8_t descending, int kind) {
  if (column < 0 || column > kMaxSortColumn) return -2;
  int count = 0;
  SortKey kept[kMaxSortKeys];
  kept[count++] = SortKey{column, kind, descending};
  for (int i = 0; i < m_sortKeyCount && count < kMaxSortKeys; ++i) {
    if (m_sortKeys[i].column != column) kept[count++] = m_sortKeys[i];
  }
  std::copy(kept, kept + count, m_sortKeys);
  m_sortKeyCount = count;
  return 0;
}

const SortKey* CMyDB::GetSortKey(int index) const {
  if (index < 0 || index >= m_sortKeyCount) return nullptr;
  return &m_sortKeys[index];
}

int CMyDB::CompareRecord(int row, const std::u16string* keyTexts) {
  for (int k = 0; k < m_sortKeyCount; ++k) {
    const SortKey& key = m_sortKeys[k];
    BeginRead(key.column, row, 0);
    const char16_t* text = ReadDisplayText(1);
    int c;
    if (key.kind == kSortKeyNumeric) {
      c = CompareNumbers(plat::WcsToD(text), plat::WcsToD(keyTexts[k].c_str()));
    } else {
      c = plat::CollateCompareNoCase(text, keyTexts[k]);
    }
    if (c != 0) return Directed(c, key);
  }
  return 0;
}

int CMyDB::SortRecords(int first, int last) {
  FlushRecord();
  if (m_sortKeyCount == 0) {
    plat::ShowMessage(u"ソートする項目を指定してください。", plat::kCaptionWarning,
                      plat::PromptIcon::Warning);
    return 0;
  }
  for (int k = 0; k < m_sortKeyCount; ++k) {
    if (m_sortKeys[k].column > kMaxSortColumn) {
      plat::ShowMessage(u"ソート番号がフィールド数をオーバーしました。", plat::kCaptionWarning,
                        plat::PromptIcon::Warning);
      return 0;
    }
  }
  const int stored = m_records.GetCount();
  first = std::max(first, 0);
  if (first >= stored) return 1;
  if (last <= first || last >= stored) last = stored - 1;

  if (m_undo && RecordRangeUndo(kSelRows, 0, first, m_columnCount, last) < 0) return 0;

  const int count = last - first + 1;
  SortKeyTable table(m_sortKeys, m_sortKeyCount, count);
  for (int r = 0; r < count; ++r) {
    for (int k = 0; k < m_sortKeyCount; ++k) {
      BeginRead(m_sortKeys[k].column, first + r, 1);
      table.Add(r, k, ReadDisplayText(1));
    }
  }
  std::vector<int> order;
  SortOrder(count, [&table](int a, int b) { return table.Compare(a, b); }, &order);
  ApplyOrder(m_records, first, order);

  SetModified();
  // Rows moved under the function cells: recalculate the sheet once.
  RecalcAll();
  return 1;
}
