// The cells of a sheet in the book file are the sheet model's own block (CMyDB::Save and
// CMyDB::Load); tests and tools may install another pair.
#include "mainwin/core/sheet_part_seam.h"

#include "core/db.h"

namespace {
int ModelSave(CMyDB& db, CMyFile& file) { return db.Save(file); }

int ModelLoad(CMyDB& db, CMyFile& file, int32_t, std::u16string& message) {
  if (db.Load(file) < 0) {
    message = db.GetMessage();
    if (message.empty()) message = u"読込できないファイルです。";
    return -1;
  }
  return db.GetLoadedBytes();
}

SheetPartSaveFn g_save = ModelSave;
SheetPartLoadFn g_load = ModelLoad;
}  // namespace

int SheetPartSave(CMyDB& db, CMyFile& file) { return g_save(db, file); }

int SheetPartLoad(CMyDB& db, CMyFile& file, int32_t length, std::u16string& message) {
  return g_load(db, file, length, message);
}

void SetSheetPartCodec(SheetPartSaveFn save, SheetPartLoadFn load) {
  g_save = save ? save : ModelSave;
  g_load = load ? load : ModelLoad;
}
