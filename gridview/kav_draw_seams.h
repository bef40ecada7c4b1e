// What the grid view reads from neighbours that reach it through narrow interfaces: the cells of
// the sheet along a row (read cursor, display texts, formats, filters, copy mark), the drawing
// objects. The book window binds the real objects; tests bind small fakes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/db_types.h"
#include "platform/ui/canvas.h"

class CMyDB;

// Reading a sheet's cells in display order. A row is read left to right: BeginRead places the
// cursor on a cell, ReadNext moves it one column right.
class KavCellReader {
 public:
  virtual ~KavCellReader() = default;
  virtual void BeginRead(CMyDB* sheet, int column, int row) = 0;
  virtual void ReadNext() = 0;
  // The cursor cell's text: 1 the value part, 2 the value as displayed, 9 the formula text with
  // card references resolved.
  virtual std::u16string ReadDisplayText(int mode) = 0;
  // Non-zero when the last text read was a function cell.
  virtual int GetLastCalcKind() const = 0;
  virtual CellFormat ReadFormat() = 0;
  // 1 left, 2 right, 3 centre: the sheet's alignment rule for the text under the format.
  virtual int GetTextAlign(std::u16string_view text, const CellFormat& format) const;
  // Extraction: whether one is in force, the first filter's start row, a column's filter (-1 none).
  virtual bool IsFilterActive(CMyDB* sheet) const;
  virtual int GetFilterStartRow(CMyDB* sheet) const;
  virtual int FindFilter(CMyDB* sheet, int column) const;
  // The copy or cut mark: its DBSelKind and range; false when there is none.
  virtual bool GetCopyMark(CMyDB* sheet, int* kind, int* col1, int* row1, int* col2, int* row2) const;
  // Makes the sheet's selection its copy (0) or cut (1) mark.
  virtual void SetCopyMark(CMyDB* sheet, int markKind);
};

// The sheet's own read cursor: texts, formats and function flags as the sheet stores them.
class KavSheetCells : public KavCellReader {
 public:
  void BeginRead(CMyDB* sheet, int column, int row) override;
  void ReadNext() override;
  std::u16string ReadDisplayText(int mode) override;
  int GetLastCalcKind() const override;
  CellFormat ReadFormat() override;

 private:
  CMyDB* m_sheet = nullptr;
};

// The drawing-object controller as the grid view drives it.
class KavObjectLayer {
 public:
  virtual ~KavObjectLayer() = default;
  // Class-wide offset of the grid inside the window.
  virtual void SetViewOffset(int x, int y) = 0;
  virtual void SetScale(double x, double y) = 0;
  virtual double GetScale(int axis) const = 0;
  virtual void SetOrigin(int x, int y) = 0;
  // Four running sums of unzoomed sizes (part of the view left of, inside, scrolled past and
  // beyond the frozen panes).
  virtual void SetViewX(int a, int b, int c, int d) = 0;
  virtual void SetViewY(int a, int b, int c, int d) = 0;
  // Draws the objects of a pane mask; 2 when a selected object was drawn, 1 something drawn.
  virtual int DrawAllScreen(plat::Canvas& dc, int paneMask) = 0;
  // Moves the objects at or right of x by dx and those at or below y by dy (sheet units; a
  // zero move leaves that direction alone).
  virtual void ShiftForInsert(int x, int y, int dx, int dy) {}
};
