// CMyPrint: the program's one printer. It holds the current printer setting as the two blocks a
// book stores (objects/print_blocks.h), the saved setting loaded from the book to restore it,
// the page range of the next job, and the printer while a job runs. A printer comes from the
// program's own print dialog, the system print dialog or no dialog; a PDF file is always one of
// the printers (and the default where the system has none). Pages are drawn on a canvas over the
// printer itself, so text stays text and lines stay lines.
// Files: print.cpp (settings and the book's list), print_job.cpp (dialogs, printers and jobs),
// print_dialog.cpp (TfrmPrnDlg), printer_setup.cpp (TfrmPrnSetup), printer_choice.cpp (the
// printers, papers and sources offered).
#pragma once
#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "objects/print_blocks.h"

class CMyLine;
class QDialog;
class QPainter;
class QPrinter;
class QTemporaryFile;
class QWidget;
namespace plat {
class Canvas;
}
namespace printtext {
class GlyphRecorder;
}

// Option values of how to print.
enum PrintKind { kPrintOwnDialog = 0, kPrintCommonDialog = 1, kPrintNoDialog = 2 };

class CMyPrint {
 public:
  explicit CMyPrint(QWidget* window);
  virtual ~CMyPrint();
  CMyPrint(const CMyPrint&) = delete;
  CMyPrint& operator=(const CMyPrint&) = delete;

  // Every modal dialog of printing goes through the runner (QDialog::exec by default): it
  // returns the dialog's result. Tests install their own.
  static void SetDialogRunner(std::function<int(QDialog&)> runner);
  static int RunDialog(QDialog& dialog);
  // Every printer made writes a PDF to this path instead (empty: the real printers). Tests and
  // machines without printers use it.
  static void SetOutputFile(const std::u16string& path);
  // The PDF file of a job on the PDF printer is asked with this (the save dialog by default;
  // tests install their own): an empty path cancels the job.
  static void SetFileChooser(std::function<std::u16string(QWidget*)> chooser);
  // A PDF file's text layer is named after the glyphs drawn (on by default). Off, the text is
  // drawn as the painter draws it and the file stays as Qt writes it: what benchmarks compare.
  static void SetTextLayer(bool on);

  // The last page of a range that runs to the end: "all pages" is 1 to kLastPage.
  static constexpr int kLastPage = INT_MAX;
  // Removes the temporary PDF files of prints that were killed (nobody holds them any longer),
  // at start and before each PDF job.
  static void RemoveLeftoverTemporaries();

  void SetInitialPage(int page) { m_initialPage = page; }
  // The pages of the document the next dialog offers to print (0: not known).
  void SetPageCount(int pages) { m_pageCount = pages; }
  int GetFromPage() const { return m_fromPage; }
  int GetToPage() const { return m_toPage; }

  // --- the current setting ---
  void LoadDefaultPrinter(QWidget* window, bool reuse);
  // 0; -1 for n = 0; -2 when the list has no items 2n and 2n + 1.
  int LoadFromList(int n, CMyLine* list);
  // The setting number the setting was stored as, 0 when there is no setting to store or the
  // list is full.
  int SaveToList(int n, CMyLine* list);
  void ReadNames(const prnblock::Block* names);
  void RestoreSaved();
  // 1 confirmed, 0 cancelled. kind 2, or 1 after a set-up inside the own dialog, starts from the
  // saved setting.
  int PrinterSetup(QWidget* window, int kind);
  // Paper width and height in 1/100 mm.
  void GetPaperSize(int* width, int* height) const;

  const prnblock::Block& DevMode() const { return m_devMode; }
  const prnblock::Block& DevNames() const { return m_devNames; }
  const std::u16string& DeviceName() const { return m_device; }

  // --- printers (null when cancelled or none) ---
  QPrinter* CommonPrintDialog(QWidget* window);
  QPrinter* OwnPrintDialog(QWidget* window, int currentPage, const std::u16string& title, int kind);
  QPrinter* CurrentPrinterDC(QWidget* window, bool fallBackToOwnDialog);
  QPrinter* DefaultPrinterDC(QWidget* window);
  // The printer by the print-kind option: own dialog, system dialog or no dialog.
  QPrinter* PrinterByKind(QWidget* window, int kind, int currentPage);
  QPrinter* Printer() const { return m_dc.get(); }

  // --- a job ---
  // 1 started; 0 (after a message, unless the user cancelled the PDF file) when not.
  int StartDoc(const std::u16string& name);
  // false (after a message) when the printer refused the page: the job is then given up, and
  // EndDoc places no file and says nothing more.
  bool StartPage();
  void EndPage();
  // Ends the job; 0 when it was given up or its PDF file could not be written (after a message),
  // else 1.
  int EndDoc();
  // The canvas of the page being drawn (null outside StartPage/EndPage).
  plat::Canvas* PageCanvas() { return m_inPage ? m_canvas.get() : nullptr; }

 private:
  void FreeAll();
  // The setting written into a printer, and read back from it after a dialog.
  void ApplyTo(QPrinter& printer) const;
  void TakeFrom(const QPrinter& printer);
  std::unique_ptr<QPrinter> NewPrinter() const;
  QPrinter* MakeDC();
  // A PDF job draws into a private temporary file that replaces the chosen file at the end.
  bool PreparePdf();
  void Abandon();
  // Puts the finished temporary file in place of the chosen one, its text layer mended.
  bool PlacePdf(const std::u16string& temp);

  std::unique_ptr<QPrinter> m_dc;
  std::unique_ptr<plat::Canvas> m_canvas;
  std::unique_ptr<printtext::GlyphRecorder> m_glyphs;  // of a PDF job
  std::unique_ptr<QTemporaryFile> m_pdfTemp;
  std::u16string m_pdfTarget;
  int m_docStarted = 0;
  bool m_inPage = false;
  bool m_givenUp = false;
  int m_pagesDone = 0;
  int m_defaultsLoaded = 0;
  QWidget* m_owner = nullptr;
  prnblock::Block m_devMode, m_devNames;
  int m_fromPage = 1, m_toPage = kLastPage;
  int m_pageCount = 0;
  std::u16string m_driver, m_device, m_port;
  uint8_t m_setupChanged = 0;
  prnblock::Block m_savedMode, m_savedNames;
  int m_initialPage = 0;
};
