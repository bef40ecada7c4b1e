#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/db.h"
#include "core/row_probe.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A sheet whose stored records the tests can lay down and read byte for byte.
class RowSheet : public CMyDB {
 public:
  void PutRecord(int row, const Bytes& bytes) {
    m_records.SetLine(row, bytes.data(), static_cast<int>(bytes.size()));
  }
  Bytes Record(int row) const {
    const uint8_t* d = GetRecordData(row);
    return d ? Bytes(d, d + GetRecordSize(row)) : Bytes();
  }
  int CellCount() const { return m_rec.cellCount; }
  int CellsRead() const { return m_rec.cellsRead; }
  int RunningSize() const { return m_rec.runningSize; }
  Bytes Cell(int c) const {
    const uint8_t* d = m_rec.cells.GetData(c);
    return d ? Bytes(d, d + m_rec.cells.GetLineLen(c)) : Bytes();
  }
  void PutCell(int c, const Bytes& bytes) {
    m_rec.cells.SetLine(c, bytes.data(), static_cast<int>(bytes.size()));
    if (c >= m_rec.cellCount) m_rec.cellCount = c + 1;
  }
  Bytes Packed() { return Bytes(GetPackedData(), GetPackedData() + PackRecord()); }
  void CompactAll() { m_records.Compact(0, m_records.GetCount()); }
};

class Rows : public ::testing::Test {
 protected:
  void WithColumns(int n) {
    for (int c = 0; c < n; ++c) ASSERT_EQ(sheet.SetColumnWidth(c, 64), 0);
  }
  RowSheet sheet;
};

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes SingleByteCell(uint16_t format, const std::string& text) {
  Bytes b = {static_cast<uint8_t>(format), static_cast<uint8_t>(format >> 8)};
  b.insert(b.end(), text.begin(), text.end());
  b.push_back(0);
  return b;
}

Bytes Utf16Cell(uint16_t format, const std::u16string& text) {
  uint16_t head = format | 0x8000;
  Bytes b = {static_cast<uint8_t>(head), static_cast<uint8_t>(head >> 8)};
  for (char16_t u : text) {
    b.push_back(static_cast<uint8_t>(u));
    b.push_back(static_cast<uint8_t>(u >> 8));
  }
  b.push_back(0);
  b.push_back(0);
  return b;
}

const Bytes kPlainHeader = {0x00, 0x01, 0x00};
const Bytes kEnd = {0x00, 0x00};

}  // namespace

TEST_F(Rows, NewRowPacksOneEmptyCellPerColumnEntry) {
  WithColumns(3);
  ASSERT_EQ(sheet.OpenRecord(0), 0);
  EXPECT_EQ(sheet.CellCount(), 3);
  EXPECT_EQ(sheet.CellsRead(), 0);
  ASSERT_EQ(sheet.StoreRecord(), 0);
  EXPECT_EQ(sheet.Record(0), (Bytes{0, 1, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(sheet.GetOpenRow(), -1);
  EXPECT_EQ(sheet.GetWidestCellCount(), 3);
}

TEST_F(Rows, StoringPastTheEndLeavesEmptyRowsBetween) {
  sheet.OpenRecord(0);
  sheet.StoreRecord();
  sheet.OpenRecord(1);
  sheet.StoreRecord();
  sheet.OpenRecord(10);
  EXPECT_EQ(sheet.GetRowCount(), 11);  // the open row counts
  EXPECT_EQ(sheet.GetStoredRowCount(), 2);
  ASSERT_EQ(sheet.StoreRecord(), 0);
  EXPECT_EQ(sheet.GetStoredRowCount(), 11);
  for (int row = 2; row < 10; ++row) EXPECT_EQ(sheet.GetRecordSize(row), 0) << row;
  EXPECT_EQ(sheet.GetRecordSize(-1), 0);
}

TEST_F(Rows, StoreIsRefusedWithoutAnOpenRowOrOutsideTheSheet) {
  EXPECT_EQ(sheet.StoreRecord(), -1);
  sheet.OpenRecordNoPad(kMaxRows, true);
  EXPECT_EQ(sheet.GetOpenRow(), -1);
  EXPECT_EQ(sheet.StoreRecord(), -1);
  EXPECT_EQ(sheet.GetStoredRowCount(), 0);
  sheet.OpenRecord(kMaxRows - 1);
  EXPECT_EQ(sheet.StoreRecord(), 0);
  EXPECT_EQ(sheet.GetStoredRowCount(), kMaxRows);
}

TEST_F(Rows, ShortRecordsReadAsEmptyRows) {
  for (Bytes rec : {Bytes{}, Bytes{0x03, 0x05, 0x00}, Bytes{0x03, 0x05, 0x00, 0x00}}) {
    SCOPED_TRACE(rec.size());
    sheet.PutRecord(0, rec);
    EXPECT_FALSE(sheet.IsRecordHidden(0));
    EXPECT_EQ(&sheet.GetStoredRowFormat(0), &sheet.GetFormat(1));
    EXPECT_EQ(sheet.GetRecordCellCount(0), 0);
    sheet.OpenRecord(0);
    EXPECT_EQ(sheet.CellCount(), 0);
    EXPECT_EQ(sheet.CellsRead(), 0);
    sheet.CloseRecordBuffer();
  }
}

TEST_F(Rows, StoredCellsComeBackByteForByte) {
  const Bytes rec = Concat({{0x81, 0x02, 0x00, 0x01, 0x1E, 0x00},
                            SingleByteCell(1, "123"),
                            Utf16Cell(2, u"日本"),
                            SingleByteCell(1, ""),
                            kEnd});
  sheet.PutRecord(0, rec);
  sheet.OpenRecord(0);
  EXPECT_EQ(sheet.CellCount(), 3);
  EXPECT_EQ(sheet.CellsRead(), 3);
  EXPECT_EQ(sheet.Cell(1), Utf16Cell(2, u"日本"));
  EXPECT_EQ(sheet.RunningSize(), static_cast<int>(rec.size()));
  sheet.StoreRecord();
  EXPECT_EQ(sheet.Record(0), rec);
  EXPECT_EQ(sheet.GetLastFilledColumn(0, 0), 2);
  EXPECT_EQ(sheet.GetRecordCellCount(0), 3);
  const uint8_t* item = CMyDB::GetFirstItem(sheet.GetRecordData(0));
  EXPECT_EQ(CMyDB::GetItemSize(item), 6);
  item = CMyDB::GetNextItem(item);
  EXPECT_EQ(CMyDB::GetItemSize(item), 8);
  item = CMyDB::GetNextItem(CMyDB::GetNextItem(item));
  EXPECT_EQ(CMyDB::GetItemSize(item), 0);
  EXPECT_EQ(CMyDB::GetNextItem(item), item);
}

TEST_F(Rows, LastFilledColumnReadsTheBufferWhenAsked) {
  sheet.PutRecord(0, Concat({kPlainHeader, SingleByteCell(1, "x"), kEnd}));
  sheet.OpenRecord(0);
  sheet.PutCell(3, SingleByteCell(1, "later"));
  EXPECT_EQ(sheet.GetLastFilledColumn(0, 0), 1);
  EXPECT_EQ(sheet.GetLastFilledColumn(0, 1), 4);
  EXPECT_EQ(sheet.GetLastFilledColumn(-1, 1), 0);
  EXPECT_EQ(sheet.GetUsedColumnCount(), 4);
}

TEST_F(Rows, CheckItemRejectsBadCellsWithTheirCodes) {
  struct Case { const char* name; Bytes item; int avail; int result; };
  std::vector<Case> cases = {
      {"end", {0, 0}, 2, 0},
      {"plain", SingleByteCell(1, "abc"), 6, 6},
      {"utf16", Utf16Cell(1, u"é"), 6, 6},
      {"byte below 20", SingleByteCell(1, "a\x13"), 5, -1},
      {"byte above 125", SingleByteCell(1, "a~"), 5, -1},
      {"100 bytes", SingleByteCell(1, std::string(100, 'a')), 103, -2},
      {"99 bytes", SingleByteCell(1, std::string(99, 'a')), 102, 102},
      {"truncated plain", {1, 0, 'a', 'b'}, 4, -3},
      {"truncated utf16", {1, 0x80, 'a', 0, 'b'}, 5, -3},
      {"header cut", {1}, 1, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CMyDB::CheckItem(c.item.data(), c.avail), c.result);
  }
}

namespace {

// The item check as one byte loop: what CheckItem answers, however it is computed.
int PlainCheckItem(const uint8_t* item, int avail) {
  if (avail < 2) return -3;
  const int head = item[0] | (item[1] << 8);
  if (head == 0) return 0;
  const uint8_t* p = item + 2;
  const int room = avail - 2;
  if (head & 0x8000) {
    for (int n = 0; 2 * n + 1 < room; ++n) {
      if (!(p[2 * n] | p[2 * n + 1])) return 2 * n + 4;
    }
    return -3;
  }
  for (int n = 0; n < room; ++n) {
    if (!p[n]) return n + 3;
    if (p[n] < 20 || p[n] > 125) return -1;
    if (n + 1 > 99) return -2;
  }
  return -3;
}

}  // namespace

// The item check reads many bytes at once: every length round its block sizes, every place of an
// odd byte or a zero unit, items cut short anywhere and items at odd addresses give the answer of
// the byte loop.
// Items round the block sizes of the item check: single-byte texts of every length to 120 with an
// odd byte at many places, UTF-16 texts to 40 units, with and without units holding a zero byte.
std::vector<Bytes> ItemsToCheck() {
  std::vector<Bytes> items;
  for (int n = 0; n <= 120; ++n) {
    items.push_back(SingleByteCell(1, std::string(size_t(n), 'a')));
    for (int at : {0, 1, 14, 15, 16, 17, 31, 32, 63, 64, 95, 98, 99, 100}) {
      if (at >= n) continue;
      for (char odd : {'\x01', '\x13', '~', '\x7f', '\x80', '\x95', '\xff'}) {
        std::string text(size_t(n), 'b');
        text[size_t(at)] = odd;
        items.push_back(SingleByteCell(3, text));
      }
    }
  }
  for (int n = 0; n <= 40; ++n) {
    std::u16string text(size_t(n), u'表');
    items.push_back(Utf16Cell(2, text));
    // Units whose one byte is zero are no end.
    for (size_t i = 0; i < text.size(); ++i) text[i] = (i % 3 == 0) ? u'\x0100' : (i % 3 == 1 ? u'a' : u'\xD83D');
    items.push_back(Utf16Cell(2, text));
  }
  return items;
}

// The item check reads many bytes at once: every length round its block sizes, every place of an
// odd byte or a zero unit, items cut short anywhere and items at odd addresses give the answer of
// the byte loop.
TEST_F(Rows, CheckItemAgreesWithTheByteLoopEverywhere) {
  std::vector<Bytes> items = ItemsToCheck();
  items.push_back(Bytes{0, 0});
  for (const Bytes& item : items) {
    for (size_t shift : {0, 1}) {
      Bytes buffer(shift, 0x55);
      buffer.insert(buffer.end(), item.begin(), item.end());
      buffer.insert(buffer.end(), 40, 0x41);  // what follows the item in a row
      const uint8_t* at = buffer.data() + shift;
      const int whole = static_cast<int>(buffer.size() - shift);
      for (int avail = 0; avail <= whole; ++avail) {
        ASSERT_EQ(CMyDB::CheckItem(at, avail), PlainCheckItem(at, avail))
            << "item of " << item.size() << " bytes, header " << int(item[0]) << "/" << int(item[1])
            << ", offset " << shift << ", " << avail << " bytes";
      }
    }
  }
}

TEST_F(Rows, DamagedRecordsOpenWithoutRunningPastTheirBytes) {
  std::vector<Bytes> damaged = {
      Concat({kPlainHeader, SingleByteCell(1, "ok"), {1, 0, 'a', 'b'}}),  // no terminator
      Concat({{0x80, 0x01, 0x00, 0x81, 0x1E, 0x00}}),                     // attributes cut
      Concat({kPlainHeader, Utf16Cell(1, u"ab"), {1, 0x80, 'x'}}),
  };
  for (const Bytes& rec : damaged) {
    sheet.PutRecord(0, rec);
    sheet.OpenRecord(0);
    EXPECT_LE(sheet.CellCount(), 1);
    sheet.StoreRecord();
    EXPECT_LE(sheet.GetLastFilledColumn(0, 0), 1);
  }
}

TEST_F(Rows, OpeningKeepsAtMostAThousandCells) {
  Bytes rec = kPlainHeader;
  for (int c = 0; c < kMaxColumns + 5; ++c) {
    Bytes cell = SingleByteCell(1, "");
    rec.insert(rec.end(), cell.begin(), cell.end());
  }
  rec.insert(rec.end(), kEnd.begin(), kEnd.end());
  sheet.PutRecord(0, rec);
  sheet.OpenRecord(0);
  EXPECT_EQ(sheet.CellCount(), kMaxColumns);
}

TEST_F(Rows, PackingFillsUnusedColumnsUnlessOpenedWithoutPadding) {
  WithColumns(1);
  sheet.OpenRecord(0);
  sheet.StoreRecord();
  WithColumns(3);
  sheet.OpenRecordNoPad(0, true);
  EXPECT_EQ(sheet.Packed(), Concat({kPlainHeader, SingleByteCell(1, ""), kEnd}));
  sheet.StoreRecord();
  sheet.OpenRecord(0);  // the no-padding flag was reset by the store
  EXPECT_EQ(sheet.Packed().size(), 3u + 9u + 2u);
}

TEST_F(Rows, NeverStoredCellsPackWithTheirColumnOrRowFormat) {
  CellFormat red = kBlankFormat;
  red.textColor = 0x0000FF;
  const int columnFormat = sheet.FindOrAddFormat(red);
  red.textColor = 0x00FF00;
  const int rowFormat = sheet.FindOrAddFormat(red);
  WithColumns(1);
  sheet.ColumnDefAt(0)->format = static_cast<int16_t>(columnFormat);
  sheet.OpenRecordNoPad(0, true);
  sheet.SetOpenRowFormat(rowFormat);
  sheet.PutCell(2, SingleByteCell(1, "z"));  // columns 0 and 1 stay never stored
  sheet.PutCell(0, {});
  EXPECT_EQ(sheet.Packed(), Concat({{0, static_cast<uint8_t>(rowFormat), 0},
                                    SingleByteCell(columnFormat, ""),
                                    SingleByteCell(rowFormat, ""),
                                    SingleByteCell(1, "z"),
                                    kEnd}));
}

// Every row the sheet accepts must pack to what the size check said, so that the book reader
// never meets a row above the limit: the size without a cell plus the new cell is exact.
TEST_F(Rows, SizeWithoutACellIsExact) {
  struct Case { const char* name; int columns; bool attrs; bool noPad; int column; };
  for (Case c : {Case{"empty row, entries", 5, false, false, 2},
                 Case{"attributes", 5, true, false, 4},
                 Case{"past the entries", 2, true, false, 7},
                 Case{"no padding, past the cells", 4, false, true, 6}}) {
    SCOPED_TRACE(c.name);
    RowSheet s;
    for (int col = 0; col < c.columns; ++col) s.SetColumnWidth(col, 50);
    s.OpenRecordNoPad(0, c.noPad);
    EXPECT_EQ(s.RunningSize(), s.GetPackedSize());
    if (c.attrs) s.PutRowAttr(kRowAttrHeight, 40);
    const Bytes cell = Utf16Cell(1, u"長い文章");
    const int predicted = s.GetRecordSizeExcept(c.column, c.column) + static_cast<int>(cell.size());
    s.PutCell(c.column, cell);
    EXPECT_EQ(s.GetPackedSize(), predicted);
    EXPECT_EQ(static_cast<int>(s.Packed().size()), predicted);
  }
}

TEST_F(Rows, OpenCellFormatsKeepTheTextKind) {
  sheet.PutRecord(0, Concat({kPlainHeader, Utf16Cell(1, u"字"), kEnd}));
  sheet.OpenRecord(0);
  sheet.ClearModified();
  sheet.SetOpenCellFormat(0, 7);
  EXPECT_EQ(sheet.Cell(0), Utf16Cell(7, u"字"));
  sheet.SetOpenCellFormat(3, 9);
  EXPECT_EQ(sheet.CellCount(), 4);
  EXPECT_EQ(sheet.Cell(3), SingleByteCell(9, ""));
  EXPECT_TRUE(sheet.IsModified());
  EXPECT_EQ(&sheet.GetOpenCellFormat(2), &sheet.GetFormat(1));   // never stored
  EXPECT_EQ(&sheet.GetOpenCellFormat(50), &sheet.GetFormat(1));  // past the cells
}

TEST_F(Rows, FillAndCopyWorkOnTheBufferCells) {
  sheet.PutRecord(0, Concat({kPlainHeader, SingleByteCell(1, "a"), SingleByteCell(1, "b"),
                             SingleByteCell(1, "c"), kEnd}));
  sheet.OpenRecord(0);
  sheet.FillEmptyCells(1, 8, 4);
  EXPECT_EQ(sheet.CellCount(), 3);
  EXPECT_EQ(sheet.Cell(1), SingleByteCell(4, ""));
  EXPECT_EQ(sheet.Cell(2), SingleByteCell(4, ""));
  sheet.PutCell(1, SingleByteCell(6, "t"));
  sheet.CopyOpenCell(1, 0, true);
  EXPECT_EQ(sheet.Cell(0), SingleByteCell(6, ""));
  sheet.CopyOpenCell(1, 2, false);
  EXPECT_EQ(sheet.Cell(2), SingleByteCell(6, "t"));
  sheet.CopyOpenCell(1, 3, false);  // past the cells: nothing
  EXPECT_EQ(sheet.CellCount(), 3);
}

TEST_F(Rows, RowFormatOfTheBufferAndOfTheStoredRow) {
  EXPECT_EQ(&sheet.GetOpenRowFormat(), &sheet.GetFormat(1));
  CellFormat f = kBlankFormat;
  f.align = 2;
  const int index = sheet.FindOrAddFormat(f);
  sheet.SetOpenRowFormat(index);  // on a buffer never opened
  EXPECT_EQ(sheet.GetOpenRowFormat().align, 2);
  sheet.OpenRecord(3);
  sheet.SetOpenRowFormat(index);
  sheet.StoreRecord();
  EXPECT_EQ(sheet.GetStoredRowFormat(3).align, 2);
  EXPECT_EQ(&sheet.GetStoredRowFormat(99), &sheet.GetFormat(1));
}

TEST_F(Rows, RowAttributesChangeTheHeaderBytes) {
  sheet.OpenRecord(0);
  sheet.PutRowAttr(kRowAttrHeight, 30);
  EXPECT_EQ(sheet.Packed(), Concat({{0x80, 0x01, 0x00, 0x01, 0x1E, 0x00}, kEnd}));
  sheet.PutRowAttr(5, 0);
  EXPECT_EQ(sheet.Packed(), Concat({{0x80, 0x01, 0x00, 0x81, 0x1E, 0x00, 0x05}, kEnd}));
  sheet.PutRowAttr(kRowAttrHeight, 0x123);  // replaces and moves to the end
  EXPECT_EQ(sheet.Packed(), Concat({{0x80, 0x01, 0x00, 0x85, 0x01, 0x23, 0x01}, kEnd}));
  EXPECT_EQ(sheet.DeleteRowAttr(5), 1);
  EXPECT_EQ(sheet.Packed(), Concat({{0x80, 0x01, 0x00, 0x01, 0x23, 0x01}, kEnd}));
  EXPECT_EQ(sheet.DeleteRowAttr(5), 0);
  EXPECT_EQ(sheet.DeleteRowAttr(kRowAttrHeight), 1);
  EXPECT_EQ(sheet.Packed(), Concat({kPlainHeader, kEnd}));
}

TEST_F(Rows, RowHeightComesFromFlagsAttributeOrDefault) {
  sheet.OpenRecord(0);
  sheet.PutRowAttr(kRowAttrHeight, 30);
  sheet.StoreRecord();
  sheet.OpenRecord(2);
  sheet.StoreRecord();
  int value = 0;
  EXPECT_TRUE(sheet.GetRowAttr(0, kRowAttrHeight, &value));
  EXPECT_EQ(value, 30);
  EXPECT_FALSE(sheet.GetRowAttr(2, kRowAttrHeight, &value));
  EXPECT_EQ(sheet.GetRowHeight(0), 30);
  EXPECT_EQ(sheet.GetRowHeight(1), kDefaultRowHeight);
  EXPECT_EQ(sheet.GetRowHeight(2), kDefaultRowHeight);
  ASSERT_TRUE(sheet.SetRecordHidden(0, true));
  EXPECT_EQ(sheet.GetRowHeight(0), 0);
  ASSERT_TRUE(sheet.SetRecordFiltered(2, true));
  EXPECT_EQ(sheet.GetRowHeight(2), 0);
}

TEST_F(Rows, RecordFlags) {
  sheet.OpenRecord(3);
  sheet.StoreRecord();  // rows 0..2 are empty items
  EXPECT_FALSE(sheet.SetRecordHidden(4, true));
  EXPECT_FALSE(sheet.SetRecordFlag(3, 1, true));
  EXPECT_EQ(sheet.GetStoredRowCount(), 4);
  ASSERT_TRUE(sheet.SetRecordHidden(1, true));  // an empty row gets a header first
  EXPECT_EQ(sheet.Record(1), Concat({{0x01, 0x01, 0x00}, kEnd}));
  ASSERT_TRUE(sheet.SetRecordFiltered(2, true));
  struct Case { int kind, row; bool set; };
  for (Case c : {Case{1, 1, true}, Case{2, 1, false}, Case{3, 1, true}, Case{1, 2, false},
                 Case{2, 2, true}, Case{3, 2, true}, Case{3, 0, false}, Case{3, 9, false},
                 Case{1, -1, false}}) {
    EXPECT_EQ(sheet.GetRecordFlag(c.kind, c.row), c.set) << c.kind << "," << c.row;
  }
  EXPECT_EQ(sheet.CountVisibleRecords(5, 0), 4);
  EXPECT_EQ(sheet.ClearFilteredFlags(), 4);
  EXPECT_TRUE(sheet.IsRecordVisible(2));
  EXPECT_TRUE(sheet.IsRecordHidden(1));
  ASSERT_TRUE(sheet.SetRecordHidden(1, false));
  EXPECT_TRUE(sheet.IsRecordVisible(1));
}

TEST_F(Rows, SettingAFlagStoresTheOpenRowFirst) {
  sheet.OpenRecord(0);
  sheet.StoreRecord();
  sheet.OpenRecord(1);
  sheet.PutCell(0, SingleByteCell(1, "kept"));
  ASSERT_TRUE(sheet.SetRecordHidden(0, true));
  EXPECT_EQ(sheet.GetOpenRow(), -1);
  EXPECT_EQ(sheet.Record(1), Concat({kPlainHeader, SingleByteCell(1, "kept"), kEnd}));
}

namespace {

// A row may be passed over by a find only when no cell can show the pattern: checked against
// what the cells really show, for plain items, a text kept in an old form (shown through the code
// page), function cells and the open row.
TEST_F(Rows, RowMayContainNeverMissesAShownText) {
  struct Case {
    const char* what;
    Bytes record;
    std::u16string pattern;
    bool may;
  };
  const Bytes plain = Concat({kPlainHeader, SingleByteCell(1, "abc 12"), Utf16Cell(1, u"表計算x"), kEnd});
  const std::vector<Case> cases = {
      {"single-byte text", plain, u"c 1", true},
      {"UTF-16 text", plain, u"計算", true},
      {"ASCII inside a UTF-16 text", plain, u"算x", true},
      {"absent", plain, u"表x", false},
      {"absent ASCII", plain, u"abd", false},
      {"other case", plain, u"ABC", false},
      {"empty pattern", plain, u"", true},
      {"function value", Concat({kPlainHeader, Utf16Cell(1, u"=C:SUM()\t合計"), kEnd}), u"合計", true},
      {"old form: bytes of the code page", Concat({kPlainHeader, SingleByteCell(1, "\x95\x5C"), kEnd}), u"表", true},
      {"empty row", Bytes{}, u"a", false},
      // The row's bytes are searched whole, whatever the items' offsets and lengths.
      {"UTF-16 item at an odd address", Concat({kPlainHeader, SingleByteCell(1, "ab"), Utf16Cell(1, u"在庫照合"), kEnd}),
       u"庫照", true},
      {"text across 16-byte blocks",
       Concat({kPlainHeader, Utf16Cell(1, u"あいうえおかきくけこさしすせそたちつてと"), kEnd}), u"くけこさし", true},
      {"last characters of the row", Concat({kPlainHeader, SingleByteCell(1, "x"), SingleByteCell(1, "tail"), kEnd}),
       u"ail", true},
      {"first characters of the row", Concat({kPlainHeader, Utf16Cell(1, u"頭"), kEnd}), u"頭", true},
      {"longer than the row", Concat({kPlainHeader, SingleByteCell(1, "ab"), kEnd}), u"abcdefghijklmnop", false},
      {"surrogate pair", Concat({kPlainHeader, Utf16Cell(1, u"x\U0001F600y"), kEnd}), u"\U0001F600y", true},
      {"second half of a surrogate pair", Concat({kPlainHeader, Utf16Cell(1, u"x\U0001F600y"), kEnd}),
       std::u16string(1, char16_t(0xDE00)), true},
      {"absent surrogate pair", Concat({kPlainHeader, Utf16Cell(1, u"x\U0001F601y"), kEnd}), u"\U0001F600", false},
      {"single-byte text of a UTF-16 pattern", Concat({kPlainHeader, SingleByteCell(1, "No.12"), kEnd}), u"No.1", true},
      {"ASCII text stored as UTF-16", Concat({kPlainHeader, Utf16Cell(1, u"No.12"), kEnd}), u"No.1", true},
      {"line feed", Concat({kPlainHeader, Utf16Cell(1, u"一\n二"), kEnd}), u"\n", true},
      {"no line feed", Concat({kPlainHeader, Utf16Cell(1, u"一二"), SingleByteCell(1, "a b"), kEnd}), u"\n", false},
      {"old form: control byte", Concat({kPlainHeader, SingleByteCell(1, "a\tb"), kEnd}), u"\t", true},
      {"old form: 100 bytes", Concat({kPlainHeader, SingleByteCell(1, std::string(100, 'q')), kEnd}), u"表", true},
      {"old form after plain items",
       Concat({kPlainHeader, Utf16Cell(1, u"一二三四五六七八九十"), SingleByteCell(1, "abc"), SingleByteCell(1, "\x95\x5C"),
               kEnd}),
       u"表", true},
      {"item running past the row", Concat({kPlainHeader, Utf16Cell(1, u"一"), Bytes{1, 0, 'a', 'b'}}), u"表", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sheet.PutRecord(0, c.record);
    EXPECT_EQ(sheet.RowMayContain(0, c.pattern), c.may);
    // Wherever a cell shows the pattern, the row may hold it.
    bool shown = false;
    if (sheet.BeginRead(0, 0, 1)) {
      for (int col = 0; col < 3; ++col) {
        if (col > 0) sheet.ReadNext();
        for (int mode : {1, 9}) {
          const std::u16string text = sheet.ReadDisplayText(mode);
          if (!c.pattern.empty() && text.find(c.pattern) != std::u16string::npos) shown = true;
        }
      }
    }
    if (shown) { EXPECT_TRUE(sheet.RowMayContain(0, c.pattern)); }
  }
  sheet.PutRecord(0, plain);
  sheet.OpenRecord(0);
  EXPECT_TRUE(sheet.RowMayContain(0, u"zz"));  // the open row is not packed yet
}

}  // namespace

// The view's sum of row heights gives what adding up GetRowHeight gives: hidden and filtered
// rows, rows with their own height, empty and short records, rows past the stored ones and
// ranges cut anywhere.
TEST_F(Rows, SumRowHeightsAddsUpGetRowHeight) {
  const std::vector<Bytes> records = {
      Concat({kPlainHeader, SingleByteCell(1, "a"), kEnd}),
      Bytes{},
      Concat({{0x81, 0x01, 0x00, 0x01, 0x1E, 0x00}, kEnd}),  // hidden, own height
      Concat({{0x80, 0x01, 0x00, 0x01, 0x1E, 0x00}, kEnd}),  // own height 30
      Concat({{0x02, 0x01, 0x00}, kEnd}),                    // filtered
      Bytes{0x03, 0x01},                                     // too short for flags
      Concat({{0x80, 0x01, 0x00, 0x81, 0x28, 0x00, 0x05}, kEnd}),  // height 40, then another kind
      Concat({{0x01, 0x01, 0x00}, kEnd}),                    // hidden
  };
  for (size_t r = 0; r < records.size(); ++r) sheet.PutRecord(static_cast<int>(r), records[r]);
  const int rows = static_cast<int>(records.size()) + 3;
  for (int from = -2; from <= rows; ++from) {
    for (int to = from - 1; to <= rows + 1; ++to) {
      int expected = 0;
      for (int r = std::max(from, 0); r < to; ++r) expected += sheet.GetRowHeight(r);
      EXPECT_EQ(sheet.SumRowHeights(from, to), expected) << from << ".." << to;
    }
  }
  EXPECT_EQ(sheet.SumRowHeights(0, 4), 16 + 16 + 0 + 30);
}

namespace {

// True when walking the record's items with the byte loop meets an old form or runs off its end.
bool HasOldItemByByteLoop(const Bytes& record) {
  const int length = static_cast<int>(record.size());
  int pos = 3;
  for (;;) {
    const int size = PlainCheckItem(record.data() + pos, length - pos);
    if (size == 0) return false;
    if (size < 0) return true;
    pos += size;
  }
}

// Each checked item first in a row, between others, and last in a row cut short.
std::vector<Bytes> RowsAroundEachItemToCheck() {
  std::vector<Bytes> records;
  for (const Bytes& item : ItemsToCheck()) {
    records.push_back(Concat({kPlainHeader, item, Utf16Cell(1, u"xyz"), kEnd}));
    records.push_back(Concat({kPlainHeader, SingleByteCell(1, "ab"), item, kEnd}));
    records.push_back(Concat({kPlainHeader, Utf16Cell(1, u"一二三四五六七八"), item}));
  }
  return records;
}

}  // namespace

// With the text absent from a row's bytes, only an item in an old form keeps the row from being
// passed over: each checked item first, between others, last and cut short, one row at a time
// and through the walk that takes several rows at once, with hidden, empty and open rows between.
TEST_F(Rows, RowsArePassedOverOnlyWithEveryItemPlain) {
  std::vector<Bytes> records = RowsAroundEachItemToCheck();
  const std::u16string absent = u"\u2603";
  for (size_t i = 0; i < records.size(); ++i) {
    sheet.PutRecord(0, records[i]);
    ASSERT_EQ(sheet.RowMayContain(0, absent), HasOldItemByByteLoop(records[i])) << "record " << i;
  }
  // Whole runs of rows: the next row that may hold the text, forward and backward.
  const int rows = static_cast<int>(records.size());
  for (int r = 0; r < rows; ++r) sheet.PutRecord(r, records[size_t(r)]);
  sheet.PutRecord(5, Bytes{});
  sheet.PutRecord(7, Concat({kPlainHeader, Utf16Cell(1, u"☃"), kEnd}));  // holds the text
  ASSERT_TRUE(sheet.SetRecordHidden(9, true));
  ASSERT_TRUE(sheet.SetRecordHidden(records.size() > 20 ? 20 : 1, true));
  const RowTextProbe probe(absent);
  std::vector<int> expected, forward, backward;
  for (int r = 0; r < rows; ++r) {
    if (sheet.IsRecordVisible(r) && sheet.RowMayContain(r, probe)) expected.push_back(r);
  }
  ASSERT_FALSE(expected.empty());
  for (int r = 0; (r = sheet.NextRowMayContain(r, rows - 1, 1, probe)) >= 0; ++r) forward.push_back(r);
  for (int r = rows - 1; (r = sheet.NextRowMayContain(r, 0, -1, probe)) >= 0; --r) backward.insert(backward.begin(), r);
  EXPECT_EQ(forward, expected);
  EXPECT_EQ(backward, expected);
  // The open row is always read.
  sheet.PutRecord(3, Concat({kPlainHeader, Utf16Cell(1, u"xyz"), kEnd}));
  ASSERT_FALSE(sheet.RowMayContain(3, probe));
  sheet.OpenRecord(3);
  EXPECT_EQ(sheet.NextRowMayContain(3, rows - 1, 1, probe), 3);
  EXPECT_EQ(sheet.NextRowMayContain(3, 0, -1, probe), 3);
  EXPECT_EQ(sheet.NextRowMayContain(rows, rows - 1, 1, probe), -1);
}

// The same rows held compact: a walk may read more rows than it must (a damaged row is read
// whole), never fewer, and each row still gives back its bytes.
TEST_F(Rows, CompactRowsAreNeverPassedOverWhenTheyMayHoldTheText) {
  std::vector<Bytes> records = RowsAroundEachItemToCheck();
  records.push_back(Concat({kPlainHeader, Utf16Cell(1, u"雪だるま☃です"), kEnd}));  // holds the text
  records.push_back(Concat({kPlainHeader, SingleByteCell(1, "plain"), Utf16Cell(1, u"東京"), kEnd}));
  const int rows = static_cast<int>(records.size());
  for (int r = 0; r < rows; ++r) sheet.PutRecord(r, records[size_t(r)]);
  ASSERT_TRUE(sheet.SetRecordHidden(2, true));
  const RowTextProbe probe(u"\u2603");
  std::vector<int> loose, compact;
  for (int r = 0; (r = sheet.NextRowMayContain(r, rows - 1, 1, probe)) >= 0; ++r) loose.push_back(r);
  sheet.CompactAll();
  int compacted = 0;
  for (int r = 0; r < rows; ++r) compacted += sheet.IsRecordCompact(r);
  ASSERT_GT(compacted, rows / 4);
  EXPECT_FALSE(sheet.IsRecordVisible(2)) << "the flag is read from the compact row";
  for (int r = 0; (r = sheet.NextRowMayContain(r, rows - 1, 1, probe)) >= 0; ++r) compact.push_back(r);
  for (int r : loose) EXPECT_NE(std::find(compact.begin(), compact.end(), r), compact.end()) << "row " << r;
  EXPECT_NE(std::find(compact.begin(), compact.end(), rows - 2), compact.end());
  EXPECT_EQ(std::find(compact.begin(), compact.end(), rows - 1), compact.end()) << "a plain row without it";
  EXPECT_FALSE(sheet.RowMayContain(rows - 1, probe));
  for (int r = 0; r < rows; ++r) {
    Bytes want = records[size_t(r)];
    if (r == 2) want[0] |= kRecordHidden;
    EXPECT_EQ(sheet.Record(r), want) << "row " << r;
  }
}
