// The book menu's recent files and favourites: the order, limit and merging of the recent list,
// entries that are empty or whose file is gone, adding, refusing, opening and editing favourites,
// and favourites files that are missing or damaged.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>

#include "core/global.h"
#include "platform/base/number.h"
#include "mainwin/dialogs/frm_list.h"
#include "platform/ui/qstring_text.h"
#include "book_window_list_file.h"
#include "mainwin_fixture.h"

namespace mainwin_test {
namespace {

namespace fs = std::filesystem;

class Recent : public MainWinTest {
 protected:
  CMyGlobal& G() { return *m_main->Global(); }
  fs::path FavoriteFile() const { return m_dir / "KavBookFavorite.dat"; }

  std::vector<QString> HistoryCaptions() {
    m_form->popBookHistClick();
    std::vector<QString> out;
    for (QAction* a : m_form->HistoryMenu()->actions()) out.push_back(a->text());
    return out;
  }
  // Captions of the favourites after the fixed items (add, edit, separator).
  std::vector<QString> FavoriteCaptions() {
    m_form->popBookFavoriteClick();
    QList<QAction*> items = m_form->FavoriteMenu()->actions();
    EXPECT_GE(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("追加(&A)"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("編集(&E)..."));
    EXPECT_TRUE(items[2]->isSeparator());
    std::vector<QString> out;
    for (int i = 3; i < items.size(); ++i) out.push_back(items[i]->text());
    return out;
  }
  std::vector<std::u16string> FavoriteLines() { return ReadListFile(FavoriteFile()); }
  void WriteFavorites(const std::vector<std::u16string>& lines) { WriteListFile(FavoriteFile(), lines); }
};

TEST_F(Recent, ListIsNewestFirstLimitedToFiveAndMergesOtherCapitals) {
  const QString none = QStringLiteral("（未選択）");
  EXPECT_EQ(HistoryCaptions(), std::vector<QString>(5, none));
  for (int tag = 0; tag < 5; ++tag) {
    EXPECT_EQ(m_form->HistoryMenu()->actions()[tag]->objectName(), QStringLiteral("popMenuHistPath%1").arg(tag + 1));
  }

  std::vector<std::u16string> books;
  std::vector<int> numbers;
  for (int i = 0; i < 6; ++i) {
    books.push_back(MakeBookFile("r" + std::to_string(i) + ".kav", {u"Sheet1"}));
    ASSERT_EQ(m_form->OpenBook(books.back().c_str()), 0);
    numbers.push_back(m_form->GetBookNo());
  }
  EXPECT_EQ(HistoryCaptions(), (std::vector<QString>{plat::ToQString(books[5]), plat::ToQString(books[4]), plat::ToQString(books[3]), plat::ToQString(books[2]), plat::ToQString(books[1])}));

  // A save puts its book first without a second entry.
  m_form->ShowBook(numbers[2]);
  ASSERT_EQ(m_form->SaveBook(0), 0);
  EXPECT_EQ(HistoryCaptions(), (std::vector<QString>{plat::ToQString(books[2]), plat::ToQString(books[5]), plat::ToQString(books[4]), plat::ToQString(books[3]), plat::ToQString(books[1])}));

  // The same path with other capitals is the same entry.
  const std::u16string upper = UpperAscii(books[4]);
  G().AddHistoryPath(upper.c_str());
  EXPECT_EQ(HistoryCaptions(), (std::vector<QString>{plat::ToQString(upper), plat::ToQString(books[2]), plat::ToQString(books[5]), plat::ToQString(books[3]), plat::ToQString(books[1])}));
}

TEST_F(Recent, ChoosingAnEntryOpensItWithTheOpenChecks) {
  std::u16string kept = MakeBookFile("kept.kav", {u"保存"});
  std::u16string gone = MakeBookFile("gone.kav", {u"Sheet1"});
  G().AddHistoryPath(kept.c_str());
  G().AddHistoryPath(gone.c_str());
  fs::remove(plat::ToUtf8(gone));
  HistoryCaptions();

  // An empty entry, a file that is gone.
  m_form->popMenuHistPath1Click(4);
  m_form->popMenuHistPath1Click(0);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"未設定のため開くことは出来ません。", u"ファイルを指定してください。"}));
  EXPECT_EQ(m_form->windowTitle(), QStringLiteral("カヴエド(Book1)"));

  // The item's own trigger opens the book; choosing it again finds it open.
  m_prompt->ClearRequests();
  m_form->HistoryMenu()->actions()[1]->trigger();
  EXPECT_EQ(m_form->windowTitle(), QStringLiteral("カヴエド(kept)"));
  EXPECT_EQ(std::u16string(G().GetHistoryPath(0)), kept);
  m_form->popMenuHistPath1Click(0);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"既に開かれているファイルを指定しています。"});
}

TEST_F(Recent, FavoritesAreAddedOnceUpToThirtyOne) {
  // No file: only the fixed items, and the file is looked for again next time.
  EXPECT_TRUE(FavoriteCaptions().empty());

  // A book never saved cannot be added.
  m_form->popBookFavoriteAddClick();
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"ファイルの指定がありません。"});
  EXPECT_FALSE(fs::exists(FavoriteFile()));

  std::u16string book = MakeBookFile("fav.kav", {u"Sheet1"});
  ASSERT_EQ(m_form->OpenBook(book.c_str()), 0);
  m_prompt->ClearRequests();
  m_form->popBookFavoriteAddClick();
  EXPECT_TRUE(m_prompt->Requests().empty());
  EXPECT_EQ(FavoriteLines(), std::vector<std::u16string>{book});
  EXPECT_EQ(FavoriteCaptions(), std::vector<QString>{plat::ToQString(book)});

  // Again, and with other capitals in the file: refused.
  m_form->popBookFavoriteAddClick();
  const std::u16string upper = UpperAscii(book);
  WriteFavorites({upper});
  m_form->popBookFavoriteAddClick();
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"既に登録されています。", u"既に登録されています。"}));

  // Thirty-one lines are the most.
  std::vector<std::u16string> full;
  for (int i = 0; i < 30; ++i) full.push_back(u"/books/b" + plat::IntToText(i) + u".kav");
  WriteFavorites(full);
  m_prompt->ClearRequests();
  m_form->popBookFavoriteAddClick();
  EXPECT_TRUE(m_prompt->Requests().empty());
  ASSERT_EQ(FavoriteLines().size(), 31u);
  EXPECT_EQ(FavoriteLines().back(), book);
  WriteFavorites(std::vector<std::u16string>(31, u"/books/x.kav"));
  m_form->popBookFavoriteAddClick();
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"指定可能な数を超えます。"});
}

TEST_F(Recent, MenuIsBuiltOnceUntilTheWindowChangesTheList) {
  WriteFavorites({u"/a.kav", u"/b.kav"});
  EXPECT_EQ(FavoriteCaptions(), (std::vector<QString>{QStringLiteral("/a.kav"), QStringLiteral("/b.kav")}));
  // A change from elsewhere shows only after this window's own add or edit.
  WriteFavorites({u"/c.kav"});
  EXPECT_EQ(FavoriteCaptions().size(), 2u);
  m_form->SetDialogRunner([](QDialog&) {});
  m_form->popBookFavoriteEditClick();
  EXPECT_EQ(FavoriteCaptions(), std::vector<QString>{QStringLiteral("/c.kav")});
}

TEST_F(Recent, OpeningAFavoriteChecksItsPath) {
  std::u16string book = MakeBookFile("open me.kav", {u"甲"});
  WriteFavorites({book, u"", std::u16string(261, u'a'), Path("missing.kav")});
  FavoriteCaptions();
  QList<QAction*> items = m_form->FavoriteMenu()->actions();
  ASSERT_EQ(items.size(), 7);
  for (int i = 4; i < 7; ++i) items[i]->trigger();
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"パスの指定がありません。", u"パスが長すぎます。",
                                                  u"ファイルを指定してください。"}));
  items[3]->trigger();
  EXPECT_EQ(m_form->windowTitle(), QStringLiteral("カヴエド(open me)"));
}

TEST_F(Recent, EditorRemovesAndReordersAndWritesTheFileBack) {
  WriteFavorites({u"/a.kav", u"/b.kav", u"/c.kav", u"/d.kav"});
  m_form->SetDialogRunner([&](QDialog& w) {
    auto* list = dynamic_cast<TfrmList*>(&w);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("お気に入り編集"));
    EXPECT_EQ(list->lbl_Msg->text(), QStringLiteral("お気に入りデータを編集します。"));
    EXPECT_FALSE(list->cmd_Ok->isVisibleTo(list));
    EXPECT_TRUE(list->cmd_Del->isVisibleTo(list));
    EXPECT_TRUE(list->btn_ListUp->isVisibleTo(list));
    EXPECT_EQ(list->cmd_Close->text(), QStringLiteral("閉じる(&C)"));
    ASSERT_EQ(list->GetItemCount(), 4);

    list->SelectRow(1, 1);
    m_prompt->Push(plat::IDYES);
    list->cmd_DelClick();  // b goes at once, the choice stays on row 1 (c)
    EXPECT_EQ(FavoriteLines(), (std::vector<std::u16string>{u"/a.kav", u"/c.kav", u"/d.kav"}));
    list->btn_ListUpClick(-1);  // c before a
    list->SelectRow(2, 1);
    list->btn_ListUpClick(1);  // d is last already: a beep
    list->SelectRow(0, 1);
    list->btn_ListUpClick(-1);  // first already: a beep
    // A reorder is written when the dialog closes.
    EXPECT_EQ(FavoriteLines(), (std::vector<std::u16string>{u"/a.kav", u"/c.kav", u"/d.kav"}));
    EXPECT_EQ(list->GetListSaved(), 1);
    list->cmd_CloseClick();
    EXPECT_EQ(FavoriteLines(), (std::vector<std::u16string>{u"/c.kav", u"/a.kav", u"/d.kav"}));
    EXPECT_EQ(list->GetSelectedIndex(), -1);
  });
  FavoriteCaptions();
  m_form->popBookFavoriteEditClick();
  EXPECT_EQ(FavoriteCaptions(),
            (std::vector<QString>{QStringLiteral("/c.kav"), QStringLiteral("/a.kav"), QStringLiteral("/d.kav")}));
  ASSERT_EQ(m_prompt->Requests().size(), 1u);
  EXPECT_EQ(m_prompt->Requests()[0].text, u"選択項目を削除します。よろしいですか？");
}

TEST_F(Recent, DamagedFavoritesFilesGiveWhatCanBeRead) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<QString> captions;
  };
  auto units = [](const std::u16string& t) { return std::string(reinterpret_cast<const char*>(t.data()), t.size() * 2); };
  const Case cases[] = {
      {"empty", "", {}},
      {"one odd byte", "\x41", {}},
      {"no line end", units(u"/x.kav"), {QStringLiteral("/x.kav")}},
      {"cut inside a unit", units(u"/x.kav\r\n/y") + "\x2e", {QStringLiteral("/x.kav"), QStringLiteral("/y")}},
      {"a very long line", units(std::u16string(1500, u'z')), {QString(1024, u'z'), QString(476, u'z')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(FavoriteFile(), std::ios::binary | std::ios::trunc) << c.bytes;
    m_form->SetDialogRunner([](QDialog&) {});
    m_form->popBookFavoriteEditClick();  // marks the menu unbuilt
    EXPECT_EQ(FavoriteCaptions(), c.captions);
  }
  // A folder in the file's place: no favourites, and adding is not reported.
  fs::remove(FavoriteFile());
  fs::create_directories(FavoriteFile());
  std::u16string book = MakeBookFile("f.kav", {u"Sheet1"});
  ASSERT_EQ(m_form->OpenBook(book.c_str()), 0);
  m_prompt->ClearRequests();
  m_form->popBookFavoriteAddClick();
  EXPECT_TRUE(m_prompt->Requests().empty());
  EXPECT_TRUE(FavoriteCaptions().empty());
}

}  // namespace
}  // namespace mainwin_test
