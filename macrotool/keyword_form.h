// TfrmKeyword: the keyword editor. It shows the eight keywords that get_keyword returns and writes
// the user's values to the keyword file in the program folder.
#pragma once
#include <QDialog>
#include <string>

class QLabel;
class QPushButton;
class QTableWidget;

class TfrmKeyword : public QDialog {
  Q_OBJECT
 public:
  // path: the keyword file; empty means the one in the program folder.
  explicit TfrmKeyword(QWidget* owner, std::u16string path = {});
  // Fills the grid with the defaults and the values of the file.
  void FormCreate();
  // Writes the file and closes; a failed write shows a message and keeps the window open.
  void cmd_SaveClick();
  // Closes without writing.
  void cmd_CloseClick();

  QTableWidget* sgMain;
  QLabel* Label1;
  QPushButton* cmd_Save;
  QPushButton* cmd_Close;

 private:
  std::u16string m_path;
};
