/*
 * Tests for CMyIni, which saves settings as UTF-16 lines of the form key TAB value CR LF after an
 * FF FE mark and reads them back by key, giving a default for anything it cannot read. Each test
 * uses a fresh temporary folder from the fixture. It writes a file either through the writer or as
 * raw bytes, then opens a reader, calls the Get methods and closes. The tables show that the
 * reader takes lines in order, so a line it does not expect can leave later keys at their
 * defaults.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ini.h"
#include "file_test_util.h"
#include "platform/base/files.h"

using filetest::ReadBytes;
using filetest::Utf16Bytes;
using filetest::WriteBytes;

namespace {

// Each test gets its own temporary folder, so the single-file and leftover-file checks see only
// this test's files.
class Ini : public ::testing::Test {
 protected:
  std::u16string dir = filetest::MakeTempDir();
  std::u16string path = dir + u"KavEd.ini";
  // With bom false the bare UTF-16LE text is written, so the reader is also tested on a file with
  // no mark.
  void WriteLines(std::u16string_view text, bool bom = true) {
    WriteBytes(path, (bom ? std::string("\xFF\xFE") : std::string()) + Utf16Bytes(text));
  }
};

TEST_F(Ini, WritesTheExactFileAndReadsItBack) {
  CMyIni w;
  ASSERT_EQ(w.OpenWrite(path), 0);
  w.WriteString(u"Name", u"表計算");
  w.WriteInt(u"Width", -120);
  w.WriteBool(u"Grid", true);
  w.WriteBool(u"Bar", false);
  w.WriteString(u"Empty", u"");
  EXPECT_EQ(w.Close(), 0);
  // Booleans are stored as T and F, and an empty value still keeps its TAB.
  EXPECT_EQ(ReadBytes(path), "\xFF\xFE" + Utf16Bytes(u"Name\t表計算\r\nWidth\t-120\r\nGrid\tT\r\nBar\tF\r\nEmpty\t\r\n"));
  EXPECT_EQ(plat::ListFolder(dir).size(), 1u);  // no temporary file is left

  CMyIni r;
  ASSERT_EQ(r.OpenRead(path), 0);
  EXPECT_EQ(r.GetString(u"Name", u"-", 255), u"表計算");
  EXPECT_EQ(r.GetInt(u"Width", 7), -120);
  EXPECT_TRUE(r.GetBool(u"Grid", false));
  EXPECT_FALSE(r.GetBool(u"Bar", true));
  EXPECT_EQ(r.GetString(u"Empty", u"def", 10), u"");  // an empty value is a value
  EXPECT_EQ(r.GetInt(u"Missing", 42), 42);
  r.Close();
}

// For example, "1234567890" reads as A, but an 11-character value leaves A at 0 while B and C are
// still found. In "B\t 7z" the space is skipped and the z is ignored, giving 7.
TEST_F(Ini, LineRulesDecideWhichKeysGetTheirDefaults) {
  struct Case {
    const char* what;
    std::u16string file;
    int a, b, c;  // what keys A, B and C read (default 0)
  } cases[] = {
      {"all in order", u"A\t1\r\nB\t2\r\nC\t3\r\n", 1, 2, 3},
      {"key missing in the middle", u"A\t1\r\nC\t3\r\n", 1, 0, 3},
      {"unknown key in the middle", u"A\t1\r\nX\t9\r\nB\t2\r\nC\t3\r\n", 1, 0, 0},
      {"value holding a TAB", u"A\t1\t5\r\nB\t2\r\nC\t3\r\n", 0, 0, 0},
      {"empty line", u"A\t1\r\n\r\nB\t2\r\nC\t3\r\n", 1, 0, 0},
      {"LF only lines", u"A\t1\nB\t2\r\nC\t3", 0, 0, 0},
      {"CR only lines and no end", u"A\t1\rB\t2\rC\t3", 1, 2, 3},
      {"value of 11 characters", u"A\t12345678901\r\nB\t2\r\nC\t3\r\n", 0, 2, 3},
      {"value of 10 characters", u"A\t1234567890\r\nB\t2\r\n", 1234567890, 2, 0},
      {"non-digits", u"A\tx1\r\nB\t 7z\r\nC\t\r\n", 0, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every file is read with and without the mark, and the expected results are the same.
    for (bool bom : {true, false}) {
      WriteLines(c.file, bom);
      CMyIni r;
      ASSERT_EQ(r.OpenRead(path), 0);
      EXPECT_EQ(r.GetInt(u"A", 0), c.a);
      EXPECT_EQ(r.GetInt(u"B", 0), c.b);
      EXPECT_EQ(r.GetInt(u"C", 0), c.c);
    }
  }
}

TEST_F(Ini, BooleansAndLongTexts) {
  // Only the value starting with F reads as false here: True gives true, and 0 leaves B at true.
  WriteLines(u"A\tTrue\r\nB\t0\r\nC\tFx\r\nD\tabcdef\r\nE\tabc\r\n");
  CMyIni r;
  ASSERT_EQ(r.OpenRead(path), 0);
  EXPECT_TRUE(r.GetBool(u"A", false));
  EXPECT_TRUE(r.GetBool(u"B", true));
  EXPECT_FALSE(r.GetBool(u"C", true));
  EXPECT_EQ(r.GetString(u"D", u"def", 5), u"def");  // too long: the line is still consumed
  EXPECT_EQ(r.GetString(u"E", u"def", 5), u"abc");
}

TEST_F(Ini, KeysAreCaseSensitiveAndMarksAreSkipped) {
  // The big-endian and UTF-8 marks are skipped like FF FE, and key matching keeps case.
  for (std::string mark : {std::string("\xFE\xFF"), std::string("\xEF\xBB\xBF")}) {
    WriteBytes(path, mark + Utf16Bytes(u"Key\tv\r\n"));
    CMyIni r;
    ASSERT_EQ(r.OpenRead(path), 0);
    EXPECT_EQ(r.GetString(u"key", u"d", 9), u"d");
    EXPECT_EQ(r.GetString(u"Key", u"d", 9), u"v");
  }
}

TEST_F(Ini, MissingOrDamagedFilesGiveDefaults) {
  CMyIni r;
  EXPECT_EQ(r.OpenRead(dir + u"none.ini"), -1);
  EXPECT_EQ(r.ReadState(), -1);
  EXPECT_EQ(r.GetInt(u"A", 5), 5);
  EXPECT_EQ(r.GetString(u"B", u"x", 9), u"x");

  // Each of these files opens with 0 yet holds nothing readable, so every key gives its default.
  for (std::string bytes : {std::string(""), std::string("\xFF"), std::string("\xFF\xFE" "A"),
                            std::string("\x01\x02\x03\x04\x05", 5)}) {
    WriteBytes(path, bytes);
    CMyIni d;
    ASSERT_EQ(d.OpenRead(path), 0);
    EXPECT_EQ(d.GetInt(u"A", 5), 5);
    EXPECT_EQ(d.GetInt(u"B", 6), 6);
  }
}

// The writer replaces the file only at Close, so the old bytes stay until the new content is
// complete.
TEST_F(Ini, FailedSaveKeepsTheOldFile) {
  WriteLines(u"A\t1\r\n");
  std::string before = ReadBytes(path);
  CMyIni w;
  ASSERT_EQ(w.OpenWrite(path), 0);
  CMyIni second;  // the sibling file is in use: a second save at the same time is refused
  EXPECT_EQ(second.OpenWrite(path), -1);
  w.WriteInt(u"A", 2);
  EXPECT_EQ(ReadBytes(path), before);  // nothing replaced before the content is complete
  EXPECT_EQ(w.Close(), 0);
  EXPECT_EQ(ReadBytes(path), "\xFF\xFE" + Utf16Bytes(u"A\t2\r\n"));
  CMyIni bad;
  // Opening a file in a missing folder fails with -1, yet Close on that writer still returns 0.
  EXPECT_EQ(bad.OpenWrite(dir + u"no/such/folder.ini"), -1);
  EXPECT_EQ(bad.Close(), 0);
}

}  // namespace
