// TAboutBox: KavMacro's About box; it shows the version of the compiled code that this tool
// writes.
#pragma once
#include <QDialog>

class QLabel;

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* owner);
  void FormCreate();

  QLabel* lbl_CompileVer;
};
