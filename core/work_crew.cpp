/*
 * Runs each step of a job on helper threads that are started once. Post publishes a pointer to the
 * step's function, sets m_busy and advances m_step under m_mutex, then wakes every helper. Each
 * helper sees the new step number and calls work with its own part number. Each helper then
 * decrements m_busy, and the one that reaches zero wakes Wait. The destructor sets m_stop and
 * joins the threads.
 */
#include "core/work_crew.h"

#include <sched.h>

#include <system_error>

WorkCrew::WorkCrew(int helpers) {
  for (int part = 1; part <= helpers; ++part) {
    try {
      // When a thread cannot be started the loop stops, so part numbers stay 1..Helpers() with no
      // gaps.
      m_threads.emplace_back([this, part] { Serve(part); });
    } catch (const std::system_error&) {
      break;  // the crew works with the threads it has
    }
  }
}

WorkCrew::~WorkCrew() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  for (std::thread& t : m_threads) t.join();
}

void WorkCrew::Post(const std::function<void(int)>& work) {
  if (m_threads.empty()) return;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_work = &work;
    // Every thread runs every step, so all of them must report back.
    m_busy = int(m_threads.size());
    ++m_step;
  }
  m_wake.notify_all();
}

void WorkCrew::Wait() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_done.wait(lock, [this] { return m_busy == 0; });
}

void WorkCrew::Serve(int part) {
  uint64_t seen = 0;
  for (;;) {
    const std::function<void(int)>* work = nullptr;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      // Comparing against the last step seen, rather than a flag, makes each helper run each step
      // exactly once.
      m_wake.wait(lock, [&] { return m_stop || m_step != seen; });
      if (m_stop) return;
      seen = m_step;
      work = m_work;
    }
    (*work)(part);
    bool last = false;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      last = --m_busy == 0;
    }
    if (last) m_done.notify_one();
  }
}

int WorkCrew::Cores() {
  cpu_set_t set;
  // The affinity mask is preferred, because the process may be limited to fewer cores than the
  // machine has.
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
  return std::max(int(std::thread::hardware_concurrency()), 1);
}
