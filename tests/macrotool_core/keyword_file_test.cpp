/*
 * Checks the keyword file: eight values stored as UTF-16LE lines, each ended by CR LF, where an
 * empty or missing line loads as that value's default. Defaults gives the eight expected values by
 * index, and With changes one of them. The tests cover the display order of the rows, round trips,
 * what KavEd's CMyGlobal reads from the same file, and short, long, odd-sized or unwritable files.
 */
#include "macrotool/core/keyword_file.h"

#include <gtest/gtest.h>

#include "core/global.h"
#include "platform/base/files.h"
#include "temp_dir.h"

namespace {

using keywordfile::Values;

std::string ReadAll(const std::u16string& path) {
  std::string bytes;
  plat::ReadWholeFile(path, bytes);
  return bytes;
}

Values Defaults() {
  return {u"シート:", u"列:", u"行:", u"SET:", u"COPY:", u"＜指定できません。＞", u"＜指定できません。＞", u"#RET#"};
}

TEST(KeywordFileTest, RowsInDisplayOrder) {
  std::vector<int> ids;
  for (const KeywordRow& r : keywordfile::Rows()) ids.push_back(r.id);
  // Id 7 is shown before ids 5 and 6, so display index 5 is the row whose constant is KW_RET.
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4, 7, 5, 6}));
  EXPECT_EQ(std::u16string(keywordfile::Rows()[5].constant), u"KW_RET");
}

TEST(KeywordFileTest, MissingFileGivesDefaultsAndSavingWritesEightLines) {
  TempDir dir;
  const std::u16string path = dir.Path("McKeyword.dat");
  Values v = keywordfile::Load(path);
  EXPECT_EQ(v, Defaults());
  ASSERT_EQ(keywordfile::Save(path, v), 0);
  // Indexes 5 and 6 are placeholders and are written as empty lines, whatever they hold.
  EXPECT_EQ(ReadAll(path), Utf16LE("シート:\r\n列:\r\n行:\r\nSET:\r\nCOPY:\r\n\r\n\r\n#RET#\r\n"));
}

TEST(KeywordFileTest, RoundTripAndWhatTheFileLeavesToDefaults) {
  TempDir dir;
  const std::u16string path = dir.Path("McKeyword.dat");
  Values v = Defaults();
  v[0] = u"表:";
  v[1] = u"";                // cleared: the default shows again
  v[5] = u"/typed/path";     // placeholders are never saved
  v[6] = u"typed.kav";
  v[7] = u" ";               // one blank: an empty keyword
  ASSERT_EQ(keywordfile::Save(path, v), 0);
  // The cleared v[1] and the placeholders are saved as empty lines. The single blank in v[7] is
  // written as it stands.
  EXPECT_EQ(ReadAll(path), Utf16LE("表:\r\n\r\n行:\r\nSET:\r\nCOPY:\r\n\r\n\r\n \r\n"));
  Values back = keywordfile::Load(path);
  Values want = Defaults();
  want[0] = u"表:";
  want[7] = u" ";
  EXPECT_EQ(back, want);
}

TEST(KeywordFileTest, KavEdReadsWhatTheEditorSaves) {
  TempDir dir;
  plat::SetProgramFolderForTests(dir.Path());
  Values v = Defaults();
  v[1] = u"";
  v[7] = u" ";
  ASSERT_EQ(keywordfile::Save(keywordfile::FilePath(), v), 0);
  CMyGlobal g;
  EXPECT_EQ(std::u16string(g.GetMacroKeyword(kKeywordColumn, 0)), u"列:");
  // KavEd reads the saved blank at index 7 as an empty line-break keyword. It reads the empty
  // column line as the default "列:".
  EXPECT_EQ(std::u16string(g.GetMacroKeyword(kKeywordLineBreak, 0)), u"");
  EXPECT_EQ(std::u16string(g.GetMacroKeyword(kKeywordSheet, 0)), u"シート:");
  plat::SetProgramFolderForTests(u"");
}

TEST(KeywordFileTest, LineBreaksInsideAValueDoNotShiftLaterLines) {
  TempDir dir;
  const std::u16string path = dir.Path("McKeyword.dat");
  Values v = Defaults();
  v[0] = u"a\r\nb";
  ASSERT_EQ(keywordfile::Save(path, v), 0);
  Values back = keywordfile::Load(path);
  // The CR LF inside a value is dropped on save, so "a\r\nb" loads back as "ab" and the second
  // line is still the column keyword.
  EXPECT_EQ(back[0], u"ab");
  EXPECT_EQ(back[1], u"列:");
}

struct BadFile {
  const char* name;
  std::string bytes;
  Values want;
};

Values With(int id, std::u16string value) {
  Values v = Defaults();
  v[id] = std::move(value);
  return v;
}

TEST(KeywordFileTest, ShortLongAndBrokenFiles) {
  std::string odd = Utf16LE("X:\r\nY:\r\n");
  // Dropping the last byte gives the file an odd length. The half character at the end is ignored,
  // and the second line still loads as "Y:".
  odd.pop_back();
  const BadFile cases[] = {
      {"empty file", "", Defaults()},
      {"last line without CR LF", Utf16LE("\r\nC:"), With(1, u"C:")},
      {"placeholder lines in the file are not shown", Utf16LE("\r\n\r\n\r\n\r\n\r\nP\r\nF\r\n"), Defaults()},
      {"lines after the eighth are ignored", Utf16LE("\r\n\r\n\r\n\r\n\r\n\r\n\r\nR\r\nextra\r\nmore\r\n"),
       With(7, u"R")},
      {"odd byte count keeps the whole characters", odd, [] { Values v = With(0, u"X:"); v[1] = u"Y:"; return v; }()},
  };
  for (const BadFile& k : cases) {
    SCOPED_TRACE(k.name);
    TempDir dir;
    const std::u16string path = dir.Write("McKeyword.dat", k.bytes);
    EXPECT_EQ(keywordfile::Load(path), k.want);
  }
}

TEST(KeywordFileTest, ExtraLinesAreDroppedByTheNextSave) {
  TempDir dir;
  const std::u16string path =
      dir.Write("McKeyword.dat", Utf16LE("S\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nline 8\r\nline 9\r\n"));
  // Loading a ten-line file and saving it again writes exactly eight lines. Empty lines come back
  // as their defaults, and the two placeholders are written empty.
  ASSERT_EQ(keywordfile::Save(path, keywordfile::Load(path)), 0);
  EXPECT_EQ(ReadAll(path), Utf16LE("S\r\n列:\r\n行:\r\nSET:\r\nCOPY:\r\n\r\n\r\n#RET#\r\n"));
}

TEST(KeywordFileTest, FailedWriteIsReported) {
  TempDir dir;
  // Save returns -1 for a missing folder and for an empty path. Loading from a directory gives the
  // defaults.
  EXPECT_EQ(keywordfile::Save(dir.Path("no/such/folder/McKeyword.dat"), Defaults()), -1);
  EXPECT_EQ(keywordfile::Save(u"", Defaults()), -1);
  EXPECT_EQ(keywordfile::Load(dir.Path("a folder")), Defaults());
}

}  // namespace
