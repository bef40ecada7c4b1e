/*
 * Tests TfrmPrintOption, the sheet print settings dialog. Each test builds a SheetPrintSettings
 * with NewSheet, loads it with LoadFrom, edits fields or calls handlers, and reads the outcome
 * through GetResult and StoreTo. cmd_OkClick either accepts with result 1 or refuses with a
 * message and result 0, and a refused OK can be repeated once the field is corrected. Messages go
 * to a ScriptedPrompt, which records every request, so a test can check the last text or that none
 * was raised. Font choice is redirected through plat::SetFontAnswer and set back to nullptr after
 * use.
 */
#include "objects/page_setup.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "book/book_info.h"
#include "platform/base/prompt.h"
#include "platform/ui/font_choice.h"

namespace {

// The print block of a new sheet.
SheetPrintSettings NewSheet() {
  SheetPrintSettings p{};
  // Stored lengths are a hundred times the number the dialog shows: 650 is shown as "6.50".
  for (int32_t& m : p.margins) m = 1000;
  p.headerHeight = p.footerHeight = 650;
  // -1 marks that no rows repeat, which loads with the fixed-row box unchecked.
  p.repeatFirst = p.repeatLast = p.further44 = p.further48 = -1;
  p.font.lfHeight = 16;
  p.font.lfCharSet = 128;
  p.font.lfPitchAndFamily = 0x31;
  p.font.SetFace(u"ＭＳ ゴシック");
  return p;
}

class PageSetupTest : public ::testing::Test {
 protected:
  // Text of the most recent prompt request; callers must make sure at least one was made.
  const std::u16string& LastMessage() const { return prompt.Requests().back().text; }
  plat::ScriptedPrompt prompt;
};

// With the header off, its text fields are read-only. A stored scale of 0 is shown as 100, and an
// untouched OK raises no message.
TEST_F(PageSetupTest, ANewSheetIsShownAndStoredBack) {
  SheetPrintSettings p = NewSheet();
  TfrmPrintOption d(nullptr);
  d.LoadFrom(p);
  EXPECT_FALSE(d.chk_HeaderOn->isChecked());
  EXPECT_TRUE(d.txt_HeaderLeft->isReadOnly());
  EXPECT_EQ(d.txt_HeaderHeight->text(), QStringLiteral("6.50"));
  EXPECT_EQ(d.txt_FutterHeight->text(), QStringLiteral("6.50"));
  EXPECT_EQ(d.spin_Ritu->value(), 100);
  EXPECT_FALSE(d.chk_FixRow->isChecked());
  EXPECT_TRUE(d.txt_FixRowStart->isReadOnly());
  d.cmd_OkClick();
  ASSERT_EQ(d.GetResult(), 1);
  SheetPrintSettings back = p;
  d.StoreTo(&back);
  EXPECT_EQ(back.headerHeight, 650);
  EXPECT_EQ(back.repeatFirst, -1);
  EXPECT_EQ(back.scale, 100);  // a stored 0 comes back as 100
  EXPECT_EQ(back.font.Face(), u"ＭＳ ゴシック");
  EXPECT_TRUE(prompt.Requests().empty());
}

// A scale typed out of range is typed whole, brought into 30..100 with a message when the field
// is confirmed, and the Ok that confirmed it is refused so that the corrected value is seen.
TEST_F(PageSetupTest, AScaleOutOfRangeIsCorrectedWithAMessage) {
  struct Case {
    const char* typed;
    int value;
    const char16_t* message;  // null: accepted as typed
  } cases[] = {
      {"150", 100, u"サイズがオーバーしました。"},
      {"15", 30, u"不正な数字です。"},
      {"0", 30, u"不正な数字です。"},
      {"75", 75, nullptr},
      {"100", 100, nullptr},
  };
  // OK confirms the typed field. 150 is pulled down to 100 with the over-size message, 15 and 0
  // are raised to 30 with the bad-number message, and 75 and 100 pass without a message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    prompt.ClearRequests();
    TfrmPrintOption d(nullptr);
    d.LoadFrom(NewSheet());
    // The spin box's inner line edit is typed into key by key, as a user would type.
    auto* field = d.spin_Ritu->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    field->selectAll();
    QTest::keyClicks(field, QString::fromUtf8(c.typed));
    EXPECT_EQ(field->text(), QString::fromUtf8(c.typed));  // no digit is dropped
    d.cmd_OkClick();
    EXPECT_EQ(d.spin_Ritu->value(), c.value);
    if (c.message) {
      EXPECT_EQ(d.GetResult(), 0);
      ASSERT_EQ(prompt.Requests().size(), 1u);
      EXPECT_EQ(LastMessage(), c.message);
      d.cmd_OkClick();  // the corrected value is taken by the next Ok
    }
    ASSERT_EQ(d.GetResult(), 1);
    EXPECT_EQ(prompt.Requests().size(), c.message ? 1u : 0u);
    SheetPrintSettings back = NewSheet();
    d.StoreTo(&back);
    EXPECT_EQ(back.scale, c.value);
  }
}

TEST_F(PageSetupTest, HeightChecks) {
  struct Case {
    const char* text;
    int result;
    const char16_t* message;
  } cases[] = {
      {"12.5", 1, nullptr},  {"", 1, nullptr},       {"999.99", 1, nullptr},
      {"1.2.3", -1, u"不正な数字です。"}, {"12a", -1, u"不正な数字です。"}, {"-1", -1, u"不正な数字です。"},
      {"1000", -1, u"サイズがオーバーしました。"},
  };
  // CheckHeight returns 1 for an empty text or a plain decimal below 1000, such as 12.5 or 999.99.
  // Otherwise it returns -1 with one message: malformed text or a negative number gives the
  // bad-number message, and 1000 gives the over-size one.
  for (const Case& c : cases) {
    prompt.ClearRequests();
    EXPECT_EQ(TfrmPrintOption::CheckHeight(QString::fromUtf8(c.text)), c.result) << c.text;
    if (c.message) {
      ASSERT_EQ(prompt.Requests().size(), 1u) << c.text;
      EXPECT_EQ(LastMessage(), c.message) << c.text;
    } else {
      EXPECT_TRUE(prompt.Requests().empty()) << c.text;
    }
  }
}

TEST_F(PageSetupTest, OkStoresHeightsTitleRowsAndScale) {
  SheetPrintSettings p = NewSheet();
  p.scale = 25;  // outside 30..100: shown as 100
  p.headerOn = 1;
  TfrmPrintOption d(nullptr);
  d.LoadFrom(p);
  EXPECT_EQ(d.spin_Ritu->value(), 100);
  EXPECT_FALSE(d.txt_HeaderLeft->isReadOnly());
  d.txt_HeaderHeight->setText(QStringLiteral("12.5"));
  d.txt_FutterHeight->setText(QString());
  d.txt_HeaderCenter->setText(QStringLiteral("&PAGE&/&ALL_PAGE&"));
  d.chk_FixRow->setChecked(true);
  d.chk_FixRowClick();
  d.txt_FixRowStart->setText(QStringLiteral("5"));
  d.txt_FixRowEnd->setText(QStringLiteral("3"));
  // An end row of 3 below a start of 5 is refused with result 0; then a start of 0 is refused as
  // an invalid row.
  d.cmd_OkClick();
  EXPECT_EQ(d.GetResult(), 0);
  EXPECT_EQ(LastMessage(), u"固定列の終了は開始以上の値で入力してください。");
  d.txt_FixRowStart->setText(QStringLiteral("0"));
  d.cmd_OkClick();
  EXPECT_EQ(LastMessage(), u"不正な固定列です。");
  d.txt_FixRowStart->setText(QStringLiteral("3"));
  d.txt_FixRowEnd->setText(QStringLiteral("5"));
  d.cmd_OkClick();
  ASSERT_EQ(d.GetResult(), 1);
  // Rows 3 to 5, shown 1-based, are stored 0-based as 2 and 4. The header 12.5 becomes 1250, and
  // the empty footer becomes 0.
  d.StoreTo(&p);
  EXPECT_EQ(p.headerHeight, 1250);
  EXPECT_EQ(p.footerHeight, 0);
  EXPECT_EQ(p.repeatFirst, 2);
  EXPECT_EQ(p.repeatLast, 4);
  EXPECT_EQ(p.scale, 100);
  // header[1] holds the text typed into the centre header field.
  EXPECT_EQ(std::u16string(p.header[1]), u"&PAGE&/&ALL_PAGE&");

  // Shown again 1-based.
  TfrmPrintOption again(nullptr);
  again.LoadFrom(p);
  EXPECT_EQ(again.txt_FixRowStart->text(), QStringLiteral("3"));
  EXPECT_EQ(again.txt_FixRowEnd->text(), QStringLiteral("5"));
  EXPECT_EQ(again.txt_HeaderHeight->text(), QStringLiteral("12.50"));

  // A bad header height keeps the dialog open.
  again.txt_HeaderHeight->setText(QStringLiteral("1000"));
  again.cmd_OkClick();
  EXPECT_EQ(again.GetResult(), 0);
  EXPECT_EQ(LastMessage(), u"サイズがオーバーしました。");
}

// Leaving the start field raises an end below it to the start (3 becomes 5). Leaving the end field
// lowers a start above it to the end (5 becomes 2).
TEST_F(PageSetupTest, LeavingARowFieldEvensTheOtherOut) {
  TfrmPrintOption d(nullptr);
  d.txt_FixRowStart->setText(QStringLiteral("5"));
  d.txt_FixRowEnd->setText(QStringLiteral("3"));
  d.txt_FixRowStartExit();
  EXPECT_EQ(d.txt_FixRowEnd->text(), QStringLiteral("5"));
  d.txt_FixRowEnd->setText(QStringLiteral("2"));
  d.txt_FixRowEndExit();
  EXPECT_EQ(d.txt_FixRowStart->text(), QStringLiteral("2"));
}

TEST_F(PageSetupTest, InsertButtonsPutTokensAtTheCaret) {
  SheetPrintSettings p = NewSheet();
  p.headerOn = 1;
  TfrmPrintOption d(nullptr);
  d.LoadFrom(p);
  // With no target field entered yet, an insert asks for a target instead.
  d.sbt_PageClick(0);
  EXPECT_EQ(LastMessage(), u"設定先を選択してください。");

  // Entering field 1 names it in the insert title and enables the token button, because the header
  // is on.
  d.txt_HeaderLeftEnter(1);
  EXPECT_TRUE(d.sbt_Page->isEnabled());
  EXPECT_EQ(d.lbl_InsTitle->text(), QStringLiteral("挿入文字（ヘッダー左端）"));
  d.txt_HeaderLeft->setText(QStringLiteral("ab"));
  d.txt_HeaderLeft->setCursorPosition(1);
  // Token 1 is &ALL_PAGE&, 2 the date, 3 the time and 0 &PAGE&. Each goes in at the caret and the
  // caret moves past it, so later tokens follow in click order.
  d.sbt_PageClick(1);
  EXPECT_EQ(d.txt_HeaderLeft->text(), QStringLiteral("a&ALL_PAGE&b"));
  d.sbt_PageClick(2);
  EXPECT_EQ(d.txt_HeaderLeft->text(), QStringLiteral("a&ALL_PAGE&&YYYY/MM/DD&b"));
  d.sbt_PageClick(3);
  d.sbt_PageClick(0);
  EXPECT_EQ(d.txt_HeaderLeft->text(), QStringLiteral("a&ALL_PAGE&&YYYY/MM/DD&&HH:MM&&PAGE&b"));

  // 45 characters and a 10-character token exceed the 50.
  d.txt_HeaderLeft->setText(QString(45, u'x'));
  prompt.ClearRequests();
  // &ALL_PAGE& is 10 characters, and 45 + 10 = 55 exceeds 50, so the text is left as it was and a
  // message is raised.
  d.sbt_PageClick(1);
  EXPECT_EQ(LastMessage(), u"サイズをオーバーしました。");
  EXPECT_EQ(d.txt_HeaderLeft->text(), QString(45, u'x'));

  // The footer is off: its fields offer no insert.
  d.txt_HeaderLeftExit();
  // Field 5 is the footer centre; with the footer off, the token button is disabled. Leaving the
  // field restores the general title.
  d.txt_HeaderLeftEnter(5);
  EXPECT_FALSE(d.sbt_Page->isEnabled());
  EXPECT_EQ(d.lbl_InsTitle->text(), QStringLiteral("挿入文字（フッター中央）"));
  d.txt_HeaderLeftExit();
  EXPECT_EQ(d.lbl_InsTitle->text(), QStringLiteral("挿入文字（ヘッダー・フッター）"));
}

TEST_F(PageSetupTest, FontDialogSetsBothHeightsEvenWhenCancelled) {
  TfrmPrintOption d(nullptr);
  d.LoadFrom(NewSheet());
  // 96 / 2540 is 96 dpi expressed per hundredth of a millimetre, since an inch is 2540 of them. A
  // 16-pixel font is 16 × 2540 / 96 ≈ 423, that is 4.23 mm.
  d.SetPixelsPerUnit(96 / 2540.0);
  d.txt_HeaderHeight->setText(QStringLiteral("1"));
  // Even a cancelled font dialog recomputes both heights from the current font.
  plat::SetFontAnswer([](QFont&, uint32_t*) { return false; });
  d.cmd_FontClick();
  EXPECT_NE(d.txt_HeaderHeight->text(), QStringLiteral("1"));
  EXPECT_EQ(d.txt_HeaderHeight->text(), d.txt_FutterHeight->text());
  EXPECT_GT(d.txt_HeaderHeight->text().toDouble(), 2.0);  // a 16-pixel font is over 4 mm high
  // An OK with an empty family is refused with a message and leaves the height text and the face
  // unchanged.
  plat::SetFontAnswer([](QFont& f, uint32_t*) {
    f.setFamily(QString());
    return true;
  });
  d.txt_HeaderHeight->setText(QStringLiteral("1"));
  d.cmd_FontClick();
  EXPECT_EQ(LastMessage(), u"フォント名がありません。");
  EXPECT_EQ(d.txt_HeaderHeight->text(), QStringLiteral("1"));
  EXPECT_EQ(d.GetFont().Face(), u"ＭＳ ゴシック");
  plat::SetFontAnswer(nullptr);
}

TEST_F(PageSetupTest, FontSizeSurvivesTheDialogAndReachesTheSettings) {
  TfrmPrintOption d(nullptr);
  d.LoadFrom(NewSheet());
  d.SetPixelsPerUnit(96 / 2540.0);
  int shown = 0;
  bool colour = true;
  plat::SetFontAnswer([&](QFont& f, uint32_t* c) {
    shown = f.pointSize();
    colour = c != nullptr;
    return true;  // OK without a change
  });
  // OK with no change offers the stored 16 pixels as 12 points (16 × 72 / 96) with no colour
  // pointer, and keeps 16 and the face.
  d.cmd_FontClick();
  EXPECT_EQ(shown, 12);  // the stored 16 pixels
  EXPECT_FALSE(colour);  // the print settings keep no text colour
  EXPECT_EQ(d.GetFont().lfHeight, 16);
  EXPECT_EQ(d.GetFont().Face(), u"ＭＳ ゴシック");
  plat::SetFontAnswer([](QFont& f, uint32_t*) {
    f.setPointSize(11);
    return true;
  });
  // 11 points are stored as height -15, since 11 × 96 / 72 ≈ 14.67 is rounded up; the face is
  // unchanged.
  d.cmd_FontClick();
  plat::SetFontAnswer(nullptr);
  d.cmd_OkClick();
  SheetPrintSettings p = NewSheet();
  d.StoreTo(&p);
  EXPECT_EQ(p.font.lfHeight, -15);
  EXPECT_EQ(p.font.Face(), u"ＭＳ ゴシック");
}

}  // namespace
