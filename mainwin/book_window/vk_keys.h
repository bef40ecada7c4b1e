// The one place where the platform's key events become the virtual-key codes, shift bits and
// typed characters that the book window's key routing works with.
#pragma once
#include <Qt>
#include <string>

class QKeyEvent;

namespace vk {

// Virtual-key codes the book window routes (letters and digits are their upper-case characters).
enum Code : int {
  kBack = 8, kTab = 9, kReturn = 13, kShift = 16, kControl = 17, kEscape = 27, kPageUp = 33,
  kPageDown = 34, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38, kRight = 39, kDown = 40,
  kInsert = 45, kDelete = 46, kAdd = 107, kSubtract = 109, kF1 = 112, kF2 = 113,
};
// Shift bits of the window's handlers.
constexpr int kShiftHeld = 1;
constexpr int kCtrlHeld = 4;

// The virtual-key code of a key (0 for keys the window does not route).
int FromQtKey(int qtKey, bool keypad);
int ShiftBits(Qt::KeyboardModifiers modifiers);
// The key-down code of an event.
int KeyCode(const QKeyEvent& e);
// The characters the key types, as character messages would carry them: printable characters,
// or with Ctrl held the control code of a letter (Ctrl+A 1 .. Ctrl+Z 26); empty when none.
std::u16string TypedText(const QKeyEvent& e);

}  // namespace vk
