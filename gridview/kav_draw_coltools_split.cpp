// Column tools that spread one column over several: splitting a column at a separator, and
// listing its distinct texts with their counts.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/db.h"
#include "core/public.h"
#include "gridview/kav_draw.h"
#include "platform/base/number.h"
#include "platform/base/prompt.h"

namespace {

void Caution(const char16_t* text) {
  plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning);
}

}  // namespace

int CMyKavDraw::SplitColumn(char16_t separator, int mode) {
  int c1, r1, c2, r2;
  if (!ColumnToolRange(true, 1, 1, u"分解する列を１列で選択してください。",
                       &c1, &r1, &c2, &r2)) {
    return -1;
  }
  CMyPublic splitter;
  int n = 0;
  for (int r = r1; r <= r2; ++r) {
    if (!m_sheet->IsRecordVisible(r)) continue;
    n = std::max(n, splitter.GetDivCount(StoredText(c1, r).c_str(), separator, mode));
  }
  if (n == 0) {
    Caution(u"分割するデータが存在しません。");
    return -2;
  }
  if (plat::ShowMessage(plat::Format("%d", n) + u"列追加します。よろしいですか？",
                        plat::kCaptionConfirm, plat::PromptIcon::Question,
                        plat::PromptButtons::YesNo, plat::IDYES) != plat::IDYES) {
    return 0;
  }
  const bool inserted = FillNewColumns(c2, n, [&] {
    for (int r = r1; r <= r2; ++r) {
      if (!m_sheet->IsRecordVisible(r)) continue;
      const std::u16string text = StoredText(c1, r);
      for (int k = 0; k < n; ++k) {
        const char16_t* piece = splitter.GetDiv(k, text.c_str(), separator, mode);
        if (!piece) break;
        if (m_sheet->SetCellText(c2 + 1 + k, r, piece, 0) < 0) {
          Caution(u"登録に失敗しました。");
          break;  // the rest of this row only
        }
      }
    }
  });
  return inserted ? n : kColumnInsertRefused;
}

int CMyKavDraw::GroupColumn() {
  int c1, r1, c2, r2;
  if (!ColumnToolRange(false, 1, 1, u"グループ化する列を１列で選択してください。",
                       &c1, &r1, &c2, &r2)) {
    return -1;
  }
  int out = NextVisibleRow(r1, 0);
  if (out < 0) {
    Caution(u"表示領域がありません。");
    return -1;
  }
  int result = 0;
  const bool inserted = FillNewColumns(c2, 2, [&] {
    // Listed text -> its output row and count. The output row never passes the source row, so
    // the listing always fits; the next output row is looked for only when a new text needs it.
    std::unordered_map<std::u16string, std::pair<int, int>> listed;
    for (int r = r1; r <= r2; ++r) {
      if (!m_sheet->IsRecordVisible(r)) continue;
      std::u16string text = StoredText(c1, r);
      auto found = listed.find(text);
      int stored = 0;
      if (found != listed.end()) {
        auto& [row, count] = found->second;
        stored = m_sheet->SetCellText(c2 + 2, row, plat::Format("%d", ++count).c_str(), 0);
      } else {
        if (out < 0) {
          Caution(u"表示領域がありません。");
          result = -1;
          return;
        }
        stored = m_sheet->SetCellText(c2 + 1, out, text.c_str(), 0);
        if (stored >= 0) stored = m_sheet->SetCellText(c2 + 2, out, u"1", 0);
        listed.emplace(std::move(text), std::make_pair(out, 1));
        out = NextVisibleRow(out, 1);
      }
      if (stored < 0) {
        Caution(u"登録に失敗しました。");
        return;
      }
    }
  });
  return inserted ? result : kColumnInsertRefused;
}
