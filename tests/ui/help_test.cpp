// The help pages: every topic a help item opens is a page of the built program folder with the
// topic's anchor in it, and opening goes to that page at that anchor.
#include "platform/ui/help.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QUrl>
#include <string>

#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

namespace {

// The program folder the build fills (tests run from out/tests, the programs live in out/bin).
std::u16string BuiltProgramFolder() { return plat::ProgramFolder() + u"../bin/"; }

TEST(Help, EveryTopicIsAPageOfTheProgramFolderWithItsAnchor) {
  for (plat::HelpTopic topic : plat::kHelpTopics) {
    const plat::HelpPlace place = plat::HelpPlaceOf(topic);
    const std::u16string page = BuiltProgramFolder() + place.page;
    SCOPED_TRACE(plat::ToUtf8(page) + "#" + plat::ToUtf8(place.anchor));
    QFile file(QString::fromStdU16String(page));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("id=\"%1\"").arg(QString::fromUtf16(place.anchor))));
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
  EXPECT_EQ(plat::OpenHelp(plat::HelpTopic::Keys), plat::HelpResult::Opened);
  EXPECT_TRUE(opened.isLocalFile());
  EXPECT_TRUE(opened.toLocalFile().endsWith(QStringLiteral("/help/book.html"))) << opened.toString().toStdString();
  EXPECT_EQ(opened.fragment(), QStringLiteral("keys"));
  EXPECT_TRUE(QFile::exists(opened.toLocalFile()));
  answer = false;  // no browser took it
  EXPECT_EQ(plat::OpenHelp(plat::HelpTopic::Contents), plat::HelpResult::Failed);

  opened.clear();
  plat::SetProgramFolderForTests(plat::TempFolder());
  EXPECT_EQ(plat::OpenHelp(plat::HelpTopic::Keys), plat::HelpResult::Missing);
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
    if (c.said.empty()) {
      EXPECT_TRUE(prompt.Requests().empty());
      continue;
    }
    ASSERT_EQ(prompt.Requests().size(), 1u);
    EXPECT_EQ(prompt.Requests()[0].text, c.said);
    EXPECT_EQ(prompt.Requests()[0].caption, u"注意");
    EXPECT_EQ(prompt.Requests()[0].icon, plat::PromptIcon::Warning);
  }
  plat::SetProgramFolderForTests(saved);
  plat::SetHelpOpenerForTests(nullptr);
}

}  // namespace
