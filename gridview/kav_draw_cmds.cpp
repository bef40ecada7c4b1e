// Commands on the cursor cell and the selection: storing a typed text and clearing texts.
#include <algorithm>
#include <cstdlib>

#include "core/db.h"
#include "gridview/kav_draw.h"
#include "platform/base/prompt.h"

// Stores text in the cursor cell, then repaints: RenderRows redraws the cursor row, and when it
// returns false the whole visible area from m_firstCol and m_rowsScrolled is rendered instead. The
// canvas is presented even when the store failed. A warning is shown only on failure: -103 gets
// the row-size message and any other negative code the general one. Returns -1 without a sheet, 0
// on success, else the sheet's code.
int CMyKavDraw::SetCursorText(plat::Canvas& dc, const char16_t* text) {
  if (!m_sheet) return -1;
  const int result = m_sheet->SetCellText(m_cursorCol, m_cursorRow, text, 1);
  // The store recalculates the cursor row alone: its strip is all that can change.
  if (!RenderRows(m_cursorRow, m_cursorRow)) Render(m_firstCol, m_rowsScrolled, 0);
  Present(dc);
  if (result >= 0) return 0;
  plat::ShowMessage(result == -103 ? u"１行内のデータサイズが最大値を超えたため登録出来ません。"
                                   : u"登録に失敗しました。",
                    plat::kCaptionWarning, plat::PromptIcon::Warning);
  return result;
}

// The record being edited is flushed and the view's selection handed to the sheet first, so the
// sheet clears the range the view shows. The copy mark is dropped before clearing. Nothing is
// repainted here, and the sheet's result is returned unchanged.
int CMyKavDraw::ClearSelectedText() {
  if (!m_sheet) return -1;
  m_sheet->FlushRecord();
  PassSelectionToSheet();
  m_sheet->ClearCopyMark();
  return m_sheet->ClearSelection(0);
}

namespace {

void Caution(const char16_t* text) {
  plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning);
}

}  // namespace

// kind picks one format call on the selection. Kinds 6 and 7 build a CellFont from logFont, with
// sizes from the extent of "i": a 6 by 14 extent gives widthValue 6 and heightValue 16. Without
// logFont these kinds pass a zero-initialised font. Cases 100 to 103 read one byte each from
// bytes, or 0 from none when bytes is null. Cases 5 and 10 pass bytes as given. An unknown kind
// returns -1 before any repaint.
int CMyKavDraw::ApplyFormat(plat::Canvas& dc, int kind, uint8_t value, int colour,
                            const plat::LogFontW* logFont, const uint8_t* bytes) {
  if (!m_sheet) return -1;
  m_sheet->FlushRecord();
  PassSelectionToSheet();
  CellFont font{};
  if ((kind == 6 || kind == 7) && logFont) {
    font.desc = *logFont;
    m_metrics->SetFont(*logFont);
    const plat::TextSize size = m_metrics->Extent(u"i");
    font.heightValue = size.cy + 2;
    font.widthValue = size.cx;
  }
  const uint8_t none[4] = {};
  const uint8_t* b = bytes ? bytes : none;
  int result = -1;
  switch (kind) {
    case 1: result = m_sheet->SetTextColor(colour); break;
    case 2: result = m_sheet->SetBackColor(colour); break;
    case 3: result = m_sheet->SetHAlign(value); break;
    case 4: result = m_sheet->SetVAlign(value); break;
    case 5: result = m_sheet->SetBordersFrom(bytes); break;
    case 6: result = m_sheet->SetFont(&font); break;
    case 7: result = m_sheet->SetFontAndColor(&font, colour); break;
    case 8: result = m_sheet->ResetTextColor(); break;
    case 9: result = m_sheet->ResetBackColor(); break;
    case 10: result = m_sheet->SetDisplayType(value, bytes); break;
    case 11: result = m_sheet->SetThousandsSep(value); break;
    case 100: result = m_sheet->SetBorderLeft(b[0]); break;
    case 101: result = m_sheet->SetBorderTop(b[1]); break;
    case 102: result = m_sheet->SetBorderRight(b[2]); break;
    case 103: result = m_sheet->SetBorderBottom(b[3]); break;
    default: return -1;
  }
  Render(m_firstCol, m_rowsScrolled, 0);
  Present(dc);
  return result;
}

// Takes the same steps as ApplyFormat: flush, hand over the selection, set the outer border, then
// render everything and present.
int CMyKavDraw::ApplyBorder(plat::Canvas& dc, uint8_t style, uint8_t clearInside) {
  if (!m_sheet) return -1;
  m_sheet->FlushRecord();
  PassSelectionToSheet();
  const int result = m_sheet->SetOuterBorder(style, clearInside);
  Render(m_firstCol, m_rowsScrolled, 0);
  Present(dc);
  return result;
}

// The height is clamped first, so 5 becomes 10 and 900 becomes 800. An unchanged height returns 0
// before any flush, selection or undo. top is the row's top edge, read before the resize. Nothing
// is repainted here.
int CMyKavDraw::SetCursorRowHeight(int height) {
  if (!m_sheet) return -1;
  height = std::clamp(height, 10, 800);
  const int old = m_sheet->GetRowHeight(m_cursorRow);
  if (height == old) return 0;
  const int top = GetRowsHeight(m_cursorRow);
  m_sheet->FlushRecord();
  m_sheet->SelectRows(m_cursorRow, m_cursorRow);
  const int result = m_sheet->SetRowHeight(height);
  if (result < 0) return result;
  // As every other resize: what lies past the row's far edge moves (an undo moves it back).
  if (m_objects) m_objects->ShiftForInsert(0, top + std::min(height, old), 0, height - old);
  return 0;
}

// Turns a zoomed pixel height into a stored height, keeping 2 pixels out of the scaling: 32 pixels
// at m_factor 1.5 gives 30 / 1.5 + 2 = 22. Away from zoom 100, a result within 1 of the default
// height snaps to it. Without a sheet, standard equals height, so nothing snaps and
// SetCursorRowHeight returns -1.
int CMyKavDraw::SetRowHeightFromPixels(int pixels) {
  int height = static_cast<int>((pixels - 2) / m_factor + 2);
  const int standard = m_sheet ? m_sheet->GetDefaultRowHeight() : height;
  if (m_zoom != 100 && std::abs(height - standard) <= 1) height = standard;
  return SetCursorRowHeight(height);
}

// Hides rows r1 to r2 of the selection range and ignores its columns. It stops with false at the
// first row the sheet refuses, and rows already hidden by then stay hidden.
bool CMyKavDraw::HideRows() {
  if (!m_sheet) return false;
  m_sheet->FlushRecord();
  int c1, r1, c2, r2;
  GetSelectionRange(&c1, &r1, &c2, &r2);
  for (int r = r1; r <= r2; ++r) {
    if (!m_sheet->SetRecordHidden(r, true)) return false;
  }
  return true;
}

// The run of hidden rows directly above r1 is shown first, walking up to the first visible row or
// to row 0. For example, with rows 3 to 5 hidden and r1 = 6, rows 5, 4 and 3 come back before the
// selected rows.
bool CMyKavDraw::ShowRows() {
  if (!m_sheet) return false;
  m_sheet->FlushRecord();
  int c1, r1, c2, r2;
  GetSelectionRange(&c1, &r1, &c2, &r2);
  for (int r = r1 - 1; r >= 0 && m_sheet->IsRecordHidden(r); --r) {
    if (!m_sheet->SetRecordHidden(r, false)) return false;
  }
  for (int r = r1; r <= r2; ++r) {
    if (!m_sheet->SetRecordHidden(r, false)) return false;
  }
  return true;
}

// Refuses with a warning and returns true only when m_selState is 2, fixed columns exist, and the
// lower of col1 and col2 is below m_fixColEnd. With m_fixColEnd 2, columns 1 to 4 are refused and
// columns 2 to 4 pass. operation 1 picks the add message; any other value picks the delete
// message.
bool CMyKavDraw::CheckFixedColumns(int operation, int col1, int col2) {
  if (m_selState != 2 || m_fixColEnd <= 0 || std::min(col1, col2) >= m_fixColEnd) return false;
  Caution(operation == 1 ? u"固定列への追加は出来ません。" : u"固定列の削除は出来ません。");
  return true;
}

// The row counterpart of CheckFixedColumns, tested against m_fixRowEnd.
bool CMyKavDraw::CheckFixedRows(int operation, int row1, int row2) {
  if (m_selState != 2 || m_fixRowEnd <= 0 || std::min(row1, row2) >= m_fixRowEnd) return false;
  Caution(operation == 1 ? u"固定行への追加は出来ません。" : u"固定行の削除は出来ません。");
  return true;
}
