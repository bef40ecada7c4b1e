/*
 * These tests cover how CMyGlobal loads and saves KavMacro.ini. The file is UTF-16LE with a mark,
 * one tab-separated key and value per CRLF line, in a fixed order. The file in the program folder
 * is used when it exists; otherwise a per-user file under XDG_CONFIG_HOME is used, and saving goes
 * to whichever file was chosen. Loaded values pass through the setters, and a broken or over-long
 * line ends the reading.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/paths.h"
#include "macrotool/core/tool_options.h"
#include "platform/base/prompt.h"
#include "temp_dir.h"

using namespace kavmacro;

namespace {

class ToolOptionsIniTest : public ::testing::Test {
 protected:
  // SetUp saves XDG_CONFIG_HOME and points it at the temporary cfg folder, so the per-user file
  // lands inside the test folder. It then sets the program folder and calls InitAppPath for the
  // macro tool. TearDown undoes all of this, including switching InitAppPath back to the editor,
  // so other tests see the normal state.
  void SetUp() override {
    const char* old = getenv("XDG_CONFIG_HOME");
    m_oldConfig = old ? old : "";
    setenv("XDG_CONFIG_HOME", plat::ToUtf8(dir.Path("cfg")).c_str(), 1);
    plat::SetProgramFolderForTests(dir.Path("prog/"));
    plat::MakeFolders(dir.Path("prog"));
    InitAppPath(AppKind::KavMacro);
  }
  void TearDown() override {
    plat::SetProgramFolderForTests(u"");
    if (m_oldConfig.empty()) unsetenv("XDG_CONFIG_HOME");
    else setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
    InitAppPath(AppKind::KavEd);
  }
  std::string Read(const std::string& name) const {
    std::string bytes;
    plat::ReadWholeFile(dir.Path(name), bytes);
    return bytes;
  }

  TempDir dir;
  plat::ScriptedPrompt prompt;
  std::string m_oldConfig;
};

// This is the exact text SaveMacroToolIni writes, in order. Booleans are written as T or F, and
// the BOM key is spelled OPT_BOM as it stands.
const char kAllKeys[] =
    "OPT-MOZI_CODE\t2\r\nOPT-DBLSYORI\t2\r\nOPT_BOM\tF\r\nOPT-EDIT_PATH\t/usr/bin/vi\r\n"
    "OPT-EDIT_SHOWERR\tF\r\nOPT-EDIT_TOP\t30\r\nOPT-EDIT_LEFT\t40\r\nOPT-EDIT_HEIGHT\t500\r\n"
    "OPT-EDIT_WIDTH\t700\r\n";

// With no file, the file defaults apply, and they differ from the constructor's: code 1 instead of
// 0, double handling 1 instead of 0, and top and left 10 instead of 20.
TEST_F(ToolOptionsIniTest, WithoutFileTheFileDefaultsApply) {
  CMyGlobal g;
  g.LoadMacroToolIni();
  EXPECT_EQ(g.GetMoziCode(), 1);  // UTF-8, where a command-line compile keeps ANSI
  EXPECT_EQ(g.GetDblSyori(), 1);
  EXPECT_EQ(g.GetBom(), 1);
  EXPECT_EQ(g.GetEditPath(), u"");
  EXPECT_EQ(g.GetEditShowErr(), 1);
  EXPECT_EQ(g.GetEditTop(), 10);
  EXPECT_EQ(g.GetEditLeft(), 10);
  EXPECT_EQ(g.GetEditHeight(), 400);
  EXPECT_EQ(g.GetEditWidth(), 600);
  EXPECT_FALSE(g.IsPerUser());
}

TEST_F(ToolOptionsIniTest, SaveWritesTheKeysInOrderAndLoadReadsThemBack) {
  CMyGlobal g;
  g.SetMoziCode(2);
  g.SetDblSyori(2);
  g.SetBom(0);
  g.SetEditPath(u"/usr/bin/vi");
  g.SetEditShowErr(0);
  g.SetEditRect(30, 40, 500, 700);
  g.SaveMacroToolIni();
  // The saved file must equal the mark plus kAllKeys in UTF-16LE byte for byte, so both the key
  // order and the CRLF endings are fixed.
  EXPECT_EQ(Read("prog/KavMacro.ini"), "\xFF\xFE" + Utf16LE(kAllKeys));

  CMyGlobal back;
  back.LoadMacroToolIni();
  EXPECT_EQ(back.GetMoziCode(), 2);
  EXPECT_EQ(back.GetDblSyori(), 2);
  EXPECT_EQ(back.GetBom(), 0);
  EXPECT_EQ(back.GetEditPath(), u"/usr/bin/vi");
  EXPECT_EQ(back.GetEditShowErr(), 0);
  EXPECT_EQ(back.GetEditTop(), 30);
  EXPECT_EQ(back.GetEditLeft(), 40);
  EXPECT_EQ(back.GetEditHeight(), 500);
  EXPECT_EQ(back.GetEditWidth(), 700);
}

// Each value goes through its setter. A code of 5 becomes 0, while a double-handling value of 5 is
// refused and the constructor's 0 stays. A top of -3 is clamped to 0, and a width of 20 is raised
// to 50.
TEST_F(ToolOptionsIniTest, ValuesOutOfRangeFollowTheirSetters) {
  dir.Write("prog/KavMacro.ini", "\xFF\xFE" + Utf16LE("OPT-MOZI_CODE\t5\r\nOPT-DBLSYORI\t5\r\nOPT_BOM\tT\r\n"
                                                     "OPT-EDIT_PATH\t\r\nOPT-EDIT_SHOWERR\tT\r\nOPT-EDIT_TOP\t-3\r\n"
                                                     "OPT-EDIT_LEFT\t4\r\nOPT-EDIT_HEIGHT\t400\r\nOPT-EDIT_WIDTH\t20\r\n"));
  CMyGlobal g;
  g.LoadMacroToolIni();
  EXPECT_EQ(g.GetMoziCode(), 0);
  EXPECT_EQ(g.GetDblSyori(), 0);  // the constructor's value stays
  EXPECT_EQ(g.GetEditTop(), 0);
  EXPECT_EQ(g.GetEditLeft(), 4);
  EXPECT_EQ(g.GetEditWidth(), 50);
}

// Values read before the broken line are kept (2 and 0). From that line on, the file defaults
// apply, so the path and top after it are ignored.
TEST_F(ToolOptionsIniTest, ABrokenLineGivesDefaultsFromThereOn) {
  dir.Write("prog/KavMacro.ini", "\xFF\xFE" + Utf16LE("OPT-MOZI_CODE\t2\r\nOPT-DBLSYORI\t0\r\nbroken line\r\n"
                                                     "OPT-EDIT_PATH\t/x\r\nOPT-EDIT_TOP\t99\r\n"));
  CMyGlobal g;
  g.LoadMacroToolIni();
  EXPECT_EQ(g.GetMoziCode(), 2);
  EXPECT_EQ(g.GetDblSyori(), 0);
  EXPECT_EQ(g.GetEditPath(), u"");
  EXPECT_EQ(g.GetEditTop(), 10);
}

// A 261-character path gives the default "", which also replaces the path set before loading.
// Reading still goes on with the next line, so SHOWERR F is applied.
TEST_F(ToolOptionsIniTest, OverlongPathGivesTheDefault) {
  const std::string longPath(261, 'p');
  dir.Write("prog/KavMacro.ini", "\xFF\xFE" + Utf16LE("OPT-MOZI_CODE\t2\r\nOPT-DBLSYORI\t0\r\nOPT_BOM\tT\r\n"
                                                     "OPT-EDIT_PATH\t" + longPath + "\r\nOPT-EDIT_SHOWERR\tF\r\n"));
  CMyGlobal g;
  g.SetEditPath(u"/old");
  g.LoadMacroToolIni();
  EXPECT_EQ(g.GetEditPath(), u"");
  EXPECT_EQ(g.GetEditShowErr(), 0);  // the over-long line was consumed
}

TEST_F(ToolOptionsIniTest, TruncatedAndCorruptFilesGiveDefaultsWithoutCrash) {
  const std::string full = "\xFF\xFE" + Utf16LE(kAllKeys);
  for (const std::string& bytes : {std::string(), std::string("\xFF"), full.substr(0, 9), full.substr(0, full.size() - 3),
                                   std::string(kAllKeys), std::string("\xFF\xFE\x00\xD8\x0A\x00", 6)}) {
    dir.Write("prog/KavMacro.ini", bytes);
    CMyGlobal g;
    g.LoadMacroToolIni();
    EXPECT_GE(g.GetMoziCode(), 0);
    EXPECT_LE(g.GetMoziCode(), 2);
    EXPECT_GE(g.GetEditHeight(), 50);
  }
}

// The per-user file is used only while the program folder has none, and saving then writes back to
// it. No program-folder file is created in that case. Once a program-folder file exists, it takes
// precedence on the next load.
TEST_F(ToolOptionsIniTest, PerUserFileOnlyWhileTheProgramFolderHasNone) {
  dir.Write("cfg/quorin/MakeKavEDMc/KavMacro.ini", "\xFF\xFE" + Utf16LE("OPT-MOZI_CODE\t2\r\n"));
  CMyGlobal g;
  g.LoadMacroToolIni();
  EXPECT_TRUE(g.IsPerUser());
  EXPECT_EQ(g.GetMoziCode(), 2);
  g.SetEditRect(1, 2, 300, 400);
  g.SaveMacroToolIni();
  EXPECT_EQ(Read("cfg/quorin/MakeKavEDMc/KavMacro.ini").substr(0, 2), "\xFF\xFE");
  EXPECT_NE(Read("cfg/quorin/MakeKavEDMc/KavMacro.ini").find(Utf16LE("OPT-EDIT_TOP\t1\r\n")), std::string::npos);
  EXPECT_FALSE(plat::FileExists(dir.Path("prog/KavMacro.ini")));

  // Once the program folder has its own file, that one wins.
  dir.Write("prog/KavMacro.ini", "\xFF\xFE" + Utf16LE("OPT-MOZI_CODE\t0\r\n"));
  CMyGlobal h;
  h.LoadMacroToolIni();
  EXPECT_FALSE(h.IsPerUser());
  EXPECT_EQ(h.GetMoziCode(), 0);
}

}  // namespace
