// Automatic backups: before a save overwrites a book file that was read from disk, the file as it
// is goes into the backup folder, at most once per file and day, with limits per file and in all;
// and the command that reopens a recorded copy as a new untitled book.
#include <unistd.h>

#include <QDialog>
#include <QDir>
#include <algorithm>
#include <vector>

#include "core/global.h"
#include "core/line.h"
#include "core/paths.h"
#include "book/book_info.h"
#include "book/core_util.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/frm_data_backup_list.h"
#include "mainwin/dialogs/frm_load_bk_file.h"
#include "mainwin/start/frm_main.h"
#include "platform/base/files.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/ui/qstring_text.h"

namespace {
// Characters of "yyyy/mm/dd" that decide whether two copies were made on the same day.
constexpr int kDayChars = 10;
// Names tried for a new copy before the last one is taken anyway.
constexpr int kCopyNameTries = 1000;

// Removes an entry from the list; its copy is deleted by the caller once the list is written.
void RemoveEntry(CMyLine& list, int entry, const std::u16string& base, std::vector<std::u16string>& dropped) {
  const int first = entry * backup_list::kLinesPerEntry;
  std::u16string copy = backup_list::CopyPath(base, list.GetString(first + backup_list::kCopyLine));
  if (!copy.empty()) dropped.push_back(copy);
  list.DeleteLines(first, backup_list::kLinesPerEntry);
}

bool NamedByAnEntry(const CMyLine& list, const std::u16string& copyLine) {
  for (int e = 0; e < backup_list::EntryCount(list); ++e) {
    const char16_t* line = list.GetString(e * backup_list::kLinesPerEntry + backup_list::kCopyLine);
    if (plat::StrICmpAscii(line, copyLine) == 0) return true;
  }
  return false;
}

// A book another program holds open for writing cannot be read for a copy; its save is refused
// right after with its own message, so no backup is attempted and no second message shown.
bool HeldByAnotherWriter(const std::u16string& path) {
  if (::access(plat::ToUtf8(path).c_str(), R_OK) != 0) return false;
  plat::File probe;
  return !probe.Open(path, plat::File::ForRead);
}

void WarnBackupFailed() { mainwin_core::Warn(u"自動バックアップファイルを作成できませんでした。"); }

// The backup folder holds copies of the user's books: a new one is readable by its owner only.
bool MakeBackupFolder(const std::u16string& folder) {
  if (plat::FolderExists(folder)) return true;
  return QDir().mkdir(plat::ToQString(folder),
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) ||
         plat::FolderExists(folder);
}
}  // namespace

int TfrmData::AutoBackup(const std::u16string& path) {
  CMyGlobal* g = m_main->Global();
  if (!g || !g->GetBflOn() || !m_book || m_book->fileVersion == 0 || FileExistKind(path) != 1) return 0;
  const std::u16string base = backup_list::BaseFolder();
  if (base.empty() || HeldByAnotherWriter(path)) return 0;
  CMyLine list(1024);
  backup_list::Load(list, base);

  const plat::LocalTime t = plat::Now();
  const std::u16string now =
      plat::Format("%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  for (int e = 0; e < backup_list::EntryCount(list); ++e) {
    const int first = e * backup_list::kLinesPerEntry;
    if (plat::StrICmpAscii(list.GetString(first + backup_list::kPathLine), path) == 0 &&
        CMyGlobal::CompareText(list.GetString(first + backup_list::kTimeLine), now.c_str(), kDayChars) == 0) {
      return 0;
    }
  }

  MakeBackupFolder(base + backup_list::kFolderName);
  // Each window counts its own copies, so two windows saving in the same second would pick the
  // same name: the counter skips names taken on disk or by an entry of the list.
  std::u16string copyLine, copy;
  for (int tries = 0; tries < kCopyNameTries; ++tries) {
    copyLine = std::u16string(backup_list::kFolderName) + u"\\F" +
               plat::Format("%04d%02d%02d_%02d%02d%02d%03d", t.year, t.month, t.day, t.hour, t.minute,
                            t.second, m_backupCounter++) +
               u".kbk";
    copy = backup_list::CopyPath(base, copyLine);
    if (FileExistKind(copy) == 0 && !NamedByAnEntry(list, copyLine)) break;
    copy.clear();
  }
  // The new copy is made and checked before any older copy is given up, so a failed copy (a
  // full disk) leaves the last good one and a list that names only files that exist.
  if (copy.empty() || !plat::CopyFile(path, copy, true)) {
    WarnBackupFailed();
    return 0;
  }
  std::vector<std::u16string> dropped;
  int count = 0;
  for (int e = 0; e < backup_list::EntryCount(list);) {
    const int first = e * backup_list::kLinesPerEntry;
    if (plat::StrICmpAscii(list.GetString(first + backup_list::kPathLine), path) == 0 &&
        ++count >= g->GetBackupOneMax()) {
      RemoveEntry(list, e, base, dropped);
    } else {
      ++e;
    }
  }
  const int keep = std::max(0, g->GetBackupListMax() - 1);
  while (backup_list::EntryCount(list) > keep) RemoveEntry(list, backup_list::EntryCount(list) - 1, base, dropped);

  list.InsertLines(0, backup_list::kLinesPerEntry);
  list.SetString(backup_list::kPathLine, path.c_str());
  list.SetString(backup_list::kTimeLine, now.c_str());
  list.SetString(backup_list::kCopyLine, copyLine.c_str());
  if (list.SaveToFile(base + backup_list::kListName) < 0) {
    // The old list still names the old copies: they stay, the unnamed new one goes.
    plat::DeleteFile(copy);
    WarnBackupFailed();
    return 0;
  }
  for (const std::u16string& d : dropped) plat::DeleteFile(d);
  return 1;
}

void TfrmData::mnuFileBkFileOpenClick() {
  CommitEdit();
  TfrmLoadBkFile chooser(this);
  RunDialog(chooser);
  if (chooser.GetResult() != 1) return;
  StoreSheetView();
  StoreTabIndex();
  OpenBookPath(chooser.GetPath().c_str());
}

