// A temporary program folder for KavMacro's windows: options and lists go there, the per-user
// folder too, and beeps are counted instead of sounded.
#pragma once
#include <cstdlib>

#include "core/paths.h"
#include "macrotool_core/temp_dir.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

class ToolFolder {
 public:
  ToolFolder() {
    setenv("XDG_CONFIG_HOME", plat::ToUtf8(dir.Path("config")).c_str(), 1);
    dir.Write("prog/.keep", "");
    plat::SetProgramFolderForTests(dir.Path("prog/"));
    Beeps() = 0;
    plat::SetBeepHandler([] { ++Beeps(); });
  }
  ~ToolFolder() {
    plat::SetBeepHandler(nullptr);
    plat::SetProgramFolderForTests(u"");
    InitAppPath(AppKind::KavEd);
  }
  static int& Beeps() {
    static int beeps = 0;
    return beeps;
  }
  TempDir dir;
};
