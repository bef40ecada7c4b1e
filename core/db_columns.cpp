// Column entries and widths, the sheet's default sizes, and taking them over from another sheet.
#include <algorithm>

#include "core/db.h"

// Grows the column list up to and including column, filling each new entry with format 1 and the
// current default width, and rewrites any entry shorter than ColumnInfo, so the pointer returned
// addresses a whole entry. For example, with m_columnCount 3 and column 5, entries 3, 4 and 5 are
// added and the count becomes 6. It returns null for a column outside 0 to kMaxColumns-1 or when
// SetLine fails, and entries added before such a failure stay counted.
ColumnInfo* CMyDB::ColumnDefAt(int column) {
  if (column < 0 || column >= kMaxColumns) return nullptr;
  const ColumnInfo fresh = {1, {0, 0}, m_defaultColumnWidth};
  while (m_columnCount <= column) {
    if (!m_columns.SetLine(m_columnCount, &fresh, sizeof fresh)) return nullptr;
    ++m_columnCount;
  }
  if (m_columns.GetLineLen(column) < static_cast<int>(sizeof(ColumnInfo))) {
    if (!m_columns.SetLine(column, &fresh, sizeof fresh)) return nullptr;
  }
  return reinterpret_cast<ColumnInfo*>(m_columns.GetData(column));
}

// Unlike ColumnDefAt this never creates an entry, and it gives null beyond m_columnCount or for a
// short entry.
const ColumnInfo* CMyDB::GetColumnInfo(int column) const {
  if (column < 0 || column >= m_columnCount ||
      m_columns.GetLineLen(column) < static_cast<int>(sizeof(ColumnInfo)))
    return nullptr;
  return reinterpret_cast<const ColumnInfo*>(m_columns.GetData(column));
}

// Makes sure the entry exists, then overwrites it with a fresh one; the result is SetLine's, and 0
// also when the entry cannot be made.
int CMyDB::ResetColumnDef(int column) {
  if (!ColumnDefAt(column)) return 0;
  const ColumnInfo fresh = {1, {0, 0}, m_defaultColumnWidth};
  return m_columns.SetLine(column, &fresh, sizeof fresh);
}

int CMyDB::GetColumnWidth(int column) const {
  const ColumnInfo* info = GetColumnInfo(column);
  // A column without an entry reports the sheet's default width.
  return info ? info->width : m_defaultColumnWidth;
}

int CMyDB::SetColumnWidth(int column, int width) {
  ColumnInfo* info = ColumnDefAt(column);
  // -1 only when the entry cannot be made; otherwise the sheet is marked modified.
  if (!info) return -1;
  info->width = width;
  SetModified();
  return 0;
}

int CMyDB::SetColumnWidths(int first, int last, int width) {
  first = std::max(first, 0);
  last = std::max(last, 0);
  // Bounds below 0 become 0, and undo is recorded for the whole range before any width changes.
  if (RecordColumnWidthUndo(first, last) < 0) return -1;
  for (int c = first; c <= last; ++c) {
    int result = SetColumnWidth(c, width);
    // Columns set before a failing one keep their new width.
    if (result != 0) return result;
  }
  return 0;
}

void CMyDB::SetDefaultColumnWidth(int width) {
  // 0 selects kDefaultColumnWidth; any other value is clamped to the allowed range.
  m_defaultColumnWidth =
      width == 0 ? kDefaultColumnWidth : std::clamp(width, kMinColumnWidth, kMaxColumnWidth);
}

int CMyDB::CopySheetDefaults(CMyDB* other) {
  // Returns 0 in every case, and does nothing for the same sheet or one with the same id.
  if (!other || other == this || other->GetSheetId() == GetSheetId()) return 0;
  m_defaultRowHeight = other->GetDefaultRowHeight();
  SetDefaultColumnWidth(other->GetDefaultColumnWidth());
  CellFormat format = other->GetDefaultFormat();
  const CellFont* font = other->GetFont(format.font);
  int index = font ? FindOrAddFont(*font) : 0;
  format.font = static_cast<uint8_t>(index < 0 ? 0 : index);  // a full font list keeps font 0
  // Format entry 1 holds the sheet's default format and is replaced only when it exists.
  if (m_formatCount > 1) m_formats[1] = format;
  return 0;
}

int CMyDB::CopyColumnDefs(CMyDB* other) {
  if (!other) return 0;
  const int count = other->GetColumnEntryCount();
  // Failures of single columns are ignored; the result is the source's entry count.
  for (int c = 0; c < count; ++c) CopyColumnDefFrom(c, other, c);
  return count;
}

int CMyDB::TakeRowFormatFrom(CMyDB* other, int row) {
  if (!other) return -1;
  int index = ImportFormat(other, &other->GetStoredRowFormat(row));
  // Index 0 or a negative index from ImportFormat refuses the row.
  if (index <= 0) return -1;
  SetOpenRowFormat(index);
  int height = other->GetRowHeight(row);
  // The height is kept as a row attribute only when it differs from this sheet's default.
  if (height == m_defaultRowHeight) {
    DeleteRowAttr(kRowAttrHeight);
  } else {
    PutRowAttr(kRowAttrHeight, height);
  }
  return 0;
}
