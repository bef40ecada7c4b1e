// CMyPrint: the current printer setting and its exchange with a book's printer list.
#include "objects/print.h"
#include "objects/print_text_layer.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <cmath>

#include "core/line.h"
#include "book/book_file.h"
#include "objects/printer_choice.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"
#include "platform/ui/canvas.h"

namespace {
prnblock::Block ItemOf(const CMyLine* list, int i) {
  const uint8_t* d = list->GetData(i);
  int n = list->GetLineLen(i);
  return d && n > 0 ? prnblock::Block(d, d + n) : prnblock::Block();
}

// The page size a mode block names: its paper code, else its own length and width.
QPageSize PageSizeOf(const prnblock::Mode& m) {
  QPageSize::PageSizeId id = QPageSize::id(m.paperCode);
  if (id != QPageSize::Custom) return QPageSize(id);
  if (m.paperWidth > 0 && m.paperLength > 0)
    return QPageSize(QSizeF(m.paperWidth / 10.0, m.paperLength / 10.0), QPageSize::Millimeter);
  return QPageSize(QPageSize::A4);
}
}  // namespace

CMyPrint::CMyPrint(QWidget* window) {
  if (window) LoadDefaultPrinter(window, true);
}

CMyPrint::~CMyPrint() { EndDoc(); }

void CMyPrint::FreeAll() {
  m_devMode.clear();
  m_devNames.clear();
  m_savedMode.clear();
  m_savedNames.clear();
}

void CMyPrint::LoadDefaultPrinter(QWidget* window, bool reuse) {
  if (reuse && m_defaultsLoaded) return;
  m_setupChanged = 0;
  FreeAll();
  m_owner = window;
  QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    // Without a system printer the PDF file is the default; a queue added later is taken the
    // next time.
    QPrinter pdf;
    prnchoice::Select(pdf, prnchoice::kPdfPrinterName);
    TakeFrom(pdf);
    return;
  }
  QPrinter printer(info);
  TakeFrom(printer);
  m_defaultsLoaded = 1;
}

int CMyPrint::LoadFromList(int n, CMyLine* list) {
  if (n == 0) return -1;
  if (!list || n < 0 || int64_t(n) * 2 + 2 > list->GetCount()) return -2;
  FreeAll();
  m_setupChanged = 0;
  m_savedMode = m_devMode = ItemOf(list, 2 * n);
  m_savedNames = m_devNames = ItemOf(list, 2 * n + 1);
  // An empty names block leaves the names of the setting before.
  if (!m_devNames.empty()) ReadNames(&m_devNames);
  return 0;
}

int CMyPrint::SaveToList(int n, CMyLine* list) {
  if (!list || m_devMode.empty() || m_devNames.empty()) return 0;
  int index = n > 0 ? 2 * n : std::max(2, list->GetCount() / 2 * 2);
  // Items past the book file's limit would be refused by the next save.
  if (index + 2 > kMaxPrinterItems) return 0;
  prnblock::Names names;
  bool keepNames = prnblock::ReadNames(m_devNames, &names) == 0;
  if (!list->SetLine(index, m_devMode.data(), int(m_devMode.size()))) return 0;
  bool stored = keepNames ? list->SetLine(index + 1, m_devNames.data(), int(m_devNames.size()))
                          : list->SetLine(index + 1, nullptr, 0);
  return stored ? index / 2 : 0;
}

void CMyPrint::ReadNames(const prnblock::Block* block) {
  if (!block) return;
  prnblock::Names names;
  int r = prnblock::ReadNames(*block, &names);
  if (r == -2) {
    plat::ShowMessage(u"ドライバ名等が長いため名称は保持しません。", plat::kCaptionWarning, plat::PromptIcon::Warning);
    return;
  }
  if (r != 0) return;
  m_driver = names.driver;
  m_device = names.device;
  m_port = names.port;
}

void CMyPrint::RestoreSaved() {
  if (m_savedMode.empty() || m_savedNames.empty()) return;
  m_setupChanged = 0;
  m_devMode = m_savedMode;
  m_devNames = m_savedNames;
}

void CMyPrint::GetPaperSize(int* width, int* height) const {
  *width = 21000, *height = 29700;
  prnblock::Mode m;
  if (!prnblock::ReadMode(m_devMode, &m)) return;
  int w = 21000, h = 29700;
  if (m.paperCode == 8) {
    w = 29700, h = 42000;
  } else if (m.paperCode == 9) {
    w = 21000, h = 29700;
  } else if (m.paperCode == 13) {
    w = 18200, h = 25700;
  } else {
    // Whole millimetres, as a physical page is measured.
    QSizeF mm = PageSizeOf(m).size(QPageSize::Millimeter);
    w = int(std::floor(mm.width() + 0.5)) * 100;
    h = int(std::floor(mm.height() + 0.5)) * 100;
    if (w <= 0 || h <= 0) w = 21000, h = 29700;
  }
  if (m.orientation == 2) std::swap(w, h);
  *width = w, *height = h;
}

void CMyPrint::ApplyTo(QPrinter& printer) const {
  prnblock::Mode m;
  // A setting without a name, or naming a queue that is gone, prints to a PDF file.
  prnchoice::Select(printer, m_device);
  if (!prnblock::ReadMode(m_devMode, &m)) return;
  printer.setPageSize(PageSizeOf(m));
  printer.setPageOrientation(m.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer.setCopyCount(m.copies);
  if (m.source > 0) printer.setPaperSource(prnchoice::SourceOf(m.source));
}

void CMyPrint::TakeFrom(const QPrinter& printer) {
  prnblock::Mode m;
  prnblock::ReadMode(m_devMode, &m);
  m.deviceName = prnchoice::NameOf(printer);
  QPageSize size = printer.pageLayout().pageSize();
  int code = size.windowsId();
  m.paperCode = code > 0 ? code : 256;
  QSizeF mm = size.size(QPageSize::Millimeter);
  m.paperWidth = int(std::lround(mm.width() * 10));
  m.paperLength = int(std::lround(mm.height() * 10));
  m.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
  m.copies = printer.copyCount();
  m.source = prnchoice::SourceCode(printer.paperSource());
  prnblock::WriteMode(&m_devMode, m);
  prnblock::Names names{u"kaved", m.deviceName, u""};
  m_devNames = prnblock::MakeNames(names);
  ReadNames(&m_devNames);
}
