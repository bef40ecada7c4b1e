// TfrmThread: the modal progress dialog in which the book window waits while a long macro run is
// finished on the worker thread. It starts the worker when shown, offers キャンセル, and closes
// itself when the worker ends, keeping the last step result and whether the user cancelled. The
// user cannot close it otherwise: the run must end before any window touches a sheet again.
#pragma once
#include <QDialog>
#include <memory>

#include "macroruntime/ui/gui_call.h"
#include "platform/base/prompt.h"

class CMyMacro;
class CMyThread;
class QLabel;
class QPushButton;

class TfrmThread : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmThread(QWidget* owner);
  ~TfrmThread() override;

  void FormCreate();
  void SetJob(CMyMacro* macro);
  void FormShow();
  // The worker has ended (user-interface thread): the results are copied and the dialog closes.
  void ThreadTerminated();
  void cmd_EndClick();

  int GetStepResult() const { return m_stepResult; }
  int GetCancelled() const { return m_cancelled; }
  CMyThread* Thread() const { return m_thread.get(); }

  QLabel* Label1;
  QLabel* lbl_Prg;
  QLabel* lbl_Lb;
  QPushButton* cmd_End;

 public slots:
  void reject() override {}  // Escape does not close it

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  // Message boxes the worker asks for are shown by the prompt in force, on this thread.
  class GuiThreadPrompt : public plat::Prompt {
   public:
    GuiThreadPrompt();
    ~GuiThreadPrompt() override;
    int Ask(const plat::PromptRequest& request) override;

   private:
    GuiThreadCaller m_gui;
    plat::Prompt* m_previous;
  };

  std::unique_ptr<CMyThread> m_thread;
  std::unique_ptr<GuiThreadPrompt> m_relay;
  int m_stepResult = 0;
  int m_cancelled = 0;
  bool m_started = false;
};
