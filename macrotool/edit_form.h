// TfrmEdit: KavMacro's internal source editor window. It hosts one CMyPrgEdit, shows line,
// column, character code and modified state in its status bar, saves and compiles through the
// registration window (which it hides while it is shown), shows the compile console and inserts
// template texts.
#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "macrotool/prg_edit.h"

class QAction;
class QLabel;
class QMenuBar;
class QScrollBar;
class QToolBar;
class PrgEditArea;
class TfrmDataDetail;
class TfrmMain;

class TfrmEdit : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kPasteMax = 10000;
  static constexpr int kCopyMax = 1000000;

  // metrics: null uses the Qt fonts (tests give fixed ones).
  explicit TfrmEdit(QWidget* owner, plat::TextMetrics* metrics = nullptr);
  ~TfrmEdit() override;

  // Binds the registration window and loads the source: 0, -1 path too long or not loaded.
  int OpenSource(TfrmMain* main, const std::u16string& path);

  // Handlers
  void FormKeyDown(int key, int mods);
  void FormKeyPress(char16_t ch, bool ctrl);
  void FormMouseDown(int x, int y);
  void scr_RightChange(int position);
  void FormMouseWheel(int steps);
  void FormResize();
  void tb_SaveCmpClick();
  void tb_ConsoleClick();
  void tb_HelpClick();
  void mnuEditFormatTitleClick(int tag);
  void mnuFileCloseClick() { close(); }
  // True when the window may close (asks while the text is modified).
  bool FormCloseQuery();
  int CopyToClipboard();
  void PasteFromClipboard();
  void UpdateScrollBar(int position);
  void UpdateStatus();
  static int GetSourceMoziCode();

  CMyPrgEdit& Editor() { return *m_editor; }
  QString StatusText(int panel) const;

  QToolBar* ToolBar1;
  QAction* tb_SaveCmp;
  QAction* tb_Console;
  QAction* tb_Help;
  QMenuBar* MainMenu1;
  QAction* mnuFileSave;
  QAction* mnuFileClose;
  PrgEditArea* area;
  QScrollBar* scr_Right;
  QLabel* StatusBar1[4];

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void FormCreate();
  void FormClose();
  void SetStatus(int panel, const QString& text);

  std::unique_ptr<CMyPrgEdit> m_editor;
  int m_scrollBusy = 0;
  std::u16string m_path;
  TfrmMain* m_main = nullptr;
  int m_statusCountdown = 0;
  bool m_shownModified = false;
  TfrmDataDetail* m_detail = nullptr;
};
