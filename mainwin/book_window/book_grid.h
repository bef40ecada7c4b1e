// BookGrid: what the book window asks of the grid area it shows a sheet in: size, rendering into a
// back buffer, the scroll position, the cell cursor, zoom, frozen panes, the mouse and the view
// state kept per sheet. The window talks only to this interface, so the grid view behind it can
// be exchanged without touching the window.
#pragma once
#include <QImage>
#include <string>

class CMyDB;
class CMyKavDraw;
struct SheetInfo;

class BookGrid {
 public:
  virtual ~BookGrid() = default;

  // ---- binding and size ----
  virtual void SetSheet(int sheetNumber, CMyDB* sheet) = 0;
  // Cursor to the top left, no scroll, no frozen panes, zoom 100.
  virtual void ResetView() = 0;
  virtual void ResizeView(int width, int height) = 0;
  // The view fields of a sheet in its SheetInfo (cursor, scroll, panes, zoom).
  virtual void SaveViewState(SheetInfo* info) const = 0;
  virtual void RestoreViewState(const SheetInfo& info) = 0;

  // ---- painting ----
  // Paints the cells from the first scrolled column and rows-scrolled value; full also paints the
  // column header strip.
  virtual void Render(int firstCol, int rowsScrolled, int full) = 0;
  // After a change of the cells of rows row1..row2 alone: paints what they show, or renders in
  // full (without the column header strip) where the layout changed; the same pixels either way.
  virtual void RenderRows(int firstCol, int rowsScrolled, int row1, int row2) = 0;
  // After a command that changed no cell: presents the last render again with fresh marks, or
  // renders in full (without the column header strip) where the layout changed.
  virtual void Refresh(int firstCol, int rowsScrolled) = 0;
  // The window shows this image at the grid area's origin.
  virtual const QImage& BackBuffer() const = 0;

  // ---- scrolling and cursor ----
  virtual int GetFirstCol() const = 0;
  virtual int GetRowsScrolled() const = 0;
  virtual int GetCursorCol() const = 0;
  virtual int GetCursorRow() const = 0;
  // Moves the cursor and scrolls it into view; the new first column and rows-scrolled value go
  // to the out fields; 1 when the view scrolled, 0 when the cursor was already shown.
  virtual int MoveCursorTo(int col, int row, int* firstCol, int* rowsScrolled) = 0;
  // A shown cell's rectangle in grid area coordinates; false when the cell is not shown.
  virtual bool GetCellRect(int col, int row, QRect* rect) = 0;
  // Scroll bar maxima: rows and columns with data plus a page.
  virtual int GetRowExtent() const = 0;
  virtual int GetColExtent() const = 0;
  // The text of the cursor cell.
  virtual std::u16string GetCursorText() const = 0;
  // Selection: 1 while dragged, 2 made, 0 none; its block (normalised).
  virtual int GetSelectionState() const = 0;
  virtual void GetSelection(int* col1, int* row1, int* col2, int* row2) const = 0;
  // Size being dragged while a column or row border moves; 0 when none.
  virtual int GetDragMode(int* size) const = 0;

  // ---- zoom and panes ----
  virtual int GetZoom() const = 0;
  // Sets the zoom (clamped to 50..250; 0 re-applies the current one); the zoom in force.
  virtual int SetZoom(int percent) = 0;
  virtual bool HasFixedPanes() const = 0;
  // Freezes at the cursor or releases; -1 when refused, else 0 with the frozen column and row
  // ends (0 after a release).
  virtual int ToggleFixedPanes(int* colEnd, int* rowEnd) = 0;
  virtual int GetFixedColStart() const = 0;
  virtual int GetFixedColEnd() const = 0;
  virtual int GetFixedRowEnd() const = 0;
  virtual int GetFixedRowStart() const = 0;

  // ---- mouse (grid area coordinates) ----
  // 0 the cells, 1 column header, 2 row header, 9 the corner, -1 above, -2 left of the view.
  virtual int HitArea(int x, int y) const = 0;
  // 0 nothing, 1 a cell selection or fill drag, 2 a column, 4 a row, 9 the whole sheet,
  // 3 a column border drag, 5 a row border drag.
  virtual int OnMouseDown(int x, int y, int shift) = 0;
  // What lies under the point: 0 a cell, -1 column header, -2 column border, -3 row header,
  // -4 row border, -5 fill handle, 1 a drag in progress.
  virtual int OnMouseMove(int x, int y) = 0;
  // 1 when the release ran a series fill that changed the sheet, else 0.
  virtual int OnMouseUp(int x, int y) = 0;

  // ---- the grid view behind it, for the editing and clipboard commands ----
  virtual CMyKavDraw& View() = 0;
  // The window image the view draws its marks on.
  virtual QImage& Front() = 0;
};
