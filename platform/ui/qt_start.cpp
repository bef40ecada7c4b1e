/*
 * Installs the Qt prompt, the beep and the clipboard, then loads Qt's Japanese translation. A
 * static flag makes later loads return true at once. A failed load or install leaves the flag
 * false, so the next call tries again.
 */
#include "platform/ui/qt_start.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/ui/qt_clipboard.h"
#include "platform/ui/qt_prompt.h"

namespace plat {

bool LoadQtTranslations() {
  static bool loaded = false;
  if (loaded) return true;
  static QTranslator translator;
  if (!translator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
  loaded = QCoreApplication::installTranslator(&translator);
  return loaded;
}

void InstallQtServices() {
  InstallQtPrompt();
  InstallQtClipboard();
  LoadQtTranslations();
}

}  // namespace plat
