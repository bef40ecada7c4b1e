/*
 * Tests the macro list file code. DecodeMacroList turns a file's bytes into names and records the
 * encoding it found from the byte-order mark, with Ansi (Shift-JIS) when there is none.
 * EncodeMacroList writes the names back in that encoding, so a decode followed by an encode gives
 * the same bytes. LoadMacroList and SaveMacroList add the file reads and writes and return 0 or
 * -1. The tests also cover the name helpers: ASCII-only case folding in FindMacroName, edits to
 * UTF-16 run lists, clearing user keys, and moving compiled .kmc files inside a temporary program
 * folder.
 */
#include "macrocommon/macro_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/file_test_util.h"
#include "core/global.h"
#include "core/line.h"
#include "core/paths.h"
#include "platform/base/files.h"

namespace {

using Names = std::vector<std::u16string>;

// Shift-JIS bytes of "表" and "ソ": the second byte of both is 0x5C or 0x83, bytes that a reader
// taking them for ASCII or UTF-8 would mangle.
const std::string kSjisHyo = "\x95\x5C";
const std::string kSjisSo = "\x83\x5C";

// One decoding row: a label printed on failure, the raw file bytes, the names expected and the
// encoding that should be recorded for writing back.
struct DecodeCase {
  const char* what;
  std::string bytes;
  Names names;
  MacroListEncoding encoding;
};

TEST(MacroListFile, DecodesEachEncodingAndLineEnd) {
  // The UTF-16BE bytes carry an explicit length because they contain NUL bytes, and a plain
  // literal would stop at the first one. In the line-end case, LF, CR and CR LF each end a line
  // and a CR LF counts once. The CR LF pair after "c" gives the empty name between "c" and "d",
  // and the final "d" is kept without an ending. An empty file gives no names and the Ansi
  // encoding.
  const DecodeCase cases[] = {
      {"ANSI without mark", "a" + kSjisHyo + "\r\n" + kSjisSo + "b\r\n", {u"a表", u"ソb"},
       MacroListEncoding::Ansi},
      {"UTF-8 mark", "\xEF\xBB\xBF" "\xE8\xA1\xA8\r\nx", {u"表", u"x"}, MacroListEncoding::Utf8Bom},
      {"UTF-16LE mark", std::string("\xFF\xFE", 2) + filetest::Utf16Bytes(u"表\r\nb\r\n"),
       {u"表", u"b"}, MacroListEncoding::Utf16LeBom},
      {"UTF-16BE mark", std::string("\xFE\xFF\x88\x68\x00\x0D\x00\x0A\x00z", 10), {u"表", u"z"},
       MacroListEncoding::Utf16BeBom},
      {"LF, CR and an empty line", "a\nb\rc\r\n\r\nd", {u"a", u"b", u"c", u"", u"d"},
       MacroListEncoding::Ansi},
      {"empty file", "", {}, MacroListEncoding::Ansi},
  };
  // Each row is checked on both results, so a right name list read with the wrong encoding still
  // fails, labelled by c.what.
  for (const DecodeCase& c : cases) {
    const MacroNameList list = DecodeMacroList(c.bytes);
    EXPECT_EQ(list.names, c.names) << c.what;
    EXPECT_EQ(list.encoding, c.encoding) << c.what;
  }
}

// Every input ends each line with CR LF, because that is what the encoder writes. A file whose
// last line has no ending, like the "x" in the decoding cases, would not come back byte for byte.
TEST(MacroListFile, WritesBackInTheEncodingItWasReadWith) {
  const std::string inputs[] = {
      "a" + kSjisHyo + "\r\nb\r\n",
      "\xEF\xBB\xBF" "\xE8\xA1\xA8\r\nb\r\n",
      std::string("\xFF\xFE", 2) + filetest::Utf16Bytes(u"表\r\nb\r\n"),
      std::string("\xFE\xFF\x88\x68\x00\x0D\x00\x0A\x00\x62\x00\x0D\x00\x0A", 14),
  };
  // Round trip for all four encodings: Ansi, the UTF-8 mark, the UTF-16LE mark and the UTF-16BE
  // mark.
  for (const std::string& bytes : inputs) EXPECT_EQ(EncodeMacroList(DecodeMacroList(bytes)), bytes);
  // A list that never came from a file is Shift-JIS, every name ended by CR LF.
  MacroNameList fresh;
  fresh.names = {u"表", u"x"};
  // The default encoding gives the Shift-JIS bytes with no mark, and the name without an ending is
  // given CR LF.
  EXPECT_EQ(EncodeMacroList(fresh), kSjisHyo + "\r\nx\r\n");
}

// Each test gets its own temporary program folder. InitAppPath is run again after the folder is
// set so that application paths resolve inside it, and TearDown clears the folder and runs
// InitAppPath once more so later tests do not see this one.
class MacroListFiles : public testing::Test {
 protected:
  void SetUp() override {
    dir = filetest::MakeTempDir();
    plat::SetProgramFolderForTests(dir);
    InitAppPath(AppKind::KavEd);
    // The build subfolder holds the macro list and the compiled .kmc files that the tests create.
    plat::MakeFolder(dir + u"build");
  }
  void TearDown() override {
    plat::SetProgramFolderForTests(u"");
    InitAppPath(AppKind::KavEd);
  }
  // Run lists are written as UTF-16 bytes with CR LF endings given in the text, relative to the
  // program folder.
  void WriteRunList(const std::u16string& name, const std::u16string& text) {
    filetest::WriteBytes(dir + name, filetest::Utf16Bytes(text));
  }
  std::string RunList(const std::u16string& name) { return filetest::ReadBytes(dir + name); }
  std::u16string dir;
};

// A missing file is not an error. Load returns 0 and resets the list to empty Ansi, dropping both
// the old names and the old UTF-8 encoding.
TEST_F(MacroListFiles, MissingFileIsAnEmptyAnsiListAndAFolderIsAnError) {
  MacroNameList list;
  list.names = {u"old"};
  list.encoding = MacroListEncoding::Utf8Bom;
  EXPECT_EQ(LoadMacroList(dir + u"build/KavMcList.dat", list), 0);
  EXPECT_TRUE(list.names.empty());
  EXPECT_EQ(list.encoding, MacroListEncoding::Ansi);

  list.names = {u"kept"};
  // A folder in place of the file makes Load return -1 and leaves the caller's list as it was.
  plat::MakeFolder(dir + u"build/dir.dat");
  EXPECT_EQ(LoadMacroList(dir + u"build/dir.dat", list), -1);
  EXPECT_EQ(list.names, Names{u"kept"});
}

TEST_F(MacroListFiles, SaveReplacesTheFileAndReportsFailure) {
  const std::u16string path = dir + u"build/KavMcList.dat";
  // The mark and "a" are split into two literals because "\xBFa" would read 'a' as one more hex
  // digit of the escape.
  filetest::WriteBytes(path, "\xEF\xBB\xBF" "a\r\n");
  MacroNameList list;
  ASSERT_EQ(LoadMacroList(path, list), 0);
  list.names.push_back(u"表");
  // Save keeps the UTF-8 mark found by Load and adds the new name with the same CR LF ending as
  // the others.
  ASSERT_EQ(SaveMacroList(path, list), 0);
  EXPECT_EQ(filetest::ReadBytes(path), "\xEF\xBB\xBF" "a\r\n\xE8\xA1\xA8\r\n");
  // A path whose folder does not exist makes Save return -1 instead of creating the folder.
  EXPECT_EQ(SaveMacroList(dir + u"nofolder/KavMcList.dat", list), -1);
}

TEST(MacroListNames, FindIgnoresAsciiCaseOnly) {
  // The list holds two ASCII spellings of one name, so the returned index shows that the first
  // match wins: "Alpha" finds 0, not 2.
  const Names names = {u"alpha", u"Ｂｅｔａ", u"ALPHA"};
  EXPECT_EQ(FindMacroName(names, u"Alpha"), 0);
  EXPECT_EQ(FindMacroName(names, u"Ｂｅｔａ"), 1);
  EXPECT_EQ(FindMacroName(names, u"ＢＥＴＡ"), -1);  // full-width letters keep their case
  // A prefix is no match: the whole name must be equal.
  EXPECT_EQ(FindMacroName(names, u"alph"), -1);
}

// A rename or delete changes only the first line equal to the name ignoring ASCII case, in each
// run list that exists, and never creates a missing list.
TEST_F(MacroListFiles, RunListsChangeTheFirstEqualNameOnly) {
  const std::u16string files[] = {u"McListMenu.dat", u"McListCopy.dat", u"McListPaste.dat"};
  WriteRunList(files[0], u"x\r\nABC\r\ny\r\nabc\r\n");
  WriteRunList(files[1], u"other\r\n");
  // files[2] is missing: it stays missing.
  auto fileOf = [&](int slot) { return slot < 3 ? files[slot] : std::u16string(); };

  const std::u16string renamed = u"def";
  // "abc" first matches "ABC" on the second line, so that line becomes "def" and the later "abc"
  // stays.
  RenameInRunLists(fileOf, u"abc", &renamed);
  EXPECT_EQ(RunList(files[0]), filetest::Utf16Bytes(u"x\r\ndef\r\ny\r\nabc\r\n"));
  EXPECT_EQ(RunList(files[1]), filetest::Utf16Bytes(u"other\r\n"));
  EXPECT_FALSE(plat::FileExists(dir + files[2]));

  // Now the first match for "ABC" is the last line "abc", and a null new name removes the line
  // instead of renaming it.
  RenameInRunLists(fileOf, u"ABC", nullptr);
  EXPECT_EQ(RunList(files[0]), filetest::Utf16Bytes(u"x\r\ndef\r\ny\r\n"));

  // The single-file form returns -1 for a missing file and 1 when no line matches.
  EXPECT_EQ(RenameInRunList(dir + files[2], u"x", nullptr), -1);
  EXPECT_EQ(RenameInRunList(dir + files[1], u"none", nullptr), 1);
}

// The keys set to 1001 are cleared in both key tables, while 1000 and 12 stay. 1001 is the value
// this test pairs with "beta", the second line of the list, and 1000 is the value it pairs with
// "alpha".
TEST_F(MacroListFiles, DeleteClearsTheUserKeysThatRanTheMacro) {
  WriteRunList(u"UserKeyMcList.dat", u"alpha\r\nbeta\r\n");
  CMyGlobal g;
  g.SetUserKey(0, 1001, false);
  g.SetUserKey(8, 1001, true);
  g.SetUserKey(3, 1000, false);
  g.SetUserKey(4, 12, false);
  ForgetUserKeyMacro(g, u"BETA");
  EXPECT_EQ(g.GetUserKey(0, false), 0);
  EXPECT_EQ(g.GetUserKey(8, true), 0);
  EXPECT_EQ(g.GetUserKey(3, false), 1000);
  EXPECT_EQ(g.GetUserKey(4, false), 12);
  CMyLine saved(1024);
  // The list still has two lines with the forgotten name emptied, so the line that follows it
  // keeps its position.
  ASSERT_EQ(saved.LoadFromFile(dir + u"UserKeyMcList.dat"), 2);
  EXPECT_EQ(std::u16string(saved.GetString(1)), u"");
  ForgetUserKeyMacro(g, u"unknown");  // nothing listed: no key changes
  EXPECT_EQ(g.GetUserKey(3, false), 1000);
}

// Moves build/<old>.kmc to build/<new>.kmc and reports whether there was a file to move.
TEST_F(MacroListFiles, RenameCompiledFile) {
  const std::u16string build = dir + u"build/";
  filetest::WriteBytes(build + u"abc.kmc", "A");
  filetest::WriteBytes(build + u"def.kmc", "D");
  // A new name that has a file of its own: that file is replaced.
  EXPECT_TRUE(RenameCompiledMacro(u"abc", u"def"));
  EXPECT_FALSE(plat::FileExists(build + u"abc.kmc"));
  EXPECT_EQ(filetest::ReadBytes(build + u"def.kmc"), "A");
  // A change of case moves the file so the new name finds it.
  EXPECT_TRUE(RenameCompiledMacro(u"def", u"DEF"));
  EXPECT_EQ(filetest::ReadBytes(build + u"DEF.kmc"), "A");
  // Nothing to move.
  EXPECT_FALSE(RenameCompiledMacro(u"gone", u"new"));
}

}  // namespace
