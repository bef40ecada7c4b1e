#include <gtest/gtest.h>

#include <QImage>

#include "obj_fixture.h"
#include "obj_test_util.h"
#include "objects/core/path_data.h"
#include "core/file_test_util.h"
#include "platform/base/files.h"
#include "platform/base/number.h"
#include "platform/ui/canvas.h"
#include "platform/ui/qstring_text.h"
#include "test_child.h"

using namespace objtest;

namespace {

class ObjPictureTest : public ObjTest {
 protected:
  void SetUp() override {
    ObjTest::SetUp();
    dir = MakeTempDir();
    plat::SetProgramFolderForTests(dir);
  }
  void TearDown() override {
    plat::SetProgramFolderForTests(u"");
    ObjTest::TearDown();
  }
  std::u16string Jpeg(const std::u16string& name, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(200, 10, 10));
    image.save(plat::ToQString(dir + name), "JPG");
    return dir + name;
  }
  std::u16string BmpFile(const std::u16string& name, int w, int h) {
    WriteFile(dir + name, Bmp(w, h, 24, {}, Rows24(w, h, [](int, int) { return 0x0000FFu; })));
    return dir + name;
  }
  std::unique_ptr<CMyObj> Image(const std::u16string& path) {
    auto o = Make(55, 0, 0, 10, 10, 50, 40);
    o->SetText(path);
    return o;
  }
  std::u16string dir;
};

TEST_F(ObjPictureTest, DisplayCopiesAreScaledDownButNeverUp) {
  struct Case {
    int w, h, maxSide, cw, ch;
  } cases[] = {{4000, 1000, 2000, 2000, 500}, {300, 200, 2000, 300, 200}, {300, 200, 10, 30, 20}, {100, 400, 200, 50, 200}};
  for (const Case& c : cases) {
    std::u16string src = Jpeg(u"src.jpg", c.w, c.h);
    ASSERT_EQ(CMyObj::ConvertJpeg(src, dir + u"copy.bmp", c.maxSide), 0) << c.w;
    CMyBitmap copy;
    ASSERT_EQ(copy.LoadFile(dir + u"copy.bmp"), 0);
    EXPECT_EQ(copy.GetWidth(), c.cw) << c.w << "x" << c.h;
    EXPECT_EQ(copy.GetHeight(), c.ch) << c.w << "x" << c.h;
    EXPECT_EQ(copy.GetBitCount(), 24);
  }
  WriteFile(dir + u"broken.jpg", Bytes{0xFF, 0xD8, 0xFF, 0, 1, 2});
  EXPECT_EQ(CMyObj::ConvertJpeg(dir + u"broken.jpg", dir + u"copy2.bmp", 2000), -1);
}

TEST_F(ObjPictureTest, PicturesLoadByTheirContent) {
  struct Case {
    std::u16string path;
    int result;
  } cases[] = {
      {Jpeg(u"PHOTO.JPEG", 64, 48), 0},
      {Jpeg(u"second.jpg", 64, 48), 0},
      {BmpFile(u"plain.bmp", 64, 48), 0},
      {Jpeg(u"named.bmp", 64, 48), 0},     // a JPEG named as a bitmap is still decoded
      {BmpFile(u"named.jpg", 64, 48), 0},  // and a bitmap named as a JPEG is read as one
      {u"a.jp", 0},  // a picture that does not load leaves the object without one
      {dir + u"missing.jpg", 0},
  };
  WriteFile(dir + u"text.jpg", Bytes{'h', 'e', 'l', 'l', 'o'});
  for (const Case& c : cases) {
    auto o = Image(c.path);
    EXPECT_EQ(o->LoadPicture(0, 1), c.result) << plat::ToUtf8(c.path);
    if (o->GetImageSerial() != 0) {
      EXPECT_GT(o->GetImageSerial(), 0);
      EXPECT_EQ(o->GetNaturalWidth(), 64);
      EXPECT_EQ(o->GetPicture()->GetWidth(), 40);  // fitted to the object's 40 x 30 pixels
      EXPECT_EQ(o->GetPicture()->GetHeight(), 30);
    } else {
      EXPECT_EQ(o->GetImageSerial(), 0);
      EXPECT_EQ(o->GetText(), c.path);  // the path is kept for the next save
    }
  }
  auto text = Image(dir + u"text.jpg");
  EXPECT_EQ(text->LoadPicture(0, 1), 0);
  EXPECT_EQ(text->GetImageSerial(), 0);
  EXPECT_EQ(Make(55, 0, 0, 10, 10, 50, 40)->LoadPicture(0, 1), -1);
  // Display copies do not outlive the load.
  for (const std::u16string& name : plat::ListFolder(dir + u"tmp")) ADD_FAILURE() << plat::ToUtf8(name);
}

TEST_F(ObjPictureTest, NaturalSizePlacementBesideTheScrollStart) {
  CMyObj::SetViewX(0, 0, 200, 900);
  CMyObj::SetViewY(0, 0, 300, 900);
  auto o = Image(Jpeg(u"p.jpg", 64, 48));
  ASSERT_EQ(o->LoadPicture(0, 0), 0);
  EXPECT_EQ(o->GetX1(), 300);
  EXPECT_EQ(o->GetY1(), 400);
  EXPECT_EQ(o->GetX2(), 364);
  EXPECT_EQ(o->GetY2(), 448);
  EXPECT_TRUE(o->IsLive());
}

TEST_F(ObjPictureTest, DrawingLoadsFitsFramesOrShowsAPlaceholder) {
  auto o = Image(BmpFile(u"blue.bmp", 8, 8));
  QImage image = plat::MakeBackBuffer(100, 100);
  {
    plat::Canvas dc(image);
    EXPECT_EQ(o->Draw(dc, 0, kMaskAllPanes | kMaskNoPictures), 1);
  }
  EXPECT_TRUE(o->WasPlaceholder());
  EXPECT_EQ(o->GetImageSerial(), 0);
  EXPECT_EQ(Pixel(image, 10, 10), 0xC8C8C8u);
  EXPECT_EQ(Pixel(image, 30, 25), 0xFFFFFFu);
  o->SetFrameStyle(1);
  o->SetPenColor(0x00FF00);
  o->SetPenWidth(1, 0);
  {
    plat::Canvas dc(image);
    EXPECT_EQ(o->Draw(dc, 0, kMaskAllPanes), 1);
  }
  EXPECT_FALSE(o->WasPlaceholder());
  EXPECT_GT(o->GetImageSerial(), 0);
  EXPECT_EQ(Pixel(image, 30, 25), 0xFF0000u);  // blue, fitted into the box
  EXPECT_EQ(Pixel(image, 10, 10), 0x00FF00u);  // the frame
  // Once loaded, the placeholder mask no longer matters.
  {
    plat::Canvas dc(image);
    o->Draw(dc, 0, kMaskAllPanes | kMaskNoPictures);
  }
  EXPECT_FALSE(o->WasPlaceholder());
  o->SetDeviceSize(20, 20);
  EXPECT_EQ(o->FitPicture(), 0);
  EXPECT_EQ(o->GetPicture()->GetWidth(), 20);
}

// The display copies of JPEG pictures are this process's own: files of another copy of the
// program (here names taken in the program folder's "tmp") are never in the way.
TEST_F(ObjPictureTest, DisplayCopiesArePrivateToTheProcess) {
  for (int serial = 1; serial <= 9; ++serial)
    ASSERT_TRUE(plat::MakeFolders(dir + u"tmp/img00" + plat::IntToText(serial) + u".bmp"));
  auto o = Image(Jpeg(u"p.jpg", 64, 48));
  ASSERT_EQ(o->LoadPicture(0, 1), 0);
  EXPECT_GT(o->GetImageSerial(), 0);
  EXPECT_EQ(o->GetNaturalWidth(), 64);
}

// A picture that cannot be read is reported once for its object, then drawn as a placeholder
// in its frame at every later drawing, without a word.
TEST_F(ObjPictureTest, AFailedPictureIsReportedOnceAndDrawnInItsFrame) {
  WriteFile(dir + u"broken.bmp", Bytes{'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                                       19, 20, 21, 22, 23, 24, 25, 26, 27, 28});
  struct Case {
    std::u16string path;
    size_t messages;
  } cases[] = {{dir + u"broken.bmp", 1}, {dir + u"missing.jpg", 0}};
  for (const Case& c : cases) {
    prompt.ClearRequests();
    auto o = Image(c.path);
    o->SetFrameStyle(1);
    o->SetPenColor(0x00FF00);
    o->SetPenWidth(1, 0);
    QImage image = plat::MakeBackBuffer(100, 100);
    for (int redraw = 0; redraw < 5; ++redraw) {
      image.fill(Qt::black);
      plat::Canvas dc(image);
      EXPECT_EQ(o->Draw(dc, 0, kMaskAllPanes), 1);
    }
    EXPECT_EQ(prompt.Requests().size(), c.messages) << plat::ToUtf8(c.path);
    EXPECT_EQ(Pixel(image, 10, 10), 0x00FF00u) << plat::ToUtf8(c.path);  // the frame
    EXPECT_EQ(Pixel(image, 30, 25), 0xFFFFFFu) << plat::ToUtf8(c.path);  // the placeholder
    EXPECT_FALSE(o->WasPlaceholder());  // no reload is asked for
  }
}

// A picture or symbol-set path naming a FIFO fails at once instead of hanging the window. The
// reads run in a fresh process, killed should one of them wait: this one has Qt's threads.
TEST_F(ObjPictureTest, APathNamingAFifoDoesNotHang) {
  if (testchild::Role() == "fifo") {
    const std::u16string parent = plat::FromUtf8(testchild::Param("dir"));
    auto o = Image(parent + u"pipe.jpg");
    QImage image = plat::MakeBackBuffer(100, 100);
    plat::Canvas dc(image);
    o->Draw(dc, 0, kMaskAllPanes);
    CMyPathData set;
    CMyBitmap bitmap;
    testchild::Exit(o->GetImageSerial() == 0 &&
                    CMyObj::ConvertJpeg(parent + u"pipe.jpg", parent + u"c.bmp", 100) == -1 &&
                    bitmap.LoadFile(parent + u"pipe.jpg") == -1 && set.Load(parent + u"pipe.jpg") != 0);
  }
  ASSERT_TRUE(filetest::MakeFifo(dir + u"pipe.jpg"));
  EXPECT_TRUE(testchild::PassesInFreshProcess("fifo", {{"dir", plat::ToUtf8(dir)}}, 60));
}

}  // namespace
