/*
 * Compares the running Qt's version string with the one built against once, and lets a test flag
 * force the public path.
 */
#include "objects/print_text_engine_check.h"

#include <QtGlobal>
#include <atomic>
#include <cstring>

namespace printtext {

namespace {
std::atomic<bool> forcePublic{false};
}

bool PrivateTextEngineFits() {
  static const bool sameQt = std::strcmp(qVersion(), QT_VERSION_STR) == 0;
  return sameQt && !forcePublic.load(std::memory_order_relaxed);
}

void ForcePublicTextPath(bool force) { forcePublic.store(force, std::memory_order_relaxed); }

}  // namespace printtext
