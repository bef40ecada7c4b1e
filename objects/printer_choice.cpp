// The printers, papers and paper sources offered to the user.
#include "objects/printer_choice.h"

#include <QPrinterInfo>

#include "objects/print_blocks.h"
#include "platform/ui/qstring_text.h"

namespace prnchoice {
namespace {
struct SourceEntry {
  QPrinter::PaperSource source;
  int code;  // the bin code of the other platform's mode block, so books exchange it
  const char16_t* label;
};
constexpr SourceEntry kSources[] = {
    {QPrinter::Auto, 7, u"自動選択"},          {QPrinter::OnlyOne, 1, u"上段"},
    {QPrinter::Lower, 2, u"下段"},             {QPrinter::Middle, 3, u"中段"},
    {QPrinter::Manual, 4, u"手差し"},          {QPrinter::Envelope, 5, u"封筒"},
    {QPrinter::EnvelopeManual, 6, u"封筒手差し"}, {QPrinter::Tractor, 8, u"トラクタ"},
    {QPrinter::SmallFormat, 9, u"小サイズ用紙"},  {QPrinter::LargeFormat, 10, u"大サイズ用紙"},
    {QPrinter::LargeCapacity, 11, u"大容量トレイ"}, {QPrinter::Cassette, 14, u"カセット"},
    {QPrinter::FormSource, 15, u"フォーム"},
};
// The paper codes a PDF file offers: those of the paper name table that name a fixed size.
constexpr int kPdfPapers[] = {9, 8, 11, 12, 13, 1, 5, 3, 43, 69, 71, 72, 73, 74, 91, 126};
}  // namespace

bool IsPdf(const std::u16string& name) { return name == kPdfPrinterName; }

QStringList PrinterNames() {
  QStringList names = QPrinterInfo::availablePrinterNames();
  names.append(plat::ToQString(kPdfPrinterName));
  return names;
}

std::u16string NameOf(const QPrinter& printer) {
  if (printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty()) return kPdfPrinterName;
  return printer.printerName().toStdU16String();
}

void Select(QPrinter& printer, const std::u16string& name) {
  if (name.empty()) return;  // the printer's own (the system default)
  QString queue = plat::ToQString(name);
  if (!IsPdf(name) && !queue.isEmpty() && QPrinterInfo::availablePrinterNames().contains(queue)) {
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(queue);
    return;
  }
  printer.setOutputFormat(QPrinter::PdfFormat);
}

QList<QPageSize> Papers(const QPrinter& printer) {
  QList<QPageSize> sizes;
  if (printer.outputFormat() == QPrinter::NativeFormat) {
    sizes = QPrinterInfo(printer).supportedPageSizes();
    if (!sizes.isEmpty()) return sizes;
  }
  for (int code : kPdfPapers) {
    QPageSize::PageSizeId id = QPageSize::id(code);
    if (id != QPageSize::Custom) sizes.append(QPageSize(id));
  }
  return sizes;
}

QString PaperLabel(const QPageSize& size) {
  int code = size.windowsId();
  std::u16string known = prnblock::PaperName(code);
  // Papers outside the table are named by the page size itself.
  if (code > 0 && known.rfind(u"その他用紙", 0) != 0) return plat::ToQString(known);
  return size.name();
}

QList<QPrinter::PaperSource> Sources(const QPrinter& printer) {
  // A file has no trays; a queue is offered the usual ones (the system does not list a queue's
  // trays here) and its driver takes the one it has.
  QList<QPrinter::PaperSource> sources;
  for (const SourceEntry& e : kSources)
    if (e.source == QPrinter::Auto || printer.outputFormat() == QPrinter::NativeFormat) sources.append(e.source);
  return sources;
}

QString SourceLabel(QPrinter::PaperSource source) {
  for (const SourceEntry& e : kSources)
    if (e.source == source) return plat::ToQString(e.label);
  return plat::ToQString(kSources[0].label);
}

int SourceCode(QPrinter::PaperSource source) {
  for (const SourceEntry& e : kSources)
    if (e.source == source) return e.code;
  return 0;
}

QPrinter::PaperSource SourceOf(int code) {
  for (const SourceEntry& e : kSources)
    if (e.code == code) return e.source;
  return QPrinter::Auto;
}

}  // namespace prnchoice
