// The KavMacro executable as KavEd runs it: a copy of the built program in a temporary program
// folder, started without a terminal, checked by its exit code, its log and its compiled file.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <regex>

#include "core/file.h"
#include "macrocommon/macro_file_reader.h"
#include "macroruntime/macro.h"
#include "platform/base/instance_channel.h"
#include "temp_dir.h"
#include "test_child.h"

// Declared so Run can copy the test's environment into the child.
extern char** environ;

namespace {

class KavMacroProcess : public ::testing::Test {
 protected:
  // The built program is copied into prog/, so its build folder and log are created inside the
  // temporary folder.
  void SetUp() override {
    std::string exe = plat::ToUtf8(plat::ProgramFolder()) + "../bin/KavMacro";
    ASSERT_TRUE(std::filesystem::exists(exe)) << exe;
    prog = plat::ToUtf8(dir.Path("prog/"));
    std::filesystem::create_directories(prog);
    std::filesystem::copy_file(exe, prog + "KavMacro");
    // Its own runtime folder (inherited by the runs) keeps the single-instance socket away from
    // any real instance.
    const std::string run = plat::ToUtf8(dir.Path("run"));
    std::filesystem::create_directories(run);
    // Permissions are replaced with owner-only access, whatever the umask gave.
    std::filesystem::permissions(run, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  }

  // Runs the copy with the arguments; returns the exit code (-1 when it did not exit normally).
  int Run(const std::vector<std::string>& args) {
    // TMPDIR and QT_QPA_PLATFORM are left out here and added back below, so each appears exactly
    // once with the test's value.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      if (std::strncmp(*e, "TMPDIR=", 7) != 0 && std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0) env.push_back(*e);
    }
    env.push_back("TMPDIR=" + plat::ToUtf8(dir.Path("tmp")));
    env.push_back("QT_QPA_PLATFORM=offscreen");
    std::filesystem::create_directories(plat::ToUtf8(dir.Path("tmp")));
    // argv[0] is always "KavMacro"; argv and envp point into strings that live until posix_spawn
    // has returned.
    std::vector<char*> argv{const_cast<char*>("KavMacro")}, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Standard input is /dev/null so nothing can wait on a terminal; stdout and stderr are
    // truncated on each run, so Stderr() shows only the last run.
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    std::string out = plat::ToUtf8(dir.Path("stdout.txt")), err = plat::ToUtf8(dir.Path("stderr.txt"));
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string path = prog + "KavMacro";
    pid_t pid = 0;
    int rc = posix_spawn(&pid, path.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    const int status = testchild::WaitFor(pid, 120);
    // A failed wait or a child killed by a signal both give -1, which none of the expected exit
    // codes (0, 1, 9) uses.
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  std::string Stderr() {
    std::string s;
    plat::ReadWholeFile(dir.Path("stderr.txt"), s);
    return s;
  }
  // The log's lines decoded from the ANSI code page; every line must end in CR LF.
  std::vector<std::string> LogLines() {
    std::string bytes;
    // A missing log yields an empty list, which LogBody reports as too short.
    if (!plat::ReadWholeFile(plat::FromUtf8(prog + "build/KavMacroCMP.log"), bytes)) return {};
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
      size_t end = bytes.find("\r\n", start);
      EXPECT_NE(end, std::string::npos) << "line without CR LF";
      if (end == std::string::npos) break;
      std::u16string text;
      // Each line is decoded from CP932 and stored as UTF-8 for comparison with the literals.
      plat::FromCp932(bytes.substr(start, end - start), text);
      lines.push_back(plat::ToUtf8(text));
      start = end + 2;
    }
    return lines;
  }
  // The log without its first and last lines, which must be the start and end times.
  std::vector<std::string> LogBody() {
    std::vector<std::string> lines = LogLines();
    // The form is YYYY/MM/DD HH:MM:SS.
    std::regex time(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d)");
    EXPECT_GE(lines.size(), 2u);
    if (lines.size() < 2) return {};
    EXPECT_TRUE(std::regex_match(lines.front(), time)) << lines.front();
    EXPECT_TRUE(std::regex_match(lines.back(), time)) << lines.back();
    return std::vector<std::string>(lines.begin() + 1, lines.end() - 1);
  }
  std::string Source(const std::string& name, const std::string& utf8) {
    // The source is written as CP932 bytes; the returned UTF-8 path is ready to pass as an
    // argument.
    return plat::ToUtf8(dir.Write(name, Cp932(utf8)));
  }
  std::string Kmc(const std::string& name) {
    std::string bytes;
    plat::ReadWholeFile(plat::FromUtf8(prog + "build/" + name + ".kmc"), bytes);
    return bytes;
  }

  TempDir dir;
  std::string prog;
};

// The log body of every successful compile.
const std::vector<std::string> kSuccess = {"ファイル読込開始・・・", "ファイル読込正常終了", "コンパイルに成功しました。"};

TEST_F(KavMacroProcess, ThreeModesCompileIntoFilesTheRuntimeLoads) {
  // The description block holds a comment line with a TAB; in the compiled file it is expected
  // with a space.
  std::string src = Source("m.kms", "//<処理説明>\r\n// 集計\tする\r\nint a;\r\na = 1;\r\ncell(1, 1) = \"x\";\r\n");
  std::string plain = Source("plain.kms", "int a;\r\n");
  struct Mode {
    std::vector<std::string> args;
    std::string file;
    const char16_t* description;
  };
  // The modes run in order and share the build folder, so the "-R" run replaces the mac.kmc
  // written by the run before it and keeps that file's description.
  const Mode modes[] = {
      {{src}, "KavEDSheetMacro00001", u""},
      {{src, "mac"}, "mac", u"集計 する"},   // the TAB would make the file unloadable
      {{plain, "mac", "-R"}, "mac", u"集計 する"},  // kept from the file it replaces
      {{plain, "mac", "-r"}, "mac", u""},          // only "-R" keeps it
  };
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.args.size());
    ASSERT_EQ(Run(m.args), 0) << Stderr();
    EXPECT_EQ(LogBody(), kSuccess);
    CMyMacro macro;
    EXPECT_EQ(macro.LoadFile(plat::FromUtf8(prog + "build/" + m.file + ".kmc")), 0);
    CMyFile f(FileFlavor::KavMacro);
    // The compiled file is read in the order the reader expects: header, then compile information,
    // then description.
    ASSERT_EQ(f.Open(plat::FromUtf8(prog + "build/" + m.file + ".kmc"), 0), 0);
    std::u16string message, description;
    MacroCompileInfo info{};
    ASSERT_EQ(ReadMacroFileHeader(f, &message), 0);
    ASSERT_EQ(ReadMacroCompileInfo(f, &info), 0);
    ASSERT_EQ(ReadMacroDescription(f, &description), 0);
    EXPECT_EQ(description, m.description);
  }
}

TEST_F(KavMacroProcess, FailedCompileKeepsTheOlderFile) {
  std::string good = Source("good.kms", "int a;\r\na = 1;\r\n");
  ASSERT_EQ(Run({good, "mac"}), 0);
  std::string before = Kmc("mac");
  ASSERT_FALSE(before.empty());

  std::string post = Source("post.kms", "int a;\r\nins_row(0);\r\n\r\na = RGB(1, 2, 300);\r\n");
  EXPECT_EQ(Run({post, "mac"}), 9);
  EXPECT_EQ(LogBody(), (std::vector<std::string>{"ファイル読込開始・・・", "ファイル読込正常終了",
                                                 "   2行目:範囲外の値が指定されています。",
                                                 "   4行目:範囲外の値が指定されています。",
                                                 "コンパイルに失敗しました。"}));
  // A failed compile leaves the earlier file byte for byte as it was.
  EXPECT_EQ(Kmc("mac"), before);

  std::string syntax = Source("syntax.kms", "int a;\r\nb = 1;\r\n");
  EXPECT_EQ(Run({syntax, "mac"}), 9);
  std::vector<std::string> body = LogBody();
  ASSERT_EQ(body.size(), 3u);
  // rfind with position 0 tests that the line starts with the text.
  EXPECT_EQ(body[2].rfind("2行目:b", 0), 0u) << body[2];
  EXPECT_EQ(Kmc("mac"), before);

  EXPECT_EQ(Run({plat::ToUtf8(dir.Path("missing.kms")), "mac"}), 9);
  // For a missing source the body holds only the one message; LogBody has already checked the time
  // lines around it.
  EXPECT_EQ(LogBody(), std::vector<std::string>{"ファイルが存在しません。"});
  EXPECT_EQ(Kmc("mac"), before);
}

TEST_F(KavMacroProcess, RefusedArgumentsNeverWaitOnAWindow) {
  std::string src = Source("m.kms", "int a;\r\n");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{std::string(257, 'p')}, "パスが長すぎます。"},
      {{src, std::string(16, 'n')}, "マクロ名が長すぎます。"},
      {{src, "mac", std::string(11, 'o')}, "パラメータが長すぎます。"},
      {{src, "../mac"}, "マクロ名が正しくありません。"},
  };
  // Each refused run exits with 9 and writes its message to stderr without creating the log.
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 9) << c.message;
    EXPECT_NE(Stderr().find(c.message), std::string::npos) << Stderr();
    EXPECT_FALSE(std::filesystem::exists(prog + "build/KavMacroCMP.log"));
  }
  EXPECT_FALSE(std::filesystem::exists(plat::ToUtf8(dir.Path("mac.kmc"))));
}

TEST_F(KavMacroProcess, MissingSourceWithoutBuildFolderCannotSaveTheLog) {
  // No earlier run created prog/build, so the log cannot be written and the failure is reported on
  // stderr instead.
  EXPECT_EQ(Run({plat::ToUtf8(dir.Path("missing.kms"))}), 9);
  EXPECT_NE(Stderr().find("ログの保存に失敗しました。"), std::string::npos) << Stderr();
  EXPECT_FALSE(std::filesystem::exists(prog + "build/KavMacroCMP.log"));
}

TEST_F(KavMacroProcess, StartWithoutArgumentsIsSingleInstance) {
  // Without a display the registration window cannot open: the start says so and fails.
  EXPECT_EQ(Run({}), 9);
  EXPECT_NE(Stderr().find("needs a display"), std::string::npos) << Stderr();
  // Another instance listening under "KavEDMc": the start is refused with code 1.
  int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string name = plat::InstanceChannelPath("KavEDMc");
  ASSERT_EQ(name.rfind(plat::ToUtf8(dir.Path("run/")), 0), 0u) << name;
  ASSERT_LT(name.size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, name.c_str());
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(s, 4), 0);
  // With the socket listening, a start without arguments is refused with exit code 1.
  EXPECT_EQ(Run({}), 1);
  EXPECT_NE(Stderr().find("「カヴエドマクロ登録」は既に起動されています。"), std::string::npos) << Stderr();
  // Four arguments open the registration window without the single-instance rule.
  EXPECT_EQ(Run({"a", "b", "c", "d"}), 9);
  ::close(s);
}

}  // namespace
