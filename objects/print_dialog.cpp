// TfrmPrnDlg: the program's own print dialog.
#include "objects/print_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <algorithm>

#include "objects/print.h"
#include "objects/print_blocks.h"
#include "objects/printer_choice.h"
#include "objects/printer_setup.h"
#include "platform/base/prompt.h"
#include "platform/ui/qstring_text.h"

namespace {
// The digits of the largest page number a field takes.
constexpr int kPageDigits = 10;

// The field's number, fallback for a field without one; false for digits too many for an int.
bool NumberOr(const QLineEdit* field, int fallback, int* n) {
  const QString text = field->text().trimmed();
  bool ok = false;
  *n = text.toInt(&ok);
  if (ok) return true;
  *n = fallback;
  static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
  return !digits.match(text).hasMatch();
}
}  // namespace

TfrmPrnDlg::TfrmPrnDlg(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("印刷"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("プリンタ名："), this), 0, 0);
  grid->addWidget(txt_DevName = new QLabel(this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("用紙:"), this), 1, 0);
  grid->addWidget(txt_Paper = new QLabel(this), 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("用紙向き："), this), 2, 0);
  grid->addWidget(txt_Orientation = new QLabel(this), 2, 1);
  grid->addWidget(cmd_Setting = new QPushButton(QStringLiteral("プリンタ設定..."), this), 0, 2);
  auto* range = new QGroupBox(QStringLiteral("印刷範囲"), this);
  auto* r = new QGridLayout(range);
  r->addWidget(rdo_PageAll = new QRadioButton(QStringLiteral("全て"), range), 0, 0);
  r->addWidget(rdo_PageGen = new QRadioButton(QStringLiteral("現在のページ"), range), 1, 0);
  r->addWidget(rdo_PageSel = new QRadioButton(QStringLiteral("ページ指定"), range), 2, 0);
  r->addWidget(txt_PageFrom = new QLineEdit(QStringLiteral("1"), range), 2, 1);
  r->addWidget(new QLabel(QStringLiteral("～"), range), 2, 2);
  r->addWidget(txt_PageTo = new QLineEdit(range), 2, 3);
  // As many digits as the largest page number: a page past 9999 can be asked for.
  txt_PageFrom->setMaxLength(kPageDigits);
  txt_PageTo->setMaxLength(kPageDigits);
  rdo_PageAll->setChecked(true);
  grid->addWidget(range, 3, 0, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmd_Run = new QPushButton(QStringLiteral("印刷(&P)"), this));
  buttons->addWidget(cmd_Close = new QPushButton(QStringLiteral("キャンセル(&C)"), this));
  cmd_Run->setDefault(true);
  grid->addLayout(buttons, 4, 0, 1, 3);
  // Starts disabled because "全て" is checked first, and the range fields only take input under
  // "ページ指定".
  SetPageFields(false);
  // Any of the three buttons re-reads which one is checked, so one handler keeps the range fields
  // in step.
  for (QRadioButton* b : {rdo_PageAll, rdo_PageGen, rdo_PageSel})
    connect(b, &QRadioButton::clicked, this, [this] { rdo_PageAllClick(); });
  connect(cmd_Setting, &QPushButton::clicked, this, [this] { cmd_SettingClick(); });
  connect(cmd_Run, &QPushButton::clicked, this, [this] { cmd_RunClick(); });
  connect(cmd_Close, &QPushButton::clicked, this, [this] { cmd_CloseClick(); });
}

// Disabled fields get the dialog's button colour as their background, so they look greyed out.
// Enabled ones get the dialog's own base colour back.
void TfrmPrnDlg::SetPageFields(bool on) {
  for (QLineEdit* f : {txt_PageFrom, txt_PageTo}) {
    f->setEnabled(on);
    QPalette p = f->palette();
    p.setColor(QPalette::Base, on ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
    f->setPalette(p);
  }
}

// The printer is only pointed to; the settings dialog edits it in place. A title is added only
// when it is non-empty and shorter than 50 units. A negative currentPage also locks out the page
// range. A positive one leaves the constructor's choices, with "全て" checked.
void TfrmPrnDlg::Setup(QWidget* owner, QPrinter* printer, bool showSetup, const std::u16string& title,
                       int currentPage) {
  m_printer = printer;
  m_currentPage = currentPage;
  if (owner) move(owner->geometry().left() + 60, owner->geometry().top() + 100);
  if (!title.empty() && title.size() < 50)
    setWindowTitle(QStringLiteral("印刷（%1）").arg(plat::ToQString(title)));
  ShowPrinterName();
  ShowPaper();
  if (currentPage == 0) {
    rdo_PageGen->setEnabled(false);
  } else if (currentPage == -1) {
    rdo_PageGen->setEnabled(true);
    rdo_PageGen->setChecked(true);
    rdo_PageAll->setEnabled(false);
  } else if (currentPage < 0) {
    rdo_PageAll->setEnabled(true);
    rdo_PageAll->setChecked(true);
    rdo_PageGen->setEnabled(false);
  }
  if (currentPage < 0) {
    rdo_PageSel->setEnabled(false);
    SetPageFields(false);
  }
  cmd_Setting->setVisible(showSetup);
}

// A negative count is taken as 0. With 0 the "to" field keeps its text, and an empty field means
// the last page.
void TfrmPrnDlg::SetPageCount(int pages) {
  m_pageCount = std::max(pages, 0);
  if (m_pageCount > 0) txt_PageTo->setText(QString::number(m_pageCount));
}

void TfrmPrnDlg::ShowPrinterName() {
  if (m_printer) txt_DevName->setText(plat::ToQString(prnchoice::NameOf(*m_printer)));
}

// Custom sizes have no platform paper id (0 or less) and are shown as code 256, user-defined.
void TfrmPrnDlg::ShowPaper() {
  if (!m_printer) return;
  QPageLayout layout = m_printer->pageLayout();
  txt_Orientation->setText(layout.orientation() == QPageLayout::Landscape ? QStringLiteral("横") : QStringLiteral("縦"));
  int code = layout.pageSize().windowsId();
  txt_Paper->setText(plat::ToQString(prnblock::PaperName(code > 0 ? code : 256)));
}

void TfrmPrnDlg::rdo_PageAllClick() { SetPageFields(rdo_PageSel->isChecked()); }

// On acceptance the labels are re-read from the edited printer, and m_setupDone makes GetResult
// report 2 instead of 1.
void TfrmPrnDlg::cmd_SettingClick() {
  if (!m_printer) return;
  TfrmPrnSetup dialog(m_printer, this);
  if (CMyPrint::RunDialog(dialog) != QDialog::Accepted) return;
  ShowPrinterName();
  ShowPaper();
  m_setupDone = 1;
}

// For example, "3" to an empty field gives 3 to kLastPage, and 5 to 2 fails. With 10 pages, a
// start of 12 fails, but an end past 10 passes.
bool TfrmPrnDlg::ReadRange() {
  // A "to" field without a number runs to the last page.
  int from = 1, to = CMyPrint::kLastPage;
  if (!NumberOr(txt_PageFrom, 1, &from) || !NumberOr(txt_PageTo, CMyPrint::kLastPage, &to)) return false;
  if (from > to || (m_pageCount > 0 && from > m_pageCount)) return false;
  m_fromPage = from, m_toPage = to;
  return true;
}

void TfrmPrnDlg::cmd_RunClick() {
  // Reset first, so "全て" and "現在のページ" never keep a range read on an earlier click.
  m_fromPage = 1, m_toPage = CMyPrint::kLastPage;
  // A range that holds no page is said, and the dialog stays for another.
  if (rdo_PageSel->isChecked() && !ReadRange()) {
    plat::ShowMessage(prnchoice::kPageRangeInvalid, plat::kCaptionWarning, plat::PromptIcon::Warning);
    return;
  }
  // Only a positive current page narrows the job to one page; otherwise the range stays as set
  // above.
  if (m_currentPage > 0 && rdo_PageGen->isChecked()) m_fromPage = m_toPage = m_currentPage;
  m_result = 1;
  accept();
}

// A cancel gives result 0 even after a set-up, though IsSetupDone still reports that set-up.
void TfrmPrnDlg::cmd_CloseClick() {
  m_result = 0;
  reject();
}
