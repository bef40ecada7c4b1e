// Automatic backups of the book window: the copy made before a save, once a day per file, the
// limits per file and in all, the chooser that reopens a copy, and list files that were cut
// short, corrupted or edited to point outside the backup folder.
#include <sys/stat.h>

#include <QLineEdit>
#include <QListWidget>

#include "book_window_cmds_fixture.h"
#include "book_window_list_file.h"
#include "full_disk.h"
#include "core/global.h"
#include "platform/base/number.h"
#include "mainwin/dialogs/frm_load_bk_file.h"
#include "platform/ui/qstring_text.h"

namespace mainwin_test {
namespace {

namespace fs = std::filesystem;

class Backup : public BookWindowCmds {
 protected:
  CMyGlobal& G() { return *m_main->Global(); }
  fs::path ListFile() const { return m_dir / "KavEdBakList.dat"; }

  std::vector<std::u16string> ListLines() { return ReadListFile(ListFile()); }
  void WriteList(const std::vector<std::u16string>& lines) { WriteListFile(ListFile(), lines); }
  // An entry of an older day whose copy exists and holds its own name.
  std::vector<std::u16string> OldEntry(const std::u16string& path, int day, const std::string& copy) {
    fs::create_directories(m_dir / "AutoBackup");
    std::ofstream(m_dir / "AutoBackup" / copy) << copy;
    return {path, plat::Format("2001/01/%02d 10:00:00", day), u"AutoBackup\\" + plat::FromUtf8(copy), u"", u""};
  }
  static void Append(std::vector<std::u16string>& list, const std::vector<std::u16string>& entry) {
    list.insert(list.end(), entry.begin(), entry.end());
  }
  fs::path CopyOf(const std::u16string& line) {
    return m_dir / plat::ToUtf8(line.substr(std::u16string(u"AutoBackup\\").size())).insert(0, "AutoBackup/");
  }
  // Opens a written book, changes a cell and saves it in place.
  std::u16string OpenBookFileOnDisk(const std::string& name) {
    std::u16string path = MakeBookFile(name, {u"Sheet1"});
    EXPECT_EQ(m_form->OpenBook(path.c_str()), 0);
    return path;
  }
  void ChangeAndSave(const char16_t* text) {
    Put(0, 0, text);
    ASSERT_EQ(m_form->SaveBook(0), 0);
  }
  // The chooser over the current list, driven through the window's command.
  void ChooseInCommand(const std::function<void(TfrmLoadBkFile&)>& drive) {
    m_form->SetDialogRunner([&](QDialog& w) {
      auto* chooser = dynamic_cast<TfrmLoadBkFile*>(&w);
      ASSERT_NE(chooser, nullptr);
      drive(*chooser);
    });
    m_form->mnuFileBkFileOpenClick();
  }
};

TEST_F(Backup, SaveKeepsTheFileAsItWasOncePerDay) {
  std::u16string book = OpenBookFileOnDisk("sales.kav");
  std::vector<char> before = Bytes(plat::ToUtf8(book));
  ChangeAndSave(u"first change");

  std::vector<std::u16string> lines = ListLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], book);
  const plat::LocalTime t = plat::Now();
  EXPECT_EQ(lines[1].substr(0, 10), plat::Format("%04d/%02d/%02d", t.year, t.month, t.day));
  EXPECT_EQ(lines[1].size(), 19u);
  EXPECT_EQ(lines[2].substr(0, 12), u"AutoBackup\\F");
  EXPECT_EQ(lines[2].substr(lines[2].size() - 7), u"000.kbk");
  EXPECT_EQ(lines[3], u"");
  EXPECT_EQ(lines[4], u"");
  EXPECT_EQ(Bytes(CopyOf(lines[2])), before);
  EXPECT_NE(Bytes(plat::ToUtf8(book)), before);

  // Same day: no second copy, the list is left alone.
  ChangeAndSave(u"second change");
  EXPECT_EQ(ListLines(), lines);

  // The copy of an earlier day does not count for today.
  lines[1] = u"2001/01/01 09:00:00";
  WriteList(lines);
  std::vector<char> beforeThird = Bytes(plat::ToUtf8(book));
  ChangeAndSave(u"third change");
  std::vector<std::u16string> now = ListLines();
  ASSERT_EQ(now.size(), 10u);
  EXPECT_EQ(now[0], book);
  EXPECT_EQ(now[2].substr(now[2].size() - 7), u"001.kbk");
  EXPECT_EQ(Bytes(CopyOf(now[2])), beforeThird);
  EXPECT_EQ(now[6], u"2001/01/01 09:00:00");
}

TEST_F(Backup, NoCopyWithoutAnEarlierFileFromDiskOrWithBackupsOff) {
  // A new book saved twice: never read from a file, never copied.
  m_form->SetPathChooser([&](bool, const QString&) { return plat::ToQString(Path("new.kav")); });
  ChangeAndSave(u"x");
  ChangeAndSave(u"y");
  EXPECT_FALSE(fs::exists(ListFile()));

  // Backups switched off.
  OpenBookFileOnDisk("off.kav");
  G().SetBflOn(false);
  ChangeAndSave(u"z");
  EXPECT_FALSE(fs::exists(ListFile()));
  G().SetBflOn(true);

  // Save As to a name that does not exist yet: nothing is overwritten.
  m_form->SetPathChooser([&](bool, const QString&) { return plat::ToQString(Path("fresh.kav")); });
  ASSERT_EQ(m_form->SaveBook(1), 0);
  EXPECT_FALSE(fs::exists(ListFile()));
  EXPECT_FALSE(fs::exists(m_dir / "AutoBackup"));
}

TEST_F(Backup, FolderIsMadeForTheOwnerOnly) {
  OpenBookFileOnDisk("own.kav");
  ChangeAndSave(u"x");
  struct stat st {};
  ASSERT_EQ(::stat((m_dir / "AutoBackup").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(Backup, PerFileLimitRemovesTheOldestCopiesOfThatFileOnly) {
  struct Case {
    int oneMax;
    size_t keptOld;  // older copies of the book that stay
  };
  for (const Case c : {Case{1, 0}, Case{3, 2}, Case{9, 3}}) {
    SCOPED_TRACE(c.oneMax);
    std::u16string book = OpenBookFileOnDisk("limit" + std::to_string(c.oneMax) + ".kav");
    const std::u16string upper = UpperAscii(book);
    std::vector<std::u16string> list;
    Append(list, OldEntry(book, 5, "b5.kbk"));
    Append(list, OldEntry(Path("other.kav"), 4, "o4.kbk"));
    Append(list, OldEntry(upper, 3, "b3.kbk"));  // other capitals: the same book file
    Append(list, OldEntry(book, 2, "b2.kbk"));
    WriteList(list);
    G().SetBackupOneMax(c.oneMax);
    ChangeAndSave(u"x");

    std::vector<std::u16string> lines = ListLines();
    ASSERT_EQ(lines.size(), 5 * (2 + c.keptOld));
    EXPECT_EQ(lines[0], book);
    std::vector<std::string> kept;
    for (size_t i = 5; i < lines.size(); i += 5) kept.push_back(plat::ToUtf8(lines[i + 2]));
    const std::vector<std::string> all = {"AutoBackup\\b5.kbk", "AutoBackup\\o4.kbk", "AutoBackup\\b3.kbk",
                                          "AutoBackup\\b2.kbk"};
    std::vector<std::string> expected;
    size_t own = 0;
    for (const std::string& e : all) {
      if (e.find("o4") != std::string::npos || own++ < c.keptOld) expected.push_back(e);
    }
    EXPECT_EQ(kept, expected);
    for (const char* name : {"b5.kbk", "b3.kbk", "b2.kbk"}) {
      bool listed = std::find(kept.begin(), kept.end(), std::string("AutoBackup\\") + name) != kept.end();
      EXPECT_EQ(fs::exists(m_dir / "AutoBackup" / name), listed) << name;
    }
    EXPECT_TRUE(fs::exists(m_dir / "AutoBackup" / "o4.kbk"));
    fs::remove(ListFile());
  }
}

TEST_F(Backup, TotalLimitRemovesTheOldestEntriesOfAllFiles) {
  std::u16string book = OpenBookFileOnDisk("total.kav");
  G().SetBackupListMax(10);
  std::vector<std::u16string> list;
  for (int i = 0; i < 10; ++i) Append(list, OldEntry(Path("f" + std::to_string(i) + ".kav"), 20 - i, "c" + std::to_string(i) + ".kbk"));
  WriteList(list);
  ChangeAndSave(u"x");
  std::vector<std::u16string> lines = ListLines();
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_EQ(lines[0], book);
  EXPECT_EQ(lines[45], Path("f8.kav"));
  EXPECT_FALSE(fs::exists(m_dir / "AutoBackup" / "c9.kbk"));
  EXPECT_TRUE(fs::exists(m_dir / "AutoBackup" / "c8.kbk"));
}

TEST_F(Backup, ListLinesThatLeaveTheBackupFolderAreNeverDeletedOrOpened) {
  std::u16string book = OpenBookFileOnDisk("safe.kav");
  fs::create_directories(m_dir / "sub");
  for (const char* victim : {"victim.txt", "sub/inner.txt"}) std::ofstream(m_dir / victim) << "keep";
  const std::vector<std::u16string> bad = {
      u"AutoBackup\\..\\victim.txt", u"AutoBackup/../victim.txt", u"../victim.txt", u"victim.txt",
      plat::FromUtf8((m_dir / "victim.txt").string()), u"AutoBackup\\..", u"sub\\inner.txt",
      u"AutoBackup\\x\x01y.kbk"};
  std::vector<std::u16string> list;
  for (const std::u16string& line : bad) Append(list, {book, u"2001/01/01 10:00:00", line, u"", u""});
  WriteList(list);

  // The chooser refuses every one of them.
  TfrmLoadBkFile chooser(m_form);
  ASSERT_EQ(chooser.lst_Main->count(), int(bad.size()));
  for (int row = 0; row < int(bad.size()); ++row) {
    m_prompt->ClearRequests();
    chooser.lst_Main->setCurrentRow(row);
    chooser.cmd_OkClick();
    EXPECT_EQ(Texts(), std::vector<std::u16string>{u"ファイルが見つかりません。"}) << row;
    EXPECT_EQ(chooser.GetResult(), 0);
  }

  // The per-file limit removes them all from the list, but deletes nothing outside.
  G().SetBackupOneMax(1);
  ChangeAndSave(u"x");
  EXPECT_EQ(ListLines().size(), 5u);
  EXPECT_TRUE(fs::exists(m_dir / "victim.txt"));
  EXPECT_TRUE(fs::exists(m_dir / "sub" / "inner.txt"));
}

TEST_F(Backup, DamagedListFilesCountAsWhatCanBeRead) {
  struct Case {
    const char* name;
    std::string bytes;
    size_t entriesBefore;  // entries the chooser shows before the save
  };
  const std::string entry = [] {
    std::u16string t = u"/nowhere/a.kav\r\n2001/01/01 10:00:00\r\nAutoBackup\\Fold.kbk\r\n\r\n\r\n";
    return std::string(reinterpret_cast<const char*>(t.data()), t.size() * 2);
  }();
  const Case cases[] = {
      {"empty", "", 0},
      {"one odd byte", "\x41", 0},
      {"cut inside an entry", entry.substr(0, 40), 1},
      {"cut inside a unit", entry + entry.substr(0, 7), 2},
      {"binary noise", std::string("\xff\xfe\x00\xd8\x0d\x00\x0a", 7) + std::string(1000, '\x01'), 1},
      {"a folder", "", 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(ListFile());
    if (std::string(c.name) == "a folder") {
      fs::create_directories(ListFile());
    } else {
      std::ofstream(ListFile(), std::ios::binary) << c.bytes;
    }
    {
      TfrmLoadBkFile chooser(m_form);
      EXPECT_EQ(size_t(chooser.lst_Main->count()), c.entriesBefore);
    }
    std::u16string book = OpenBookFileOnDisk("damaged" + std::to_string(n++) + ".kav");
    ChangeAndSave(u"x");
    if (std::string(c.name) == "a folder") {
      EXPECT_TRUE(fs::is_directory(ListFile()));
      fs::remove_all(ListFile());
      continue;
    }
    std::vector<std::u16string> lines = ListLines();
    ASSERT_EQ(lines.size() % 5, 0u);
    ASSERT_EQ(lines.size(), 5 * (c.entriesBefore + 1));
    EXPECT_EQ(lines[0], book);
  }
}

TEST_F(Backup, TwoWindowsSavingAtOnceKeepBothCopies) {
  std::u16string first = OpenBookFileOnDisk("one.kav");
  const int firstNo = m_form->GetBookNo();
  std::u16string second = OpenBookFileOnDisk("two.kav");
  TfrmData* other = m_main->ShowBookWindow(1, firstNo);
  ASSERT_NE(other, nullptr);
  const std::vector<char> firstBefore = Bytes(plat::ToUtf8(first));
  const std::vector<char> secondBefore = Bytes(plat::ToUtf8(second));
  other->MoveCursor(0, 0);
  other->SetCursorCellText(u"one changed");
  ChangeAndSave(u"two changed");
  ASSERT_EQ(other->SaveBook(0), 0);

  // Both windows count from 0; the second copy must not replace the first one's file.
  std::vector<std::u16string> lines = ListLines();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], first);
  EXPECT_EQ(lines[5], second);
  EXPECT_NE(lines[2], lines[7]);
  EXPECT_EQ(Bytes(CopyOf(lines[2])), firstBefore);
  EXPECT_EQ(Bytes(CopyOf(lines[7])), secondBefore);
}

// A copy that cannot be made (here the book is held by another writer, so it cannot be read) is
// said, and the last good copy and the list stay as they were, even with one copy per file.
TEST_F(Backup, AFailedCopyKeepsTheLastGoodCopyAndTheList) {
  std::u16string book = OpenBookFileOnDisk("held.kav");
  std::vector<std::u16string> list;
  Append(list, OldEntry(book, 5, "b5.kbk"));
  WriteList(list);
  G().SetBackupOneMax(1);
  Put(0, 0, u"x");
  // A full disk: the copy's write fails first.
  int saved = 0;
  ASSERT_TRUE(OnFullDisk([&] { saved = m_form->SaveBook(0); }));
  EXPECT_NE(saved, 0);
  ASSERT_FALSE(Texts().empty());
  EXPECT_EQ(Texts()[0], u"自動バックアップファイルを作成できませんでした。");
  EXPECT_EQ(ListLines(), list);
  EXPECT_TRUE(fs::exists(m_dir / "AutoBackup" / "b5.kbk"));
  EXPECT_EQ(std::distance(fs::directory_iterator(m_dir / "AutoBackup"), fs::directory_iterator()), 1);
  m_prompt->ClearRequests();
  ASSERT_EQ(m_form->SaveBook(0), 0);
  EXPECT_TRUE(Texts().empty());
  EXPECT_FALSE(fs::exists(m_dir / "AutoBackup" / "b5.kbk"));
  EXPECT_EQ(ListLines().size(), 5u);
}

// A list entry may name a copy file that is not there (an older program version, a copy the
// user deleted): the new copy never takes that name, so two entries never share one file.
TEST_F(Backup, ANewCopyNeverTakesANameTheListHolds) {
  std::u16string book = OpenBookFileOnDisk("named.kav");
  std::vector<std::u16string> list;
  const plat::LocalTime t = plat::Now();
  // The names this window would pick over the next seconds, all held by another book's entries.
  for (int s = 0; s < 4; ++s) {
    for (int counter = 0; counter < 3; ++counter) {
      int sec = t.second + s, min = t.minute + sec / 60;
      list.insert(list.end(), {Path("other.kav"), u"2001/01/01 10:00:00",
                               plat::Format("AutoBackup\\F%04d%02d%02d_%02d%02d%02d%03d.kbk", t.year, t.month, t.day,
                                            t.hour + min / 60, min % 60, sec % 60, counter),
                               u"", u""});
    }
  }
  WriteList(list);
  ChangeAndSave(u"x");
  std::vector<std::u16string> lines = ListLines();
  ASSERT_EQ(lines.size(), list.size() + 5);
  EXPECT_EQ(lines[0], book);
  for (size_t i = 7; i < lines.size(); i += 5) EXPECT_NE(lines[2], lines[i]);
  EXPECT_TRUE(fs::exists(CopyOf(lines[2])));
}

TEST_F(Backup, ChooserReopensACopyAsANewUntitledBook) {
  std::u16string book = OpenBookFileOnDisk("report.kav");
  Put(0, 0, u"before");
  ASSERT_EQ(m_form->SaveBook(0), 0);
  std::vector<std::u16string> lines = ListLines();
  lines[1] = u"2001/01/01 09:00:00";
  WriteList(lines);
  ChangeAndSave(u"after");
  ASSERT_EQ(ListLines().size(), 10u);
  const int bookNo = m_form->GetBookNo();

  // Nothing chosen, a copy gone missing, then cancel: nothing opens.
  fs::remove(CopyOf(ListLines()[7]));
  ChooseInCommand([&](TfrmLoadBkFile& c) {
    ASSERT_EQ(c.lst_Main->count(), 2);
    EXPECT_EQ(c.lst_Main->item(0)->text(), plat::ToQString(ListLines()[1]) + QStringLiteral("　：　report.kav"));
    c.cmd_OkClick();
    c.lst_Main->setCurrentRow(1);
    EXPECT_EQ(c.txt_Path->text(), plat::ToQString(book));
    c.cmd_OkClick();
    c.cmd_CloseClick();
  });
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"リストを選択してください。", u"ファイルが見つかりません。"}));
  EXPECT_EQ(m_form->GetBookNo(), bookNo);

  // The newest copy holds the book as it was before the last save.
  m_prompt->ClearRequests();
  ChooseInCommand([&](TfrmLoadBkFile& c) {
    c.lst_Main->setCurrentRow(0);
    c.cmd_OkClick();
    EXPECT_EQ(c.GetResult(), 1);
    EXPECT_EQ(c.GetPath(), plat::FromUtf8(CopyOf(ListLines()[2]).string()));
  });
  EXPECT_TRUE(m_prompt->Requests().empty());
  EXPECT_NE(m_form->GetBookNo(), bookNo);
  EXPECT_EQ(Cell(0, 0), u"before");
  EXPECT_EQ(m_form->Book()->path[0], 0);
  EXPECT_TRUE(m_form->windowTitle().startsWith(QStringLiteral("カヴエド(Book")));
  EXPECT_EQ(std::u16string(G().GetHistoryPath(0)), book);
  EXPECT_NE(m_form->FindMenuAction(QStringLiteral("自動バックアップファイル読込(&B)...")), nullptr);
  EXPECT_TRUE(m_form->FindMenuAction(QStringLiteral("自動バックアップファイル読込(&B)..."))->isEnabled());
}

}  // namespace
}  // namespace mainwin_test
