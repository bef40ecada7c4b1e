// The record definition of a data sheet: rows per record, field-name rows and the record end.
#include "core/db.h"

void CMyDB::SetRecordDef(int rowsPerRecord, int fieldRow, int topRow) {
  if (rowsPerRecord >= 0 && rowsPerRecord <= kMaxRecordRows) m_rowsPerRecord = rowsPerRecord;
  if (topRow >= 0 && topRow <= kMaxRecordRows) m_recordTopRow = topRow;
  if (fieldRow < 0) {
    m_fieldRow = -1;
  } else {
    m_fieldRow = fieldRow;
    m_recordTopRow = fieldRow + m_rowsPerRecord;
  }
}

void CMyDB::SetAutoCopyLastRecord(int value) {
  if (value >= 0 && value <= kMaxRecordRows) m_autoCopy = value;
}

void CMyDB::SetExtraDigit(int value) {
  if (value >= 0 && value <= kMaxExtraDigit) m_extraDigit = value;
}

int CMyDB::GetRecordEndRow() {
  if (m_rowsPerRecord <= 0) return GetRowCount();
  const int r = m_rowsPerRecord;
  const int t = m_recordTopRow;
  // Texts starting with a blank or "=" (notes, formulas) do not make a row a data row.
  int found = -1;
  for (int row = GetRowCount() - 1; row >= 0 && found < 0; --row) {
    for (const uint8_t* item = BeginRead(0, row, 0); item; item = ReadNext()) {
      const char16_t* text = ReadText();
      if (text[0] != 0 && text[0] != u' ' && text[0] != u'=') {
        found = row;
        break;
      }
    }
  }
  if (found < t) return t;
  return ((found - t) / r) * r + t + r;
}
