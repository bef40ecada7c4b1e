// Stepping a started macro run to its end: on the user-interface thread for the first 50000
// statements, and on the worker thread behind the progress dialog for a longer run.
#pragma once

class CMyMacro;
class QWidget;

// Statements a run may take on the user-interface thread before the worker takes over.
inline constexpr int kMacroUiSteps = 50000;

// Steps a run begun with CMyMacro::BeginRun: the last result of CMyMacro::Step (0 ended, negative
// stopped, 1 after a cancelled threaded run) and in *cancelled whether the user cancelled.
int RunMacroSteps(CMyMacro& macro, QWidget* owner, int* cancelled);

// True while a worker steps a macro: windows then show their last image and touch no sheet.
bool IsMacroWorkerRunning();
