// The book window's cell editing: a typed character or a composition opens the editor on the
// cursor cell with an empty text, F2 and a double click open it on the cell's text; the edited
// text is stored in the cell when the edit is committed. The input method is told where the
// caret is, open or closed, so that its candidate list opens at the cell.
#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QScrollBar>

#include "core/db.h"
#include "gridview/edit_limits.h"
#include "gridview/edit_overlay.h"
#include "gridview/kav_draw.h"
#include "gridview/my_edit.h"
#include "mainwin/book_window/book_grid.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/frm_data_obj.h"
#include "mainwin/book_window/frm_data_grid.h"
#include "mainwin/book_window/vk_keys.h"
#include "platform/ui/canvas.h"

namespace {

// The editor paints into the grid area's image. The Right key that follows every typed
// character is routed at once, inside the character's own handling, so that a fast typist's
// next character cannot arrive before it.
class GridEditHost : public EditHost {
 public:
  GridEditHost(TfrmData* form, BookGrid* grid, QWidget* area) : m_form(form), m_grid(grid), m_area(area) {}
  void PresentEdit(const QImage& surface, int x, int y, int w, int h) override {
    plat::Canvas c(m_grid->Front());
    c.BitBlt(x, y, w, h, surface, 0, 0);
    m_area->update();
  }
  void CaretChanged() override {
    // Placing the closed editor on the cursor cell happens while the grid area paints: nothing
    // shows, and another repaint would only start the next round.
    if (quiet) return;
    m_area->update();
    if (m_form->IsEditing()) m_form->SyncInputMethod();
  }
  bool quiet = false;
  void SendRightKey() override { m_form->FormKeyDown(vk::kRight, 0); }

 private:
  TfrmData* m_form;
  BookGrid* m_grid;
  QWidget* m_area;
};

}  // namespace

void TfrmData::AttachEditor() {
  m_editHost = std::make_unique<GridEditHost>(this, m_grid.get(), pai_Grid);
  m_edit->Attach(m_editHost.get(), m_screenWidth, m_screenHeight);
}

bool TfrmData::IsEditing() const { return m_edit && m_edit->IsEditing(); }

void TfrmData::OpenEditor(bool withText) {
  CMyKavDraw& view = m_grid->View();
  DropCopySource(1);
  const EditLayout* layout = view.GetEditLayout();
  if (!layout) return;
  EditOpen open;
  open.left = layout->left;
  open.top = layout->top;
  open.width = layout->width;
  open.height = layout->height;
  open.maxWidth = layout->roomWidth;
  open.maxHeight = layout->roomHeight;
  // Typing replaces the cell's text and hands Home, End and the arrows back to move the cursor;
  // F2 and a double click edit the text itself, from its end.
  open.text = withText && layout->text ? std::u16string_view(layout->text) : std::u16string_view();
  open.flags = (withText ? kEditCaretAtEnd : kEditKeysBack) | (IsRightAligned(layout->align) ? kEditRightAligned : 0);
  open.limit = kCellEditLimit;
  open.format = layout->format;
  if (layout->zoomedFont) open.font = layout->zoomedFont->desc;
  open.zoom = layout->zoom;
  if (layout->font) open.unzoomedFont = layout->font->desc;
  {
    plat::Canvas dc(m_grid->Front());
    view.ShowCursor(dc, 0);
  }
  if (m_edit->BeginEdit(open) == 0) m_editPending = true;
  pai_Grid->update();
}

void TfrmData::EditCursorCell() {
  if (!m_grid || !m_db || IsEditing()) return;
  OpenEditor(true);
}

void TfrmData::EndComposition(bool keep) {
  if (m_comp.text.isEmpty()) return;
  m_comp.Clear();
  // A stored edit keeps what was being composed: the input method commits it into the still
  // open editor. A discarded edit drops it.
  if (keep) {
    QGuiApplication::inputMethod()->commit();
  } else {
    QGuiApplication::inputMethod()->reset();
  }
}

QRect TfrmData::InputCursorRect() {
  if (!m_grid || !pai_Grid) return {};
  if (!IsEditing()) {
    // Closed, the editor is placed on the cursor cell so that a composition starts there.
    const EditLayout* layout = m_grid->View().GetEditLayout();
    if (!layout || !layout->zoomedFont) return {};
    auto* host = static_cast<GridEditHost*>(m_editHost.get());
    host->quiet = true;
    m_edit->PlaceAtCell(layout->left, layout->top, layout->width, layout->height, std::u16string_view(),
                        IsRightAligned(layout->align) ? kEditRightAligned : 0, *layout->zoomedFont);
    host->quiet = false;
  }
  return edit_overlay::CursorRect(*m_edit, m_comp).translated(pai_Grid->mapTo(this, QPoint(0, 0)));
}

void TfrmData::SyncInputMethod() {
  const QRect r = InputCursorRect();
  if (r == m_imeRect) return;
  m_imeRect = r;
  // The candidate list follows the caret only when the input method is told that it moved.
  QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImFont);
}

void TfrmData::FormKeyPress(char16_t key, int shift) {
  if (!m_grid || !m_db) return;
  if (key == 13 || key == 27) return;
  const bool ctrl = (shift & vk::kCtrlHeld) != 0;
  if (ctrl) {
    if (IsEditing()) {
      if (key == 3) CopyEditorText();
      if (key == 22) PasteEditorText();
      if (key == 24 && CopyEditorText() == 0) m_edit->DeleteSelection();
      return;
    }
    if (ObjectClipboardKey(key)) return;
    switch (key) {
      case 1: CopyRange(0, 1, 0); break;
      case 3: CopyRange(0, 0, 0); break;
      case 22:
        if (shift & vk::kShiftHeld) DropCopySource(1);
        PasteClipboard(0, 0);
        break;
      case 24: CopyRange(1, 0, 0); break;
      case 9: case 12: case 4: RowKeyCommand(key); break;
      case 11: {
        // Ctrl+K: every edge of the selected cells in the palette's line style.
        const uint8_t edges[4] = {uint8_t(m_lineStyle), uint8_t(m_lineStyle), uint8_t(m_lineStyle),
                                  uint8_t(m_lineStyle)};
        RunStructureCommand(
            [&](CMyKavDraw& view, plat::Canvas& dc) {
              return view.ApplyFormat(dc, kFormatBorders, 0, 0, nullptr, edges);
            },
            true);
        break;
      }
      default: break;
    }
    return;
  }
  if (!IsEditing()) OpenEditor(false);
  m_edit->OnChar(key);
}

void TfrmData::CommitEdit() {
  if (!m_grid || !m_editPending) return;
  EndComposition(true);
  m_editPending = false;
  m_edit->EndEdit();
  const std::u16string text = m_edit->GetText();
  CMyKavDraw& view = m_grid->View();
  const char16_t* current = view.GetCursorText();
  if (text.empty() && (!current || !current[0])) {
    RepaintGrid(0);
    return;
  }
  if (m_edit->IsLineCountChanged()) view.SetRowHeightFromPixels(m_edit->GetNeededHeight());
  SetCursorCellText(text.c_str());
}

void TfrmData::SetCursorCellText(const char16_t* text) {
  if (!m_grid || !m_db) return;
  int result = 0;
  const int row = m_grid->GetCursorRow();
  {
    plat::Canvas dc(m_grid->Front());
    result = m_grid->View().SetCursorText(dc, text);
  }
  if (result == 0) SetModifiedMark(1);
  UpdateScrollRanges();
  {
    // The cursor is drawn again by the present that follows.
    plat::Canvas dc(m_grid->Front());
    m_grid->View().ShowCursor(dc, 1);
  }
  // Only the stored cell's row can have changed.
  m_grid->RenderRows(scr_Bottom->value(), scr_Right->value(), row, row);
  pai_Grid->update();
  UpdateStatusBar(0);
}

void TfrmData::RepaintGrid(int full) {
  if (!m_grid) return;
  {
    // The cursor is drawn again by the render that follows.
    plat::Canvas dc(m_grid->Front());
    m_grid->View().ShowCursor(dc, 1);
  }
  m_grid->Render(scr_Bottom->value(), scr_Right->value(), full);
  pai_Grid->update();
}

// Ctrl+I and Ctrl+L insert a row above the cursor row (Ctrl+L without horizontal rules), Ctrl+D
// deletes the cursor row.
void TfrmData::RowKeyCommand(char16_t key) {
  CMyKavDraw& view = m_grid->View();
  view.SelectRows(view.GetCursorRow(), view.GetCursorRow(), 0, 0);
  DropCopySource(0);
  int r = 0;
  {
    plat::Canvas dc(m_grid->Front());
    r = key == 4 ? view.DeleteRows(dc) : view.InsertRows(dc, key == 9 ? 3 : 2);
    view.CancelSelection(dc);
  }
  if (r >= 0) SetModifiedMark(1);
  UpdateScrollRanges();
  RepaintGrid(1);
  UpdateStatusBar(0);
}
