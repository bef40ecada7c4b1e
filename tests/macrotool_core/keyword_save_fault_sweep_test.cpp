// The keyword file saved while the disk fills up or the program is killed at each stage: the old
// file stays whole, the failure is reported, and the next save leaves no temporary behind.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "fault_sweep.h"
#include "macrotool/core/keyword_file.h"
#include "platform/base/files.h"
#include "platform/base/text.h"

namespace {

namespace fs = std::filesystem;

TEST(KeywordSaveFaultSweep, KeepsTheOldFile) {
  std::string pattern = (fs::temp_directory_path() / "kavkwsweep.XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path target = fs::path(pattern) / "McKeyword.dat";
  const std::u16string path = plat::FromUtf8(target.string());
  keywordfile::Values values;
  for (int i = 0; i < int(values.size()); ++i) values[i] = keywordfile::DefaultValue(i);
  values[0] = u"シート:";
  ASSERT_EQ(keywordfile::Save(path, values), 0);
  const size_t size = fs::file_size(target);
  const std::string old = "an older keyword file";
  ASSERT_TRUE(plat::WriteFileAtomic(path, old.data(), old.size()));
  faultsweep::Sweep(target, [&] { return keywordfile::Save(path, values); }, size, "keyword save");
  fs::remove_all(pattern);
}

}  // namespace
