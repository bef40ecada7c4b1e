// A sheet's block in the book file: exact bytes, header packing, round trip and refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/db.h"
#include "core/file.h"
#include "file_test_util.h"

namespace {

using filetest::ReadBytes;
using filetest::WriteBytes;

// Fixture in which each test gets its own temporary directory and one path, shared by SaveBytes
// and LoadBytes, so every save or load in a test overwrites the same file.
class SheetFile : public ::testing::Test {
 protected:
  std::u16string dir = filetest::MakeTempDir();
  std::u16string path = dir + u"sheet.bin";

  // Opens the path for writing (mode 1), saves, hands back Save's own return through result when
  // asked, and closes without checking. It returns whatever bytes reached the file, so a test can
  // compare Save's count with the real size.
  std::string SaveBytes(CMyDB& db, int* result = nullptr) {
    CMyFile f;
    EXPECT_EQ(f.Open(path, 1), 0);
    const int r = db.Save(f);
    if (result) *result = r;
    f.Close();
    return ReadBytes(path);
  }
  // Writes the given bytes to the path first, then opens it for reading (mode 0). The tests expect
  // Load to return 0 when it accepts the bytes and -1 when it refuses them.
  int LoadBytes(CMyDB& db, const std::string& bytes) {
    WriteBytes(path, bytes);
    CMyFile f;
    EXPECT_EQ(f.Open(path, 0), 0);
    return db.Load(f);
  }
};

// One chunk of the file after its 12-byte head. Each chunk has an 8-byte header with a
// little-endian 16-bit type at byte 0 and a 32-bit length at byte 4. offset points past that
// header, at the data.
struct Chunk {
  uint16_t type;
  uint32_t offset;  // of its data
  uint32_t length;
};

// Walks from byte 12, stepping 8 plus each chunk's length, and stops once fewer than 8 bytes
// remain. For example, in a fresh sheet named "S1" the name chunk's header sits at 12, its data at
// 20 with length 6, so the next header is at 34. A trailing partial header yields no entry.
std::vector<Chunk> Chunks(const std::string& b) {
  std::vector<Chunk> out;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(b.data());
  for (uint32_t at = 12; at + 8 <= b.size();) {
    Chunk c{le::GetU16(p + at), at + 8, le::GetU32(p + at + 4)};
    out.push_back(c);
    at += 8 + c.length;
  }
  return out;
}

// Reads the index-th little-endian int32 from the data of the first type-3 chunk. It returns
// -99999 when the bytes hold no such chunk.
int32_t HeaderValue(const std::string& b, int index) {
  for (const Chunk& c : Chunks(b)) {
    if (c.type == 3) return le::GetI32(reinterpret_cast<const uint8_t*>(b.data()) + c.offset + 4 * index);
  }
  return -99999;
}

// Writes v little-endian at an absolute byte offset; the caller must keep at + 4 within b.
void PutI32At(std::string& b, size_t at, int32_t v) {
  le::PutI32(reinterpret_cast<uint8_t*>(b.data()) + at, v);
}

// Flushes the pending record first so that edits still being made are visible. It returns an empty
// string when BeginRead finds nothing at that cell.
std::u16string Cell(CMyDB& db, int column, int row) {
  db.FlushRecord();
  return db.BeginRead(column, row, 0) ? db.ReadText() : u"";
}

TEST_F(SheetFile, FreshSheetBlock) {
  CMyDB db;
  db.SetName(u"S1");
  db.SetModified();
  int written = 0;
  const std::string b = SaveBytes(db, &written);
  // Save's return is the number of bytes it wrote.
  EXPECT_EQ(written, int(b.size()));
  // A successful save clears the modified flag.
  EXPECT_FALSE(db.IsModified());
  EXPECT_EQ(b.substr(0, 12), std::string("D\0B\0\0\0\0\0\1\0\0\0", 12));
  const std::vector<Chunk> chunks = Chunks(b);
  std::vector<std::pair<int, int>> shape;
  for (const Chunk& c : chunks) shape.push_back({c.type, int(c.length)});
  // An empty sheet holds a name, a 40-byte header of ten int32 values, one 140-byte font, two
  // 32-byte formats and the 8-byte end chunk.
  const std::vector<std::pair<int, int>> expected = {{2, 6}, {3, 40}, {20, 140}, {30, 32}, {30, 32}, {0, 8}};
  EXPECT_EQ(shape, expected);
  // The name is UTF-16LE with a terminating zero, so "S1" takes 6 bytes.
  EXPECT_EQ(b.substr(chunks[0].offset, 6), std::string("S\0" "1\0\0\0", 6));
  EXPECT_EQ(HeaderValue(b, 1), 0);     // widest
  EXPECT_EQ(HeaderValue(b, 2), 0);     // columns
  EXPECT_EQ(HeaderValue(b, 3), 2);     // formats
  EXPECT_EQ(HeaderValue(b, 4), 202);   // capacity
  EXPECT_EQ(HeaderValue(b, 5), 1);     // fonts
  EXPECT_EQ(HeaderValue(b, 6), 0);
  EXPECT_EQ(HeaderValue(b, 9), 0);
  // The first font chunk carries the default column width.
  EXPECT_EQ(le::GetI32(reinterpret_cast<const uint8_t*>(b.data()) + chunks[2].offset + 100), 64);
  EXPECT_EQ(b.substr(chunks.back().offset), std::string("E\0N\0D\0\0\0", 8));
}

TEST_F(SheetFile, HeaderPackingRoundTrips) {
  CMyDB db;
  db.SetRecordDef(2, 3, 0);
  db.SetAutoCopyLastRecord(1);
  db.SetCardListColumn(4, 1);
  std::string b = SaveBytes(db);
  // The settings are packed into header values 6 to 8. The load below checks that they unpack to
  // what was set, including a record top row of 5 that was never set directly.
  EXPECT_EQ(HeaderValue(b, 6), 503102);
  EXPECT_EQ(HeaderValue(b, 7), 100000);
  EXPECT_EQ(HeaderValue(b, 8), 1005);
  CMyDB back;
  ASSERT_EQ(LoadBytes(back, b), 0);
  EXPECT_EQ(back.GetRowsPerRecord(), 2);
  EXPECT_EQ(back.GetFieldRow(), 3);
  EXPECT_EQ(back.GetRecordTopRow(), 5);
  EXPECT_EQ(back.GetAutoCopyLastRecord(), 1);
  // With no card sheet set, the card sheet reads back as -1.
  EXPECT_EQ(back.GetCardSheet(), -1);
  EXPECT_EQ(back.GetCardListColumn(), 4);
  EXPECT_EQ(back.GetCardListRow(), 1);

  CMyDB card;
  card.SetCardSheet(7);
  card.SetExtraDigit(3);
  b = SaveBytes(card);
  EXPECT_EQ(HeaderValue(b, 7), 30071);
  // Loading into the same object replaces all of its earlier state, so rows per record goes back
  // to 0 and the field row to -1.
  ASSERT_EQ(LoadBytes(back, b), 0);
  EXPECT_EQ(back.GetCardSheet(), 7);
  EXPECT_EQ(back.GetExtraDigit(), 3);
  EXPECT_EQ(back.GetRowsPerRecord(), 0);
  EXPECT_EQ(back.GetFieldRow(), -1);
}

TEST_F(SheetFile, SaveThenLoadGivesAnEqualSheet) {
  CMyDB db;
  db.SetName(u"売上");
  ASSERT_EQ(db.SetColumnWidth(1, 120), 0);
  CellFont font = *db.GetFont(0);
  font.heightValue = 20;
  const int fontIndex = db.FindOrAddFont(font);
  CellFormat format = db.GetDefaultFormat();
  format.font = uint8_t(fontIndex);
  format.textColor = 0xFF;
  const int formatIndex = db.FindOrAddFormat(format);
  // Formats 0 and 1 exist on a fresh sheet, as its header count of 2 shows, so a newly added
  // format must land above them.
  ASSERT_GT(formatIndex, 1);
  ASSERT_EQ(db.SetCellText(0, 0, u"abc", 1), 0);
  ASSERT_EQ(db.SetCellText(1, 0, u"日本語", 1), 0);
  ASSERT_EQ(db.SetCellText(0, 2, u"5", 1), 0);
  ASSERT_EQ(db.SetCellText(0, 3, u"=R:SUM(1,3)", 1), 0);
  db.FlushRecord();
  // Changes the format of cell 0 in row 2 through the open record, which is then stored back.
  db.OpenRecord(2);
  db.SetOpenCellFormat(0, formatIndex);
  db.StoreRecord();
  ASSERT_TRUE(db.SetRecordHidden(2, true));
  ASSERT_TRUE(db.SetRecordFiltered(0, true));
  const std::string b = SaveBytes(db);
  const auto compactRows = [](const CMyDB& sheet) {
    std::vector<int> rows;
    for (int row = 0; row < sheet.GetStoredRowCount(); ++row)
      if (sheet.IsRecordCompact(row)) rows.push_back(row);
    return rows;
  };
  // Rows held compact (after an idle compaction) are written byte for byte as before, without
  // being expanded for it.
  while (!db.CompactRows(std::chrono::microseconds(1))) {
  }
  // CompactRows is called with a 1-microsecond budget each time, until it reports that the work is
  // done.
  const std::vector<int> compact = compactRows(db);
  EXPECT_FALSE(compact.empty());
  // Compacted rows save byte for byte as before.
  EXPECT_EQ(SaveBytes(db), b);
  EXPECT_EQ(compactRows(db), compact);

  CMyDB back;
  ASSERT_EQ(LoadBytes(back, b), 0) << std::string(back.GetMessage(), back.GetMessage() + 0);
  EXPECT_EQ(std::u16string(back.GetName()), u"売上");
  EXPECT_EQ(back.GetStoredRowCount(), db.GetStoredRowCount());
  for (int row = 0; row < db.GetStoredRowCount(); ++row) {
    ASSERT_EQ(back.GetRecordSize(row), db.GetRecordSize(row)) << row;
  }
  EXPECT_EQ(back.GetRecordSize(1), 0);  // the empty row between stays empty
  EXPECT_EQ(Cell(back, 1, 0), u"日本語");
  // An "=R:" cell reads back as its text, a tab, then its value. SUM(1,3) covers the rows at
  // indices 0 to 2: "abc", an empty row and 5, which gives 5.
  EXPECT_EQ(Cell(back, 0, 3), u"=R:SUM(1,3)\t5");
  EXPECT_TRUE(back.IsRecordHidden(2));
  // The filter flag set before saving is not restored by the load.
  EXPECT_FALSE(back.IsRecordFiltered(0));  // extraction never survives
  EXPECT_EQ(back.GetColumnWidth(1), 120);
  EXPECT_EQ(back.GetFontCount(), db.GetFontCount());
  EXPECT_EQ(back.GetFont(fontIndex)->heightValue, 20);
  EXPECT_EQ(back.GetFormatCount(), db.GetFormatCount());
  EXPECT_EQ(back.GetFormat(formatIndex).textColor, 0xFF);
  EXPECT_FALSE(back.IsModified());
  // Loaded rows are compacted when the window is idle and still write the same bytes.
  const std::string loaded = SaveBytes(back);
  back.BeginRead(0, 1, 1);  // off the rows the reads above stood on
  // The 2-microsecond budget per call is repeated until compaction reports done.
  while (!back.CompactRows(std::chrono::microseconds(2))) {
  }
  EXPECT_FALSE(compactRows(back).empty());
  EXPECT_EQ(SaveBytes(back), loaded);
  // The "=R:" cell was listed while its row was read, so it follows a change at once.
  ASSERT_EQ(back.GetRFuncCount(), 1);
  // Row 0 enters the sum at once: 7 + 5 = 12.
  ASSERT_EQ(back.SetCellText(0, 0, u"7", 1), 0);
  EXPECT_EQ(Cell(back, 0, 3), u"=R:SUM(1,3)\t12");
}

TEST_F(SheetFile, RecalculatingALoadedSheetExpandsOnlyItsFunctionRows) {
  CMyDB db;
  for (int row = 0; row < 30; ++row) {
    ASSERT_EQ(db.SetCellText(0, row, u"東京都千代田区", 1), 0);
    ASSERT_EQ(db.SetCellText(1, row, u"12345", 1), 0);
  }
  ASSERT_EQ(db.SetCellText(1, 20, u"=R:SUM(2,3)", 1), 0);  // rows 2 and 3 of its column
  db.FlushRecord();
  CMyDB back;
  ASSERT_EQ(LoadBytes(back, SaveBytes(db)), 0);
  // Reading row 29 keeps that row open, so the rows above it are free to compact; the loop below
  // checks rows 1 to 28.
  back.BeginRead(0, 29, 1);
  while (!back.CompactRows(std::chrono::microseconds(4))) {
  }
  for (int row = 1; row < 29; ++row) ASSERT_TRUE(back.IsRecordCompact(row)) << "row " << row;
  back.RecalcAll();
  EXPECT_EQ(back.GetRFuncCount(), 1);
  // Rows 1 and 2 are the ones SUM(2,3) reads, so they may be expanded and are not checked. Row 20
  // holds the function itself.
  for (int row = 3; row < 29; ++row) {
    if (row != 20) { EXPECT_TRUE(back.IsRecordCompact(row)) << "row " << row; }
  }
  // The two rows read hold 12345 each: 12345 + 12345 = 24690.
  EXPECT_EQ(Cell(back, 1, 20), u"=R:SUM(2,3)\t24690");
}

// One refusal case: its test name, the message Load must leave behind, and the edit that breaks
// the saved bytes.
struct Refusal {
  const char* name;
  std::u16string message;
  // Changes the bytes of a saved sheet with one column entry and two stored rows.
  void (*edit)(std::string& b);
};

// Returns the data offset of the nth chunk of the given type, counting from 0, or npos when there
// is none. nth only counts down on chunks of that type.
size_t ChunkOffset(const std::string& b, uint16_t type, int nth = 0) {
  for (const Chunk& c : Chunks(b)) {
    if (c.type == type && nth-- == 0) return c.offset;
  }
  return std::string::npos;
}

// Appends a chunk just before the end chunk.
void InsertChunk(std::string& b, uint16_t type, const std::string& data) {
  // The 8-byte header: type at byte 0 and data length at byte 4, with the other bytes left zero.
  std::string h(8, '\0');
  le::PutU16(reinterpret_cast<uint8_t*>(h.data()), type);
  le::PutU32(reinterpret_cast<uint8_t*>(h.data()) + 4, uint32_t(data.size()));
  // ChunkOffset(b, 0) is the end chunk's data and 8 bytes earlier is its header, so the new chunk
  // goes in just before it. An end chunk must be present.
  b.insert(ChunkOffset(b, 0) - 8, h + data);
}

// Runs the SheetFile fixture once for each Refusal value.
class SheetFileRefusals : public SheetFile, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SheetFileRefusals, RefusesWithItsMessageAndLeavesAnEmptyUsableSheet) {
  CMyDB db;
  db.SetName(u"S");
  ASSERT_EQ(db.SetColumnWidth(0, 80), 0);
  ASSERT_EQ(db.SetCellText(0, 0, u"abc", 1), 0);
  ASSERT_EQ(db.SetCellText(0, 1, u"=R:SUM(1,1)", 1), 0);
  std::string b = SaveBytes(db);
  GetParam().edit(b);
  CMyDB back;
  // Record settings are made before the load so that the test can check a refused load resets them
  // to 0.
  back.SetRecordDef(1, -1, 0);
  EXPECT_EQ(LoadBytes(back, b), -1);
  EXPECT_EQ(std::u16string(back.GetMessage()), GetParam().message);
  EXPECT_EQ(back.GetStoredRowCount(), 0);
  EXPECT_EQ(back.GetColumnEntryCount(), 0);
  EXPECT_EQ(back.GetRFuncCount(), 0);
  EXPECT_EQ(back.GetRowsPerRecord(), 0);
  EXPECT_EQ(std::u16string(back.GetName()), u"");
  EXPECT_FALSE(back.IsModified());
  // After a refusal the sheet still takes new cells and reads them back.
  ASSERT_EQ(back.SetCellText(0, 0, u"1", 1), 0);
  EXPECT_EQ(Cell(back, 0, 0), u"1");
}

// 32: the 12-byte head, the name chunk's 8-byte header, 4 bytes of "S" plus terminator, and the
// header chunk's 8-byte header. Adding 4, 8, 12 or 20 reaches header values 1, 2, 3 or 5, the same
// indices FreshSheetBlock reads.
constexpr size_t kHeaderAt = 12 + 8 + 4 + 8;  // data of chunk 3 after the name "S"

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetFileRefusals,
    ::testing::Values(
        Refusal{"Short", u"不正なファイルです。", [](std::string& b) { b.resize(11); }},
        Refusal{"OtherMagic", u"読込できないファイルです。", [](std::string& b) { b[0] = 'X'; }},
        Refusal{"NoEnd", u"整合性がとれていません。",
                [](std::string& b) { b.resize(ChunkOffset(b, 0) - 8); }},
        Refusal{"TruncatedHeader", u"整合性がとれていません。",
                [](std::string& b) { b.resize(ChunkOffset(b, 0) - 4); }},
        Refusal{"HugeChunk", u"指定領域のサイズが不正です。",
                [](std::string& b) { PutI32At(b, ChunkOffset(b, 60) - 4, 1000001); }},
        Refusal{"TruncatedChunk", u"領域確保できませんでした。",
                [](std::string& b) { b.resize(ChunkOffset(b, 60) + 2); }},
        // Rows are read into their place one by one: a later row cut short leaves no row at all.
        Refusal{"TruncatedLaterRow", u"領域確保できませんでした。",
                [](std::string& b) { b.resize(ChunkOffset(b, 60, 1) + 5); }},
        Refusal{"LongName", u"サイズオーバー",
                [](std::string& b) { InsertChunk(b, 2, std::string(2 * 65, 'a') + std::string(2, '\0')); }},
        Refusal{"TooManyColumns", u"カラム数の最大数を超えました。",
                [](std::string& b) { PutI32At(b, kHeaderAt + 8, 1001); }},
        Refusal{"WidestTooLarge", u"カラム数の最大数を超えました。",
                [](std::string& b) { PutI32At(b, kHeaderAt + 4, 5000); }},
        Refusal{"NegativeColumns", u"カラム数の最大数を超えました。",
                [](std::string& b) { PutI32At(b, kHeaderAt + 8, -1); }},
        Refusal{"TooManyFormats", u"フォーマット数の最大数を超えました。",
                [](std::string& b) { PutI32At(b, kHeaderAt + 12, 32701); }},
        Refusal{"TooManyFonts", u"フォント数の最大数を超えました。",
                [](std::string& b) { PutI32At(b, kHeaderAt + 20, 251); }},
        Refusal{"FontSize", u"フォントサイズが不整合",
                [](std::string& b) { InsertChunk(b, 20, std::string(100, '\0')); }},
        Refusal{"ExtraFont", u"フォント数の不整合",
                [](std::string& b) { InsertChunk(b, 20, std::string(140, '\0')); }},
        Refusal{"FormatSize", u"フォーマットサイズが不整合",
                [](std::string& b) { InsertChunk(b, 30, std::string(31, '\0')); }},
        Refusal{"FormatUnreadFont", u"フォント数に不整合が発生",
                [](std::string& b) { b[ChunkOffset(b, 30, 1) + 12] = 1; }},
        Refusal{"ExtraFormat", u"フォーマット数の不整合",
                [](std::string& b) { InsertChunk(b, 30, std::string(32, '\0')); }},
        Refusal{"MissingFormat", u"フォーマット数の不整合",
                [](std::string& b) { PutI32At(b, kHeaderAt + 12, 3); }},
        Refusal{"ColumnSize", u"フィールドサイズが不整合",
                [](std::string& b) { InsertChunk(b, 40, std::string(47, '\0')); }},
        Refusal{"ExtraColumn", u"フィールド数の不整合",
                [](std::string& b) { InsertChunk(b, 40, std::string(48, '\0')); }},
        Refusal{"MissingColumn", u"フィールド数の不整合",
                [](std::string& b) { PutI32At(b, kHeaderAt + 8, 2); }},
        Refusal{"ColumnFormatOutside", u"フォーマット数の不整合",
                [](std::string& b) { b[ChunkOffset(b, 40)] = 9; }},
        Refusal{"RowTooLong", u"レコード内のデータサイズが不正",
                [](std::string& b) { InsertChunk(b, 60, std::string(25001, '\0')); }},
        Refusal{"RowOneByteLonger", u"レコード内のデータ不整合(-12)",
                [](std::string& b) {
                  // Puts one zero byte just past the first row's data, then raises that chunk's
                  // length by one. The chunks still line up, but the row holds one byte more than
                  // its cells use.
                  const size_t at = ChunkOffset(b, 60);
                  b.insert(at + le::GetU32(reinterpret_cast<const uint8_t*>(b.data()) + at - 4), 1, '\0');
                  PutI32At(b, at - 4, le::GetI32(reinterpret_cast<const uint8_t*>(b.data()) + at - 4) + 1);
                }},
        Refusal{"RowFormatZero", u"レコード内のデータ不整合(-2)",
                [](std::string& b) { b[ChunkOffset(b, 60) + 1] = 0; }},
        Refusal{"RowFormatHighBit", u"レコード内のデータ不整合(-5)",
                [](std::string& b) { b[ChunkOffset(b, 60) + 2] = char(0x80); }},
        Refusal{"RowFormatOutside", u"レコード内のデータ不整合(-3)",
                [](std::string& b) { b[ChunkOffset(b, 60) + 1] = 7; }},
        Refusal{"BadSingleByte", u"レコード内のデータ不整合(-13)",
                [](std::string& b) { b[ChunkOffset(b, 60) + 5] = 1; }},
        Refusal{"CellFormatOutside", u"レコード内のデータ不整合(-14)",
                [](std::string& b) { b[ChunkOffset(b, 60) + 3] = 9; }}),
    [](const auto& info) { return std::string(info.param.name); });

// 12 + 8 + 2 + 8 is the header data when the name is empty and takes only its terminator, and
// adding 20 reaches value 5, the font count. The load succeeds with one font chunk because the
// formats name only font 0.
TEST_F(SheetFile, OneFontChunkIsEnoughWhenFormatsNameFontZero) {
  CMyDB db;
  std::string b = SaveBytes(db);
  PutI32At(b, 12 + 8 + 2 + 8 + 20, 2);  // header says 2 fonts; one chunk follows
  CMyDB back;
  EXPECT_EQ(LoadBytes(back, b), 0);
  EXPECT_EQ(back.GetFontCount(), 1);
}

TEST_F(SheetFile, DefaultRowHeightFollowsAnyFontHeightReadWithoutOverflow) {
  CMyDB db;
  const std::string saved = SaveBytes(db);
  const struct {
    int32_t heightValue;
    int rowHeight;
  } cases[] = {{20, 22}, {7, 10}, {-5, 10}, {INT32_MIN, 10}, {65533, 65535}, {INT32_MAX, 65535}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heightValue);
    std::string b = saved;
    // Byte 92 of the font data is its height value.
    PutI32At(b, ChunkOffset(b, 20) + 92, c.heightValue);  // the default font's height value
    CMyDB back;
    ASSERT_EQ(LoadBytes(back, b), 0);
    EXPECT_EQ(back.GetDefaultRowHeight(), c.rowHeight);
  }
}

// With a file that was never opened the write fails, so Save returns -1 and the sheet stays marked
// as modified.
TEST_F(SheetFile, FailedWriteGivesMinusOne) {
  CMyDB db;
  CMyFile f;  // never opened: every write fails
  db.SetModified();
  EXPECT_EQ(db.Save(f), -1);
  EXPECT_TRUE(db.IsModified());
}

}  // namespace
