// Structural commands: inserting and deleting rows and columns, shifting cells and deleting all
// data, with the drawing objects kept over the rows and columns they belong to.
#include <algorithm>

#include "core/db.h"
#include "gridview/kav_draw.h"
#include "platform/base/prompt.h"

namespace {

void Caution(const char16_t* text) {
  plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning);
}

}  // namespace

void CMyKavDraw::RepaintWithCursor(plat::Canvas& dc) {
  Render(m_firstCol, m_rowsScrolled, 1);
  Present(dc);
  ShowCursor(dc, 1);
}

// -2 shows the invalid-range message and -1 the message about going past the last column or row.
// Any other code except -9999 shows the general failure message, and -9999 shows nothing. A
// nonzero columns picks the column wording.
void CMyKavDraw::ReportInsertFailure(int columns, int result) {
  if (result == -2) Caution(u"範囲選択が不正です。");
  else if (result == -1) Caution(columns ? u"最大列を超えるため挿入できません。" : u"最大行を超えるため挿入できません。");
  else if (result != -9999) Caution(columns ? u"列の挿入に失敗しました。" : u"行の追加に失敗しました。");
}

// Works only when m_selState is 2; otherwise it returns 0 and changes nothing. Under an active
// filter the range keeps r1 and is cut to the number of visible rows in it: rows 10 to 19 with 4
// visible become 10 to 13. Whichever of m_anchorRow and m_endRow is the lower end is moved to r2,
// and the selection is handed over again. With no visible row it returns -1.
int CMyKavDraw::InsertRows(plat::Canvas& dc, int kind) {
  if (!m_sheet || m_selState != 2) return 0;
  m_sheet->FlushRecord();
  PassSelectionToSheet();
  int c1, r1, c2, r2;
  GetOperationRange(&c1, &r1, &c2, &r2);
  if (CheckFixedRows(1, r1, r2)) return -1;
  if (m_reader->IsFilterActive(m_sheet)) {
    const int count = m_sheet->CountVisibleRecords(r1, r2);
    if (count <= 0) return -1;
    r2 = r1 + count - 1;
    if (m_anchorRow > m_endRow) m_anchorRow = r2;
    else m_endRow = r2;
    PassSelectionToSheet();
  }
  const int result = m_sheet->InsertRows(kind);
  if (result < 0) {
    ReportInsertFailure(0, result);
    return result;
  }
  if (m_objects) {
    // Heights are read after the insert, so the shift equals the inserted rows: three rows of 20
    // at top 100 shift objects from y 100 by +60.
    const int top = GetRowsHeight(r1);
    m_objects->ShiftForInsert(0, top, 0, GetRowsHeight(r2 + 1) - top);
  }
  RepaintWithCursor(dc);
  return 0;
}

int CMyKavDraw::DeleteRows(plat::Canvas& dc) {
  if (!m_sheet || m_selState != 2) return 0;
  m_sheet->FlushRecord();
  PassSelectionToSheet();
  int c1, r1, c2, r2;
  GetOperationRange(&c1, &r1, &c2, &r2);
  if (CheckFixedRows(2, r1, r2)) return -1;
  // Only stored rows are taken out (and only they come back with an undo): the objects move by
  // those rows, not by the empty rows the selection runs on into.
  const int last = std::min(r2, m_sheet->GetRowCount() - 1);
  // Both edges are read before the delete removes the rows. A selection starting past the stored
  // rows gives last < r1, so no object moves. With top 100 and bottom 160, objects shift from y
  // 100 by -60.
  const int top = GetRowsHeight(r1), bottom = GetRowsHeight(last + 1);
  const int result = m_sheet->DeleteRows();
  if (result < 0) return result;
  if (m_objects && last >= r1) m_objects->ShiftForInsert(0, top, 0, top - bottom);
  RepaintWithCursor(dc);
  return 0;
}

int CMyKavDraw::InsertColumns(plat::Canvas& dc, int normal) {
  if (!m_sheet || m_selState != 2) return 0;
  m_sheet->FlushRecord();
  PassSelectionToSheet();
  int c1, r1, c2, r2;
  GetOperationRange(&c1, &r1, &c2, &r2);
  if (CheckFixedColumns(1, c1, c2)) return -1;
  // Unlike InsertRows, there is no filter handling here. A nonzero normal is passed to the sheet
  // as 1.
  const int result = m_sheet->InsertColumns(normal ? 1 : 0);
  if (result < 0) {
    ReportInsertFailure(1, result);
    return result;
  }
  if (m_objects) {
    const int left = GetColsWidth(c1);
    m_objects->ShiftForInsert(left, 0, GetColsWidth(c2 + 1) - left, 0);
  }
  RepaintWithCursor(dc);
  return 0;
}

int CMyKavDraw::DeleteColumns(plat::Canvas& dc) {
  if (!m_sheet || m_selState != 2) return 0;
  m_sheet->FlushRecord();
  PassSelectionToSheet();
  int c1, r1, c2, r2;
  GetOperationRange(&c1, &r1, &c2, &r2);
  if (CheckFixedColumns(2, c1, c2)) return -1;
  // Edges are read before the delete. Unlike DeleteRows, the whole c1 to c2 span is used, not cut
  // to stored columns.
  const int left = GetColsWidth(c1), right = GetColsWidth(c2 + 1);
  const int result = m_sheet->DeleteColumns();
  if (result < 0) return result;
  if (m_objects) m_objects->ShiftForInsert(left, 0, left - right, 0);
  RepaintWithCursor(dc);
  return 0;
}

// Clears through ClearAll(1) and repaints only on success. Drawing objects are not moved.
int CMyKavDraw::DeleteAllData(plat::Canvas& dc) {
  if (!m_sheet || m_selState != 2) return 0;
  m_sheet->FlushRecord();
  PassSelectionToSheet();
  const int result = m_sheet->ClearAll(1);
  if (result < 0) return result;
  RepaintWithCursor(dc);
  return 0;
}

// The last parameter is unused. After the flush and handover, an active filter refuses the
// command. On failure nothing is repainted: -2 shows the out-of-range message, -1 the
// invalid-range message, -9999 nothing, and any other code the general message.
int CMyKavDraw::ShiftCells(plat::Canvas& dc, int mode, int) {
  if (!m_sheet) return -1;
  m_sheet->FlushRecord();
  PassSelectionToSheet();
  if (m_reader->IsFilterActive(m_sheet)) {
    Caution(u"抽出中は使用できません。");
    return -1;
  }
  const int result = m_sheet->ShiftCells(mode);
  if (result == 0) {
    RepaintWithCursor(dc);
    return 0;
  }
  if (result == -2) Caution(u"範囲を超えました。");
  else if (result == -1) Caution(u"範囲選択が不正です。");
  else if (result != -9999) Caution(u"失敗しました。");
  return result;
}

int CMyKavDraw::SortSelection(plat::Canvas& dc, int order, int kind, int fromCursorRow) {
  if (!m_sheet) return -1;
  m_sheet->FlushRecord();
  if (m_selState == 1) return 0;
  int c1, r1, c2, r2;
  GetSelectionRange(&c1, &r1, &c2, &r2);
  const bool oneRow = r1 == r2;
  const bool autoCopy = m_sheet->GetAutoCopyLastRecord() > 0;
  const int lastRow = m_sheet->GetRowCount() - 1;
  // A one-row selection sorts all stored rows, starting from the cursor row when fromCursorRow is
  // set and otherwise from row 0. An empty sheet returns 0.
  if (oneRow) {
    if (lastRow < 0) return 0;
    r1 = fromCursorRow ? m_cursorRow : 0;
    r2 = lastRow;
  }
  if (!fromCursorRow) r1 = std::max(r1, m_fixRowEnd);  // frozen rows never move
  r2 = std::max(r2, r1);
  if (m_sheet->GetRowsPerRecord() > 0) {
    if (oneRow) r1 = m_sheet->GetRecordTopRow();
    // When the sheet auto-copies its last record, that last row is left out, but only if the range
    // reaches it.
    if (autoCopy && (oneRow || r2 == lastRow)) --r2;
  }
  if (r2 < r1) return 0;
  // Keys are added starting with the last selected column. An order of 1 passes 1, and any other
  // order passes 0. The view repaints even when the sort fails.
  for (int c = c2; c >= c1; --c) m_sheet->AddSortKey(c, order == 1 ? 1 : 0, kind);
  const int result = m_sheet->SortRecords(r1, r2);
  RepaintWithCursor(dc);
  return result;
}
