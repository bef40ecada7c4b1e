// The small history files of the book window: the find-condition histories ("KavEdFilter.dat",
// "KavEdFindList.dat", Shift-JIS lines) and the automatic-backup list, whose copy lines decide
// which files are opened and deleted and so must never leave the backup folder.
#include <QApplication>
#include <QComboBox>

#include "core/line.h"
#include "fuzz_support.h"
#include "mainwin/book_window/frm_data_backup_list.h"
#include "mainwin/dialogs/match_items.h"
#include "qt_gui_app.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  return fuzz::StartGuiApp<QApplication>(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteInput(u"KavEdFilter.dat", data, size);
  QComboBox box;
  match_items::LoadHistory(&box, u"KavEdFilter.dat");

  const std::u16string base = fuzz::Folder();
  fuzz::WriteInput(backup_list::kListName, data, size);
  CMyLine list(1000);
  backup_list::Load(list, base);
  const int entries = backup_list::EntryCount(list);
  if (entries * backup_list::kLinesPerEntry > list.GetCount()) fuzz::Fail("entry without its lines");
  const std::u16string folder = base + backup_list::kFolderName + u"/";
  for (int e = 0; e < entries; ++e) {
    const std::u16string copy =
        backup_list::CopyPath(base, list.GetString(e * backup_list::kLinesPerEntry + backup_list::kCopyLine));
    if (copy.empty()) continue;
    const std::u16string_view name = std::u16string_view(copy).substr(folder.size());
    if (copy.compare(0, folder.size(), folder) != 0 || name.empty() || name.find(u'/') != name.npos ||
        name == u".." || name == u".")
      fuzz::Fail("a backup copy line leaves the backup folder");
  }
  return 0;
}
