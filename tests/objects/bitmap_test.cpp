/*
 * Tests CMyBitmap by writing BMP bytes to a file in a fresh temporary folder and loading them
 * back, then checking the stored block, the saved files, resampling, drawing and clipboard paste.
 * A ScriptedPrompt records error prompts, so each broken file must produce exactly one prompt with
 * its message and caption, and successful paths none. Helpers from obj_test_util build files (Bmp,
 * Rows24) and read fields (Get32, Pixel). Blue reads pixel bytes straight from the stored block,
 * which begins with a 40-byte info header.
 */
#include "objects/core/bitmap.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "core/file.h"
#include "obj_test_util.h"
#include "platform/base/prompt.h"
#include "platform/ui/canvas.h"

using namespace objtest;

namespace {

// Counts beeps through the handler set in the paste test; it is reset before use there.
int g_beeps = 0;
void CountBeep() { ++g_beeps; }

class BitmapTest : public ::testing::Test {
 protected:
  // Each test gets its own folder, so files written by one test cannot be read by another.
  void SetUp() override { dir = MakeTempDir(); }
  // Loads the bytes as a file into bmp; the reader's result.
  int LoadBytes(const Bytes& bytes) {
    WriteFile(dir + u"in.bmp", bytes);
    return bmp.LoadFile(dir + u"in.bmp");
  }
  plat::ScriptedPrompt prompt;
  std::u16string dir;
  CMyBitmap bmp;
};

// Blue byte of pixel (x, y) (y from the bottom row) of a 24-bit picture.
int Blue(const CMyBitmap& b, int x, int y) {
  const Bytes& block = b.Block();
  // Rounds the row to whole 32-bit words: width 3 gives (72+31)/32 = 3 words, 12 bytes. Offset 40
  // skips only the info header, so this is right only for blocks without a colour table.
  int row = ((b.GetWidth() * 24 + 31) / 32) * 4;
  return block[size_t(40 + y * row + 3 * x)];
}

TEST_F(BitmapTest, Writes24And8BitFilesWithTheExpectedBytes) {
  Bytes rows24 = Rows24(3, 2, [](int x, int y) { return uint32_t(0x010203 * (x + 1) + y); });
  Bytes file24 = Bmp(3, 2, 24, {}, rows24);
  ASSERT_EQ(LoadBytes(file24), 0);
  EXPECT_EQ(bmp.GetWidth(), 3);
  EXPECT_EQ(bmp.GetHeight(), 2);
  EXPECT_EQ(bmp.GetBitCount(), 24);
  ASSERT_EQ(bmp.SaveFile(dir + u"out24.bmp"), 0);
  Bytes out = ReadFile(dir + u"out24.bmp");
  // 78 = 14 file header + 40 info header + 2 rows of 12 bytes; 3 pixels take 9 bytes, padded to
  // 12. The pixel offset is 14 + 40 = 54.
  ASSERT_EQ(out.size(), 78u);
  EXPECT_EQ(Get32(out, 2), 78u);
  EXPECT_EQ(Get32(out, 10), 54u);
  // Header fields other than the file size and offset come back as read (the reserved words 0).
  EXPECT_EQ(Bytes(out.begin() + 14, out.end()), Bytes(file24.begin() + 14, file24.end()));

  // A 256-entry table of 4 bytes each; the first byte of entry i is i.
  Bytes palette(1024, 0);
  for (int i = 0; i < 256; ++i) palette[size_t(4 * i)] = uint8_t(i);
  // Each 8-bit row holds 3 index bytes plus one pad byte, giving 4.
  Bytes rows8 = {1, 2, 3, 0, 4, 5, 6, 0};
  ASSERT_EQ(LoadBytes(Bmp(3, 2, 8, palette, rows8)), 0);
  CMyFile f;
  ASSERT_EQ(f.Open(dir + u"out8.bmp", 1), 0);
  ASSERT_EQ(bmp.WriteTo(f), 0);
  f.Close();
  out = ReadFile(dir + u"out8.bmp");
  // 1086 = 14 + 40 + 1024 table + 8 row bytes; the pixels start at 1078, right after the table.
  ASSERT_EQ(out.size(), 1086u);
  EXPECT_EQ(Get32(out, 10), 1078u);
  EXPECT_EQ(Bytes(out.begin() + 1078, out.end()), rows8);
  EXPECT_TRUE(prompt.Requests().empty());
}

TEST_F(BitmapTest, ColourTableSizeFollowsColoursUsed) {
  Bytes rows8 = {1, 2, 3, 0};
  // A 20-colour count with an 80-byte table: the table size must come from that count (20 × 4 =
  // 80), not from the 256 the bit count allows, and GetBits must start just after it.
  ASSERT_EQ(LoadBytes(Bmp(3, 1, 8, Bytes(80, 7), rows8, 20)), 0);
  EXPECT_EQ(CMyBitmap::GetPaletteSize(bmp.Block().data()), 80);
  EXPECT_EQ(Bytes(CMyBitmap::GetBits(bmp.Block().data()), CMyBitmap::GetBits(bmp.Block().data()) + 4), rows8);
}

TEST_F(BitmapTest, ResampleAveragesAndResizingBackRestoresTheLoadedPixels) {
  // Values stay below 251, so each fits the blue byte.
  auto f = [](int x, int y) { return uint32_t((x * 7 + y * 13) % 251); };
  ASSERT_EQ(LoadBytes(Bmp(200, 100, 24, {}, Rows24(200, 100, f))), 0);
  // Halving 200x100 to 100x50 must average each 2x2 source block. For (0,0) the four values are 0,
  // 7, 13 and 20, with mean 10. The picture size stays 200x100 while the block is 100 wide.
  ASSERT_EQ(bmp.Resize(100, 50), 0);
  EXPECT_EQ(bmp.GetWidth(), 100);
  EXPECT_EQ(bmp.GetPictureWidth(), 200);
  EXPECT_EQ(bmp.GetPictureHeight(), 100);
  for (auto [x, y] : {std::pair{0, 0}, {10, 20}, {99, 49}, {57, 3}}) {
    double mean = (f(2 * x, 2 * y) + f(2 * x + 1, 2 * y) + f(2 * x, 2 * y + 1) + f(2 * x + 1, 2 * y + 1)) / 4.0;
    EXPECT_NEAR(Blue(bmp, x, y), mean, 0.5) << x << "," << y;
  }
  // Resizing back to the picture size must give the loaded pixels exactly, not an enlargement of
  // the averaged ones.
  ASSERT_EQ(bmp.Resize(200, 100), 0);
  for (int y = 0; y < 100; y += 9)
    for (int x = 0; x < 200; x += 7) ASSERT_EQ(Blue(bmp, x, y), int(f(x, y))) << x << "," << y;
}

TEST_F(BitmapTest, EnlargingSharesSourcePixelsWithoutReachingPastThem) {
  ASSERT_EQ(LoadBytes(Bmp(2, 1, 24, {}, Rows24(2, 1, [](int x, int) { return x ? 200u : 0u; }))), 0);
  // Doubling 2 pixels to 4 gives each source pixel two targets; the last target must still read
  // 200 from source pixel 1 and not reach past it.
  ASSERT_EQ(bmp.Resample(4, 1), 0);
  EXPECT_EQ(Blue(bmp, 0, 0), 0);
  EXPECT_EQ(Blue(bmp, 1, 0), 0);
  EXPECT_EQ(Blue(bmp, 2, 0), 200);
  EXPECT_EQ(Blue(bmp, 3, 0), 200);
}

TEST_F(BitmapTest, ResampleRefusesWithoutPictureAndKeeps8BitPictures) {
  // Without a picture Resample returns -1. An 8-bit picture gets -2, and its block and width stay
  // unchanged.
  EXPECT_EQ(bmp.Resample(10, 10), -1);
  Bytes rows8 = {1, 2, 3, 0};
  ASSERT_EQ(LoadBytes(Bmp(3, 1, 8, Bytes(1024, 0), rows8)), 0);
  Bytes before = bmp.Block();
  EXPECT_EQ(bmp.Resample(6, 2), -2);
  EXPECT_EQ(bmp.Block(), before);
  EXPECT_EQ(bmp.GetWidth(), 3);
}

TEST_F(BitmapTest, TwentyFourBitPictureWithColourTableDropsIt) {
  // A colour table beside direct colours must not survive into a header whose block has none.
  Bytes rows = Rows24(2, 2, [](int x, int y) { return uint32_t(40 * x + 80 * y); });
  // A 24-bit file with a 16-entry table: the loader drops the table (size 0), and pixel (1,1)
  // still reads 40 + 80 = 120 at the fixed offset 40.
  ASSERT_EQ(LoadBytes(Bmp(2, 2, 24, Bytes(16 * 4, 0xAA), rows, 16)), 0);
  EXPECT_EQ(CMyBitmap::GetPaletteSize(bmp.Block().data()), 0);
  EXPECT_EQ(Blue(bmp, 1, 1), 120);
  ASSERT_EQ(bmp.Resample(4, 4), 0);
  EXPECT_EQ(CMyBitmap::GetColorCount(bmp.Block().data()), 0);
  // After resampling, the block is 40 header bytes plus 4 rows of 12 bytes (4 pixels × 3 = 12),
  // with no table.
  EXPECT_EQ(bmp.Block().size(), size_t(40 + 12 * 4));
  ASSERT_EQ(bmp.Resample(2, 2), 0);
  EXPECT_EQ(Blue(bmp, 1, 1), 120);
}

TEST_F(BitmapTest, TopDownAndLongHeaderPicturesAreTakenAsBottomUp) {
  Bytes rows = Rows24(1, 2, [](int, int y) { return uint32_t(y ? 9 : 5); });
  // A negative height marks rows stored top-down; the loader stores height 2 and flips the rows,
  // so the first file row (5) lands at y = 1 from the bottom.
  Bytes topDown = Bmp(1, -2, 24, {}, rows);
  ASSERT_EQ(LoadBytes(topDown), 0);
  EXPECT_EQ(bmp.GetHeight(), 2);
  EXPECT_EQ(Blue(bmp, 0, 0), 9);  // the file's first row is the top row
  EXPECT_EQ(Blue(bmp, 0, 1), 5);

  Bytes v5 = Bmp(1, 2, 24, {}, rows);
  // Widens the info header to 124 bytes by setting its size and inserting 84 zeros after the first
  // 40. The stored block must hold a 40-byte header, with the rows kept in file order.
  Set32(v5, 14, 124);
  v5.insert(v5.begin() + 54, 84, 0);
  ASSERT_EQ(LoadBytes(v5), 0);
  EXPECT_EQ(le::GetU32(bmp.Block().data()), 40u);
  EXPECT_EQ(Blue(bmp, 0, 0), 5);
  EXPECT_EQ(Blue(bmp, 0, 1), 9);
}

TEST_F(BitmapTest, BrokenFilesGiveTheirCodeAndMessage) {
  Bytes good = Bmp(2, 2, 24, {}, Rows24(2, 2, [](int, int) { return 0u; }));
  // Each helper copies the good 2x2 file and overwrites one little-endian field: header size at
  // 14, width 18, height 22, planes 26, bit count 28, compression 30, colours used 46.
  auto with = [&](size_t at, uint32_t v) {
    Bytes b = good;
    Set32(b, at, v);
    return b;
  };
  auto with16 = [&](size_t at, uint16_t v) {
    Bytes b = good;
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
    return b;
  };
  Bytes eightBit = Bmp(2, 2, 8, Bytes(1024, 0), Bytes(8, 0));
  struct Case {
    const char* name;
    Bytes bytes;
    int code;
    const char16_t* message;
  } cases[] = {
      {"short file header", Bytes(good.begin(), good.begin() + 10), -1, u"異なる形式のファイルオープンしました。"},
      {"not BM", with16(0, 0x5850), -2, u"ビットマップ形式のファイルではありません。"},
      {"ends in info header", Bytes(good.begin(), good.begin() + 30), -3, u"異なる形式のファイルオープンしました。"},
      {"core header", with(14, 12), -3, u"異なる形式のファイルオープンしました。"},
      {"header longer than the file", with(14, 400), -3, u"異なる形式のファイルオープンしました。"},
      {"width 0", with(18, 0), -5, u"不正なファイルです。"},
      {"negative width", with(18, uint32_t(-4)), -5, u"不正なファイルです。"},
      {"height 0", with(22, 0), -5, u"不正なファイルです。"},
      {"planes 0", with16(26, 0), -5, u"不正なファイルです。"},
      {"3 bits", with16(28, 3), -5, u"不正なファイルです。"},
      {"compressed", with(30, 1), -5, u"不正なファイルです。"},
      {"colour table short", Bytes(eightBit.begin(), eightBit.begin() + 600), -5, u"不正なファイルです。"},
      {"more colours than 8 bits index", Bmp(2, 2, 8, Bytes(1200, 0), Bytes(8, 0), 300), -5, u"不正なファイルです。"},
      {"colour table wrapping its size", with(46, 20000), -5, u"不正なファイルです。"},
      {"pixel rows short", Bytes(good.begin(), good.end() - 1), -6, u"ファイルの読み込みに失敗しました。"},
      {"rows overflow", with(22, 0x7FFFFFFF), -6, u"ファイルの読み込みに失敗しました。"},
      {"width x bits overflow", with(18, 0x7FFFFFFF), -6, u"ファイルの読み込みに失敗しました。"},
      {"row size x rows overflow",
       [&] {
         // Both width and height are huge, so the row size times the row count overflows, even
         // though each field alone passes the field checks.
         Bytes b = with(18, 0x7FFFFFFF);
         Set32(b, 22, 0x7FFFFFFF);
         return b;
       }(),
       -6, u"ファイルの読み込みに失敗しました。"},
  };
  for (const Case& c : cases) {
    prompt.ClearRequests();
    // The good file is loaded first, so HasPicture afterwards shows whether the failure dropped
    // the old picture.
    ASSERT_EQ(LoadBytes(good), 0);
    EXPECT_EQ(LoadBytes(c.bytes), c.code) << c.name;
    ASSERT_EQ(prompt.Requests().size(), 1u) << c.name;
    EXPECT_EQ(prompt.Requests()[0].text, c.message) << c.name;
    EXPECT_EQ(prompt.Requests()[0].caption, u"エラー");
    // The old picture survives only the failures that come before the info header is taken.
    EXPECT_EQ(bmp.HasPicture(), c.code >= -2 || std::string(c.name) == "ends in info header") << c.name;
  }
  prompt.ClearRequests();
  // A missing file returns -1 like a short header but shows no prompt.
  EXPECT_EQ(bmp.LoadFile(dir + u"missing.bmp"), -1);
  EXPECT_TRUE(prompt.Requests().empty());
}

TEST_F(BitmapTest, SaveRefusesWithoutPictureAndWhenTheFolderIsMissing) {
  // With no picture SaveFile returns -1 and must create no file. A loaded picture saved into a
  // missing folder also gets -1, and so does WriteTo from an empty bitmap.
  EXPECT_EQ(bmp.SaveFile(dir + u"none.bmp"), -1);
  EXPECT_FALSE(plat::FileExists(dir + u"none.bmp"));
  ASSERT_EQ(LoadBytes(Bmp(1, 1, 24, {}, Bytes(4, 0))), 0);
  EXPECT_EQ(bmp.SaveFile(dir + u"no/such/folder.bmp"), -1);
  CMyFile f;
  EXPECT_EQ(CMyBitmap().WriteTo(f), -1);
}

TEST_F(BitmapTest, DrawStretchesThePictureIntoTheRectangle) {
  // Left pixel red, right pixel blue, stretched to 20 x 10 at (5, 5).
  ASSERT_EQ(LoadBytes(Bmp(2, 1, 24, {}, Rows24(2, 1, [](int x, int) { return x ? 0x0000FFu : 0xFF0000u; }))), 0);
  QImage image = plat::MakeBackBuffer(40, 30);
  {
    plat::Canvas dc(image);
    bmp.Draw(dc, 5, 5, 20, 10);
    CMyBitmap().Draw(dc, 0, 0, 40, 30);  // nothing without a picture
  }
  EXPECT_EQ(Pixel(image, 4, 5), 0xFFFFFFu);
  EXPECT_EQ(Pixel(image, 5, 5), 0x0000FFu);   // red as COLORREF
  EXPECT_EQ(Pixel(image, 24, 14), 0xFF0000u);  // blue
  EXPECT_EQ(Pixel(image, 25, 14), 0xFFFFFFu);
}

TEST_F(BitmapTest, DrawingIntoAHugeRectangleStretchesOnlyWhatShows) {
  ASSERT_EQ(LoadBytes(Bmp(2, 1, 24, {}, Rows24(2, 1, [](int x, int) { return x ? 0x0000FFu : 0xFF0000u; }))), 0);
  QImage image = plat::MakeBackBuffer(40, 30);
  {
    plat::Canvas dc(image);
    // The rectangle reaches far past the 40x30 image on every side; both checked corners must take
    // the left pixel's colour.
    bmp.Draw(dc, -29980, -10000, 60000, 20000);  // the image lies in the left half's middle
  }
  EXPECT_EQ(Pixel(image, 0, 0), 0x0000FFu);
  EXPECT_EQ(Pixel(image, 39, 29), 0x0000FFu);
}

TEST_F(BitmapTest, PasteTakesClipboardPicturesAndBeepsOnText) {
  plat::SetBeepHandler(CountBeep);
  g_beeps = 0;
  ASSERT_EQ(LoadBytes(Bmp(1, 1, 24, {}, Bytes(4, 0))), 0);
  // With only text on the clipboard, paste returns 0, beeps once and keeps the 1x1 picture.
  QGuiApplication::clipboard()->setText(QStringLiteral("text only"));
  EXPECT_EQ(bmp.PasteFromClipboard(), 0);
  EXPECT_EQ(g_beeps, 1);
  EXPECT_EQ(bmp.GetWidth(), 1);  // untouched

  QImage picture(3, 2, QImage::Format_ARGB32);
  picture.fill(qRgb(10, 20, 30));
  QGuiApplication::clipboard()->setImage(picture);
  // An ARGB image pastes as a 24-bit picture and returns 1; pixel (2,1) keeps blue 30 from
  // qRgb(10,20,30).
  ASSERT_EQ(bmp.PasteFromClipboard(), 1);
  EXPECT_EQ(bmp.GetWidth(), 3);
  EXPECT_EQ(bmp.GetHeight(), 2);
  EXPECT_EQ(bmp.GetBitCount(), 24);
  EXPECT_EQ(Blue(bmp, 2, 1), 30);
  ASSERT_EQ(bmp.SaveFile(dir + u"clip.bmp"), 0);
  // Saved as 54 header bytes plus 2 rows of 12 bytes (3 pixels × 3 = 9, padded to 12), with no
  // colour table.
  EXPECT_EQ(ReadFile(dir + u"clip.bmp").size(), size_t(54 + 12 * 2));
  // Removes the handler so beeps in later tests do not call CountBeep.
  plat::SetBeepHandler(nullptr);
}

}  // namespace
