// The objects part of a sheet (the body of book record 51) from outside: read, saved and read
// again (what the program saves it must read, with the same objects), then drawn and hit-tested.
#include <QImage>

#include "core/file.h"
#include "fuzz_support.h"
#include "qt_gui_app.h"
#include "objects/core/obj_list.h"
#include "platform/ui/canvas.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::StartGuiApp(argc, argv); }

namespace {
// Loads the part at path into list; the reader's result.
int LoadPart(const std::u16string& path, CMyObjList& list) {
  CMyFile file;
  if (file.Open(path, 0) != 0) fuzz::Fail("input does not open");
  return list.Load(file);
}

// Before drawing, every object gets one font and its text's ASCII characters only: the font
// engine keeps each face, size and fallback script it meets until the process ends, which a fuzz
// run would fill with thousands; the layout code is the same for any character.
void PlainTexts(CMyObjList& list) {
  plat::LogFontW font;
  font.lfHeight = 12;
  font.SetFace(u"ＭＳ ゴシック");
  for (int i = 0; i < list.GetCount(); ++i) {
    CMyObj* o = list.GetAt(i);
    o->SetFont(font);
    if (o->GetKind() == kObjImage) continue;
    std::u16string text = o->GetText();
    std::u16string plain;
    for (char16_t c : text) plain += c < 0x80 ? c : u'?';
    if (o->GetTextIndex() > 0) o->SetText(plain);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string path = fuzz::WriteInput(u"part.bin", data, size);
  CMyObjList list;
  if (LoadPart(path, list) != 0) {
    list.DeleteImageFiles();
    return 0;
  }
  const std::u16string saved = fuzz::PathOf(u"saved.bin");
  int written = 0;
  {
    CMyFile out;
    if (out.Open(saved, 1) != 0) fuzz::Fail("output does not open");
    written = list.Save(out);
    out.Close();
  }
  if (written >= 0) {
    CMyObjList again;
    if (LoadPart(saved, again) != 0) fuzz::Fail("a part the program saved does not read again");
    if (again.GetLoadedBytes() != written) fuzz::Fail("the saved part's length differs from what was read");
    if (again.CountLive() != list.CountLive()) fuzz::Fail("live objects changed across a save and load");
    again.DeleteImageFiles();
  }
  PlainTexts(list);
  QImage image = plat::MakeBackBuffer(200, 150);
  {
    plat::Canvas dc(image);
    // Placeholders only: a picture path from the input is never opened.
    list.DrawAll(dc, kMaskAllPanes | kMaskNoPictures);
    list.SelectAll();
    list.DrawSelectionFrames(dc);
    list.DrawDragOutlines(dc, 3, 4);
  }
  for (int y = 0; y < 150; y += 37)
    for (int x = 0; x < 200; x += 41) list.HitSelect(x, y, 1);
  list.DeleteImageFiles();
  return 0;
}
