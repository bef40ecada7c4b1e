// Column tools: new columns derived from the selected ones (union, split, compare, group, text
// length), inserted right of the selection so that the source columns stay as they are.
#include <algorithm>
#include <functional>
#include <string>

#include "core/db.h"
#include "core/edit_text.h"
#include "core/public.h"
#include "gridview/kav_draw.h"
#include "platform/base/number.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

namespace {

void Caution(const char16_t* text) {
  plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning);
}

// Switches the book's undo recording off and back to its previous state on every exit: the cells
// written into new columns need no undo of their own, undoing the column insert removes them.
class UndoPause {
 public:
  explicit UndoPause(CMyDB* sheet) : m_sheet(sheet), m_previous(sheet->SetUndoRecording(0)) {}
  ~UndoPause() { m_sheet->SetUndoRecording(m_previous); }
  UndoPause(const UndoPause&) = delete;
  UndoPause& operator=(const UndoPause&) = delete;

 private:
  CMyDB* m_sheet;
  uint8_t m_previous;
};

// Writes the result of each visible row r1..r2 into column col; a failed write stops with its
// message (rowSizeMessage: a row grown past its limit has a message of its own).
void WriteVisibleRows(CMyDB* sheet, int col, int r1, int r2, bool rowSizeMessage,
                      const std::function<std::u16string(int row)>& resultOf) {
  for (int r = r1; r <= r2; ++r) {
    if (!sheet->IsRecordVisible(r)) continue;
    const int stored = sheet->SetCellText(col, r, resultOf(r).c_str(), 0);
    if (stored < 0) {
      Caution(rowSizeMessage && stored == -103
                  ? u"１行内のデータサイズが最大値を超えたため登録出来ません。"
                  : u"登録に失敗しました。");
      return;
    }
  }
}

}  // namespace

int CMyKavDraw::SurrogateKind(char16_t unit) { return edittext::SurrogateKind(unit); }

int CMyKavDraw::ShiftJisLength(const char16_t* text) {
  if (!text) return 0;
  int bytes = 0;
  for (const char16_t* p = text; *p; ++p) {
    const char16_t c = *p;
    bytes += (c <= 0x7E || (c >= 0xFF61 && c <= 0xFF9F)) ? 1 : 2;
    // The low half of a pair is part of the same character; a high surrogate at the end of the
    // text or before anything else stands alone.
    if (SurrogateKind(c) == 1 && SurrogateKind(p[1]) == 2) ++p;
  }
  return bytes;
}

int CMyKavDraw::SetViewSelection(int kind, int col1, int row1, int col2, int row2, int mark) {
  if (!m_sheet) return -1;
  NormaliseRange(&col1, &row1, &col2, &row2);
  switch (kind) {
    case kViewSelColumns: SetSelection(2, kViewSelColumns, col1, -1, col2, -2); break;
    case kViewSelRows: SetSelection(2, kViewSelRows, -1, row1, -2, row2); break;
    case kViewSelSheet:
      SetSelection(2, kViewSelSheet, -1, 0, -2, std::max(0, m_sheet->GetRowCount() - 1));
      break;
    default: SetSelection(2, kViewSelBlock, col1, row1, col2, row2); break;
  }
  const int result = PassSelectionToSheet();
  if (mark != 1) return result;
  return m_sheet->SetCopyMark(0);
}

bool CMyKavDraw::ColumnToolRange(bool testFirst, int minCols, int maxCols,
                                 const char16_t* countMessage, int* col1, int* row1, int* col2,
                                 int* row2) {
  if (!m_sheet) return false;
  m_sheet->FlushRecord();
  m_sheet->ClearCopyMark();
  GetSelectionRange(col1, row1, col2, row2);
  const int test = testFirst ? *col1 : *col2;
  if (m_fixColEnd > 0 && test < m_fixColEnd) {
    Caution(u"固定列では使用出来ません。");
    return false;
  }
  const int count = *col2 - *col1 + 1;
  if (count < minCols || count > maxCols) {
    Caution(countMessage);
    return false;
  }
  return true;
}

bool CMyKavDraw::FillNewColumns(int last, int n, const std::function<void()>& fill) {
  // Past the last column SelectColumns refuses with -1, the code of the column limit.
  int result = last + n < kViewMaxColumns ? m_sheet->SelectColumns(last + 1, last + n) : -1;
  if (result == 0) result = m_sheet->InsertColumns(0);
  if (result < 0) {
    ReportInsertFailure(1, result);
    return false;
  }
  if (m_objects) {
    const int x = GetColsWidth(last + 1);
    m_objects->ShiftForInsert(x, 0, GetColsWidth(last + n + 1) - x, 0);
  }
  {
    UndoPause pause(m_sheet);
    fill();
    m_sheet->FlushRecord();
  }
  m_sheet->RecalcAll();
  SetViewSelection(kViewSelColumns, last + 1, 0, last + n, 0, 0);
  return true;
}

int CMyKavDraw::UnionColumns(char16_t separator, int skipEmpty) {
  int c1, r1, c2, r2;
  if (!ColumnToolRange(false, 2, kViewMaxColumns, u"結合する列を複数選択してください。",
                       &c1, &r1, &c2, &r2)) {
    return -1;
  }
  CMyPublic joiner;
  const bool inserted = FillNewColumns(c2, 1, [&] {
    WriteVisibleRows(m_sheet, c2 + 1, r1, r2, true, [&](int r) {
      const char16_t* joined = u"";
      for (int c = c1; c <= c2; ++c) {
        joined = joiner.UnionStr(StoredText(c, r).c_str(), separator, skipEmpty, c == c1 ? 1 : 0);
      }
      return std::u16string(joined);
    });
  });
  return inserted ? 0 : kColumnInsertRefused;
}

int CMyKavDraw::CompareColumns() {
  int c1, r1, c2, r2;
  if (!ColumnToolRange(false, 2, 2, u"比較する列を２列で選択してください。",
                       &c1, &r1, &c2, &r2)) {
    return -1;
  }
  const bool inserted = FillNewColumns(c2, 1, [&] {
    WriteVisibleRows(m_sheet, c2 + 1, r1, r2, false, [&](int r) {
      return std::u16string(StoredText(c1, r) == StoredText(c2, r) ? u"○" : u"×");
    });
  });
  return inserted ? 0 : kColumnInsertRefused;
}

int CMyKavDraw::TextLengthColumn(int kind) {
  int c1, r1, c2, r2;
  if (!ColumnToolRange(false, 1, 1, u"サイズを取得する列を１列で選択してください。",
                       &c1, &r1, &c2, &r2)) {
    return -1;
  }
  const bool inserted = FillNewColumns(c2, 1, [&] {
    WriteVisibleRows(m_sheet, c2 + 1, r1, r2, false, [&](int r) {
      const std::u16string text = StoredText(c1, r);
      return plat::Format("%d", kind == 1 ? ShiftJisLength(text.c_str())
                                          : static_cast<int>(text.size()));
    });
  });
  return inserted ? 0 : kColumnInsertRefused;
}
