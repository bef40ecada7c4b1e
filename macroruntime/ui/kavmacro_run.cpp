#include "macroruntime/ui/kavmacro_run.h"

#include <QProcess>
#include <QStringList>

#include "core/paths.h"
#include "macroruntime/book_macro_file.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"
#include "platform/ui/qstring_text.h"

namespace {

KavMacroStarter g_starter;
int g_waitLimitMs = 30000;

void Failure(const char* format, int code) {
  char text[64];
  std::snprintf(text, sizeof text, format, code);
  plat::ShowMessage(plat::FromUtf8(text), plat::kCaptionWarning, plat::PromptIcon::Warning);
}

int StartAndWait(const std::u16string& program, const std::vector<std::u16string>& args, int* exitCode) {
  QStringList list;
  for (const std::u16string& a : args) list << plat::ToQString(a);
  QProcess process;
  process.setProgram(plat::ToQString(program));
  process.setArguments(list);
  // No terminal and nothing to read: the tool reports through its exit code and log only.
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  process.start();
  if (!process.waitForStarted(-1)) {
    Failure("CreateProcess failed (%d)", static_cast<int>(process.error()));
    return -1;
  }
  // A tool that does not end (a hung compile, a stopped process) must not hold the window for good:
  // after each period the user chooses between waiting again and giving up on the compile.
  while (!process.waitForFinished(g_waitLimitMs)) {
    if (process.error() != QProcess::Timedout) {
      Failure("WaitForSingleObject failed (%d)", static_cast<int>(process.error()));
      return -1;
    }
    if (plat::ShowMessage(u"KavMacroが終了しません。\n待ち続けますか？（「いいえ」でコンパイルを中止します）",
                          plat::kCaptionConfirm, plat::PromptIcon::Question, plat::PromptButtons::YesNo,
                          plat::IDYES) != plat::IDYES) {
      process.kill();
      process.waitForFinished(5000);
      return -1;
    }
  }
  if (process.exitStatus() != QProcess::NormalExit) {
    // A crashed tool compiled nothing: a failed compile, not a success.
    *exitCode = -1;
    return 0;
  }
  *exitCode = process.exitCode();
  return 0;
}

}  // namespace

std::u16string KavMacroPath() { return AppFilePath(u"KavMacro"); }

void SetKavMacroStarter(KavMacroStarter starter) { g_starter = std::move(starter); }

void SetKavMacroWaitLimit(int milliseconds) { g_waitLimitMs = milliseconds > 0 ? milliseconds : 30000; }

int RunKavMacro(const std::vector<std::u16string>& args, int* exitCode) {
  *exitCode = -1;
  const std::u16string program = KavMacroPath();
  return g_starter ? g_starter(program, args, exitCode) : StartAndWait(program, args, exitCode);
}

bool StartKavMacroDetached() {
  if (g_starter) {
    int exitCode = 0;
    return g_starter(KavMacroPath(), {}, &exitCode) == 0;
  }
  return QProcess::startDetached(plat::ToQString(KavMacroPath()), {});
}

int CompileBookMacro(const CMyLine* lines, int* exitCode) {
  *exitCode = -1;
  const std::u16string folder = AppFilePath(u"build");
  if (!folder.empty() && !plat::FolderExists(folder)) plat::MakeFolders(folder);
  if (WriteBookMacroFile(BookMacroSourcePath(), lines) != 0) {
    plat::ShowMessage(u"書き込みに失敗しました。", plat::kCaptionWarning, plat::PromptIcon::Warning);
    return -1;
  }
  if (!plat::FileExists(KavMacroPath())) {
    plat::ShowMessage(u"ファイルが見付かりません。", plat::kCaptionWarning, plat::PromptIcon::Warning);
    return -1;
  }
  // Named so that two copies of KavEd never share it, compiled as an unnamed source is.
  return RunKavMacro({BookMacroSourcePath(), BookMacroName(), u"-S"}, exitCode);
}
