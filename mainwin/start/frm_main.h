// TfrmMainKavEdit: the start form. It exists, hidden, for the whole run: it owns the settings and
// utility objects and the registry of books and sheets (CMyMainCore), holds the book windows by
// slot, and opens the paths that a second start of the program hands over.
#pragma once
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "book/main_core.h"

class CMyGlobal;
class CMyPublic;
class QByteArray;
class QLabel;
class TfrmData;

class TfrmMainKavEdit : public QMainWindow {
  Q_OBJECT
 public:
  // arguments: the command line without the program name.
  explicit TfrmMainKavEdit(const std::vector<std::u16string>& arguments, QWidget* parent = nullptr);
  ~TfrmMainKavEdit() override;

  // ---- start-up and shut-down ----
  void FormCreate();
  // The command-line path and the first empty book in slot 0; the splash hides after 300 ms.
  // False when no book could be made: the form has closed and the program is to end.
  bool FormShow();
  void Timer1Timer();
  // Puts rows nobody reads back into their compact form a slice at a time while the program is
  // idle (CMyDB::CompactRows), so that a sheet read through once does not keep its rows expanded.
  // True when every sheet's pass is through (the next slice then waits for the next idle time).
  bool CompactIdleRows();
  // Destroys the windows and closes every book; the program ends after it.
  void FormClose();

  // ---- other instance (frm_main_handover.cpp) ----
  // A file name another process handed over, as the system's bytes: opened as OpenFromOtherInstance
  // opens it; bytes that are no text in the system's encoding name no file that can be opened.
  void OpenHandedOver(const QByteArray& name);
  // Opens a handed-over path in the window of slot 0, else of slot 1; while a window runs a macro
  // the path waits for the run to end. A path that cannot be opened (relative, longer than a book
  // keeps) is refused with the message the open commands show for it.
  void OpenFromOtherInstance(const std::u16string& path);
  // A macro run has ended: the paths that waited for it are opened from the event loop, after
  // the command that ran the macro has returned.
  void OpenHeldHandOvers();

  // ---- windows ----
  // Shows book (or, for -1, the first book no window shows) in the window of slot, creating it.
  // The window, or null after a message.
  TfrmData* ShowBookWindow(int slot, int book);
  TfrmData* Window(int slot) const;
  // A window has closed: its slot becomes free.
  void FormDataClosed(int slot);

  // ---- forwarded registry ----
  CMyMainCore& Core() { return *m_core; }
  CMyGlobal* Global() const { return m_global.get(); }
  BookInfo* GetBook(int book) { return m_core->GetBook(book); }
  // Virtual so that tests can make the first book fail, which only a lack of memory does.
  virtual int NewBook() { return m_core->NewBook(); }
  int OpenBookFile(const char16_t* path) { return m_core->OpenBookFile(path); }
  int CloseBook(int book) { return m_core->CloseBook(book); }
  int GetOpenBookCount() const { return m_core->GetOpenBookCount(); }
  const char16_t* GetOpenPath() const { return m_core->GetOpenPath(); }
  void ClearOpenPath() { m_core->ClearOpenPath(); }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  // The splash the form shows while the program starts: borderless, white, the product name.
  void BuildSplash();

  std::vector<std::u16string> m_arguments;
  std::unique_ptr<CMyGlobal> m_global;
  std::unique_ptr<CMyPublic> m_public;
  std::unique_ptr<CMyMainCore> m_core;
  std::array<TfrmData*, kSlotCount> m_forms{};
  QTimer* Timer1 = nullptr;
  QTimer* m_compactTimer = nullptr;
  QLabel* lbl_Title = nullptr;
  QLabel* lbl_Splash = nullptr;
  bool m_closed = false;
  std::vector<std::u16string> m_heldHandOvers;
};
