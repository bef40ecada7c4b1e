// Cell functions under row and column edits: the input is a little program of operations on a
// small sheet (store a text or a formula, insert or delete rows and columns, shift cells, undo,
// recalculate). Whatever the order, the sheet stays consistent: its part saves and loads back.
#include "core/db.h"
#include "core/undo.h"
#include "fuzz_support.h"
#include "sheet_bytes.h"

namespace {

// A cell text built from the next bytes: mostly formulas, since their references are what the
// edits must keep right.
std::u16string NextText(const uint8_t*& p, const uint8_t* end) {
  static const char16_t* kHeads[] = {u"=C:SUM(", u"=R:SUM(", u"=C:CALC(", u"=C:TIME(", u"=C:UNION(", u"", u"-", u"="};
  std::u16string text = kHeads[p < end ? (*p++ & 7) : 0];
  const size_t n = p < end ? (*p++ & 31) : 0;
  static const char16_t kUnits[] = u"0123456789.,:+-*/()CRcr=AB ";
  for (size_t i = 0; i < n && p < end; ++i) text.push_back(kUnits[*p++ % (sizeof(kUnits) / 2 - 1)]);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMyDB sheet;
  CMyUndo undo;
  sheet.SetUndo(1, &undo);
  const uint8_t* p = data;
  const uint8_t* end = data + size;
  for (int step = 0; p < end && step < 200; ++step) {
    const uint8_t op = *p++;
    const int a = p < end ? (*p++ & 15) : 0;
    const int b = p < end ? (*p++ & 15) : 0;
    switch (op & 7) {
      case 0:
      case 1:
        sheet.SetCellText(a, b, NextText(p, end).c_str(), 1);
        break;
      case 2:
        sheet.SelectRows(a, a + (b & 3));
        sheet.InsertRows(op >> 6);
        break;
      case 3:
        sheet.SelectRows(a, a + (b & 3));
        sheet.DeleteRows();
        break;
      case 4:
        sheet.SelectColumns(a, a + (b & 3));
        if (op & 8) sheet.InsertColumns(op >> 7); else sheet.DeleteColumns();
        break;
      case 5:
        sheet.SetSelection(a, b, a + ((op >> 3) & 3), b + ((op >> 5) & 3));
        sheet.ShiftCells((op & 8) ? ((op & 16) ? 1 : 0) : ((op & 16) ? 11 : 10));
        break;
      case 6:
        if (const UndoStep* last = undo.PopStep()) sheet.ApplyUndo(last);
        break;
      default:
        sheet.RecalcAll();
        break;
    }
  }
  sheet.RecalcAll();
  fuzz::ReadEveryCell(sheet);
  const std::string bytes = fuzz::SheetBytes(sheet);
  CMyDB again;
  if (!fuzz::LoadSheetBytes(bytes, again)) fuzz::Fail("an edited sheet's part does not load");
  return 0;
}
