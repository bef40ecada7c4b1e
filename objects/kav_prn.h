// CMyKavPrn: one sheet and its drawing objects as printed pages on a canvas (the preview's page
// image or the printer's). It divides the columns into bands that fit the printable width and
// the rows into pages that fit the printable height (with title rows repeated on every page),
// and draws a page: cell backgrounds, texts spilling over empty neighbours, borders, the objects
// and the white margins. Geometry is in device pixels; scales are device pixels per sheet unit.
// The row pages are found once per layout (one walk down the sheet) and kept until the paper,
// the scale, the title rows or the sheet change, so that a print of n pages walks the rows once,
// not n times.
// Files: kav_prn.cpp (set-up and pagination), kav_prn_render.cpp (drawing a page).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/db_types.h"

class CMyDB;
class CMyObjSyori;
namespace plat {
class Canvas;
}

class CMyKavPrn {
 public:
  CMyKavPrn();
  ~CMyKavPrn();
  CMyKavPrn(const CMyKavPrn&) = delete;
  CMyKavPrn& operator=(const CMyKavPrn&) = delete;

  // --- set-up ---
  // Binds the sheet and the controller (null keeps the one bound before) and the paper; hands
  // the scales and the origin (left, top) to the object layer. 0, or -1 for a scale of 0 or less.
  int SetPage(CMyDB* sheet, CMyObjSyori* objects, int paperWidth, int paperHeight, int left, int top, int right,
              int bottom, double xScale, double yScale);
  // 0, or -1 (nothing changed) for a scale of 0 or less, which no page could be drawn at.
  int SetScale(double xScale, double yScale);
  void SetTitleRows(int first, int last);
  void ClearTitleRows();
  void SetCardTopRecord(int record);

  // --- pagination (pages 1-based, pages numbered across first) ---
  int CountColumnBands() const;
  int CountRowPages() const;
  // First column of band k, -1 past the last band.
  int GetColumnBandStart(int k) const;
  // First body row of row page k, -1 past the last page.
  int GetRowPageStart(int k) const;
  // Pages across times pages down, or -1 when that does not fit an int.
  int CountPages() const;
  // Where row page k starts, and the start of the next one.
  int NextPageRow(int start) const;

  // --- drawing ---
  void RenderPage(plat::Canvas& dc, int n);

  // --- accessors ---
  CMyDB* GetDB() const { return m_db; }
  void GetMargins(int* left, int* top, int* right, int* bottom) const;
  int GetPaperWidth() const { return m_paperWidth; }
  int GetPrintableHeight() const { return m_printHeight; }
  int GetPrintableWidth() const { return m_printWidth; }
  double GetScaleX() const { return m_xScale; }

 private:
  struct RowPaging;
  struct Band {
    int first;  // first column or row of the band
    int count;  // bands counted up to it
  };
  int ColumnLimit() const;
  // The rows pages are made of: the sheet's, and as many more as the objects below them need.
  int RowLimit() const;
  int WalkRowLimit() const;
  int RowsCoveringObjects() const;
  int ColumnsCoveringObjects() const;
  // Walks columns from first while they fit the printable width (the first always does); the
  // column where the walk stopped. Drawing and band division both use it, so each column is
  // printed on exactly one band.
  int WalkColumns(int first, int limit, std::vector<int>* rightEdges) const;
  Band FindColumnBand(int k) const;
  // The row pages of the present layout, walked anew when it or the sheet changed.
  const RowPaging& Paging() const;
  void ForgetPaging();
  // The heights of the rows above row added up (as the object layer measures), from the page
  // start nearest above it.
  int64_t RowsAbove(int row) const;
  bool TitleRowsApply(int start) const;
  // Reserves the title rows from y (sheet sum s): the row where the reservation stopped.
  int ReserveTitleRows(int& y, double& s) const;

  void RenderBody(plat::Canvas& dc, int firstColumn, int firstRow);
  void DrawRow(plat::Canvas& dc, int firstColumn, int row, int y, int h);
  int DrawCellText(plat::Canvas& dc, int left, int top, int right, int bottom, const std::u16string& text,
                   const CellFormat& format);
  void DrawBottomBorders(plat::Canvas& dc, int firstColumn, int y);
  void DrawEdge(plat::Canvas& dc, int code, int x0, int y0, int x1, int y1);
  // The top edge of a cell from left to right at y: a heavy edge (code 3) starts one pixel to the
  // left, the others run one pixel past the right.
  void DrawHorizontalEdge(plat::Canvas& dc, int code, int left, int right, int y);
  // Border pens: 0 the grid pen (nothing is drawn with it), 3 two pixels solid, 2 dotted, others
  // one pixel solid; selected only when the code changes.
  void SelectBorderPen(plat::Canvas& dc, int code);
  plat::LogFontW CreateBaseFont(int height) const;
  void SelectDefaultFont(plat::Canvas& dc);
  void ApplyCellFormat(plat::Canvas& dc, const CellFormat& format);
  void ReleaseCellObjects(plat::Canvas& dc);
  void PaintMargins(plat::Canvas& dc, int rightEnd, int bottomY, bool titlesShown);
  void SetObjectView(int firstColumn, int stopColumn, int titleStart, int titleEnd, int firstRow, int bodyEnd);
  FontDesc ScaledFont(int index) const;

  double m_xScale = 1.0, m_yScale = 1.0;
  int m_titleFirst = -1, m_titleLast = -1;
  CMyDB* m_db = nullptr;
  CMyObjSyori* m_objects = nullptr;
  int m_paperHeight = 0, m_paperWidth = 0;
  int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
  int m_printHeight = 0, m_printWidth = 0;
  int m_rightEnd = 9999999, m_bottomY = 9999999;
  int m_stopColumn = 0;
  // Bottom borders of the row drawn last, by page column position (0..250), read by the next row.
  std::vector<uint8_t> m_carryRead, m_carryWrite;
  // What the page drawing has selected, so a cell selects only what differs.
  int m_fontIndex = -1;
  uint32_t m_textColour = 0;
  uint32_t m_brushColour = 0xFFFFFF;
  int m_penCode = -1;
  mutable std::unique_ptr<RowPaging> m_paging;
};
