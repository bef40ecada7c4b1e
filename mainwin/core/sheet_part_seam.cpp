// Until the sheet model writes and reads its own part, a book cannot be saved (nothing would be
// kept of its cells) and a sheet part in a file is refused rather than skipped.
#include "mainwin/core/sheet_part_seam.h"

namespace {
int MissingSave(CMyDB&, CMyFile&) { return kSheetPartMissing; }

int MissingLoad(CMyDB&, CMyFile&, int32_t, std::u16string& message) {
  message = u"読込できないファイルです。";
  return kSheetPartMissing;
}

SheetPartSaveFn g_save = MissingSave;
SheetPartLoadFn g_load = MissingLoad;
}  // namespace

int SheetPartSave(CMyDB& db, CMyFile& file) { return g_save(db, file); }

int SheetPartLoad(CMyDB& db, CMyFile& file, int32_t length, std::u16string& message) {
  return g_load(db, file, length, message);
}

void SetSheetPartCodec(SheetPartSaveFn save, SheetPartLoadFn load) {
  g_save = save ? save : MissingSave;
  g_load = load ? load : MissingLoad;
}
