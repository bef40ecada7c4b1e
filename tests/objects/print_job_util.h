// Helpers of the tests of a print job's temporary PDF file.
#pragma once
#include <QDir>
#include <QStringList>
#include <cstdlib>
#include <string>

#include "platform/base/text.h"
#include "platform/ui/qstring_text.h"

namespace printjob {

// $TMPDIR set to a folder for the span of a test.
class TempFolderAs {
 public:
  explicit TempFolderAs(const std::u16string& folder) {
    if (const char* t = std::getenv("TMPDIR")) m_saved = t, m_had = true;
    setenv("TMPDIR", plat::ToUtf8(folder).c_str(), 1);
  }
  ~TempFolderAs() {
    if (m_had) {
      setenv("TMPDIR", m_saved.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

 private:
  std::string m_saved;
  bool m_had = false;
};

inline QStringList PrintTemporaries(const std::u16string& folder) {
  return QDir(plat::ToQString(folder)).entryList({QStringLiteral("kaved-print-*.pdf")}, QDir::Files);
}

}  // namespace printjob
