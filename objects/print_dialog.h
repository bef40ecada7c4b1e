// TfrmPrnDlg: the program's own print dialog "印刷": the printer and paper of the setting, a
// button to the printer set-up, and the pages to print (all, the current page or a range).
#pragma once
#include <QDialog>
#include <climits>
#include <string>

class CMyPrint;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;

class TfrmPrnDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmPrnDlg(QWidget* owner);
  // printer: the setting shown and edited (not owned); currentPage 0 none, -1 only the current
  // page, other negatives all pages only.
  void Setup(QWidget* owner, QPrinter* printer, bool showSetup, const std::u16string& title, int currentPage);
  // The pages there are to print (0: not known): the range's fields reach the last of them.
  void SetPageCount(int pages);

  void rdo_PageAllClick();
  void cmd_SettingClick();
  void cmd_RunClick();
  void cmd_CloseClick();
  void ShowPrinterName();
  void ShowPaper();

  int GetResult() const { return m_result == 1 && m_setupDone ? 2 : m_result; }
  int IsSetupDone() const { return m_setupDone; }
  int GetFromPage() const { return m_fromPage; }
  int GetToPage() const { return m_toPage; }

  QLabel* txt_DevName;
  QLabel* txt_Paper;
  QLabel* txt_Orientation;
  QPushButton* cmd_Setting;
  QRadioButton* rdo_PageAll;
  QRadioButton* rdo_PageGen;
  QRadioButton* rdo_PageSel;
  QLineEdit* txt_PageFrom;
  QLineEdit* txt_PageTo;
  QPushButton* cmd_Run;
  QPushButton* cmd_Close;

 private:
  void SetPageFields(bool on);
  // Reads the range's fields into m_fromPage and m_toPage; false when they hold no page to print
  // or a number too large to hold.
  bool ReadRange();

  QPrinter* m_printer = nullptr;
  int m_result = 0;
  int m_setupDone = 0;
  int m_fromPage = 1;
  int m_toPage = INT_MAX;
  int m_pageCount = 0;
  int m_currentPage = 0;
};
