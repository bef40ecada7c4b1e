// CMyThread: the worker that finishes a long macro run. It steps the interpreter in batches that
// grow until one takes 800 ms, and after each batch lets the user-interface thread show the batch
// size and the next frame of a moving dot, then looks whether the user asked it to stop.
#pragma once
#include <QThread>
#include <atomic>
#include <cstdint>
#include <memory>

#include "macroruntime/ui/gui_call.h"

class CMyMacro;
class QLabel;

class CMyThread : public QThread {
  Q_OBJECT
 public:
  static constexpr int kFrameCount = 17;
  static constexpr int kMaxBatch = 1000000000;

  // Not started until start() (the dialog starts it when it is shown).
  CMyThread();
  ~CMyThread() override;

  void SetTarget(CMyMacro* macro, QLabel* progress, QLabel* count);
  // The thread body.
  void Execute();
  // Runs on the user-interface thread between two batches.
  void ShowProgress();
  // Asks the worker to stop after its current batch; safe from any thread.
  void Terminate() { requestInterruption(); }

  // The results, once the body has ended (IsDone).
  bool IsDone() const { return m_done.load(std::memory_order_acquire); }
  int GetStepResult() const { return m_stepResult; }
  int GetCancelled() const { return m_cancelled; }

  // The text of an animation frame (0..16).
  static const char16_t* FrameText(int frame);
  // The millisecond clock that times batches; tests replace it (null restores the steady clock).
  using TickSource = uint32_t (*)();
  static void SetTickSource(TickSource source);

 protected:
  void run() override { Execute(); }

 private:
  CMyMacro* m_macro = nullptr;
  int32_t m_stepResult = 0;
  int32_t m_cancelled = 0;
  // Written by the worker between batches and read inside ShowProgress while the worker waits
  // for it: the hand-over orders the two.
  int32_t m_frame = 0;
  int32_t m_countToShow = 0;
  QLabel* m_progress = nullptr;
  QLabel* m_count = nullptr;
  std::atomic<bool> m_done{false};  // the body has ended; publishes the results
  std::unique_ptr<GuiThreadCaller> m_gui;
};
