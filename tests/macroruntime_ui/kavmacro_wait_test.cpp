// Waiting for the macro tool: a tool that does not end holds the window only until the user gives
// up, and giving up ends the tool.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/paths.h"
#include "macroruntime/ui/kavmacro_run.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

namespace {

class KavMacroWait : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kavwaitXXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    plat::SetProgramFolderForTests(plat::FromUtf8(m_dir.string() + "/"));
    InitAppPath(AppKind::KavEd);
    SetKavMacroWaitLimit(150);
  }
  void TearDown() override {
    SetKavMacroWaitLimit(0);
    std::filesystem::remove_all(m_dir);
  }
  // A stand-in tool: notes its process id, then becomes a sleep of the given seconds.
  void WriteTool(int seconds) {
    const std::filesystem::path tool = m_dir / "KavMacro";
    std::ofstream(tool) << "#!/bin/sh\necho $$ > '" << (m_dir / "pid").string() << "'\nexec sleep " << seconds
                        << "\n";
    ::chmod(tool.c_str(), 0755);
  }
  pid_t ToolPid() {
    pid_t pid = 0;
    std::ifstream(m_dir / "pid") >> pid;
    return pid;
  }
  std::filesystem::path m_dir;
  plat::ScriptedPrompt prompt;
};

TEST_F(KavMacroWait, AToolThatDoesNotEndIsEndedWhenTheUserGivesUp) {
  WriteTool(60);
  prompt.Push(plat::IDYES);  // wait once more
  prompt.Push(plat::IDNO);   // then give up
  int exitCode = 0;
  EXPECT_EQ(RunKavMacro({u"a.kms"}, &exitCode), -1);
  EXPECT_EQ(exitCode, -1);
  ASSERT_EQ(prompt.Requests().size(), 2u);
  for (const plat::PromptRequest& r : prompt.Requests()) {
    EXPECT_EQ(r.text, u"KavMacroが終了しません。\n待ち続けますか？（「いいえ」でコンパイルを中止します）");
    EXPECT_EQ(r.buttons, plat::PromptButtons::YesNo);
  }
  const pid_t pid = ToolPid();
  ASSERT_GT(pid, 0);
  EXPECT_NE(::kill(pid, 0), 0) << "the tool still runs";
}

TEST_F(KavMacroWait, AToolThatEndsWhileTheUserWaitsGivesItsCode) {
  std::ofstream(m_dir / "KavMacro") << "#!/bin/sh\nsleep 0.4\nexit 3\n";
  ::chmod((m_dir / "KavMacro").c_str(), 0755);
  for (int i = 0; i < 20; ++i) prompt.Push(plat::IDYES);
  int exitCode = 0;
  EXPECT_EQ(RunKavMacro({u"a.kms"}, &exitCode), 0);
  EXPECT_EQ(exitCode, 3);
  EXPECT_FALSE(prompt.Requests().empty());
}

}  // namespace
