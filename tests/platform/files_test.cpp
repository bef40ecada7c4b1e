#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

using namespace plat;

namespace {
std::u16string MakeTempDir() {
  std::string t = ToUtf8(TempFolder()) + "kavtestXXXXXX";
  char* d = mkdtemp(t.data());
  return FromUtf8(d ? d : "/tmp") + u"/";
}
}  // namespace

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

TEST(Prompt, ScriptedAnswersThenDefault) {
  ScriptedPrompt p;
  p.Push(IDNO);
  EXPECT_EQ(ShowMessage(u"q", kCaptionConfirm, PromptIcon::Question, PromptButtons::YesNo, IDYES), IDNO);
  EXPECT_EQ(ShowMessage(u"q", kCaptionConfirm, PromptIcon::Question, PromptButtons::YesNo, IDYES), IDYES);
  ASSERT_EQ(p.Requests().size(), 2u);
  EXPECT_EQ(p.Requests()[0].caption, u"確認");
}
