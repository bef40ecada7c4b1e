// The Qt implementation of plat::Clipboard over the system clipboard, installed once at start.
#pragma once
#include "platform/base/clipboard.h"

namespace plat {

class QtClipboard : public Clipboard {
 public:
  int GetText(std::u16string& text) override;
  int SetText(std::u16string_view text) override;
};

// Installs a QtClipboard for the rest of the run; call after QApplication exists.
void InstallQtClipboard();

}  // namespace plat
