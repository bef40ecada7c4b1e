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
// Opens the topic's page at its anchor with the desktop's browser (QDesktopServices::openUrl):
// Missing when the page is not in the program folder, Failed when no browser took it.
HelpResult OpenHelp(HelpTopic topic);

// Said, with the page's path on the next line, when the page is there but no browser took it.
inline constexpr char16_t kHelpOpenFailed[] = u"ヘルプを開くことが出来ませんでした。";
// Opens the topic and says what went wrong (caption "注意", warning): missingText when the page
// is missing, kHelpOpenFailed and the page's path when it could not be opened.
HelpResult ShowHelp(HelpTopic topic, const char16_t* missingText);
// Tests see the address instead of a browser opening it (null restores the browser).
void SetHelpOpenerForTests(std::function<bool(const QUrl&)> opener);

}  // namespace plat
