// The macro tool's build of the file class: decoding line reader, byte-order-mark flag and the
// 7-bit rule of the character-code guess.
#include <gtest/gtest.h>

#include "core/file.h"
#include "platform/base/prompt.h"
#include "temp_dir.h"

namespace {

// ReadLines opens the file with the given code. If DetectCharCode finds a byte-order mark (result
// >= 0), that code replaces the one given. It joins field 0 of each line with "|" until ReadLine
// returns 0 or less.
std::string ReadLines(const std::u16string& path, int code) {
  CMyFile f(FileFlavor::KavMacro);
  EXPECT_EQ(f.Open(path, 0, code), 0);
  const int bom = f.DetectCharCode();
  if (bom >= 0) f.SetCharCode(bom);
  std::string out;
  while (f.ReadLine(0) > 0) out += plat::ToUtf8(f.GetLineField(0)) + "|";
  return out;
}

// Every line end counts, and a last line without an end is still read. A final CRLF adds no empty
// line, as "a\r\n" shows. The prompt helper must have recorded no requests.
TEST(ToolFileTest, LinesInEveryCodeAndLineEnd) {
  TempDir dir;
  plat::ScriptedPrompt prompt;
  const std::string text = "一\r\ntwo\rthree\nfour\r\n\nsix";
  const std::string lines = "一|two|three|four||six|";
  EXPECT_EQ(ReadLines(dir.Write("u8", text), kMoziUtf8), lines);
  EXPECT_EQ(ReadLines(dir.Write("u8b", "\xEF\xBB\xBF" + text), kMoziAnsi), lines);
  EXPECT_EQ(ReadLines(dir.Write("u16", Utf16LE(text)), kMoziUtf16LE), lines);
  EXPECT_EQ(ReadLines(dir.Write("u16b", "\xFF\xFE" + Utf16LE(text)), kMoziUtf8), lines);
  EXPECT_EQ(ReadLines(dir.Write("sj", Cp932(text)), kMoziAnsi), lines);
  EXPECT_EQ(ReadLines(dir.Write("empty", ""), kMoziUtf8), "");
  EXPECT_EQ(ReadLines(dir.Write("end", "a\r\n"), kMoziUtf8), "a|");
  EXPECT_TRUE(prompt.Requests().empty());
}

// On 7-bit text without a mark, DetectCharCode returns the code given to Open, whichever it was. A
// UTF-8 mark returns kMoziUtf8 even when the file was opened as ANSI, and it sets the BomDetected
// flag.
TEST(ToolFileTest, BomFlagAndSevenBitRule) {
  TempDir dir;
  const auto ascii = dir.Write("ascii", "x = 1\r\n");
  for (int code : {kMoziUtf8, kMoziAnsi}) {
    CMyFile f(FileFlavor::KavMacro);
    ASSERT_EQ(f.Open(ascii, 0, code), 0);
    int guessed = 0;
    EXPECT_EQ(f.DetectCharCode(&guessed), code);
    EXPECT_FALSE(f.BomDetected());
  }
  CMyFile f(FileFlavor::KavMacro);
  ASSERT_EQ(f.Open(dir.Write("bom", "\xEF\xBB\xBFx"), 0, kMoziAnsi), 0);
  EXPECT_EQ(f.DetectCharCode(), kMoziUtf8);
  EXPECT_TRUE(f.BomDetected());
}

}  // namespace
