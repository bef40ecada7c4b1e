/*
 * Turns Qt key events into the window's virtual-key codes, shift bits and typed characters.
 * FromQtKey maps letter, digit and F-key ranges by offset and a fixed set of other keys, answering
 * 0 for the rest. KeyCode checks the native scan code for Shift+Ctrl digits first, then falls back
 * to FromQtKey. TypedText yields either one control code or the printable characters of the event.
 */
#include "mainwin/book_window/vk_keys.h"

#include <QKeyEvent>

namespace vk {

int FromQtKey(int qtKey, bool keypad) {
  // Letters, digits and F1..F12 map by offset, so F5 gives kF1 + 4 = 116.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return kF1 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace: return kBack;
    case Qt::Key_Tab:
    // Shift+Tab arrives as Backtab and still gives kTab; the Shift shows only in the shift bits.
    case Qt::Key_Backtab: return kTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kReturn;
    case Qt::Key_Shift: return kShift;
    case Qt::Key_Control: return kControl;
    case Qt::Key_Escape: return kEscape;
    case Qt::Key_PageUp: return kPageUp;
    case Qt::Key_PageDown: return kPageDown;
    case Qt::Key_End: return kEnd;
    case Qt::Key_Home: return kHome;
    case Qt::Key_Left: return kLeft;
    case Qt::Key_Up: return kUp;
    case Qt::Key_Right: return kRight;
    case Qt::Key_Down: return kDown;
    case Qt::Key_Insert: return kInsert;
    case Qt::Key_Delete: return kDelete;
    // Plus and minus count only on the keypad; on the main keyboard they give 0.
    case Qt::Key_Plus: return keypad ? kAdd : 0;
    case Qt::Key_Minus: return keypad ? kSubtract : 0;
    default: return 0;
  }
}

int ShiftBits(Qt::KeyboardModifiers modifiers) {
  return (modifiers & Qt::ShiftModifier ? kShiftHeld : 0) |
         (modifiers & Qt::ControlModifier ? kCtrlHeld : 0);
}

int KeyCode(const QKeyEvent& e) {
  // With Shift held, the digit row's keys arrive as the symbols printed above the digits, which
  // differ between keyboard layouts; the key's position (the X key codes 10..18 of "1".."9") still
  // says which digit it is, so Shift+Ctrl+digit keeps working on every layout.
  const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
  const quint32 scan = e.nativeScanCode();
  // Both modifiers must be held, and the key must not already be a digit; scan code 12 then gives
  // '1' + 2 = '3'.
  if ((e.modifiers() & both) == both && !(e.key() >= Qt::Key_0 && e.key() <= Qt::Key_9) && scan >= 10 &&
      scan <= 18) {
    return '1' + static_cast<int>(scan - 10);
  }
  return FromQtKey(e.key(), (e.modifiers() & Qt::KeypadModifier) != 0);
}

std::u16string TypedText(const QKeyEvent& e) {
  if (e.modifiers() & Qt::ControlModifier) {
    // Ctrl+C gives the code 3; any other Ctrl key types nothing.
    if (e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z) return std::u16string(1, char16_t(1 + (e.key() - Qt::Key_A)));
    return {};
  }
  if (e.modifiers() & Qt::AltModifier) return {};
  std::u16string out;
  for (QChar c : e.text()) {
    // Control characters below 32 and DEL are dropped, so a Return's "\r" types nothing.
    if (c.unicode() >= 32 && c.unicode() != 127) out.push_back(c.unicode());
  }
  return out;
}

}  // namespace vk
