// Writing a book file: the limits of the whole book are checked first, the file is written to a
// temporary file beside the target and replaces it only when complete.
#include <string>

#include "core/db.h"
#include "core/file.h"
#include "core/global.h"
#include "core/line.h"
#include "book/book_file.h"
#include "book/main_core.h"
#include "objects/core/obj_list.h"
#include "objects/core/obj_texts.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

#include "book/core_util.h"

using mainwin_core::SheetAt;
using mainwin_core::Warn;

namespace {
// The book's own owner id wins. Without one the id comes from the global settings, and it is 0
// when there are none.
int32_t MacroOwner(CMyMainCore& core, const BookInfo& b) {
  if (b.macroOwnerId != 0) return b.macroOwnerId;
  return core.Global() ? core.Global()->GetKavId() : 0;
}

// A null or empty macro list counts as no macro, so no macro records are written for it.
bool HasMacro(const BookInfo& b) { return b.macroLines && b.macroLines->GetCount() > 0; }

// Returns -1 after one warning for the first limit exceeded, checked in this order: row count, the
// size of each row in turn, then used columns.
int CheckSheetLimits(CMyDB* db) {
  db->FlushRecord();
  int rows = db->GetRowCount();
  if (rows > kMaxRows) {
    Warn(u"最大行を超えているため保存出来ません。");
    return -1;
  }
  for (int row = 0; row < rows; ++row) {
    if (db->GetRecordSize(row) > kMaxRowBytes) {
      // The message shows the row 1-based, so row index 4 is reported as 5. The digits are ASCII
      // and widen one by one into the UTF-16 text.
      std::string n = std::to_string(row + 1);
      Warn(u"１行内のデータが最大数を超えるため保存出来ません。\n" + std::u16string(n.begin(), n.end()) +
           u"行目のデータを減らしください。");
      return -1;
    }
  }
  if (db->GetUsedColumnCount() > kMaxColumns) {
    Warn(u"最大列を超えているため保存出来ません。");
    return -1;
  }
  return 0;
}
}  // namespace

// Fails with -1 and no message of its own for a missing book, missing lists, an empty sheet list,
// too many printer items or a sheet without a model. It stops at the first sheet over a limit.
int CheckSheetsLimits(CMyMainCore& core, int book) {
  BookInfo* b = core.GetBook(book);
  if (!b || !b->sheets || !b->printers || b->sheets->GetCount() == 0) return -1;
  if (b->printers->GetCount() > kMaxPrinterItems) return -1;
  for (int i = 0; i < b->sheets->GetCount(); ++i) {
    const SheetInfo* info = SheetAt(b->sheets, i);
    CMyDB* db = info ? core.GetSheetDB(info->sheetIndex) : nullptr;
    if (!db) return -1;
    if (CheckSheetLimits(db) != 0) return -1;
  }
  return 0;
}

int CheckBookLimits(CMyMainCore& core, int book) {
  if (CheckSheetsLimits(core, book) != 0) return -1;
  BookInfo* b = core.GetBook(book);
  if (HasMacro(*b)) {
    // The reader refuses an owner id of 0, so such a book is not written at all.
    if (MacroOwner(core, *b) == 0) return -1;
    // Every line's length is checked before the line count, so an oversized line is reported even
    // when there are also too many lines.
    for (int i = 0; i < b->macroLines->GetCount(); ++i) {
      if (b->macroLines->GetLineLen(i) > kMaxMacroLineWrite) {
        Warn(u"ブックマクロの行サイズが大きいです。");
        return -1;
      }
    }
    if (b->macroLines->GetCount() > kMaxMacroLines) {
      Warn(u"ブックマクロの行数がオーバーしました。");
      return -1;
    }
  }
  return 0;
}

// The records go out in this order: header, printer count, printer items, printer end, the macro
// block when there is a macro, then for each sheet its caption, view, display, print, cells and
// optional objects records ending in NEXT, and finally END. Any failed write returns -1.
int WriteBookFile(CMyFile& file, CMyMainCore& core, int book) {
  BookInfo* b = core.GetBook(book);
  if (!b || !b->sheets || !b->printers) return -1;
  if (file.WriteHeader(kBookMagic, kBookFileVersion) == 0) return -1;
  uint8_t word[4] = {};
  int items = b->printers->GetCount();
  le::PutI32(word, items);
  if (file.WriteRecord(kTagPrinterCount, word, 4) == 0) return -1;
  for (int i = 0; i < items; ++i) {
    // Printer items alternate by index: even ones use kTagDevMode and odd ones kTagDevNames, so
    // items 2n and 2n + 1 form one printer setting. A null item is written as an empty record.
    uint16_t tag = (i % 2 == 0) ? kTagDevMode : kTagDevNames;
    int length = b->printers->GetLineLen(i);
    const uint8_t* data = b->printers->GetData(i);
    if (file.WriteRecord(tag, data, data ? uint32_t(length) : 0) == 0) return -1;
  }
  le::PutI32(word, 0);
  if (file.WriteRecord(kTagPrinterEnd, word, 4) == 0) return -1;

  if (HasMacro(*b)) {
    uint8_t header[kMacroHeaderBytes] = {};
    le::PutI32(header, b->macroLines->GetCount());
    le::PutI32(header + 4, MacroOwner(core, *b));
    if (file.WriteRecord(kTagMacroHeader, header, kMacroHeaderBytes) == 0) return -1;
    for (int i = 0; i < b->macroLines->GetCount(); ++i) {
      const uint8_t* line = b->macroLines->GetData(i);
      int length = b->macroLines->GetLineLen(i);
      // Applies CheckBookLimits' line limits again to each line and stops the write when one is
      // exceeded.
      if (length > kMaxMacroLineWrite || i >= kMaxMacroLines) return -1;
      if (file.WriteRecord(kTagMacroLine, line, line ? uint32_t(length) : 0) == 0) return -1;
    }
    // word still holds the 0 written for the printer end record.
    if (file.WriteRecord(kTagMacroEnd, word, 4) == 0) return -1;
  }

  for (int i = 0; i < b->sheets->GetCount(); ++i) {
    const SheetInfo* info = SheetAt(b->sheets, i);
    CMyDB* db = info ? core.GetSheetDB(info->sheetIndex) : nullptr;
    if (!db) return -1;
    if (file.WriteTextRecord(kTagTabCaption, info->name) == 0) return -1;
    uint8_t view[kSheetViewBytes];
    EncodeSheetView(*info, view);
    if (file.WriteRecord(kTagSheetView, view, kSheetViewBytes) == 0) return -1;
    uint8_t display[kSheetDisplayBytes];
    EncodeSheetDisplay(*info, display);
    if (file.WriteRecord(kTagSheetDisplay, display, kSheetDisplayBytes) == 0) return -1;
    uint8_t print[kSheetPrintBytes];
    EncodeSheetPrint(info->print, print);
    if (file.WriteRecord(kTagSheetPrint, print, kSheetPrintBytes) == 0) return -1;
    uint32_t offset = 0;
    // BeginSection fills offset, and EndSection gets it back together with the count that Save
    // returned, so the two calls pair up for each section. A negative count from Save is returned
    // as it is.
    if (file.BeginSection(kTagCells, offset) == 0) return -1;
    int part = db->Save(file);
    if (part < 0) return part;
    if (file.EndSection(kTagCells, uint32_t(part), offset) == 0) return -1;
    // Record 51 only for a sheet with a live object: a sheet whose objects were all deleted
    // writes none.
    if (info->objects && info->objects->CountLive() > 0) {
      if (file.BeginSection(kTagObjects, offset) == 0) return -1;
      int objects = info->objects->Save(file);
      // An unreadable picture is the only object failure with its own warning and code; other
      // negative results pass through unchanged.
      if (objects == CMyObj::kPictureUnreadable) {
        Warn(objmsg::kPictureUnreadable);
        return kSavePictureUnreadable;
      }
      if (objects < 0) return objects;
      if (file.EndSection(kTagObjects, uint32_t(objects), offset) == 0) return -1;
    }
    if (file.WriteTextRecord(kTagNext, u"NEXT") == 0) return -1;
  }
  if (file.WriteTextRecord(kTagEnd, u"END") == 0) return -1;
  return 0;
}

int SaveBookFile(CMyMainCore& core, int book, const std::u16string& path) {
  int result = CheckBookLimits(core, book);
  if (result != 0) return result;
  CMyFile file;
  // The warning shown depends on the reason ReplaceError gives, and every case returns
  // kSaveNotOpened.
  if (file.Open(path, 1) != 0) {
    switch (file.ReplaceError()) {
      case plat::ReplaceError::Locked: Warn(u"他のプログラムが使用中のため保存できません。"); break;
      case plat::ReplaceError::NoTempName: Warn(u"一時ファイルを作成できないため保存できません。"); break;
      default: Warn(u"保存できないファイルです。"); break;
    }
    return kSaveNotOpened;
  }
  result = WriteBookFile(file, core, book);
  // On failure the file is discarded instead of closed, and WriteBookFile's own code, such as
  // kSavePictureUnreadable, is returned unchanged.
  if (result != 0) {
    file.Discard();
    return result;
  }
  // Close puts the complete file in place of the old one in one step.
  return file.Close() == 0 ? 0 : -1;
}
