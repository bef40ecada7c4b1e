// Import of delimited text into a new sheet and export of the current sheet as delimited text or
// SpreadsheetML: character codes, byte-order marks and line ends byte for byte, the dialogs'
// titles and filters, the questions before writing and the messages, and damaged input files.
#include <QTabBar>
#include <QXmlStreamReader>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "book_window_cmds_fixture.h"
#include "core/file_test_util.h"
#include "core/global.h"
#include "platform/ui/qstring_text.h"
#include "full_disk.h"
#include "platform/base/text.h"

namespace mainwin_test {
namespace {

// Returns the file's bytes exactly as stored, with no decoding. The export tests compare these
// bytes directly, so byte-order marks and line ends count.
std::string Read(const std::u16string& path) {
  std::string out;
  plat::ReadWholeFile(path, out);
  return out;
}

// Creates the file, or empties an existing one, and writes the bytes as given. Write is skipped
// for no bytes, so the empty-file case still gets a real file of size zero. ASSERT_TRUE returns
// from this helper early if the open fails.
void Write(const std::u16string& path, const std::string& bytes) {
  plat::File f;
  ASSERT_TRUE(f.Open(path, plat::File::CreateAlways));
  if (!bytes.empty()) f.Write(bytes.data(), bytes.size());
}

// Converts to Shift-JIS (CP932). A text that does not convert fails the running test, but whatever
// was produced is still returned.
std::string Sjis(const std::u16string& s) {
  std::string out;
  EXPECT_TRUE(plat::ToCp932(s, out));
  return out;
}

// Replaces the form's file dialog with a chooser. The chooser records each dialog's settings in
// m_dialogs and answers with m_answerPath. An empty path acts as Cancel. A positive m_answerFilter
// also picks that filter; zero leaves the filter the form preselected, so tests can check which
// one it chose.
class ImportExport : public BookWindowCmds {
 protected:
  void SetUp() override {
    BookWindowCmds::SetUp();
    // Installed after the base SetUp because m_form exists only from then on.
    m_form->SetKindChooser([this](TfrmData::FileKindDialog& d) {
      m_dialogs.push_back(d);
      if (m_answerFilter > 0) d.filter = m_answerFilter;
      return m_answerPath;
    });
  }
  CMyGlobal& G() { return *m_main->Global(); }
  // The info of the sheet under the current tab. Each import makes its new sheet current, so after
  // an import this is that sheet.
  const SheetInfo* CurrentInfo() {
    return mainwin_core::SheetAt(m_form->Book()->sheets, m_form->Tabs()->currentIndex());
  }
  // The fixture's sheet: a header, a comma and a quote, a line break, a hidden row, a function.
  void FillSheet() {
    Put(0, 0, u"名前");
    Put(1, 0, u"値");
    Put(2, 0, u"x,y");
    Put(0, 1, u"a\"b");
    Put(1, 1, u"1\r\n2");
    Put(0, 2, u"hidden");
    // Exports write this function's computed value, 6, rather than its text.
    Put(0, 3, u"=C:CALC('2*3')");
    Db().FlushRecord();
    // Hiding row 2 ("hidden") leaves it out of every export below. The third output line of each
    // expected file is therefore "6,," or its equivalent, not "hidden".
    ASSERT_TRUE(Db().SetRecordHidden(2, true));
  }
  // Empty means the chooser answers Cancel.
  QString m_answerPath;
  int m_answerFilter = 0;
  // Copies of every dialog the form asked for, in order, so a test reads the title, captions,
  // filter, extension and proposed name.
  std::vector<TfrmData::FileKindDialog> m_dialogs;
};

// Each case pairs the import code option with the file's bytes. A UTF-8 or UTF-16 mark decides the
// code even when the option says Shift-JIS (10); -1 makes the reader detect Shift-JIS itself. The
// tab-separated cases quote a field holding CR LF, and the line break stays inside the cell.
TEST_F(ImportExport, ImportsEachCodeIntoANewSheet) {
  const std::u16string text = u"名前,値\r\n\"a,b\",ｶﾅ\r\n";
  const std::u16string tsv = u"名前\t値\r\n\"a\r\nb\"\tｶﾅ\r\n";
  struct Case {
    const char* what;
    int option;
    int kind;
    std::string bytes;
    std::vector<std::u16string> row1;
  } cases[] = {
      {"UTF-8 mark wins over the option", 10, 1, "\xEF\xBB\xBF" + plat::ToUtf8(text), {u"a,b", u"ｶﾅ"}},
      {"UTF-16 mark", 10, 2, "\xFF\xFE" + filetest::Utf16Bytes(tsv), {u"a\r\nb", u"ｶﾅ"}},
      {"Shift-JIS sniffed", -1, 1, Sjis(text), {u"a,b", u"ｶﾅ"}},
      {"Shift-JIS by the option", 10, 2, Sjis(tsv), {u"a\r\nb", u"ｶﾅ"}},
      {"UTF-8 by the option", 2, 1, plat::ToUtf8(text), {u"a,b", u"ｶﾅ"}},
  };
  // Counts up with each case: every import appends one sheet and makes it the current one.
  int tabs = m_form->Tabs()->count();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    G().SetImpCharCode(c.option);
    const std::u16string path = Path("data.v1.csv");
    Write(path, c.bytes);
    ASSERT_EQ(m_form->ImportFile(path.c_str(), c.kind), 0);
    EXPECT_EQ(m_form->Tabs()->count(), ++tabs);
    EXPECT_EQ(m_form->Tabs()->currentIndex(), tabs - 1);
    // The tab takes its name from "data.v1.csv" with the dot removed and the extension dropped, so
    // its first six units read "datav1". Only those six are compared.
    EXPECT_EQ(m_form->Tabs()->tabText(tabs - 1).toStdU16String().substr(0, 6), u"datav1") << m_form->Tabs()->tabText(tabs - 1).toStdString();
    EXPECT_EQ(CurrentInfo()->tabColor, 16);
    EXPECT_EQ(Row(0), (std::vector<std::u16string>{u"名前", u"値"}));
    EXPECT_EQ(Row(1), c.row1);
    // A sheet added by import leaves the book modified.
    EXPECT_EQ(m_form->Book()->modified, 1);
  }
  EXPECT_TRUE(Texts().empty());
}

// The remembered kind 1 preselects the CSV filter. The user picks the tab filter (2), so the file
// is split at its TAB and kind 2 is remembered for later dialogs.
TEST_F(ImportExport, ImportMenuOffersBothKindsAndRemembersTheChoice) {
  const std::u16string path = Path("t.txt");
  Write(path, "a\tb\r\n");
  G().SetExpIniKind(1);
  m_answerPath = plat::ToQString(path);
  m_answerFilter = 2;
  m_form->findChild<QAction*>("mnuFileImp")->trigger();
  ASSERT_EQ(m_dialogs.size(), 1u);
  EXPECT_FALSE(m_dialogs[0].save);
  EXPECT_EQ(m_dialogs[0].filter, 1);
  EXPECT_EQ(m_dialogs[0].captions, (QStringList{QStringLiteral("CSVファイル(*.csv)"),
                                                 QStringLiteral("タブ区切りファイル(*.*)")}));
  EXPECT_EQ(G().GetExpIniKind(), 2);
  EXPECT_EQ(Row(0), (std::vector<std::u16string>{u"a", u"b"}));

  // Cancel changes nothing.
  m_answerPath.clear();
  const int tabs = m_form->Tabs()->count();
  m_form->mnuFileImpClick();
  EXPECT_EQ(m_dialogs.back().filter, 2);
  EXPECT_EQ(m_form->Tabs()->count(), tabs);
}

// Remembered kinds 2 and 3 preselect the tab filter; every other kind, including 0 and the XML
// kinds 4 and 5, preselects CSV. The ".CSV" extension is matched without regard to case, so the
// file is read as CSV and kind 1 is stored.
TEST_F(ImportExport, ImportPreselectsOnlyItsOwnKindsAndReadsCsvFilesAsCsv) {
  const std::u16string csv = Path("list.CSV");
  Write(csv, "a,b\r\n");
  m_answerPath = plat::ToQString(csv);
  struct Case {
    int remembered;  // the kind the last import or export left
    int filter;      // preselected
  } cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 1}, {5, 1}, {0, 1}};
  for (const Case& c : cases) {
    G().SetExpIniKind(c.remembered);
    m_answerFilter = 0;
    m_form->mnuFileImpClick();
    EXPECT_EQ(m_dialogs.back().filter, c.filter) << c.remembered;
    // Whatever filter was shown, the ".csv" file is split at its commas.
    EXPECT_EQ(Row(0), (std::vector<std::u16string>{u"a", u"b"})) << c.remembered;
    EXPECT_EQ(G().GetExpIniKind(), 1) << c.remembered;
  }
  G().SetExpIniKind(4);
  m_answerFilter = 2;
  m_form->mnuFileImpClick();
  EXPECT_EQ(Row(0), (std::vector<std::u16string>{u"a", u"b"})) << "the tab filter chosen by hand";
  EXPECT_TRUE(Texts().empty());
}

TEST_F(ImportExport, ImportRefusesFoldersMissingFilesAndTheHundredthSheet) {
  const int tabs = m_form->Tabs()->count();
  // Path("") names the test folder itself, so the first import is refused as a folder. The second
  // names a file that does not exist. Each gives its own message and adds no sheet.
  EXPECT_EQ(m_form->ImportFile(Path("").c_str(), 1), -1);
  EXPECT_EQ(m_form->ImportFile(Path("none.csv").c_str(), 1), -1);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"フォルダは指定できません。", u"ファイルを指定してください。"}));
  EXPECT_EQ(m_form->Tabs()->count(), tabs);

  m_prompt->ClearRequests();
  const std::u16string path = Path("one.csv");
  Write(path, "1\r\n");
  // Starts from however many sheets the fixture already has and imports until there are exactly
  // 100. The next import must be refused with the sheet-limit message.
  for (int i = m_form->Tabs()->count(); i < 100; ++i) ASSERT_EQ(m_form->ImportFile(path.c_str(), 1), 0);
  EXPECT_EQ(m_form->ImportFile(path.c_str(), 1), -1);
  EXPECT_EQ(m_form->Tabs()->count(), 100);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"最大シート数に達したため追加できません。"}));
}

// The bytes of a text in a file's code: 2 UTF-8, 10 Shift-JIS, 0 UTF-16LE with its mark.
std::string Encoded(const std::u16string& text, int code) {
  // Any code other than 2 or 10 falls through to UTF-16LE. The mark FF FE comes first, then each
  // unit low byte then high byte; for example u'a' (0x0061) gives 61 00.
  if (code == 2) return plat::ToUtf8(text);
  if (code == 10) return Sjis(text);
  std::string out("\xFF\xFE", 2);
  for (char16_t u : text) {
    out += char(u & 0xFF);
    out += char(u >> 8);
  }
  return out;
}

// n fields "f0", "f1", ... joined by the separator, and the cells they give.
std::u16string Fields(int n, char16_t separator) {
  std::u16string out;
  // The separator goes only before fields after the first, so Fields(3, u',') gives "f0,f1,f2".
  for (int i = 0; i < n; ++i) out += (i ? std::u16string(1, separator) : u"") + u"f" + plat::FromUtf8(std::to_string(i));
  return out;
}
// The cells a line from Fields holds once split; FieldCells(3) is {"f0", "f1", "f2"}.
std::vector<std::u16string> FieldCells(int n) {
  std::vector<std::u16string> out;
  for (int i = 0; i < n; ++i) out.push_back(u"f" + plat::FromUtf8(std::to_string(i)));
  return out;
}

// An import that stops keeps its new sheet with what was read before the stop: the messages in
// their order, the failure returned, the book marked modified, and the sheet usable (its size
// shown, the next edit undoable).
TEST_F(ImportExport, AStoppedImportKeepsWhatWasReadInItsSheet) {
  using Rows = std::vector<std::pair<int, Strs>>;
  // One unit past the 2000-character cell limit named in longCell. y5001 is one past the
  // 5000-character field the reader accepts. Seven cells of 2000 "あ" overflow a row after six.
  const std::u16string x2001(2001, u'x');
  const std::u16string y5001(5001, u'y');
  const std::u16string wide(2000, u'あ');
  const std::u16string wideLine = wide + u"," + wide + u"," + wide + u"," + wide + u"," + wide + u"," + wide + u"," + wide;
  const std::u16string thirdRefused = u"a,b\r\n名前,ｶﾅ\r\ne," + x2001 + u",f\r\ng\r\n";
  const std::u16string thirdRefusedTabs = u"a\tb\r\n名前\tｶﾅ\r\ne\t" + x2001 + u"\tf\r\ng\r\n";
  const Strs longCell{u"セル内のデータが最大数(2000文字)を超えたため登録出来ません。"};
  const Rows keptThree{{0, {u"a", u"b"}}, {1, {u"名前", u"ｶﾅ"}}, {2, {u"e"}}};
  std::u16string tall;
  tall.reserve(500001 * 3);
  // 499999 "a" lines plus "last" and "over" make 500001 lines. "over" is the first past the
  // 500000-row limit, so "last" ends up in row 499999.
  for (int i = 0; i < 499999; ++i) tall += u"a\r\n";
  tall += u"last\r\nover\r\n";
  struct Case {
    const char* what;
    int kind;  // 1 comma-separated, 2 tab-separated
    int code;  // of the file's bytes (Encoded)
    std::u16string text;
    Strs messages;
    int rows;   // rows of the new sheet
    Rows kept;  // some of its rows, as they stay
  } cases[] = {
      {"500001 lines", 1, 2, tall, {u"最大行を超えました。", u"登録に失敗しました。"}, 500000,
       {{0, {u"a"}}, {499998, {u"a"}}, {499999, {u"last"}}}},
      // The third line's second field is refused; each code decodes the line its own way first.
      {"2001 characters, UTF-8", 1, 2, thirdRefused, longCell, 3, keptThree},
      {"2001 characters, Shift-JIS", 1, 10, thirdRefused, longCell, 3, keptThree},
      {"2001 characters, UTF-16", 1, 0, thirdRefused, longCell, 3, keptThree},
      {"2001 characters, tab-separated", 2, 2, thirdRefusedTabs, longCell, 3, keptThree},
      {"a field past column 1000", 1, 2, u"a\r\n" + Fields(1001, u',') + u"\r\nnext\r\n",
       {u"最大列を超えました。", u"登録に失敗しました。"}, 2, {{0, {u"a"}}, {1, FieldCells(1000)}}},
      // Six cells of 2000 two-byte characters fill a row; the seventh is refused.
      {"a line over the row size", 1, 2, u"a\r\n" + wideLine + u"\r\nnext\r\n",
       {u"１行内のデータサイズが最大値を超えたため登録出来ません。"}, 2, {{0, {u"a"}}, {1, Strs(6, wide)}}},
      {"a field over 5000 characters", 1, 2, u"a,b\r\nc," + y5001 + u"\r\nd\r\n", {u"読み込みに失敗しました。"}, 2,
       {{0, {u"a", u"b"}}, {1, {u"c"}}}},
      {"a field over 5000 characters, tab-separated", 2, 0, u"a\tb\r\nc\t" + y5001 + u"\r\nd\r\n",
       {u"読み込みに失敗しました。"}, 2, {{0, {u"a", u"b"}}, {1, {u"c"}}}},
  };
  // The first sheet gets a cell of its own, so the new sheet's cell (0,0) read below belongs to
  // the import, not to this one.
  Put(0, 0, u"before");
  Db().FlushRecord();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_prompt->ClearRequests();
    // Clears both modified marks before each import so that modified == 1 proves the import itself
    // set it.
    Db().ClearModified();
    m_form->SetModifiedMark(0);
    G().SetImpCharCode(c.code);
    const std::u16string path = Path("stops.txt");
    Write(path, Encoded(c.text, c.code));
    const int tabs = m_form->Tabs()->count();
    // Every case returns failure, yet the new sheet stays with the rows read before the stop.
    EXPECT_EQ(m_form->ImportFile(path.c_str(), c.kind), -1);
    EXPECT_EQ(Texts(), c.messages);
    ASSERT_EQ(m_form->Tabs()->count(), tabs + 1);
    EXPECT_EQ(m_form->Book()->sheets->GetCount(), tabs + 1);
    EXPECT_EQ(m_form->Tabs()->currentIndex(), tabs);
    EXPECT_EQ(m_form->Book()->modified, 1);
    EXPECT_EQ(Db().GetRowCount(), c.rows);
    // The status bar shows the new sheet's row count; for the 2001-character cases it starts
    // "最大:3行".
    EXPECT_TRUE(m_form->StatusText(1).startsWith(QStringLiteral("最大:%1行").arg(c.rows))) << m_form->StatusText(1).toStdString();
    for (const auto& [r, cells] : c.kept) EXPECT_EQ(Row(r), cells) << "row " << r;
    // Undo records again: an edit after the import can be taken back.
    const std::u16string first = Cell(0, 0);
    Put(0, 0, u"later");
    ASSERT_EQ(Cell(0, 0), u"later");
    Undo();
    EXPECT_EQ(Cell(0, 0), first);
  }
}

// A file that another program holds for writing does not open: the new sheet stays, empty.
TEST_F(ImportExport, AFileThatDoesNotOpenLeavesItsSheetEmpty) {
  const std::u16string path = Path("held.csv");
  Write(path, "a,b\r\n");
  plat::File holder;
  // The held handle makes the import's open fail. The new sheet is still added and marked
  // modified, but it holds no rows.
  ASSERT_TRUE(holder.Open(path, plat::File::ReadWrite));
  Db().ClearModified();
  m_form->SetModifiedMark(0);
  const int tabs = m_form->Tabs()->count();
  EXPECT_EQ(m_form->ImportFile(path.c_str(), 1), -1);
  EXPECT_EQ(Texts(), (Strs{u"読み込みに失敗しました。"}));
  ASSERT_EQ(m_form->Tabs()->count(), tabs + 1);
  EXPECT_EQ(m_form->Tabs()->currentIndex(), tabs);
  EXPECT_EQ(m_form->Book()->modified, 1);
  EXPECT_EQ(Db().GetRowCount(), 0);
}

// What a stopped import kept is a sheet like any other: its functions computed, shown, saved
// with the book and read back.
TEST_F(ImportExport, AStoppedImportsSheetIsComputedSavedAndReadBack) {
  const std::u16string book = MakeBookFile("kept.kav", {u"S1"});
  ASSERT_EQ(m_form->OpenBook(book.c_str()), 0);
  const std::u16string path = Path("stops.csv");
  // The second line's 2001-character field stops the import after reading "b". The function in the
  // first line is kept and computed.
  Write(path, "a,=C:CALC('2*3')\r\nb," + std::string(2001, 'x') + "\r\nc\r\n");
  ASSERT_EQ(m_form->ImportFile(path.c_str(), 1), -1);
  // The expected text of the function cell is the formula, a TAB, then its result 6.
  const Strs kept[] = {{u"a", u"=C:CALC('2*3')\t6"}, {u"b"}};
  EXPECT_EQ(Row(0), kept[0]);
  // Showing and grabbing the window makes it paint the kept sheet; a null image would mean nothing
  // was drawn.
  m_form->show();
  EXPECT_FALSE(m_form->grab().isNull());
  ASSERT_EQ(m_form->SaveBook(0), 0);

  Restart();
  // The book is reopened from its saved file. The second tab, named "stops" after "stops.csv",
  // must hold the same two rows.
  ASSERT_EQ(m_form->OpenBook(book.c_str()), 0);
  ASSERT_EQ(m_form->Tabs()->count(), 2);
  EXPECT_EQ(m_form->Tabs()->tabText(1), QStringLiteral("stops"));
  m_form->Tabs()->setCurrentIndex(1);
  EXPECT_EQ(Db().GetRowCount(), 2);
  EXPECT_EQ(Row(0), kept[0]);
  EXPECT_EQ(Row(1), kept[1]);
}

TEST_F(ImportExport, ALineOfExactlyAThousandFieldsIsImportedWhole) {
  std::string line = "f0";
  // Exactly 1000 tab-separated fields, "f0" to "f999". One more field is refused in the
  // stopped-import case.
  for (int i = 1; i < 1000; ++i) line += "\tf" + std::to_string(i);
  const std::u16string path = Path("wide.txt");
  Write(path, line + "\r\nnext\r\n");
  EXPECT_EQ(m_form->ImportFile(path.c_str(), 2), 0);
  EXPECT_TRUE(Texts().empty());  // it fits: nothing exceeded
  EXPECT_EQ(Cell(999, 0), u"f999");
  EXPECT_EQ(Cell(0, 1), u"next");
}

TEST_F(ImportExport, AFileOfExactlyTheMostLinesIsImportedWithoutAWarning) {
  std::string lines;
  lines.reserve(500000 * 3);
  // Exactly 500000 lines, the row limit, are read without any message, unlike the 500001 lines
  // above.
  for (int i = 0; i < 500000; ++i) lines += "a\r\n";
  const std::u16string path = Path("tall.txt");
  Write(path, lines);
  EXPECT_EQ(m_form->ImportFile(path.c_str(), 2), 0);
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(Db().GetRowCount(), 500000);
}

TEST_F(ImportExport, DamagedInputFilesEndWithAMessageOrWhatWasRead) {
  struct Case {
    const char* what;
    int option;
    std::string bytes;
    // Cases with no message must return 0 and keep what was decoded. A cut UTF-8 character, an odd
    // UTF-16 byte, an unclosed quote, binary bytes and an empty file all import. An over-long
    // field and a big-endian UTF-16 mark fail.
    std::vector<std::u16string> messages;  // a message means a failed import; its sheet stays
  } cases[] = {
      {"UTF-8 cut inside a character", 2, "ab,\xE3\x81", {}},
      {"UTF-16 with an odd byte", 0, std::string("\xFF\xFE" "a\0,\0b", 7), {}},
      {"quote never closed", 10, "\"abc,def\r\nghi", {}},
      {"binary bytes", -1, std::string("\x00\x01\xFF\x80\x81\x82\x00\xFE", 8), {}},
      {"field over 5000 characters", 10, std::string(5001, 'y'), {u"読み込みに失敗しました。"}},
      {"UTF-16 big-endian", -1, std::string("\xFE\xFF\0a\0,\0b", 8), {u"読み込みに失敗しました。"}},
      {"empty file", -1, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_prompt->ClearRequests();
    Db().ClearModified();
    m_form->SetModifiedMark(0);
    G().SetImpCharCode(c.option);
    const std::u16string path = Path("damaged.csv");
    Write(path, c.bytes);
    const int tabs = m_form->Tabs()->count();
    // The expected return value follows from the case: 0 when no message is expected, -1
    // otherwise.
    EXPECT_EQ(m_form->ImportFile(path.c_str(), 1), c.messages.empty() ? 0 : -1);
    // Even a failed import adds its sheet and marks the book modified.
    EXPECT_EQ(m_form->Tabs()->count(), tabs + 1);
    EXPECT_EQ(m_form->Book()->modified, 1);
    EXPECT_EQ(Texts(), c.messages);
  }
}

TEST_F(ImportExport, ExportsDelimitedTextByteForByte) {
  FillSheet();
  struct Case {
    const char* what;
    // code 2 is UTF-8, 10 Shift-JIS, 0 UTF-16. ret 2 writes LF, 1 CR, 0 CR LF. kind 1 is CSV, 2
    // tab-separated. The expected outputs show that a line break inside a cell stays CR LF
    // whatever ret says. With dblRetOnly true, a tab-separated export quotes only cells with line
    // breaks; with it false, a"b is quoted as "a""b". Shift-JIS writes no mark even when bom is 1.
    int code, ret, bom, kind;
    bool dblRetOnly;
    std::string expected;
  } cases[] = {
      {"UTF-8, LF, mark, CSV", 2, 2, 1, 1, true,
       "\xEF\xBB\xBF" "名前,値,\"x,y\"\n\"a\"\"b\",\"1\r\n2\",\n6,,\n"},
      {"Shift-JIS, CR, no mark exists, TSV", 10, 1, 1, 2, true,
       Sjis(u"名前\t値\tx,y\ra\"b\t\"1\r\n2\"\t\r6\t\t\r")},
      {"UTF-16, CR LF, mark, TSV quoting quotes", 0, 0, 1, 2, false,
       "\xFF\xFE" + filetest::Utf16Bytes(u"名前\t値\tx,y\r\n\"a\"\"b\"\t\"1\r\n2\"\t\r\n6\t\t\r\n")},
      {"UTF-8 without mark", 2, 0, 0, 1, true, "名前,値,\"x,y\"\r\n\"a\"\"b\",\"1\r\n2\",\r\n6,,\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The line-end, mark and quoting settings are global options, set here before each export.
    G().SetExpRetKind(c.ret);
    G().SetExpBom(c.bom);
    G().SetFlDblRetOnly(c.dblRetOnly);
    const std::u16string path = Path("out.txt");
    ASSERT_EQ(m_form->ExportDelimitedText(path.c_str(), c.code, c.kind), 0);
    EXPECT_EQ(Read(path), c.expected);
  }
  EXPECT_TRUE(Texts().empty());
}

TEST_F(ImportExport, ExportThenImportGivesTheSameCells) {
  FillSheet();
  G().SetExpBom(1);
  G().SetExpRetKind(0);
  G().SetImpCharCode(-1);
  // Each export is read back with detection (-1). Tab 0 is selected first because each import
  // makes its own sheet current.
  for (int code : {0, 2, 10}) {
    SCOPED_TRACE(code);
    m_form->Tabs()->setCurrentIndex(0);
    const std::u16string path = Path("round.csv");
    ASSERT_EQ(m_form->ExportDelimitedText(path.c_str(), code, 1), 0);
    ASSERT_EQ(m_form->ImportFile(path.c_str(), 1), 0);
    EXPECT_EQ(Row(0), (std::vector<std::u16string>{u"名前", u"値", u"x,y"}));
    EXPECT_EQ(Row(1), (std::vector<std::u16string>{u"a\"b", u"1\r\n2"}));
    EXPECT_EQ(Row(2), (std::vector<std::u16string>{u"6"}));
  }
}

TEST_F(ImportExport, ExportDialogTitleFilterAndProposedName) {
  // Renames the current sheet in place. The expected proposal shows "/" and ":" removed from the
  // name.
  plat::StrCopy(const_cast<SheetInfo*>(CurrentInfo())->name, kSheetInfoNameUnits, u"売上/2024:表");
  struct Case {
    int iniKind;
    int filter;
    QString ext;
    QString proposed;
  } cases[] = {
      {1, 1, "csv", "売上2024表"}, {2, 2, "txt", "売上2024表.dat"}, {3, 3, "", "売上2024表"},
      {4, 4, "xml", "売上2024表"}, {5, 5, "xml", "売上2024表"},   {0, 2, "txt", "売上2024表.dat"},
  };
  // The remembered extension ".dat" is added to the proposed name only for the tab-separated
  // filter. The title is built from the code and line end: 2 and 2 give "UTF8 - LF".
  G().SetExportExtension(u".dat");
  G().SetExpCharCode(2);
  G().SetExpRetKind(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iniKind);
    G().SetExpIniKind(c.iniKind);
    m_dialogs.clear();
    m_form->findChild<QAction*>("mnuFileExp")->trigger();
    ASSERT_EQ(m_dialogs.size(), 1u);
    const TfrmData::FileKindDialog& d = m_dialogs[0];
    EXPECT_TRUE(d.save);
    EXPECT_EQ(d.title, QStringLiteral("エクスポート(UTF8 - LF)"));
    EXPECT_EQ(d.captions, (QStringList{"CSVファイル", "タブ区切りファイル", "タブ区切り（拡張子なし)",
                                       "XMLファイル(UTF8)", "XMLファイル(全シート)(UTF8)"}));
    EXPECT_EQ(d.filter, c.filter);
    EXPECT_EQ(d.defaultExt, c.ext);
    EXPECT_EQ(d.proposed, c.proposed);
  }
  struct Title {
    int code, ret;
    const char* title;
  } titles[] = {{0, 0, "エクスポート(UTF16 - CRLF)"}, {10, 1, "エクスポート(SHIFT-JIS - CR)"}};
  for (const Title& t : titles) {
    G().SetExpCharCode(t.code);
    G().SetExpRetKind(t.ret);
    m_dialogs.clear();
    m_form->tbtn_ExpClick();
    ASSERT_EQ(m_dialogs.size(), 1u);
    EXPECT_EQ(m_dialogs[0].title, QString::fromUtf8(t.title));
  }
  EXPECT_TRUE(Texts().empty());
}

TEST_F(ImportExport, ExportAsksBeforeUnusualNamesAndStoresTheKindOnlyAfterYes) {
  Put(0, 0, u"v");
  G().SetExpCharCode(2);
  G().SetExpBom(0);
  G().SetExpRetKind(0);
  struct Case {
    const char* what;
    int filter;
    const char* name;
    std::u16string question;
    const char* written;  // the file written after Yes
    int iniKind;
  } cases[] = {
      {"CSV under another extension", 1, "a.txt", u"CSVでない拡張子で保存します。\nよろしいですか？", "a.txt", 1},
      {"no extension wanted", 3, "b.dat", u"拡張子を削除して保存します。\nよろしいですか？", "b", 3},
      {"XML under another extension", 4, "c.txt", u"XMLでない拡張子で保存します。\nよろしいですか？", "c.txt", 4},
      {"tab-separated as csv", 2, "d.CSV",
       u"タブ区切りのファイルに拡張子CSVまたはxmlで保存します。\nよろしいですか？", "d.CSV", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Kind 5 is remembered before each case. After a No it must still be 5 and no file written;
    // after a Yes the file is written and the chosen filter's kind stored.
    G().SetExpIniKind(5);
    m_answerPath = plat::ToQString(Path(c.name));
    m_answerFilter = c.filter;
    m_prompt->ClearRequests();
    // The first click is answered No. The question is asked with No as its default answer.
    m_prompt->Push(plat::IDNO);
    m_form->tbtn_ExpClick();
    EXPECT_EQ(Texts(), std::vector<std::u16string>{c.question});
    EXPECT_EQ(m_prompt->Requests()[0].caption, u"確認");
    EXPECT_EQ(m_prompt->Requests()[0].defaultAnswer, plat::IDNO);
    EXPECT_EQ(G().GetExpIniKind(), 5);
    EXPECT_FALSE(plat::FileExists(Path(c.written)));

    m_prompt->Push(plat::IDYES);
    m_form->tbtn_ExpClick();
    EXPECT_TRUE(plat::FileExists(Path(c.written)));
    EXPECT_EQ(G().GetExpIniKind(), c.iniKind);
    EXPECT_EQ(m_form->StatusText(4).toStdU16String(), u"正常に出力しました（" + Path(c.written) + u"）");
  }
  // The tab-separated export to ".CSV" becomes the proposal of later ones.
  EXPECT_EQ(std::u16string(G().GetExportExtension()), u".CSV");
  // "b" holds UTF-8 with no mark and CR LF, as set above.
  EXPECT_EQ(Read(Path("b")), "v\r\n");
}

TEST_F(ImportExport, ExportOverTheTopOfExistingFilesAndFolders) {
  Put(0, 0, u"新");
  G().SetExpRetKind(0);
  G().SetExpCharCode(2);
  G().SetExpBom(0);
  G().SetExpIniKind(1);
  m_answerFilter = 1;
  const std::u16string path = Path("old.csv");
  m_answerPath = plat::ToQString(path);

  // The existing file is Shift-JIS while the export is UTF-8, so two questions come. Yes to
  // overwrite and No to the code question leave the file untouched.
  Write(path, Sjis(u"旧データ"));
  G().SetExpIniKind(4);
  m_prompt->Push(plat::IDYES);
  m_prompt->Push(plat::IDNO);
  m_form->tbtn_ExpClick();
  // A No to a later question leaves the remembered kind too.
  EXPECT_EQ(G().GetExpIniKind(), 4);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"「old.csv」は既に存在します。\n上書きしてもよろしいですか？",
                                                   u"異なる文字コードで書き込む恐れがあります。\nよろしいですか？"}));
  EXPECT_EQ(Read(path), Sjis(u"旧データ"));

  // Same code: only the overwrite question.
  m_prompt->ClearRequests();
  // A UTF-8 mark matches the export's code, so only the overwrite question comes. The file is
  // rewritten as "新\r\n" with no mark, since the mark option is 0.
  Write(path, "\xEF\xBB\xBF" "old");
  m_prompt->Push(plat::IDYES);
  m_form->tbtn_ExpClick();
  EXPECT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Read(path), "新\r\n");

  m_prompt->ClearRequests();
  // A folder named like the target is refused before any question.
  std::filesystem::create_directories(m_dir / "dir.csv");
  m_answerPath = plat::ToQString(Path("dir.csv"));
  m_form->tbtn_ExpClick();
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"フォルダが存在するため指定できません。"});

  // A target that cannot be created: the writer's message, no status text.
  m_prompt->ClearRequests();
  // Empties the status text first, so an empty text afterward proves that neither failed export
  // reported success.
  m_form->ShowTransient(QString(), 0);
  for (int filter : {1, 4}) {
    m_answerFilter = filter;
    // Folder "no" does not exist, so neither the CSV nor the XML file can be created.
    m_answerPath = plat::ToQString(Path(filter == 1 ? "no/x.csv" : "no/x.xml"));
    m_form->tbtn_ExpClick();
  }
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"書き込みに失敗しました。", u"書き込みに失敗しました。"}));
  EXPECT_TRUE(m_form->StatusText(4).isEmpty());
}

TEST_F(ImportExport, ExportsXmlOfTheSheetOrOfAllSheets) {
  Put(0, 0, u"one");
  const std::u16string path = Path("two.csv");
  Write(path, "two\r\n");
  // Two imports bring the book to three sheets, the last one current and holding "two".
  ASSERT_EQ(m_form->ImportFile(path.c_str(), 1), 0);
  ASSERT_EQ(m_form->ImportFile(path.c_str(), 1), 0);
  ASSERT_EQ(m_form->Tabs()->count(), 3);
  auto count = [](const std::string& text, const std::string& what) {
    int n = 0;
    // Each search starts one byte past the last match, so every occurrence is counted.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };

  m_answerPath = plat::ToQString(Path("all.xml"));
  m_answerFilter = 5;
  // Filter 5 writes every sheet, each Worksheet named after its tab, and remembers kind 5.
  m_form->tbtn_ExpClick();
  std::string all = Read(Path("all.xml"));
  EXPECT_EQ(count(all, "<Worksheet "), 3);
  for (int i = 0; i < 3; ++i) {
    const std::string name = m_form->Tabs()->tabText(i).toStdString();
    EXPECT_NE(all.find("<Worksheet ss:Name=\"" + name + "\">"), std::string::npos) << name;
  }
  EXPECT_NE(all.find(">one</Data>"), std::string::npos);
  EXPECT_EQ(G().GetExpIniKind(), 5);

  m_answerPath = plat::ToQString(Path("one.xml"));
  m_answerFilter = 4;
  // Filter 4 writes only the current sheet, the last import.
  m_form->tbtn_ExpClick();
  std::string one = Read(Path("one.xml"));
  EXPECT_EQ(count(one, "<Worksheet "), 1);
  EXPECT_NE(one.find(">two</Data>"), std::string::npos);
  // The 13 bytes of "</Workbook>\r\n" end the file: its last occurrence starts 13 bytes before the
  // end.
  EXPECT_EQ(one.rfind("</Workbook>\r\n"), one.size() - 13);
  EXPECT_TRUE(Texts().empty());
}

// Every class of character in a cell and in the sheet's name: the written workbook parses as XML,
// and what it holds is the text without the units XML 1.0 forbids (controls but TAB and LF, CR,
// U+FFFE, U+FFFF, halves of surrogate pairs alone).
TEST_F(ImportExport, XmlExportHoldsOnlyWhatXmlAllows) {
  struct Case {
    const char* what;
    std::u16string text;
    std::u16string kept;
  };
  const Case cases[] = {
      {"controls", u"a\x01" u"b\x08\x0B\x0C\x1F" u"c", u"abc"},
      {"tab, LF, CR", u"a\tb\nc\r\nd", u"a\tb\nc\nd"},
      {"lone surrogates", u"a" + std::u16string(1, char16_t(0xD800)) + u"b" + std::u16string(1, char16_t(0xDC00)) +
                              u"c" + std::u16string(1, char16_t(0xDBFF)),
       u"abc"},
      {"U+FFFE and U+FFFF", u"a\xFFFE" u"b\xFFFF" u"c", u"abc"},
      {"astral pairs", u"\U0001F600x\U00010000\U0010FFFD", u"\U0001F600x\U00010000\U0010FFFD"},
      {"BMP ordinary", u"表\x7F\x80\xFFFD<&>\"'", u"表\x7F\x80\xFFFD<&>\"'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same text goes into cell (0,0) and, through SetLine, into the current sheet's name, so
    // both the Data element and the ss:Name attribute are checked.
    Put(0, 0, c.text.c_str());
    const int tab = m_form->Tabs()->currentIndex();
    SheetInfo info = *CurrentInfo();
    plat::StrCopy(info.name, std::size(info.name), c.text.c_str());
    m_form->Book()->sheets->SetLine(tab, &info, sizeof info);
    const std::u16string path = Path("chars.xml");
    ASSERT_EQ(m_form->ExportXml(path.c_str(), 0), 0);
    const std::string bytes = Read(path);
    QXmlStreamReader reader(QByteArray::fromStdString(bytes));
    QString name, cell;
    // Keeps the last Worksheet name and the last Data text read; the sheet holds only that one
    // cell.
    while (!reader.atEnd()) {
      if (reader.readNext() != QXmlStreamReader::StartElement) continue;
      if (reader.name() == u"Worksheet") name = reader.attributes().value(QStringLiteral("ss:Name")).toString();
      if (reader.name() == u"Data") cell = reader.readElementText();
    }
    // A forbidden unit left in the output would stop the parser, so parsing to the end without an
    // error comes first.
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString() << " at line " << reader.lineNumber();
    EXPECT_EQ(cell.toStdU16String(), c.kept);
    // A TAB in an attribute reads as a blank.
    std::u16string keptName = c.kept;
    // XML reads a literal TAB in an attribute value as a blank, so the expected name has TAB
    // replaced by a space.
    std::replace(keptName.begin(), keptName.end(), u'\t', u' ');
    EXPECT_EQ(name.toStdU16String(), keptName);
  }
  EXPECT_TRUE(Texts().empty());
}

TEST_F(ImportExport, DroppedTextFilesAreImported) {
  const std::u16string csv = Path("drop.csv"), txt = Path("drop.txt");
  Write(csv, "a,b\r\n");
  Write(txt, "c,d\te\r\n");
  const int tabs = m_form->Tabs()->count();
  // The ".csv" file is split at commas. The ".txt" file is split at its TAB, so "c,d" stays one
  // cell. Each drop adds a sheet.
  m_form->DropFile({plat::ToQString(csv)});
  EXPECT_EQ(Row(0), (std::vector<std::u16string>{u"a", u"b"}));
  m_form->DropFile({plat::ToQString(txt)});
  EXPECT_EQ(Row(0), (std::vector<std::u16string>{u"c,d", u"e"}));
  EXPECT_EQ(m_form->Tabs()->count(), tabs + 2);
}

// A write that fails after the file was created (a full disk) must not pass for success.
TEST_F(ImportExport, AWriteFailureIsReportedNotPassedAsSuccess) {
  // 50 rows of ten characters give each export text to write.
  for (int r = 0; r < 50; ++r) Put(0, r, u"0123456789");
  int text = 0, xml = 0;
  ASSERT_TRUE(OnFullDisk([&] {
    text = m_form->ExportDelimitedText(Path("full.txt").c_str(), 2, 2);
    xml = m_form->ExportXml(Path("full.xml").c_str(), 0);
  }));
  // Both writers must return -1 and give one write-failure message each, even though their files
  // were created.
  EXPECT_EQ(text, -1);
  EXPECT_EQ(xml, -1);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"書き込みに失敗しました。", u"書き込みに失敗しました。"}));
}

}  // namespace
}  // namespace mainwin_test
