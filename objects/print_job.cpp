// CMyPrint: the print dialogs, the printer of a job and the pages of a job.
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "objects/print.h"
#include "objects/print_dialog.h"
#include "platform/base/prompt.h"
#include "platform/ui/canvas.h"

namespace {
std::function<int(QDialog&)>& Runner() {
  static std::function<int(QDialog&)> runner;
  return runner;
}
std::u16string& OutputFile() {
  static std::u16string path;
  return path;
}

// Writes to the output file when one is set. Pages are laid out on the whole sheet of paper; the
// margins are the page's own.
void SetOutput(QPrinter& printer) {
  if (!OutputFile().empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdU16String(OutputFile()));
  }
  printer.setFullPage(true);
}

// A page is drawn as one image, so a moderate resolution keeps it small.
void LimitResolution(QPrinter& printer) {
  if (printer.resolution() > 300) printer.setResolution(300);
}
}  // namespace

void CMyPrint::SetDialogRunner(std::function<int(QDialog&)> runner) { Runner() = std::move(runner); }

int CMyPrint::RunDialog(QDialog& dialog) { return Runner() ? Runner()(dialog) : dialog.exec(); }

void CMyPrint::SetOutputFile(const std::u16string& path) { OutputFile() = path; }

std::unique_ptr<QPrinter> CMyPrint::NewPrinter() const {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  SetOutput(*printer);
  ApplyTo(*printer);
  LimitResolution(*printer);
  return printer;
}

QPrinter* CMyPrint::MakeDC() {
  EndDoc();
  std::unique_ptr<QPrinter> printer = NewPrinter();
  if (!printer->isValid()) return nullptr;
  m_dc = std::move(printer);
  return m_dc.get();
}

int CMyPrint::PrinterSetup(QWidget* window, int kind) {
  LoadDefaultPrinter(window, true);
  if (kind == 2 || (kind == 1 && m_setupChanged)) RestoreSaved();
  std::unique_ptr<QPrinter> printer = NewPrinter();
  QPageSetupDialog dialog(printer.get(), window);
  if (RunDialog(dialog) != QDialog::Accepted) return 0;
  TakeFrom(*printer);
  return 1;
}

QPrinter* CMyPrint::CommonPrintDialog(QWidget* window) {
  LoadDefaultPrinter(window, true);
  EndDoc();
  std::unique_ptr<QPrinter> printer = NewPrinter();
  QPrintDialog dialog(printer.get(), window);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  if (m_initialPage) {
    dialog.setMinMax(1, 10000);
    printer->setFromTo(m_initialPage, m_initialPage);
  }
  if (RunDialog(dialog) != QDialog::Accepted) return nullptr;
  TakeFrom(*printer);
  if (printer->printRange() == QPrinter::PageRange) {
    m_fromPage = printer->fromPage(), m_toPage = printer->toPage();
  } else {
    m_fromPage = 1, m_toPage = 99999;
  }
  // The dialog may have chosen a file or printer of its own: it is the job's printer as it is.
  m_dc = std::move(printer);
  return m_dc.get();
}

QPrinter* CMyPrint::OwnPrintDialog(QWidget* window, int currentPage, const std::u16string& title, int kind) {
  LoadDefaultPrinter(window, true);
  EndDoc();
  if (kind == 2 || (kind == 1 && m_setupChanged)) RestoreSaved();
  std::unique_ptr<QPrinter> edited = NewPrinter();
  TfrmPrnDlg dialog(window);
  dialog.Setup(window, edited.get(), kind != 0, title, currentPage);
  RunDialog(dialog);
  if (dialog.IsSetupDone()) m_setupChanged = 1;
  if (dialog.GetResult() == 0) return nullptr;
  m_fromPage = dialog.GetFromPage(), m_toPage = dialog.GetToPage();
  if (dialog.IsSetupDone()) TakeFrom(*edited);
  if (QPrinter* dc = MakeDC()) return dc;
  return DefaultPrinterDC(window);
}

QPrinter* CMyPrint::CurrentPrinterDC(QWidget* window, bool fallBackToOwnDialog) {
  m_fromPage = 1, m_toPage = 9999;
  if (QPrinter* dc = MakeDC()) return dc;
  return fallBackToOwnDialog ? OwnPrintDialog(window, 0, u"", 0) : DefaultPrinterDC(window);
}

QPrinter* CMyPrint::DefaultPrinterDC(QWidget* window) {
  EndDoc();
  m_owner = window;
  QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull() && OutputFile().empty()) return nullptr;
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (!info.isNull()) printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  SetOutput(*printer);
  LimitResolution(*printer);
  if (!printer->isValid()) return nullptr;
  TakeFrom(*printer);
  m_dc = std::move(printer);
  return m_dc.get();
}

QPrinter* CMyPrint::PrinterByKind(QWidget* window, int kind, int currentPage) {
  if (kind == kPrintCommonDialog) return CommonPrintDialog(window);
  if (kind == kPrintNoDialog) return CurrentPrinterDC(window, false);
  return OwnPrintDialog(window, currentPage, u"", 1);
}

int CMyPrint::StartDoc(const std::u16string& name) {
  m_docStarted = 0;
  if (!m_dc) {
    plat::ShowMessage(u"HDCが取得されてません。", u"Print", plat::PromptIcon::Warning);
    return 0;
  }
  m_dc->setDocName(QString::fromStdU16String(name));
  m_painter = std::make_unique<QPainter>();
  if (!m_painter->begin(m_dc.get())) {
    m_painter.reset();
    m_dc.reset();
    return 0;
  }
  m_pagesDone = 0;
  m_docStarted = 1;
  return 1;
}

void CMyPrint::StartPage() {
  if (!m_docStarted) return;
  QRect r = m_dc->pageLayout().fullRectPixels(m_dc->resolution());
  m_page = plat::MakeBackBuffer(r.width(), r.height());
  m_canvas = std::make_unique<plat::Canvas>(m_page);
}

void CMyPrint::EndPage() {
  if (!m_docStarted || !m_canvas) return;
  m_canvas.reset();
  if (m_pagesDone++ > 0) m_dc->newPage();
  m_painter->drawImage(0, 0, m_page);
  m_page = QImage();
}

void CMyPrint::EndDoc() {
  m_canvas.reset();
  if (m_docStarted && m_painter) m_painter->end();
  m_painter.reset();
  m_docStarted = 0;
  m_dc.reset();
}
