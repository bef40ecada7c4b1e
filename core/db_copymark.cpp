// The copy mark of a sheet, and carrying formats and column entries over from another sheet.
#include "core/db.h"

// Only cut == 1 makes the mark a cut; any other value is a copy. The pending record is flushed
// before the selection is captured.
int CMyDB::SetCopyMark(uint8_t cut) {
  FlushRecord();
  m_markKind = GetSelKind();
  GetSelRange(&m_markX1, &m_markY1, &m_markX2, &m_markY2);
  m_copyMark = true;
  m_cutMark = cut == 1;
  return 0;
}

void CMyDB::ClearCopyMark() {
  m_copyMark = false;
  m_cutMark = false;
}

int CMyDB::GetCopyMark(int* kind, int* x1, int* y1, int* x2, int* y2) const {
  // Only while the mark is set are the non-null outputs filled and 1 returned; otherwise the
  // outputs are untouched.
  if (!m_copyMark) return 0;
  if (kind) *kind = m_markKind;
  if (x1) *x1 = m_markX1;
  if (y1) *y1 = m_markY1;
  if (x2) *x2 = m_markX2;
  if (y2) *y2 = m_markY2;
  return 1;
}

// Returns this sheet's index from FindOrAddFormat, or 0 when format is null or the font cannot be
// added; a font index the source cannot resolve is kept unchanged.
int CMyDB::ImportFormat(CMyDB* source, const CellFormat* format) {
  if (!format) return 0;
  CellFormat copy = *format;
  if (source && source != this) {
    // The font index only means something in the source's own font list.
    const CellFont* font = source->GetFont(format->font);
    if (font) {
      const int index = FindOrAddFont(*font);
      if (index < 0) return 0;
      copy.font = static_cast<uint8_t>(index);
    }
  }
  return FindOrAddFormat(copy);
}

int CMyDB::CopyColumnDefFrom(int toColumn, CMyDB* source, int sourceColumn) {
  if (!source) return -1;
  const ColumnInfo* found = source->GetColumnInfo(sourceColumn);
  const bool has = found != nullptr;
  // Copied before ColumnDefAt changes this sheet's list, which also matters when source is this
  // sheet.
  const ColumnInfo from = has ? *found : ColumnInfo{1, {0, 0}, m_defaultColumnWidth};
  if (!ColumnDefAt(toColumn)) return -1;
  ColumnInfo to = {1, {0, 0}, m_defaultColumnWidth};
  if (has) {
    const int index = ImportFormat(source, &source->GetFormat(from.format));
    // A failed import leaves the destination entry created but unchanged.
    if (index <= 0) return -1;
    to.format = static_cast<int16_t>(index);
    to.width = from.width;
  }
  *ColumnDefAt(toColumn) = to;
  return 0;
}
