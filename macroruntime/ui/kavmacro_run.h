// Starting the macro tool KavMacro of the program folder to compile a source, and waiting for its
// exit code. The arguments go to the tool as a list, never through a shell, so paths and names
// with blanks or shell characters reach it unchanged. Started this way (no terminal) the tool's
// command-line compile shows no window, so the wait cannot hang on one.
#pragma once
#include <functional>
#include <string>
#include <vector>

// The tool's path in the program folder.
std::u16string KavMacroPath();

// Runs the tool with the arguments and waits for it: 0 with *exitCode, or -1 after the box of the
// failure ("CreateProcess failed (%d)", "WaitForSingleObject failed (%d)",
// "GetExitCodeProcess failed (%d)"). The caller checks first that the tool exists. A tool still
// running after the wait limit (30 s) makes the user choose between waiting another period and
// cancelling, which ends the tool and returns -1.
int RunKavMacro(const std::vector<std::u16string>& args, int* exitCode);

// Writes a book macro's lines to this process's hand-over file (making the folder "build") and
// compiles it with the tool: 0 with *exitCode, or -1 after the box of the failure
// ("書き込みに失敗しました。", "ファイルが見付かりません。", or a start or wait failure).
int CompileBookMacro(const class CMyLine* lines, int* exitCode);

// Opens the tool's registration window (no arguments) without waiting; false when it did not start.
bool StartKavMacroDetached();

// Tests watch the starts (program and arguments) or answer them; null restores the real start.
using KavMacroStarter = std::function<int(const std::u16string& program, const std::vector<std::u16string>& args,
                                          int* exitCode)>;
void SetKavMacroStarter(KavMacroStarter starter);
// Tests shorten the period after which the user is asked (0 restores 30 s).
void SetKavMacroWaitLimit(int milliseconds);
