// The cells part of one sheet, read alone: a clear code or a usable sheet, never a crash; a sheet
// that loaded writes a part that loads to the same bytes again.
#include "sheet_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string path = fuzz::WriteInput(u"in.part", data, size);
  CMyDB db;
  {
    CMyFile file;
    if (file.Open(path, 0) != 0) return 0;
    if (db.Load(file) != 0) {
      // A failed load leaves an empty sheet that must still take cells.
      if (db.SetCellText(0, 0, u"x", 1) < 0) fuzz::Fail("sheet unusable after a refused load");
      return 0;
    }
  }
  fuzz::ReadEveryCell(db);
  db.RecalcAll();
  const std::string first = fuzz::SheetBytes(db);
  CMyDB again;
  if (!fuzz::LoadSheetBytes(first, again)) fuzz::Fail("a written sheet part does not load");
  if (fuzz::SheetBytes(again) != first) fuzz::Fail("sheet part changed across a save and load");
  return 0;
}
