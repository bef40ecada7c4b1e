// The named format setters of the selection, the outer border, row attributes and the text
// rewrite that a display type asks for.
#include <cstring>
#include <string>

#include "core/db.h"
#include "core/undo.h"

int CMyDB::SetDisplayType(uint8_t type, const uint8_t* parameter) {
  const uint8_t param = parameter ? *parameter : 0;
  // The parameter travels as byte 0 of the side set; a null parameter becomes 0.
  return ChangeFormats(kFormatDisplayType, type, 0, nullptr, &param);
}

int CMyDB::SetThousandsSep(uint8_t on) {
  return ChangeFormats(kFormatThousandsSep, on, 0, nullptr, nullptr);
}

int CMyDB::SetTextColor(int colour) {
  return ChangeFormats(kFormatTextColor, 0, colour, nullptr, nullptr);
}

int CMyDB::SetBackColor(int colour) {
  return ChangeFormats(kFormatBackColor, 0, colour, nullptr, nullptr);
}

int CMyDB::ResetTextColor() {
  // Passes the default's current text colour, so the reset cells match the default at once.
  return ChangeFormats(kFormatResetTextColor, 0, GetDefaultFormat().textColor, nullptr, nullptr);
}

int CMyDB::ResetBackColor() {
  return ChangeFormats(kFormatResetBackColor, 0, GetDefaultFormat().backColor, nullptr, nullptr);
}

int CMyDB::SetHAlign(uint8_t alignment) {
  return ChangeFormats(kFormatHAlign, alignment, 0, nullptr, nullptr);
}

int CMyDB::SetVAlign(uint8_t alignment) {
  return ChangeFormats(kFormatVAlign, alignment, 0, nullptr, nullptr);
}

int CMyDB::SetFont(const CellFont* font) { return ChangeFormats(kFormatFont, 0, 0, font, nullptr); }

int CMyDB::SetFontAndColor(const CellFont* font, int colour) {
  return ChangeFormats(kFormatFontAndColor, 0, colour, font, nullptr);
}

int CMyDB::SetBorders(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom) {
  // The order matches side indices 0..3 (left, top, right, bottom) used by ApplyFormatChange.
  const uint8_t styles[4] = {left, top, right, bottom};
  return SetBordersFrom(styles);
}

int CMyDB::SetBorderSide(int side, uint8_t style) {
  // An invalid side returns -1 before any undo is recorded.
  if (side < 0 || side > 3) return -1;
  uint8_t sideSet[kBorderSetBytes] = {};
  sideSet[side] = style;
  // Only this side's mask is set, so the other three sides of each cell keep their borders.
  sideSet[4 + side] = kBorderMaskReach;
  return ChangeFormats(kFormatBorders, 0, 0, nullptr, sideSet);
}

int CMyDB::SetBordersFrom(const uint8_t* styles) {
  if (!styles) return -1;
  uint8_t sideSet[kBorderSetBytes];
  std::memcpy(sideSet, styles, 4);
  // All four masks are set, so every side is written; a zero style removes its side and also
  // clears the facing side of the neighbouring cell.
  std::memset(sideSet + 4, kBorderMaskReach, 4);
  return ChangeFormats(kFormatBorders, 0, 0, nullptr, sideSet);
}

int CMyDB::SetOuterBorder(uint8_t style, uint8_t clearInside) {
  // The caller's recording state is kept: a caller that suspended recording gets no step.
  const uint8_t previous = m_undo ? m_undo->IsRecording() : 0;
  if (clearInside == 1) {
    // Masks 2: the cells around the block keep their borders.
    const uint8_t sideSet[kBorderSetBytes] = {0, 0, 0, 0, kBorderMaskOnly, kBorderMaskOnly,
                                            kBorderMaskOnly, kBorderMaskOnly};
    // Zero styles with set masks clear every side of every selected cell.
    const int result = ChangeFormats(kFormatBorders, 0, 0, nullptr, sideSet);
    if (result != 0) return result;
    // The formats recorded for the clearing cover the outline too: one step for both.
    SetUndoRecording(0);
  }
  // The outline is drawn whether or not the inside was cleared.
  const int result = SetBlockOuterBorder(kFormatBorders, style);
  // Recording is restored even when the outline fails; a failed clearing returns before recording
  // is suspended, so nothing needs restoring there.
  SetUndoRecording(previous);
  return result;
}

int CMyDB::SetBlockOuterBorder(int kind, uint8_t style) {
  FlushRecord();
  const DBSelKind selKind = GetSelKind();
  // Only a single cell or a block takes an outline; row, column and sheet selections return -1.
  if (selKind != kSelCell && selKind != kSelBlock) return -1;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetSelRange(&x1, &y1, &x2, &y2);
  if (RecordFormatUndo(selKind, x1, y1, x2, y2) != 0) return -1;
  SetModified();
  for (int row = y1; row <= y2; ++row) {
    OpenRecord(row);
    PadOpenRecord(x1);
    for (int c = x1; c <= x2; ++c) {
      // Every cell gets the style on all sides, but only sides on the block's edge get a mask, so
      // interior cells keep their borders; e.g. in a 3×2 block the top-middle cell changes only
      // its top side, and the top-left corner changes its left and top sides.
      uint8_t sideSet[kBorderSetBytes] = {style, style, style, style, 0, 0, 0, 0};
      sideSet[4] = c == x1 ? kBorderMaskOnly : 0;
      sideSet[5] = row == y1 ? kBorderMaskOnly : 0;
      sideSet[6] = c == x2 ? kBorderMaskOnly : 0;
      sideSet[7] = row == y2 ? kBorderMaskOnly : 0;
      if (ChangeOpenCellFormat(c, kind, 0, 0, nullptr, sideSet) < 0) {
        StoreRecord();
        return -3;
      }
    }
    StoreRecord();
  }
  return 0;
}

int CMyDB::ChangeRowAttrs(uint8_t attrKind, bool remove, int value) {
  FlushRecord();
  const DBSelKind selKind = GetSelKind();
  // A column selection has no rows to change and returns 0 with no undo step.
  if (selKind == kSelColumns) return 0;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetSelRange(&x1, &y1, &x2, &y2);
  if (RecordRowAttrsUndo(attrKind, selKind, x1, y1, x2, y2) < 0) return -1;
  for (int row = y1; row <= y2; ++row) {
    OpenRecord(row);
    if (remove) {
      DeleteRowAttr(attrKind);
    } else {
      PutRowAttr(attrKind, value);
    }
    StoreRecord();
  }
  // SetModified comes only after every row has been stored.
  SetModified();
  return 0;
}

int CMyDB::SetRowAttr(uint8_t attrKind, int value) { return ChangeRowAttrs(attrKind, false, value); }

int CMyDB::RemoveRowAttr(uint8_t attrKind) { return ChangeRowAttrs(attrKind, true, 0); }

void CMyDB::ConvertCellForDisplayType(int column, uint8_t type, uint8_t parameter) {
  if (GetOpenRow() < 0) return;
  const std::u16string text = OpenCellText(column);
  // An empty cell keeps its empty text.
  if (text.empty()) return;
  const char16_t* converted = nullptr;
  if (type == kDisplayFixedDecimals) converted = ConvertDecimalInput(text.c_str(), parameter);
  if (type == kDisplayDate) converted = ConvertDateInput(text.c_str());
  if (type == kDisplayTime) converted = ConvertTimeInput(text.c_str());
  // Display types other than fixed decimals, date and time, and texts the converters reject, leave
  // the text unchanged.
  if (!converted) return;
  const std::u16string result = converted;
  StoreCellText(column, result.c_str(), 0);
}
