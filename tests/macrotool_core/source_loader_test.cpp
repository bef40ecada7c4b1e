/*
 * These tests cover MacroSourceLoader, which reads a source file in the character code given by
 * the caller or by the file's byte-order mark. It splits the text into tokens, each prefixed with
 * a kind letter and tagged with its line number. It expands #include lines from the source's
 * folder or from the program's macro folder. On failure it returns -1 and sets an error text. The
 * fixture points the program folder at a temporary folder, so include lookups stay inside it.
 */
#include "macrotool/core/source_loader.h"

#include <gtest/gtest.h>

#include <string>
using namespace std::string_literals;

#include "macrotool/core/tool_options.h"
#include "platform/base/prompt.h"
#include "temp_dir.h"

using namespace kavmacro;

namespace {

class SourceLoaderTest : public ::testing::Test {
 protected:
  // With the program folder at prog/, the macro folder used for includes is prog/macro. TearDown
  // clears the setting so no later test inherits it.
  void SetUp() override { plat::SetProgramFolderForTests(dir.Path("prog/")); }
  void TearDown() override { plat::SetProgramFolderForTests(u""); }

  // Tokens of the loaded source as "<token>@<line>" joined by "|".
  std::string Tokens() const {
    std::string out;
    for (int i = 0; i < loader.Word().GetTokenCount(); ++i) {
      if (i) out += "|";
      out += plat::ToUtf8(loader.Word().GetToken(i)) + "@" + std::to_string(loader.Word().GetTokenLine(i));
    }
    return out;
  }

  TempDir dir;
  MacroSourceLoader loader;
  plat::ScriptedPrompt prompt;
};

// The codes here are loader codes, not option values: 10 reads Shift_JIS, 2 reads UTF-8 and 0
// reads UTF-16LE. A mark overrides the code passed in; for example, the UTF-8 mark with code 10
// still reads as UTF-8.
TEST_F(SourceLoaderTest, ReadsEveryCodeWithAndWithoutMark) {
  const std::string src = "s = \"漢字\"\r\nx = 1\r\n";
  const std::string tokens = "Ts@1|S=@1|T\"漢字\"@1|Tx@2|S=@2|N1@2";
  struct Case {
    std::string bytes;
    int moziCode;
    const char16_t* codePage;
    bool readable = true;
  } cases[] = {
      {Cp932(src), 10, u"文字コード：SHIFT_JIS"},
      {src, 2, u"文字コード：UTF8(BOM無)"},
      {"\xEF\xBB\xBF" + src, 10, u"文字コード：UTF8(BOM有り)"},  // the mark wins over the option
      {Utf16LE(src), 0, u"文字コード：UTF16(BOM無)"},
      {"\xFF\xFE" + Utf16LE(src), 2, u"文字コード：UTF16(BOM有り)"},
      // A big-endian mark is only reported: there is no reader for it.
      {"\xFE\xFF" + Utf16BE(src), 10, u"文字コード：不明", false},
  };
  for (const Case& c : cases) {
    const auto path = dir.Write("a.ksh", c.bytes);
    // Even the big-endian mark loads with 0; only its code-page text is checked, not its tokens.
    ASSERT_EQ(loader.LoadSource(path, c.moziCode), 0);
    EXPECT_EQ(loader.GetCodePageText(), c.codePage);
    if (c.readable) {
      EXPECT_EQ(Tokens(), tokens) << plat::ToUtf8(c.codePage);
    }
  }
}

TEST_F(SourceLoaderTest, OptionMapsToTheCodeOfSourcesWithoutMark) {
  // SourceMoziCode turns the option numbering (0, 1, 2) into loader codes (10, 2, 0). Any other
  // value, such as 7, falls back to 10.
  EXPECT_EQ(SourceMoziCode(0), 10);
  EXPECT_EQ(SourceMoziCode(1), 2);
  EXPECT_EQ(SourceMoziCode(2), 0);
  EXPECT_EQ(SourceMoziCode(7), 10);
  EXPECT_EQ(GetSourceMoziCode(), 10);  // no option object: the built-in default, ANSI
  CMyGlobal options;
  options.SetMoziCode(1);
  // GetSourceMoziCode reads the option object through g_pGlobal. The pointer must be reset to
  // nullptr, because options is a local object that dies at the end of the test.
  g_pGlobal = &options;
  EXPECT_EQ(GetSourceMoziCode(), 2);
  g_pGlobal = nullptr;
}

TEST_F(SourceLoaderTest, EveryLineEndEndsALine) {
  for (const char* end : {"\r\n", "\r", "\n"}) {
    const auto path = dir.Write("a.ksh", std::string("a") + end + "b" + end + end + "c");
    ASSERT_EQ(loader.LoadSource(path, 2), 0);
    EXPECT_EQ(Tokens(), "Ta@1|Tb@2|Tc@4") << end[0];
  }
}

// A failed open returns -1 before anything is replaced. The callback passed as the third argument
// is not run, and the tokens of the last good load remain.
TEST_F(SourceLoaderTest, MissingFileKeepsTheTokens) {
  ASSERT_EQ(loader.LoadSource(dir.Write("a.ksh", "a b"), 2), 0);
  bool reset = false;
  EXPECT_EQ(loader.LoadSource(dir.Path("none.ksh"), 2, [&] { reset = true; }), -1);
  EXPECT_EQ(loader.GetErrorText(), u"ファイルの読み込みに失敗しました。");
  EXPECT_FALSE(reset);
  EXPECT_EQ(Tokens(), "Ta@1|Tb@1");
  // An empty name gives the temporary folder itself, which cannot be read as a file.
  EXPECT_EQ(loader.LoadSource(dir.Path(""), 2), -1);  // a folder
}

// These inputs include a lone or cut-off mark, a lone lead byte, an embedded NUL, an unpaired
// surrogate and invalid UTF-8. Each must still load with 0. An empty file leaves no tokens.
TEST_F(SourceLoaderTest, TruncatedAndCorruptFilesLoadWithoutCrash) {
  const struct {
    std::string bytes;
    int code;
  } cases[] = {{"", 2}, {"\xFF", 0}, {"\xFF\xFE" "a", 0}, {"a\x00b"s, 2}, {"\xEF\xBB", 2},
               {"\x82", 10}, {"\xC3(\xFF\xFE", 2}, {std::string("\x00\xD8", 2), 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(loader.LoadSource(dir.Write("bad.ksh", c.bytes), c.code), 0);
  }
  EXPECT_EQ(loader.LoadSource(dir.Write("bad.ksh", ""), 2), 0);
  EXPECT_EQ(loader.Word().GetTokenCount(), 0);
}

// "lib" is found as lib.ksh beside the source, and "common.txt" is found in prog/macro. A tab may
// separate the directive from the name. Every token of an included file carries the line number of
// the #include line, so x and y are both @2.
TEST_F(SourceLoaderTest, IncludesFromTheSourceFolderAndTheMacroFolder) {
  dir.Write("src/lib.ksh", "x\r\ny");
  dir.Write("prog/macro/common.txt", "z");
  const auto path = dir.Write("src/main.ksh", "a\r\n#include \"lib\"\r\nb\r\n#include\t\"common.txt\r\nc");
  ASSERT_EQ(loader.LoadSource(path, 2), 0) << plat::ToUtf8(loader.GetErrorText());
  EXPECT_EQ(Tokens(), "Ta@1|Tx@2|Ty@2|Tb@3|Tz@4|Tc@5");
  // A word that only starts with "include" is no directive: "#" is a symbol then.
  ASSERT_EQ(loader.LoadSource(dir.Write("src/m2.ksh", "#includes"), 2), 0);
  EXPECT_EQ(Tokens(), "S#@1|Tincludes@1");
}

// The refusals cover a name without quotes, a missing name, an empty name, a climb to a parent
// folder, an absolute path and a backslash. A 31-character name is too long, and a missing file
// has its own message. An include inside an included file is refused as well: nest.ksh itself
// includes lib.
TEST_F(SourceLoaderTest, IncludeErrors) {
  dir.Write("src/nest.ksh", "a\r\n#include \"lib\"");
  dir.Write("src/lib.ksh", "x");
  dir.Write("secret.ksh", "s");
  const struct {
    const char* line;
    const char16_t* message;
  } cases[] = {
      {"#include lib", u"#includeの指定が不正です。"},
      {"#include", u"#includeの指定が不正です。"},
      {"#include \"\"", u"#includeの指定が不正です。"},
      {"#include \"../secret\"", u"#includeの指定が不正です。"},
      {"#include \"/etc/passwd\"", u"#includeの指定が不正です。"},
      {"#include \"sub\\\\x\"", u"#includeの指定が不正です。"},
      {"#include \"missing\"", u"#includeファイルが存在しません。"},
      {"#include \"abcdefghijabcdefghijabcdefghijk\"", u"includeファイルの名前が長すぎます。"},
      {"#include \"nest\"", u"#includeは親ファイルでのみ指定可です。"},
  };
  for (const auto& c : cases) {
    const auto path = dir.Write("src/main.ksh", std::string("a\r\n") + c.line + "\r\nb");
    EXPECT_EQ(loader.LoadSource(path, 2), -1) << c.line;
    EXPECT_EQ(loader.GetErrorText(), c.message) << c.line;
  }
  // Exactly 30 characters is a name that is looked up.
  dir.Write("src/abcdefghijabcdefghijabcdefghij.ksh", "q");
  ASSERT_EQ(loader.LoadSource(dir.Write("src/main.ksh", "#include \"abcdefghijabcdefghijabcdefghij\""), 2), 0);
  EXPECT_EQ(Tokens(), "Tq@1");
}

// MatchDirective gives a non-null result only when "#" is at the very start and the directive word
// follows it directly. The word must end the text or be followed by whitespace, so leading blanks,
// a space after "#" or extra letters give nullptr.
TEST_F(SourceLoaderTest, MatchDirective) {
  EXPECT_NE(MacroSourceLoader::MatchDirective(u"#include", u"include"), nullptr);
  EXPECT_NE(MacroSourceLoader::MatchDirective(u"#include\t\"a\"", u"include"), nullptr);
  EXPECT_EQ(MacroSourceLoader::MatchDirective(u" #include \"a\"", u"include"), nullptr);
  EXPECT_EQ(MacroSourceLoader::MatchDirective(u"# include", u"include"), nullptr);
  EXPECT_EQ(MacroSourceLoader::MatchDirective(u"#includex", u"include"), nullptr);
}

}  // namespace
