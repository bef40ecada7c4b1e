// One QApplication for the whole test run (the runner's main comes from gtest_main).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!QApplication::instance()) {
      setenv("QT_QPA_PLATFORM", "offscreen", 0);  // no display needed
      static int argc = 1;
      static char name[] = "test_ui";
      static char* argv[] = {name, nullptr};
      m_app = new QApplication(argc, argv);
    }
  }
  QApplication* m_app = nullptr;
};

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
