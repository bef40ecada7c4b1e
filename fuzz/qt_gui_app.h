// The Qt application of the harnesses that paint (QApplication for those that make widgets):
// offscreen, and kept for the whole run as the program's own is, so the font engine's caches stay
// reachable and are not taken for leaks.
#pragma once
#include <QGuiApplication>
#include <cstdlib>

#include "fuzz_support.h"

namespace fuzz {
template <class App = QGuiApplication>
int StartGuiApp(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  new App(*argc, *argv);
  Folder();
  return 0;
}
}  // namespace fuzz
