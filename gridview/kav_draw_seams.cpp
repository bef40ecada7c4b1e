// The default neighbours of the grid view: the sheet's read cursor, alignment, filters and copy mark.
#include "gridview/kav_draw_seams.h"

#include "core/db.h"

// CMyDB::GetTextAlign takes a null-terminated pointer, and a string_view need not end in one, so
// the text is first copied into an owned string.
int KavCellReader::GetTextAlign(std::u16string_view text, const CellFormat& format) const {
  const std::u16string terminated(text);
  return CMyDB::GetTextAlign(terminated.c_str(), format);
}

// Each default here forwards to the sheet. A null sheet reads as no filter, filter start row 0, no
// column filter (-1) and no copy mark.
bool KavCellReader::IsFilterActive(CMyDB* sheet) const { return sheet && sheet->IsFilterActive(); }
int KavCellReader::GetFilterStartRow(CMyDB* sheet) const {
  return sheet ? sheet->GetFilterStartRow() : 0;
}
int KavCellReader::FindFilter(CMyDB* sheet, int column) const {
  return sheet ? sheet->FindFilter(column) : -1;
}
bool KavCellReader::GetCopyMark(CMyDB* sheet, int* kind, int* col1, int* row1, int* col2,
                                int* row2) const {
  return sheet && sheet->GetCopyMark(kind, col1, row1, col2, row2) != 0;
}
void KavCellReader::SetCopyMark(CMyDB* sheet, int markKind) {
  // Any non-zero markKind is passed as 1 (cut) and zero as 0 (copy); a null sheet changes nothing.
  if (sheet) sheet->SetCopyMark(markKind ? 1 : 0);
}

// The sheet is kept so that the later cursor calls read from it. With no sheet, ReadDisplayText
// gives an empty text and ReadFormat gives kBlankFormat.
void KavSheetCells::BeginRead(CMyDB* sheet, int column, int row) {
  m_sheet = sheet;
  if (m_sheet) m_sheet->BeginRead(column, row, 0);
}

void KavSheetCells::ReadNext() {
  if (m_sheet) m_sheet->ReadNext();
}

std::u16string KavSheetCells::ReadDisplayText(int mode) {
  if (!m_sheet) return {};
  const char16_t* text = m_sheet->ReadDisplayText(mode);
  return text ? std::u16string(text) : std::u16string();
}

int KavSheetCells::GetLastCalcKind() const { return m_sheet ? m_sheet->GetLastCalcKind() : 0; }

CellFormat KavSheetCells::ReadFormat() { return m_sheet ? m_sheet->ReadFormat() : kBlankFormat; }
