/*
 * A worker stores a pointer to its job under m_mutex, queues Serve on this object's thread and
 * waits on m_cv until Serve has run the job and set m_done, while m_callers holds off other
 * workers.
 */
#include "macroruntime/ui/gui_call.h"

#include <QThread>

GuiThreadCaller::GuiThreadCaller() = default;

void GuiThreadCaller::Call(const std::function<void()>& job) {
  // On the owning thread the job runs at once, because a queued Serve could not run while this
  // thread is waiting for it.
  if (QThread::currentThread() == thread()) {
    job();
    return;
  }
  std::lock_guard<std::mutex> one(m_callers);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_job = &job;
    m_done = false;
  }
  QMetaObject::invokeMethod(this, "Serve", Qt::QueuedConnection);
  std::unique_lock<std::mutex> lock(m_mutex);
  m_cv.wait(lock, [this] { return m_done; });
  m_job = nullptr;
}

void GuiThreadCaller::Serve() {
  const std::function<void()>* job;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    job = m_job;
  }
  if (!job) return;
  (*job)();
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_done = true;
  }
  m_cv.notify_all();
}
