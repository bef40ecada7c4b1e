/*
 * Registers QtEnvironment as a global environment for every test in this program.
 */
#include "ui/qt_app.h"

namespace {
const auto* const kQtEnv = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
}
