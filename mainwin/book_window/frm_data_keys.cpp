// The book window's key routing: the open cell editor first, then the window's own keys, last the
// grid view's cursor movement.
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>

#include "core/db.h"
#include "core/global.h"
#include "gridview/edit_overlay.h"
#include "gridview/edit_types.h"
#include "gridview/kav_draw.h"
#include "gridview/my_edit.h"
#include "mainwin/book_window/book_grid.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/frm_data_obj.h"
#include "mainwin/book_window/frm_data_grid.h"
#include "mainwin/start/frm_main.h"
#include "mainwin/book_window/vk_keys.h"
#include "platform/ui/canvas.h"

bool TfrmData::event(QEvent* e) {
  // Tab is a key of the grid and of the editor, not a focus move.
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      keyPressEvent(k);
      return true;
    }
  }
  return QMainWindow::event(e);
}

void TfrmData::keyPressEvent(QKeyEvent* e) {
  const int shift = vk::ShiftBits(e->modifiers());
  const int key = vk::KeyCode(*e);
  if (key) FormKeyDown(key, shift);
  // The characters follow their key at once, as the character messages of a key would.
  for (char16_t ch : vk::TypedText(*e)) FormKeyPress(ch, shift);
  e->accept();
}

void TfrmData::inputMethodEvent(QInputMethodEvent* e) {
  e->accept();
  if (!m_grid || !m_db) return;
  const QString commit = e->commitString();
  // Composing is typing: it opens the editor on an empty text, as the first typed key does.
  if (!IsEditing() && (!e->preeditString().isEmpty() || !commit.isEmpty())) OpenEditor(false);
  if (IsEditing()) m_comp.Take(*e);
  for (QChar ch : commit) FormKeyPress(ch.unicode(), 0);
  pai_Grid->update();
  SyncInputMethod();
}

QVariant TfrmData::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: return m_imeRect;
    case Qt::ImFont:
      if (m_edit) return edit_overlay::CompositionFont(*m_edit);
      break;
    case Qt::ImCursorPosition: return m_edit && IsEditing() ? m_edit->CaretIndex() : 0;
    case Qt::ImSurroundingText: return QString();
    default: break;
  }
  return QMainWindow::inputMethodQuery(query);
}

void TfrmData::FormKeyDown(int key, int shift) {
  if (!m_grid || !m_db) return;
  const int ctrl = (shift & vk::kCtrlHeld) ? 1 : 0;
  const int shiftHeld = (shift & vk::kShiftHeld) ? 1 : 0;
  if (IsEditing()) {
    int r = m_edit->OnKeyDown(key, (shiftHeld ? kModShift : 0) | (ctrl ? kModCtrl : 0));
    // Tab ends the edit like Enter and moves on as the grid's Tab does.
    if (key == vk::kTab && r == 1 && !ctrl) r = 2;
    if (r == 0) {
      CommitEdit();
      return;
    }
    if (r == 2) {
      CommitEdit();
    } else if (r == -1) {
      m_editPending = false;
      EndComposition(false);
      RepaintGrid(0);
      return;
    }
  }
  if (IsEditing()) return;
  SyncObjectList();
  if (ObjectController().KeyDown(key, ctrl, shiftHeld) == 1) {
    // Delete removed the selected objects.
    SetModifiedMark(1);
    Redraw(0);
    return;
  }
  if (key == vk::kF2) {
    EditCursorCell();
    return;
  }
  if (key == vk::kF1) {
    if (ReplaceOne() == 1 && shiftHeld) FindNext(1);
    return;
  }
  if (ctrl) {
    if (key >= '1' && key <= '9') {
      RunUserKey(m_main->Global()->GetUserKey(key - '1', shiftHeld != 0));
      return;
    }
    if (key == 'H') {
      FindCommand(2, 1, 0);
      return;
    }
    if (key == vk::kAdd || key == vk::kSubtract) {
      ChangeZoom(key == vk::kAdd ? 10 : -10);
      return;
    }
    if (m_db->IsCardMode()) {
      switch (key) {
        case vk::kLeft: CardMoveCommand(10, -1); return;
        case vk::kRight: CardMoveCommand(10, 1); return;
        case vk::kUp: CardMoveCommand(2, -1); return;
        case vk::kDown: CardMoveCommand(2, 1); return;
        default: break;
      }
    }
    switch (key) {
      case vk::kHome: case vk::kEnd: case vk::kReturn: case vk::kLeft: case vk::kUp:
      case vk::kRight: case vk::kDown:
        break;
      default:
        return;
    }
  }
  MoveByKey(key, ctrl, shiftHeld);
}

void TfrmData::MoveByKey(int key, int ctrl, int shift) {
  if (key == vk::kReturn && !ctrl && tb_Ret->isChecked()) key = vk::kRight;
  CMyKavDraw& view = m_grid->View();
  int firstCol = scr_Bottom->value(), rowsScrolled = scr_Right->value();
  int r = 0;
  {
    plat::Canvas dc(m_grid->Front());
    r = view.MoveCursorByKey(dc, key, ctrl, shift, &firstCol, &rowsScrolled);
  }
  m_updating = 1;
  int full = 0;
  if (r == 1 || r == 11 || r == -3 || r == -4) {
    scr_Right->setMaximum(std::max(scr_Right->maximum(), rowsScrolled));
    scr_Right->setValue(rowsScrolled);
  }
  if (r > 9 || r == 2 || r == -2 || r == -4) {
    scr_Bottom->setMaximum(std::max(scr_Bottom->maximum(), firstCol));
    scr_Bottom->setValue(firstCol);
    full = 1;
  }
  // A key that neither moved nor scrolled (a typed character) changed no cell: the last render
  // still stands.
  if (r == -1) m_grid->Refresh(scr_Bottom->value(), scr_Right->value());
  else if (r != 0) m_grid->Render(scr_Bottom->value(), scr_Right->value(), full);
  if (r == 3) SetModifiedMark(1);
  if (r < 0) {
    DropCopySource(1);
    ObjectController().ClearCopy();
  }
  pai_Grid->update();
  m_updating = 0;
  UpdateStatusBar(0);
}
