// What each program sets up once its QApplication exists: the Qt prompt, the system clipboard
// (so that copy and paste reach other programs, macros included) and Qt's own Japanese texts
// (file dialogs, standard buttons).
#pragma once

namespace plat {

// Loads Qt's Japanese translations (qtbase_ja) from Qt's translations folder, once; false when
// they are not installed, and Qt's own texts then stay English.
bool LoadQtTranslations();
// InstallQtPrompt, InstallQtClipboard and LoadQtTranslations.
void InstallQtServices();

}  // namespace plat
