// Copying the cells of one row from a row of another sheet (or of this one): texts as stored,
// formats carried across the format and font tables.
#include <string>

#include "core/db.h"

namespace {

// Text of the source cell at its read cursor: the whole stored text, or what a card shows.
std::u16string SourceText(CMyDB* source, int cardMode) {
  const char16_t* text = source->IsCardMode() ? source->ReadDisplayText(cardMode) : source->ReadText();
  return text ? std::u16string(text) : std::u16string();
}

}  // namespace

int CMyDB::PasteSourceCell(CMyDB* source, int column, int cardMode) {
  const std::u16string text = SourceText(source, cardMode);
  const int index = ImportFormat(source, &source->ReadFormat());
  const int result = StoreCellText(column, text.c_str(), 0);
  if (result < 0) return result;
  if (index <= 0) return -3;
  SetOpenCellFormat(column, index);
  return 0;
}

int CMyDB::CopyRowCellsFrom(int mode, int toColumn, int toRow, CMyDB* source, int sourceRow,
                            int firstColumn, int lastColumn) {
  if (!source) return -1;
  FlushRecord();
  if (source != this) source->FlushRecord();
  OpenRecord(toRow);
  if (mode == kSelRows || mode == kSelSheet) {
    m_rec.cells.Clear();
    m_rec.cellCount = 0;
    if (TakeRowFormatFrom(source, sourceRow) < 0) {
      StoreRecord();
      return -3;
    }
  }
  // The stored source row is read, never the open buffer: the buffer is this row being written,
  // and reading it would see cells already overwritten.
  source->BeginRead(firstColumn, sourceRow, 1);
  for (int c = firstColumn, to = toColumn; c <= lastColumn; ++c, ++to) {
    // Past the source row's end the cells are empty with the format in force there, so the
    // destination takes the whole range.
    const int result = PasteSourceCell(source, to, 1);
    if (result < 0) {
      StoreRecord();
      return result;
    }
    source->ReadNext();
  }
  EvalFunctions(-1);
  StoreRecord();
  return 0;
}

int CMyDB::FillRowCellsFrom(int mode, int firstColumn, int lastColumn, int toRow, CMyDB* source,
                            int sourceRow, int firstSourceColumn, int lastSourceColumn) {
  if (!source || lastSourceColumn < firstSourceColumn) return -1;
  FlushRecord();
  if (source != this) source->FlushRecord();
  OpenRecord(toRow);
  int from = firstSourceColumn;
  for (int to = firstColumn; to <= lastColumn; ++to) {
    source->BeginRead(from, sourceRow, 1);
    const int result = PasteSourceCell(source, to, 9);
    if (result < 0) {
      StoreRecord();
      return result;
    }
    from = from >= lastSourceColumn ? firstSourceColumn : from + 1;
  }
  EvalFunctions(-1);
  StoreRecord();
  return 0;
}
