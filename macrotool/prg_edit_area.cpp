/*
 * Connects the editor to Qt. The editor draws into surfaces and hands them to Present, which
 * copies them into m_front, a back buffer the size of the widget; paintEvent copies m_front to the
 * screen and then draws the input-method preedit text or an inverted caret over it. Key,
 * input-method, mouse and wheel events are turned into the editor's key codes, characters and
 * plain coordinates, and passed to the std::function handlers; an unset handler is skipped.
 * inputMethodQuery answers from the editor given to SetEditor and falls back to QWidget without
 * one.
 */
#include "macrotool/prg_edit_area.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/ui/font.h"
#include "platform/ui/qstring_text.h"

PrgEditArea::PrgEditArea(QWidget* parent) : QWidget(parent) {
  // Input methods must be enabled for inputMethodEvent to receive compositions; the opaque-paint
  // flag is valid because paintEvent covers the widget with m_front.
  setAttribute(Qt::WA_InputMethodEnabled, true);
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::IBeamCursor);
  // A widget that has not been shown can report a zero size, so each side is at least 1.
  m_front = plat::MakeBackBuffer(std::max(1, width()), std::max(1, height()), CMyPrgEdit::kBackColour);
}

// A result of 0 means the key is not an editor key, which lets keyPressEvent fall back to the
// key's text; Shift+Tab arrives as Backtab and maps to Tab, with Shift carried in the modifiers.
int PrgEditArea::ToVirtualKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Backspace: return prgkey::Back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return prgkey::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return prgkey::Return;
    case Qt::Key_PageUp: return prgkey::PageUp;
    case Qt::Key_PageDown: return prgkey::PageDown;
    case Qt::Key_End: return prgkey::End;
    case Qt::Key_Home: return prgkey::Home;
    case Qt::Key_Left: return prgkey::Left;
    case Qt::Key_Up: return prgkey::Up;
    case Qt::Key_Right: return prgkey::Right;
    case Qt::Key_Down: return prgkey::Down;
    case Qt::Key_Insert: return prgkey::Insert;
    case Qt::Key_Delete: return prgkey::Delete;
  }
  return 0;
}

void PrgEditArea::Present(const QImage& surface, int x, int y, int w, int h) {
  QPainter p(&m_front);
  // Only the top-left w×h part of surface is copied, and only that rectangle is scheduled for
  // repaint.
  p.drawImage(QPoint(x, y), surface, QRect(0, 0, w, h));
  update(QRect(x, y, w, h));
}

void PrgEditArea::CaretChanged() {
  // A full repaint erases the caret at its old place; updateMicroFocus makes the input method
  // query ImCursorRectangle again so its window follows the caret.
  update();
  updateMicroFocus();
}

void PrgEditArea::SendRightKey() {
  if (onKeyDown) onKeyDown(prgkey::Right, 0);
}

QVariant PrgEditArea::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: {
      if (!m_edit) break;
      const plat::Rect r = m_edit->CaretRect();
      // Each side is at least 1 so the input method always gets a non-empty rectangle.
      return QRect(r.left, r.top, std::max(1, r.Width()), std::max(1, r.Height()));
    }
    case Qt::ImFont:
      if (m_edit) return plat::MakeFont(m_edit->Font());
      break;
    case Qt::ImCursorPosition:
      if (m_edit) return m_edit->GetCaretColumn();
      break;
    case Qt::ImSurroundingText:
      if (m_edit) {
        const std::u16string& l = m_edit->Text(m_edit->GetCurrentLine());
        return plat::ToQString(l);
      }
      break;
    default: break;
  }
  return QWidget::inputMethodQuery(query);
}

void PrgEditArea::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, m_front);
  if (!m_edit) return;
  const plat::Rect c = m_edit->CaretRect();
  if (!m_preedit.isEmpty()) {
    // Text being composed stands at the caret until the input method commits it.
    QFont f = plat::MakeFont(m_edit->Font());
    f.setUnderline(true);
    p.setFont(f);
    // The box is 2 px wider than the text; the white fill hides the editor text beneath it.
    const QRect r(c.left, c.top, QFontMetrics(f).horizontalAdvance(m_preedit) + 2, std::max(1, c.Height()));
    p.fillRect(r, Qt::white);
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, m_preedit);
  } else if (m_edit->CaretShown() && hasFocus()) {
    // NotDestination inverts the pixels under the caret and ignores the fill colour, so the caret
    // shows on any background; m_front is copied fresh on every paint, so no inversion builds up.
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.fillRect(QRect(c.left, c.top, c.Width(), c.Height()), Qt::black);
  }
}

void PrgEditArea::resizeEvent(QResizeEvent*) {
  // The old image is kept at the top-left and any new area gets the background colour until
  // onResize lets the window redraw.
  QImage next = plat::MakeBackBuffer(std::max(1, width()), std::max(1, height()), CMyPrgEdit::kBackColour);
  QPainter p(&next);
  p.drawImage(0, 0, m_front);
  p.end();
  m_front = next;
  if (onResize) onResize();
}

void PrgEditArea::keyPressEvent(QKeyEvent* e) {
  int mods = 0;
  if (e->modifiers() & Qt::ShiftModifier) mods |= prgkey::kShift;
  if (e->modifiers() & Qt::ControlModifier) mods |= prgkey::kCtrl;
  if (e->modifiers() & Qt::AltModifier) mods |= prgkey::kAlt;
  const bool ctrl = (mods & prgkey::kCtrl) != 0;
  int vk = ToVirtualKey(e->key());
  // Plus and Minus map to editor keys only from the keypad, so the main-row keys still type their
  // characters.
  if (!vk && (e->modifiers() & Qt::KeypadModifier)) {
    if (e->key() == Qt::Key_Plus) vk = prgkey::Add;
    if (e->key() == Qt::Key_Minus) vk = prgkey::Subtract;
  }
  if (vk && onKeyDown) onKeyDown(vk, mods);
  if (!onKeyPress) return;
  // The characters of the key, as the platform delivers them after the key-down.
  if (ctrl) {
    // Ctrl+letter becomes a control code from 1 to 26, e.g. Ctrl+C gives Key_C - Key_A + 1 = 3;
    // other Ctrl keys type nothing.
    if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) onKeyPress(static_cast<char16_t>(e->key() - Qt::Key_A + 1), true);
    return;
  }
  if (mods & prgkey::kAlt) return;
  if (vk == prgkey::Tab) {
    onKeyPress(u'\t', false);
    return;
  }
  // Keys such as Delete carry a character on some platforms; they never type it.
  if (vk) return;
  // A surrogate pair arrives as two calls, the high half first.
  for (QChar ch : e->text()) onKeyPress(ch.unicode(), false);
}

void PrgEditArea::inputMethodEvent(QInputMethodEvent* e) {
  // Each event replaces the whole preedit string, and an empty one ends the composition; committed
  // text is delivered like typed characters.
  m_preedit = e->preeditString();
  if (onKeyPress)
    for (QChar ch : e->commitString()) onKeyPress(ch.unicode(), false);
  update();
  e->accept();
}

void PrgEditArea::mousePressEvent(QMouseEvent* e) {
  if (onMouseDown) onMouseDown(e->position().toPoint().x(), e->position().toPoint().y());
}

void PrgEditArea::mouseMoveEvent(QMouseEvent* e) {
  if (onMouseMove) onMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
}

void PrgEditArea::mouseReleaseEvent(QMouseEvent*) {
  if (onMouseUp) onMouseUp();
}

void PrgEditArea::mouseDoubleClickEvent(QMouseEvent*) {
  if (onDoubleClick) onDoubleClick();
}

void PrgEditArea::wheelEvent(QWheelEvent* e) {
  // One notch is 120 units, and the sign is flipped so that rolling down gives positive steps:
  // -120 gives 1. Integer division drops deltas smaller than a notch, which then call no handler.
  const int steps = -e->angleDelta().y() / 120;
  if (steps != 0 && onWheel) onWheel(steps);
  e->accept();
}
