// A symbol-set file from outside: its title read as the chooser does, the set loaded, every shape
// drawn, and each shape turned into a figure object that is drawn in turn.
#include <QImage>

#include "fuzz_support.h"
#include "qt_gui_app.h"
#include "objects/core/obj.h"
#include "objects/core/path_data.h"
#include "platform/ui/canvas.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::StartGuiApp(argc, argv); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string path = fuzz::WriteInput(u"in.mkp", data, size);
  std::u16string title;
  if (CMyPathData::ReadTitle(path, title) && title.size() > 60) fuzz::Fail("a title longer than 60 characters");
  CMyPathData set;
  if (set.Load(path) != 0) {
    if (set.GetCount() != 0) fuzz::Fail("a failed load kept shapes");
    return 0;
  }
  QImage image = plat::MakeBackBuffer(48, 48);
  plat::Canvas dc(image);
  for (int n = 0; n < set.GetCount() && n < 64; ++n) {
    if (set.GetShapeStart(n) < 0) fuzz::Fail("a loaded shape has no start");
    set.Draw(dc, n, 2, 2, 40, 40);
    CMyObj figure;
    figure.Init(kObjFigure, 0, 0);
    figure.SetPoints(0, 0, 40, 40);
    if (figure.SetFigure(set.GetElementList(), set.GetShapeStart(n)) > 0) figure.Draw(dc, 0, kMaskAllPanes);
  }
  return 0;
}
