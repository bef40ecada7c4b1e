/*
 * Runs a macro to its end off the user-interface thread. Execute steps the interpreter in batches,
 * timing each batch with a replaceable tick source. After each batch it hands ShowProgress to the
 * user-interface thread to update the two labels. When the body ends, the done flag publishes the
 * step result and the cancel state to IsDone readers.
 */
#include "macroruntime/ui/my_thread.h"

#include <QLabel>
#include <atomic>
#include <chrono>

#include "macroruntime/macro.h"
#include "platform/ui/qstring_text.h"

namespace {

uint32_t SteadyTicks() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// SetTickSource replaces the clock and Execute reads it on each timing; the atomic lets these
// happen on different threads.
std::atomic<CMyThread::TickSource> g_ticks{&SteadyTicks};

constexpr const char16_t* kFrames[CMyThread::kFrameCount] = {
    u"●",
    u"・●",
    u"・・●",
    u"・・・●",
    u"・・・・●",
    u"・・・・・●",
    u"・・・・・・●",
    u"・・・・・・・●",
    u"・・・・・・・・●",
    u"　　　　　　　●・",
    u"　　　　　　●・・",
    u"　　　　　●・・・",
    u"　　　　●・・・・",
    u"　　　●・・・・・",
    u"　　●・・・・・・",
    u"　●・・・・・・・",
    u"●・・・・・・・・",
};

}  // namespace

CMyThread::CMyThread() : m_gui(std::make_unique<GuiThreadCaller>()) {}
CMyThread::~CMyThread() { wait(); }

void CMyThread::SetTickSource(TickSource source) { g_ticks.store(source ? source : &SteadyTicks); }

const char16_t* CMyThread::FrameText(int frame) {
  // Frames outside 0..16 give the empty text instead of reading past the table.
  return frame >= 0 && frame < kFrameCount ? kFrames[frame] : u"";
}

void CMyThread::SetTarget(CMyMacro* macro, QLabel* progress, QLabel* count) {
  m_macro = macro;
  m_progress = progress;
  m_count = count;
}

void CMyThread::Execute() {
  m_countToShow = 0;
  if (!m_macro) {
    m_done.store(true, std::memory_order_release);
    return;
  }
  // A batch starts at 1000 statements. While batches stay under 800 ms, each one grows the next:
  // by 100 for the first 10 growths, then by 1000 up to growth 30, by 10000 up to 100, and by
  // 100000 after that. After 10 growths the batch is 2000, and after 30 it is 22000.
  int batch = 1000;
  int growths = 0;
  bool growing = true;
  uint32_t start = g_ticks.load()();
  for (;;) {
    // One batch is batch + 1 statements; the run may end inside it.
    const int r = m_macro->RunSteps(batch + 1);
    m_stepResult = r;
    // A result of 0 (ended) or below (stopped) ends the worker; a positive result keeps stepping.
    if (r <= 0) break;
    if (growing) {
      const uint32_t now = g_ticks.load()();
      const uint32_t elapsed = now - start;  // unsigned: a wrapped clock still gives the difference
      start = now;
      // Growth stops at the first slow batch. That batch size is handed over once to be shown, and
      // every later batch keeps it.
      if (elapsed >= 800) {
        growing = false;
        m_countToShow = batch;
      } else {
        const long long grown = static_cast<long long>(batch) + (growths < 10 ? 100 : growths < 30 ? 1000
                                                                 : growths < 100 ? 10000 : 100000);
        ++growths;
        // The shown count is clamped to the int32 range, while the batch itself stops at
        // kMaxBatch.
        m_countToShow = static_cast<int32_t>(grown > INT32_MAX ? INT32_MAX : grown);
        batch = grown > kMaxBatch ? kMaxBatch : static_cast<int>(grown);
      }
    }
    m_gui->Call([this] { ShowProgress(); });
    // Interruption is seen only between batches, so a cancel takes effect after the current batch,
    // and m_stepResult keeps that batch's result.
    if (isInterruptionRequested()) {
      m_cancelled = 1;
      break;
    }
  }
  // The release store pairs with the acquire load in IsDone, so a reader that sees true also sees
  // m_stepResult and m_cancelled.
  m_done.store(true, std::memory_order_release);
}

void CMyThread::ShowProgress() {
  // A count is written only when one was handed over and is cleared afterwards, so a fixed batch
  // size reaches the label once.
  if (m_countToShow != 0) {
    if (m_count) m_count->setText(QString::number(m_countToShow));
    m_countToShow = 0;
  }
  if (m_progress) m_progress->setText(plat::ToQString(FrameText(m_frame)));
  // The frame index wraps from the last frame back to 0.
  m_frame = m_frame >= kFrameCount - 1 ? 0 : m_frame + 1;
}
