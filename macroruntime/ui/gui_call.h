// Runs a job on the user-interface thread for the macro worker and waits until it has run: the
// worker's way to show progress and ask its message boxes. The hand-over is a plain mutex and
// condition, so the order of the two threads' memory accesses is one every checker can see.
#pragma once
#include <QObject>
#include <condition_variable>
#include <functional>
#include <mutex>

class GuiThreadCaller : public QObject {
  Q_OBJECT
 public:
  // Made on the thread that is to run the jobs.
  GuiThreadCaller();
  // Runs job on this object's thread and returns after it ran; on that thread it runs at once.
  void Call(const std::function<void()>& job);

 private slots:
  void Serve();

 private:
  std::mutex m_callers;  // one hand-over at a time
  std::mutex m_mutex;
  std::condition_variable m_cv;
  const std::function<void()>* m_job = nullptr;
  bool m_done = false;
};
