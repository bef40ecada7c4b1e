// The help pages: every topic a help item opens is a page of the built program folder with the
// topic's anchor in it, and opening goes to that page at that anchor.
#include "platform/ui/help.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QFile>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"
#include "platform/ui/qstring_text.h"
#include "ui/scripted_opener.h"

namespace {

// The program folder the build fills (tests run from out/tests, the programs live in out/bin).
std::u16string BuiltProgramFolder() { return plat::ProgramFolder() + u"../bin/"; }

// What the help said: nothing when said is empty, else that one warning.
void ExpectSaid(const plat::ScriptedPrompt& prompt, const std::u16string& said) {
  if (said.empty()) {
    EXPECT_TRUE(prompt.Requests().empty());
    return;
  }
  ASSERT_EQ(prompt.Requests().size(), 1u);
  EXPECT_EQ(prompt.Requests()[0].text, said);
  EXPECT_EQ(prompt.Requests()[0].caption, u"注意");
  EXPECT_EQ(prompt.Requests()[0].icon, plat::PromptIcon::Warning);
}

TEST(Help, EveryTopicIsAPageOfTheProgramFolderWithItsAnchor) {
  for (plat::HelpTopic topic : plat::kHelpTopics) {
    const plat::HelpPlace place = plat::HelpPlaceOf(topic);
    const std::u16string page = BuiltProgramFolder() + place.page;
    SCOPED_TRACE(plat::ToUtf8(page) + "#" + plat::ToUtf8(place.anchor));
    QFile file(plat::ToQString(page));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("id=\"%1\"").arg(plat::ToQString(place.anchor))));
    EXPECT_TRUE(html.contains(QStringLiteral("lang=\"ja\"")));
    // Every page leads back to the table of contents.
    EXPECT_TRUE(html.contains(QStringLiteral("index.html#contents")));
  }
}

TEST(Help, OpensThePageAtItsAnchorOrSaysItIsMissing) {
  const std::u16string saved = plat::ProgramFolder();
  QUrl opened;
  bool answer = true;
  plat::SetHelpOpenerForTests([&](const QUrl& url) {
    opened = url;
    return answer;
  });
  plat::SetProgramFolderForTests(BuiltProgramFolder());
  EXPECT_EQ(plat::OpenHelp(plat::HelpTopic::Keys, nullptr), plat::HelpResult::Opened);
  EXPECT_TRUE(opened.isLocalFile());
  EXPECT_TRUE(opened.toLocalFile().endsWith(QStringLiteral("/help/book.html"))) << opened.toString().toStdString();
  EXPECT_EQ(opened.fragment(), QStringLiteral("keys"));
  EXPECT_TRUE(QFile::exists(opened.toLocalFile()));
  answer = false;  // no browser took it
  EXPECT_EQ(plat::OpenHelp(plat::HelpTopic::Contents, nullptr), plat::HelpResult::Failed);

  opened.clear();
  plat::SetProgramFolderForTests(plat::TempFolder());
  EXPECT_EQ(plat::OpenHelp(plat::HelpTopic::Keys, nullptr), plat::HelpResult::Missing);
  EXPECT_TRUE(opened.isEmpty());
  plat::SetProgramFolderForTests(saved);
  plat::SetHelpOpenerForTests(nullptr);
}

// A page that did not open says why: missing, the caller's own text; there but not taken by the
// desktop, that it could not be opened and where it is.
TEST(Help, ShowHelpSaysWhyAPageDidNotOpen) {
  const std::u16string saved = plat::ProgramFolder();
  bool answer = true;
  plat::SetHelpOpenerForTests([&](const QUrl&) { return answer; });
  const std::u16string page = BuiltProgramFolder() + u"help/book.html";
  struct Case {
    const char* name;
    std::u16string folder;
    bool opens;
    plat::HelpResult result;
    std::u16string said;  // empty: nothing said
  } cases[] = {
      {"opened", BuiltProgramFolder(), true, plat::HelpResult::Opened, u""},
      {"not taken", BuiltProgramFolder(), false, plat::HelpResult::Failed,
       std::u16string(u"ヘルプを開くことが出来ませんでした。\n") + page},
      {"missing", plat::TempFolder(), true, plat::HelpResult::Missing, u"ファイルがありません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::ScriptedPrompt prompt;
    plat::SetProgramFolderForTests(c.folder);
    answer = c.opens;
    EXPECT_EQ(plat::ShowHelp(plat::HelpTopic::Keys, u"ファイルがありません。"), c.result);
    ExpectSaid(prompt, c.said);
  }
  plat::SetProgramFolderForTests(saved);
  plat::SetHelpOpenerForTests(nullptr);
}

// The desktop's opener runs in the background and is handed the page's address, anchor and all, as
// one argument; whether it opened the page is known when it ends, and a failure is said then.
TEST(Help, TheDesktopsOpenerIsToldThePageAndItsFailureIsSaid) {
  const std::u16string saved = plat::ProgramFolder();
  // A program folder whose path a shell would split or expand.
  std::string folder = plat::ToUtf8(plat::TempFolder()) + "kav help $HOME 'q';XXXXXX";
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  std::filesystem::create_directories(folder + "/help");
  std::ofstream(folder + "/help/book.html") << "<p id=\"keys\"></p>";
  plat::SetProgramFolderForTests(plat::FromUtf8(folder + "/"));
  const std::u16string page = plat::FromUtf8(folder + "/help/book.html");
  const std::u16string failed = std::u16string(u"ヘルプを開くことが出来ませんでした。\n") + page;
  using uitest::ScriptedOpener;
  struct Case {
    const char* name;
    int exitCode;
    const char16_t* failedText;  // the caller's own, or null for the page's path
    std::u16string said;         // empty: nothing said
  } cases[] = {
      {"exits 0", 0, nullptr, u""},
      {"exits 1", 1, nullptr, failed},
      {"exits 3", 3, nullptr, failed},
      {"killed", ScriptedOpener::kKilled, nullptr, failed},
      {"cannot start", ScriptedOpener::kCannotStart, nullptr, failed},
      {"exits 1, the caller's text", 1, u"ヘルプファイルのオープンに失敗しました。", u"ヘルプファイルのオープンに失敗しました。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedOpener opener(c.exitCode);
    plat::ScriptedPrompt prompt;
    EXPECT_EQ(plat::ShowHelp(plat::HelpTopic::Keys, u"ファイルがありません。", c.failedText), plat::HelpResult::Opened);
    ASSERT_TRUE(uitest::HelpOpenersEnded());
    if (c.exitCode != ScriptedOpener::kCannotStart) {
      const QStringList args = QString::fromStdString(opener.Arguments()).split(QLatin1Char('\n'));
      ASSERT_EQ(args.size(), 3);  // the count, the one argument, the end of the last line
      EXPECT_EQ(args[0], QStringLiteral("1"));
      const QUrl url = QUrl::fromEncoded(args[1].toUtf8(), QUrl::StrictMode);
      EXPECT_EQ(url.toLocalFile().toStdU16String(), page) << args[1].toStdString();
      EXPECT_EQ(url.fragment(), QStringLiteral("keys"));
    }
    ExpectSaid(prompt, c.said);
  }
  plat::SetProgramFolderForTests(saved);
  std::filesystem::remove_all(folder);
}

// A program may quit while the desktop's opener still waits for the browser it started: the opener
// is left to run, and its end is not told, since nothing can be shown once the program has quit.
TEST(Help, AnOpenerStillRunningAtQuitIsLeftToRunAndNotTold) {
  const std::u16string saved = plat::ProgramFolder();
  plat::SetProgramFolderForTests(BuiltProgramFolder());
  uitest::ScriptedOpener opener(uitest::ScriptedOpener::kWaits);
  plat::ScriptedPrompt prompt;
  EXPECT_EQ(plat::ShowHelp(plat::HelpTopic::Keys, u"ファイルがありません。"), plat::HelpResult::Opened);
  ASSERT_TRUE(QTest::qWaitFor([&] { return opener.Pid() > 0; }, 20000));
  const pid_t pid = opener.Pid();
  // The event loop ends as the program's does when its last window closes.
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  qApp->exec();
  EXPECT_FALSE(plat::HelpOpenerRunning());
  EXPECT_EQ(::kill(pid, 0), 0) << "the opener was ended at quit";
  // Its end, as a failure (killed), comes after the quit and is told to no one.
  ::kill(pid, SIGKILL);
  QTest::qWait(300);
  ExpectSaid(prompt, u"");
  plat::SetProgramFolderForTests(saved);
}

}  // namespace
