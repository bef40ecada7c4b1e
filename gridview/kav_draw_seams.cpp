// The default neighbours of the grid view: the sheet's read cursor and plain alignment.
#include "gridview/kav_draw_seams.h"

#include "core/db.h"
#include "platform/base/number.h"

int KavCellReader::GetTextAlign(std::u16string_view text, const CellFormat& format) const {
  const int h = format.align & 3;
  if (h != 0) return h;
  // Automatic: numbers to the right, other texts to the left.
  if (text.empty()) return 1;
  std::u16string s(text);
  const char16_t* end = nullptr;
  plat::WcsToD(s.c_str(), &end);
  return (end && end != s.c_str() && *end == 0) ? 2 : 1;
}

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
  if (sheet) sheet->SetCopyMark(markKind ? 1 : 0);
}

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
