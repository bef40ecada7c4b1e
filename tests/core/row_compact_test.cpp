// The compact form of stored rows: it must give back the very bytes it was made from, for rows
// as sheets write them and for damaged ones, and the row list must hand out those bytes while
// keeping quiet rows compact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/db_limits.h"
#include "core/file.h"
#include "core/row_compact.h"
#include "core/row_compact_codes.h"
#include "core/row_list.h"
#include "core/row_probe.h"
#include "file_test_util.h"
#include "stored_row_util.h"

using namespace storedrow;

namespace {

TEST(RowCompact, GivesBackTheSameBytes) {
  const std::string longAscii(99, 'x');  // the longest plain single-byte text
  std::u16string longWide;
  for (int i = 0; i < 60; ++i) longWide += char16_t(0x4E00 + i);
  struct Case {
    const char* what;
    Bytes row;
    bool needsReading;
  };
  const Case cases[] = {
      {"ASCII and Japanese cells", Row().Narrow(1, "12345").Wide(1, u"東京都千代田区").Narrow(1, "").End().b, false},
      {"every kind of UTF-16 unit",
       Row().Wide(1, u"aZ~\x7F").Wide(1, u"\x3000\x9FFF\xFF00\xFFFF").Wide(1, u"\x0080\x00E9\x2FFF\xA000\xD83D\xDE00\xFEFF").End().b,
       false},
      {"formats that change, format 0, the largest format",
       Row(0, 7).Narrow(7, "a").Narrow(7, "b").Narrow(2, "c").Wide(0, u"表").Narrow(0x7FFF, "d").Wide(0x7FFF, u"").End().b,
       false},
      {"texts around the inline count limit",
       Row().Narrow(1, std::string(29, 'a')).Narrow(1, std::string(30, 'b')).Narrow(1, longAscii).Wide(1, longWide).End().b,
       false},
      {"flags and row attributes", Row(0x83, 5).Attr(0x81, 32).Attr(0x02).Narrow(5, "x").Narrow(5, "yz").Narrow(5, "uvw").End().b, false},
      {"a single-byte text with code-page bytes", Row().Narrow(1, "abc").Narrow(1, "\x82\xA0\xB1").End().b, true},
      {"a single-byte text with a control byte", Row().Narrow(1, "abc").Narrow(1, "x\x13y").End().b, true},
      {"a single-byte text with a tilde", Row().Narrow(1, "abc").Narrow(1, "x~y").End().b, true},
      {"a single-byte text longer than a plain one", Cells().Narrow(1, std::string(100, 'y')).End().b, true},
      {"bytes after the end marker", Cells().End().Raw(std::string("\x05\x00zz", 4)).b, true},
      {"an item cut short", Cells().Raw("\x01\x80\x42").b, true},
      {"no end marker", Cells().b, true},
      {"a lone byte where the end marker goes", Cells().Raw(std::string(1, '\0')).b, true},
      {"a UTF-16 text without its terminator", Cells().Raw("\x01\x80\x42\x30\x43").b, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes compact;
    const Bytes back = RoundTrip(c.row, &compact);
    ASSERT_FALSE(back.empty()) << "kept as it is";
    EXPECT_EQ(back, c.row);
    EXPECT_EQ(compact[0], c.row[0]) << "the flags byte leads";
    EXPECT_EQ(row_compact::NeedsReading(compact.data()), c.needsReading);
  }
  // Rows that gain nothing stay as they are: empty rows, a lone damaged item; a header and its end
  // marker gains a little.
  EXPECT_TRUE(RoundTrip(Bytes{0, 1, 0, 0}).empty());
  EXPECT_TRUE(RoundTrip(Row().Raw(std::string("\x02\x00zz", 4)).b).empty());
  EXPECT_EQ(RoundTrip(Row().End().b), Row().End().b);
}

TEST(RowCompact, RandomRowsComeBackWhole) {
  // Rows made of plausible items with damage thrown in, and plain noise.
  std::mt19937 rng(24);
  const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  for (int i = 0; i < 3000; ++i) {
    Row row(uint8_t(pick(4) == 0 ? 0x80 | pick(4) : pick(4)), uint16_t(pick(3)));
    if (row.b[0] & 0x80) row.Attr(uint8_t(pick(2) ? 0x01 : 0x81), 16).Attr(0x01, 17);
    const int cells = pick(12);
    for (int c = 0; c < cells; ++c) {
      const uint16_t format = uint16_t(pick(3) == 0 ? pick(0x8000) : 1);
      std::u16string text;
      const int n = pick(5) == 0 ? pick(80) : pick(8);
      for (int k = 0; k < n; ++k) text += pick(4) == 0 ? char16_t(1 + pick(0xFFFF)) : char16_t(0x3000 + pick(0x7000));
      if (pick(2)) {
        std::string bytes;
        for (int k = 0; k < n; ++k) bytes += char(1 + pick(pick(4) == 0 ? 255 : 126));
        row.Narrow(format ? format : 1, bytes);
      } else {
        row.Wide(format, text);
      }
    }
    if (pick(10)) row.End();
    if (pick(20) == 0) row.Raw(std::string(size_t(pick(5)), char(pick(256))));
    if (pick(20) == 0 && row.b.size() > 6) row.b.resize(row.b.size() - size_t(1 + pick(4)));
    if (pick(10) == 0)
      for (uint8_t& byte : row.b) byte = uint8_t(pick(256));
    const Bytes back = RoundTrip(row.b);
    if (!back.empty()) { ASSERT_EQ(back, row.b) << "row " << i; }
  }
}

TEST(RowCompact, FindProbeSeesTextsInCompactRows) {
  // Whatever the probe finds in a row's stored bytes, it finds in its compact bytes.
  const Bytes row = Row()
                        .Narrow(1, "No.12")
                        .Wide(1, u"東京都千代田区丸の内")
                        .Wide(1, u"ｶﾌﾞｼｷｶﾞｲｼｬ")
                        .Wide(1, u"caf\x00E9 \x2603 ok")
                        .Narrow(3, "(tilde)")
                        .End()
                        .b;
  Bytes compact;
  ASSERT_FALSE(RoundTrip(row, &compact).empty());
  const std::u16string found[] = {u"No.1", u"12", u"千代田", u"東", u"丸の内", u"ｶﾞｲ", u"\x00E9 \x2603", u"ok",
                                  u"(tilde)", u"e"};
  for (const std::u16string& t : found) {
    const RowTextProbe probe(t);
    EXPECT_TRUE(probe.FoundIn(row.data(), row.size())) << "text of " << t.size() << " units";
    EXPECT_TRUE(probe.FoundInCompact(compact.data(), compact.size())) << "text of " << t.size() << " units";
  }
  for (const std::u16string& t : {std::u16string(u"大阪"), std::u16string(u"No.13"), std::u16string(u"\x2604")}) {
    EXPECT_FALSE(RowTextProbe(t).FoundInCompact(compact.data(), compact.size())) << "text of " << t.size() << " units";
  }
}

TEST(RowList, KeepsRowsCompactUntilTheirBytesAreAskedFor) {
  CRowList rows(256, 10);
  const Bytes a = Row(0x01).Narrow(1, "alpha").Wide(1, u"東京").End().b;
  const Bytes b = Row().Narrow(1, "beta").Wide(1, u"大阪府").End().b;
  const Bytes empty = {0, 1, 0, 0};  // an empty row
  ASSERT_TRUE(rows.SetLine(0, a.data(), int(a.size())));
  ASSERT_TRUE(rows.SetLine(1, b.data(), int(b.size())));
  ASSERT_TRUE(rows.SetLine(2, empty.data(), int(empty.size())));
  EXPECT_EQ(rows.Compact(0, rows.GetCount()), 2);
  EXPECT_TRUE(rows.IsCompact(0));
  EXPECT_FALSE(rows.IsCompact(2)) << "an empty row gains nothing";

  // Length, flags and a copy come without expanding; a flag written in place survives.
  EXPECT_EQ(rows.GetLineLen(0), int(a.size()));
  ASSERT_NE(rows.Flags(0), nullptr);
  EXPECT_EQ(*rows.Flags(0), 0x01);
  *rows.ChangeFlags(0) |= 0x02;
  EXPECT_EQ(rows.Flags(2), nullptr) << "an empty row has no flags";
  std::vector<uint8_t> scratch;
  Bytes expected = a;
  expected[0] |= 0x02;
  EXPECT_EQ(Bytes(rows.CopyOut(0, scratch), rows.CopyOut(0, scratch) + a.size()), expected);
  EXPECT_TRUE(rows.IsCompact(0));

  // Rows move with their form; reading expands in place, and the bytes stay put after.
  ASSERT_TRUE(rows.SwapLines(0, 1));
  EXPECT_TRUE(rows.IsCompact(1));
  const uint8_t* first = rows.GetData(1);
  EXPECT_FALSE(rows.IsCompact(1));
  EXPECT_EQ(Bytes(first, first + expected.size()), expected);
  EXPECT_EQ(rows.GetData(1), first);
  EXPECT_EQ(first[expected.size()], 0) << "terminated like any stored row";

  // A compaction skips the rows it is told are being read, and a store takes the row loose.
  rows.GetData(0);
  const int keep[] = {0};
  const uint64_t stamp = rows.LooseStamp();
  EXPECT_EQ(rows.Compact(0, rows.GetCount(), keep, 1), 1);
  EXPECT_FALSE(rows.IsCompact(0));
  EXPECT_TRUE(rows.IsCompact(1));
  EXPECT_EQ(rows.LooseStamp(), stamp) << "compacting is no store";
  rows.MarkClean(stamp);
  EXPECT_FALSE(rows.HasLooseRows());
  ASSERT_TRUE(rows.SetLine(1, b.data(), int(b.size())));
  EXPECT_FALSE(rows.IsCompact(1));
  EXPECT_TRUE(rows.HasLooseRows());
  EXPECT_EQ(rows.GetLineLen(1), int(b.size()));
}

TEST(RowList, RowsWrittenCompactInTheirPlaceReadBackAsTheirStoredBytes) {
  // Cells as an import gives them: texts (single-byte where allowed and plain), empty cells.
  struct Cell {
    int format;
    std::u16string text;  // empty with single false: an empty cell
    bool single;
  };
  const std::u16string longWide(40, u'表');
  const std::u16string longAscii(35, u'q');
  struct Case {
    const char* name;
    std::vector<Cell> cells;
    int capacity;  // the bound the writer is given (at least the stored length)
    bool compact;  // whether the row is kept compact
    uint16_t rowFormat = 1;
  };
  const Case cases[] = {
      {"mixed", {{1, u"12", true}, {1, u"山田太郎", true}, {2, u"alpha beta", true}, {2, u"", false},
                 {1, u"ｶﾀｶﾅ①㈱", true}, {1, u"plain", false}}, 200, true},
      {"long counts", {{1, longWide, true}, {1, longAscii, true}, {3, longAscii, false}}, 400, true},
      // Runs of eight and more units: ASCII with a character outside the single-byte range, kana
      // and kanji, a mix of every kind of unit, control characters.
      {"long runs", {{1, u"abcdefgh~ijklmnop", true}, {1, u"さくらデータ東京都大阪府", true},
                     {1, u"ｶﾀｶﾅ①㈱abcdef東京\u00e9\uff10xyz", true}, {1, u"tab\there and\u0001more", true}},
       400, true},
      {"small stored length, large bound", {{1, u"x", true}, {1, u"東京都", true}, {1, u"yz", true}}, 20000, true},
      // Digits, kana and two-byte pages, as the compact form of the stored row has them; a row
      // format other than the usual one.
      {"short kinds", {{1, u"2018/08/21", true}, {1, u"-27594", true}, {1, u"7", true}, {1, u"12", false},
                       {1, u"フィルタゆきだるまソート", true}, {1, u"アイ⿿", true}, {1, u"①№﨑é", true}}, 300, true},
      {"another row format", {{2, u"15455.63", true}, {1, u"かえで", true}}, 300, true, 5},
      // No cell: the compact form's front and end tag behind a three-byte stored length are no
      // smaller than the stored header and end marker.
      {"gains nothing", {}, 20000, false},
  };
  CRowList rows(256, 10);
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Row expected(0, c.rowFormat);
    for (const Cell& cell : c.cells) {
      // A text allowed single-byte stays so only while every character fits one byte.
      const bool narrow = cell.single && std::all_of(cell.text.begin(), cell.text.end(), [](char16_t u) {
                            return u >= kSingleByteLow && u <= kSingleByteHigh;
                          });
      if (cell.text.empty() && !cell.single) {
        expected.Narrow(uint16_t(cell.format), "");
      } else if (narrow) {
        expected.Narrow(uint16_t(cell.format), std::string(cell.text.begin(), cell.text.end()));
      } else {
        expected.Wide(uint16_t(cell.format), cell.text);
      }
    }
    expected.End();
    ASSERT_LE(int(expected.b.size()), c.capacity);
    uint8_t* room = rows.Reserve(row_compact::RowWriter::Bound(c.capacity));
    ASSERT_NE(room, nullptr);
    row_compact::RowWriter writer(room, c.capacity);
    for (const Cell& cell : c.cells) {
      if (cell.text.empty() && !cell.single) {
        writer.Empty(cell.format);
      } else {
        writer.Text(cell.format, cell.text.data(), cell.text.size(), cell.single);
      }
    }
    const uint8_t header[3] = {0, uint8_t(c.rowFormat), uint8_t(c.rowFormat >> 8)};
    const int length = writer.Finish(header);
    ASSERT_LE(length, row_compact::RowWriter::Bound(c.capacity));
    // As small as the compact form made from the stored row, but for the stored length's padding.
    std::vector<uint8_t> encoded;
    const int encodedLength = row_compact::Encode(expected.b.data(), int(expected.b.size()), encoded);
    const int padding = row_compact::codes::NumberBytes(uint32_t(c.capacity) * 2 + 1) -
                        row_compact::codes::NumberBytes(uint32_t(expected.b.size()) * 2 + 1);
    if (c.compact) {
      EXPECT_EQ(length, encodedLength + padding);
    }
    ASSERT_EQ(rows.PlaceCompact(row, length), 1);
    EXPECT_EQ(rows.IsCompact(row), c.compact);
    if (c.compact) { EXPECT_EQ(rows.GetSlot(row)->Data(), room) << "written once, where it stays"; }
    EXPECT_EQ(rows.GetLineLen(row), int(expected.b.size()));
    const uint8_t* stored = rows.GetData(row);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(Bytes(stored, stored + expected.b.size()), expected.b);
    ++row;
  }
  // Nothing reserved: nothing placed.
  EXPECT_EQ(rows.PlaceCompact(row, 10), 0);
  EXPECT_EQ(rows.GetCount(), row);
}

TEST(RowList, CompactingGivesTheSpaceBack) {
  // 2000 rows stored loose and then compacted take fewer bytes and give their pool blocks back
  // (a row shrunk in place would keep its old space); reading them all expands them again with
  // the same bytes.
  CRowList rows(4096, 10);
  std::vector<Bytes> stored;
  for (int i = 0; i < 2000; ++i) {
    stored.push_back(Row().Narrow(1, std::to_string(i * 7919)).Wide(1, u"千代田区丸の内一丁目").Narrow(1, "x").End().b);
    ASSERT_TRUE(rows.SetLine(i, stored.back().data(), int(stored.back().size())));
  }
  size_t looseBytes = 0;
  for (const Bytes& b : stored) looseBytes += b.size();
  const int looseBlocks = rows.GetLiveBlockCount();
  ASSERT_EQ(rows.Compact(0, rows.GetCount()), 2000);
  EXPECT_LT(rows.GetLiveBlockCount(), looseBlocks);
  size_t compactBytes = 0;
  for (int i = 0; i < 2000; ++i) compactBytes += size_t(rows.GetSlot(i)->length);
  EXPECT_LT(compactBytes * 10, looseBytes * 9) << "at least a tenth smaller";
  for (int i = 0; i < 2000; ++i) {
    const uint8_t* p = rows.GetData(i);
    ASSERT_EQ(rows.GetLineLen(i), int(stored[i].size()));
    ASSERT_EQ(Bytes(p, p + stored[i].size()), stored[i]) << "row " << i;
  }
}


TEST(RowList, WriteRecordsLaysOutEveryRowAsItsOwnRecordWouldWithoutExpanding) {
  // More rows than one batch and than a sheet written on one thread, half of them compact, with
  // an empty row and a never-stored one: the file must hold what writing each row as a record of
  // its own gives.
  constexpr int kRows = 70000;
  constexpr uint16_t kTag = 60;
  const auto rowBytes = [](int i) {
    if (i == 5 || i == 7) return Bytes{};
    return Row().Narrow(1, std::to_string(i)).Wide(1, i % 3 ? u"東京都" : u"ｶﾌﾞｼｷ").End().b;
  };
  CRowList rows(4096, 10);
  for (int i = 0; i < kRows; ++i) {
    if (i == 7) continue;
    const Bytes b = rowBytes(i);
    ASSERT_TRUE(rows.SetLine(i, b.data(), int(b.size())));
  }
  rows.Compact(0, kRows / 2);
  ASSERT_TRUE(rows.IsCompact(100));
  const std::u16string dir = filetest::MakeTempDir();
  CMyFile want;
  ASSERT_EQ(want.Open(dir + u"want", 1), 0);
  for (int i = 0; i < kRows; ++i) {
    const Bytes b = rowBytes(i);
    ASSERT_NE(want.WriteRecord(kTag, b.data(), uint32_t(b.size())), 0u);
  }
  ASSERT_EQ(want.Close(), 0);
  CMyFile got;
  ASSERT_EQ(got.Open(dir + u"got", 1), 0);
  ASSERT_NE(got.WriteHeader(u"KV", 1), 0u);  // rows behind other records, as in a book
  const long long written = rows.WriteRecords(got, kTag);
  ASSERT_EQ(got.Close(), 0);
  const std::string wanted = filetest::ReadBytes(dir + u"want");
  const std::string saved = filetest::ReadBytes(dir + u"got");
  EXPECT_EQ(written, (long long)wanted.size());
  EXPECT_EQ(saved.substr(12), wanted);
  EXPECT_TRUE(rows.IsCompact(100));
  EXPECT_EQ(rows.GetLineLen(7), 0);

  CMyFile closed;  // never opened: the rows are refused, and the file says so
  EXPECT_EQ(rows.WriteRecords(closed, kTag), -1);
  EXPECT_EQ(closed.ErrorCode(), -13);
}

}  // namespace

// Rows of a table of a few thousand rows, different enough that the rows of a block are found
// nowhere else.
Bytes TableRow(int i) {
  return Row().Narrow(1, std::to_string(i * 7919)).Wide(1, u"千代田区丸の内一丁目").Narrow(1, "row").End().b;
}

TEST(RowList, CompactingScatteredRowsGivesTheirBlocksBackAsItGoes) {
  // Rows stored loose in one order and then shuffled (as a sort leaves them): compacting them in
  // row order must empty the old blocks one by one, so that the list never holds its loose and
  // its compact rows together, and every row keeps its bytes. Compacting a row at a time, by a
  // range and by a spent time budget alike.
  struct Case {
    const char* name;
    int step;  // rows a call, 0: one call with a spent time budget, again and again
  };
  for (const Case& c : {Case{"a row at a time", 1}, Case{"all at once", 1 << 20}, Case{"time budget spent", 0}}) {
    SCOPED_TRACE(c.name);
    constexpr int kRows = 3000;
    CRowList rows(4096, 10);
    std::vector<Bytes> want;
    for (int i = 0; i < kRows; ++i) {
      want.push_back(TableRow(i));
      ASSERT_TRUE(rows.SetLine(i, want.back().data(), int(want.back().size())));
    }
    std::mt19937 rng(7);
    for (int i = kRows - 1; i > 0; --i) {
      const int j = int(rng() % uint32_t(i + 1));
      ASSERT_TRUE(rows.SwapLines(i, j));
      std::swap(want[size_t(i)], want[size_t(j)]);
    }
    const int looseBlocks = rows.GetLiveBlockCount();
    ASSERT_GT(looseBlocks, 8);
    int most = looseBlocks, compacted = 0, calls = 0;
    for (int row = 0; row < kRows;) {
      ASSERT_LT(++calls, 10 * kRows) << "a call that is out of time must still get on";
      if (c.step > 0) {
        compacted += rows.Compact(row, row + c.step);
        row += c.step;
      } else {
        const CRowList::CompactPass pass = rows.CompactUntil(row, kRows, CRowList::Clock::time_point::min());
        row = pass.next;
        compacted += pass.compacted;
      }
      most = std::max(most, rows.GetLiveBlockCount());
    }
    EXPECT_EQ(compacted, kRows);
    EXPECT_LE(most, looseBlocks + 1) << "old blocks kept alive while their rows were compacted elsewhere";
    EXPECT_LT(rows.GetLiveBlockCount(), looseBlocks) << "the compact rows take fewer blocks";
    for (int i = 0; i < kRows; ++i) {
      ASSERT_TRUE(rows.IsCompact(i)) << i;
      std::vector<uint8_t> scratch;
      const uint8_t* p = rows.CopyOut(i, scratch);
      ASSERT_EQ(Bytes(p, p + want[size_t(i)].size()), want[size_t(i)]) << "row " << i;
    }
  }
}

TEST(RowList, EmptyingABlockLeavesKeptRowsAndRowsThatGainNothingInPlace) {
  // Rows of one block of every kind: a row being read (kept), an empty row, a row too short to
  // gain by its compact form, compact rows and loose ones. The block is emptied of all but the
  // kept row, which keeps its address; the others keep their bytes and their form.
  CRowList rows(4096, 10);
  const Bytes empty = {0, 1, 0, 0};
  const Bytes tiny = Row().Attr(2).End().b;  // an attribute and no cell: no smaller compact
  std::vector<Bytes> want;
  for (int i = 0; i < 40; ++i) {
    want.push_back(i == 3 ? empty : i == 5 ? tiny : TableRow(i));
    ASSERT_TRUE(rows.SetLine(i, want.back().data(), int(want.back().size())));
  }
  ASSERT_EQ(rows.Compact(10, 20), 10);
  // More rows, so that the rows above lie in a block that is no longer being filled.
  for (int i = 40; i < 400; ++i) {
    want.push_back(TableRow(i));
    ASSERT_TRUE(rows.SetLine(i, want.back().data(), int(want.back().size())));
  }
  const uint8_t* keptAt = rows.GetSlot(30)->Data();
  const int keep[] = {30};
  // Row 0 starts the walk: its block (rows 0..39 and some after them) is emptied but for the
  // kept row.
  const int done = rows.Compact(0, 1, keep, 1);
  EXPECT_GE(done, 40 - 10 - 3) << "every loose row of the block but the empty, the short and the kept one";
  EXPECT_EQ(rows.GetSlot(30)->Data(), keptAt);
  EXPECT_FALSE(rows.IsCompact(30));
  EXPECT_FALSE(rows.IsCompact(3));
  EXPECT_FALSE(rows.IsCompact(5));
  for (int i = 0; i < 40; ++i) {
    if (i == 3 || i == 5 || i == 30) continue;
    EXPECT_TRUE(rows.IsCompact(i)) << i;
  }
  for (int i = 0; i < 400; ++i) {
    const uint8_t* p = rows.GetData(i);
    ASSERT_EQ(rows.GetLineLen(i), int(want[size_t(i)].size())) << i;
    ASSERT_EQ(Bytes(p, p + want[size_t(i)].size()), want[size_t(i)]) << "row " << i;
  }
}
