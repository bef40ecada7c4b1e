// TfrmOption: KavMacro's option dialog. It shows the option object's values and stores them at
// OK; the registration window shows it modally and deletes it. The options file itself is written
// only when the registration window closes.
#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TfrmOption : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmOption(QWidget* owner);

  void FormCreate();
  void FormShow();
  void cmd_OkClick();
  void cmd_CancelClick();
  void cmd_EditPathClick();

  // Chooses the external editor's file, starting in the folder given; the empty text when nothing
  // was chosen. Tests replace the open dialog here.
  std::function<QString(const QString& startFolder)> m_chooseFile;

  QComboBox* cbo_MoziCode;
  QComboBox* cbo_DblSyori;
  QCheckBox* chk_BOM;
  QCheckBox* chk_EditShowErr;
  QLineEdit* txt_EditPath;
  QPushButton* cmd_EditPath;
  QPushButton* cmd_Ok;
  QPushButton* cmd_Cancel;
  int m_nResult = 0;

 protected:
  void showEvent(QShowEvent* event) override;
};
