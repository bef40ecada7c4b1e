// Commands on the cursor cell and the selection: storing a typed text and clearing texts.
#include "core/db.h"
#include "gridview/kav_draw.h"
#include "platform/base/prompt.h"

int CMyKavDraw::SetCursorText(plat::Canvas& dc, const char16_t* text) {
  if (!m_sheet) return -1;
  const int result = m_sheet->SetCellText(m_cursorCol, m_cursorRow, text, 1);
  Render(m_firstCol, m_rowsScrolled, 0);
  Present(dc);
  if (result >= 0) return 0;
  plat::ShowMessage(result == -103 ? u"１行内のデータサイズが最大値を超えたため登録出来ません。"
                                   : u"登録に失敗しました。",
                    plat::kCaptionWarning, plat::PromptIcon::Warning);
  return result;
}

int CMyKavDraw::ClearSelectedText() {
  if (!m_sheet) return -1;
  m_sheet->FlushRecord();
  PassSelectionToSheet();
  m_sheet->ClearCopyMark();
  return m_sheet->ClearSelection(0);
}
