// The generated large table of the speed comparison: rows of 20 columns of Japanese text, numbers,
// dates, quoted fields with commas, doubled quotes and line breaks, written as a UTF-8 CSV and as a
// Shift-JIS CSV. A few cells near the end hold the word the find benchmarks look for.
#pragma once
#include <string>

namespace bench_table {

inline constexpr int kColumns = 20;
// The word the find benchmarks look for; it stands only in the last rows.
inline constexpr const char* kFindWord = "照合済み在庫";
inline constexpr const char16_t* kFindWord16 = u"照合済み在庫";

// Writes rows lines as UTF-8 to utf8Path and the same text as Shift-JIS to sjisPath (either may be
// empty). False when a file cannot be written.
bool WriteTable(int rows, const std::string& utf8Path, const std::string& sjisPath);

}  // namespace bench_table
