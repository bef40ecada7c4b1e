#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/file_test_util.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

using namespace plat;

using filetest::MakeTempDir;

TEST(Files, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
  std::u16string dir = MakeTempDir();
  std::u16string p = dir + u"a.bin";
  ASSERT_TRUE(WriteFileAtomic(p, "old", 3));
  ASSERT_TRUE(WriteFileAtomic(p, "newer", 5));
  std::string got;
  ASSERT_TRUE(ReadWholeFile(p, got));
  EXPECT_EQ(got, "newer");
  EXPECT_EQ(ListFolder(dir).size(), 1u);
}

TEST(Files, WriterHasTheFileForItself) {
  std::u16string dir = MakeTempDir();
  std::u16string p = dir + u"日本.kav";
  File w;
  ASSERT_TRUE(w.Open(p, File::CreateAlways));
  ASSERT_TRUE(w.Write("abc", 3));
  File second;
  EXPECT_FALSE(second.Open(p, File::ReadWrite));
  w.Close();
  ASSERT_TRUE(second.Open(p, File::ForRead));
  EXPECT_EQ(second.Size(), 3);
  EXPECT_FALSE(File().Open(dir, File::ForRead));  // a folder is not a file
  EXPECT_EQ(GetPathKind(dir), PathKind::Folder);
}

TEST(Files, MoveNeverReplacesAndMakeFoldersBuildsParents) {
  std::u16string dir = MakeTempDir();
  ASSERT_TRUE(MakeFolders(dir + u"x/y/z"));
  ASSERT_TRUE(WriteFileAtomic(dir + u"a", "1", 1));
  ASSERT_TRUE(WriteFileAtomic(dir + u"b", "2", 1));
  EXPECT_FALSE(MoveFile(dir + u"a", dir + u"b"));
  EXPECT_TRUE(MoveFile(dir + u"a", dir + u"x/a"));
  EXPECT_TRUE(CopyFile(dir + u"b", dir + u"x/y/b"));
  EXPECT_FALSE(CopyFile(dir + u"b", dir + u"x/y/b", true));
}

namespace {
std::string Sys(const std::u16string& p) { return ToUtf8(p); }
unsigned ModeOf(const std::u16string& p) {
  struct stat st{};
  ::stat(Sys(p).c_str(), &st);
  return st.st_mode & 07777;
}
}  // namespace

// The replaced file keeps the old file's mode; a new one gets what the umask gives, not a
// private mode that would shut out the group of a shared book.
TEST(Files, ReplaceKeepsTheOldModeAndANewFileFollowsTheUmask) {
  std::u16string dir = MakeTempDir();
  mode_t saved = ::umask(022);
  struct Case {
    const char* name;
    int oldMode;  // -1: no old file
    unsigned want;
  } cases[] = {{"new file", -1, 0644}, {"shared book", 0664, 0664}, {"private", 0600, 0600}, {"read-only", 0444, 0444}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string p = dir + FromUtf8(c.name);
    if (c.oldMode >= 0) {
      ASSERT_TRUE(WriteFileAtomic(p, "old", 3));
      ASSERT_EQ(::chmod(Sys(p).c_str(), mode_t(c.oldMode)), 0);
    }
    ASSERT_TRUE(WriteFileAtomic(p, "new", 3));
    EXPECT_EQ(ModeOf(p), c.want);
    EXPECT_EQ(filetest::ReadBytes(p), "new");
  }
  ::umask(saved);
}

// A save through a symbolic link updates the file it points to and leaves the link a link.
TEST(Files, ReplaceThroughALinkUpdatesItsTarget) {
  std::u16string dir = MakeTempDir();
  ASSERT_TRUE(MakeFolder(dir + u"real"));
  std::u16string target = dir + u"real/book.kav", link = dir + u"link.kav";
  ASSERT_TRUE(WriteFileAtomic(target, "old", 3));
  ASSERT_EQ(::symlink("real/book.kav", Sys(link).c_str()), 0);
  ASSERT_TRUE(WriteFileAtomic(link, "new", 3));
  struct stat st{};
  ASSERT_EQ(::lstat(Sys(link).c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(filetest::ReadBytes(target), "new");
  EXPECT_EQ(ListFolder(dir + u"real").size(), 1u);  // the temporary went beside the target
  // A link to a file not made yet creates that file.
  ASSERT_EQ(::symlink("real/later.kav", Sys(dir + u"dangling").c_str()), 0);
  ASSERT_TRUE(WriteFileAtomic(dir + u"dangling", "x", 1));
  EXPECT_EQ(filetest::ReadBytes(dir + u"real/later.kav"), "x");
}

// A writer that holds the file with its exclusive lock keeps it: the replace is refused and
// says why, and the writer's file stays the one on disk.
TEST(Files, ReplaceRespectsAnotherWritersLock) {
  std::u16string dir = MakeTempDir();
  std::u16string p = dir + u"held.kav";
  ASSERT_TRUE(WriteFileAtomic(p, "old", 3));
  File other;
  ASSERT_TRUE(other.Open(p, File::ReadWrite));
  ReplaceError why = ReplaceError::None;
  EXPECT_FALSE(WriteFileAtomic(p, "new", 3, &why));
  EXPECT_EQ(why, ReplaceError::Locked);
  EXPECT_EQ(filetest::ReadBytes(p), "old");
  EXPECT_EQ(ListFolder(dir).size(), 1u);
  other.Close();
  // While a replace is under way the file is its writer's: a second writer is refused.
  File first, second;
  ASSERT_TRUE(first.Open(p, File::Replace));
  EXPECT_FALSE(second.Open(p, File::ReadWrite));
  EXPECT_FALSE(second.Open(p, File::Replace));
  EXPECT_EQ(second.LastReplaceError(), ReplaceError::Locked);
  first.Close();
  EXPECT_TRUE(WriteFileAtomic(p, "new", 3, &why));
  EXPECT_EQ(why, ReplaceError::None);
  EXPECT_EQ(filetest::ReadBytes(p), "new");
}

// Temporaries left by a killed save are removed; one a live writer holds is not; when every
// name is taken the failure says so instead of passing silently.
TEST(Files, ReplaceClearsStaleTemporariesAndReportsWhenNoNameIsLeft) {
  std::u16string dir = MakeTempDir();
  std::u16string p = dir + u"b.kav";
  for (const char16_t* stale : {u"b.kav.~0", u"b.kav.~1", u"b.kav.~999"}) ASSERT_TRUE(CreateNewFile(dir + stale));
  ASSERT_TRUE(CreateNewFile(dir + u"b.kav.~x"));   // not of the program's naming
  ASSERT_TRUE(CreateNewFile(dir + u"b.kav.~1000"));
  File live;
  ASSERT_TRUE(live.Open(dir + u"b.kav.~1", File::ReadWrite));
  ASSERT_TRUE(WriteFileAtomic(p, "new", 3));
  EXPECT_EQ(ListFolder(dir), (std::vector<std::u16string>{u"b.kav", u"b.kav.~1", u"b.kav.~1000", u"b.kav.~x"}));
  live.Close();

  std::u16string q = dir + u"full.kav";
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(MakeFolder(q + u".~" + FromUtf8(std::to_string(i))));
  ReplaceError why = ReplaceError::None;
  EXPECT_FALSE(WriteFileAtomic(q, "x", 1, &why));
  EXPECT_EQ(why, ReplaceError::NoTempName);
}

// Abandoning a replace, or a replace whose last step fails, keeps the old file and removes the
// temporary.
TEST(Files, AFailedOrAbandonedReplaceKeepsTheOldFile) {
  std::u16string dir = MakeTempDir();
  std::u16string p = dir + u"a.txt";
  ASSERT_TRUE(WriteFileAtomic(p, "old", 3));
  {
    File f;
    ASSERT_TRUE(f.Open(p, File::Replace));
    ASSERT_TRUE(f.Write("partial", 7));
  }
  EXPECT_EQ(filetest::ReadBytes(p), "old");
  EXPECT_EQ(ListFolder(dir).size(), 1u);

  std::u16string q = dir + u"b.txt";
  File f;
  ASSERT_TRUE(f.Open(q, File::Replace));
  ASSERT_TRUE(f.Write("x", 1));
  ASSERT_TRUE(MakeFolder(q));  // something took the name: the rename cannot replace it
  EXPECT_FALSE(f.Commit());
  EXPECT_EQ(f.LastReplaceError(), ReplaceError::Failed);
  EXPECT_EQ(ListFolder(dir), (std::vector<std::u16string>{u"a.txt", u"b.txt"}));
}

// Paths from books and lists may name a FIFO or a device: every way of reading a named file
// refuses it at once instead of waiting for a writer (or reading without end); a regular file
// still reads, and a size cap refuses a larger file.
TEST(Files, OnlyRegularFilesAreReadAndNothingWaits) {
  std::u16string dir = MakeTempDir();
  const std::u16string fifo = dir + u"pipe";
  ASSERT_TRUE(filetest::MakeFifo(fifo));
  ASSERT_TRUE(WriteFileAtomic(dir + u"plain", "abc", 3));
  for (const std::u16string& path : {fifo, std::u16string(u"/dev/zero"), std::u16string(u"/dev/tty")}) {
    EXPECT_TRUE(filetest::FinishesWithin(5, [&] {
      File f;
      std::string bytes;
      return !f.Open(path, File::ForRead) && !ReadWholeFile(path, bytes) && !CopyFile(path, dir + u"copy");
    })) << ToUtf8(path);
  }
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(dir + u"plain", bytes));
  EXPECT_EQ(bytes, "abc");
  EXPECT_TRUE(ReadWholeFile(dir + u"plain", bytes, 3));
  EXPECT_FALSE(ReadWholeFile(dir + u"plain", bytes, 2));
}

TEST(Prompt, ScriptedAnswersThenDefault) {
  ScriptedPrompt p;
  p.Push(IDNO);
  EXPECT_EQ(ShowMessage(u"q", kCaptionConfirm, PromptIcon::Question, PromptButtons::YesNo, IDYES), IDNO);
  EXPECT_EQ(ShowMessage(u"q", kCaptionConfirm, PromptIcon::Question, PromptButtons::YesNo, IDYES), IDYES);
  ASSERT_EQ(p.Requests().size(), 2u);
  EXPECT_EQ(p.Requests()[0].caption, u"確認");
}
