// The rows of a sheet's block: a sheet large enough that its rows are read in runs of the file
// and checked in parallel slices must read back as it was saved, list its "=R:" cells in row
// order, and be refused with the message of the first broken row in the file, wherever the
// slices and runs fall.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/db.h"
#include "core/file.h"
#include "file_test_util.h"
#include "platform/base/number.h"
#include "sheet_test_util.h"

namespace {

using filetest::ReadBytes;
using filetest::WriteBytes;

constexpr int kRows = 30000;
constexpr uint16_t kRowChunk = 60;

// Rows that hold an "=R:" cell: the first and last rows, and rows on and around the edges of
// batches and slices, with a sprinkling between.
bool HasRowFunc(int row) {
  return row == 0 || row == kRows - 1 || row % 8192 == 0 || row % 8192 == 8191 || row % 997 == 5;
}

class SheetRows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::u16string dir = filetest::MakeTempDir();
    CMyDB db;
    db.SetName(u"rows");
    for (int row = 0; row < kRows; ++row) {
      const std::u16string n = plat::IntToText(row);
      // An ASCII first cell (stored single-byte) and a wide second one, of varying lengths.
      ASSERT_EQ(db.SetCellText(0, row, (u"r" + n).c_str(), 1), 0);
      ASSERT_EQ(db.SetCellText(1, row, (u"東京都" + std::u16string(size_t(row % 13), u'区') + n).c_str(), 1), 0);
      if (HasRowFunc(row)) { ASSERT_EQ(db.SetCellText(2, row, u"=R:SUM(1,3)", 1), 0); }
    }
    db.FlushRecord();
    CMyFile f;
    ASSERT_EQ(f.Open(dir + u"saved.bin", 1), 0);
    ASSERT_GT(db.Save(f), 0);
    ASSERT_EQ(f.Close(), 0);
    s_saved = new std::string(ReadBytes(dir + u"saved.bin"));
    // Where each row's data starts.
    s_rowAt = new std::vector<size_t>;
    const auto* p = reinterpret_cast<const uint8_t*>(s_saved->data());
    for (size_t at = 12; at + 8 <= s_saved->size(); at += 8 + le::GetU32(p + at + 4)) {
      if (le::GetU16(p + at) == kRowChunk) s_rowAt->push_back(at + 8);
    }
    ASSERT_EQ(s_rowAt->size(), size_t(kRows));
  }
  static void TearDownTestSuite() {
    delete s_saved;
    delete s_rowAt;
  }

  int Load(CMyDB& db, const std::string& bytes) {
    WriteBytes(path, bytes);
    CMyFile f;
    EXPECT_EQ(f.Open(path, 0), 0);
    return db.Load(f);
  }
  std::string Save(CMyDB& db) {
    CMyFile f;
    EXPECT_EQ(f.Open(path, 1), 0);
    EXPECT_GT(db.Save(f), 0);
    EXPECT_EQ(f.Close(), 0);
    return ReadBytes(path);
  }
  // Breaks the row: the format of its first cell names no entry (-14), or its first cell holds
  // a byte a single-byte text may not (-13).
  static void Break(std::string& b, int row, int code) {
    const size_t at = (*s_rowAt)[size_t(row)];
    if (code == -14) b[at + 3] = 9;
    if (code == -13) b[at + 5] = 1;
  }
  static std::u16string Broken(int code) { return u"レコード内のデータ不整合(" + plat::IntToText(code) + u")"; }

  std::u16string path = filetest::MakeTempDir() + u"sheet.bin";
  static std::string* s_saved;
  static std::vector<size_t>* s_rowAt;
};
std::string* SheetRows::s_saved = nullptr;
std::vector<size_t>* SheetRows::s_rowAt = nullptr;

TEST_F(SheetRows, ALargeSheetReadsBackAsSavedWithItsRowFunctionsInOrder) {
  CMyDB back;
  ASSERT_EQ(Load(back, *s_saved), 0);
  EXPECT_EQ(back.GetStoredRowCount(), kRows);
  EXPECT_EQ(back.GetLoadedBytes(), int(s_saved->size()));
  std::vector<int> want, got;
  for (int row = 0; row < kRows; ++row) {
    if (HasRowFunc(row)) want.push_back(row);
  }
  for (int i = 0; i < back.GetRFuncCount(); ++i) got.push_back(back.GetRFuncEntry(i)->row);
  EXPECT_EQ(got, want);
  for (const int row : {0, 8191, 8192, 17000, kRows - 1}) {
    EXPECT_EQ(sheet_test::Cell(back, 0, row), u"r" + plat::IntToText(row)) << row;
  }
  // Saved again, the very same bytes: every row whole and in its place.
  EXPECT_TRUE(Save(back) == *s_saved);
}

TEST_F(SheetRows, TheFirstBrokenRowInTheFileIsTheOneReported) {
  const struct {
    std::vector<std::pair<int, int>> breaks;  // row, code
    int cut;  // the file ends inside the data of row cut (> 0), inside the header of row -cut (< 0)
    std::u16string message;
  } cases[] = {
      {{{0, -14}}, 0, Broken(-14)},
      {{{1, -13}}, 0, Broken(-13)},
      {{{2047, -14}}, 0, Broken(-14)},
      {{{2048, -14}}, 0, Broken(-14)},
      {{{8191, -13}}, 0, Broken(-13)},
      {{{8192, -14}}, 0, Broken(-14)},
      {{{kRows / 2, -14}}, 0, Broken(-14)},
      {{{kRows - 1, -13}}, 0, Broken(-13)},
      // Two broken rows, in the same slice, in other slices, in other batches: the first wins.
      {{{100, -14}, {101, -13}}, 0, Broken(-14)},
      {{{100, -13}, {3000, -14}}, 0, Broken(-13)},
      {{{3000, -14}, {100, -13}}, 0, Broken(-13)},
      {{{9000, -13}, {20000, -14}}, 0, Broken(-13)},
      {{{kRows - 2, -14}, {kRows - 1, -13}}, 0, Broken(-14)},
      // A broken row before the file's end comes first; without one, the short file is refused.
      {{{5000, -13}}, 20000, Broken(-13)},
      {{{19999, -14}}, 20000, Broken(-14)},
      {{{19999, -14}}, -20000, Broken(-14)},
      {{}, 20000, u"領域確保できませんでした。"},
      {{}, kRows - 1, u"領域確保できませんでした。"},
      {{}, -25000, u"整合性がとれていません。"},
  };
  for (const auto& c : cases) {
    std::string b = *s_saved;
    for (const auto& [row, code] : c.breaks) Break(b, row, code);
    if (c.cut > 0) b.resize((*s_rowAt)[size_t(c.cut)] + 5);
    if (c.cut < 0) b.resize((*s_rowAt)[size_t(-c.cut)] - 3);
    SCOPED_TRACE(testing::Message() << "first break " << (c.breaks.empty() ? -1 : c.breaks[0].first)
                                    << ", cut " << c.cut);
    CMyDB back;
    EXPECT_EQ(Load(back, b), -1);
    EXPECT_EQ(std::u16string(back.GetMessage()), c.message);
    EXPECT_EQ(back.GetStoredRowCount(), 0);
    EXPECT_EQ(back.GetRFuncCount(), 0);
  }
}

}  // namespace
