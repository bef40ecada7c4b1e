// KavDrawGrid: the book window's grid area over the grid view CMyKavDraw. The grid view paints
// into its back buffer; this presents it, with the cursor and selection marks, on a front image
// that the window shows, and hands it the mouse presses, moves and releases.
#pragma once
#include <QImage>

#include "gridview/kav_draw.h"
#include "mainwin/book_window/book_grid.h"

class KavDrawGrid : public BookGrid {
 public:
  // objects: the window's drawing-object layer (null: a sheet without objects).
  KavDrawGrid(int screenWidth, int screenHeight, KavObjectLayer* objects = nullptr);

  void SetSheet(int sheetNumber, CMyDB* sheet) override;
  void ResetView() override { m_draw.ResetView(); }
  void ResizeView(int width, int height) override;
  void SaveViewState(SheetInfo* info) const override;
  void RestoreViewState(const SheetInfo& info) override;

  void Render(int firstCol, int rowsScrolled, int full) override;
  void RenderRows(int firstCol, int rowsScrolled, int row1, int row2) override;
  void Refresh(int firstCol, int rowsScrolled) override;
  const QImage& BackBuffer() const override { return m_front; }

  int GetFirstCol() const override { return m_draw.GetFirstCol(); }
  int GetRowsScrolled() const override { return m_draw.GetRowsScrolled(); }
  int GetCursorCol() const override { return m_draw.GetCursorCol(); }
  int GetCursorRow() const override { return m_draw.GetCursorRow(); }
  int MoveCursorTo(int col, int row, int* firstCol, int* rowsScrolled) override;
  bool GetCellRect(int col, int row, QRect* rect) override;
  int GetRowExtent() const override { return m_draw.GetRowExtent(); }
  int GetColExtent() const override { return m_draw.GetColExtent(); }
  std::u16string GetCursorText() const override;
  int GetSelectionState() const override { return m_draw.GetSelectionState(); }
  void GetSelection(int* col1, int* row1, int* col2, int* row2) const override;
  int GetDragMode(int* size) const override { return m_draw.GetDragMode(size); }

  int GetZoom() const override { return m_draw.GetZoom(); }
  int SetZoom(int percent) override;
  bool HasFixedPanes() const override { return m_draw.HasFixedPanes(); }
  int ToggleFixedPanes(int* colEnd, int* rowEnd) override;
  int GetFixedColStart() const override { return m_draw.GetFixedColStart(); }
  int GetFixedColEnd() const override { return m_draw.GetFixedColEnd(); }
  int GetFixedRowStart() const override { return m_draw.GetFixedRowStart(); }
  int GetFixedRowEnd() const override { return m_draw.GetFixedRowEnd(); }

  int HitArea(int x, int y) const override;
  int OnMouseDown(int x, int y, int shift) override;
  int OnMouseMove(int x, int y) override;
  int OnMouseUp(int x, int y) override;

  CMyKavDraw& View() override { return m_draw; }
  QImage& Front() override { return m_front; }

 private:
  void PresentFront();

  // The view's getters that measure are not const; the window's queries do not change it.
  mutable CMyKavDraw m_draw;
  QImage m_front;
  int m_width = 1, m_height = 1;
};
