// The book window's file dialogs start where the user last chose a file with a dialog of the same
// kind this run; Save As of a book with a file starts at that file.
#include <QAction>
#include <filesystem>
#include <utility>
#include <vector>

#include "book_window_cmds_fixture.h"
#include "core/global.h"
#include "objects/core/obj_types.h"
#include "platform/ui/last_folder.h"
#include "platform/ui/qstring_text.h"

namespace mainwin_test {
namespace {

class DialogFolders : public BookWindowCmds {
 protected:
  void SetUp() override {
    BookWindowCmds::SetUp();
    plat::LastFolder::ForgetAll();  // a fresh run
    for (const char* folder : {"a", "b", "exp"}) std::filesystem::create_directories(m_dir / folder);
  }
  void TearDown() override {
    plat::LastFolder::ForgetAll();
    BookWindowCmds::TearDown();
  }
};

TEST_F(DialogFolders, BookDialogsStartInTheLastFolderAndSaveAsAtTheBooksFile) {
  const std::u16string one = MakeBookFile("a/one.kav", {u"A"});
  std::vector<QString> starts;
  QString answer;
  m_form->SetPathChooser([&](bool, const QString& start) {
    starts.push_back(start);
    return answer;
  });
  answer = plat::ToQString(one);
  ASSERT_EQ(m_form->OpenBook(nullptr), 0);
  answer.clear();  // cancelled from here on, unless said
  EXPECT_EQ(m_form->OpenBook(nullptr), -1);
  EXPECT_EQ(m_form->SaveBook(1), -1);
  answer = plat::ToQString(Path("b/two.kav"));
  ASSERT_EQ(m_form->SaveBook(1), 0);
  answer.clear();
  EXPECT_EQ(m_form->SaveBook(1), -1);
  EXPECT_EQ(m_form->OpenBook(nullptr), -1);
  const std::vector<QString> want = {
      QString(),             // the first dialog of the run: the working folder
      plat::ToQString(Path("a")),          // where the book was chosen
      plat::ToQString(one),                // Save As of the book: its own file
      plat::ToQString(one),                // a cancelled dialog remembers nothing
      plat::ToQString(Path("b/two.kav")),  // the book is now that file
      plat::ToQString(Path("b")),
  };
  EXPECT_EQ(starts, want);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(DialogFolders, ExportImportAndPictureEachKeepTheirOwnFolder) {
  std::vector<std::pair<plat::FileDialogKind, QString>> starts;
  QString answer;
  m_form->SetKindChooser([&](TfrmData::FileKindDialog& d) {
    starts.emplace_back(d.kind, d.startFolder);
    return answer;
  });
  Put(0, 0, u"x");
  m_main->Global()->SetExpIniKind(2);  // tab-separated
  answer = plat::ToQString(Path("exp/out.txt"));
  m_form->findChild<QAction*>("mnuFileExp")->trigger();
  ASSERT_TRUE(std::filesystem::exists(m_dir / "exp" / "out.txt"));
  answer.clear();
  m_form->findChild<QAction*>("mnuFileImp")->trigger();
  m_form->PlaceObject(kObjImage, 0, nullptr, 0);
  m_form->findChild<QAction*>("mnuFileExp")->trigger();
  using Kind = plat::FileDialogKind;
  const std::vector<std::pair<Kind, QString>> want = {
      {Kind::Export, QString()},
      {Kind::Import, QString()},   // not the export's folder
      {Kind::Picture, QString()},  // nor the picture's
      {Kind::Export, plat::ToQString(Path("exp"))},
  };
  EXPECT_EQ(starts, want);
}

}  // namespace
}  // namespace mainwin_test
