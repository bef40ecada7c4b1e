// WorkCrew: a few threads kept for the length of one long job (writing out a sheet's rows) that
// run its steps one after another, each step shared out in parts, so that the threads are started
// once for the job rather than once a step. The crew may have fewer threads than asked for (none
// when the system gives none); a step then runs its parts on the threads there are.
#pragma once
#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkCrew {
 public:
  // Starts up to helpers threads.
  explicit WorkCrew(int helpers);
  ~WorkCrew();
  WorkCrew(const WorkCrew&) = delete;
  WorkCrew& operator=(const WorkCrew&) = delete;

  // The threads started.
  int Helpers() const { return int(m_threads.size()); }
  // Starts work(part) for parts 1..Helpers() on the helpers and returns; Wait waits for them.
  // One step at a time: work must live until Wait, and Post comes again only after it.
  void Post(const std::function<void(int part)>& work);
  void Wait();

  // The cores this process may run on (at least 1).
  static int Cores();

 private:
  void Serve(int part);

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_done;
  const std::function<void(int)>* m_work = nullptr;
  uint64_t m_step = 0;
  int m_busy = 0;
  bool m_stop = false;
  std::vector<std::thread> m_threads;
};
