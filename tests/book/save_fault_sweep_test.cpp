// Saves stopped at every stage, by a full disk and by a kill: the book, the options file and a
// list file each keep their previous content byte for byte, report the failure, and leave no
// temporary behind once the next save has run.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/db.h"
#include "core/global.h"
#include "core/line.h"
#include "fault_sweep.h"
#include "book/book_file.h"
#include "book/book_info.h"
#include "book/main_core.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

namespace {

namespace fs = std::filesystem;

class SaveFaultSweep : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kavsweep.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    plat::SetProgramFolderForTests(plat::FromUtf8(m_dir.string() + "/"));
  }
  void TearDown() override {
    plat::SetProgramFolderForTests(u"");
    fs::remove_all(m_dir);
  }
  fs::path File(const char* name) const { return m_dir / name; }
  static void Store(const fs::path& path, const std::string& bytes) {
    ASSERT_TRUE(plat::WriteFileAtomic(plat::FromUtf8(path.string()), bytes.data(), bytes.size()));
  }

  plat::ScriptedPrompt m_prompt;
  fs::path m_dir;
};

TEST_F(SaveFaultSweep, Book) {
  CMyGlobal global;
  CMyMainCore core(&global);
  const int book = core.NewBook();
  const auto* info = reinterpret_cast<const SheetInfo*>(core.GetBook(book)->sheets->GetData(0));
  CMyDB* db = core.GetSheetDB(info->sheetIndex);
  for (int row = 0; row < 40; ++row) ASSERT_EQ(db->SetCellText(row % 3, row, u"値 value =C:SUM", 1), 0);
  const fs::path target = File("book.kav");
  Store(target, "an older book");
  const std::u16string path = plat::FromUtf8(target.string());
  // The size of the new content, from a save beside it.
  const std::u16string probe = plat::FromUtf8(File("probe.kav").string());
  ASSERT_EQ(SaveBookFile(core, book, probe), 0);
  const size_t size = fs::file_size(File("probe.kav"));
  fs::remove(File("probe.kav"));
  faultsweep::Sweep(target, [&] { return SaveBookFile(core, book, path); }, size, "book save");
}

TEST_F(SaveFaultSweep, OptionsFile) {
  CMyGlobal global;
  global.LoadIni();
  ASSERT_EQ(global.SaveIni(), 0);
  const fs::path target = File("KavEd.ini");
  const size_t size = fs::file_size(target);
  Store(target, "an older options file");
  faultsweep::Sweep(target, [&] { return global.SaveIni(); }, size, "options save");
}

TEST_F(SaveFaultSweep, ListFile) {
  CMyLine list(1000);
  for (int i = 0; i < 30; ++i) ASSERT_EQ(list.SetString(i, u"/home/user/表のファイル.kav"), 1);
  const fs::path target = File("KavBookFavorite.dat");
  const std::u16string path = plat::FromUtf8(target.string());
  ASSERT_GE(list.SaveToFile(path), 0);
  const size_t size = fs::file_size(target);
  Store(target, "an older list");
  faultsweep::Sweep(target, [&] { return list.SaveToFile(path) >= 0 ? 0 : -1; }, size, "list save");
}

}  // namespace
