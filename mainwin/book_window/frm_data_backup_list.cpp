/*
 * Locates the list's folder from the path of the list file, loads the list so it always splits
 * into whole five-line entries, and turns an entry's copy line into a full path only when it names
 * a plain file in the backup folder.
 */
#include "mainwin/book_window/frm_data_backup_list.h"

#include "core/file_limits.h"
#include "core/line.h"
#include "core/paths.h"

namespace backup_list {

namespace {
bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }
}  // namespace

std::u16string BaseFolder() {
  std::u16string list = AppFilePathForWrite(kListName);
  if (list.empty()) return {};
  return list.substr(0, list.size() - GetFileNamePart(list).size());
}

void Load(CMyLine& list, const std::u16string& base) {
  if (base.empty() || list.LoadFromFile(base + kListName) < 0) list.Clear();
  // Example: 7 lines leave rest 2, so 3 empty lines are added, giving 10 lines and two entries.
  int rest = list.GetCount() % kLinesPerEntry;
  if (rest != 0) list.InsertLines(list.GetCount(), kLinesPerEntry - rest);
}

int EntryCount(const CMyLine& list) {
  return (list.GetCount() + kLinesPerEntry - 1) / kLinesPerEntry;
}

std::u16string CopyPath(const std::u16string& base, std::u16string_view copyLine) {
  const std::u16string_view folder(kFolderName);
  // Example: "AutoBackup\a.kbk" gives base + "AutoBackup/a.kbk"; "AutoBackup\" alone and
  // "AutoBackupX\a" give the empty text.
  if (base.empty() || copyLine.size() <= folder.size() + 1) return {};
  if (copyLine.substr(0, folder.size()) != folder || !IsSeparator(copyLine[folder.size()])) return {};
  std::u16string_view name = copyLine.substr(folder.size() + 1);
  if (name == u"." || name == u"..") return {};
  for (char16_t c : name) {
    if (IsSeparator(c) || c < 0x20 || c == 0x7F) return {};
  }
  std::u16string path = base + std::u16string(folder) + u"/" + std::u16string(name);
  return path.size() > filelimits::kMaxPath ? std::u16string() : path;
}

}  // namespace backup_list
