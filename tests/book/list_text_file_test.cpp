// Text list files in the encodings users' editors write: each is recognised and read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/file_test_util.h"
#include "book/list_text_file.h"
#include "platform/base/text.h"

namespace {

namespace fs = std::filesystem;

TEST(ListTextFile, EachEncodingIsRecognisedAndRead) {
  const fs::path dir = fs::temp_directory_path() / ("kav_listtext_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::u16string path = plat::FromUtf8((dir / "x.txt").string());
  struct Case {
    const char* name;
    std::string bytes;       // as a user's editor wrote it (last line without a line end)
    ListTextEncoding encoding;
  };
  const Case cases[] = {
      {"UTF-16LE with mark", std::string("\xFF\xFE\x42\x30\r\0\n\0a\0", 10), ListTextEncoding::Utf16LeBom},
      {"UTF-16LE without mark", std::string("\x42\x30\n\0a\0", 6), ListTextEncoding::Utf16Le},
      {"UTF-16BE with mark", std::string("\xFE\xFF\x30\x42\0\r\0a", 8), ListTextEncoding::Utf16BeBom},
      {"UTF-8 with mark", "\xEF\xBB\xBF\xE3\x81\x82\r\na", ListTextEncoding::Utf8Bom},
      {"UTF-8", "\xE3\x81\x82\na", ListTextEncoding::Utf8},
      {"Shift-JIS", "\x82\xA0\r\na", ListTextEncoding::Cp932},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir / "x.txt", std::ios::binary | std::ios::trunc) << c.bytes;
    std::vector<std::u16string> lines;
    ListTextEncoding enc{};
    ASSERT_EQ(ReadListText(path, &lines, &enc), 2);
    EXPECT_EQ(enc, c.encoding);
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"あ", u"a"}));
  }
  // Missing files and bytes of no encoding fail with their codes.
  std::vector<std::u16string> lines;
  ListTextEncoding enc{};
  EXPECT_EQ(ReadListText(plat::FromUtf8((dir / "none.txt").string()), &lines, &enc), -1);
  std::ofstream(dir / "x.txt", std::ios::binary | std::ios::trunc) << "\xEF\xBB\xBF\xFF\xFE\xFD";
  EXPECT_EQ(ReadListText(path, &lines, &enc), -2);
  // A list path naming a FIFO fails at once instead of waiting for a writer.
  const std::u16string fifo = plat::FromUtf8((dir / "pipe.txt").string());
  ASSERT_TRUE(filetest::MakeFifo(fifo));
  EXPECT_TRUE(filetest::FinishesWithin(5, [&] { return ReadListText(fifo, &lines, &enc) == -1; }));
  fs::remove_all(dir);
}

}  // namespace
