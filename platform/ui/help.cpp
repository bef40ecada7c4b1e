#include "platform/ui/help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QUrl>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/ui/qstring_text.h"

namespace plat {

namespace {
std::function<bool(const QUrl&)>& Opener() {
  static std::function<bool(const QUrl&)> opener;
  return opener;
}

int g_openersRunning = 0;

// Openers still running when the application quits. They are let go rather than deleted: deleting
// a running QProcess kills it (and the browser a desktop's opener waits for would go with it), and
// its end would then be told after the application that could show it is gone. Held from a
// pointer that is never freed, so that a leak check at exit finds them still reachable.
std::vector<QProcess*>& LetGo() {
  static auto* processes = new std::vector<QProcess*>;
  return *processes;
}

// Ends every connection of the opener's: what it tells, and what it is told at quit.
void Disconnect(QProcess* process) {
  QObject::disconnect(process, nullptr, nullptr, nullptr);
  QObject::disconnect(QCoreApplication::instance(), nullptr, process, nullptr);
}

// At quit: nothing more is said of an opener, and the process is left to run on its own.
void LetGoAtQuit(QProcess* process) {
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, process, [process] {
    Disconnect(process);
    process->setParent(nullptr);
    --g_openersRunning;
    LetGo().push_back(process);
  });
}

// QDesktopServices::openUrl reports success as soon as the opener has started, so an opener that
// then fails would go untold; it is run here instead, without waiting for it, and its exit code
// read when it ends. It belongs to the application, not to the window that asked, which may be
// closed before it ends.
void RunOpener(const QString& program, const QUrl& url, std::function<void()> failed) {
  auto* process = new QProcess(QCoreApplication::instance());
  process->setProgram(program);
  // One argument, no shell: the address keeps its anchor, and a path with spaces or quotes is whole.
  process->setArguments({url.toString(QUrl::FullyEncoded)});
  process->setStandardInputFile(QProcess::nullDevice());
  // Its output is read by no one here; a browser it waits for may write much.
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  auto ended = [process, failed = std::move(failed)](bool ok) {
    --g_openersRunning;
    Disconnect(process);
    process->deleteLater();
    if (!ok && failed) failed();
  };
  QObject::connect(process, &QProcess::finished, process, [ended](int code, QProcess::ExitStatus status) {
    ended(status == QProcess::NormalExit && code == 0);
  });
  // A crash is told by finished too; only a start that failed ends here.
  QObject::connect(process, &QProcess::errorOccurred, process, [ended](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) ended(false);
  });
  LetGoAtQuit(process);
  ++g_openersRunning;
  process->start();
}
}  // namespace

bool HelpOpenerRunning() { return g_openersRunning > 0; }

void SetHelpOpenerForTests(std::function<bool(const QUrl&)> opener) { Opener() = std::move(opener); }

HelpPlace HelpPlaceOf(HelpTopic topic) {
  switch (topic) {
    case HelpTopic::Contents: return {u"help/index.html", u"contents"};
    case HelpTopic::MainWindow: return {u"help/book.html", u"main"};
    case HelpTopic::Keys: return {u"help/book.html", u"keys"};
    case HelpTopic::CellFunctions: return {u"help/cells.html", u"functions"};
    case HelpTopic::CardList: return {u"help/card.html", u"card"};
    case HelpTopic::ObjectSetup: return {u"help/objects.html", u"setup"};
    case HelpTopic::OptionBasic: return {u"help/options.html", u"basic"};
    case HelpTopic::OptionInOut: return {u"help/options.html", u"inout"};
    case HelpTopic::OptionDesign: return {u"help/options.html", u"design"};
    case HelpTopic::OptionSheet: return {u"help/options.html", u"sheet"};
    case HelpTopic::OptionCard: return {u"help/options.html", u"card"};
    case HelpTopic::MacroTool: return {u"help/macro.html", u"tool"};
    case HelpTopic::MacroEditor: return {u"help/macro.html", u"editor"};
    case HelpTopic::BookMacro: return {u"help/macro.html", u"bookmacro"};
  }
  return {u"help/index.html", u"contents"};
}

std::u16string HelpPagePath(HelpTopic topic) {
  std::u16string path = ProgramFolder();
  if (!path.empty() && path.back() != u'/') path += u'/';
  return path + HelpPlaceOf(topic).page;
}

HelpResult OpenHelp(HelpTopic topic, std::function<void()> failed) {
  const std::u16string path = HelpPagePath(topic);
  if (!FileExists(path)) return HelpResult::Missing;
  QUrl url = QUrl::fromLocalFile(plat::ToQString(path));
  url.setFragment(plat::ToQString(HelpPlaceOf(topic).anchor));
  if (Opener()) return Opener()(url) ? HelpResult::Opened : HelpResult::Failed;
  const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (program.isEmpty()) return QDesktopServices::openUrl(url) ? HelpResult::Opened : HelpResult::Failed;
  RunOpener(program, url, std::move(failed));
  return HelpResult::Opened;
}

HelpResult ShowHelp(HelpTopic topic, const char16_t* missingText, const char16_t* failedText) {
  const std::u16string said = failedText ? failedText : std::u16string(kHelpOpenFailed) + u"\n" + HelpPagePath(topic);
  auto sayFailed = [said] { ShowMessage(said, kCaptionWarning, PromptIcon::Warning); };
  const HelpResult result = OpenHelp(topic, sayFailed);
  if (result == HelpResult::Missing) ShowMessage(missingText, kCaptionWarning, PromptIcon::Warning);
  if (result == HelpResult::Failed) sayFailed();
  return result;
}

}  // namespace plat
