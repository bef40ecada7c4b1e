// The book file: exact bytes written, save and open giving an equal book, every refusal and
// repair of the reader on crafted files, and saves that fail leaving the old file untouched.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/db.h"
#include "core/file.h"
#include "core/file_test_util.h"
#include "core/global.h"
#include "core/line.h"
#include "book/book_file.h"
#include "book/main_core.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian, low byte first: 0x01020304 gives the bytes 04 03 02 01.
void Put32(Bytes& b, int32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
// Writes exactly `units` UTF-16 units, little-endian. Units past the text are zero and a longer
// text is cut: "KV" in 4 units gives K 0 V 0 0 0 0 0.
void PutText(Bytes& b, std::u16string_view t, size_t units) {
  for (size_t i = 0; i < units; ++i) {
    char16_t c = i < t.size() ? t[i] : 0;
    b.push_back(uint8_t(c));
    b.push_back(uint8_t(c >> 8));
  }
}
// One unit more than the text, so the zero terminator is included: "END" gives 8 bytes.
Bytes Text(std::u16string_view t) {
  Bytes b;
  PutText(b, t, t.size() + 1);
  return b;
}
// A record is a 16-bit tag, two zero bytes, a 32-bit payload length and then the payload. Tag 20
// with Ints({0}) gives 14 00 00 00 04 00 00 00 00 00 00 00.
void Rec(Bytes& file, uint16_t tag, const Bytes& payload) {
  file.push_back(uint8_t(tag));
  file.push_back(uint8_t(tag >> 8));
  file.push_back(0);
  file.push_back(0);
  Put32(file, int32_t(payload.size()));
  file.insert(file.end(), payload.begin(), payload.end());
}
// An 8-byte magic field of 4 units holding "KV", then the version at byte 8, 12 bytes in all. The
// first record therefore starts at 12, which the version and length cases below patch.
Bytes Header(int32_t version = 119) {
  Bytes b;
  PutText(b, u"KV", 4);
  Put32(b, version);
  return b;
}
Bytes Ints(std::initializer_list<int32_t> v) {
  Bytes b;
  for (int32_t x : v) Put32(b, x);
  return b;
}

// The sheet part of a sheet as the sheet model itself writes it.
Bytes PartOf(CMyDB& db) {
  // The path is unique per process. A failed open, or a file size different from what Save
  // returned, gives empty bytes, so any comparison against it fails instead of passing by
  // accident.
  std::u16string path = plat::TempFolder() + plat::FromUtf8("sheetpart_" + std::to_string(::getpid()));
  CMyFile file;
  Bytes out;
  if (file.Open(path, 1) != 0) return out;
  int written = db.Save(file);
  file.Close();
  std::string s;
  plat::ReadWholeFile(path, s);
  plat::DeleteFile(path);
  out.assign(s.begin(), s.end());
  if (written != int(out.size())) out.clear();
  return out;
}
// A model with only its name set; the saved-bytes test shows this is what a new sheet of that name
// writes.
Bytes PartNamed(const char16_t* name) {
  CMyDB db;
  db.SetName(name);
  return PartOf(db);
}

// The records of a default sheet written independently of the writer.
Bytes ViewRecord(int32_t index, std::u16string_view name, int32_t cursorColumn = 0) {
  // The sheet index, the name in a 62-unit field (bytes 4 to 127), the cursor column at byte 128
  // and 18 zero ints, padded with zeros to 368 bytes. The view ints start at byte 128, as the
  // repair test's offsets assume.
  Bytes b = Ints({index});
  PutText(b, name, 62);
  Put32(b, cursorColumn);
  for (int i = 1; i < 19; ++i) Put32(b, 0);
  b.resize(368, 0);
  return b;
}
// Ten ints for the display record of a default sheet.
Bytes DisplayRecord() { return Ints({1, 0, 100, 0, 0, 0, 0, 0xF0FFF0, 0, 0}); }
// Thirteen ints, with the printer number first, then a font block of five ints and eight bytes.
// The face name starts at byte 80 in a 32-unit field, and everything is padded to 992 bytes.
Bytes PrintRecord(int32_t printer = 0) {
  Bytes b = Ints({printer, 0, 1000, 1000, 1000, 1000, 650, 650, 0, -1, -1, -1, -1});
  Bytes font = Ints({16, 0, 0, 0, 0});
  font.insert(font.end(), {0, 0, 0, 128, 0, 0, 0, 0x31});
  PutText(font, u"ＭＳ ゴシック", 32);
  b.insert(b.end(), font.begin(), font.end());
  b.resize(992, 0);
  return b;
}
// The records of one sheet in the writer's order: name text 30, view 35, display 36, print 37, the
// sheet part 50 and the NEXT text 99.
void SheetBlock(Bytes& f, int32_t index, std::u16string_view name, const Bytes& part) {
  Rec(f, 30, Text(name));
  Rec(f, 35, ViewRecord(index, name));
  Rec(f, 36, DisplayRecord());
  Rec(f, 37, PrintRecord());
  Rec(f, 50, part);
  Rec(f, 99, Text(u"NEXT"));
}

// Each test gets its own folder, named by process id and test name, under the temporary folder.
// Messages the code asks for are checked through prompt.Requests().
class BookFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = plat::ToUtf8(plat::TempFolder()) + "bookfile_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Cleared first, so files left by an earlier run with the same process id and test cannot leak
    // in.
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(m_dir);
  }
  std::u16string Path(const char* name) const { return plat::FromUtf8(m_dir + "/" + name); }
  Bytes Load(const std::u16string& path) const {
    std::string s;
    plat::ReadWholeFile(path, s);
    return Bytes(s.begin(), s.end());
  }
  void Store(const std::u16string& path, const Bytes& b) const {
    // A failing ASSERT here ends only Store, not the test that called it.
    ASSERT_TRUE(plat::WriteFileAtomic(path, b.data(), b.size()));
  }

  plat::ScriptedPrompt prompt;
  CMyGlobal global;
  // Built from &global, so global must stay declared above it.
  CMyMainCore core{&global};
  std::string m_dir;
};

TEST_F(BookFileTest, SavedBytesForATableOfBooks) {
  // One plain sheet; two sheets with a printer setting and a book macro.
  int plain = core.NewBook();
  std::u16string plainPath = Path("plain.kav");
  ASSERT_EQ(SaveBookFile(core, plain, plainPath), 0);
  Bytes expected = Header();
  // Record 20 is the printer item count (0 for a new book), and 23 follows the items.
  Rec(expected, 20, Ints({0}));
  Rec(expected, 23, Ints({0}));
  // A new sheet's part is that of an empty sheet model carrying its name.
  SheetBlock(expected, 0, u"Sheet1", PartNamed(u"Sheet1"));
  Rec(expected, 0, Text(u"END"));
  EXPECT_EQ(Load(plainPath), expected);

  int rich = core.NewBook();
  BookInfo* b = core.GetBook(rich);
  // Items 0 and 1 are empty and items 2 and 3 carry a devmode and devnames, so the count is 4 and
  // each pair is written as a 21 then a 22 record.
  b->printers->SetLine(0, nullptr, 0);
  b->printers->SetLine(1, nullptr, 0);
  Bytes devmode(220, 0), devnames = {8, 0, 9, 0, 10, 0, 0, 0, 0, 0, 0, 0};
  devmode[0] = 'P';
  b->printers->SetLine(2, devmode.data(), int(devmode.size()));
  b->printers->SetLine(3, devnames.data(), int(devnames.size()));
  // Record 25 is 40 bytes: the line count at byte 0 (1 here) and this owner id at byte 4. Each
  // line is a 26 text record and 27 follows the last one.
  b->macroOwnerId = 4321;
  core.GetBookMacroLines(rich)->SetString(0, u"MSG \"x\"");
  int second = core.CreateSheetDB(nullptr);
  SheetInfo info;
  CMyMainCore::InitSheetInfo(second, core.GetSheetDB(second)->GetName(), &info);
  // Position 1 of the sheet list makes the new model the book's second sheet.
  b->sheets->SetLine(1, &info, sizeof info);
  CMyDB* cells = core.GetSheetDB(second);
  ASSERT_EQ(cells->SetCellText(0, 0, u"品名", 1), 0);
  ASSERT_EQ(cells->SetCellText(2, 3, u"=R:SUM(1,1)", 1), 0);
  ASSERT_EQ(cells->SetColumnWidth(1, 150), 0);
  std::u16string richPath = Path("rich.kav");
  ASSERT_EQ(SaveBookFile(core, rich, richPath), 0);
  expected = Header();
  Rec(expected, 20, Ints({4}));
  Rec(expected, 21, {});
  Rec(expected, 22, {});
  Rec(expected, 21, devmode);
  Rec(expected, 22, devnames);
  Rec(expected, 23, Ints({0}));
  Bytes macro = Ints({1, 4321});
  macro.resize(40, 0);
  Rec(expected, 25, macro);
  Rec(expected, 26, Text(u"MSG \"x\""));
  Rec(expected, 27, Ints({0}));
  // The core numbers sheet models across books. The plain book's sheet was 0, so this book's
  // sheets are 1 and 2, and the names follow those numbers.
  SheetBlock(expected, 1, u"Sheet2", PartNamed(u"Sheet2"));
  Bytes part = PartOf(*cells);
  // Shows the cells were really written: the part is longer than an empty sheet's of the same
  // name.
  ASSERT_GT(part.size(), PartNamed(u"Sheet3").size());
  SheetBlock(expected, 2, u"Sheet3", part);
  Rec(expected, 0, Text(u"END"));
  EXPECT_EQ(Load(richPath), expected);
  // Neither save asked anything.
  EXPECT_TRUE(prompt.Requests().empty());
}

// The sheet model index stored at a position of the book's sheet list.
int SheetAtBook(BookInfo* b, int position) {
  return reinterpret_cast<SheetInfo*>(b->sheets->GetData(position))->sheetIndex;
}

// Flushes the open record first so that pending edits are read. A cell that cannot be read gives
// an empty text.
std::u16string CellText(CMyDB& db, int column, int row) {
  db.FlushRecord();
  return db.BeginRead(column, row, 0) ? db.ReadText() : u"";
}

// Gives a sheet cells of both widths, a calculated cell, a format of its own (with a font of its
// own) on one cell, a column width, a hidden row and a row of its own height.
void FillSheet(CMyDB& db, const char16_t* first) {
  // A failing ASSERT here leaves only FillSheet, and the calling test goes on.
  ASSERT_EQ(db.SetCellText(0, 0, first, 1), 0);
  ASSERT_EQ(db.SetCellText(3, 0, u"日本語の値", 1), 0);
  ASSERT_EQ(db.SetCellText(0, 2, u"5", 1), 0);
  ASSERT_EQ(db.SetCellText(0, 4, u"=R:SUM(1,3)", 1), 0);
  ASSERT_EQ(db.SetColumnWidth(2, 133), 0);
  CellFont font = *db.GetFont(0);
  font.heightValue = 24;
  CellFormat format = db.GetDefaultFormat();
  format.font = uint8_t(db.FindOrAddFont(font));
  format.textColor = 0x0000FF;
  int index = db.FindOrAddFormat(format);
  // An index past 1 shows that a new format was added rather than an existing one matched.
  ASSERT_GT(index, 1);
  db.FlushRecord();
  // The row is opened, changed and stored as one record: the cell format and the row height of 31
  // go in together.
  db.OpenRecord(2);
  db.SetOpenCellFormat(0, index);
  db.PutRowAttr(kRowAttrHeight, 31);
  db.StoreRecord();
  ASSERT_TRUE(db.SetRecordHidden(3, true));
}

TEST_F(BookFileTest, SaveThenOpenGivesAnEqualBook) {
  int book = core.NewBook();
  BookInfo* b = core.GetBook(book);
  b->printers->SetLine(0, nullptr, 0);
  b->printers->SetLine(1, nullptr, 0);
  Bytes devmode(220, 0), devnames = {4, 0, 5, 0, 5, 0, 0, 0, 0, 0, 0, 0};
  b->printers->SetLine(2, devmode.data(), 220);
  b->printers->SetLine(3, devnames.data(), int(devnames.size()));
  core.GetBookMacroLines(book)->SetString(0, u"A");
  core.GetBookMacroLines(book)->SetString(1, u"ブック");
  b->macroOwnerId = 77;
  int second = core.CreateSheetDB(nullptr);
  SheetInfo info;
  CMyMainCore::InitSheetInfo(second, u"集計", &info);
  b->sheets->SetLine(1, &info, sizeof info);
  SheetInfo* s = reinterpret_cast<SheetInfo*>(b->sheets->GetData(0));
  // Values away from the defaults, so comparing after opening shows each one was written and read
  // back.
  s->view[kViewCursorColumn] = 7;
  s->view[kViewCursorRow] = 499999;
  s->view[kViewRowHeaderWidth] = 40;
  s->zoom = 150;
  s->overflow = 0;
  s->gridKind = 2;
  s->bandRows = 3;
  s->bandStartColumn = 15;
  s->bandColor = 0x123456;
  s->dataEndLine = 2;
  s->print.printerNo = 1;
  s->print.margins[2] = 5;
  plat::StrCopy(s->print.footer[1], kPrintTextUnits, u"&P / &N");
  SheetInfo* t = reinterpret_cast<SheetInfo*>(b->sheets->GetData(1));
  t->view[kViewFrozenRowEnd] = 2;
  t->tabColor = 5;
  t->print.margins[0] = 1500;
  // Copies of both infos as they were saved, compared after reopening.
  const SheetInfo saved[2] = {*s, *t};
  CMyDB* models[2] = {core.GetSheetDB(s->sheetIndex), core.GetSheetDB(second)};
  FillSheet(*models[0], u"abc");
  FillSheet(*models[1], u"二枚目");
  // Two rows per record on the second sheet, checked after reopening.
  models[1]->SetRecordDef(2, -1, 0);
  std::u16string path = Path("round.kav");
  ASSERT_EQ(SaveBookFile(core, book, path), 0);
  // Taken after the save: the reopened sheets must write these parts byte for byte.
  const Bytes parts[2] = {PartOf(*models[0]), PartOf(*models[1])};

  int opened = core.OpenBookFile(path.c_str());
  // When the open fails, the first message asked is printed with the failure.
  ASSERT_GE(opened, 0) << (prompt.Requests().empty() ? "" : plat::ToUtf8(prompt.Requests()[0].text));
  EXPECT_TRUE(prompt.Requests().empty());
  BookInfo* r = core.GetBook(opened);
  EXPECT_EQ(std::u16string(r->name), u"round");
  EXPECT_EQ(std::u16string(r->path), path);
  EXPECT_EQ(r->fileVersion, 119);
  EXPECT_EQ(r->macroOwnerId, 77);
  ASSERT_NE(r->macroLines, nullptr);
  ASSERT_EQ(r->macroLines->GetCount(), 2);
  EXPECT_EQ(std::u16string(r->macroLines->GetString(0)), u"A");
  EXPECT_EQ(std::u16string(r->macroLines->GetString(1)), u"ブック");
  ASSERT_EQ(r->printers->GetCount(), 4);
  EXPECT_EQ(r->printers->GetLineLen(2), 220);
  ASSERT_EQ(r->sheets->GetCount(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    SheetInfo* back = reinterpret_cast<SheetInfo*>(r->sheets->GetData(i));
    // Opening makes new sheet models, so the indexes differ from the saved ones.
    EXPECT_NE(back->sheetIndex, saved[i].sheetIndex);
    // Everything but the sheet index comes back as it was.
    SheetInfo expect = saved[i];
    expect.sheetIndex = back->sheetIndex;
    EXPECT_EQ(std::u16string(back->name), std::u16string(expect.name));
    EXPECT_EQ(std::memcmp(back->view, expect.view, sizeof expect.view), 0);
    EXPECT_EQ(back->zoom, expect.zoom);
    EXPECT_EQ(back->overflow, expect.overflow);
    EXPECT_EQ(back->gridKind, expect.gridKind);
    EXPECT_EQ(back->tabColor, expect.tabColor);
    EXPECT_EQ(back->bandRows, expect.bandRows);
    EXPECT_EQ(back->bandStartColumn, expect.bandStartColumn);
    EXPECT_EQ(back->bandColor, expect.bandColor);
    EXPECT_EQ(back->dataEndLine, expect.dataEndLine);
    EXPECT_EQ(std::memcmp(&back->print, &expect.print, sizeof expect.print), 0);
    // The cells: the opened sheet writes the very same part as the saved one.
    CMyDB* db = core.GetSheetDB(back->sheetIndex);
    ASSERT_NE(db, nullptr);
    // A freshly opened sheet counts as unmodified.
    EXPECT_FALSE(db->IsModified());
    EXPECT_EQ(PartOf(*db), parts[i]);
    EXPECT_EQ(CellText(*db, 3, 0), u"日本語の値");
    // A calculated cell reads back as its formula, a tab and its result.
    EXPECT_EQ(CellText(*db, 0, 4), u"=R:SUM(1,3)\t5");
    EXPECT_EQ(db->GetColumnWidth(2), 133);
    EXPECT_EQ(db->GetRowHeight(2), 31);
    EXPECT_TRUE(db->IsRecordHidden(3));
    EXPECT_EQ(db->GetFormatCount(), models[i]->GetFormatCount());
    db->OpenRecord(2);
    const CellFormat& format = db->GetOpenCellFormat(0);
    EXPECT_EQ(format.textColor, 0x0000FF);
    EXPECT_EQ(db->GetFont(format.font)->heightValue, 24);
    db->FlushRecord();
  }
  EXPECT_EQ(CellText(*core.GetSheetDB(SheetAtBook(r, 0)), 0, 0), u"abc");
  EXPECT_EQ(CellText(*core.GetSheetDB(SheetAtBook(r, 1)), 0, 0), u"二枚目");
  EXPECT_EQ(core.GetSheetDB(SheetAtBook(r, 1))->GetRowsPerRecord(), 2);
  // The same path cannot be opened twice.
  EXPECT_EQ(core.OpenBookFile(path.c_str()), -1);
  EXPECT_EQ(prompt.Requests().back().text, u"既に開かれているファイルのため開くことは出来ません。");
}

// A crafted file, the code OpenBookFile must return for it, and the one message expected.
struct Crafted {
  const char* name;
  Bytes file;
  int code;
  const char16_t* message;  // null: none
};

// The header, then the head records, then the sheet records, then END unless end is false.
Bytes Book(const std::vector<std::pair<uint16_t, Bytes>>& head,
           const std::vector<std::pair<uint16_t, Bytes>>& sheet, bool end = true) {
  Bytes f = Header();
  for (auto& [tag, payload] : head) Rec(f, tag, payload);
  for (auto& [tag, payload] : sheet) Rec(f, tag, payload);
  if (end) Rec(f, 0, Text(u"END"));
  return f;
}
// An empty printer list: a count of 0 followed by the 23 record.
std::vector<std::pair<uint16_t, Bytes>> Printers0() { return {{20, Ints({0})}, {23, Ints({0})}}; }
// Default arguments are built anew on each call, so a case can replace just one record.
std::vector<std::pair<uint16_t, Bytes>> Sheet(Bytes view = ViewRecord(0, u"S"), Bytes print = PrintRecord(),
                                             Bytes part = PartNamed(u"S")) {
  return {{30, Text(u"S")}, {35, view}, {36, DisplayRecord()}, {37, print}, {50, part}, {99, Text(u"NEXT")}};
}
std::vector<std::pair<uint16_t, Bytes>> WithPart(Bytes part) {
  return Sheet(ViewRecord(0, u"S"), PrintRecord(), std::move(part));
}
// The part of a sheet with one cell, and the offset of its row chunk's data.
Bytes PartWithACell() {
  CMyDB db;
  db.SetName(u"S");
  db.SetCellText(1, 0, u"abc", 1);
  return PartOf(db);
}
// Walks the part's chunks from byte 12. Each chunk has an 8-byte head holding a 16-bit tag and, at
// byte 4, a 32-bit length. Returns where the data of tag 60 starts, or 0 when there is none.
size_t RowChunkData(const Bytes& part) {
  for (size_t at = 12; at + 8 <= part.size(); at += 8 + le::GetU32(part.data() + at + 4)) {
    if (le::GetU16(part.data() + at) == 60) return at + 8;
  }
  return 0;
}
// Overwrites four bytes at `at` with v, little-endian, in a copy.
Bytes With(Bytes b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(uint32_t(v) >> (8 * i));
  return b;
}
// Sets the low byte of `units` units from `at` to 'x' and leaves the high bytes. Over a zeroed
// field, this fills it with no terminator left.
Bytes Filled(Bytes b, size_t at, size_t units) {
  for (size_t i = 0; i < units; ++i) b[at + 2 * i] = 'x';
  return b;
}

TEST_F(BookFileTest, ReaderRefusalsLeaveNoPartialBook) {
  const char16_t* kBad = u"整合姓が合いません。(%d)";
  Bytes valid = Book(Printers0(), Sheet());
  Bytes macroHead = Ints({1, 99});
  macroHead.resize(40, 0);
  Bytes dev(220, 0);
  const Bytes part = PartNamed(u"S");
  const Bytes cell = PartWithACell();
  // Sheet parts that the sheet model refuses: cut off, of another kind, with a broken row.
  Bytes cut = Book(Printers0(), WithPart(cell));
  // Drops the END record (16 bytes), the NEXT record (18 bytes) and 12 more bytes, so the file
  // ends inside the sheet part.
  cut.resize(cut.size() - 16 - 18 - 12);
  Bytes otherKind = part;
  otherKind[0] = 'X';
  Bytes brokenRow = cell;
  // Changes a byte in the data of the row chunk.
  brokenRow[RowChunkData(cell) + 1] = 0;
  std::vector<std::pair<uint16_t, Bytes>> twoSheets = Sheet();
  for (auto& record : WithPart(brokenRow)) twoSheets.push_back(record);
  std::vector<std::pair<uint16_t, Bytes>> sheets101, views101;
  // 101 blocks, one past kMaxBookSheets. The view-only blocks reach the same limit without any
  // name record.
  for (int i = 0; i < 101; ++i) {
    for (auto& record : Sheet()) sheets101.push_back(record);
    views101.push_back({35, ViewRecord(0, u"S")});
    views101.push_back({99, Text(u"NEXT")});
  }
  // kBad stands for the numbered consistency message; its number is filled with the case's code
  // when compared below. "short header" keeps 7 of the 12 header bytes.
  std::vector<Crafted> cases = {
      {"101 sheets", Book(Printers0(), sheets101), kReadTooManySheets, kBad},
      {"101 sheet views without captions", Book(Printers0(), views101), kReadTooManySheets, kBad},
      {"short header", Bytes(valid.begin(), valid.begin() + 7), -1, u"不正なファイルです。"},
      {"magic", [&] { Bytes b = valid; b[2] = 'X'; return b; }(), -1, u"読込できないファイルです。"},
      {"version", With(valid, 8, 120), -1,
       u"上位バージョンのファイルを下位バージョンで開くことは出来ません。\nアプリケーションを最新にしてください。"},
      {"unknown tag", Book(Printers0(), {{77, Ints({0})}}), -1, u"対象外の種類を読込ました。"},
      {"cut in a sheet", Bytes(valid.begin(), valid.end() - 20), -1000, nullptr},
      {"negative length", With(valid, 12 + 4, -5), -1002, kBad},
      {"huge length", With(valid, 12 + 4, 1000001), -1001, kBad},
      {"printer count size", Book({{20, Ints({0, 0})}}, {}), -2001, kBad},
      {"printer count", Book({{20, Ints({204})}}, {}), -2011, kBad},
      {"devnames first", Book({{20, Ints({2})}, {22, {}}}, {}), -2101, kBad},
      {"too many items", Book({{20, Ints({0})}, {21, {}}}, {}), -2102, kBad},
      {"short devmode", Book({{20, Ints({2})}, {21, Bytes(100, 1)}}, {}), -2103, kBad},
      {"devmode name", Book({{20, Ints({2})}, {21, Filled(dev, 0, 32)}}, {}), -2104, kBad},
      {"devnames outside", Book({{20, Ints({2})}, {21, {}}, {22, {200, 0, 4, 0, 4, 0, 0, 0, 0, 0}}}, {}), -2104,
       kBad},
      {"item count", Book({{20, Ints({4})}, {21, {}}, {22, {}}, {23, Ints({0})}}, {}), -2303, kBad},
      {"macro owner 0", Book({{25, With(macroHead, 4, 0)}}, {}), -2513, kBad},
      {"macro lines", Book({{25, With(macroHead, 0, 10001)}}, {}), -2511, kBad},
      {"second macro", Book({{25, macroHead}, {26, Text(u"a")}, {27, Ints({0})}, {25, macroHead}}, {}), -2512,
       kBad},
      {"macro line long", Book({{25, macroHead}, {26, Bytes(1102, 65)}}, {}), -2604, kBad},
      {"macro line count", Book({{25, macroHead}, {27, Ints({0})}}, {}), -2703, kBad},
      {"macro end order", Book({{25, With(macroHead, 0, 0)}, {20, Ints({0})}, {27, Ints({0})}}, {}), -2701, kBad},
      {"caption", Book(Printers0(), {{30, Bytes(6, 65)}}), -3010, kBad},
      {"view size", Book(Printers0(), {{35, Bytes(300, 0)}}), -3505, kBad},
      {"view name", Book(Printers0(), {{35, Filled(ViewRecord(0, u"S"), 4, 62)}}), -3506, kBad},
      {"cursor column", Book(Printers0(), Sheet(ViewRecord(0, u"S", 1000))), -3511, kBad},
      {"rows scrolled", Book(Printers0(), Sheet(With(ViewRecord(0, u"S"), 136, -1))), -3516, kBad},
      {"display first", Book(Printers0(), {{36, DisplayRecord()}}), -3606, kBad},
      {"print margin", Book(Printers0(), Sheet(ViewRecord(0, u"S"), With(PrintRecord(), 16, -1))), -3717, kBad},
      {"print text", Book(Printers0(), Sheet(ViewRecord(0, u"S"), Filled(PrintRecord(), 148, 52))), -3730, kBad},
      // 51 characters end inside the field but are one more than a text holds.
      {"header left 51", Book(Printers0(), Sheet(ViewRecord(0, u"S"), Filled(PrintRecord(), 148, 51))), -3730, kBad},
      {"footer right 51", Book(Printers0(), Sheet(ViewRecord(0, u"S"), Filled(PrintRecord(), 672, 51))), -3735, kBad},
      {"last text 51", Book(Printers0(), Sheet(ViewRecord(0, u"S"), Filled(PrintRecord(), 888, 51))), -3737, kBad},
      {"print face", Book(Printers0(), Sheet(ViewRecord(0, u"S"), Filled(PrintRecord(), 80, 32))), -3738, kBad},
      {"print value", Book(Printers0(), Sheet(ViewRecord(0, u"S"), With(PrintRecord(), 4, 3))), -3713, kBad},
      {"cells twice", Book(Printers0(), {{35, ViewRecord(0, u"S")}, {50, part}, {50, part}}), -5001, kBad},
      {"cells without sheet", Book(Printers0(), {{50, part}}), -5005, kBad},
      {"cells cut off", cut, -1, u"整合性がとれていません。"},
      {"cells of another kind", Book(Printers0(), WithPart(otherKind)), -1, u"読込できないファイルです。"},
      {"cells with a broken row", Book(Printers0(), WithPart(brokenRow)), -1, u"レコード内のデータ不整合(-2)"},
      {"second sheet's cells broken", Book(Printers0(), twoSheets), -1, u"レコード内のデータ不整合(-2)"},
      {"cells longer than the record", [&] {
         Bytes b = Book(Printers0(), WithPart(part));
         // The part record's length field: counting back from the end, the END record (16), the
         // NEXT record (18), the part, then the four length bytes.
         size_t at = b.size() - 16 - 18 - part.size() - 4;
         // Shrinking the length by 8 makes the part run past its own record.
         return With(b, at, le::GetI32(b.data() + at) - 8);
       }(), kReadCellsLength, kBad},
      {"block without view", Book(Printers0(), {{99, Text(u"NEXT")}}), kReadNoSheetView, kBad},
      {"no sheet", Book(Printers0(), {}), kReadNoSheet, kBad},
  };
  // Sheet models made before the loop; any model a refused open created must be released again.
  int sheetsBefore = core.GetSheetCount();
  for (const Crafted& c : cases) {
    SCOPED_TRACE(c.name);
    prompt.ClearRequests();
    std::u16string path = Path("crafted.kav");
    Store(path, c.file);
    int openBefore = core.GetOpenBookCount();
    EXPECT_EQ(core.OpenBookFile(path.c_str()), c.code);
    if (c.message == nullptr) {
      EXPECT_TRUE(prompt.Requests().empty());
    } else {
      ASSERT_EQ(prompt.Requests().size(), 1u);
      std::u16string text = c.message;
      // Compared by value: kBad cases expect their code in the text and the caption 停止, and the
      // others expect 注意.
      if (text == kBad) {
        std::string n = std::to_string(c.code);
        text = u"整合姓が合いません。(" + std::u16string(n.begin(), n.end()) + u")";
        EXPECT_EQ(prompt.Requests()[0].caption, u"停止");
      } else {
        EXPECT_EQ(prompt.Requests()[0].caption, u"注意");
      }
      EXPECT_EQ(prompt.Requests()[0].text, text);
    }
    EXPECT_EQ(core.GetOpenBookCount(), openBefore);
    // Every model the failed attempt created has been released, so the core's slot reads null.
    for (int i = sheetsBefore; i < core.GetSheetCount(); ++i) EXPECT_EQ(core.GetSheetDB(i), nullptr);
  }
}

// Header and footer texts of exactly 50 characters, the most a text holds, load whole.
TEST_F(BookFileTest, PrintTextsOfFiftyCharactersLoad) {
  std::u16string path = Path("fifty.kav");
  // Print text fields are 52 units (104 bytes) apart, so a 50-unit text leaves two zero units
  // after it.
  Store(path, Book(Printers0(), Sheet(ViewRecord(0, u"S"), Filled(Filled(PrintRecord(), 252, 50), 888, 50))));
  int book = core.OpenBookFile(path.c_str());
  ASSERT_GE(book, 0);
  EXPECT_TRUE(prompt.Requests().empty());
  const SheetInfo* info = reinterpret_cast<const SheetInfo*>(core.GetBook(book)->sheets->GetData(0));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(std::u16string(info->print.header[1]), std::u16string(50, u'x'));
  EXPECT_EQ(std::u16string(info->print.texts[1]), std::u16string(50, u'x'));
}

// The most sheets a book holds load; only a block past them is refused.
TEST_F(BookFileTest, AHundredSheetsLoad) {
  std::vector<std::pair<uint16_t, Bytes>> sheets;
  // Exactly kMaxBookSheets blocks, the limit at which the 101-sheet case is refused.
  for (int i = 0; i < kMaxBookSheets; ++i) {
    for (auto& record : Sheet()) sheets.push_back(record);
  }
  std::u16string path = Path("hundred.kav");
  Store(path, Book(Printers0(), sheets));
  int book = core.OpenBookFile(path.c_str());
  ASSERT_GE(book, 0);
  EXPECT_EQ(core.GetBook(book)->sheets->GetCount(), kMaxBookSheets);
  EXPECT_TRUE(prompt.Requests().empty());
}

TEST_F(BookFileTest, RepairsAndClampsOnRead) {
  // Record 20 announces 4 items (setting 1 only), so setting 2 is reset with the repair code.
  Bytes view = ViewRecord(0, u"S");
  // Row header width 99999 is brought back to 1000, and frozen row end -3 is brought back to 0.
  view = With(view, 128 + 4 * kViewRowHeaderWidth, 99999);
  view = With(view, 128 + 4 * kViewFrozenRowEnd, -3);
  // Out-of-range display values; the assertions below list what the reader turns them into.
  Bytes display = Ints({2, 5, 40, 9, 16, 3, 0x321, 0, -4, 0});
  std::vector<std::pair<uint16_t, Bytes>> printers = {
      {20, Ints({4})}, {21, {}}, {22, {}}, {21, {}}, {22, {}}, {23, Ints({0})}};
  Bytes f = Book(printers, {{35, view}, {36, display}, {37, PrintRecord(2)}, {50, PartNamed(u"S")}, {99, Text(u"NEXT")}});
  std::u16string path = Path("repair.txt");
  Store(path, f);
  int book = core.OpenBookFile(path.c_str());
  ASSERT_GE(book, 0);
  ASSERT_EQ(prompt.Requests().size(), 1u);
  EXPECT_EQ(prompt.Requests()[0].text, u"一部、整合性が合いませんでしたが修正しました。(-3711)");
  BookInfo* b = core.GetBook(book);
  EXPECT_EQ(b->path[0], 0);  // not a ".kav" file: no path kept
  SheetInfo* s = reinterpret_cast<SheetInfo*>(b->sheets->GetData(0));
  EXPECT_EQ(s->print.printerNo, 0);
  EXPECT_EQ(s->view[kViewRowHeaderWidth], 1000);
  EXPECT_EQ(s->view[kViewFrozenRowEnd], 0);
  EXPECT_EQ(s->overflow, 0);
  EXPECT_EQ(s->gridKind, 0);
  EXPECT_EQ(s->zoom, 100);
  EXPECT_EQ(s->deleteLock, 0);
  EXPECT_EQ(s->tabColor, 0);
  EXPECT_EQ(s->cursorLine, 0);
  EXPECT_EQ(s->bandRows, 1);
  EXPECT_EQ(s->bandStartRow, 2);
  EXPECT_EQ(s->bandStartColumn, 3);
  EXPECT_EQ(s->bandColor, 0xF0FFF0);
  EXPECT_EQ(s->dataEndLine, 0);
}

TEST_F(BookFileTest, FailedSavesLeaveThePreviousFileIntact) {
  int book = core.NewBook();
  core.GetBook(book)->sheets->SetLine(1, nullptr, 0);
  std::u16string path = Path("keep.kav");
  Bytes old = {1, 2, 3, 4, 5};
  Store(path, old);
  struct Case {
    const char* name;
    int macroLines;
    int macroBytes;
    int code;
    const char16_t* message;
  } cases[] = {
      {"macro line too long", 1, 1001, -1, u"ブックマクロの行サイズが大きいです。"},
      {"too many macro lines", 10001, 4, -1, u"ブックマクロの行数がオーバーしました。"},
  };
  BookInfo* b = core.GetBook(book);
  // Takes out the sheet added at 1298, so the book again has one sheet.
  b->sheets->DeleteLine(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompt.ClearRequests();
    // Each case starts from no macro lines, so only that case's lines are saved.
    delete b->macroLines;
    b->macroLines = nullptr;
    b->macroOwnerId = 5;
    for (int i = 0; i < c.macroLines; ++i) {
      Bytes line(size_t(c.macroBytes), 'a');
      core.GetBookMacroLines(book)->SetLine(i, line.data(), int(line.size()));
    }
    EXPECT_EQ(SaveBookFile(core, book, path), c.code);
    EXPECT_EQ(Load(path), old);
    if (c.message) {
      ASSERT_EQ(prompt.Requests().size(), 1u);
      EXPECT_EQ(prompt.Requests()[0].text, c.message);
    }
    EXPECT_EQ(plat::ListFolder(plat::FromUtf8(m_dir)).size(), 1u);  // no temporary file left
  }
  delete b->macroLines;
  b->macroLines = nullptr;
  // A line of exactly 1000 bytes is written.
  Bytes line(1000, 'a');
  // One byte under the refused 1001, so this save succeeds and replaces the old bytes.
  core.GetBookMacroLines(book)->SetLine(0, line.data(), 1000);
  EXPECT_EQ(SaveBookFile(core, book, path), 0);
  EXPECT_NE(Load(path), old);
  // A folder that does not exist cannot take the temporary file.
  EXPECT_EQ(SaveBookFile(core, book, Path("missing/x.kav")), kSaveNotOpened);
}

// Every sheet's limits are checked before anything is written, the second sheet's as well as the
// first one's: the save is refused with its message and the previous file stays as it was.
TEST_F(BookFileTest, OverlongRowInTheSecondSheetRefusesTheSave) {
  int book = core.NewBook();
  BookInfo* b = core.GetBook(book);
  int second = core.CreateSheetDB(nullptr);
  SheetInfo info;
  CMyMainCore::InitSheetInfo(second, u"二枚目", &info);
  ASSERT_TRUE(b->sheets->SetLine(1, &info, sizeof info));
  // Stored texts are bounded per row, so the row is built by copying a full cell around.
  CMyDB* db = core.GetSheetDB(second);
  ASSERT_EQ(db->SetCellText(9, 3, u"x", 0), 0);
  ASSERT_EQ(db->SetCellText(0, 3, std::u16string(kMaxCellChars, u'表').c_str(), 0), 0);
  db->FlushRecord();
  db->OpenRecord(3);
  // Columns 1 to 7 get copies of the full cell, which makes eight full cells in the row.
  for (int c = 1; c <= 7; ++c) db->CopyOpenCell(0, c, false);
  db->StoreRecord();
  // Precondition: without this, the refusal below would prove nothing.
  ASSERT_GT(db->GetRecordSize(3), kMaxRowBytes);

  std::u16string path = Path("limits.kav");
  Bytes old = {9, 8, 7};
  Store(path, old);
  EXPECT_EQ(SaveBookFile(core, book, path), -1);
  EXPECT_EQ(Load(path), old);
  ASSERT_EQ(prompt.Requests().size(), 1u);
  EXPECT_EQ(prompt.Requests()[0].text,
            u"１行内のデータが最大数を超えるため保存出来ません。\n4行目のデータを減らしください。");
  EXPECT_EQ(plat::ListFolder(plat::FromUtf8(m_dir)).size(), 1u);  // no temporary file left
}

TEST_F(BookFileTest, ASaveCutShortByAFullDiskKeepsTheOldFile) {
  int book = core.NewBook();
  CMyDB* db = core.GetSheetDB(SheetAtBook(core.GetBook(book), 0));
  // 2000 rows make the file well past 16 KB, as the unlimited save below confirms.
  for (int row = 0; row < 2000; ++row) ASSERT_EQ(db->SetCellText(0, row, u"0123456789 abcdefghij", 1), 0);
  std::u16string path = Path("full.kav");
  Bytes old(300, 7);
  Store(path, old);
  // The child may write no file beyond 16 KB: its writes fail midway as on a full disk.
  EXPECT_TRUE(filetest::UnderFileSizeLimit(16384, [&] { return SaveBookFile(core, book, path) == -1; }));
  EXPECT_EQ(Load(path), old);
  EXPECT_EQ(plat::ListFolder(plat::FromUtf8(m_dir)).size(), 1u);
  // Without the limit the same book is saved.
  EXPECT_EQ(SaveBookFile(core, book, path), 0);
  EXPECT_GT(Load(path).size(), 16384u);
}

// A save replaces what the user sees as the book: the shared mode stays, a link stays a link to
// the updated book, a left-over temporary of a killed save goes, and a book that another writer
// holds is refused with a message instead of being swapped away under it.
TEST_F(BookFileTest, SaveReplacesTheBookAsTheUserSeesIt) {
  int book = core.NewBook();
  const std::string dir = m_dir;
  std::u16string path = Path("shared.kav");
  Bytes old = {1, 2, 3};
  Store(path, old);
  // Group write permission, which the replaced file must keep.
  ASSERT_EQ(::chmod((dir + "/shared.kav").c_str(), 0664), 0);
  ASSERT_EQ(::symlink("shared.kav", (dir + "/link.kav").c_str()), 0);
  ASSERT_TRUE(plat::CreateNewFile(Path("shared.kav.~0")));  // left by a killed save

  // Saving through the link updates the file it points to and leaves the link in place.
  ASSERT_EQ(SaveBookFile(core, book, Path("link.kav")), 0);
  struct stat st {};
  ASSERT_EQ(::lstat((dir + "/link.kav").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat((dir + "/shared.kav").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
  Bytes saved = Load(path);
  EXPECT_NE(saved, old);
  // Only the two names remain: the left-over temporary is gone and the new one has been renamed
  // away.
  EXPECT_EQ(plat::ListFolder(plat::FromUtf8(dir)), (std::vector<std::u16string>{u"link.kav", u"shared.kav"}));

  plat::File writer;
  // An open read-write handle on the book counts as another writer.
  ASSERT_TRUE(writer.Open(path, plat::File::ReadWrite));
  EXPECT_EQ(SaveBookFile(core, book, path), kSaveNotOpened);
  ASSERT_EQ(prompt.Requests().size(), 1u);
  EXPECT_EQ(prompt.Requests()[0].text, u"他のプログラムが使用中のため保存できません。");
  writer.Close();
  EXPECT_EQ(Load(path), saved);

  // Every temporary name taken by something that is not a left-over file: said, not silent.
  prompt.ClearRequests();
  // Folders take every temporary name from .~0 to .~999, so the save can neither create a
  // temporary nor remove one as left over.
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(plat::MakeFolder(Path(("full.kav.~" + std::to_string(i)).c_str())));
  EXPECT_EQ(SaveBookFile(core, book, Path("full.kav")), kSaveNotOpened);
  ASSERT_EQ(prompt.Requests().size(), 1u);
  EXPECT_EQ(prompt.Requests()[0].text, u"一時ファイルを作成できないため保存できません。");
}

// A terminator is a whole zero unit within the first n units. With n=2 only 'a' and 'b' are seen;
// n=3 reaches the zero unit at bytes 4 and 5; n=0 scans nothing.
TEST(HasTerminatorTest, ScansExactlyTheField) {
  const uint8_t field[6] = {'a', 0, 'b', 0, 0, 0};
  EXPECT_FALSE(HasTerminator(field, 2));
  EXPECT_TRUE(HasTerminator(field, 3));
  EXPECT_FALSE(HasTerminator(field, 0));
}

}  // namespace

TEST_F(BookFileTest, EverySheetOfAFullBookKeepsItsPrinter) {
  // 100 sheets, each with a printer setting of its own: items 2..201 of the printer list.
  int book = core.NewBook();
  BookInfo* b = core.GetBook(book);
  b->printers->SetLine(0, nullptr, 0);
  b->printers->SetLine(1, nullptr, 0);
  Bytes devnames = {4, 0, 5, 0, 5, 0, 0, 0, 0, 0, 0, 0};
  for (int n = 1; n <= 100; ++n) {
    Bytes devmode(220, 0);
    // A non-empty devmode name, so the reader does not refuse the setting.
    devmode[0] = uint8_t('A' + n % 26);
    devmode[78] = uint8_t(n);  // told apart by the paper code
    // Sheet n, counted from 1, uses items 2n and 2n+1. Sheet 100 ends at item 201, so the list
    // holds 202 items.
    b->printers->SetLine(2 * n, devmode.data(), 220);
    b->printers->SetLine(2 * n + 1, devnames.data(), int(devnames.size()));
    // The new book already has its first sheet, so models are added from the second on.
    if (n > 1) {
      SheetInfo info;
      CMyMainCore::InitSheetInfo(core.CreateSheetDB(nullptr), u"S", &info);
      b->sheets->SetLine(n - 1, &info, sizeof info);
    }
    reinterpret_cast<SheetInfo*>(b->sheets->GetData(n - 1))->print.printerNo = n;
  }
  std::u16string path = Path("printers.kav");
  ASSERT_EQ(SaveBookFile(core, book, path), 0);
  int opened = core.OpenBookFile(path.c_str());
  ASSERT_GE(opened, 0);
  EXPECT_TRUE(prompt.Requests().empty());
  BookInfo* r = core.GetBook(opened);
  ASSERT_EQ(r->printers->GetCount(), 202);
  for (int n = 1; n <= 100; ++n) {
    SheetInfo* s = reinterpret_cast<SheetInfo*>(r->sheets->GetData(n - 1));
    ASSERT_EQ(s->print.printerNo, n);
    EXPECT_EQ(r->printers->GetData(2 * n)[78], n);
  }
}
