#include "gridview/edit_widget.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/font.h"

EditWidget::EditWidget(CMyEdit& edit, QWidget* parent) : QWidget(parent), m_edit(edit) {
  setAttribute(Qt::WA_InputMethodEnabled, true);
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  setFocusPolicy(Qt::StrongFocus);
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
  return 0;
}

void EditWidget::PresentEdit(const QImage& surface, int x, int y, int w, int h) {
  plat::Canvas c(m_front);
  c.BitBlt(x, y, w, h, surface, 0, 0);
  update(QRect(x, y, w, h));
}

void EditWidget::CaretChanged() {
  update();
  QWidget::updateMicroFocus();
}

void EditWidget::SendRightKey() {
  int r = m_edit.OnKeyDown(kVkRight, 0);
  if (r != 1) emit keyHandedBack(kVkRight, r);
}

QVariant EditWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: {
      plat::Point p = m_edit.CompositionPoint();
      plat::Rect r = m_edit.CaretRect();
      return QRect(p.x, p.y, std::max(1, r.Width()), std::max(1, r.Height()));
    }
    case Qt::ImFont: return plat::MakeFont(m_edit.CompositionFont());
    case Qt::ImCursorPosition: return m_edit.CaretIndex();
    case Qt::ImSurroundingText: {
      if (!m_edit.IsEditing()) return QString();
      const std::u16string& l = m_edit.Line(m_edit.CurrentLine());
      return QString::fromUtf16(l.data(), static_cast<qsizetype>(l.size()));
    }
    default: break;
  }
  return QWidget::inputMethodQuery(query);
}

void EditWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, m_front);
  if (!m_preedit.isEmpty()) {
    // Text being composed, drawn over the caret until the input method commits it.
    plat::Point at = m_edit.CompositionPoint();
    QFont f = plat::MakeFont(m_edit.CompositionFont());
    f.setUnderline(true);
    p.setFont(f);
    QFontMetrics fm(f);
    QRect r(at.x, at.y, fm.horizontalAdvance(m_preedit), m_edit.CaretRect().Height());
    p.fillRect(r, Qt::white);
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, m_preedit);
  } else if (m_edit.CaretShown()) {
    plat::Rect c = m_edit.CaretRect();
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.fillRect(QRect(c.left, c.top, c.Width(), c.Height()), Qt::black);
  }
}

void EditWidget::resizeEvent(QResizeEvent*) {
  QImage next = plat::MakeBackBuffer(width(), height());
  QPainter p(&next);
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
  for (QChar ch : text) m_edit.OnChar(ch.unicode());
}

void EditWidget::inputMethodEvent(QInputMethodEvent* e) {
  m_preedit = e->preeditString();
  for (QChar ch : e->commitString()) m_edit.OnChar(ch.unicode());
  update();
  e->accept();
}

void EditWidget::mousePressEvent(QMouseEvent* e) {
  m_edit.OnMouseDown(e->position().toPoint().x(), e->position().toPoint().y());
}

void EditWidget::mouseMoveEvent(QMouseEvent* e) {
  m_edit.OnMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
}

void EditWidget::mouseReleaseEvent(QMouseEvent*) { m_edit.OnMouseUp(); }
