// The printers a user can choose: the system's print queues and, always, a PDF file (the only
// printer of a machine without a print queue). A setting names its printer by the queue's name or
// by kPdfPrinterName; these helpers turn that name into a printer's output and back, and give
// the papers and paper sources a printer offers with the names shown for them.
#pragma once
#include <QList>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <string>

namespace prnchoice {

inline constexpr char16_t kPdfPrinterName[] = u"PDF ファイルに出力";

// Messages of a print job that could not be done.
inline constexpr char16_t kStartDocFailed[] = u"印刷を開始できませんでした。";
inline constexpr char16_t kStartPageFailed[] = u"ページを開始できませんでした。";
inline constexpr char16_t kPdfWriteFailed[] = u"PDF ファイルを書き込めませんでした。";
// A page range that holds no page to print, or a page number too large to hold.
inline constexpr char16_t kPageRangeInvalid[] = u"ページ指定が不正です。";

bool IsPdf(const std::u16string& name);
// The system's queues, then the PDF file.
QStringList PrinterNames();
// The name a setting keeps for the printer's output.
std::u16string NameOf(const QPrinter& printer);
// Points the printer at the named queue, or at a PDF file for the PDF name or a queue that no
// longer exists (the file is chosen when the job starts); an empty name leaves the printer as it is.
void Select(QPrinter& printer, const std::u16string& name);

// The papers of the printer: its queue's, or for a PDF file those of the paper name table.
QList<QPageSize> Papers(const QPrinter& printer);
QString PaperLabel(const QPageSize& size);

// Paper sources: the printer's, their names, and the source codes a mode block stores.
QList<QPrinter::PaperSource> Sources(const QPrinter& printer);
QString SourceLabel(QPrinter::PaperSource source);
int SourceCode(QPrinter::PaperSource source);
// Auto for an unknown code.
QPrinter::PaperSource SourceOf(int code);

}  // namespace prnchoice
