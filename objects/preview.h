// TfrmPreview: the print preview "プレビュー" of one sheet and the only way to print it. The
// sheet's pages are drawn by CMyKavPrn on a page image at screen resolution, with the header and
// footer drawn here; the image is shown fitted to the window or at 100 %, with paging, drag
// scrolling and handles that move the four margins. Printer and page set-up and printing a range
// of the same pages (card after card for a card sheet) are commands of the form. What it changes
// in the sheet's print settings is written back when it closes.
// Files: preview.cpp (set-up, layout, commands, closing), preview_draw.cpp (a page with its
// header and footer, printing), preview_view.cpp (painting, zoom, scrolling, margin handles).
#pragma once
#include <QDialog>
#include <QImage>
#include <functional>
#include <memory>
#include <string>

#include "objects/kav_prn.h"

class CMyDB;
class CMyGlobal;
class CMyLine;
class CMyObjSyori;
class CMyPrint;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QWidget;
struct SheetInfo;
namespace plat {
class Canvas;
}

class TfrmPreview : public QDialog {
  Q_OBJECT
 public:
  TfrmPreview(QWidget* owner, CMyGlobal* options);
  ~TfrmPreview() override;

  // The program's one printer, made by the first preview and kept to the end.
  static CMyPrint* Printer();

  void PrepareDateTokens();
  void SetSheet(int index, CMyLine* sheets, CMyLine* printers);
  void PreparePages(CMyDB* sheet, CMyObjSyori* objects, int cardPagingOff);
  int IsSettingsChanged() const { return m_changed; }
  // Asked after printing whether the sheet is still in its book (always, when not set).
  void SetSheetCheck(std::function<bool()> check) { m_sheetCheck = std::move(check); }

  // --- commands ---
  void cmd_PrevClick();
  void cmd_NextClick();
  void cmd_PrintClick();
  void cmd_PrintSetClick();
  void cmd_PageSetClick();
  void chk_ScrFitClick();
  void chk_MarginLineClick();
  // 1 when the pages were printed; 0 when no printer was obtained, the job did not start or its
  // PDF file could not be written (each said, except a cancelled dialog).
  int PrintPages(double printScale);
  void FormClose();

  // --- pages ---
  void Relayout();
  // Draws page n (1-based among all pages) on the canvas; fontFactor scales the header and
  // footer font, unitsY is the canvas's vertical pixels per 1/100 mm.
  void DrawPage(plat::Canvas& dc, int n, double fontFactor, double unitsY, bool onScreen);
  // The header or footer text with its tokens for page n, at most 70 characters.
  std::u16string ExpandTokens(const std::u16string& text, int n) const;
  void UpdateStatus();
  void FitToWindow();

  // --- view ---
  void PaintPage(QPainter& p);
  void PaintTopStrip(QPainter& p);
  void PaintLeftStrip(QPainter& p);
  void PageMouse(int what, int x, int y);
  // strip 0 the top strip (left and right margins), 1 the left strip (top and bottom margins).
  void StripMouse(int strip, int what, int pos);

  int CurrentPage() const { return m_page; }
  int PageCount() const { return m_pageCount; }
  double Zoom() const { return m_zoom; }
  const QImage& PageImage() const { return m_image; }
  // Margins in 1/100 mm: left, top, right, bottom.
  const int* Margins() const { return m_marginUnits; }
  // Handle positions in strip pixels: first and second handle of a strip.
  int HandlePos(int strip, int handle) const;
  double PrintScale() const { return m_printScale; }

  QPushButton* cmd_Prev;
  QPushButton* cmd_Next;
  QPushButton* cmd_Print;
  QPushButton* cmd_PrintSet;
  QPushButton* cmd_PageSet;
  QPushButton* cmd_Close;
  QCheckBox* chk_ScrFit;
  QCheckBox* chk_MarginLine;
  QWidget* pai_ChgSizeTop;
  QWidget* pai_ChgSizeLeft;
  QWidget* pai_Page;
  QScrollBar* scr_Right;
  QScrollBar* scr_Bottom;
  QLabel* StatusBar1;

  enum MouseWhat { kPress, kMove, kRelease, kLeave };

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  SheetInfo* Sheet() const;
  // The cell area's margins in pixels (margins plus header and footer), bounded to the paper.
  void GetCellAreaMargins(double unitsY, double unitsX, int paperWidth, int paperHeight, double yScale,
                          int* l, int* t, int* r, int* b) const;
  void Layout(bool keepPage);
  void CountAllPages();
  void ShowCurrentPage();
  void SavePrinterSetting();
  void SetScrollRanges();
  void RepaintAll();
  void StoreSettings();

  CMyGlobal* m_options;
  QImage m_image;
  std::unique_ptr<plat::Canvas> m_canvas;
  CMyKavPrn m_prn;
  uint8_t m_changed = 0;
  int m_sheetIndex = -1;
  CMyLine* m_sheets = nullptr;
  CMyLine* m_printers = nullptr;
  double m_unitsX = 1, m_unitsY = 1;
  int m_width = 0, m_height = 0;
  int m_marginPixels[4] = {};
  int m_marginUnits[4] = {};
  double m_printScale = 1.0;
  double m_zoom = 1.0;
  uint8_t m_marginLines = 1;
  int m_page = 1, m_pageCount = 1, m_across = 1, m_down = 1;
  uint8_t m_cardPaging = 0;
  int m_recordsPerCard = 1, m_recordCount = 1, m_cardTopAtOpen = 0;
  uint8_t m_dragScroll = 0;
  int m_pressX = 0, m_pressY = 0, m_pressH = 0, m_pressV = 0;
  int m_handle = 0, m_handlePress = 0;
  uint8_t m_dragTop = 0, m_dragLeft = 0;
  std::u16string m_date, m_time, m_timeShort;
  std::function<bool()> m_sheetCheck;
  bool m_closed = false;
};
