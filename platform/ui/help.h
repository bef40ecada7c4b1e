// The programs' help: short HTML pages shipped in "help/" of the program folder, one page per
// subject, opened in the desktop's browser at the topic of the help item that was chosen.
#pragma once
#include <functional>
#include <string>

class QUrl;

namespace plat {

// The places the help items open.
enum class HelpTopic {
  Contents,       // the table of contents
  MainWindow,     // "メイン画面": the book window and its menus
  Keys,           // "キー操作": the keys of the book window
  CellFunctions,  // "関数設定画面": cell functions and their dialog
  CardList,       // "カード関連一覧": card mode
  ObjectSetup,    // "オブジェクト設定画面": drawing objects and their settings dialog
  OptionBasic,    // "オプション（基本設定）" .. "オプション（カード）": the pages of the options dialog
  OptionInOut,
  OptionDesign,
  OptionSheet,
  OptionCard,
  MacroTool,      // KavMacro's registration window
  MacroEditor,    // KavMacro's source editor
  BookMacro,      // the book macro editor of KavEd
};
inline constexpr HelpTopic kHelpTopics[] = {
    HelpTopic::Contents,    HelpTopic::MainWindow,  HelpTopic::Keys,        HelpTopic::CellFunctions,
    HelpTopic::CardList,    HelpTopic::ObjectSetup, HelpTopic::OptionBasic, HelpTopic::OptionInOut,
    HelpTopic::OptionDesign, HelpTopic::OptionSheet, HelpTopic::OptionCard, HelpTopic::MacroTool,
    HelpTopic::MacroEditor, HelpTopic::BookMacro,
};

// Where a topic is: the page below the program folder and the anchor (an element id) in it.
struct HelpPlace {
  const char16_t* page;
  const char16_t* anchor;
};
HelpPlace HelpPlaceOf(HelpTopic topic);

// The topic's page in the program folder.
std::u16string HelpPagePath(HelpTopic topic);

enum class HelpResult { Opened, Missing, Failed };
// Opens the topic's page at its anchor with the desktop's opener: "xdg-open" from PATH, run in the
// background, or QDesktopServices::openUrl where there is none. Missing when the page is not in the
// program folder; Failed when it is known at once that nothing took the page. Opened means the
// opener was handed the page: whether it could open it is known only when it ends, so failed is
// called then, from the event loop, if it exits with an error or cannot be started.
HelpResult OpenHelp(HelpTopic topic, std::function<void()> failed);

// Said, with the page's path on the next line, when the page is there but the desktop could not
// open it.
inline constexpr char16_t kHelpOpenFailed[] = u"ヘルプを開くことが出来ませんでした。";
// Opens the topic and says what went wrong (caption "注意", warning): missingText when the page
// is missing; failedText, or kHelpOpenFailed and the page's path when it is null, when the desktop
// could not open it (at once or when its opener ends).
HelpResult ShowHelp(HelpTopic topic, const char16_t* missingText, const char16_t* failedText = nullptr);
// Whether an opener OpenHelp started is still running (tests wait for it to end).
bool HelpOpenerRunning();
// Tests see the address instead of a browser opening it, and answer at once whether it opened
// (null restores the desktop's opener).
void SetHelpOpenerForTests(std::function<bool(const QUrl&)> opener);

}  // namespace plat
