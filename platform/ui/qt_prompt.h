// The Qt implementation of plat::Prompt: task-modal message boxes with the system's captions and
// icons, installed once at program start.
#pragma once
#include "platform/base/prompt.h"

namespace plat {

class QtPrompt : public Prompt {
 public:
  int Ask(const PromptRequest& request) override;
};

// Installs a QtPrompt (and the beep) for the rest of the run; call after QApplication exists.
void InstallQtPrompt();

}  // namespace plat
