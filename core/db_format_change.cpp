// Format changes over the selection: cells name entries of the format table, so a change copies
// a cell's entry, changes the copy and finds or appends an equal entry.
#include <algorithm>
#include <cstring>

#include "core/db.h"

namespace {

// A side set that removes one side and lets the removal reach no further.
void OneSideRemoval(uint8_t* sideSet, int side) {
  // Zeroing all eight bytes leaves every mask at 0, so ApplyFormatChange writes only the side
  // whose mask is set next, and writes style 0 there.
  std::memset(sideSet, 0, kBorderSetBytes);
  sideSet[4 + side] = kBorderMaskReach;
}

// True only when the set writes style 0 on that side with the reach mask; a null set never counts
// as a removal.
bool RemovesSide(const uint8_t* sideSet, int side) {
  return sideSet && sideSet[side] == 0 && sideSet[4 + side] == kBorderMaskReach;
}

}  // namespace

// Edits one format copy in place; callers then pass the copy to FindOrAddFormat, so table entries
// shared by other cells are never changed here. A null format is ignored.
void CMyDB::ApplyFormatChange(CellFormat* format, int kind, uint8_t value, int colour,
                              const CellFont* font, const uint8_t* sideSet) {
  if (!format) return;
  switch (kind) {
    case kFormatTextColor:
      format->textColor = colour;
      // The own-colour bit keeps ChangeDefaultFormat from overwriting this colour when the sheet
      // default colour changes later.
      format->colorFlags |= kFormatOwnTextColor;
      break;
    case kFormatBackColor:
      format->backColor = colour;
      format->colorFlags |= kFormatOwnBackColor;
      break;
    case kFormatHAlign:
      // The align byte keeps horizontal alignment in bits 0-1 and vertical alignment in bits 2-3,
      // and each case keeps the other half; e.g. align 0x05 with value 2 gives (0x05 & 0x0C) | 2 =
      // 0x06.
      format->align = static_cast<uint8_t>((format->align & 0x0C) | (value & 0x03));
      break;
    case kFormatVAlign:
      format->align = static_cast<uint8_t>((format->align & 0x03) | (value & 0x0C));
      break;
    case kFormatBorders:
      if (!sideSet) break;
      for (int side = 0; side < 4; ++side) {
        // Only the mask's being non-zero matters here; a side whose mask is 0 keeps its border,
        // and a set mask with style 0 removes the side.
        if (sideSet[4 + side] != 0) format->border[side] = sideSet[side];
      }
      break;
    case kFormatFont:
    case kFormatFontAndColor:
      if (font) {
        // A full font list keeps the format's font.
        const int index = FindOrAddFont(*font);
        // An equal font already in the list yields its index, so identical fonts share one entry.
        if (index >= 0) format->font = static_cast<uint8_t>(index);
      }
      if (kind == kFormatFontAndColor) {
        format->textColor = colour;
        format->colorFlags |= kFormatOwnTextColor;
      }
      break;
    case kFormatResetTextColor:
      format->textColor = colour;
      // Masking with the back-colour bit clears the own-text bit and every other bit except
      // own-back, so later default text colour changes reach this format again.
      format->colorFlags &= kFormatOwnBackColor;
      break;
    case kFormatResetBackColor:
      format->backColor = colour;
      format->colorFlags &= kFormatOwnTextColor;
      break;
    case kFormatDisplayType:
      format->displayType = value;
      // SetDisplayType passes a pointer to its parameter byte as the side set, so byte 0 is the
      // display parameter; a null pointer gives 0.
      format->displayParam = sideSet ? sideSet[0] : 0;
      // Separators belong to fixed decimals only; there is no other number type to keep them.
      if (value != kDisplayFixedDecimals) format->flags2 &= ~kFormatThousands;
      break;
    case kFormatThousandsSep:
      if (value != 0) {
        format->flags2 |= kFormatThousands;
      } else {
        format->flags2 &= ~kFormatThousands;
      }
      break;
    default:
      break;
  }
}

// Returns 0, or -3 when the format table can take no new entry. A column at or past cellCount, or
// one whose item is shorter than an empty cell, starts from default format 1.
int CMyDB::ChangeOpenCellFormat(int column, int kind, uint8_t value, int colour,
                                const CellFont* font, const uint8_t* sideSet) {
  const bool exists = column < m_rec.cellCount && m_rec.cells.GetLineLen(column) >= kEmptyCellBytes;
  CellFormat format = exists ? GetOpenCellFormat(column) : GetFormat(1);
  ApplyFormatChange(&format, kind, value, colour, font, sideSet);
  const int index = FindOrAddFormat(format);
  // FindOrAddFormat returns 0 on failure and never hands out entry 0, so any index at or below 0
  // is an error.
  if (index <= 0) return -3;
  SetOpenCellFormat(column, index);
  return 0;
}

void CMyDB::PadOpenRecord(int column) {
  // A record whose header is one byte or shorter pads with default format 1 instead of the row
  // format.
  const int rowFormat = m_rec.headerLength <= 1 ? 1 : m_rec.rowFormat;
  // Cells from cellCount up to column-1 are stored empty; e.g. cellCount 2 and column 5 store
  // cells 2, 3 and 4 and set cellCount to 5. A column at or below cellCount changes nothing.
  for (int c = m_rec.cellCount; c < column; ++c) StoreEmptyCell(c, rowFormat);
  m_rec.cellCount = std::max(m_rec.cellCount, column);
}

void CMyDB::ChangeDefaultFormat(int kind, uint8_t value, int colour, const CellFont* font,
                                const uint8_t* sideSet) {
  // Entry 1 is the sheet default, so the table needs at least entries 0 and 1.
  if (m_formatCount < 2) return;
  ApplyFormatChange(&m_formats[1], kind, value, colour, font, sideSet);
  m_formats[1].colorFlags = 0;  // the default format never has colours of its own
  if (kind == kFormatFont || kind == kFormatFontAndColor) {
    const CellFont* applied = GetFont(m_formats[1].font);
    // Without a font the height is kept but raised to at least kMinRowHeight. The default column
    // width is four row heights, e.g. height 20 gives width 80.
    m_defaultRowHeight = applied ? RowHeightForFont(applied->heightValue) : std::max(m_defaultRowHeight, kMinRowHeight);
    SetDefaultColumnWidth(4 * m_defaultRowHeight);
  }
  // Entries from 2 up that own no colour follow the new default colour; only the two colour kinds
  // propagate, and entry 0 is skipped.
  for (int i = 2; i < m_formatCount; ++i) {
    if (kind == kFormatTextColor && !(m_formats[i].colorFlags & kFormatOwnTextColor))
      m_formats[i].textColor = colour;
    if (kind == kFormatBackColor && !(m_formats[i].colorFlags & kFormatOwnBackColor))
      m_formats[i].backColor = colour;
  }
}

// Returns 0, -1 when undo could not be recorded (nothing has changed yet), or -3 when a format
// cannot be added; at -3 earlier columns and rows stay changed and the current record is stored.
int CMyDB::ChangeFormats(int kind, uint8_t value, int colour, const CellFont* font,
                         const uint8_t* sideSet) {
  FlushRecord();
  const DBSelKind selKind = GetSelKind();
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetSelRange(&x1, &y1, &x2, &y2);

  // Texts that a display type rewrites are recorded whole, with the column entries or the
  // sheet default that the change also touches.
  const bool rewritesTexts = kind == kFormatDisplayType && value != kDisplayStandard;
  const int recorded = rewritesTexts ? RecordRangeUndo(selKind, x1, y1, x2, y2)
                                     : RecordFormatUndo(selKind, x1, y1, x2, y2);
  if (recorded != 0) return -1;
  SetModified();

  if (selKind == kSelColumns) {
    for (int c = x1; c <= x2; ++c) {
      ColumnInfo* info = ColumnDefAt(c);
      if (!info) continue;
      CellFormat format = GetFormat(info->format);
      ApplyFormatChange(&format, kind, value, colour, font, sideSet);
      const int index = FindOrAddFormat(format);
      if (index <= 0) return -3;
      // Writes the 16-bit column entry that keeps the column's format index.
      ColumnDefAt(c)->format = static_cast<int16_t>(index);
    }
  }
  if (selKind == kSelSheet) {
    ChangeDefaultFormat(kind, value, colour, font, sideSet);
    // A colour change reaches every cell through the default and the propagation above, so the
    // stored rows need not be walked.
    if (kind == kFormatTextColor || kind == kFormatBackColor) return 0;
  }

  // A removed top or bottom border also goes from the facing side of the row beyond.
  const bool borders = kind == kFormatBorders && sideSet;
  // E.g. selection rows 3..5 with the top removed starts the loop at row 2, where aboveSet clears
  // that row's bottom side.
  const bool withAbove = borders && RemovesSide(sideSet, 1) && y1 > 0;
  const bool withBelow = borders && RemovesSide(sideSet, 3) && y2 < GetRowCount() - 1;
  uint8_t aboveSet[kBorderSetBytes], belowSet[kBorderSetBytes];
  OneSideRemoval(aboveSet, 3);
  OneSideRemoval(belowSet, 1);
  uint8_t rightOfLeft[kBorderSetBytes], leftOfRight[kBorderSetBytes];
  OneSideRemoval(rightOfLeft, 2);
  OneSideRemoval(leftOfRight, 0);
  const int widest = m_widest;

  const int first = withAbove ? y1 - 1 : y1;
  int last = withBelow ? y2 + 1 : y2;
  // Whole columns and the whole sheet cover the stored rows and make none.
  if (selKind == kSelColumns || selKind == kSelSheet) last = std::min(last, GetStoredRowCount() - 1);
  for (int row = first; row <= last; ++row) {
    // Rows that IsRecordVisible rejects are left unchanged, neighbour rows included.
    if (!IsRecordVisible(row)) continue;
    OpenRecord(row);
    const bool neighbour = row < y1 || row > y2;
    // Neighbour rows occur only for border removals, and each gets only its facing side cleared.
    const uint8_t* rowSet = row < y1 ? aboveSet : row > y2 ? belowSet : sideSet;
    if (selKind == kSelRows) {
      CellFormat format = GetOpenRowFormat();
      ApplyFormatChange(&format, kind, value, colour, font, rowSet);
      const int index = FindOrAddFormat(format);
      if (index <= 0) {
        StoreRecord();
        return -3;
      }
      SetOpenRowFormat(index);
    }
    // After padding, the left neighbour x1-1 is always a stored cell.
    PadOpenRecord(x1);
    // Removing the left side also clears the right side of the cell at x1-1 in each selected row.
    if (borders && !neighbour && RemovesSide(sideSet, 0) && x1 > 0) {
      if (ChangeOpenCellFormat(x1 - 1, kind, 0, 0, nullptr, rightOfLeft) < 0) {
        StoreRecord();
        return -3;
      }
    }
    int end = x2;
    // Whole rows and the whole sheet reach past x2 to the last stored cell; e.g. x2 3 with 10
    // cells gives end 9.
    if (selKind == kSelRows || selKind == kSelSheet) end = std::max(end, m_rec.cellCount - 1);
    for (int c = x1; c <= end; ++c) {
      if (ChangeOpenCellFormat(c, kind, value, colour, font, rowSet) < 0) {
        StoreRecord();
        return -3;
      }
      // The text is rewritten after the format change, using the same parameter byte that became
      // displayParam.
      if (rewritesTexts) ConvertCellForDisplayType(c, value, sideSet ? sideSet[0] : 0);
    }
    // Only a cell that is there can lose its left border.
    if (borders && !neighbour && RemovesSide(sideSet, 2) && x2 < widest - 1 &&
        x2 + 1 < m_rec.cellCount) {
      if (ChangeOpenCellFormat(x2 + 1, kind, 0, 0, nullptr, leftOfRight) < 0) {
        StoreRecord();
        return -3;
      }
    }
    StoreRecord();
  }
  return 0;
}
