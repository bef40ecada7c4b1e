// cb_to_cell and cell_to_cb: a block of cells of the slot's sheet to and from the clipboard text.
#include <string>
#include <vector>

#include "core/clipbd.h"
#include "core/db.h"
#include "macroruntime/builtins_msg.h"
#include "macroruntime/macro.h"
#include "platform/base/text.h"

namespace {

// Passed to SetSizeLimit with selector 0, the reading side (cb_opt_read maps to selector 0), and
// only while m_undoOff is false; with undo off, the read limit last set stays in force.
constexpr int32_t kPasteLimit = 500000;  // read limit of a paste while undo is recorded

// Open ends are kept as -1. ClipToCells then reads until the clipboard text runs out and stores
// every field of a line. CellsToClip replaces them with the sheet's last row and last used column.
struct Block {
  int top = 0, left = 0, bottom = -1, right = -1;  // 0-based; -1 bottom or right: absent
};

// The block arguments (1-based); a bottom or right of 0 or less counts as absent.
Block ReadBlock(CMyMacro& m, const uint16_t* args, int argc) {
  // Bounds are turned from 1-based to 0-based. For example, arguments 2, 3, 5 with argc 3 give top
  // 1, left 2, bottom 4 and right -1 (absent).
  Block b;
  b.top = m.GetInt(args[0]) - 1;
  b.left = m.GetInt(args[1]) - 1;
  if (argc > 2) b.bottom = m.GetInt(args[2]) - 1;
  if (argc > 3) b.right = m.GetInt(args[3]) - 1;
  // Every value below 0 becomes -1, so an argument of 0 or -7 reads the same as an omitted one.
  if (b.bottom < 0) b.bottom = -1;
  if (b.right < 0) b.right = -1;
  return b;
}

}  // namespace

// Loads the system clipboard text into the shared buffer and walks its fields line by line. Line k
// goes to row top+k and field j to column left+j. Only rows up to bottom and columns up to right
// are written.
int MacroMsgBuiltins::ClipToCells(CMyMacro& m, int sheetSlot, const uint16_t* args, int argc) {
  if (argc < 2 || argc > 4) return Fail(m, -6580);
  const Block b = ReadBlock(m, args, argc);
  // The GetInt calls in ReadBlock may have stored an error; stopping here avoids creating the
  // buffer or touching the sheet.
  if (Done(m) != 0) return Done(m);
  // Created on first use and kept in m.m_clip, so the cb_ stream built-ins later see the same
  // buffer and its settings.
  CMyClipBD* clip = Clip(m, true);
  if (!clip) return Fail(m, -1011);
  CMyDB* sheet = m.GetSlotSheet(sheetSlot);
  if (!sheet) return Fail(m, -11);
  if (!m.m_undoOff) clip->SetSizeLimit(0, kPasteLimit);
  // LoadCode turns the buffer's load error into the interpreter's code, for example -13 when the
  // clipboard holds no text.
  if (const int code = LoadCode(*clip, clip->LoadFromClipboard(0)); code != 0) return Fail(m, code);
  for (int row = b.top; !clip->IsEnd() && (b.bottom < 0 || row <= b.bottom); ++row) {
    // No column bound here. Every field of the line is read, even past right, so the stream always
    // stops at the next line's start; fields beyond right are consumed and dropped.
    for (int col = b.left;; ++col) {
      const std::u16string field(plat::View(clip->NextField()));
      if ((b.right < 0 || col <= b.right) && sheet->SetCellText(col, row, field.c_str(), 0) < 0) {
        // The loaded text is released before failing so it does not outlive the run's error.
        clip->FreeClipText();
        return Fail(m, -6301);
      }
      if (clip->IsLineEnd()) break;
    }
  }
  // Released as cb_close does, so a later cb_read does not continue in this paste's text.
  clip->FreeClipText();
  return 0;
}

// Works in two passes over the same cached texts. The first measures each field and sizes the
// buffer with BeginText. The second writes the fields and line ends in the same order, then hands
// the text to the system clipboard.
int MacroMsgBuiltins::CellsToClip(CMyMacro& m, int sheetSlot, const uint16_t* args, int argc) {
  if (argc < 2 || argc > 4) return Fail(m, -6580);
  Block b = ReadBlock(m, args, argc);
  if (Done(m) != 0) return Done(m);
  CMyClipBD* clip = Clip(m, true);
  if (!clip) return Fail(m, -1011);
  CMyDB* sheet = m.GetSlotSheet(sheetSlot);
  if (!sheet) return Fail(m, -11);
  // An absent bottom becomes the last row. For example, 10 rows give bottom 9.
  if (b.bottom < 0) b.bottom = sheet->GetRowCount() - 1;
  if (b.right < 0) b.right = sheet->GetUsedColumnCount() - 1;
  // Both corners must be in order and accepted by SetCursor; otherwise -6405.
  if (b.top < 0 || b.left < 0 || b.bottom < b.top || b.right < b.left || sheet->SetCursor(b.left, b.top, 1) < 0 ||
      sheet->SetCursor(b.right, b.bottom, 1) < 0)
    return Fail(m, -6405);
  // The values are read once and kept: measuring and writing see the same texts.
  std::vector<std::u16string> values;
  // For example, rows 0..9 and columns 0..2 reserve 30 texts.
  values.reserve(static_cast<size_t>(b.bottom - b.top + 1) * (b.right - b.left + 1));
  int64_t size = 0;
  for (int row = b.top; row <= b.bottom; ++row) {
    for (int col = b.left; col <= b.right; ++col) {
      std::u16string text;
      // An unreadable cell stays the empty text but is still written, so the columns of every line
      // stay aligned.
      if (sheet->BeginRead(col, row, 0)) text = std::u16string(plat::View(sheet->ReadDisplayText(1)));
      const int n = clip->MeasureField(text.c_str());
      if (n < 0) return Fail(m, -6703);
      // Each field counts its measured length plus 1, and each row adds 2. A row with fields
      // measuring 3 and 5 adds 4 + 6 + 2 = 12.
      size += n + 1;
      values.push_back(std::move(text));
    }
    size += 2;
  }
  // The total is summed in 64 bits so a block too large for BeginText's int32 fails with -6578
  // instead of wrapping.
  if (size > INT32_MAX || clip->BeginText(static_cast<int32_t>(size)) < 0) return Fail(m, -6578);
  size_t k = 0;
  for (int row = b.top; row <= b.bottom; ++row) {
    for (int col = b.left; col <= b.right; ++col) {
      // k walks values in the order the measuring loop filled it.
      if (clip->AddField(values[k++].c_str()) < 0) return Fail(m, -6703);
    }
    if (clip->EndLine(nullptr) < 0) return Fail(m, -6703);
  }
  if (clip->SetToClipboard() < 0) return Fail(m, -6702);
  return 0;
}
