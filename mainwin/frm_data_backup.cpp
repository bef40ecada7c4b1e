// Automatic backups: before a save overwrites a book file that was read from disk, the file as it
// is goes into the backup folder, at most once per file and day, with limits per file and in all;
// and the command that reopens a recorded copy as a new untitled book.
#include <QDialog>
#include <QDir>
#include <algorithm>

#include "core/global.h"
#include "core/line.h"
#include "core/paths.h"
#include "mainwin/core/book_info.h"
#include "mainwin/frm_data.h"
#include "mainwin/frm_data_backup_list.h"
#include "mainwin/frm_load_bk_file.h"
#include "mainwin/frm_main.h"
#include "platform/base/files.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace {
// Characters of "yyyy/mm/dd" that decide whether two copies were made on the same day.
constexpr int kDayChars = 10;
// Names tried for a new copy before the last one is taken anyway.
constexpr int kCopyNameTries = 1000;

void RemoveEntry(CMyLine& list, int entry, const std::u16string& base) {
  const int first = entry * backup_list::kLinesPerEntry;
  std::u16string copy = backup_list::CopyPath(base, list.GetString(first + backup_list::kCopyLine));
  if (!copy.empty()) plat::DeleteFile(copy);
  list.DeleteLines(first, backup_list::kLinesPerEntry);
}

// The backup folder holds copies of the user's books: a new one is readable by its owner only.
bool MakeBackupFolder(const std::u16string& folder) {
  if (plat::FolderExists(folder)) return true;
  return QDir().mkdir(QString::fromStdU16String(folder),
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) ||
         plat::FolderExists(folder);
}
}  // namespace

int TfrmData::AutoBackup(const std::u16string& path) {
  CMyGlobal* g = m_main->Global();
  if (!g || !g->GetBflOn() || !m_book || m_book->fileVersion == 0 || FileExistKind(path) != 1) return 0;
  const std::u16string base = backup_list::BaseFolder();
  if (base.empty()) return 0;
  CMyLine list(1024);
  backup_list::Load(list, base);

  const plat::LocalTime t = plat::Now();
  const std::u16string now =
      plat::Format("%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  int count = 0;
  for (int e = 0; e < backup_list::EntryCount(list);) {
    const int first = e * backup_list::kLinesPerEntry;
    if (plat::StrICmpAscii(list.GetString(first + backup_list::kPathLine), path) != 0) {
      ++e;
      continue;
    }
    if (CMyGlobal::CompareText(list.GetString(first + backup_list::kTimeLine), now.c_str(), kDayChars) == 0) {
      return 0;
    }
    if (++count >= g->GetBackupOneMax()) {
      RemoveEntry(list, e, base);
    } else {
      ++e;
    }
  }
  const int keep = std::max(0, g->GetBackupListMax() - 1);
  while (backup_list::EntryCount(list) > keep) RemoveEntry(list, backup_list::EntryCount(list) - 1, base);

  MakeBackupFolder(base + backup_list::kFolderName);
  // Each window counts its own copies, so two windows saving in the same second would pick the
  // same name and the later copy would replace the other book's: the counter skips taken names.
  std::u16string copyLine;
  for (int tries = 0; tries < kCopyNameTries; ++tries) {
    copyLine = std::u16string(backup_list::kFolderName) + u"\\F" +
               plat::Format("%04d%02d%02d_%02d%02d%02d%03d", t.year, t.month, t.day, t.hour, t.minute,
                            t.second, m_backupCounter++) +
               u".kbk";
    if (FileExistKind(backup_list::CopyPath(base, copyLine)) == 0) break;
  }
  list.InsertLines(0, backup_list::kLinesPerEntry);
  list.SetString(backup_list::kPathLine, path.c_str());
  list.SetString(backup_list::kTimeLine, now.c_str());
  list.SetString(backup_list::kCopyLine, copyLine.c_str());
  // Failures of the copy and of the list are not reported: the save goes on.
  plat::CopyFile(path, backup_list::CopyPath(base, copyLine));
  list.SaveToFile(base + backup_list::kListName);
  return 1;
}

void TfrmData::mnuFileBkFileOpenClick() {
  TfrmLoadBkFile chooser(this);
  RunDialog(chooser);
  if (chooser.GetResult() != 1) return;
  StoreSheetView();
  StoreTabIndex();
  OpenBookPath(chooser.GetPath().c_str());
}

