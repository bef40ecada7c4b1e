// The book window with books: opening a written book, saving it under another name, the refusals
// of opening and saving, Save As that fails, the close questions, dropped files and the menus.
#include <QAction>
#include <QTabBar>
#include <functional>

#include "mainwin_fixture.h"

#include "platform/ui/qstring_text.h"

namespace mainwin_test {
namespace {

using Window = MainWinTest;

// The view record starts with the sheet's index in the run's sheet table, which differs between
// a book written and the same book read back; every other byte must match.
std::vector<char> WithoutSheetIndexes(std::vector<char> file) {
  // Reads a little-endian 32-bit value from four bytes starting at `at`, so bytes 01 02 00 00 give
  // 0x0201 (513). The caller must keep at+4 within the file.
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(file[at + i])) << (8 * i);
    return v;
  };
  // Records start after the 12-byte header. Each record has an 8-byte head, with the tag in the
  // low 16 bits of the first word and the payload length in the second, followed by `length`
  // payload bytes.
  size_t at = 12;  // magic and version
  // A trailing record head shorter than 8 bytes ends the walk without being read.
  while (at + 8 <= file.size()) {
    uint32_t tag = u32(at) & 0xFFFF, length = u32(at + 4);
    // Only the first 4 payload bytes of a sheet view record are cleared, and only when they lie
    // inside the file. For example, a view record at offset 12 has bytes 20..23 zeroed; if its
    // length is 20, the next record starts at 40.
    if (tag == kTagSheetView && at + 12 <= file.size()) std::fill_n(file.begin() + long(at + 8), 4, 0);
    // The end tag stops the walk even when bytes follow it.
    if (tag == kTagEnd) break;
    // A length that runs past the file pushes `at` beyond the size, so the while condition ends
    // the loop.
    at += 8 + length;
  }
  return file;
}

// Status field 1 shows the largest used row and column, field 2 is blank while the book is
// unmodified, and field 3 shows the zoom.
TEST_F(Window, StartsWithAnEmptyBookTabsAndStatusBar) {
  EXPECT_EQ(m_form->windowTitle(), QStringLiteral("カヴエド(Book1)"));
  ASSERT_EQ(m_form->Tabs()->count(), 1);
  EXPECT_EQ(m_form->Tabs()->tabText(0), QStringLiteral("Sheet1"));
  EXPECT_EQ(m_form->StatusText(1), QStringLiteral("最大:0行 0列"));
  EXPECT_EQ(m_form->StatusText(2), QString());
  EXPECT_EQ(m_form->StatusText(3), QStringLiteral("100%"));
  EXPECT_EQ(m_form->PositionText(), QStringLiteral("行:1　列:1"));
}

TEST_F(Window, OpensAWrittenBookAndSavesItUnderAnotherNameByteForByte) {
  std::u16string first = MakeBookFile("first.kav", {u"売上", u"在庫"});
  // OpenBook returns 0 on success, and an empty request list shows that no message was raised
  // while opening.
  ASSERT_EQ(m_form->OpenBook(first.c_str()), 0);
  EXPECT_TRUE(m_prompt->Requests().empty());
  // The title carries the book name without its extension.
  EXPECT_EQ(m_form->windowTitle(), QStringLiteral("カヴエド(first)"));
  ASSERT_EQ(m_form->Tabs()->count(), 2);
  EXPECT_EQ(m_form->Tabs()->tabText(0), QStringLiteral("売上"));
  EXPECT_EQ(m_form->Tabs()->tabText(1), QStringLiteral("在庫"));
  EXPECT_EQ(m_form->StatusText(2), QString());
  EXPECT_EQ(m_form->StatusText(3), QStringLiteral("100%"));

  // Saved in place first, so that both files carry the window's view of the sheet.
  ASSERT_EQ(m_form->SaveBook(0), 0);
  // Path builds a name inside the test directory.
  std::u16string second = Path("second");  // ".kav" is added
  // The chooser stands in for the file dialog. Save As asks it for a path, and the first argument
  // says whether a save path is wanted.
  m_form->SetPathChooser([&](bool save, const QString&) {
    EXPECT_TRUE(save);
    return plat::ToQString(second);
  });
  // SaveBook(1) is Save As, taking the chooser's path. Argument 0, used above, saves to the book's
  // current path.
  ASSERT_EQ(m_form->SaveBook(1), 0);
  EXPECT_EQ(m_form->windowTitle(), QStringLiteral("カヴエド(second)"));
  // The stored path is the chosen one with the extension appended.
  EXPECT_EQ(std::u16string(m_form->Book()->path), second + u".kav");
  // The two files are compared with their sheet indexes masked, since those are the only bytes
  // allowed to differ.
  EXPECT_EQ(WithoutSheetIndexes(Bytes(m_dir / "first.kav")), WithoutSheetIndexes(Bytes(m_dir / "second.kav")));
}

TEST_F(Window, OpenRefusesFoldersMissingFilesAndOpenBooks) {
  std::u16string book = MakeBookFile("book.kav", {u"A"});
  // A directory that carries the book extension, so opening it must be refused as a folder rather
  // than as a missing file.
  std::filesystem::create_directories(m_dir / "folder.kav");
  ASSERT_EQ(m_form->OpenBook(book.c_str()), 0);
  struct Case {
    std::u16string path;
    std::u16string message;
  } cases[] = {
      {Path("folder"), u"フォルダは指定できません。"},
      {Path("missing.kav"), u"ファイルを指定してください。"},
      {Path("book"), u"既に開かれているファイルを指定しています。"},  // ".kav" added, then open
  };
  // Requests are cleared for each case, so Texts() holds only that case's message. Every refusal
  // returns -1 and leaves the open book shown.
  for (const Case& c : cases) {
    m_prompt->ClearRequests();
    EXPECT_EQ(m_form->OpenBook(c.path.c_str()), -1);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], c.message);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("カヴエド(book)"));
  }
}

TEST_F(Window, AFailedOpenShowsANewEmptyBookAndKeepsTheOldOneOpen) {
  std::filesystem::path bad = m_dir / "bad.kav";
  // Two bytes are fewer than the 12-byte header that WithoutSheetIndexes skips.
  std::ofstream(bad, std::ios::binary) << "KV";  // truncated header
  int before = m_form->GetBookNo();
  // A read that fails still returns 0. The window reports the failure and switches to a new book
  // number, while the earlier book stays open in the core.
  ASSERT_EQ(m_form->OpenBook(plat::FromUtf8(bad.string()).c_str()), 0);
  EXPECT_FALSE(m_prompt->Requests().empty());
  EXPECT_NE(m_form->GetBookNo(), before);
  EXPECT_TRUE(m_main->Core().IsBookOpen(before));
  EXPECT_EQ(m_form->Tabs()->count(), 1);
}

TEST_F(Window, SaveAsThatFailsKeepsNamePathAndModifiedMark) {
  std::u16string book = MakeBookFile("keep.kav", {u"A"});
  ASSERT_EQ(m_form->OpenBook(book.c_str()), 0);
  // Setting the mark makes status field 2 read as modified, so the test can check that a failed
  // Save As leaves it set.
  m_form->SetModifiedMark(1);
  auto bytesBefore = Bytes(m_dir / "keep.kav");

  // A folder that does not exist cannot take the file.
  m_form->SetPathChooser([&](bool, const QString&) { return plat::ToQString(Path("no/where.kav")); });
  // SaveBook returns -1 and shows one message. The checks below show that name, path, mark and
  // file bytes are all unchanged.
  EXPECT_EQ(m_form->SaveBook(1), -1);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], u"保存できないファイルです。");

  EXPECT_EQ(m_form->windowTitle(), QStringLiteral("カヴエド(keep)"));
  EXPECT_EQ(std::u16string(m_form->Book()->name), u"keep");
  EXPECT_EQ(std::u16string(m_form->Book()->path), book);
  EXPECT_EQ(m_form->StatusText(2), QStringLiteral("変更あり"));
  EXPECT_EQ(Bytes(m_dir / "keep.kav"), bytesBefore);
}

// A save that another writer's lock or an overlong book-macro line stops is said as a failed
// save, and the book keeps its file and its modified mark.
TEST_F(Window, SaveStoppedByTheFileOrTheBookMacroSaysWhy) {
  std::u16string book = MakeBookFile("held.kav", {u"A"});
  ASSERT_EQ(m_form->OpenBook(book.c_str()), 0);
  m_form->SetModifiedMark(1);
  auto bytesBefore = Bytes(m_dir / "held.kav");

  // A second read-write handle holds the file while the save is attempted.
  plat::File other;
  ASSERT_TRUE(other.Open(book, plat::File::ReadWrite));
  EXPECT_EQ(m_form->SaveBook(0), -1);
  // No backup is tried of a file another writer holds: the refused save says why, once.
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"他のプログラムが使用中のため保存できません。"});
  // The handle is released first, so the next failure can only come from the macro line.
  other.Close();

  m_prompt->ClearRequests();
  // The owner id is set before the overlong line is stored. The save then reports the line size
  // and, separately, the failure code -1.
  m_form->Book()->macroOwnerId = 5;
  std::string line(1001, 'a');
  m_main->Core().GetBookMacroLines(m_form->GetBookNo())->SetLine(0, line.data(), int(line.size()));
  EXPECT_EQ(m_form->SaveBook(0), -1);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"ブックマクロの行サイズが大きいです。", u"保存に失敗しました。(-1)"}));
  EXPECT_EQ(m_form->StatusText(2), QStringLiteral("変更あり"));
  EXPECT_EQ(Bytes(m_dir / "held.kav"), bytesBefore);
}

TEST_F(Window, SaveAsRefusesTheBooksOwnPathAndAsksBeforeOverwriting) {
  std::u16string own = MakeBookFile("own.kav", {u"A"});
  MakeBookFile("taken.kav", {u"B"});
  ASSERT_EQ(m_form->OpenBook(own.c_str()), 0);
  // Choosing the book's own path is refused with the same already-open message that OpenBook uses.
  m_form->SetPathChooser([&](bool, const QString&) { return plat::ToQString(own); });
  EXPECT_EQ(m_form->SaveBook(1), -1);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], u"既に開かれているファイルを指定しています。");

  m_prompt->ClearRequests();
  m_form->SetPathChooser([&](bool, const QString&) { return plat::ToQString(Path("taken.kav")); });
  // Push queues the answer for the next prompt. A No at the overwrite question, whose default
  // answer is No, makes Save As return -1 and keep the old name.
  m_prompt->Push(plat::IDNO);
  EXPECT_EQ(m_form->SaveBook(1), -1);
  ASSERT_EQ(m_prompt->Requests().size(), 1u);
  EXPECT_EQ(m_prompt->Requests()[0].text, u"既にファイルがあります。上書きしてもよろしいですか？");
  EXPECT_EQ(m_prompt->Requests()[0].caption, u"確認");
  EXPECT_EQ(m_prompt->Requests()[0].defaultAnswer, plat::IDNO);
  EXPECT_EQ(std::u16string(m_form->Book()->name), u"own");

  // A Yes lets the overwrite go ahead, and the book takes the new file's name.
  m_prompt->Push(plat::IDYES);
  EXPECT_EQ(m_form->SaveBook(1), 0);
  EXPECT_EQ(std::u16string(m_form->Book()->name), u"taken");
}

TEST_F(Window, ClosingAModifiedBookAsksAndAFailedSaveKeepsTheWindow) {
  std::u16string book = MakeBookFile("close.kav", {u"A"});
  ASSERT_EQ(m_form->OpenBook(book.c_str()), 0);
  m_form->SetModifiedMark(1);
  // Cancel keeps the window open.
  m_prompt->Push(plat::IDCANCEL);
  // Cancel makes close() return false. The question names the book and offers Yes, No and Cancel.
  EXPECT_FALSE(m_form->close());
  ASSERT_FALSE(m_prompt->Requests().empty());
  EXPECT_EQ(m_prompt->Requests()[0].text, u"closeが更新されています。保存しますか？");
  EXPECT_EQ(m_prompt->Requests()[0].caption, u"確認");
  EXPECT_EQ(m_prompt->Requests()[0].buttons, plat::PromptButtons::YesNoCancel);
  // Yes with a save that fails (its folder went away): the window stays and the book stays
  // modified.
  std::filesystem::rename(m_dir, m_dir.string() + ".away");
  m_prompt->ClearRequests();
  m_prompt->Push(plat::IDYES);
  EXPECT_FALSE(m_form->close());
  EXPECT_EQ(m_main->Window(0), m_form);
  EXPECT_EQ(m_form->Book()->modified, 1);
  EXPECT_EQ(m_form->StatusText(2), QStringLiteral("変更あり"));
  // Yes with a working save closes.
  std::filesystem::rename(m_dir.string() + ".away", m_dir);
  m_prompt->Push(plat::IDYES);
  EXPECT_TRUE(m_form->close());
  EXPECT_EQ(m_main->Window(0), nullptr);
}

TEST_F(Window, ClosingSaysWhenTheOptionsCannotBeWritten) {
  std::filesystem::remove(m_dir / "KavEd.ini");
  // A directory in place of the settings file makes writing the options fail. The close still
  // succeeds but shows one message.
  std::filesystem::create_directory(m_dir / "KavEd.ini");  // no file can replace it
  m_prompt->ClearRequests();
  EXPECT_TRUE(m_form->close());
  ASSERT_EQ(m_prompt->Requests().size(), 1u);
  EXPECT_EQ(m_prompt->Requests()[0].text, u"書き込みに失敗しました。");
}

TEST_F(Window, ClosingTheOnlyWindowAsksForItsOwnBookFirstThenTheOthers) {
  int own = m_form->GetBookNo();
  m_form->SetModifiedMark(1);
  // The new book becomes the shown one, so it is the first to be asked about.
  m_form->mnuFileNewClick();  // a second book, shown now
  int second = m_form->GetBookNo();
  m_form->SetModifiedMark(1);
  // Answers are taken in order. No discards Book2, then Cancel on Book1 stops the close with Book1
  // still open and shown.
  m_prompt->Push(plat::IDNO);
  m_prompt->Push(plat::IDCANCEL);
  EXPECT_FALSE(m_form->close());
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_EQ(Texts()[0], u"Book2が更新されています。保存しますか？");
  EXPECT_EQ(Texts()[1], u"Book1が更新されています。保存しますか？");
  EXPECT_FALSE(m_main->Core().IsBookOpen(second));
  EXPECT_TRUE(m_main->Core().IsBookOpen(own));
  EXPECT_EQ(m_form->GetBookNo(), own);  // shown while asked
}

TEST_F(Window, CloseBookRefusesTheLastBookAndOtherwiseShowsAnotherOne) {
  // The tool button and the file menu's close are one command.
  QAction* menuClose = m_form->FindMenuAction(QStringLiteral("閉じる(&C)"));
  ASSERT_NE(menuClose, nullptr);
  // Both closers run the same checks, and each iteration again starts with a single book, because
  // the one it adds is closed again.
  const std::function<void()> closers[] = {[&] { m_form->tb_BookCloseClick(); }, [&] { menuClose->trigger(); }};
  for (const auto& closeBook : closers) {
    m_prompt->ClearRequests();
    // With one book left, closing is refused with one message.
    closeBook();
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], u"最後のファイルのため閉じることは出来ません。");
    int first = m_form->GetBookNo();
    m_form->mnuFileNewClick();
    int second = m_form->GetBookNo();
    // Closing the added book removes it from the core and shows the book that was shown before it.
    closeBook();
    EXPECT_FALSE(m_main->Core().IsBookOpen(second));
    EXPECT_EQ(m_form->GetBookNo(), first);
  }
}

TEST_F(Window, SecondWindowNeedsTwoBooksAndAtMostTwoWindows) {
  // With only one book open, a second window is refused.
  m_form->mnuFileOpenFormClick();
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], u"複数のファイルが存在しないため新しいフォームを開くことは出来ません。");
  int first = m_form->GetBookNo();
  m_form->mnuFileNewClick();
  // After a new book is added and shown, the second window takes the other book, `first`.
  m_form->mnuFileOpenFormClick();
  TfrmData* other = m_main->Window(1);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->GetBookNo(), first);
  m_prompt->ClearRequests();
  // A third window is refused from either window.
  other->mnuFileOpenFormClick();
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], u"３つ以上のフォームを開くことは出来ません。");
  // Closing the second window closes its book only.
  EXPECT_TRUE(other->close());
  EXPECT_FALSE(m_main->Core().IsBookOpen(first));
  EXPECT_NE(m_main->Window(0), nullptr);
}

TEST_F(Window, DroppedBooksOpenInAnyCaseOfTheExtensionOthersAreRefused) {
  MakeBookFile("drop.kav", {u"D"});
  std::filesystem::rename(m_dir / "drop.kav", m_dir / "drop.KaV");
  // Only the first dropped file is opened; the second path raises no message. The extension
  // matches in any letter case.
  m_form->DropFile({QString::fromStdString((m_dir / "drop.KaV").string()), QStringLiteral("/ignored.kav")});
  EXPECT_EQ(m_form->Tabs()->tabText(0), QStringLiteral("D"));
  EXPECT_TRUE(m_prompt->Requests().empty());
  // A dropped file without the book extension is refused with one message.
  m_form->DropFile({QString::fromStdString((m_dir / "notes.doc").string())});
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], u"処理対象外のファイルです。");
}

TEST_F(Window, MenusHoldEveryEntryLaterCommandsDisabled) {
  struct Item {
    const char* caption;
    bool enabled;
  } items[] = {
      {"新規ファイル作成(&N)", true}, {"開く(&O)...", true}, {"保存(&S)", true},
      {"名前を付けて保存(&A)...", true}, {"新しいフォームを開く(&F)", true}, {"全ファイルを閉じる(&Q)", true},
      {"原寸(&G)", true}, {"表示拡大(&U)", true}, {"表示縮小(&D)", true},
      {"自動バックアップファイル読込(&B)...", true}, {"インポート(&I)...", true}, {"エクスポート(&E)...", true},
      {"プレビュー(&V)...", true}, {"検索(&F)...", true},
      {"置換(&R)...", true}, {"元に戻す(&Z)", true}, {"ブックマクロ実行(&B)...", true},
      {"カードモードON(&M)", true}, {"オプション(カード)(&O)...", true}, {"オプション(&O)...", true},
  };
  for (const Item& i : items) {
    QAction* a = m_form->FindMenuAction(QString::fromUtf8(i.caption));
    // Streaming the caption names the missing or mis-enabled entry, and ASSERT stops before a null
    // action is used.
    ASSERT_NE(a, nullptr) << i.caption;
    EXPECT_EQ(a->isEnabled(), i.enabled) << i.caption;
  }
  // Save is reached with Ctrl+S.
  EXPECT_EQ(m_form->FindMenuAction(QStringLiteral("保存(&S)"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
}

}  // namespace
}  // namespace mainwin_test
