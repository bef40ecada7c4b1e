// The key adapter: Qt key events to the virtual-key codes the window routes.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "mainwin/book_window/vk_keys.h"

namespace {

TEST(VkKeys, ShiftCtrlOnTheDigitRowGivesTheDigitWhateverTheLayoutPrints) {
  struct Case {
    const char* what;
    int key;
    Qt::KeyboardModifiers mods;
    quint32 scan;  // X key code; 0 when the platform gives none
    int code;
  } cases[] = {
      {"US Shift+Ctrl+1", Qt::Key_Exclam, Qt::ShiftModifier | Qt::ControlModifier, 10, '1'},
      {"US Shift+Ctrl+6", Qt::Key_AsciiCircum, Qt::ShiftModifier | Qt::ControlModifier, 15, '6'},
      {"JP Shift+Ctrl+2", Qt::Key_QuoteDbl, Qt::ShiftModifier | Qt::ControlModifier, 11, '2'},
      {"digit key as such", Qt::Key_9, Qt::ShiftModifier | Qt::ControlModifier, 18, '9'},
      {"no native code", Qt::Key_Exclam, Qt::ShiftModifier | Qt::ControlModifier, 0, 0},
      {"Shift alone types the symbol", Qt::Key_Exclam, Qt::ShiftModifier, 10, 0},
      {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, 38, 'A'},
  };
  for (const Case& c : cases) {
    QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.scan, 0, 0);
    EXPECT_EQ(vk::KeyCode(e), c.code) << c.what;
  }
}

}  // namespace
