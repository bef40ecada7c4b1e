// The folder a kind of file dialog starts in: the last one chosen with that kind this run.
#include "platform/ui/last_folder.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using plat::FileDialogKind;
using plat::LastFolder;

TEST(LastFolder, EachKindStartsWhereItsLastFileWasChosen) {
  LastFolder::ForgetAll();
  struct Case {
    const char* name;
    QString proposed, fallback, start;
  };
  auto expectStarts = [](std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(LastFolder::StartPath(FileDialogKind::Book, c.proposed, c.fallback), c.start);
    }
  };
  // Nothing chosen yet: the caller's fallback, else the working folder.
  expectStarts({
      {"no name, no fallback", "", "", ""},
      {"a name alone", "book.kav", "", "book.kav"},
      {"a name in the fallback", "x.ksc", "/prog/usersrc", "/prog/usersrc/x.ksc"},
      {"the fallback alone", "", "/prog/usersrc", "/prog/usersrc"},
      {"a path keeps its folder", "/data/own.kav", "/prog", "/data/own.kav"},
  });
  LastFolder::Remember(FileDialogKind::Book, QStringLiteral("/home/u/books/a.kav"));
  LastFolder::Remember(FileDialogKind::Book, QString());  // a cancelled dialog changes nothing
  expectStarts({
      {"no name", "", "/prog", "/home/u/books"},
      {"a name goes to the last folder", "b.kav", "/prog", "/home/u/books/b.kav"},
      {"a path keeps its folder", "/data/own.kav", "", "/data/own.kav"},
  });
  // Other kinds keep their own.
  EXPECT_EQ(LastFolder::Folder(FileDialogKind::Export), QString());
  EXPECT_EQ(LastFolder::Folder(FileDialogKind::Program, QStringLiteral("/usr/bin")), QStringLiteral("/usr/bin"));
  LastFolder::Remember(FileDialogKind::Program, QStringLiteral("/opt/editor/bin/ed"));
  EXPECT_EQ(LastFolder::Folder(FileDialogKind::Program), QStringLiteral("/opt/editor/bin"));
  EXPECT_EQ(LastFolder::Folder(FileDialogKind::Book), QStringLiteral("/home/u/books"));
  LastFolder::ForgetAll();
  EXPECT_EQ(LastFolder::Folder(FileDialogKind::Book), QString());
}

}  // namespace
