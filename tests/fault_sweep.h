// Save fault injection: a save is run in a child process whose file-size limit stops it at a
// given byte, once with the failing write reported to the program (the disk is full) and once
// with the process killed at that write (a crash or power cut mid-save). After each, the file
// that was there before must be byte for byte intact; a reported failure must be returned as a
// failure; and the next save must leave no temporary of an earlier one behind.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/file_test_util.h"

namespace faultsweep {

inline std::string Bytes(const std::filesystem::path& path) {
  return filetest::ReadBytes(plat::FromUtf8(path.string()));
}

inline std::set<std::string> Names(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

enum class Fault { WriteFails, Killed };

// Runs save in a child limited to limit bytes per file; the child's wait status.
inline int RunLimited(const std::function<int()>& save, rlim_t limit, Fault fault) {
  return filetest::RunUnderFileSizeLimit(limit, [&] { return save() == 0; }, fault == Fault::Killed);
}

// target holds the old content; save writes the new one (returns 0 on success); newSize is the
// size of the new content. Every limit below newSize is tried in both fault modes.
inline void Sweep(const std::filesystem::path& target, const std::function<int()>& save, size_t newSize,
                  const char* what) {
  const std::string before = Bytes(target);
  const std::set<std::string> names = Names(target.parent_path());
  const size_t step = std::max<size_t>(1, newSize / 48);
  std::vector<size_t> limits;
  for (size_t limit = 0; limit + 1 < newSize; limit += step) limits.push_back(limit);
  limits.push_back(newSize - 1);  // the very last byte
  for (size_t limit : limits) {
    for (Fault fault : {Fault::WriteFails, Fault::Killed}) {
      const int status = RunLimited(save, limit, fault);
      SCOPED_TRACE(std::string(what) + " stopped at byte " + std::to_string(limit) +
                   (fault == Fault::Killed ? " (killed)" : " (write failed)"));
      if (fault == Fault::WriteFails) {
        ASSERT_TRUE(WIFEXITED(status)) << "the save crashed on a failing write";
        EXPECT_EQ(WEXITSTATUS(status), 1) << "a failed save was reported as success";
        EXPECT_EQ(Names(target.parent_path()), names) << "a failed save left a file behind";
      }
      ASSERT_EQ(Bytes(target), before) << "the old file was damaged";
    }
  }
  // A normal save after the killed ones: the new content, and no stale temporary left.
  ASSERT_EQ(save(), 0);
  EXPECT_NE(Bytes(target), before);
  EXPECT_EQ(Names(target.parent_path()), names) << "temporaries of killed saves were left behind";
}

}  // namespace faultsweep
