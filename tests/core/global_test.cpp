/*
 * Tests the rest of CMyGlobal's state: the five-slot recent-file history, option setters that
 * reject out-of-range input, number formatting, and the macro list names with their menu
 * positions. It also covers the macro keyword and user-key macro list files read from the program
 * folder, and the find and replace condition with its warning prompts. GlobalFiles redirects the
 * program folder to a fresh temporary folder and recomputes the paths, so the list files are
 * written and read there. The prompt tests install a ScriptedPrompt, which records requests
 * instead of showing them.
 */
#include "core/global.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/line.h"
#include "core/paths.h"
#include "file_test_util.h"
#include "platform/base/prompt.h"

namespace {

// Null becomes "<null>" so a null result can be told apart from an empty string.
std::u16string S(const char16_t* s) { return s ? std::u16string(s) : u"<null>"; }

TEST(GlobalHistory, RecentFileOrder) {
  CMyGlobal g;
  for (const char16_t* p : {u"/a/1.kav", u"/a/2.kav", u"/a/3.kav", u"/a/4.kav", u"/a/5.kav"})
    g.AddHistoryPath(p);
  // Now 5 4 3 2 1; entry 3 is /a/2.kav. Adding it in other case moves it to the front.
  g.AddHistoryPath(u"/A/2.KAV");
  // The lookup ignores case and the new spelling replaces the old. Only the entries above the old
  // slot shift, giving 2 5 4 3 1.
  EXPECT_EQ(S(g.GetHistoryPath(0)), u"/A/2.KAV");
  EXPECT_EQ(S(g.GetHistoryPath(1)), u"/a/5.kav");
  EXPECT_EQ(S(g.GetHistoryPath(3)), u"/a/3.kav");
  EXPECT_EQ(S(g.GetHistoryPath(4)), u"/a/1.kav");  // untouched
  g.AddHistoryPath(u"/a/6.kav");                   // a new path drops the oldest
  EXPECT_EQ(S(g.GetHistoryPath(0)), u"/a/6.kav");
  EXPECT_EQ(S(g.GetHistoryPath(4)), u"/a/3.kav");
  // An empty path and a 260-unit path are both refused and leave the list unchanged.
  g.AddHistoryPath(u"");
  g.AddHistoryPath(std::u16string(260, u'x').c_str());
  EXPECT_EQ(S(g.GetHistoryPath(0)), u"/a/6.kav");
  // Indexes outside 0 to 4 give an empty string, not null.
  EXPECT_EQ(S(g.GetHistoryPath(5)), u"");
  EXPECT_EQ(S(g.GetHistoryPath(-1)), u"");
}

TEST(GlobalHistory, FillsEmptySlotsFirst) {
  CMyGlobal g;
  g.AddHistoryPath(u"/x.kav");
  g.AddHistoryPath(u"/y.kav");
  // New paths go to the front, and unused slots read as empty.
  EXPECT_EQ(S(g.GetHistoryPath(0)), u"/y.kav");
  EXPECT_EQ(S(g.GetHistoryPath(1)), u"/x.kav");
  EXPECT_EQ(S(g.GetHistoryPath(2)), u"");
}

TEST(GlobalOptions, ExportExtension) {
  struct Row {
    const char16_t* in;
    const char16_t* out;
  } rows[] = {{u"csv", u".csv"}, {u".csv", u".csv"}, {u"abcdefg", u".abcd"},
              {u".abcdefg", u".abcd"}, {u".", u""}, {u"", u""}, {nullptr, u""}};
  // At most four characters follow the dot, which is added when missing: "abcdefg" gives ".abcd".
  for (const auto& r : rows) {
    CMyGlobal g;
    // An old value is set first so the rows for ".", "" and null show that they clear it.
    g.SetExportExtension(u".old");
    g.SetExportExtension(r.in);
    EXPECT_EQ(S(g.GetExportExtension()), r.out) << (&r - rows);
  }
}

TEST(GlobalOptions, FormatNumber) {
  struct Row {
    int digits;
    double value;
    const char16_t* text;
  } rows[] = {
      {3, 1.5, u"1.5"},       {3, 2, u"2"},           {3, 1.2345, u"1.235"},
      {3, -0.25, u"-0.25"},   {0, 2.5, u"3"},         {0, 10, u"10"},
      {5, 0.1, u"0.1"},       {3, 100, u"100"},       {3, 1e20, u"1.00000000000000E+20"},
      {3, -0.0001, u"0"},     {2, 123456789012.345, u"123456789012.35"},
      {2, 0.006, u"0.01"},     {2, 0.004, u"0"},       {3, 9.9996, u"10"},
      {1, 0.05, u"0.1"},       {3, 0, u"0"},           {3, 999999999999999.0, u"999999999999999"},
      {2, 1234567890123.4567, u"1234567890123.46"},
  };
  // Values are rounded to the digit count, with halves rounding up (2.5 with 0 digits gives "3").
  // Trailing zeros and a bare point are dropped, and a result that rounds to zero loses its sign
  // (-0.0001 gives "0"). 1e20 switches to exponent form, while 999999999999999 stays plain.
  for (const auto& r : rows) {
    CMyGlobal g;
    g.SetDblFormDigits(r.digits);
    EXPECT_EQ(S(g.FormatNumber(r.value)), r.text) << r.digits << " " << r.value;
  }
}

TEST(GlobalOptions, SettersWithChecks) {
  CMyGlobal g;
  // A 33-unit font name is refused, leaving the default name and height 12; a 32-unit name is
  // accepted.
  g.SetDefaultFont(std::u16string(33, u'f').c_str(), 10, 400);
  EXPECT_FALSE(g.HasDefaultFont());
  EXPECT_EQ(S(g.GetDefaultFontName()), u"ＭＳ ゴシック");
  EXPECT_EQ(g.GetDefaultFontHeight(), 12);
  g.SetDefaultFont(std::u16string(32, u'f').c_str(), 10, 400);
  EXPECT_TRUE(g.HasDefaultFont());
  EXPECT_EQ(g.GetDefaultFontHeight(), 10);

  // Shifted key 1 starts at -1 and plain key 10 reads 0. Plain key 3 takes 7 while shifted key 3
  // reads 0, so the two tables are kept apart.
  EXPECT_EQ(g.GetUserKey(1, true), -1);
  EXPECT_EQ(g.GetUserKey(10, false), 0);
  g.SetUserKey(10, 5, false);
  g.SetUserKey(3, 7, false);
  EXPECT_EQ(g.GetUserKey(3, false), 7);
  EXPECT_EQ(g.GetUserKey(3, true), 0);

  // Pen width 4 is refused for slot 0, which keeps 2. Slot 6 lies past the six pen colours and
  // reads 0.
  g.SetObjPenWidth(0, 4);
  EXPECT_EQ(g.GetObjPenWidth(0), 2);
  g.SetObjPenColor(6, 1);
  EXPECT_EQ(g.GetObjPenColor(6), 0u);
  EXPECT_EQ(g.GetObjSelBackColor(15), 0xFFFFFFu);
  EXPECT_EQ(g.GetObjSelPenColor(-1), 0u);
  // Default selection colours are indexed like their keys: 0x5B2E00 is 5975552, the default of
  // OPT-OBJSEL_PEN2CR02.
  EXPECT_EQ(g.GetObjSelPen2ColorDefault(2), 0x5B2E00u);
  // Slot 15 lies past the fourteen selection slots, so the set is dropped and slot 14 keeps its
  // default of 0.
  g.SetObjSelPenColor(15, 5);
  EXPECT_EQ(g.GetObjSelPenColor(14), 0u);

  // Sixteen units exceed the macro name limit of 15, and the name stays empty.
  g.SetStMacroName(std::u16string(16, u'm').c_str());
  EXPECT_EQ(S(g.GetStMacroName()), u"");
  g.SetFormBookNo(4, 2);
  EXPECT_EQ(g.GetFormBookNo(4), 2);
  // Slot 4 takes book 2, while slot 5 and the never-set slot 0 read -1.
  EXPECT_EQ(g.GetFormBookNo(5), -1);
  EXPECT_EQ(g.GetFormBookNo(0), -1);
  g.SetFormRect(0, 1, 2, 3, 4);
  g.SetWinMax(0, true);
  g.SetFormRect(0, 1, 2, 3, 4);
  EXPECT_FALSE(g.GetWinMax(0));  // a stored rectangle clears the maximized flag
}

TEST(GlobalMacro, RunListsAndMenuPositions) {
  CMyGlobal g;
  // There are ten run lists; index 10 has no file name.
  EXPECT_EQ(S(g.GetMacroListFileName(0)), u"McListMenu.dat");
  EXPECT_EQ(S(g.GetMacroListFileName(9)), u"McListPaste.dat");
  EXPECT_EQ(S(g.GetMacroListFileName(10)), u"");
  const int positions[] = {5, 6, 7, 0, 1, 2, 3, 4, 8, 9};
  // List 3 sits at menu position 0 and lists 0 to 2 at positions 5 to 7, while lists 8 and 9 keep
  // their own places.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(CMyGlobal::MacroListMenuIndex(i), positions[i]);
  EXPECT_EQ(CMyGlobal::MacroListMenuIndex(10), -1);
  EXPECT_EQ(CMyGlobal::MacroListMenuIndex(-1), -1);
}

class GlobalFiles : public testing::Test {
 protected:
  void SetUp() override {
    dir = filetest::MakeTempDir();
    plat::SetProgramFolderForTests(dir);
    InitAppPath(AppKind::KavEd);
  }
  void TearDown() override {
    plat::SetProgramFolderForTests(u"");
    InitAppPath(AppKind::KavEd);
  }
  void WriteList(const char16_t* name, const std::u16string& text) {
    filetest::WriteBytes(dir + name, filetest::Utf16Bytes(text));
  }
  std::u16string dir;
};

TEST_F(GlobalFiles, MacroKeywords) {
  // Line 0 set, 1 empty, 2 a blank (an empty keyword), 3 empty; 4.. missing.
  WriteList(u"McKeyword.dat", u"表:\r\n\r\n \r\n\r\n");
  CMyGlobal g;
  // A line holding only a blank yields an empty keyword, while a truly empty line keeps the
  // built-in one.
  EXPECT_EQ(S(g.GetMacroKeyword(0, 0)), u"表:");
  EXPECT_EQ(S(g.GetMacroKeyword(1, 0)), u"列:");
  EXPECT_EQ(S(g.GetMacroKeyword(2, 0)), u"");
  EXPECT_EQ(S(g.GetMacroKeyword(3, 0)), u"SET:");
  EXPECT_EQ(S(g.GetMacroKeyword(4, 0)), u"COPY:");
  EXPECT_EQ(S(g.GetMacroKeyword(7, 0)), u"#RET#");
  EXPECT_EQ(S(g.GetMacroKeyword(8, 0)), u"");
  EXPECT_EQ(S(g.GetMacroKeyword(-1, 0)), u"");
  // Keywords 5 and 6 come from the book path, so they stay empty until SetBookPathRef is called; 6
  // is the path's last component.
  EXPECT_EQ(S(g.GetMacroKeyword(5, 0)), u"");
  const std::u16string book = u"/data/books/売上.kav";
  g.SetBookPathRef(book.c_str());
  EXPECT_EQ(S(g.GetMacroKeyword(5, 0)), book);
  EXPECT_EQ(S(g.GetMacroKeyword(6, 0)), u"売上.kav");
  // The built-ins stay in memory: the file is not rewritten.
  EXPECT_EQ(filetest::ReadBytes(dir + u"McKeyword.dat"),
            filetest::Utf16Bytes(u"表:\r\n\r\n \r\n\r\n"));
  // A reload reads the changed file.
  WriteList(u"McKeyword.dat", u"A\r\nB\r\n");
  // A second argument of 0 keeps the list already read, while 1 reads the file again.
  EXPECT_EQ(S(g.GetMacroKeyword(1, 0)), u"列:");
  EXPECT_EQ(S(g.GetMacroKeyword(1, 1)), u"B");
}

TEST_F(GlobalFiles, MissingOrBrokenKeywordFile) {
  CMyGlobal g;
  EXPECT_EQ(S(g.GetMacroKeyword(3, 0)), u"SET:");
  std::string odd = filetest::Utf16Bytes(u"X\r\n");
  // An odd byte count must not break loading, and keyword 1 keeps its built-in value.
  odd.pop_back();  // an odd byte count
  filetest::WriteBytes(dir + u"McKeyword.dat", odd);
  CMyGlobal h;
  EXPECT_EQ(S(h.GetMacroKeyword(1, 0)), u"列:");
}

TEST_F(GlobalFiles, UserKeyMacros) {
  WriteList(u"UserKeyMcList.dat", u"alpha\r\nbeta\r\n");
  CMyGlobal g;
  // Null or empty names give -1.
  EXPECT_EQ(g.RegisterUserKeyMacro(nullptr, nullptr), -1);
  EXPECT_EQ(g.RegisterUserKeyMacro(u"", nullptr), -1);
  EXPECT_EQ(g.RegisterUserKeyMacro(u"BETA", nullptr), 1001);  // listed: nothing written
  EXPECT_EQ(filetest::ReadBytes(dir + u"UserKeyMcList.dat"),
            filetest::Utf16Bytes(u"alpha\r\nbeta\r\n"));
  // An unlisted name is appended and takes the next id.
  EXPECT_EQ(g.RegisterUserKeyMacro(u"gamma", nullptr), 1002);
  EXPECT_EQ(S(g.GetUserKeyMacroName(1002)), u"gamma");
  EXPECT_EQ(S(g.GetUserKeyMacroName(1003)), u"");
  EXPECT_EQ(S(g.GetUserKeyMacroName(5)), u"");
  // With a second name, the entry found by the first is renamed and keeps its id; renaming an
  // unlisted name gives -1.
  EXPECT_EQ(g.RegisterUserKeyMacro(u"Alpha", u"delta"), 1000);
  EXPECT_EQ(g.RegisterUserKeyMacro(u"nothing", u"x"), -1);
  CMyLine saved(1024);
  // The file now has three lines: the renamed entry, beta, and the appended gamma.
  ASSERT_EQ(saved.LoadFromFile(dir + u"UserKeyMcList.dat"), 3);
  EXPECT_EQ(S(saved.GetString(0)), u"delta");
  EXPECT_EQ(S(saved.GetString(2)), u"gamma");
}

// The keys of the options keep the ids, so a list that cannot be written is said, for a new name
// and for a rename alike; a name already listed writes nothing and says nothing.
TEST_F(GlobalFiles, UserKeyListThatCannotBeWrittenIsReported) {
  WriteList(u"UserKeyMcList.dat", u"alpha\r\n");
  CMyGlobal g;
  ASSERT_EQ(S(g.GetUserKeyMacroName(1000)), u"alpha");  // the list is read before its file goes
  std::filesystem::remove(plat::ToUtf8(dir + u"UserKeyMcList.dat"));
  // A folder in the file's place makes every write of the list fail.
  std::filesystem::create_directory(plat::ToUtf8(dir + u"UserKeyMcList.dat"));  // no file can replace it
  plat::ScriptedPrompt prompt;
  // A listed name needs no write, so no prompt appears.
  EXPECT_EQ(g.RegisterUserKeyMacro(u"ALPHA", nullptr), 1000);
  EXPECT_TRUE(prompt.Requests().empty());
  // The new name and the rename each still return their id, but each reports the failed write
  // once.
  EXPECT_EQ(g.RegisterUserKeyMacro(u"beta", nullptr), 1001);
  EXPECT_EQ(g.RegisterUserKeyMacro(u"beta", u"gamma"), 1001);
  ASSERT_EQ(prompt.Requests().size(), 2u);
  for (const plat::PromptRequest& r : prompt.Requests()) EXPECT_EQ(r.text, u"書き込みに失敗しました。");
}

TEST(GlobalFind, ConditionAndMessages) {
  plat::ScriptedPrompt prompt;
  CMyGlobal g;
  // These are the defaults before any condition is set.
  EXPECT_EQ(g.GetMatchKind(), 3);
  EXPECT_EQ(g.GetReplaceConfirmMode(), 1);
  EXPECT_EQ(g.GetFindScope(), 1);
  EXPECT_EQ(g.GetFindMarkColor(), 0x00F2FFu);
  g.SetSpecialKind(kFindFuzzy);
  // Setting a condition clears the special kind set just before it; with these arguments, replace
  // confirmation turns off and negation turns on.
  ASSERT_EQ(g.SetFindCondition(u"abc", 8, 1, 1, 0), 0);
  EXPECT_EQ(S(g.GetFindText()), u"abc");
  EXPECT_EQ(g.GetSpecialKind(), 0);
  EXPECT_EQ(g.GetReplaceConfirmMode(), 0);
  EXPECT_FALSE(g.IsReplaceConfirm());
  EXPECT_EQ(g.IsFindNegate(), 1);
  g.SetFindCondition(u"def", 3, 0, 0, 2);  // not a replace: the mode stays
  EXPECT_EQ(g.GetReplaceConfirmMode(), 0);
  EXPECT_TRUE(prompt.Requests().empty());

  std::u16string fifty(50, u'x'), fiftyOne(51, u'x');
  // Find text is limited to 50 units. Fifty-one units are refused with a warning, and the previous
  // text and match kind stay.
  EXPECT_EQ(g.SetFindCondition(fifty.c_str(), 3, 0, 0, 0), 0);
  EXPECT_EQ(g.SetFindCondition(fiftyOne.c_str(), 5, 0, 0, 0), -1);
  EXPECT_EQ(S(g.GetFindText()), fifty);
  EXPECT_EQ(g.GetMatchKind(), 3);
  ASSERT_EQ(prompt.Requests().size(), 1u);
  EXPECT_EQ(prompt.Requests()[0].text, u"検索文字が長すぎます。");
  EXPECT_EQ(prompt.Requests()[0].caption, u"注意");
  EXPECT_EQ(prompt.Requests()[0].icon, plat::PromptIcon::Warning);
  // Replace text has the same limit and its own message.
  EXPECT_EQ(g.SetReplaceText(fiftyOne.c_str()), -1);
  EXPECT_EQ(prompt.Requests().back().text, u"置換文字が長すぎます。");
  EXPECT_EQ(g.SetReplaceText(u"r"), 0);
  EXPECT_EQ(S(g.GetReplaceText()), u"r");

  // Mark 0 leaves the colour unchanged, while mark 1 stores the given colour.
  g.SetFindMark(0, 0x123);
  EXPECT_EQ(g.GetFindMarkColor(), 0x00F2FFu);
  g.SetFindMark(1, 0x123);
  EXPECT_EQ(g.GetFindMarkColor(), 0x123u);
  // Thirty ignore characters are refused here and the default "-" stays, unlike CompilePattern,
  // which empties the list.
  g.SetFindIgnoreChars(std::u16string(30, u'#').c_str());
  EXPECT_EQ(S(g.GetFindIgnoreChars()), u"-");
}

}  // namespace
