/*
 * Routes clipboard calls to the installed implementation, or to one process-wide in-memory
 * clipboard when none is installed; that clipboard's reads, writes and clears all take one mutex.
 */
#include "platform/base/clipboard.h"

#include <atomic>
#include <mutex>

namespace plat {
namespace {

// Null means the default serves; the atomic lets installing and reading happen on different
// threads.
std::atomic<Clipboard*> g_clipboard{nullptr};
std::mutex g_memoryLock;  // the macro worker may use the default clipboard too

MemoryClipboard& DefaultClipboard() {
  static MemoryClipboard clipboard;
  return clipboard;
}

}  // namespace

Clipboard* SetClipboard(Clipboard* clipboard) { return g_clipboard.exchange(clipboard); }

Clipboard& CurrentClipboard() {
  Clipboard* c = g_clipboard.load();
  return c ? *c : DefaultClipboard();
}

int MemoryClipboard::GetText(std::u16string& text) {
  std::lock_guard<std::mutex> lock(g_memoryLock);
  // Failure is checked first, so a failing clipboard returns -2 even when it holds no text.
  if (m_fail) return -2;
  if (!m_hasText) return -3;
  text = m_text;
  return 0;
}

int MemoryClipboard::SetText(std::u16string_view text) {
  std::lock_guard<std::mutex> lock(g_memoryLock);
  if (m_fail) return -2;
  m_text.assign(text);
  m_hasText = true;
  return 0;
}

void MemoryClipboard::Clear() {
  std::lock_guard<std::mutex> lock(g_memoryLock);
  m_text.clear();
  m_hasText = false;
}

}  // namespace plat
