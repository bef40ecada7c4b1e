/*
 * Checks the macro file writer against the byte builder in kmc_bytes.h, and checks how the reader
 * treats the head texts. EmptyMacro supplies the content for each writer test. Those tests write
 * it into a temp directory and then either compare the whole file with kmctest::Parts bytes or
 * read it back with the header, compile-info, description, path and record readers, called in the
 * order the records lie in the file. Reader tests write hand-built records and expect a negative
 * code for each bad description or path.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/file.h"
#include "macrocommon/kmc_bytes.h"
#include "macrocommon/macro_file_reader.h"
#include "macrocommon/macro_file_writer.h"
#include "macrocommon/messages.h"

namespace {

using kmctest::Const;
using kmctest::Line;
using kmctest::Record;
using kmctest::Text;

// The state of a freshly reset compiler: false, true, CRLF and the reserved sheet slot.
struct EmptyMacro {
  // Two int constants, one string constant and no doubles or dates, matching the counts set in
  // Content.
  std::vector<MacroConstant> constants = {
      {{kMacroInt, 0}, u"0"}, {{kMacroInt, 1}, u"1"}, {{kMacroStr, 0}, u"\r\n"}};
  std::vector<MacroCodeLine> code = {{0, {1, kOpWordEnd, 0}}};
  MacroFileContent Content() const {
    MacroFileContent c;
    c.sourceTime = u"2024/01/05 09:30:00";
    c.description = u"説明\r\n二行目";
    c.sourcePath = u"/src/a.kmt";
    c.ints = 2;
    c.strs = 1;
    c.sheets = 1;
    c.constants = constants;
    c.code = code;
    return c;
  }
};

// The expected section-30 length is worked out per constant as record 34 (16) plus record 35 (8 +
// 2(n + 1)). That gives 28 for "0" and "1" and 30 for CRLF. CONST_END adds 8 + 2 x 10 = 28.
TEST(MacroFileWriter, WritesTheExactLayout) {
  const std::u16string dir = filetest::MakeTempDir();
  EmptyMacro m;
  ASSERT_EQ(WriteMacroFile(dir + u"a.kmc", m.Content()), 0);

  kmctest::Parts want;
  want.info = Record(10, kmctest::CompileInfo(12, 0, 2));
  want.description = Record(11, Text(u"説明\r\n二行目"));
  want.path = Record(12, Text(u"/src/a.kmt"));
  want.counts = Record(20, kmctest::Counts(1, 2, 0, 1, 0, 1));
  want.constants = Const(0x1000, 0, u"0") + Const(0x1000, 1, u"1") + Const(0x8000, 0, u"\r\n");
  want.code = Line({1, 0, 0});
  const std::string bytes = filetest::ReadBytes(dir + u"a.kmc");
  EXPECT_EQ(bytes, want.Bytes());
  // Section lengths as the format defines them: 16 + 8 + 2(n+1) per constant plus 28, and
  // 8 + 2 x words per line plus 26.
  const size_t sec30 = want.header.size() + want.info.size() + want.description.size() + want.path.size() +
                       want.counts.size();
  ASSERT_GT(bytes.size(), sec30 + 8);
  // The low byte of the section's tag.
  EXPECT_EQ(bytes[sec30], 30);
  int32_t len30 = 0;
  std::memcpy(&len30, bytes.data() + sec30 + 4, 4);
  EXPECT_EQ(len30, (16 + 8 + 4) + (16 + 8 + 4) + (16 + 8 + 6) + 28);
}

// A nonzero errorCode is read back as errorFlag -1. headerFlag1 set with headerFlag2 clear reads
// back as flags 1, where the default parts carry 2. Empty code gives a line count of 0.
TEST(MacroFileWriter, FlagsAndErrorFlag) {
  const std::u16string dir = filetest::MakeTempDir();
  EmptyMacro m;
  MacroFileContent c = m.Content();
  c.errorCode = -9100;
  c.headerFlag1 = true;
  c.headerFlag2 = false;
  c.code = {};
  ASSERT_EQ(WriteMacroFile(dir + u"e.kmc", c), 0);
  CMyFile f;
  ASSERT_EQ(f.Open(dir + u"e.kmc", 0), 0);
  std::u16string message;
  ASSERT_EQ(ReadMacroFileHeader(f, &message), 0);
  MacroCompileInfo info{};
  ASSERT_EQ(ReadMacroCompileInfo(f, &info), 0);
  EXPECT_EQ(info.version, 12);
  EXPECT_EQ(info.errorFlag, -1);
  EXPECT_EQ(info.flags, 1);
  EXPECT_EQ(std::u16string(info.sourceTime), u"2024/01/05 09:30:00");
  EXPECT_EQ(CheckMacroCompileInfo(info, &message), -2);
  EXPECT_EQ(message, kMsgMacroCompileError);
  std::u16string description, path;
  EXPECT_EQ(ReadMacroDescription(f, &description), 0);
  EXPECT_EQ(description, u"説明\r\n二行目");
  EXPECT_EQ(ReadMacroSourcePath(f, &path), 0);
  EXPECT_EQ(path, u"/src/a.kmt");
  MacroRecord rec;
  // After the path, the next record must be the count info.
  ASSERT_EQ(ReadMacroRecord(f, &rec, &message), 0);
  ASSERT_EQ(rec.tag, kRecMacroCountInfo);
  MacroCountInfo counts;
  std::memcpy(&counts, rec.body, sizeof counts);
  EXPECT_EQ(counts.lines, 0);
}

// A path that cannot be opened makes WriteMacroFile return -1.
TEST(MacroFileWriter, UnopenablePathGivesMinusOne) {
  EmptyMacro m;
  EXPECT_EQ(WriteMacroFile(u"/nonexistent-folder/x/a.kmc", m.Content()), -1);
}

// A description is accepted up to 398 characters plus CRLF. 401 characters, a tab, a lone LF, a
// missing terminator or the wrong tag give -11. A path is accepted at 260 characters. 261
// characters or a tab give -13.
TEST(MacroFileReader, HeadTextsAreLimited) {
  const std::u16string dir = filetest::MakeTempDir();
  struct Case {
    std::string description, path;
    int want;
  } cases[] = {
      {Record(11, Text(std::u16string(398, u'x') + u"\r\n")), Record(12, Text(u"p")), 0},
      {Record(11, Text(std::u16string(401, u'x'))), Record(12, Text(u"p")), -11},
      {Record(11, Text(u"a\tb")), Record(12, Text(u"p")), -11},
      {Record(11, Text(u"a\nb")), Record(12, Text(u"p")), -11},
      {Record(11, "ab"), Record(12, Text(u"p")), -11},  // no terminator
      {Record(11, Text(u"d")), Record(12, Text(u"a\tb")), -13},
      {Record(11, Text(u"d")), Record(12, Text(std::u16string(261, u'p'))), -13},
      {Record(11, Text(u"d")), Record(12, Text(std::u16string(260, u'p'))), 0},
      {Record(12, Text(u"d")), Record(12, Text(u"p")), -11},
      {std::string("\x0b\0\0\0\xff\xff\xff\x7f", 8), "", -11},  // a huge length is refused unread
  };
  for (const auto& c : cases) {
    filetest::WriteBytes(dir + u"t.kmc", c.description + c.path);
    CMyFile f;
    ASSERT_EQ(f.Open(dir + u"t.kmc", 0), 0);
    int rc = ReadMacroDescription(f, nullptr);
    // The path is read only after a good description, so -13 can appear only when the description
    // passed.
    if (rc == 0) rc = ReadMacroSourcePath(f, nullptr);
    EXPECT_EQ(rc, c.want) << c.description.size();
  }
}

}  // namespace
