/*
 * Reads and writes text on the system clipboard. Every call from another thread is moved to the
 * application's thread, and the caller waits until it has run. GetText returns -3 when there is no
 * clipboard or no text, SetText returns -2 when there is no clipboard, and both return 0 on
 * success.
 */
#include "platform/ui/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>

#include "platform/ui/qstring_text.h"

namespace plat {
namespace {

// The system clipboard may be touched on the user-interface thread only; the macro worker's calls
// are carried over and waited for.
template <typename F>
void OnGuiThread(F&& f) {
  // Before an application exists, the call simply runs on the current thread.
  if (!qApp || QThread::currentThread() == qApp->thread()) {
    f();
    return;
  }
  // The blocking connection returns only after f has run, so f's captures by reference of result
  // and text stay valid.
  QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
}

}  // namespace

int QtClipboard::GetText(std::u16string& text) {
  int result = -3;
  OnGuiThread([&] {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasText()) return;
    const QString s = data->text();
    text.assign(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
    result = 0;
  });
  return result;
}

int QtClipboard::SetText(std::u16string_view text) {
  int result = -2;
  OnGuiThread([&] {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return;
    clipboard->setText(plat::ToQString(text));
    result = 0;
  });
  return result;
}

void InstallQtClipboard() {
  static QtClipboard clipboard;
  SetClipboard(&clipboard);
}

}  // namespace plat
