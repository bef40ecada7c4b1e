// TfrmDebug: the compiled-code view, a diagnostic window that lists the constant pool and every
// code line of a compile next to its raw words. It only reads the compiler's lists.
#pragma once
#include <QDialog>

class CMyCompile;
class QListWidget;
class QTableWidget;

class TfrmDebug : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmDebug(QWidget* owner);
  // Mode 0 fills the constant list and one grid row per code line; any other mode only the
  // constant list and the header row. Returns 0.
  int ShowCompiled(int mode, const CMyCompile& compiler);

  QListWidget* lst_Header;
  QListWidget* lst_Hen;
  QTableWidget* gri_Main;
};
