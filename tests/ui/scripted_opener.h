// A desktop opener of the test's own: a script named "xdg-open" in a temporary folder put first on
// PATH for the object's life. It notes its arguments and exits with the code it was given, is
// killed, cannot be started at all, or waits (as one waits for the browser it started).
#pragma once
#include <sys/types.h>

#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/ui/help.h"

namespace uitest {

class ScriptedOpener {
 public:
  static constexpr int kCannotStart = -1;  // the script names an interpreter that does not exist
  static constexpr int kKilled = -2;       // the script is killed by a signal
  static constexpr int kWaits = -3;        // the script notes its process and waits a minute

  explicit ScriptedOpener(int exitCode) {
    std::string folder = plat::ToUtf8(plat::TempFolder()) + "kavopenerXXXXXX";
    if (!::mkdtemp(folder.data())) return;  // PATH untouched: the tests that need the script fail
    m_folder = folder;
    std::ofstream(m_folder / "xdg-open")
        << (exitCode == kCannotStart ? "#!/nonexistent/sh\n" : "#!/bin/sh\n")
        << "printf '%s\\n' \"$#\" \"$@\" > '" << Notes().string() << "'\n"
        << "echo $$ > '" << (m_folder / "pid.tmp").string() << "' && mv '" << (m_folder / "pid.tmp").string()
        << "' '" << PidFile().string() << "'\n"
        << (exitCode == kKilled  ? "kill -KILL $$\n"
            : exitCode == kWaits ? "exec sleep 60\n"
                                 : "exit " + std::to_string(exitCode) + "\n");
    std::filesystem::permissions(m_folder / "xdg-open", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    m_hadPath = path != nullptr;
    if (path) m_path = path;
    ::setenv("PATH", (m_folder.string() + ":" + m_path).c_str(), 1);
  }
  ~ScriptedOpener() {
    if (m_folder.empty()) return;
    if (m_hadPath) ::setenv("PATH", m_path.c_str(), 1);
    else ::unsetenv("PATH");
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  ScriptedOpener(const ScriptedOpener&) = delete;
  ScriptedOpener& operator=(const ScriptedOpener&) = delete;

  // What the last run was given: the number of arguments, then each, one a line.
  std::string Arguments() const {
    std::ifstream in(Notes());
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // The process of the last run, 0 until it has started.
  pid_t Pid() const {
    std::ifstream in(PidFile());
    pid_t pid = 0;
    return in >> pid ? pid : 0;
  }

 private:
  std::filesystem::path Notes() const { return m_folder / "arguments"; }
  std::filesystem::path PidFile() const { return m_folder / "pid"; }

  std::filesystem::path m_folder;
  std::string m_path;
  bool m_hadPath = false;
};

// Runs the event loop until every opener the help started has ended (and said what it had to);
// false when one still runs after a minute.
inline bool HelpOpenersEnded() {
  return QTest::qWaitFor([] { return !plat::HelpOpenerRunning(); }, 60000);
}

}  // namespace uitest
