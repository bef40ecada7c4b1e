// Calls into concerns that are not built yet. Each body stands in until its own file replaces it.
#include <string>

#include "core/db.h"

// Until undo recording lands: nothing is recorded and the operation goes on.
int CMyDB::RecordColumnWidthUndo(int first, int last) { return 0; }

// Until undo recording lands: there is no open area to close, so the operation goes on.
int CMyDB::CloseUndoArea(int result) { return 0; }

// Until pasting between sheets lands: no format can be imported (0, as for a full table).
int CMyDB::ImportFormat(CMyDB* source, const CellFormat* format) { return 0; }

// Until pasting between sheets lands: the column entry is left as it is.
int CMyDB::CopyColumnDefFrom(int toColumn, CMyDB* source, int sourceColumn) { return 0; }

// Until copy marks land: forgetting the mark only drops its two flags.
void CMyDB::ClearCopyMark() {
  m_copyMark = false;
  m_cutMark = false;
}

// Until undo recording of ranges lands: nothing is recorded and the operation goes on.
int CMyDB::RecordRangeUndo(int selKind, int x1, int y1, int x2, int y2) { return 0; }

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
    if (result < 0) return result;
    if (source == this) SetOpenCellFormat(to, ReadFormatIndex());
    if (!source->ReadNext()) break;
  }
  EvalFunctions(-1);
  StoreRecord();
  return 0;
}

// Until cell functions land: there is nothing to evaluate.
int CMyDB::EvalFunctions(int column) { return GetOpenRow() >= 0 ? 0 : -1; }

// Until cell functions land: no "=R:" cell is listed, so nothing is marked.
void CMyDB::MarkRFuncsDirty(int column, int row) {}

// Until cell functions land: no "=R:" cell is listed, so nothing is recalculated.
void CMyDB::RecalcDirtyRFuncs() {}

// Until cell functions land: a text starting "=C:" or "=R:" counts as a function (SUM).
int CMyDB::GetCalcKind(const char16_t* text) {
  if (!text || text[0] != u'=' || text[2] != u':') return 0;
  if (text[1] == u'C') return 1;
  if (text[1] == u'R') return 1001;
  return 0;
}

// Until cell functions land: separators for plain integer texts of 4 to 12 digits.
int CMyDB::InsertThousandsSep(char16_t* text) {
  if (!text) return 0;
  char16_t* p = text;
  if (*p == u'-' || *p == u'+') ++p;
  int digits = 0;
  while (p[digits] >= u'0' && p[digits] <= u'9') ++digits;
  if (p[digits] != 0 || digits < 4 || digits > 12) return 0;
  std::u16string out;
  for (int i = 0; i < digits; ++i) {
    if (i > 0 && (digits - i) % 3 == 0) out += u',';
    out += p[i];
  }
  for (size_t i = 0; i <= out.size(); ++i) p[i] = i < out.size() ? out[i] : 0;
  return 1;
}
