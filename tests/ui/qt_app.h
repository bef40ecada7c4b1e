// The one QApplication of a GUI test executable (whose main comes from gtest_main): each such
// test folder registers this environment once.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QApplication::instance()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // no display needed
    static int argc = 1;
    static char name[] = "kav_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
};
