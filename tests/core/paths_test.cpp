/*
 * Tests the program-folder path helpers against a fresh temporary folder. Each fixture test points
 * the program folder at that folder and then re-runs InitAppPath. The checks cover joining names
 * only when they stay inside the folder and fit in 259 characters, and writing to a per-user
 * config folder when the program folder is read-only. They also cover temporary names drawn from
 * TMPDIR, and the path-part, size, date and symbol helpers. TearDown clears the override, so later
 * tests do not inherit the folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <string>

#include "core/paths.h"
#include "file_test_util.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"

namespace {

class Paths : public ::testing::Test {
 protected:
  std::u16string dir = filetest::MakeTempDir();
  void SetUp() override {
    plat::SetProgramFolderForTests(dir);
    // InitAppPath runs after the override so that it picks up the test folder; the temporary-file
    // test re-runs it after each TMPDIR change for the same reason.
    InitAppPath();
  }
  void TearDown() override { plat::SetProgramFolderForTests(u""); }
};

TEST_F(Paths, AppFilePathJoinsUpTo259Characters) {
  // ScriptedPrompt records prompt requests instead of showing them, so the test can count and
  // inspect them.
  plat::ScriptedPrompt prompt;
  // fits makes dir + fits exactly 259 characters long: a dir of 20 characters gives 239 letters.
  std::u16string fits(259 - dir.size(), u'a');
  EXPECT_EQ(AppFilePath(fits), dir + fits);
  EXPECT_TRUE(prompt.Requests().empty());
  // One more: the message, and a failure rather than a bare name in the current folder.
  EXPECT_EQ(AppFilePath(fits + u"a"), u"");
  ASSERT_EQ(prompt.Requests().size(), 1u);
  EXPECT_EQ(prompt.Requests()[0].text, u"ファイル名が長すぎます。");
  EXPECT_EQ(prompt.Requests()[0].caption, u"注意");
  EXPECT_EQ(prompt.Requests()[0].icon, plat::PromptIcon::Warning);
}

TEST_F(Paths, AppFilePathKeepsNamesInsideTheProgramFolder) {
  // A backslash in the name comes back as a forward slash.
  EXPECT_EQ(AppFilePath(u"build\\KavMcList.dat"), dir + u"build/KavMcList.dat");
  EXPECT_EQ(AppFilePath(u"data/default.mkp"), dir + u"data/default.mkp");
  // Empty names, absolute paths in either slash style, drive prefixes and any .. step are refused
  // with an empty result, even a step such as data/../.. that first goes down.
  for (const char16_t* bad : {u"", u"/etc/passwd", u"\\x", u"C:\\x", u"../x", u"data/../../x", u".."})
    EXPECT_EQ(AppFilePath(bad), u"") << plat::ToUtf8(bad);
  // Two dots inside a name are not a parent step.
  EXPECT_EQ(AppFilePath(u"a..b"), dir + u"a..b");
}

TEST_F(Paths, WritableFileFallsBackToThePerUserFolder) {
  EXPECT_EQ(AppFilePathForWrite(u"KavEd.ini"), dir + u"KavEd.ini");
  EXPECT_EQ(AppFilePathForWrite(u"build/KavMcList.dat"), dir + u"build/KavMcList.dat");
  // AppFilePathForWrite creates the missing build folder; kind 2 means a folder.
  EXPECT_EQ(FileExistKind(dir + u"build"), 2);
  std::u16string ro = dir + u"installed/";
  ASSERT_TRUE(plat::MakeFolder(ro));
  // 0555 makes the folder read-only, so writes there must fall back.
  chmod(plat::ToUtf8(ro).c_str(), 0555);
  // Root may write into any folder: run the rest as an ordinary user, so that the fallback is
  // also checked where the tests run as root.
  chmod(plat::ToUtf8(dir).c_str(), 0777);
  // The destructor hands root back at scope exit, which also covers the GTEST_SKIP path below.
  struct OrdinaryUser {
    // The real id too, since the writability test asks with it; the saved id brings root back.
    bool dropped = geteuid() == 0 && setresuid(65534, 65534, 0) == 0;
    ~OrdinaryUser() { if (dropped) (void)!setresuid(0, 0, 0); }
  } user;
  // A process still running as root would see the read-only folder as writable, so the test skips
  // rather than check nothing.
  if (geteuid() == 0) GTEST_SKIP() << "could not run as an ordinary user";
  plat::SetProgramFolderForTests(ro);
  // The old value is restored after the test; an empty value and an unset one are both restored as
  // unset.
  std::string old = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
  setenv("XDG_CONFIG_HOME", plat::ToUtf8(dir + u"cfg").c_str(), 1);
  // The fallback lies under XDG_CONFIG_HOME in the program's own subfolder, and the call creates
  // that subfolder.
  EXPECT_EQ(AppFilePathForWrite(u"KavEd.ini"), dir + u"cfg/quorin/KavED/KavEd.ini");
  EXPECT_EQ(FileExistKind(dir + u"cfg/quorin/KavED"), 2);
  if (old.empty()) unsetenv("XDG_CONFIG_HOME"); else setenv("XDG_CONFIG_HOME", old.c_str(), 1);
}

TEST_F(Paths, TemporaryFilesAreNewAndCreated) {
  std::string old = getenv("TMPDIR") ? getenv("TMPDIR") : "";
  setenv("TMPDIR", plat::ToUtf8(dir).c_str(), 1);
  InitAppPath();
  // With a last argument of 1, each call yields a new name that starts with the prefix, ends with
  // the extension and exists on disk. With 0, the first name is the bare prefix plus extension,
  // and the next call avoids it.
  std::u16string a = MakeTempFileName(u"kav", u".jpg", 1);
  std::u16string b = MakeTempFileName(u"kav", u".jpg", 1);
  std::u16string c = MakeTempFileName(u"tmp", u".bmp", 0);
  std::u16string d = MakeTempFileName(u"tmp", u".bmp", 0);
  // Where no file can be created every try fails, and so does the call: no name to a missing file.
  setenv("TMPDIR", plat::ToUtf8(dir + u"missing").c_str(), 1);
  InitAppPath();
  EXPECT_EQ(MakeTempFileName(u"kav", u".jpg", 1), u"");
  EXPECT_EQ(MakeTempFileName(u"tmp", u".bmp", 0), u"");
  // TMPDIR is restored and the paths re-initialised before the ASSERTs below, so that an early
  // return cannot leave them pointing here.
  if (old.empty()) unsetenv("TMPDIR"); else setenv("TMPDIR", old.c_str(), 1);
  InitAppPath();
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(a.substr(0, dir.size() + 3), dir + u"kav");
  EXPECT_EQ(GetExtPart(a), u"jpg");
  EXPECT_EQ(FileExistKind(a), 1);
  EXPECT_EQ(FileExistKind(b), 1);
  EXPECT_EQ(c, dir + u"tmp.bmp");
  EXPECT_NE(d, c);
  plat::ScriptedPrompt prompt;
  // A 260-character prefix breaks the length limit: the result is empty and one warning is
  // requested.
  EXPECT_EQ(MakeTempFileName(std::u16string(260, u'p'), u".bmp", 0), u"");
  EXPECT_EQ(prompt.Requests().size(), 1u);
}

TEST_F(Paths, SpecialFolders) {
  std::string old = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
  setenv("XDG_CONFIG_HOME", plat::ToUtf8(dir + u"cfg").c_str(), 1);
  // Kind 7 joins the name onto the application's config folder, and kind 6 gives XDG_CONFIG_HOME
  // itself.
  EXPECT_EQ(SpecialFolderPath(7, u"KavEd.ini"), dir + u"cfg/quorin/KavED/KavEd.ini");
  EXPECT_EQ(SpecialFolderPath(6), dir + u"cfg");
  // The application kind chosen at initialisation picks the config subfolder.
  InitAppPath(AppKind::KavMacro);
  EXPECT_EQ(SpecialFolderPath(7, u"KavMacro.ini"), dir + u"cfg/quorin/MakeKavEDMc/KavMacro.ini");
  InitAppPath(AppKind::KavEd);
  // Kinds 8, -1 and 5 give an empty result.
  EXPECT_EQ(SpecialFolderPath(8, u"x"), u"");
  EXPECT_EQ(SpecialFolderPath(-1), u"");
  EXPECT_EQ(SpecialFolderPath(5), u"");
  if (old.empty()) unsetenv("XDG_CONFIG_HOME"); else setenv("XDG_CONFIG_HOME", old.c_str(), 1);
}

TEST(PathParts, FileNameAndExtension) {
  // Both slash styles separate folders and a drive prefix is dropped. A dot in a folder name is no
  // extension, and a trailing separator leaves an empty name.
  struct Case {
    const char16_t* path;
    const char16_t* name;
    const char16_t* ext;
  } cases[] = {
      {u"C:book.kav", u"book.kav", u"kav"},
      {u"/home/u/folder/", u"", u""},
      {u"/home/u.d/book", u"book", u""},
      {u"a.b.c", u"a.b.c", u"c"},
      {u"dir\\x.csv", u"x.csv", u"csv"},
      {u"", u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetFileNamePart(c.path), c.name) << plat::ToUtf8(c.path);
    EXPECT_EQ(GetExtPart(c.path), c.ext) << plat::ToUtf8(c.path);
  }
}

TEST(PathParts, ChangeFileExtension) {
  // With replace 0, an extension is added only when the path has none; with 1, any extension is
  // replaced. A name such as .x counts as having none.
  struct Case {
    const char16_t* path;
    int replace;
    const char16_t* want;
  } cases[] = {
      {u"/a/book", 0, u"/a/book.csv"},
      {u"/a/book.txt", 0, u"/a/book.txt"},
      {u"/a/book.txt", 1, u"/a/book.csv"},
      {u"/a.d/book", 1, u"/a.d/book.csv"},
      {u".x", 1, u".x.csv"},
  };
  for (const Case& c : cases) {
    std::u16string p = c.path;
    ChangeFileExtension(p, u".csv", c.replace);
    EXPECT_EQ(p, c.want) << plat::ToUtf8(c.path);
  }
}

TEST_F(Paths, SizesKindsAndDates) {
  std::u16string f = dir + u"f.bin";
  filetest::WriteBytes(f, "12345");
  // FileSizeByName gives -1 both for a missing path and for a folder.
  EXPECT_EQ(FileSizeByName(f), 5);
  EXPECT_EQ(FileSizeByName(dir + u"none"), -1);
  EXPECT_EQ(FileSizeByName(dir), -1);
  EXPECT_EQ(FileExistKind(u""), 0);
  EXPECT_EQ(FileExistKind(f), 1);
  EXPECT_EQ(FileExistKind(dir), 2);
  EXPECT_EQ(FileExistKind(dir + u"none"), 0);
  // The date text is 10, 16 or 19 characters long for modes 0, 1 and 2; mode 2 starts with the
  // mode 0 text, and a missing file gives empty text.
  std::u16string date = FileDateText(f, 0), full = FileDateText(f, 2);
  EXPECT_EQ(date.size(), 10u);
  EXPECT_EQ(date[4], u'/');
  EXPECT_EQ(full.size(), 19u);
  EXPECT_EQ(full.substr(0, 10), date);
  EXPECT_EQ(FileDateText(f, 1).size(), 16u);
  EXPECT_EQ(FileDateText(dir + u"none", 2), u"");
}

TEST(Kigo, SymbolCharacters) {
  std::u16string out;
  // The space and the hyphen are removed and counted; parentheses are kept.
  EXPECT_EQ(RemoveKigoChars(u"A-B (1)", out), 2);
  EXPECT_EQ(out, u"AB(1)");
  std::u16string kigo;
  // Scans all of ASCII: parentheses, @, _, backquote, letters and digits are not symbol
  // characters, and neither is the full-width asterisk.
  for (char16_t c = 0; c < 0x80; ++c)
    if (IsKigoChar(c)) kigo += c;
  EXPECT_EQ(kigo, u" !\"#$%&'*+,-./:;<=>?[\\]^{|}~");
  EXPECT_FALSE(IsKigoChar(u'＊'));
}

}  // namespace
