// TfrmPrnSetup: the printer set-up "プリンタの設定": the printer (the system's queues and a PDF
// file), its paper, the orientation and the paper source. It edits a printer in place when
// confirmed; the caller reads the setting back from the printer.
#pragma once
#include <QDialog>
#include <QPageSize>

class QComboBox;
class QPrinter;
class QPushButton;
class QRadioButton;

class TfrmPrnSetup : public QDialog {
  Q_OBJECT
 public:
  // printer: shown, and written when Ok is pressed (not owned).
  TfrmPrnSetup(QPrinter* printer, QWidget* owner);

  void cmb_PrinterChange();
  void cmd_OkClick();
  void cmd_CancelClick();

  QComboBox* cmb_Printer;
  QComboBox* cmb_Paper;
  QComboBox* cmb_Source;
  QRadioButton* rdo_Portrait;
  QRadioButton* rdo_Landscape;
  QPushButton* cmd_Ok;
  QPushButton* cmd_Cancel;

 private:
  // Papers and sources of the printer chosen, the given ones selected where offered.
  void FillPapers(const QPageSize& want);
  void FillSources(int wantSource);

  QPrinter* m_printer;
};
