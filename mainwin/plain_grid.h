// PlainGrid: the grid area the book window uses until it is bound to the full grid view: it lays
// out a sheet's columns and rows at a zoom, paints headers, grid lines, the selection and the
// cursor into a back buffer, and keeps the cursor, scroll position and frozen panes. It reads
// column widths, row heights and hidden rows from the sheet; cell texts are not painted here.
#pragma once
#include "mainwin/book_grid.h"

class PlainGrid : public BookGrid {
 public:
  void SetSheet(int sheetNumber, CMyDB* sheet) override;
  void ResetView() override;
  void ResizeView(int width, int height) override;
  void SaveViewState(SheetInfo* info) const override;
  void RestoreViewState(const SheetInfo& info) override;

  void Render(int firstCol, int rowsScrolled, int full) override;
  const QImage& BackBuffer() const override { return m_buffer; }

  int GetFirstCol() const override { return m_firstCol; }
  int GetRowsScrolled() const override { return m_rowsScrolled; }
  int GetCursorCol() const override { return m_cursorCol; }
  int GetCursorRow() const override { return m_cursorRow; }
  int MoveCursorTo(int col, int row, int* firstCol, int* rowsScrolled) override;
  int GetRowExtent() const override;
  int GetColExtent() const override;
  std::u16string GetCursorText() const override { return {}; }
  int GetSelectionState() const override { return m_selState; }
  void GetSelection(int* col1, int* row1, int* col2, int* row2) const override;
  int GetDragMode(int* size) const override;

  int GetZoom() const override { return m_zoom; }
  int SetZoom(int percent) override;
  bool HasFixedPanes() const override { return m_fixColEnd > 0 || m_fixRowEnd > 0; }
  int ToggleFixedPanes(int* colEnd, int* rowEnd) override;
  int GetFixedColStart() const override { return m_fixColStart; }
  int GetFixedColEnd() const override { return m_fixColEnd; }
  int GetFixedRowEnd() const override { return m_fixRowEnd; }
  int GetFixedRowStart() const override { return m_fixRowStart; }

  int HitArea(int x, int y) const override;
  void OnMouseDown(int x, int y, int shift) override;
  int OnMouseMove(int x, int y) override;
  void OnMouseUp(int x, int y) override;

  // Layout read by the window and tests: header sizes and the zoomed size of one column or row
  // (0 for a hidden row).
  int RowHeaderWidth() const;
  int ColHeaderHeight() const;
  int ColWidth(int col) const;
  int RowHeight(int row) const;
  bool RowShown(int row) const;
  // The cell under a point of the cell area; false outside it.
  bool CellAt(int x, int y, int* col, int* row) const;
  // The last column and row whose whole cell is shown.
  int LastFullCol() const;
  int LastFullRow() const;

 private:
  int Zoomed(int units) const { return int(units * (m_zoom * 0.01)); }
  int FixedColsWidth() const;
  int FixedRowsHeight() const;
  int FirstScrolledRow() const { return m_fixRowEnd + m_rowsScrolled; }

  CMyDB* m_sheet = nullptr;
  QImage m_buffer;
  int m_width = 320, m_height = 200;
  int m_zoom = 100;
  int m_firstCol = 0, m_rowsScrolled = 0;
  int m_cursorCol = 0, m_cursorRow = 0;
  int m_fixColStart = 0, m_fixColEnd = 0, m_fixRowStart = 0, m_fixRowEnd = 0;
  int m_selState = 0;
  int m_anchorCol = 0, m_anchorRow = 0, m_endCol = 0, m_endRow = 0;
};
