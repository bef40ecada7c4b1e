// A BMP file from outside: read, drawn, resampled, saved and read again; what the program saves
// must read back to the very picture it held.
#include <QImage>

#include "fuzz_support.h"
#include "qt_gui_app.h"
#include "objects/core/bitmap.h"
#include "platform/ui/canvas.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::StartGuiApp(argc, argv); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string path = fuzz::WriteInput(u"in.bmp", data, size);
  CMyBitmap bmp;
  // A file the reader refuses is not a failure; only a picture that loads must survive the round
  // trip.
  if (bmp.LoadFile(path) != 0) return 0;
  if (bmp.GetWidth() <= 0 || bmp.GetHeight() <= 0) fuzz::Fail("a loaded picture without size");
  const std::u16string saved = fuzz::PathOf(u"saved.bmp");
  if (bmp.SaveFile(saved) != 0) fuzz::Fail("a loaded picture could not be saved");
  CMyBitmap again;
  if (again.LoadFile(saved) != 0) fuzz::Fail("a saved picture does not load again");
  // The picture that was read again must give a Block() equal to the original's, so a mere size
  // match is not enough.
  if (again.Block() != bmp.Block()) fuzz::Fail("the picture changed across a save and load");
  QImage image = plat::MakeBackBuffer(40, 30);
  {
    plat::Canvas dc(image);
    bmp.Draw(dc, 3, 2, 30, 20);
  }
  // The 64-bit product avoids int overflow on large dimensions and limits resampling to a million
  // pixels. For example, 300 by 200 is resampled to 101 by 101.
  if (int64_t(bmp.GetWidth()) * bmp.GetHeight() <= 1000000) {
    int r = bmp.Resample(bmp.GetWidth() / 3 + 1, bmp.GetHeight() / 2 + 1);
    // Only a 24-bit picture is required to resample; other bit counts may refuse without failing
    // the run.
    if (r != 0 && bmp.GetBitCount() == 24) fuzz::Fail("a 24-bit picture did not resample");
    if (r == 0 && bmp.Resample(bmp.GetPictureWidth(), bmp.GetPictureHeight()) != 0) fuzz::Fail("resampling back failed");
  }
  return 0;
}
