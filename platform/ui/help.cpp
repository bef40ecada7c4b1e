#include "platform/ui/help.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "platform/base/files.h"
#include "platform/base/prompt.h"

namespace plat {

namespace {
std::function<bool(const QUrl&)>& Opener() {
  static std::function<bool(const QUrl&)> opener;
  return opener;
}
}  // namespace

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

HelpResult OpenHelp(HelpTopic topic) {
  const std::u16string path = HelpPagePath(topic);
  if (!FileExists(path)) return HelpResult::Missing;
  QUrl url = QUrl::fromLocalFile(QString::fromStdU16String(path));
  url.setFragment(QString::fromUtf16(HelpPlaceOf(topic).anchor));
  const bool opened = Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
  return opened ? HelpResult::Opened : HelpResult::Failed;
}

HelpResult ShowHelp(HelpTopic topic, const char16_t* missingText) {
  const HelpResult result = OpenHelp(topic);
  if (result == HelpResult::Missing) ShowMessage(missingText, kCaptionWarning, PromptIcon::Warning);
  if (result == HelpResult::Failed) {
    ShowMessage(std::u16string(kHelpOpenFailed) + u"\n" + HelpPagePath(topic), kCaptionWarning, PromptIcon::Warning);
  }
  return result;
}

}  // namespace plat
