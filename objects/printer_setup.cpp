// TfrmPrnSetup: choosing a printer, its paper, orientation and paper source.
#include "objects/printer_setup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

#include "objects/printer_choice.h"
#include "platform/ui/qstring_text.h"

// Builds the grid first, then fills it from the printer, with the printer list filled and selected
// before FillPapers and FillSources, since both probe the printer combo's current text; a null
// printer shows the PDF file with a default page layout.
TfrmPrnSetup::TfrmPrnSetup(QPrinter* printer, QWidget* owner) : QDialog(owner), m_printer(printer) {
  setWindowTitle(QStringLiteral("プリンタの設定"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("プリンタ名："), this), 0, 0);
  grid->addWidget(cmb_Printer = new QComboBox(this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("用紙:"), this), 1, 0);
  grid->addWidget(cmb_Paper = new QComboBox(this), 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("給紙方法："), this), 2, 0);
  grid->addWidget(cmb_Source = new QComboBox(this), 2, 1);
  auto* orientation = new QGroupBox(QStringLiteral("用紙向き："), this);
  auto* o = new QHBoxLayout(orientation);
  o->addWidget(rdo_Portrait = new QRadioButton(QStringLiteral("縦"), orientation));
  o->addWidget(rdo_Landscape = new QRadioButton(QStringLiteral("横"), orientation));
  grid->addWidget(orientation, 3, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmd_Ok = new QPushButton(QStringLiteral("OK"), this));
  buttons->addWidget(cmd_Cancel = new QPushButton(QStringLiteral("キャンセル"), this));
  cmd_Ok->setDefault(true);
  grid->addLayout(buttons, 4, 0, 1, 2);

  cmb_Printer->addItems(prnchoice::PrinterNames());
  std::u16string current = m_printer ? prnchoice::NameOf(*m_printer) : prnchoice::kPdfPrinterName;
  int at = cmb_Printer->findText(plat::ToQString(current));
  // A name missing from the list falls to the last entry, which PrinterNames always makes the PDF
  // file.
  cmb_Printer->setCurrentIndex(at >= 0 ? at : cmb_Printer->count() - 1);
  QPageLayout layout = m_printer ? m_printer->pageLayout() : QPageLayout();
  FillPapers(layout.pageSize());
  // Without a printer the code is 0, which no source entry carries, so SourceOf turns it into
  // Auto.
  FillSources(m_printer ? prnchoice::SourceCode(m_printer->paperSource()) : 0);
  (layout.orientation() == QPageLayout::Landscape ? rdo_Landscape : rdo_Portrait)->setChecked(true);

  // activated fires only on a user's choice, not on the setCurrentIndex above, so the first fill
  // is not repeated.
  connect(cmb_Printer, &QComboBox::activated, this, [this] { cmb_PrinterChange(); });
  connect(cmd_Ok, &QPushButton::clicked, this, [this] { cmd_OkClick(); });
  connect(cmd_Cancel, &QPushButton::clicked, this, [this] { cmd_CancelClick(); });
}

void TfrmPrnSetup::FillPapers(const QPageSize& want) {
  // A throwaway printer is pointed at the chosen name so the caller's printer stays untouched
  // until Ok.
  QPrinter probe;
  prnchoice::Select(probe, cmb_Printer->currentText().toStdU16String());
  cmb_Paper->clear();
  int chosen = -1;
  for (const QPageSize& size : prnchoice::Papers(probe)) {
    if (size.isEquivalentTo(want)) chosen = cmb_Paper->count();
    cmb_Paper->addItem(prnchoice::PaperLabel(size), QVariant::fromValue(size));
  }
  // A paper the printer does not list (a user-defined size) stays offered as it is.
  if (chosen < 0 && want.isValid()) {
    chosen = cmb_Paper->count();
    cmb_Paper->addItem(prnchoice::PaperLabel(want), QVariant::fromValue(want));
  }
  // With no match and no valid wanted size, the first paper is selected.
  cmb_Paper->setCurrentIndex(std::max(0, chosen));
}

void TfrmPrnSetup::FillSources(int wantSource) {
  QPrinter probe;
  prnchoice::Select(probe, cmb_Printer->currentText().toStdU16String());
  cmb_Source->clear();
  for (QPrinter::PaperSource s : prnchoice::Sources(probe))
    cmb_Source->addItem(prnchoice::SourceLabel(s), int(s));
  // The wanted code becomes a source; one the printer does not offer (a PDF file offers only Auto)
  // gives -1 and so the first row.
  int at = cmb_Source->findData(int(prnchoice::SourceOf(wantSource)));
  cmb_Source->setCurrentIndex(std::max(0, at));
}

void TfrmPrnSetup::cmb_PrinterChange() {
  // The current paper and source are read before the refill clears both lists; the source goes
  // through its code because FillSources takes a code.
  QPageSize paper = cmb_Paper->currentData().value<QPageSize>();
  int source = prnchoice::SourceCode(QPrinter::PaperSource(cmb_Source->currentData().toInt()));
  FillPapers(paper);
  FillSources(source);
}

void TfrmPrnSetup::cmd_OkClick() {
  if (m_printer) {
    // The output is selected first so that the page size, orientation and source are set on the
    // newly chosen printer.
    prnchoice::Select(*m_printer, cmb_Printer->currentText().toStdU16String());
    QPageSize paper = cmb_Paper->currentData().value<QPageSize>();
    // An invalid paper, as from an empty list, leaves the printer's page size as it was.
    if (paper.isValid()) m_printer->setPageSize(paper);
    m_printer->setPageOrientation(rdo_Landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    m_printer->setPaperSource(QPrinter::PaperSource(cmb_Source->currentData().toInt()));
  }
  accept();
}

void TfrmPrnSetup::cmd_CancelClick() { reject(); }
