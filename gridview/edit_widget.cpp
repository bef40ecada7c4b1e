/*
 * Connects the in-cell editor CMyEdit to Qt. The editor pushes rendered pieces through
 * PresentEdit, which copies them into m_front, and the widget repaints them. paintEvent draws
 * m_front and then the caret and composition overlay. Key presses become the editor's virtual keys
 * or characters, and any key result other than 1 goes out through keyHandedBack. Input-method
 * composition is held in m_comp, and committed text goes through OnChar like typed text.
 */
#include "gridview/edit_widget.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/qstring_text.h"


EditWidget::EditWidget(CMyEdit& edit, QWidget* parent) : QWidget(parent), m_edit(edit) {
  setAttribute(Qt::WA_InputMethodEnabled, true);
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  setFocusPolicy(Qt::StrongFocus);
  // Sized to the widget at construction; resizeEvent replaces it whenever the size changes.
  m_front = plat::MakeBackBuffer(width(), height());
}

int EditWidget::ToVirtualKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Backspace: return kVkBack;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kVkReturn;
    case Qt::Key_Escape: return kVkEscape;
    case Qt::Key_End: return kVkEnd;
    case Qt::Key_Home: return kVkHome;
    case Qt::Key_Left: return kVkLeft;
    case Qt::Key_Up: return kVkUp;
    case Qt::Key_Right: return kVkRight;
    case Qt::Key_Down: return kVkDown;
    case Qt::Key_Insert: return kVkInsert;
    case Qt::Key_Delete: return kVkDelete;
  }
  // 0 tells keyPressEvent to treat the key as text rather than a command.
  return 0;
}

void EditWidget::PresentEdit(const QImage& surface, int x, int y, int w, int h) {
  plat::Canvas c(m_front);
  // Copies the top-left w×h of surface to (x, y), so only that rectangle is repainted.
  c.BitBlt(x, y, w, h, surface, 0, 0);
  update(QRect(x, y, w, h));
}

void EditWidget::CaretChanged() {
  update();
  // Makes the input method ask again through inputMethodQuery, so the composition window follows
  // the caret.
  QWidget::updateMicroFocus();
}

void EditWidget::SendRightKey() {
  int r = m_edit.OnKeyDown(kVkRight, 0);
  // Same contract as keyPressEvent: 1 means the editor used the key.
  if (r != 1) emit keyHandedBack(kVkRight, r);
}

QVariant EditWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: return edit_overlay::CursorRect(m_edit, m_comp);
    case Qt::ImFont: return edit_overlay::CompositionFont(m_edit);
    case Qt::ImCursorPosition: return m_edit.CaretIndex();
    case Qt::ImSurroundingText: {
      // Outside an edit, the input method gets an empty context instead of a stale line.
      if (!m_edit.IsEditing()) return QString();
      const std::u16string& l = m_edit.Line(m_edit.CurrentLine());
      return plat::ToQString(l);
    }
    default: break;
  }
  return QWidget::inputMethodQuery(query);
}

void EditWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, m_front);
  // Drawn after the front image so that the caret and preedit text lie on top of it.
  edit_overlay::Paint(p, m_edit, m_comp, false);
}

void EditWidget::resizeEvent(QResizeEvent*) {
  QImage next = plat::MakeBackBuffer(width(), height());
  QPainter p(&next);
  // Keeps the old picture at the top-left; when the widget shrinks, the rest is cropped.
  p.drawImage(0, 0, m_front);
  p.end();
  m_front = next;
}

void EditWidget::keyPressEvent(QKeyEvent* e) {
  int mods = 0;
  if (e->modifiers() & Qt::ShiftModifier) mods |= kModShift;
  if (e->modifiers() & Qt::ControlModifier) mods |= kModCtrl;
  if (e->modifiers() & Qt::AltModifier) mods |= kModAlt;
  int vk = ToVirtualKey(e->key());
  if (vk) {
    int r = m_edit.OnKeyDown(vk, mods);
    if (r != 1) emit keyHandedBack(vk, r);
    return;
  }
  // Characters arrive as the key's text; control combinations are commands of the window.
  if (mods & (kModCtrl | kModAlt)) return;
  QString text = e->text();
  // Each UTF-16 unit is passed on its own, so a surrogate pair arrives as two OnChar calls.
  for (QChar ch : text) m_edit.OnChar(ch.unicode());
}

void EditWidget::inputMethodEvent(QInputMethodEvent* e) {
  // The composition is updated before committed characters go to the editor.
  m_comp.Take(*e);
  for (QChar ch : e->commitString()) m_edit.OnChar(ch.unicode());
  update();
  QWidget::updateMicroFocus();
  e->accept();
}

void EditWidget::mousePressEvent(QMouseEvent* e) {
  // Positions are rounded to whole widget pixels.
  m_edit.OnMouseDown(e->position().toPoint().x(), e->position().toPoint().y());
}

void EditWidget::mouseMoveEvent(QMouseEvent* e) {
  m_edit.OnMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
}

void EditWidget::mouseReleaseEvent(QMouseEvent*) { m_edit.OnMouseUp(); }
