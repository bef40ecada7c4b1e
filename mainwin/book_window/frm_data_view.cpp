// The book window's grid area: painting, the scroll bars, the wheel, the mouse, drag auto-scroll,
// frozen panes, zoom and the cursor moves that bring a cell into view.
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

#include "core/db.h"
#include "gridview/edit_overlay.h"
#include "gridview/kav_draw.h"
#include "gridview/my_edit.h"
#include "mainwin/book_window/book_grid.h"
#include "book/book_info.h"
#include "book/core_util.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/frm_data_grid.h"
#include "mainwin/book_window/frm_data_obj.h"
#include "platform/base/prompt.h"

namespace {
constexpr int kWheelRowLimit = 500000;
constexpr int kMinInterval = 10;
constexpr int kMaxInterval = 700;
}  // namespace

// ---- the grid widget ----

TfrmData::GridWidget::GridWidget(TfrmData* form) : QWidget(form), m_form(form) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(100, 60);
}

void TfrmData::GridWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!m_form->m_grid) {
    p.fillRect(rect(), Qt::white);
    return;
  }
  p.drawImage(0, 0, m_form->m_grid->BackBuffer());
  // The open editor shows over whatever the grid last rendered, with the composition or the
  // caret. Painting reads nothing of the sheet, which a macro may be changing meanwhile.
  if (!m_form->IsEditing()) return;
  edit_overlay::Paint(p, *m_form->m_edit, m_form->m_comp, true);
  p.end();
  m_form->SyncInputMethod();
}

void TfrmData::GridWidget::resizeEvent(QResizeEvent*) { m_form->FormResize(); }

namespace {
int ShiftOf(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 4 : 0);
}
}  // namespace

void TfrmData::GridWidget::mousePressEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  m_form->FormMouseDown(e->button(), ShiftOf(e->modifiers()), p.x(), p.y(), false);
}

void TfrmData::GridWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  m_form->FormMouseDown(e->button(), ShiftOf(e->modifiers()), p.x(), p.y(), true);
}

void TfrmData::GridWidget::mouseMoveEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  m_form->FormMouseMove(ShiftOf(e->modifiers()), p.x(), p.y());
}

void TfrmData::GridWidget::mouseReleaseEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  m_form->FormMouseUp(e->button(), ShiftOf(e->modifiers()), p.x(), p.y());
}

void TfrmData::GridWidget::wheelEvent(QWheelEvent* e) {
  int dy = e->angleDelta().y();
  if (dy < 0) m_form->FormMouseWheelDown();
  if (dy > 0) m_form->FormMouseWheelUp();
  e->accept();
}

void TfrmData::GridWidget::leaveEvent(QEvent*) { m_form->FormMouseLeave(); }

// ---- painting and scrolling ----

void TfrmData::Redraw(int statusArg) {
  if (!m_grid || HoldsForMacro(MacroHold::View)) return;
  SyncObjectList();
  m_grid->Render(scr_Bottom->value(), scr_Right->value(), 1);
  pai_Grid->update();
  UpdateStatusBar(statusArg);
}

void TfrmData::SetBarsFromGrid() {
  m_updating = 1;
  scr_Right->setMaximum(std::max(m_grid->GetRowExtent(), m_grid->GetRowsScrolled()));
  scr_Bottom->setMinimum(m_grid->GetFixedColEnd());
  scr_Bottom->setMaximum(std::max(m_grid->GetColExtent(), m_grid->GetFirstCol()));
  scr_Right->setValue(m_grid->GetRowsScrolled());
  scr_Bottom->setValue(m_grid->GetFirstCol());
  m_updating = 0;
}

void TfrmData::ScrollToCell(int col, int row, int force, int statusArg) {
  if (!m_grid) return;
  int firstCol = 0, rowsScrolled = 0;
  int scrolled = m_grid->MoveCursorTo(col, row, &firstCol, &rowsScrolled);
  m_updating = 1;
  if (scr_Right->maximum() < rowsScrolled) scr_Right->setMaximum(rowsScrolled);
  if (scr_Bottom->maximum() < firstCol) scr_Bottom->setMaximum(firstCol);
  scr_Bottom->setValue(firstCol);
  scr_Right->setValue(rowsScrolled);
  m_updating = 0;
  UpdateStatusBar(statusArg);
  if (scrolled || force == 1) {
    Redraw(statusArg);
  } else {
    // The cursor moved within the view: repaint in place.
    m_grid->Render(scr_Bottom->value(), scr_Right->value(), 0);
    pai_Grid->update();
  }
}

void TfrmData::MoveCursor(int col, int row) { ScrollToCell(col, row, 1, 0); }

void TfrmData::UpdateScrollRanges() {
  if (!m_grid) return;
  m_updating = 1;
  scr_Right->setMaximum(std::max(scr_Right->maximum(), m_grid->GetRowExtent()));
  scr_Bottom->setMaximum(std::max(scr_Bottom->maximum(), m_grid->GetColExtent()));
  m_updating = 0;
}

void TfrmData::StoreSheetView() {
  if (!m_book || !m_grid) return;
  SheetInfo* info = mainwin_core::SheetAt(m_book->sheets, m_currentTab);
  if (info) m_grid->SaveViewState(info);
}

void TfrmData::FormResize() {
  // While a macro worker changes the sheets the window shows its last image; the run's end lays
  // it out again.
  if (!m_grid || m_updating || HoldsForMacro(MacroHold::View)) return;
  m_grid->ResizeView(pai_Grid->width(), pai_Grid->height());
  Redraw(1);
}

void TfrmData::FormPaint() { pai_Grid->update(); }

void TfrmData::scr_RightChange() {
  if (m_updating || !m_grid || HoldsForMacro(MacroHold::View)) return;
  // The editor would stay over a cell that scrolled away.
  CommitEdit();
  m_grid->Render(scr_Bottom->value(), scr_Right->value(), 0);
  pai_Grid->update();
  SyncInputMethod();
}

void TfrmData::scr_BottomChange() {
  if (m_updating || !m_grid || HoldsForMacro(MacroHold::View)) return;
  CommitEdit();
  m_grid->Render(scr_Bottom->value(), scr_Right->value(), 1);
  pai_Grid->update();
  SyncInputMethod();
}

// The next position from "from" in direction step whose row is shown; -1 when there is none.
int TfrmData::NextVisibleRow(int from, int step) const {
  for (int pos = from + step, n = 0; pos >= 0 && pos < kWheelRowLimit && n < kWheelRowLimit; pos += step, ++n) {
    // Test the row that scrolls into view: with frozen rows it is the frozen row end + position.
    int row = pos + (m_grid ? m_grid->GetFixedRowEnd() : 0);
    if (!m_db || m_db->IsRecordVisible(row)) return pos;
  }
  return -1;
}

void TfrmData::FormMouseWheelDown() {
  if (m_mousePlace == 1) {
    scr_LinkCard->setValue(std::max(scr_LinkCard->value() + 1, scr_LinkCard->minimum()));
    return;
  }
  if (m_mousePlace != 0 || !scr_Right->isEnabled()) return;
  int next = NextVisibleRow(scr_Right->value(), 1);
  if (next < 0) return;
  if (next > scr_Right->maximum()) scr_Right->setMaximum(next);
  scr_Right->setValue(std::max(next, scr_Right->minimum()));
}

void TfrmData::FormMouseWheelUp() {
  if (m_mousePlace == 1) {
    scr_LinkCard->setValue(std::min(scr_LinkCard->value() - 1, scr_LinkCard->maximum()));
    return;
  }
  if (m_mousePlace != 0 || !scr_Right->isEnabled()) return;
  int prev = NextVisibleRow(scr_Right->value(), -1);
  if (prev < 0) return;
  scr_Right->setValue(std::min(prev, scr_Right->maximum()));
}

// ---- mouse ----

void TfrmData::FormMouseDown(Qt::MouseButton button, int shift, int x, int y, bool doubleClick) {
  m_paletteButton = -1;
  if (!m_grid) return;
  SyncObjectList();
  CMyObjSyori& objects = ObjectController();
  if (doubleClick && button == Qt::LeftButton) {
    // A double click ends object-selection mode, or opens the settings of the selected object
    // under it; only on a cell does it open the editor.
    if (objects.GetSelectMode()) {
      objects.SetSelectMode(0);
      tb_ObjSel->setChecked(false);
      return;
    }
    if (objects.GetCurrentAt(x, y)) {
      OpenObjectSetup(x, y);
      return;
    }
    // The platform pairs a press with the one before it however far the cursor moved since; a
    // double click on another cell than the cursor's clicks that cell first, so the editor opens
    // where the user pointed.
    QRect cursorCell;
    const bool onCursor =
        m_grid->GetCellRect(m_grid->GetCursorCol(), m_grid->GetCursorRow(), &cursorCell) && cursorCell.contains(x, y);
    if (!IsEditing() && !onCursor && m_grid->HitArea(x, y) == 0) {
      FormMouseDown(button, shift, x, y, false);
      FormMouseUp(button, shift, x, y);
    }
    // The editor opens and the press goes on, so the caret lands where the user clicked.
    EditCursorCell();
  }
  if (button == Qt::RightButton) { if (!IsEditing()) ShowGridPopup(x, y); return; }
  if (m_grid->HitArea(x, y) == 0 && ObjectMouseDown(x, y, shift)) return;
  m_pressX = x;
  m_pressY = y;
  if (IsEditing()) {
    if (m_edit->OnMouseDown(x, y)) return;
    CommitEdit();
  }
  // A border drag draws its guide on the shown image; rendering now would wipe it.
  const int what = m_grid->OnMouseDown(x, y, shift);
  if (what != 3 && what != 5) m_grid->Render(scr_Bottom->value(), scr_Right->value(), 0);
  pai_Grid->update();
  UpdateStatusBar(1);
}

void TfrmData::FormMouseMove(int shift, int x, int y) {
  m_mousePlace = 0;
  // The frame of the card-list line under the pointer goes once the pointer leaves the list.
  if (m_cardListHighlight != -1) RepaintCardList();
  if (!m_grid) return;
  if (IsEditing()) {
    m_edit->OnMouseMove(x, y);
    return;
  }
  CMyObjSyori& objects = ObjectController();
  int cursor = 0;
  objects.MouseMove(x, y, &cursor);
  switch (cursor) {
    case kCursorPointHandle: pai_Grid->setCursor(Qt::SizeFDiagCursor); break;
    case kCursorCornerHandle: pai_Grid->setCursor(Qt::SizeBDiagCursor); break;
    case kCursorMove: pai_Grid->setCursor(Qt::SizeAllCursor); break;
    case kCursorHand: pai_Grid->setCursor(Qt::PointingHandCursor); break;
    default: break;
  }
  if (objects.IsDragging()) return;
  if (objects.IsCreating()) {
    pai_Grid->setCursor(Qt::CrossCursor);
    return;
  }
  int what = m_grid->OnMouseMove(x, y);
  if (m_grid->GetSelectionState() == 1) {
    bool outside = x >= pai_Grid->width() || x < 0 || y >= pai_Grid->height() || y < 0;
    if (outside) {
      if (!Timer1->isActive()) Timer1->start(kMaxInterval);
      m_autoX = x;
      m_autoY = y;
    } else {
      Timer1->stop();
      m_hasPrevAuto = false;
    }
    m_grid->Render(scr_Bottom->value(), scr_Right->value(), 0);
    pai_Grid->update();
  }
  switch (what) {
    case -5: pai_Grid->setCursor(Qt::PointingHandCursor); break;
    case -4: pai_Grid->setCursor(Qt::SplitVCursor); break;
    case -2: pai_Grid->setCursor(Qt::SplitHCursor); break;
    case 1: break;
    default:
      if (cursor == kCursorNone) pai_Grid->unsetCursor();
      break;
  }
  UpdateStatusBar(1);
}

void TfrmData::FormMouseUp(Qt::MouseButton, int, int x, int y) {
  if (!m_grid) return;
  if (IsEditing()) {
    m_edit->OnMouseUp();
    return;
  }
  CMyObjSyori& objects = ObjectController();
  if (objects.IsCreating() || objects.IsDragging()) {
    const int done = objects.MouseUp(x, y);
    if (done == 2) {
      RunBookMacro(objects.GetPressedButtonValue());
    } else if (done != 0) {
      SetModifiedMark(1);
    }
    if (tb_ObjSel->isChecked() && !objects.GetSelectMode()) tb_ObjSel->setChecked(false);
    Redraw(0);
  } else {
    objects.MouseUp(x, y);
  }
  if (m_grid->OnMouseUp(x, y) > 0) SetModifiedMark(1);
  UpdateScrollRanges();
  m_grid->Render(scr_Bottom->value(), scr_Right->value(), 0);
  pai_Grid->update();
  UpdateStatusBar(0);
  Timer1->stop();
  m_hasPrevAuto = false;
}

void TfrmData::FormMouseLeave() { pai_Grid->unsetCursor(); }

void TfrmData::Timer1Timer() {
  if (HoldsForMacro(MacroHold::View)) return;
  if (!m_grid || m_grid->GetSelectionState() != 1) {
    Timer1->stop();
    return;
  }
  if (!m_hasPrevAuto) {
    m_prevAutoX = m_autoX;
    m_prevAutoY = m_autoY;
    m_hasPrevAuto = true;
  }
  int step = 0;
  bool scrolled = false;
  int x = m_autoX, y = m_autoY;
  if (y >= pai_Grid->height() && scr_Right->value() < scr_Right->maximum()) {
    scr_Right->setValue(scr_Right->value() + 1);
    scrolled = true;
    step = y == m_prevAutoY ? -30 : (y > m_prevAutoY ? -150 : 200);
  } else if (y < 0 && scr_Right->value() > scr_Right->minimum()) {
    scr_Right->setValue(scr_Right->value() - 1);
    scrolled = true;
    step = y == m_prevAutoY ? -30 : (y < m_prevAutoY ? -150 : 200);
  } else if (x >= pai_Grid->width() && scr_Bottom->value() < scr_Bottom->maximum()) {
    scr_Bottom->setValue(scr_Bottom->value() + 1);
    scrolled = true;
    step = x == m_prevAutoX ? -15 : (x > m_prevAutoX ? -55 : 150);
  } else if (x < 0 && scr_Bottom->value() > scr_Bottom->minimum()) {
    scr_Bottom->setValue(scr_Bottom->value() - 1);
    scrolled = true;
    step = x == m_prevAutoX ? -15 : (x < m_prevAutoX ? -55 : 150);
  }
  int interval = scrolled ? std::clamp(Timer1->interval() + step, kMinInterval, kMaxInterval) : kMaxInterval;
  Timer1->setInterval(interval);
  m_grid->OnMouseMove(std::clamp(x, 0, pai_Grid->width() - 1), std::clamp(y, 0, pai_Grid->height() - 1));
  m_grid->Render(scr_Bottom->value(), scr_Right->value(), 0);
  pai_Grid->update();
  m_prevAutoX = x;
  m_prevAutoY = y;
}

// ---- panes, zoom and keys ----

void TfrmData::tbtn_FixClick() {
  if (!m_grid) return;
  bool wanted = tbtn_Fix->isChecked();
  if (wanted == m_grid->HasFixedPanes()) return;
  int colEnd = 0, rowEnd = 0;
  if (m_grid->ToggleFixedPanes(&colEnd, &rowEnd) < 0) {
    tbtn_Fix->setChecked(!wanted);
    return;
  }
  m_updating = 1;
  scr_Bottom->setMinimum(colEnd);
  scr_Bottom->setValue(scr_Bottom->minimum());
  scr_Right->setValue(scr_Right->minimum());
  m_updating = 0;
  Redraw(0);
  ScrollToCell(m_grid->GetFixedColStart(), m_grid->GetFixedRowStart(), 1, 0);
}

void TfrmData::mnuOptionColFixClick() {
  tbtn_Fix->toggle();
  tbtn_FixClick();
}

void TfrmData::mnuOptionViewUpClick(int tag) { ChangeZoom(tag); }

void TfrmData::ChangeZoom(int tag) {
  if (!m_grid) return;
  int zoom = tag == 0 ? 100 : m_grid->GetZoom() + tag;
  if (zoom < kMinZoom || zoom > kMaxZoom) {
    // Past either end the zoom stays at that end, and the user hears that it went no further.
    plat::Beep();
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  }
  m_grid->SetZoom(zoom);
  m_grid->View().UpdateFixedColsWidth();
  // Lay the view out at the new zoom first; a larger zoom can push the cursor out of the view,
  // and the cursor move scrolls it back in.
  m_grid->Render(scr_Bottom->value(), scr_Right->value(), 1);
  ScrollToCell(m_grid->GetCursorCol(), m_grid->GetCursorRow(), 1, 0);
  UpdateScrollRanges();
  UpdateStatusBar(0);
}

bool TfrmData::MoveCursorByKey(int qtKey) {
  if (!m_grid || !m_book) return false;
  int col = m_grid->GetCursorCol(), row = m_grid->GetCursorRow();
  int page = std::max(1, pai_Grid->height() / 18 - 2);
  switch (qtKey) {
    case Qt::Key_Left: col = std::max(0, col - 1); break;
    case Qt::Key_Right: col = std::min(999, col + 1); break;
    case Qt::Key_Up:
      do --row; while (row > 0 && m_db && !m_db->IsRecordVisible(row));
      row = std::max(0, row);
      break;
    case Qt::Key_Down:
      do ++row; while (row < 499999 && m_db && !m_db->IsRecordVisible(row));
      row = std::min(499999, row);
      break;
    case Qt::Key_PageUp: row = std::max(0, row - page); break;
    case Qt::Key_PageDown: row = std::min(499999, row + page); break;
    default: return false;
  }
  ScrollToCell(col, row, 0, 0);
  return true;
}
