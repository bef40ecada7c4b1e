// TfrmCardFieldSel: places field references of the linked data sheet on a card sheet, from the
// cursor cell down or to the right, optionally each after its field name. The handlers are
// public so that they can be driven without showing the dialog.
#pragma once
#include <QDialog>

class CMyDB;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class TfrmCardFieldSel : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmCardFieldSel(QWidget* owner);

  void Setup(int column, int row, CMyDB* data, CMyDB* card);
  // 1 after references were placed, 0 cancelled.
  int GetResult() const { return m_result; }
  void cmd_OkClick();
  void lst_MainDblClick() { cmd_OkClick(); }
  void cmd_CancelClick();

  QListWidget* lst_Main;
  QCheckBox* chk_Label;
  QLineEdit* txt_RecRow;
  QRadioButton* rdo_DirTate;
  QRadioButton* rdo_DirYoko;
  QPushButton* cmd_Ok;
  QPushButton* cmd_Cancel;

 private:
  int m_result = 0;
  int m_column = 0;
  int m_row = 0;
  bool m_byName = false;
  CMyDB* m_card = nullptr;
};
