/*
 * Checks how CMyGlobal loads and saves its options file. LoadIni reads KavEd.ini, preferring a
 * per-user copy under the XDG config folder when one exists, checks each value and falls back to
 * defaults. SaveIni writes every key in a fixed order as UTF-16 with a byte-order mark and CR LF
 * line ends. The fixture points the program folder and XDG_CONFIG_HOME at a fresh temporary folder
 * before InitAppPath, so the computed paths land there, and restores both afterwards. Tests build
 * files from kDefaultLines through With and WriteIni, and read saved files back with ReadLines to
 * compare them line by line.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/global.h"
#include "core/paths.h"
#include "file_test_util.h"
#include "platform/base/files.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace {

// The default "KavEd.ini", line by line; the installation id is random and stands as <id>.
const std::vector<std::u16string> kDefaultLines = {
      u"FORM0-WINWAKUMAX\tF",
      u"FORM0-LEFT\t0",
      u"FORM0-TOP\t0",
      u"FORM0-WIDTH\t0",
      u"FORM0-HEIGHT\t0",
      u"FORM1-WINWAKUMAX\tF",
      u"FORM1-LEFT\t0",
      u"FORM1-TOP\t0",
      u"FORM1-WIDTH\t0",
      u"FORM1-HEIGHT\t0",
      u"FORM2-WINWAKUMAX\tF",
      u"FORM2-LEFT\t0",
      u"FORM2-TOP\t0",
      u"FORM2-WIDTH\t0",
      u"FORM2-HEIGHT\t0",
      u"KAVID\t<id>",
      u"EXP_INIKIND\t1",
      u"EXP_DEFKAKU\t.txt",
      u"FIND_SPEBUF2\t-",
      u"OPT-TOOL_VIEW\tT",
      u"OPT-RETDIR\tF",
      u"OPT-UNDO_SIZE\t1000000",
      u"OPT-IMPEXP_MOZICODE\t10",
      u"OPT-EXP_MOZICODE\t10",
      u"OPT-IMP_MOZICODE\t-1",
      u"OPT-EXP_BOM\t1",
      u"OPT-EXP_RETKIND\t0",
      u"OPT-XML_YRITU\t75",
      u"OPT-XML_XRITU\t75",
      u"OPT-PRN_SCRFIT\tT",
      u"OPT-PRN_MARGIN_LINE\tT",
      u"OPT-CAL_ON\t-1",
      u"OPT-DBLFM_DIG\t3",
      u"OPT-FLOAT_SYOSU\t1",
      u"OPT-GRID_SIZE\t4",
      u"OPT-FCMK_ON\t1",
      u"OPT-SELCURCR_KIND\t0",
      u"OPT-CELL_RET_VIEW\tT",
      u"OPT-CP_DBL_RET_ONLY\tT",
      u"OPT-TAB_RET_WAR\tT",
      u"OPT-TAB_DBL_WAR\tT",
      u"OPT-FL_DBL_RET_ONLY\tT",
      u"OPT-BFL_ON\tT",
      u"OPT-BFL_MAX\t100",
      u"OPT-BFL_ONE_MAX\t3",
      u"OPT-DEFFONT\t",
      u"OPT-DEFFONT_H\t0",
      u"OPT-DEFFONT_W\t0",
      u"OPT-FITMARGIN_W\t16",
      u"OPT-FITMARGIN_H\t0",
      u"OPT-MAC_LOOP_MAX\t100000",
      u"OPT-MAC_CTL\t",
      u"REPLACE_CHK\t1",
      u"OPT-USER_KEY0\t0",
      u"OPT-USER_KEY1\t0",
      u"OPT-USER_KEY2\t0",
      u"OPT-USER_KEY3\t0",
      u"OPT-USER_KEY4\t0",
      u"OPT-USER_KEY5\t0",
      u"OPT-USER_KEY6\t0",
      u"OPT-USER_KEY7\t0",
      u"OPT-USER_KEY8\t0",
      u"OPT-USER_KEY9\t0",
      u"OPT-USER_SKEY0\t0",
      u"OPT-USER_SKEY1\t0",
      u"OPT-USER_SKEY2\t0",
      u"OPT-USER_SKEY3\t0",
      u"OPT-USER_SKEY4\t0",
      u"OPT-USER_SKEY5\t0",
      u"OPT-USER_SKEY6\t0",
      u"OPT-USER_SKEY7\t0",
      u"OPT-USER_SKEY8\t0",
      u"OPT-USER_SKEY9\t0",
      u"OPT-PRINT_KIND\t0",
      u"OPT-FIND_CURSOR\t1",
      u"OPT-FIND_KINDSEL\t0",
      u"OPT-OBJINI_PENCR1\t8142848",
      u"OPT-OBJINI_PENCR2\t8142848",
      u"OPT-OBJINI_PENCR3\t0",
      u"OPT-OBJINI_PENCR4\t8142848",
      u"OPT-OBJINI_PENCR5\t8142848",
      u"OPT-OBJINI_PENCR6\t255",
      u"OPT-OBJINI_BACKCR1\t16773345",
      u"OPT-OBJINI_BACKCR2\t16777215",
      u"OPT-OBJINI_BACKCR3\t8142848",
      u"OPT-OBJINI_BACKCR4\t16773345",
      u"OPT-OBJINI_BACKCR5\t16773345",
      u"OPT-OBJINI_BACKCR6\t16777215",
      u"OPT-OBJINI_PENKB1\t2",
      u"OPT-OBJINI_PENKB2\t2",
      u"OPT-OBJINI_PENKB3\t2",
      u"OPT-OBJINI_PENKB4\t2",
      u"OPT-OBJINI_PENKB5\t3",
      u"OPT-OBJINI_PENKB6\t2",
      u"OPT-OBJINI_IMGWAKU\t0",
      u"OPT-OBJSEL_BACKCR01\t16773345",
      u"OPT-OBJSEL_PENCR01\t8142848",
      u"OPT-OBJSEL_BACKCR02\t16759698",
      u"OPT-OBJSEL_PENCR02\t8142848",
      u"OPT-OBJSEL_BACKCR03\t15106108",
      u"OPT-OBJSEL_PENCR03\t8142848",
      u"OPT-OBJSEL_BACKCR04\t8142848",
      u"OPT-OBJSEL_PENCR04\t0",
      u"OPT-OBJSEL_BACKCR05\t10942432",
      u"OPT-OBJSEL_PENCR05\t751962",
      u"OPT-OBJSEL_BACKCR06\t1369259",
      u"OPT-OBJSEL_PENCR06\t751962",
      u"OPT-OBJSEL_BACKCR07\t11206655",
      u"OPT-OBJSEL_PENCR07\t43690",
      u"OPT-OBJSEL_BACKCR08\t65021",
      u"OPT-OBJSEL_PENCR08\t34438",
      u"OPT-OBJSEL_BACKCR09\t14415871",
      u"OPT-OBJSEL_PENCR09\t359341",
      u"OPT-OBJSEL_BACKCR10\t7782641",
      u"OPT-OBJSEL_PENCR10\t600953",
      u"OPT-OBJSEL_BACKCR11\t11976442",
      u"OPT-OBJSEL_PENCR11\t2371193",
      u"OPT-OBJSEL_BACKCR12\t5727212",
      u"OPT-OBJSEL_PENCR12\t397397",
      u"OPT-OBJSEL_BACKCR13\t14540253",
      u"OPT-OBJSEL_PENCR13\t0",
      u"OPT-OBJSEL_BACKCR14\t16777215",
      u"OPT-OBJSEL_PENCR14\t0",
      u"OPT-OBJSEL_PEN2CR01\t0",
      u"OPT-OBJSEL_PEN2CR02\t5975552",
      u"OPT-OBJSEL_PEN2CR03\t11228416",
      u"OPT-OBJSEL_PEN2CR04\t16749867",
      u"OPT-OBJSEL_PEN2CR05\t1279015",
      u"OPT-OBJSEL_PEN2CR06\t1885287",
      u"OPT-OBJSEL_PEN2CR07\t2403515",
      u"OPT-OBJSEL_PEN2CR08\t53456",
      u"OPT-OBJSEL_PEN2CR09\t4428540",
      u"OPT-OBJSEL_PEN2CR10\t1786852",
      u"OPT-OBJSEL_PEN2CR11\t1779872",
      u"OPT-OBJSEL_PEN2CR12\t12632256",
      u"OPT-OBJSEL_PEN2CR13\t7171437",
      u"OPT-OBJSEL_PEN2CR14\t4276545",
      u"HIST_PATH_1\t",
      u"HIST_PATH_2\t",
      u"HIST_PATH_3\t",
      u"HIST_PATH_4\t",
      u"HIST_PATH_5\t",
};

class GlobalIni : public testing::Test {
 protected:
  // InitAppPath runs after both redirections so that the paths it computes see the temporary
  // folder.
  void SetUp() override {
    dir = filetest::MakeTempDir();
    plat::SetProgramFolderForTests(dir);
    // Both the old value and whether it existed are kept, so TearDown can restore an empty value
    // and an unset variable differently.
    const char* old = getenv("XDG_CONFIG_HOME");
    m_oldConfig = old ? old : "";
    m_hadConfig = old != nullptr;
    // The per-user options file then lies under dir + "cfg", where UserIniPath expects it.
    setenv("XDG_CONFIG_HOME", plat::ToUtf8(dir + u"cfg").c_str(), 1);
    InitAppPath(AppKind::KavEd);
  }
  void TearDown() override {
    plat::SetProgramFolderForTests(u"");
    if (m_hadConfig) setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    // Recomputing the paths after the restore keeps later tests from seeing this test's temporary
    // folder.
    InitAppPath(AppKind::KavEd);
  }

  std::u16string IniPath() const { return dir + u"KavEd.ini"; }
  std::u16string UserIniPath() const { return dir + u"cfg/quorin/KavED/KavEd.ini"; }

  // Writes an options file of the given lines (with the byte-order mark, CR LF line ends).
  void WriteIni(const std::u16string& path, const std::vector<std::u16string>& lines) {
    // U+FEFF comes first so the loader sees the same byte-order mark that a saved file carries.
    std::u16string text = u"\xFEFF";
    for (const auto& l : lines) text += l + u"\r\n";
    filetest::WriteBytes(path, filetest::Utf16Bytes(text));
  }
  // The default lines with one key's value replaced.
  static std::vector<std::u16string> With(const std::u16string& key, const std::u16string& value) {
    std::vector<std::u16string> lines;
    for (auto l : kDefaultLines) {
      // Matching the key together with its tab keeps a key from hitting longer keys it prefixes,
      // such as OPT-DEFFONT against OPT-DEFFONT_H.
      if (l.compare(0, key.size() + 1, key + u"\t") == 0) l = key + u"\t" + value;
      // The placeholder becomes a fixed id so every written file holds a usable KAVID. A KAVID
      // case has already replaced the line and therefore skips this step.
      if (l == u"KAVID\t<id>") l = u"KAVID\t4711";
      lines.push_back(l);
    }
    return lines;
  }
  // The lines of a written file (without the byte-order mark); "" when it is no UTF-16LE file.
  std::vector<std::u16string> ReadLines(const std::u16string& path) {
    std::string bytes = filetest::ReadBytes(path);
    std::vector<std::u16string> lines;
    // A missing FF FE mark yields no lines, so any comparison with expected lines fails.
    if (bytes.size() < 2 || bytes.compare(0, 2, "\xFF\xFE") != 0) return lines;
    std::u16string text;
    // Bytes are paired low byte first; a trailing odd byte is dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      text.push_back(char16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8)));
    size_t start = 0;
    // Splitting on CR LF leaves start at the end of the text only when the last line also ended
    // with CR LF.
    for (size_t end; (end = text.find(u"\r\n", start)) != std::u16string::npos; start = end + 2)
      lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return lines;
  }

  std::u16string dir;

 private:
  // XDG_CONFIG_HOME as it was before the test.
  std::string m_oldConfig;
  // Whether the variable was set at all before the test.
  bool m_hadConfig = false;
};

TEST_F(GlobalIni, DefaultsWriteTheExactFile) {
  CMyGlobal g;
  g.LoadIni();  // no file: every default, and a fresh installation id
  // A fresh id lies between 1 and 99999999.
  EXPECT_GT(g.GetKavId(), 0);
  EXPECT_LE(g.GetKavId(), 99999999);
  g.SaveIni();
  // The id is the only line that differs between runs, so the expected text takes it from the
  // loaded object.
  std::vector<std::u16string> expected = kDefaultLines;
  for (auto& l : expected) {
    if (l == u"KAVID\t<id>") l = u"KAVID\t" + plat::IntToText(g.GetKavId());
  }
  std::vector<std::u16string> lines = ReadLines(IniPath());
  // The line count is checked first so that a missing or extra key fails clearly before the full
  // comparison.
  ASSERT_EQ(lines.size(), 142u);
  EXPECT_EQ(lines.front(), u"FORM0-WINWAKUMAX\tF");
  EXPECT_EQ(lines.back(), u"HIST_PATH_5\t");
  EXPECT_EQ(lines, expected);
}

// A save that cannot be completed (a full disk) says so and keeps the old options file.
TEST_F(GlobalIni, AFailedSaveIsReportedAndKeepsTheOldFile) {
  CMyGlobal g;
  g.LoadIni();
  ASSERT_EQ(g.SaveIni(), 0);
  std::string before = filetest::ReadBytes(IniPath());
  // Toggling one option makes the new file differ from the old, so unchanged bytes afterwards
  // prove the old file survived.
  g.SetRetDir(!g.GetRetDir());
  // UnderFileSizeLimit runs the save with the file size capped at 2048, too small for the full
  // file, so the write cannot finish. The lambda reports whether SaveIni returned a negative
  // value.
  EXPECT_TRUE(filetest::UnderFileSizeLimit(2048, [&] { return g.SaveIni() < 0; }));
  EXPECT_EQ(filetest::ReadBytes(IniPath()), before);
  // A folder where the file should be cannot be replaced either.
  ASSERT_TRUE(plat::DeleteFile(IniPath()));
  ASSERT_TRUE(plat::MakeFolder(IniPath()));
  EXPECT_LT(g.SaveIni(), 0);
}

TEST_F(GlobalIni, InstallationIdIsKeptOnceSavedAndNotFromTheClock) {
  CMyGlobal a, b;
  a.LoadIni();
  b.LoadIni();
  // Two starts without a file get (almost surely) different ids, both in range.
  EXPECT_NE(a.GetKavId(), b.GetKavId());
  for (const CMyGlobal* g : {&a, &b}) {
    EXPECT_GE(g->GetKavId(), 1);
    EXPECT_LE(g->GetKavId(), 99999999);
  }
  // Once saved, the id is read back rather than drawn anew.
  a.SaveIni();
  CMyGlobal c;
  c.LoadIni();
  EXPECT_EQ(c.GetKavId(), a.GetKavId());
}

// One loading check: the key to set in an otherwise default file, its value, a getter, and the
// value the getter must return.
struct LoadCase {
  std::u16string key, value;
  int (*get)(CMyGlobal&);
  int expected;
};

TEST_F(GlobalIni, EveryCheckOnLoading) {
  // Rejected values either fall back to the default (OPT-BFL_MAX 5 gives 100) or are pulled to the
  // nearest bound (OPT-CAL_ON 2000000 gives 1000000, OPT-MAC_LOOP_MAX 0 gives 1). A row with an
  // accepted value next to each rejected one shows the key is really read.
  const LoadCase cases[] = {
      {u"FORM0-WINWAKUMAX", u"T", [](CMyGlobal& g) { return int(g.GetWinMax(0)); }, 1},
      {u"OPT-BFL_MAX", u"5", [](CMyGlobal& g) { return g.GetBackupListMax(); }, 100},
      {u"OPT-BFL_MAX", u"200", [](CMyGlobal& g) { return g.GetBackupListMax(); }, 200},
      {u"OPT-BFL_ONE_MAX", u"12", [](CMyGlobal& g) { return g.GetBackupOneMax(); }, 3},
      {u"OPT-BFL_ONE_MAX", u"9", [](CMyGlobal& g) { return g.GetBackupOneMax(); }, 9},
      {u"OPT-CAL_ON", u"-5", [](CMyGlobal& g) { return g.GetCalOn(); }, -1},
      {u"OPT-CAL_ON", u"2000000", [](CMyGlobal& g) { return g.GetCalOn(); }, 1000000},
      {u"OPT-CAL_ON", u"0", [](CMyGlobal& g) { return g.GetCalOn(); }, 0},
      {u"OPT-SELCURCR_KIND", u"2", [](CMyGlobal& g) { return g.GetCursorColorKind(); }, 0},
      {u"OPT-SELCURCR_KIND", u"2", [](CMyGlobal& g) { return int(g.GetCursorColor()); }, 0x053239},
      {u"OPT-SELCURCR_KIND", u"1", [](CMyGlobal& g) { return int(g.GetCursorColor()); }, 0x006C96},
      {u"OPT-SELCURCR_KIND", u"9", [](CMyGlobal& g) { return int(g.GetCursorColor()); }, 0xFFFFFF},
      {u"OPT-EXP_MOZICODE", u"1", [](CMyGlobal& g) { return g.GetExpCharCode(); }, 10},
      {u"OPT-EXP_MOZICODE", u"2", [](CMyGlobal& g) { return g.GetExpCharCode(); }, 2},
      {u"OPT-IMP_MOZICODE", u"1", [](CMyGlobal& g) { return g.GetImpCharCode(); }, -1},
      {u"OPT-IMP_MOZICODE", u"0", [](CMyGlobal& g) { return g.GetImpCharCode(); }, 0},
      {u"OPT-DBLFM_DIG", u"6", [](CMyGlobal& g) { return g.GetDblFormDigits(); }, 3},
      {u"OPT-DBLFM_DIG", u"0", [](CMyGlobal& g) { return g.GetDblFormDigits(); }, 0},
      {u"OPT-GRID_SIZE", u"17", [](CMyGlobal& g) { return g.GetGridSize(); }, 4},
      {u"OPT-GRID_SIZE", u"16", [](CMyGlobal& g) { return g.GetGridSize(); }, 16},
      {u"OPT-FITMARGIN_W", u"150", [](CMyGlobal& g) { return g.GetFitMarginW(); }, 100},
      {u"OPT-FITMARGIN_H", u"-3", [](CMyGlobal& g) { return g.GetFitMarginH(); }, 0},
      {u"OPT-MAC_LOOP_MAX", u"0", [](CMyGlobal& g) { return g.GetMacroLoopMax(); }, 1},
      {u"OPT-MAC_LOOP_MAX", u"900000000", [](CMyGlobal& g) { return g.GetMacroLoopMax(); }, 500000000},
      {u"OPT-OBJINI_PENKB2", u"4", [](CMyGlobal& g) { return g.GetObjPenWidth(1); }, 2},
      {u"OPT-OBJINI_PENKB5", u"1", [](CMyGlobal& g) { return g.GetObjPenWidth(4); }, 1},
      {u"OPT-OBJINI_PENCR6", u"255", [](CMyGlobal& g) { return int(g.GetObjPenColor(5)); }, 255},
      {u"OPT-OBJSEL_PEN2CR14", u"7", [](CMyGlobal& g) { return int(g.GetObjSelPen2Color(14)); }, 7},
      {u"OPT-USER_SKEY1", u"1005", [](CMyGlobal& g) { return g.GetUserKey(1, true); }, -1},
      {u"OPT-USER_KEY9", u"1005", [](CMyGlobal& g) { return g.GetUserKey(9, false); }, 1005},
      {u"OPT-XML_YRITU", u"", [](CMyGlobal& g) { return g.GetXmlYRitu(); }, 75},  // empty: default
      {u"OPT-TOOL_VIEW", u"F", [](CMyGlobal& g) { return int(g.GetToolView()); }, 0},
      {u"OPT-TOOL_VIEW", u"x", [](CMyGlobal& g) { return int(g.GetToolView()); }, 1},
      {u"REPLACE_CHK", u"0", [](CMyGlobal& g) { return g.GetReplaceConfirmMode(); }, 0},
      {u"OPT-FIND_KINDSEL", u"2", [](CMyGlobal& g) { return g.GetFindKindSel(); }, 2},
      {u"KAVID", u"4711", [](CMyGlobal& g) { return g.GetKavId(); }, 4711},
  };
  // Each case writes a whole file and loads it into a new object, so only its one key differs from
  // the defaults.
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.key + u"=" + c.value));
    WriteIni(IniPath(), With(c.key, c.value));
    CMyGlobal g;
    g.LoadIni();
    // OBJINI slots are read from zero, so OPT-OBJINI_PENKB2 is read by GetObjPenWidth(1). OBJSEL
    // slots use the key's own number, so OPT-OBJSEL_PEN2CR14 is read by GetObjSelPen2Color(14).
    EXPECT_EQ(c.get(g), c.expected);
  }
}

TEST_F(GlobalIni, NegativePlacementBecomesZeroInItsSlotOnly) {
  std::vector<std::u16string> lines;
  // Form 2 gets a negative left and top, form 1 a negative left, and forms 1 and 2 a size of 100,
  // while form 0 keeps the default size of zero.
  for (auto l : With(u"FORM2-LEFT", u"-5")) {
    for (const char16_t* key : {u"FORM1-LEFT", u"FORM2-TOP"})
      if (l.rfind(std::u16string(key) + u"\t", 0) == 0) l = std::u16string(key) + u"\t-7";
    for (const char16_t* key : {u"FORM1-WIDTH", u"FORM1-HEIGHT", u"FORM2-WIDTH", u"FORM2-HEIGHT"})
      if (l.rfind(std::u16string(key) + u"\t", 0) == 0) l = std::u16string(key) + u"\t100";
    lines.push_back(l);
  }
  WriteIni(IniPath(), lines);
  CMyGlobal g;
  g.LoadIni();
  // Ones are stored first so the zeros read later prove the callback wrote them.
  int rect[4] = {1, 1, 1, 1};
  ASSERT_TRUE(g.ApplyFormRect(2, [&](int l, int t, int w, int h) { rect[0] = l; rect[1] = t; rect[2] = w; rect[3] = h; }));
  // Both negative fields read as 0 while the width keeps its 100, so only the bad values are
  // replaced.
  EXPECT_EQ(rect[0], 0);
  EXPECT_EQ(rect[1], 0);
  EXPECT_EQ(rect[2], 100);
  ASSERT_TRUE(g.ApplyFormRect(1, [&](int l, int, int, int) { rect[0] = l; }));
  EXPECT_EQ(rect[0], 0);
  EXPECT_FALSE(g.ApplyFormRect(0, [&](int, int, int, int) {}));  // no size stored
}

TEST_F(GlobalIni, TextOptionsOnLoading) {
  // Thirty characters of ignore list bring back the default on loading.
  WriteIni(IniPath(), With(u"FIND_SPEBUF2", std::u16string(30, u'x')));
  {
    CMyGlobal g;
    g.LoadIni();
    EXPECT_EQ(std::u16string(g.GetFindIgnoreChars()), u"-");  // 30 characters are too many
  }
  WriteIni(IniPath(), With(u"OPT-DEFFONT", u"Noto Sans CJK JP"));
  {
    CMyGlobal g;
    g.LoadIni();
    EXPECT_TRUE(g.HasDefaultFont());
    // A stored font name alone makes a default font, and the file's OPT-DEFFONT_H of 0 still reads
    // as height 12.
    EXPECT_EQ(g.GetDefaultFontHeight(), 12);
  }
  WriteIni(IniPath(), With(u"OPT-MAC_CTL", std::u16string(16, u'm')));  // over 15: default
  {
    CMyGlobal g;
    g.LoadIni();
    EXPECT_EQ(std::u16string(g.GetStMacroName()), u"");
  }
  WriteIni(IniPath(), With(u"HIST_PATH_2", u"/b/x.kav"));
  {
    CMyGlobal g;
    g.LoadIni();
    // HIST_PATH_2 fills history index 1, since the getter counts from zero.
    EXPECT_EQ(std::u16string(g.GetHistoryPath(1)), u"/b/x.kav");
  }
}

TEST_F(GlobalIni, AnUnexpectedLineGivesEveryLaterKeyItsDefault) {
  auto lines = With(u"OPT-GRID_SIZE", u"8");
  for (auto& l : lines) {
    if (l == u"OPT-BFL_MAX\t100") l = u"OPT-BFL_MAX\t50";
  }
  // An unknown key before OPT-GRID_SIZE: it and everything after it take their defaults.
  std::vector<std::u16string> broken;
  // The unknown line goes just before OPT-GRID_SIZE. Keys are read in the fixed saved order, so
  // from the first unexpected line on, every value keeps its default, including OPT-BFL_MAX
  // written as 50.
  for (const auto& l : lines) {
    if (l.rfind(u"OPT-GRID_SIZE", 0) == 0) broken.push_back(u"OPT-UNKNOWN\t1");
    broken.push_back(l);
  }
  WriteIni(IniPath(), broken);
  CMyGlobal g;
  g.LoadIni();
  EXPECT_EQ(g.GetKavId(), 4711);         // before the line: read
  EXPECT_EQ(g.GetGridSize(), 4);         // after it: defaults
  EXPECT_EQ(g.GetBackupListMax(), 100);
}

TEST_F(GlobalIni, TruncatedAndCorruptedFiles) {
  auto lines = With(u"OPT-GRID_SIZE", u"8");
  std::u16string text = u"\xFEFF";
  for (const auto& l : lines) text += l + u"\r\n";
  std::string bytes = filetest::Utf16Bytes(text);
  // Cut inside a line, an odd byte count, garbage bytes: each loads without harm.
  for (size_t cut : {size_t(0), size_t(1), size_t(3), bytes.size() / 2 + 1, bytes.size() - 1}) {
    SCOPED_TRACE(cut);
    filetest::WriteBytes(IniPath(), bytes.substr(0, cut));
    CMyGlobal g;
    g.LoadIni();
    // Only sanity is demanded: a valid id and a non-negative grid size, whatever part of the file
    // was read.
    EXPECT_GT(g.GetKavId(), 0);
    EXPECT_GE(g.GetGridSize(), 0);
  }
  std::string garbage(5000, '\0');
  // A fixed formula gives the same bytes on every run, so a failure can be repeated.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 7919) & 0xFF);
  filetest::WriteBytes(IniPath(), garbage);
  CMyGlobal g;
  g.LoadIni();
  // Unreadable content leaves the defaults in place.
  EXPECT_EQ(g.GetBackupListMax(), 100);
  EXPECT_EQ(g.GetXmlXRitu(), 75);
}

TEST_F(GlobalIni, SavedValuesReadBack) {
  CMyGlobal a;
  a.LoadIni();
  // Each setter covers a different kind of value: a rectangle, a flag, text, a number, a font, a
  // colour, a user key, a macro name and the history.
  a.SetFormRect(2, 10, 20, 300, 400);
  a.SetWinMax(1, true);
  a.SetExportExtension(u"csv");
  a.SetCalOn(0);
  a.SetDefaultFont(u"IPAGothic", 14, 700);
  a.SetObjSelBackColor(3, 0x123456);
  a.SetUserKey(4, 1002, true);
  a.SetStMacroName(u"quick");
  a.AddHistoryPath(u"/a/one.kav");
  a.AddHistoryPath(u"/a/two.kav");
  a.SaveIni();
  CMyGlobal b;
  b.LoadIni();
  // No per-user file exists in the temporary config folder, so the file in the program folder was
  // used.
  EXPECT_FALSE(b.IsIniPerUser());
  int w = 0;
  EXPECT_TRUE(b.ApplyFormRect(2, [&](int, int, int c, int) { w = c; }));
  EXPECT_EQ(w, 300);
  EXPECT_TRUE(b.GetWinMax(1));
  // The extension was given without a dot and comes back with one.
  EXPECT_EQ(std::u16string(b.GetExportExtension()), u".csv");
  EXPECT_EQ(b.GetCalOn(), 0);
  EXPECT_EQ(std::u16string(b.GetDefaultFontName()), u"IPAGothic");
  EXPECT_EQ(b.GetDefaultFontWeight(), 700);
  EXPECT_EQ(b.GetObjSelBackColor(3), 0x123456u);
  EXPECT_EQ(b.GetUserKey(4, true), 1002);
  EXPECT_EQ(std::u16string(b.GetStMacroName()), u"quick");
  // The later history entry comes first.
  EXPECT_EQ(std::u16string(b.GetHistoryPath(0)), u"/a/two.kav");
  EXPECT_EQ(std::u16string(b.GetHistoryPath(1)), u"/a/one.kav");
}

TEST_F(GlobalIni, PerUserFileIsReadAndWrittenBack) {
  // A file placed in the per-user folder makes LoadIni use that file.
  plat::MakeFolders(dir + u"cfg/quorin/KavED/");
  WriteIni(UserIniPath(), With(u"OPT-GRID_SIZE", u"8"));
  CMyGlobal g;
  g.LoadIni();
  EXPECT_TRUE(g.IsIniPerUser());
  EXPECT_EQ(g.GetGridSize(), 8);
  g.SetGridSize(12);
  g.SaveIni();
  // The save goes back to the per-user file and creates none in the program folder.
  EXPECT_FALSE(plat::FileExists(IniPath()));
  CMyGlobal again;
  again.LoadIni();
  EXPECT_EQ(again.GetGridSize(), 12);
}

}  // namespace
