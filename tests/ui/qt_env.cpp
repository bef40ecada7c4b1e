// One QApplication for the whole test run (the runner's main comes from gtest_main).
#include <gtest/gtest.h>

#include <QApplication>

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!QApplication::instance()) {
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
