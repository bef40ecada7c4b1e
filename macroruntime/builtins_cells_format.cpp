// Cell formats: colours, borders, alignment and display formats of one cell. Both directions first
// move the sheet's cursor to the cell (ending a block selection); a getter reads the format in
// force there, a setter changes the selection, which is then that cell.
#include "macroruntime/builtins_cells_run.h"

namespace {

// The macro's alignment numbers against the format's bits.
constexpr uint8_t kHAlignBits[4] = {0, 1, 3, 2};    // none, left, centre, right
constexpr uint8_t kVAlignBits[4] = {0, 4, 12, 8};   // none, top, centre, bottom

int AlignNumber(const uint8_t (&bits)[4], uint8_t value) {
  for (int n = 1; n < 4; ++n) {
    if (bits[n] == value) return n;
  }
  return 0;
}

int FormatValue(CMyDB& db, int id, int column, int row) {
  const CellFormat& f = db.ReadFormat();
  switch (id) {
    case 4:
      return f.backColor;
    case 5:
      return f.textColor;
    case 40:
      return f.border[0] * 1000 + f.border[1] * 100 + f.border[2] * 10 + f.border[3];
    case 41: case 42: case 43: case 44:
      return f.border[id - 41];
    case 45:
      return AlignNumber(kHAlignBits, f.align & 0x03);
    case 46:
      return AlignNumber(kVAlignBits, f.align & 0x0C);
    case 116:
      return (f.flags2 & kFormatThousands) ? 1 : 0;
    case 117:
      return f.displayType == kDisplayDate ? 1 : 0;
    case 118:
      return f.displayType == kDisplayTime ? 1 : 0;
    default:  // 120
      return db.GetCellAttr(column, row).decimals;
  }
}

// Codes of a setter: a value outside low..high (no check when valueCode is 0), a cursor that
// cannot go to the cell, a change the sheet refuses.
struct SetRule {
  int valueCode, low, high, cursorCode, failCode;
};

SetRule RuleFor(int id) {
  switch (id) {
    case 4: case 5:
      return {0, 0, 0, -6302, -6303};
    case 40: case 41: case 42: case 43: case 44:
      return {-6305, 0, 3, -6306, -6307};
    case 45: case 46:
      return {-6313, 0, 3, -6314, -6315};
    case 120:
      return {-6313, 0, 5, -6314, -6307};
    default:  // 116, 117, 118
      return {0, 0, 0, -6314, -6307};
  }
}

int ApplyFormat(CMyDB& db, int id, int value) {
  const uint8_t none = 0;
  const uint8_t v = static_cast<uint8_t>(value);
  switch (id) {
    case 4:
      return value < 0 ? db.ResetBackColor() : db.SetBackColor(value);
    case 5:
      return value < 0 ? db.ResetTextColor() : db.SetTextColor(value);
    case 40:
      return db.SetBorders(v, v, v, v);
    case 41: case 42: case 43: case 44:
      return db.SetBorderSide(id - 41, v);
    case 45:
      return db.SetHAlign(kHAlignBits[value]);
    case 46:
      return db.SetVAlign(kVAlignBits[value]);
    case 116:
      return db.SetThousandsSep(value != 0 ? 1 : 0);
    case 117:
      return db.SetDisplayType(value != 0 ? kDisplayDate : kDisplayStandard, &none);
    case 118:
      return db.SetDisplayType(value != 0 ? kDisplayTime : kDisplayStandard, &none);
    default:  // 120
      return db.SetDisplayType(kDisplayFixedDecimals, &v);
  }
}

}  // namespace

namespace cellbuiltins {

int GetCellFormat(CellBuiltinRun& r) {
  if (r.c.argCount != 2) return r.Fail(-6508);
  const int row = r.Index(0);
  const int column = r.Index(1);
  if (r.ReadError()) return r.ReadError();
  if (r.db->SetCursor(column, row, 1) != 0) return r.Fail(-6403);
  r.db->BeginRead(column, row, 0);
  return r.PutInt(FormatValue(*r.db, r.c.funcId, column, row));
}

int SetCellFormat(CellBuiltinRun& r) {
  if (r.c.argCount != 2) return r.Fail(-6508);
  const int row = r.Index(0);
  const int column = r.Index(1);
  const int value = r.ValueInt();
  if (r.ReadError()) return r.ReadError();
  const SetRule rule = RuleFor(r.c.funcId);
  if (rule.valueCode != 0 && (value < rule.low || value > rule.high)) return r.Fail(rule.valueCode);
  if (r.db->SetCursor(column, row, 1) != 0) return r.Fail(rule.cursorCode);
  return ApplyFormat(*r.db, r.c.funcId, value) < 0 ? r.Fail(rule.failCode) : 0;
}

}  // namespace cellbuiltins
