// Reading a book file into a book record that CreateBook has just made. Every count, length and
// text is checked before it is used; codes of -1000 and below carry no message of their own.
#include <cstring>
#include <new>
#include <string>

#include "core/db.h"
#include "core/file.h"
#include "core/line.h"
#include "book/book_file.h"
#include "book/main_core.h"
#include "objects/core/obj_list.h"
#include "objects/core/obj_texts.h"
#include "platform/base/prompt.h"

#include "book/core_util.h"

using mainwin_core::SheetAt;
using mainwin_core::Warn;

namespace {
// Range checks of the four view ints the reader refuses on, with their codes below and above.
struct ViewCheck {
  // Each row names one view int by index, its accepted range low to high inclusive, the code
  // returned when the value is below low and the code returned when it is above high.
  int index, low, high, codeLow, codeHigh;
};
// The view ints that refuse the file. For example, a cursor row of -1 returns -3512, and one of
// kMaxRows returns -3513.
constexpr ViewCheck kViewChecks[4] = {
    {kViewCursorColumn, 0, kMaxColumns - 1, -3510, -3511},
    {kViewCursorRow, 0, kMaxRows - 1, -3512, -3513},
    {kViewFirstColumn, 0, kMaxColumns - 1, -3514, -3515},
    {kViewRowsScrolled, 0, kMaxRows - 1, -3516, -3517},
};

// Expects low <= high. For example, Clamp(1200, 0, 1000) gives 1000 and Clamp(-5, 0, 1000) gives
// 0.
int32_t Clamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : (v > high ? high : v); }

// The other view ints are not refused but kept within the sheet, so that a damaged file cannot
// hand the grid view a frozen pane, selection or width outside it.
void ClampView(int32_t* view) {
  // Frozen pane bounds and selection anchors and ends are held to valid indexes, while the extents
  // below may reach kMaxColumns or kMaxRows itself.
  const int columns[] = {kViewFrozenColumnStart, kViewFrozenColumnEnd, kViewAnchorColumn, kViewEndColumn};
  const int rows[] = {kViewFrozenRowStart, kViewFrozenRowEnd, kViewAnchorRow, kViewEndRow};
  for (int i : columns) view[i] = Clamp(view[i], 0, kMaxColumns - 1);
  for (int i : rows) view[i] = Clamp(view[i], 0, kMaxRows - 1);
  view[kViewRowHeaderWidth] = Clamp(view[kViewRowHeaderWidth], 0, 1000);
  view[kViewFrozenWidth] = Clamp(view[kViewFrozenWidth], 0, 1 << 24);
  view[kViewFrozenHeight] = Clamp(view[kViewFrozenHeight], 0, 1 << 24);
  view[kViewSelState] = Clamp(view[kViewSelState], 0, 1);
  view[kViewSelKind] = Clamp(view[kViewSelKind], 0, 100);
  view[kViewExtentColumns] = Clamp(view[kViewExtentColumns], 0, kMaxColumns);
  view[kViewExtentRows] = Clamp(view[kViewExtentRows], 0, kMaxRows);
}

// The reader's state for the current sheet block. The printer and macro counts run across the
// whole file, while db and the seen flags belong to one block and are reset at tag 99. previous
// holds the tag of the record just handled, for the order checks.
struct ReadState {
  int printerCount = 0;
  int printerItems = 0;
  int macroCount = 0;
  int macroLines = 0;
  uint16_t previous = 0;
  int position = 0;
  CMyDB* db = nullptr;
  bool seen30 = false, seen35 = false, seen36 = false, seen37 = false, seen50 = false, seen51 = false;
};
}  // namespace

// Returns 0 at tag 0, or a negative code. The book is emptied only after the 12-byte header
// passes, so a file refused at its header leaves the book as it was.
int CMyMainCore::ReadBookFile(CMyFile& file, int book) {
  BookInfo* b = GetBook(book);
  if (!b || !b->sheets || !b->printers) return -1;
  uint8_t head[12];
  // The header is "K", "V" and a zero as UTF-16 units at bytes 0 to 5, then the int32 version at
  // byte 8. Bytes 6 and 7 are not checked.
  if (file.Read(head, 12) != 12) {
    Warn(u"不正なファイルです。");
    return -1;
  }
  if (!HasTerminator(head, 4) || le::GetU16(head) != u'K' || le::GetU16(head + 2) != u'V' ||
      le::GetU16(head + 4) != 0) {
    Warn(u"読込できないファイルです。");
    return -1;
  }
  int32_t version = le::GetI32(head + 8);
  // Only versions above kBookFileVersion are refused. Any other version is kept in the book.
  if (version > kBookFileVersion) {
    Warn(u"上位バージョンのファイルを下位バージョンで開くことは出来ません。\nアプリケーションを最新にしてください。");
    return -1;
  }
  b->fileVersion = version;
  RemoveAllSheets(b, b->sheets);
  b->printers->Clear();
  delete b->macroLines;
  b->macroLines = nullptr;
  b->macroOwnerId = 0;

  ReadState s;
  uint16_t tag = 0;
  // Each pass reads one 8-byte record header: the tag in bytes 0 and 1, the length in bytes 4 to
  // 7.
  for (;; s.previous = tag) {
    uint8_t rh[8];
    if (file.Read(rh, 8) != 8) return -1000;
    tag = le::GetU16(rh);
    int32_t length = le::GetI32(rh + 4);
    if (length < 0) return -1002;
    const uint8_t* d = nullptr;
    // The cells and objects loaders read their payload from the file themselves, so no block is
    // read for them and kMaxRecordBytes does not cap them. What they consume is compared with
    // length afterwards.
    if (tag != kTagCells && tag != kTagObjects) {
      if (length > kMaxRecordBytes) return -1001;
      d = file.ReadBlock(uint32_t(length));
      if (!d) {
        // A payload cut off by the end of the file is a short file, not a memory failure.
        if (file.ErrorCode() == -4) return -1000;
        Warn(u"領域確保できませんでした。(S002)");
        return -1;
      }
    }
    switch (tag) {
      case kTagEnd:
        // position 0 with no view record means no sheet was read. For example, a file of printer
        // records then tag 0 returns kReadNoSheet.
        if (s.position == 0 && !s.seen35) return kReadNoSheet;
        return 0;
      case kTagPrinterCount:
        if (length != 4) return -2001;
        s.printerCount = le::GetI32(d);
        if (s.printerCount > kMaxPrinterItems || s.printerCount < 0) return -2011;
        break;
      case kTagDevMode:
        // Items alternate DevMode, DevNames after the count. With a count of 4 the order is 20,
        // 21, 22, 21, 22, 23. A length of 0 stores an empty item.
        if (s.previous != kTagPrinterCount && s.previous != kTagDevNames) return -2102;
        if (s.printerItems + 1 > s.printerCount) return -2102;
        if (length != 0) {
          if (length < kMinDevModeBytes) return -2103;
          if (!HasTerminator(d, 32)) return -2104;
          if (!HasTerminator(d + 102, 32)) return -2105;
        }
        if (!b->printers->SetLine(s.printerItems++, d, length)) return -1;
        break;
      case kTagDevNames:
        if (s.previous != kTagDevMode) return -2101;
        if (s.printerItems + 1 > s.printerCount) return -2102;
        if (length != 0) {
          if (length < kMinDevNamesBytes) return -2103;
          // The record opens with three u16 offsets in units. For example, an offset of 4 in a
          // 20-byte record gives at 8 and room 6 units, so a zero must lie among those 6. Name k
          // fails with -2104 - k.
          const int limits[3] = {61, 61, 301};
          for (int k = 0; k < 3; ++k) {
            // A name must end inside the record; one placed outside it counts as unterminated.
            int64_t at = int64_t(le::GetU16(d + 2 * k)) * 2;
            int64_t room = at < length ? (length - at) / 2 : 0;
            int units = int(room < limits[k] ? room : limits[k]);
            if (units == 0 || !HasTerminator(d + at, units)) return -2104 - k;
          }
        }
        if (!b->printers->SetLine(s.printerItems++, d, length)) return -1;
        break;
      case kTagPrinterEnd:
        // With no items the end must follow the count directly (20 then 23). Otherwise it must
        // follow a DevNames, and the items stored must equal the count announced.
        if (s.printerItems == 0 && s.previous != kTagPrinterCount) return -2301;
        if (s.printerItems != 0 && s.previous != kTagDevNames) return -2302;
        if (s.printerItems != s.printerCount) return -2303;
        break;
      case kTagMacroHeader: {
        if (length != kMacroHeaderBytes) return -2501;
        s.macroCount = le::GetI32(d);
        if (s.macroCount > kMaxMacroLines || s.macroCount < 0) return -2511;
        int32_t owner = le::GetI32(d + 4);
        if (owner == 0) return -2513;
        b->macroOwnerId = owner;
        // Only one macro header per file: a second one finds macroLines already made.
        if (b->macroLines) return -2512;
        b->macroLines = new (std::nothrow) CMyLine(kMacroListBlock);
        if (!b->macroLines) return -1;
        break;
      }
      case kTagMacroLine:
        if (s.previous != kTagMacroHeader && s.previous != kTagMacroLine) return -2601;
        if (!b->macroLines) return -2602;
        if (s.macroLines + 1 > s.macroCount) return -2603;
        // A line may be up to kMaxMacroLineRead bytes, more than the kMaxMacroLineWrite the writer
        // allows.
        if (length > kMaxMacroLineRead) return -2604;
        if (!b->macroLines->SetLine(s.macroLines++, d, length)) return -1;
        break;
      case kTagMacroEnd:
        if (s.macroLines == 0 && s.previous != kTagMacroHeader) return -2701;
        if (s.macroLines != 0 && s.previous != kTagMacroLine) return -2702;
        if (s.macroLines != s.macroCount) return -2703;
        break;
      case kTagTabCaption: {
        if (s.seen30) return -3001;
        // The sheet limit is checked before anything of the block is made. The caption is only
        // checked for a zero within min(length / 2, 62) units.
        if (s.position >= kMaxBookSheets) return kReadTooManySheets;
        s.seen30 = true;
        int units = length / 2 < 62 ? length / 2 : 62;
        if (!HasTerminator(d, units)) return -3010;
        break;
      }
      case kTagSheetView: {
        if (s.seen35) return -3501;
        if (s.position >= kMaxBookSheets) return kReadTooManySheets;
        s.seen35 = true;
        // The name starts at byte 4 and the kViewInts view ints start at byte 128.
        if (length != kSheetViewBytes) return -3505;
        if (!HasTerminator(d + 4, kSheetInfoNameUnits)) return -3506;
        int32_t view[kViewInts];
        for (int i = 0; i < kViewInts; ++i) view[i] = le::GetI32(d + 128 + 4 * i);
        // The ranges are checked before the sheet model is made, so a refusal leaves none behind.
        for (const ViewCheck& c : kViewChecks) {
          if (view[c.index] < c.low) return c.codeLow;
          if (view[c.index] > c.high) return c.codeHigh;
        }
        ClampView(view);
        char16_t name[kSheetInfoNameUnits];
        for (int i = 0; i < kSheetInfoNameUnits; ++i) name[i] = char16_t(le::GetU16(d + 4 + 2 * i));
        // The sheet model is made only after every check. If storing its info fails, the model is
        // deleted so none is left without a sheet.
        int index = CreateSheetDB(nullptr);
        if (index < 0) return -1;
        SheetInfo info;
        InitSheetInfo(index, name, &info);
        std::memcpy(info.view, view, sizeof view);
        if (!b->sheets->SetLine(s.position, &info, sizeof info)) {
          DeleteSheetDB(index);
          return -1;
        }
        s.db = GetSheetDB(index);
        s.db->SetUndo(int16_t(index), b->undo);
        break;
      }
      case kTagSheetDisplay: {
        if (s.seen36) return -3601;
        s.seen36 = true;
        if (length != kSheetDisplayBytes) return -3605;
        // Needs the sheet info the view record stored at this position; without it the record is
        // refused.
        SheetInfo* info = SheetAt(b->sheets, s.position);
        if (!info) return -3606;
        DecodeSheetDisplay(d, info);
        break;
      }
      case kTagSheetPrint: {
        if (s.seen37) return -3701;
        s.seen37 = true;
        if (length != kSheetPrintBytes) return -3705;
        int repair = 0;
        // The print record is checked fully before anything is decoded. A repair code only marks
        // the book and does not refuse the file.
        int code = CheckSheetPrint(d, s.printerItems, &repair);
        if (code != 0) return code;
        SheetInfo* info = SheetAt(b->sheets, s.position);
        if (!info) return -3702;
        if (repair != 0) m_repairCode = repair;
        DecodeSheetPrint(d, s.printerItems, &info->print);
        break;
      }
      case kTagCells: {
        if (s.seen50) return -5001;
        s.seen50 = true;
        if (!s.db) return -5005;
        // The message is taken whether or not the load fails. A failed load warns with it and
        // returns -1. A successful one must have consumed exactly length bytes.
        int r = s.db->Load(file);
        std::u16string message = s.db->GetMessage();
        int used = r < 0 ? -1 : s.db->GetLoadedBytes();
        if (used < 0) {
          Warn(message);
          return -1;
        }
        if (used != length) return kReadCellsLength;
        break;
      }
      case kTagObjects: {
        SheetInfo* info = SheetAt(b->sheets, s.position);
        if (s.seen51 || !info) return -5101;
        s.seen51 = true;
        CMyObjList* list = new (std::nothrow) CMyObjList;
        if (!list) return -1;
        // Held by the sheet at once, so a refusal later on still frees it with the book.
        info->objects = list;
        int r = list->Load(file);
        if (r < 0) {
          Warn(r == CMyObjList::kPicturesNotWritten ? std::u16string(objmsg::kPicturesNotWritten)
                                                    : objmsg::BadObjectsPart(r));
          return -1;
        }
        if (list->GetLoadedBytes() != length) return kReadObjectsLength;
        break;
      }
      case kTagNext:
        // Tag 99 closes a sheet block, which must have had its view record. The rebuilt state
        // keeps the file-wide counters and the new position, with previous set to 99 for the next
        // order check. The seen flags and db return to their defaults.
        if (!s.seen35) return kReadNoSheetView;
        s.db = nullptr;
        ++s.position;
        s = ReadState{s.printerCount, s.printerItems, s.macroCount, s.macroLines, tag, s.position};
        break;
      default:
        // An unknown tag is refused with a message after its payload has been read.
        Warn(u"対象外の種類を読込ました。");
        return -1;
    }
  }
}
