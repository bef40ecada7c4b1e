// The font commands: for the selected cells a font dialog that starts from the cursor cell's font
// and text colour, whose choice goes to the selection, which then grows to fit; for the selected
// drawing objects one that starts from the first object's font and colour and sets every one.
#include "core/db.h"
#include "gridview/kav_draw.h"
#include "mainwin/book_window/book_grid.h"
#include "book/core_util.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/frm_data_obj.h"
#include "platform/base/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_choice.h"

bool TfrmData::ChooseFont(plat::LogFontW& font, int32_t& colour) {
  uint32_t chosen = uint32_t(colour);
  if (!plat::ChooseFont(this, font, &chosen)) return false;
  colour = int32_t(chosen);
  return true;
}

void TfrmData::ChooseCellFont() {
  if (!m_grid || !m_db) return;
  CommitEdit();
  plat::LogFontW font;
  int32_t colour = 0;
  const EditLayout* layout = m_grid->View().GetEditLayout();
  if (layout && layout->font) {
    font = layout->font->desc;
    if (layout->format) colour = layout->format->textColor;
  } else if (const CellFont* standard = m_db->GetDefaultFont()) {
    font = standard->desc;
  }
  if (!ChooseFont(font, colour)) return;
  if (font.Face().empty()) {
    mainwin_core::Warn(u"フォント名がありません。");
    return;
  }
  int result;
  {
    plat::Canvas dc(m_grid->Front());
    result = m_grid->View().ApplyFormat(dc, 7, 0, colour, &font, nullptr);
  }
  if (result >= 0) {
    m_grid->View().AutoFitRows(1);
    SetModifiedMark(1);
  }
  UpdateScrollRanges();
  Redraw(0);
}

void TfrmData::ChooseObjectFont() {
  SyncObjectList();
  CMyObjSyori& syori = ObjectController();
  const CMyObj* first = syori.GetFirstSelected();
  if (!first) return;
  plat::LogFontW font = first->GetFont();
  int32_t colour = int32_t(first->GetFontColor());
  if (!ChooseFont(font, colour)) return;
  if (font.Face().empty()) {
    mainwin_core::Warn(u"フォント名がありません。");
    return;
  }
  syori.SetSelectedFont(font, uint32_t(colour));
  // The objects are stored only with the book: unmarked, the change would be lost at close.
  SetModifiedMark(1);
}
