// CMyPrint: the print dialogs, the printer of a job and the pages of a job.
#include <QComboBox>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <string_view>
#include <vector>

#include "objects/core/pdf_text_layer.h"
#include "objects/print.h"
#include "objects/print_dialog.h"
#include "objects/printer_choice.h"
#include "objects/printer_setup.h"
#include "objects/print_text_layer.h"
#include "platform/base/files.h"
#include "platform/base/held_files.h"
#include "platform/base/prompt.h"
#include "platform/ui/canvas.h"
#include "platform/ui/last_folder.h"
#include "platform/ui/qstring_text.h"

namespace {
std::function<int(QDialog&)>& Runner() {
  static std::function<int(QDialog&)> runner;
  return runner;
}
std::u16string& OutputFile() {
  static std::u16string path;
  return path;
}
std::function<std::u16string(QWidget*)>& FileChooser() {
  static std::function<std::u16string(QWidget*)> chooser;
  return chooser;
}

std::u16string AskPdfFile(QWidget* owner) {
  if (FileChooser()) return FileChooser()(owner);
  QString path = QFileDialog::getSaveFileName(owner, plat::ToQString(prnchoice::kPdfPrinterName),
                                              plat::LastFolder::Folder(plat::FileDialogKind::Pdf),
                                              QStringLiteral("PDF (*.pdf)"));
  if (!path.isEmpty() && !path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
  plat::LastFolder::Remember(plat::FileDialogKind::Pdf, path);
  return path.toStdU16String();
}

// Writes to the output file when one is set. Pages are laid out on the whole sheet of paper; the
// margins are the page's own.
void SetOutput(QPrinter& printer) {
  if (!OutputFile().empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(plat::ToQString(OutputFile()));
  }
  printer.setFullPage(true);
}

// Positions are whole printer pixels and the grid's hairlines are one pixel wide: 300 dpi keeps
// them visible on paper.
void LimitResolution(QPrinter& printer) {
  if (printer.resolution() > 300) printer.setResolution(300);
}

// A PDF job's temporary file: "kaved-print-XXXXXX.pdf" in the temporary folder.
constexpr std::string_view kTempPrefix = "kaved-print-", kTempSuffix = ".pdf";
constexpr size_t kTempRandom = 6;

bool IsPdfTemporary(std::string_view name) {
  return name.size() == kTempPrefix.size() + kTempRandom + kTempSuffix.size() && name.starts_with(kTempPrefix) &&
         name.ends_with(kTempSuffix);
}

void Warn(const char16_t* text) { plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning); }

bool& TextLayerOn() {
  static bool on = true;
  return on;
}

// Copies the file as it is into out, piece by piece.
bool CopyInto(const std::u16string& path, plat::File& out) {
  plat::File in;
  if (!in.Open(path, plat::File::ForRead)) return false;
  std::vector<char> buf(1 << 20);
  for (;;) {
    const long long n = in.Read(buf.data(), buf.size());
    if (n < 0) return false;
    if (n == 0) return true;
    if (!out.Write(buf.data(), static_cast<size_t>(n))) return false;
  }
}
}  // namespace

void CMyPrint::SetDialogRunner(std::function<int(QDialog&)> runner) { Runner() = std::move(runner); }

int CMyPrint::RunDialog(QDialog& dialog) { return Runner() ? Runner()(dialog) : dialog.exec(); }

void CMyPrint::SetOutputFile(const std::u16string& path) { OutputFile() = path; }

void CMyPrint::SetFileChooser(std::function<std::u16string(QWidget*)> chooser) { FileChooser() = std::move(chooser); }

void CMyPrint::SetTextLayer(bool on) { TextLayerOn() = on; }

std::unique_ptr<QPrinter> CMyPrint::NewPrinter() const {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  ApplyTo(*printer);
  SetOutput(*printer);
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
  TfrmPrnSetup dialog(printer.get(), window);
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
  // Printing to a file is the PDF printer, offered under the name the other dialogs use.
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  if (auto* list = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
      list && list->count() > QPrinterInfo::availablePrinterNames().size())
    list->setItemText(list->count() - 1, plat::ToQString(prnchoice::kPdfPrinterName));
  // The page fields reach the last page, however many there are.
  dialog.setMinMax(1, m_pageCount > 0 ? m_pageCount : kLastPage);
  if (m_initialPage) printer->setFromTo(m_initialPage, m_initialPage);
  if (RunDialog(dialog) != QDialog::Accepted) return nullptr;
  TakeFrom(*printer);
  if (printer->printRange() == QPrinter::PageRange) {
    m_fromPage = printer->fromPage(), m_toPage = printer->toPage();
  } else {
    m_fromPage = 1, m_toPage = kLastPage;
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
  dialog.SetPageCount(m_pageCount);
  RunDialog(dialog);
  if (dialog.IsSetupDone()) m_setupChanged = 1;
  if (dialog.GetResult() == 0) return nullptr;
  m_fromPage = dialog.GetFromPage(), m_toPage = dialog.GetToPage();
  if (dialog.IsSetupDone()) TakeFrom(*edited);
  if (QPrinter* dc = MakeDC()) return dc;
  return DefaultPrinterDC(window);
}

QPrinter* CMyPrint::CurrentPrinterDC(QWidget* window, bool fallBackToOwnDialog) {
  m_fromPage = 1, m_toPage = kLastPage;
  if (QPrinter* dc = MakeDC()) return dc;
  return fallBackToOwnDialog ? OwnPrintDialog(window, 0, u"", 0) : DefaultPrinterDC(window);
}

QPrinter* CMyPrint::DefaultPrinterDC(QWidget* window) {
  EndDoc();
  m_owner = window;
  QPrinterInfo info = QPrinterInfo::defaultPrinter();
  // Without a system printer the default is the PDF file.
  auto printer = info.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                               : std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  if (info.isNull()) prnchoice::Select(*printer, prnchoice::kPdfPrinterName);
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

bool CMyPrint::PreparePdf() {
  m_pdfTarget.clear();
  if (m_dc->outputFormat() != QPrinter::PdfFormat) return true;
  // The file of the test override or of the system dialog, else the one the user names now.
  m_pdfTarget = OutputFile();
  if (m_pdfTarget.empty()) m_pdfTarget = m_dc->outputFileName().toStdU16String();
  if (m_pdfTarget.empty()) m_pdfTarget = AskPdfFile(m_owner);
  if (m_pdfTarget.empty()) return false;
  // The chosen file is replaced only by a complete document, through the one file writer. The
  // temporary stays open and held to the end of the job, so that the sweep of another print or
  // start leaves it alone; the temporaries of killed prints are nobody's and go.
  RemoveLeftoverTemporaries();
  for (int attempt = 0; attempt < 3; ++attempt) {
    m_pdfTemp = std::make_unique<QTemporaryFile>(plat::ToQString(plat::TempFolder()) +
                                                 QString::fromLatin1(kTempPrefix) +
                                                 QString(qsizetype(kTempRandom), QLatin1Char('X')) +
                                                 QString::fromLatin1(kTempSuffix));
    if (!m_pdfTemp->open()) break;
    if (plat::HoldFile(int(m_pdfTemp->handle()), m_pdfTemp->fileName().toStdU16String())) {
      m_dc->setOutputFileName(m_pdfTemp->fileName());
      return true;
    }
    // Another KavEd's sweep took the name between its making and its hold: make another.
    m_pdfTemp->setAutoRemove(false);
  }
  m_pdfTemp.reset();
  return false;
}

void CMyPrint::RemoveLeftoverTemporaries() { plat::RemoveUnheldFiles(plat::TempFolder(), IsPdfTemporary); }

void CMyPrint::Abandon() {
  m_canvas.reset();
  m_glyphs.reset();
  m_pdfTemp.reset();
  m_pdfTarget.clear();
  m_dc.reset();
}

int CMyPrint::StartDoc(const std::u16string& name) {
  m_docStarted = 0;
  if (!m_dc) {
    plat::ShowMessage(u"HDCが取得されてません。", u"Print", plat::PromptIcon::Warning);
    return 0;
  }
  m_dc->setDocName(plat::ToQString(name));
  bool pdf = m_dc->outputFormat() == QPrinter::PdfFormat;
  if (!PreparePdf()) {
    bool cancelled = pdf && m_pdfTarget.empty();
    Abandon();
    if (!cancelled) Warn(prnchoice::kStartDocFailed);
    return 0;
  }
  QRect page = m_dc->pageLayout().fullRectPixels(m_dc->resolution());
  m_canvas = std::make_unique<plat::Canvas>(*m_dc, page.size());
  if (!m_canvas->IsActive()) {
    Abandon();
    Warn(prnchoice::kStartDocFailed);
    return 0;
  }
  // Only a PDF file has a text layer to name: a printer's pages are paper.
  if (m_pdfTemp && TextLayerOn()) {
    m_glyphs = std::make_unique<printtext::GlyphRecorder>();
    m_canvas->SetPrintedTextSink(m_glyphs.get());
  }
  m_pagesDone = 0;
  m_givenUp = false;
  m_docStarted = 1;
  return 1;
}

bool CMyPrint::StartPage() {
  if (!m_docStarted || m_givenUp) return false;
  // The first page is open from the start of the document; each later one is asked for. A
  // printer that refused one (its temporary folder full, say) would refuse every page after it:
  // the job is given up at once and said once.
  if (m_pagesDone > 0 && !m_dc->newPage()) {
    m_givenUp = true;
    Warn(prnchoice::kStartPageFailed);
    return false;
  }
  m_inPage = true;
  return true;
}

void CMyPrint::EndPage() {
  if (!m_docStarted || !m_inPage) return;
  m_inPage = false;
  ++m_pagesDone;
}

int CMyPrint::EndDoc() {
  m_inPage = false;
  int ok = 1;
  m_canvas.reset();  // ends the painter, which finishes the document
  if (m_givenUp) {
    ok = 0;  // said when the page was refused; the chosen file stays as it was
  } else if (m_docStarted && m_pdfTemp && !PlacePdf(m_pdfTemp->fileName().toStdU16String())) {
    Warn(prnchoice::kPdfWriteFailed);
    ok = 0;
  }
  m_givenUp = false;
  m_glyphs.reset();
  m_pdfTemp.reset();
  m_pdfTarget.clear();
  m_docStarted = 0;
  m_dc.reset();
  return ok;
}

bool CMyPrint::PlacePdf(const std::u16string& temp) {
  // A document Qt could not finish (its temporary file ran out of room) replaces nothing.
  if (!pdftext::IsCompleteFile(temp)) return false;
  plat::File out;
  if (m_glyphs) {
    if (!out.Open(m_pdfTarget, plat::File::Replace)) return false;
    // Qt names each glyph in the file's text layer after the lowest code point its font maps
    // to it, if any: the layer is given the characters each glyph was drawn for. A file the
    // rewrite cannot handle goes in place as Qt wrote it: the print is kept.
    const pdftext::Rewrite rewrite = pdftext::MendTextLayer(
        temp, m_glyphs->Take(), [&](std::string_view piece) { return out.Write(piece.data(), piece.size()); });
    if (rewrite == pdftext::Rewrite::Rewritten) return out.Commit();
    out.Close();  // drops what the rewrite had written
  }
  return out.Open(m_pdfTarget, plat::File::Replace) && CopyInto(temp, out) && out.Commit();
}
