// Calls into concerns that are not built yet. Each body stands in until its own file replaces it.
#include <algorithm>
#include <string>

#include "core/db.h"

// Until pasting between sheets lands: no format can be imported (0, as for a full table).
int CMyDB::ImportFormat(CMyDB* source, const CellFormat* format) { return 0; }

// Until pasting between sheets lands: the column entry is left as it is.
int CMyDB::CopyColumnDefFrom(int toColumn, CMyDB* source, int sourceColumn) { return 0; }

// Until copy marks land: forgetting the mark only drops its two flags.
void CMyDB::ClearCopyMark() {
  m_copyMark = false;
  m_cutMark = false;
}

// Until pasting between sheets lands: copies the texts and formats of one row of this sheet
// (another sheet's formats cannot be imported yet, so its cells keep the row's format).
int CMyDB::CopyRowCellsFrom(int mode, int toColumn, int toRow, CMyDB* source, int sourceRow,
                            int firstColumn, int lastColumn) {
  if (!source) return -1;
  OpenRecord(toRow);
  if (!source->BeginRead(firstColumn, sourceRow, 0)) {
    StoreRecord();
    return 0;
  }
  for (int c = firstColumn, to = toColumn; c <= lastColumn; ++c, ++to) {
    std::u16string text = source->ReadText();
    const int result = StoreCellText(to, text.c_str(), 0);
    if (result < 0) {
      StoreRecord();
      return result;
    }
    if (source == this) SetOpenCellFormat(to, ReadFormatIndex());
    if (!source->ReadNext()) break;
  }
  EvalFunctions(-1);
  StoreRecord();
  return 0;
}

// Until the filter list lands there are no conditions to move.
void CMyDB::ShiftFilterColumns(int first, int count) {}
