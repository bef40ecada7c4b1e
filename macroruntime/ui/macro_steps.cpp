/*
 * Steps a begun run on the calling thread for up to kMacroUiSteps statements, and hands only a run
 * still going (result 1) to the modal progress dialog, whose worker steps the rest.
 */
#include "macroruntime/ui/macro_steps.h"

#include "macroruntime/macro.h"
#include "macroruntime/ui/frm_thread.h"

namespace {
// Read and written on the user-interface thread only.
bool g_workerRunning = false;
}  // namespace

bool IsMacroWorkerRunning() { return g_workerRunning; }

int RunMacroSteps(CMyMacro& macro, QWidget* owner, int* cancelled) {
  if (cancelled) *cancelled = 0;
  const int r = macro.RunSteps(kMacroUiSteps);
  if (r != 1) return r;
  macro.SetThreadMode();
  TfrmThread dialog(owner);
  macro.SetOwnerWindow(&dialog);
  dialog.SetJob(&macro);
  g_workerRunning = true;
  dialog.exec();
  g_workerRunning = false;
  // Points the macro back at owner, because dialog lives only until this function returns.
  macro.SetOwnerWindow(owner);
  if (cancelled) *cancelled = dialog.GetCancelled();
  return dialog.GetStepResult();
}
