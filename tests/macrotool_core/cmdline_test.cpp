// The command-line compile in process: argument checks, the description readers, the log bytes
// and the compile steps against a temporary program folder.
#include <gtest/gtest.h>

#include "macrotool/core/cmdline.h"
#include "macrotool/core/compile.h"
#include "macrocommon/macro_file_format.h"
#include "temp_dir.h"

#include <cstring>

using kavmacro::TfrmOpen;

namespace {

std::u16string Repeat(char16_t c, size_t n) { return std::u16string(n, c); }

TEST(CmdLineArgs, LengthsNamesAndModes) {
  struct Case {
    std::vector<std::u16string> args;
    int rc;
    const char* message;
    int mode;
    std::u16string name;
  };
  const std::u16string p = u"a.kms";
  const Case cases[] = {
      {{Repeat(u'p', 256)}, 0, "", 0, u"KavEDSheetMacro00001"},
      {{Repeat(u'p', 257)}, -1, "パスが長すぎます。", 0, u""},
      {{p, Repeat(u'n', 15)}, 0, "", 1, Repeat(u'n', 15)},
      {{p, Repeat(u'n', 16)}, -1, "マクロ名が長すぎます。", 0, u""},
      {{p, u"m", Repeat(u'o', 10)}, 0, "", 1, u"m"},
      {{p, u"m", Repeat(u'o', 11)}, -1, "パラメータが長すぎます。", 0, u""},
      {{Repeat(u'p', 257), Repeat(u'n', 16)}, -1, "パスが長すぎます。", 0, u""},  // the first refusal wins
      {{p, u"m", u"-R"}, 0, "", 2, u"m"},
      {{p, u"m", u"-r"}, 0, "", 1, u"m"},
      {{p, u"m", u"-S"}, 0, "", 0, u"m"},  // a name compiled as the unnamed source is
      {{p, u"m", u"-s"}, 0, "", 1, u"m"},
      {{p, u"m"}, 0, "", 1, u"m"},
      // The name becomes a file under "build": it must stay a plain name there.
      {{p, u""}, -1, "マクロ名が正しくありません。", 0, u""},
      {{p, u"../evil"}, -1, "マクロ名が正しくありません。", 0, u""},
      {{p, u"a/b"}, -1, "マクロ名が正しくありません。", 0, u""},
      {{p, u"a\\b"}, -1, "マクロ名が正しくありません。", 0, u""},
      {{p, u".."}, -1, "マクロ名が正しくありません。", 0, u""},
      {{p, u"a\tb"}, -1, "マクロ名が正しくありません。", 0, u""},
      {{p, u"マクロ.v1"}, 0, "", 1, u"マクロ.v1"},
  };
  for (const Case& c : cases) {
    std::u16string name, message;
    int mode = -1;
    int rc = TfrmOpen::CheckArgs(c.args, name, mode, message);
    SCOPED_TRACE(plat::ToUtf8(c.args.back()));
    EXPECT_EQ(rc, c.rc);
    EXPECT_EQ(plat::ToUtf8(message), c.message);
    if (rc == 0) {
      EXPECT_EQ(mode, c.mode);
      EXPECT_EQ(name, c.name);
    }
  }
  EXPECT_EQ(kavmacro::ChooseStartBranch(0), kavmacro::StartBranch::RegistrationSingle);
  EXPECT_EQ(kavmacro::ChooseStartBranch(3), kavmacro::StartBranch::Compile);
  EXPECT_EQ(kavmacro::ChooseStartBranch(4), kavmacro::StartBranch::Registration);
}

class CmdLine : public ::testing::Test {
 protected:
  void SetUp() override { plat::SetProgramFolderForTests(dir.Path("prog/")); }
  void TearDown() override { plat::SetProgramFolderForTests(u""); }
  std::string Setumei(const std::string& cp932Source) {
    TfrmOpen form;
    return plat::ToUtf8(form.ReadSetumeiFromSource(dir.Write("s.kms", cp932Source)));
  }
  TempDir dir;
};

TEST_F(CmdLine, DescriptionFromTheSourceBlock) {
  std::string line80(80, 'x'), line81(81, 'y');
  struct Case {
    std::string source;
    std::string expected;
  };
  std::string sixteen = "//<処理説明>\r\n", sixteenText;
  for (int i = 0; i < 17; ++i) {
    sixteen += "// l" + std::to_string(i) + "\r\n";
    if (i < 16) sixteenText += (i ? "\r\n" : "") + std::string("l") + std::to_string(i);
  }
  std::string big = "//<処理説明>\r\n", bigText;
  for (int i = 0; i < 6; ++i) {  // 5 x 80 + 4 x 2 = 408 would pass 400: the fifth line stops it
    big += "//" + line80 + "\r\n";
    if (i < 4) bigText += (i ? "\r\n" : "") + line80;
  }
  const Case cases[] = {
      {"//  <処理説明>\r\n// one\r\n//two\r\nint a;\r\n", "one\r\ntwo"},
      {"// skipped\r\n//<処理説明>\r\n// one\r\n", "one"},
      {"int a;\r\n//<処理説明>\r\n// one\r\n", ""},               // first line is not a comment
      {"//<処理説明> \r\n// one\r\n", ""},                        // a space after the header
      {"//<処理説明>\r\n// one\r\n//\r\n// three\r\n", "one"},   // an empty text ends the block
      {"//<処理説明>\r\n//" + line80 + "\r\n//" + line81 + "\r\n// z\r\n", line80},
      {sixteen, sixteenText},
      {big, bigText},
      // A TAB would make a description the loader refuses.
      {"//<処理説明>\r\n// a\tb\r\n", "a b"},
      {"//<処理説明>\n// a\n", "a"},  // sources written on Linux end their lines with LF alone
  };
  for (const Case& c : cases) EXPECT_EQ(Setumei(Cp932(c.source)), c.expected) << c.source;
  TfrmOpen form;
  EXPECT_EQ(form.ReadSetumeiFromSource(dir.Path("missing.kms")), u"");
}

TEST_F(CmdLine, DescriptionFromAnExistingFileAndItsCorruptions) {
  TfrmOpen form;
  EXPECT_EQ(form.ReadSetumeiFromMacro(u"none"), u"");
  // Write a real file through a compile, then cut it and damage its magic.
  dir.Write("prog/build/.keep", "");
  CMyCompile c;
  c.SetSetumei(u"line1\r\nline2");
  ASSERT_EQ(c.SaveMacroFile(dir.Path("prog/build/m.kmc")), 0);
  EXPECT_EQ(form.ReadSetumeiFromMacro(u"m"), u"line1\r\nline2");
  std::string bytes;
  ASSERT_TRUE(plat::ReadWholeFile(dir.Path("prog/build/m.kmc"), bytes));
  for (size_t cut : {size_t(0), size_t(11), size_t(12 + 8 + 56 - 1), size_t(12 + 8 + 56 + 8 + 4)}) {
    dir.Write("prog/build/m.kmc", bytes.substr(0, cut));
    EXPECT_EQ(form.ReadSetumeiFromMacro(u"m"), u"") << cut;
  }
  std::string bad = bytes;
  bad[0] = 'X';
  dir.Write("prog/build/m.kmc", bad);
  EXPECT_EQ(form.ReadSetumeiFromMacro(u"m"), u"");
}

TEST_F(CmdLine, LogIsAnsiWithCrLfAfterEveryLine) {
  ASSERT_EQ(TfrmOpen::SaveLog(dir.Path("log.txt"), {u"ファイル読込開始・・・", u"x"}), 0);
  std::string bytes;
  ASSERT_TRUE(plat::ReadWholeFile(dir.Path("log.txt"), bytes));
  EXPECT_EQ(bytes, Cp932("ファイル読込開始・・・") + "\r\nx\r\n");
  EXPECT_NE(TfrmOpen::SaveLog(dir.Path("nofolder/log.txt"), {u"x"}), 0);
}

std::vector<std::string> Lines(const TfrmOpen& form) {
  std::vector<std::string> out;
  // The first and last lines are the start and end times.
  for (size_t i = 1; i + 1 < form.Console().size(); ++i) out.push_back(plat::ToUtf8(form.Console()[i]));
  return out;
}

TEST_F(CmdLine, CompileStepsAndTheirFailures) {
  dir.Write("prog/.keep", "");
  std::u16string good = dir.Write("good.kms", Cp932("//<処理説明>\r\n// 説明\r\nint a;\r\na = 1;\r\n"));
  std::u16string bad = dir.Write("bad.kms", Cp932("int a;\r\nins_row(0);\r\nins_row(-1);\r\n"));
  std::u16string broken = dir.Write("broken.kms", "int a\r\n");
  // A statement word as a value fails with a positive code and no text: still a failure.
  std::u16string positive = dir.Write("positive.kms", "int a;\r\na = if;\r\n");
  std::u16string kmc = dir.Path("prog/build/m.kmc");

  TfrmOpen form;
  ASSERT_EQ(form.FormShow({good, u"m"}), 0);
  EXPECT_EQ(Lines(form), (std::vector<std::string>{"ファイル読込開始・・・", "ファイル読込正常終了", "コンパイルに成功しました。"}));
  EXPECT_EQ(form.GetSetumei(), u"説明");
  EXPECT_FALSE(form.LogSaveFailed());
  std::string written, log;
  ASSERT_TRUE(plat::ReadWholeFile(kmc, written));
  ASSERT_GE(written.size(), 12u + 8 + 56);
  MacroCompileInfo info;
  std::memcpy(&info, written.data() + 20, sizeof info);
  EXPECT_EQ(info.errorFlag, 0);
  EXPECT_EQ(info.flags, 2);  // description taken from the source
  ASSERT_TRUE(plat::ReadWholeFile(dir.Path("prog/build/KavMacroCMP.log"), log));
  EXPECT_NE(log.find(Cp932("コンパイルに成功しました。\r\n")), std::string::npos);

  // Failures leave the compiled file of the last good compile as it was.
  struct Failure {
    std::vector<std::u16string> args;
    std::vector<std::string> lines;
  };
  const Failure failures[] = {
      {{bad, u"m"},
       {"ファイル読込開始・・・", "ファイル読込正常終了", "   2行目:範囲外の値が指定されています。",
        "   3行目:範囲外の値が指定されています。", "コンパイルに失敗しました。"}},
      {{broken, u"m", u"-R"}, {"ファイル読込開始・・・", "ファイル読込正常終了", "1行目:終端文字を指定してください。(-1044)"}},
      {{positive, u"m"}, {"ファイル読込開始・・・", "ファイル読込正常終了", "2行目:システムエラー(9031)"}},
      {{dir.Path("missing.kms"), u"m"}, {"ファイルが存在しません。"}},
      {{dir.Path("prog"), u"m"}, {"ファイルが正しくありません。"}},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(plat::ToUtf8(f.args[0]));
    EXPECT_EQ(form.FormShow(f.args), 9);
    EXPECT_TRUE(form.Failed());
    EXPECT_EQ(Lines(form), f.lines);
    std::string now;
    ASSERT_TRUE(plat::ReadWholeFile(kmc, now));
    EXPECT_EQ(now, written);
  }

  // One argument: the default name, no description, header flag 1.
  ASSERT_EQ(form.FormShow({good}), 0);
  std::string single;
  ASSERT_TRUE(plat::ReadWholeFile(dir.Path("prog/build/KavEDSheetMacro00001.kmc"), single));
  std::memcpy(&info, single.data() + 20, sizeof info);
  EXPECT_EQ(info.flags, 1);
  // "-R" keeps the description of the file it replaces.
  ASSERT_EQ(form.FormShow({good, u"m", u"-R"}), 0) << plat::ToUtf8(form.GetErrText());
  EXPECT_EQ(form.GetSetumei(), u"説明");
}

TEST_F(CmdLine, RefusedArgumentWritesNoLog) {
  dir.Write("prog/build/.keep", "");
  TfrmOpen form;
  EXPECT_EQ(form.FormShow({Repeat(u'p', 257)}), 9);
  EXPECT_TRUE(form.ArgRefused());
  EXPECT_EQ(form.Console(), std::vector<std::u16string>{u"パスが長すぎます。"});
  EXPECT_FALSE(plat::FileExists(dir.Path("prog/build/KavMacroCMP.log")));
}

}  // namespace
