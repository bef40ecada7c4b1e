// TfrmLoadBkFile: the chooser of automatic backup copies. It lists the recorded copies with their
// time and book file name; the caller shows it modally and, when GetResult() is 1, opens
// GetPath(), the chosen copy.
#pragma once
#include <QDialog>
#include <memory>
#include <string>

class CMyLine;
class QLineEdit;
class QListWidget;
class QPushButton;

class TfrmLoadBkFile : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmLoadBkFile(QWidget* owner);
  ~TfrmLoadBkFile() override;

  // 1 after a copy was chosen, 0 after cancel.
  int GetResult() const { return m_nResult; }
  // The chosen copy's full path; empty until one is chosen.
  const std::u16string& GetPath() const { return m_path; }

  // Shows the book file path of the selected line.
  void lst_MainClick();
  // Takes the selected line's copy when it still exists.
  void cmd_OkClick();
  void cmd_CloseClick();

  QListWidget* lst_Main;
  QLineEdit* txt_Path;
  QPushButton* cmd_Ok;
  QPushButton* cmd_Close;

 private:
  std::unique_ptr<CMyLine> m_list;
  std::u16string m_base;
  int m_nResult = 0;
  std::u16string m_path;
};
