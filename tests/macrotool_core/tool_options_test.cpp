/*
 * These tests cover CMyGlobal's constructor defaults and setter limits, the macro list file names
 * by index, and CMyPublic's checks for name characters and number text. Out-of-range setter input
 * is handled in three ways: reset to 0, ignored, or clamped, depending on the setter.
 */
#include "macrotool/core/tool_options.h"

#include <gtest/gtest.h>

#include "macrotool/core/tool_public.h"

using namespace kavmacro;

namespace {

TEST(ToolOptionsTest, ConstructorDefaults) {
  CMyGlobal g;
  EXPECT_EQ(g.GetMoziCode(), 0);
  EXPECT_EQ(g.GetDblSyori(), 0);
  EXPECT_EQ(g.GetBom(), 1);
  EXPECT_EQ(g.GetEditPath(), u"");
  EXPECT_EQ(g.GetEditShowErr(), 1);
  EXPECT_EQ(g.GetEditTop(), 20);
  EXPECT_EQ(g.GetEditLeft(), 20);
  EXPECT_EQ(g.GetEditHeight(), 400);
  EXPECT_EQ(g.GetEditWidth(), 600);
  EXPECT_FALSE(g.IsPerUser());
}

// SetMoziCode turns an out-of-range value into 0, while SetDblSyori ignores one and keeps 2.
// SetEditRect clamps top to at least 0 and height and width to at least 50, so 20 and 49 both
// become 50.
TEST(ToolOptionsTest, SettersKeepTheirRanges) {
  CMyGlobal g;
  g.SetMoziCode(2);
  EXPECT_EQ(g.GetMoziCode(), 2);
  g.SetMoziCode(5);
  EXPECT_EQ(g.GetMoziCode(), 0);
  g.SetMoziCode(-1);
  EXPECT_EQ(g.GetMoziCode(), 0);

  g.SetDblSyori(2);
  g.SetDblSyori(5);
  EXPECT_EQ(g.GetDblSyori(), 2);
  g.SetDblSyori(-1);
  EXPECT_EQ(g.GetDblSyori(), 2);

  g.SetEditRect(-3, 7, 20, 49);
  EXPECT_EQ(g.GetEditTop(), 0);
  EXPECT_EQ(g.GetEditLeft(), 7);
  EXPECT_EQ(g.GetEditHeight(), 50);
  EXPECT_EQ(g.GetEditWidth(), 50);
  g.SetEditRect(5, 6, 300, 500);
  EXPECT_EQ(g.GetEditHeight(), 300);
  EXPECT_EQ(g.GetEditWidth(), 500);
}

// A 259-character path is accepted. A 260-character path returns false and leaves the earlier path
// in place.
TEST(ToolOptionsTest, EditPathOf260IsRefusedAndTheOldOneStays) {
  CMyGlobal g;
  const std::u16string p259(259, u'a');
  EXPECT_TRUE(g.SetEditPath(p259));
  EXPECT_EQ(g.GetEditPath(), p259);
  EXPECT_FALSE(g.SetEditPath(std::u16string(260, u'b')));
  EXPECT_EQ(g.GetEditPath(), p259);
}

TEST(ToolOptionsTest, MacroListFileNames) {
  CMyGlobal g;
  const char16_t* names[] = {u"McListMenu.dat",     u"McListRMenuCell.dat", u"McListRMenuCol.dat",
                             u"McListRMenuRow.dat", u"McListRMenuAll.dat",  u"McListMenuEdit.dat",
                             u"McListMenuFind.dat", u"McListMenuData.dat",  u"McListCopy.dat",
                             u"McListPaste.dat"};
  // Only indices 0 to 9 have names; 10 and -1 both give "".
  for (int i = 0; i < 10; ++i) EXPECT_EQ(g.GetMacroListFileName(i), names[i]);
  EXPECT_EQ(g.GetMacroListFileName(10), u"");
  EXPECT_EQ(g.GetMacroListFileName(-1), u"");
}

// Letters, digits, underscore, @, backtick, non-ASCII characters and the control codes 8, 9 and 13
// are name keys. The listed ASCII punctuation and the space are not.
TEST(ToolPublicTest, IsNameKey) {
  struct Case { char16_t key; bool ok; } cases[] = {
      {u'.', false}, {u'-', false}, {u' ', false}, {u'/', false}, {u':', false}, {u'?', false},
      {u'[', false}, {u'^', false}, {u'{', false}, {u'~', false}, {u'_', true},  {u'@', true},
      {u'`', true},  {u'a', true},  {u'Z', true},  {u'0', true},  {u'あ', true}, {8, true},
      {13, true},    {9, true}};
  for (const Case& c : cases) EXPECT_EQ(CMyPublic::IsNameKey(c.key), c.ok) << int(c.key);
}

// The accepted form is an optional sign, digits and at most one point, so "", a lone sign, "+.5"
// and "3." all pass. An exponent, a second point, a doubled or trailing sign, a leading space and
// a full-width digit fail.
TEST(ToolPublicTest, IsNumberText) {
  struct Case { const char16_t* text; bool ok; } cases[] = {
      {u"", true},     {u"+", true},    {u"-", true},     {u"12", true},   {u"-1.5", true},
      {u"+.5", true},  {u"3.", true},   {u"1.2.3", false}, {u"1e5", false}, {u"--1", false},
      {u" 1", false},  {u"1-", false},  {u"１", false}};
  for (const Case& c : cases) EXPECT_EQ(CMyPublic::IsNumberText(c.text), c.ok);
}

}  // namespace
