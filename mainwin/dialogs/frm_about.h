// TfrmAbout: KavEd's About box with its system-information list. The book window fills it
// (TfrmData::mnuHelpAboutClick), shows it modally and deletes it.
#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TfrmAbout : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmAbout(QWidget* owner);

  // Puts every line of lst_Inf on the clipboard, each followed by CR LF.
  void cmd_CopyClick();
  // Opens the program folder (tag 0) or the folder of the book (tag 1).
  void cmd_OpenPathClick(int tag);
  // Opens a folder or file with the system's own viewer; tests replace how. True when opened.
  static bool OpenWithSystem(const QString& path);
  static void SetOpener(std::function<bool(const QString&)> opener);

  QLabel* lbl_Ver;
  QLineEdit* txt_PathApp;
  QLineEdit* txt_PathDoc;
  QPushButton* cmd_OpenPathApp;
  QPushButton* cmd_OpenPathDoc;
  QListWidget* lst_Inf;
  QPushButton* cmd_Copy;
  QPushButton* OKButton;
};
