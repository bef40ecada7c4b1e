// Drawing objects in the book file: record 51 is written for sheets with live objects, read back
// into the sheet's collection, refused whole when broken, and a closed sheet takes its picture
// copies with it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/file_test_util.h"
#include "core/global.h"
#include "core/line.h"
#include "book/book_file.h"
#include "book/core_util.h"
#include "book/main_core.h"
#include "objects/core/obj_list.h"
#include "objects/core/obj_temp.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

namespace {

class BookObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = plat::ToUtf8(plat::TempFolder()) + "bookobjects_" + std::to_string(::getpid());
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    CMyObj::ResetClassState();
  }
  void TearDown() override {
    std::filesystem::remove_all(m_dir);
    CMyObj::ResetClassState();
  }
  std::u16string Path(const char* name) const { return plat::FromUtf8(m_dir + "/" + name); }
  std::string Bytes(const std::u16string& path) const {
    std::string s;
    plat::ReadWholeFile(path, s);
    return s;
  }
  SheetInfo* Sheet(int book, int position) { return mainwin_core::SheetAt(core.GetBook(book)->sheets, position); }
  // A book whose first sheet holds a text box and a picture made by the program.
  int BookWithObjects(std::u16string* picture) {
    int book = core.NewBook();
    SheetInfo* s = Sheet(book, 0);
    s->objects = new CMyObjList;
    int i = s->objects->Add(56, 0, 0, 0);
    s->objects->GetAt(i)->SetPoints(10, 20, 110, 60);
    s->objects->GetAt(i)->SetText(u"見出し");
    *picture = objtemp::MakePictureFileName();
    plat::WriteFileAtomic(*picture, "JPEGDATA", 8);
    int p = s->objects->Add(55, 0, 0, 0);
    s->objects->GetAt(p)->SetPoints(0, 0, 50, 50);
    s->objects->GetAt(p)->SetText(*picture);
    s->objects->GetAt(p)->SetOwnsPictureFile(true);
    return book;
  }

  plat::ScriptedPrompt prompt;
  CMyGlobal global;
  CMyMainCore core{&global};
  std::string m_dir;
};

TEST_F(BookObjectsTest, ObjectsSurviveSaveAndOpen) {
  std::u16string picture;
  int book = BookWithObjects(&picture);
  ASSERT_EQ(SaveBookFile(core, book, Path("a.kav")), 0);
  int opened = core.OpenBookFile(Path("a.kav").c_str());
  ASSERT_GE(opened, 0) << (prompt.Requests().empty() ? "" : plat::ToUtf8(prompt.Requests()[0].text));
  CMyObjList* list = Sheet(opened, 0)->objects;
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 2);
  EXPECT_EQ(list->GetAt(0)->GetText(), u"見出し");
  EXPECT_EQ(list->GetAt(0)->GetX2(), 110);
  std::u16string copy = list->GetAt(1)->GetText();
  EXPECT_NE(copy, picture);
  EXPECT_EQ(Bytes(copy), "JPEGDATA");
  // Closing the book removes the copies its sheets made.
  core.CloseBook(opened);
  EXPECT_FALSE(plat::FileExists(copy));
  core.CloseBook(book);
  EXPECT_FALSE(plat::FileExists(picture));
}

TEST_F(BookObjectsTest, SheetsWithoutLiveObjectsWriteNoObjectsRecord) {
  int plain = core.NewBook();
  ASSERT_EQ(SaveBookFile(core, plain, Path("plain.kav")), 0);
  std::u16string picture;
  int book = BookWithObjects(&picture);
  CMyObjList* list = Sheet(book, 0)->objects;
  list->SelectAll();
  list->HideSelected();
  ASSERT_EQ(SaveBookFile(core, book, Path("hidden.kav")), 0);
  EXPECT_EQ(Bytes(Path("hidden.kav")).size(), Bytes(Path("plain.kav")).size());
  int opened = core.OpenBookFile(Path("hidden.kav").c_str());
  ASSERT_GE(opened, 0);
  EXPECT_EQ(Sheet(opened, 0)->objects, nullptr);
}

TEST_F(BookObjectsTest, BrokenObjectsPartIsRefusedWithItsCode) {
  std::u16string picture;
  int book = BookWithObjects(&picture);
  ASSERT_EQ(SaveBookFile(core, book, Path("a.kav")), 0);
  std::string bytes = Bytes(Path("a.kav"));
  // Find record 51 and damage the magic of its first "OJ" block.
  size_t at = bytes.find(std::string("O\0J\0\0\0\0\0", 8));
  ASSERT_NE(at, std::string::npos);
  std::string broken = bytes;
  broken[at] = 'X';
  ASSERT_TRUE(plat::WriteFileAtomic(Path("broken.kav"), broken.data(), broken.size()));
  int books = core.GetOpenBookCount();
  EXPECT_LT(core.OpenBookFile(Path("broken.kav").c_str()), 0);
  ASSERT_FALSE(prompt.Requests().empty());
  EXPECT_EQ(prompt.Requests().back().text, u"不正なファイルです。(obj:-1010)");
  EXPECT_EQ(prompt.Requests().back().caption, u"注意");
  EXPECT_EQ(core.GetOpenBookCount(), books);

  // A record 51 longer than the part it holds is refused too.
  size_t rec = at - 168 - 8;
  ASSERT_EQ(uint8_t(bytes[rec]), 51);
  std::string longer = bytes;
  uint32_t length = uint8_t(bytes[rec + 4]) | uint8_t(bytes[rec + 5]) << 8 | uint8_t(bytes[rec + 6]) << 16;
  length += 4;
  for (int k = 0; k < 4; ++k) longer[rec + 4 + k] = char(length >> (8 * k));
  longer.insert(at - 168 + length - 4, 4, '\0');
  ASSERT_TRUE(plat::WriteFileAtomic(Path("longer.kav"), longer.data(), longer.size()));
  prompt.ClearRequests();
  EXPECT_EQ(core.OpenBookFile(Path("longer.kav").c_str()), kReadObjectsLength);
}

// A picture the book holds never leaves it unnoticed: its copy may go (a cleaner of the temporary
// folder) and the save still carries it; when its bytes cannot be had at all, the save is refused
// with a message and the old book stays as it was.
TEST_F(BookObjectsTest, APictureThatCannotBeReadRefusesTheSave) {
  std::u16string picture;
  int book = BookWithObjects(&picture);
  ASSERT_EQ(SaveBookFile(core, book, Path("a.kav")), 0);
  int opened = core.OpenBookFile(Path("a.kav").c_str());
  ASSERT_GE(opened, 0);
  ASSERT_TRUE(plat::DeleteFile(Sheet(opened, 0)->objects->GetAt(1)->GetText()));
  ASSERT_EQ(SaveBookFile(core, opened, Path("b.kav")), 0);
  EXPECT_NE(Bytes(Path("b.kav")).find("JPEGDATA"), std::string::npos);

  // An owned copy gone before its bytes were kept.
  const std::string old = Bytes(Path("a.kav"));
  CMyObj* image = Sheet(book, 0)->objects->GetAt(1);
  ASSERT_TRUE(plat::DeleteFile(picture));
  image->SetOwnsPictureFile(true);
  prompt.ClearRequests();
  EXPECT_EQ(SaveBookFile(core, book, Path("a.kav")), kSavePictureUnreadable);
  ASSERT_EQ(prompt.Requests().size(), 1u);
  EXPECT_EQ(prompt.Requests()[0].text, u"画像ファイルを読み込めないため保存できません。");
  EXPECT_EQ(Bytes(Path("a.kav")), old);
  core.CloseBook(opened);
}

// A book opened on a full disk, whose picture copies cannot be written, is not called damaged.
TEST_F(BookObjectsTest, PicturesThatCannotBeWrittenAreSaidSo) {
  std::u16string picture;
  int book = BookWithObjects(&picture);
  ASSERT_EQ(SaveBookFile(core, book, Path("a.kav")), 0);
  EXPECT_TRUE(filetest::UnderFileSizeLimit(4, [&] {
    prompt.ClearRequests();
    return core.OpenBookFile(Path("a.kav").c_str()) < 0 && !prompt.Requests().empty() &&
           prompt.Requests().back().text == u"画像ファイルを書き込めませんでした。";
  }));
}

}  // namespace
