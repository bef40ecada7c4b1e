// One QApplication for the GUI tests, created on first use (the tests link gtest_main).
#pragma once
#include <QApplication>

inline QApplication* TestApp() {
  static int argc = 1;
  static char name[] = "test_dialogs";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return app;
}
