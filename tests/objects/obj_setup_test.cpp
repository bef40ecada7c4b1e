/*
 * Drives the object setup dialog TfrmObjSetup directly. Each test builds an object with the
 * fixture's Make, loads it into a dialog with LoadObject, changes widgets or calls handlers, and
 * checks what cmd_OkClick writes back to the object or to the shared CMyGlobal options. SetUp
 * replaces the colour chooser and the font dialog with PickColour and PickFont. Those stubs answer
 * from the g_next* globals and record in g_shown* what the dialog offered, so a test must set the
 * globals before the call that opens a chooser. Messages the dialog raises are read back from the
 * fixture's prompt.
 */
#include "objects/obj_setup.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolButton>

#include "core/global.h"
#include "platform/ui/font_choice.h"
#include "obj_fixture.h"

namespace {

// The colour PickColour returns as the user's choice; set it just before the click that opens the
// chooser.
uint32_t g_nextColour = 0;
// Stub colour chooser: ignores the parent and the starting colour, reports OK every time, and
// answers with g_nextColour.
bool PickColour(QWidget*, uint32_t, uint32_t* chosen) {
  *chosen = g_nextColour;
  return true;
}
// The font the user picks in the font dialog (family and point size), with the text colour.
QString g_nextFamily;
// Point size and colour the dialog put into the font dialog; 0xFFFFFFFF records that no colour
// pointer was passed.
int g_shownPoints = 0;
uint32_t g_shownColour = 0;
// Stub font dialog: records what it was shown, then answers with family g_nextFamily, 15 points
// and colour 0x0000FF, and reports OK every time. An empty g_nextFamily makes the dialog refuse
// the font.
bool PickFont(QFont& font, uint32_t* colour) {
  g_shownPoints = font.pointSize();
  g_shownColour = colour ? *colour : 0xFFFFFFFF;
  font.setFamily(g_nextFamily);
  // Fixed at 15 points; the tests expect it back as font height -20, consistent with 15 × 96 / 72
  // = 20 pixels.
  font.setPointSize(15);
  *colour = 0x0000FF;
  return true;
}

class ObjSetupTest : public ObjTest {
 protected:
  // The stubs are installed after the base SetUp, before any dialog in the test body can open a
  // chooser.
  void SetUp() override {
    ObjTest::SetUp();
    TfrmObjSetup::SetColourChooser(PickColour);
    plat::SetFontAnswer(PickFont);
  }
  // The hooks are cleared before the base TearDown so that no later test inherits these stubs.
  void TearDown() override {
    TfrmObjSetup::SetColourChooser(nullptr);
    plat::SetFontAnswer(nullptr);
    ObjTest::TearDown();
  }
  // Options shared by every dialog in a test; colour presets edited through a dialog are stored
  // here and checked directly.
  CMyGlobal options;
};

// With no edits, OK writes the loaded frame style back unchanged and sets the result to 1.
TEST_F(ObjSetupTest, FrameStylesOpenAndStoreAsTheyStand) {
  auto box = Make(56, 0, 0, 0, 0, 50, 50);
  box->SetFrameStyle(9);
  TfrmObjSetup dlg(nullptr, &options);
  dlg.LoadObject(box.get());
  // Style 9 is checked by the entry's text rather than by its index.
  EXPECT_EQ(dlg.cbo_Style->currentText().toStdU16String(), u"枠と塗りつぶしなし");
  dlg.cmd_OkClick();
  EXPECT_EQ(box->GetFrameStyle(), 9);
  EXPECT_EQ(dlg.GetOkResult(), 1);

  // Kind 53 offers a shorter list of three styles; its style 3 loads as index 0, and the memo
  // stays editable.
  auto callout = Make(53, 0, 0, 0, 0, 50, 50);
  callout->SetFrameStyle(3);
  TfrmObjSetup dlg2(nullptr, &options);
  dlg2.LoadObject(callout.get());
  EXPECT_EQ(dlg2.cbo_Style->count(), 3);
  EXPECT_EQ(dlg2.cbo_Style->currentIndex(), 0);
  EXPECT_TRUE(dlg2.txt_Memo->isEnabled());
}

// A start head inside the list is shown by its index. The end head of 7 matches no entry, so that
// combo shows -1, and OK leaves the stored 7 untouched.
TEST_F(ObjSetupTest, LineHeadsAndUnknownValues) {
  auto line = Make(57, 0, 0, 0, 0, 50, 50);
  line->SetStartHead(2);
  line->SetEndHead(7);
  TfrmObjSetup dlg(nullptr, &options);
  dlg.LoadObject(line.get());
  // This kind loads in frame-only mode, which disables the style combo.
  EXPECT_TRUE(dlg.FrameOnly());
  EXPECT_EQ(dlg.cbo_ArrowStyleFrom->currentIndex(), 2);
  EXPECT_EQ(dlg.cbo_ArrowStyleTo->currentIndex(), -1);
  EXPECT_FALSE(dlg.cbo_Style->isEnabled());
  dlg.cbo_ArrowStyleFrom->setCurrentIndex(4);
  dlg.cbo_LineWeight->setCurrentIndex(2);
  dlg.cmd_OkClick();
  EXPECT_EQ(line->GetStartHead(), 4);
  EXPECT_EQ(line->GetEndHead(), 7);
  // Weight entry 2 is stored as pen width code 3 with thickness 90.
  EXPECT_EQ(line->GetPenWidthCode(), 3);
  EXPECT_EQ(line->GetThickness(), 90);
}

// A third Make argument of 2 loads as arrow shape index 2, and the weight combo opens on the entry
// "3".
TEST_F(ObjSetupTest, BlockArrowShapeAndSize) {
  auto arrow = Make(1, 0, 2, 0, 0, 50, 50);
  TfrmObjSetup dlg(nullptr, &options);
  dlg.LoadObject(arrow.get());
  EXPECT_EQ(dlg.cbo_BlockArrowWeight->currentText(), QStringLiteral("3"));
  EXPECT_EQ(dlg.cbo_ArrowStyle->currentIndex(), 2);
  EXPECT_EQ(dlg.cbo_Style->count(), 3);
  dlg.cbo_ArrowStyle->setCurrentIndex(1);
  dlg.cbo_BlockArrowWeight->setCurrentIndex(6);
  dlg.cmd_OkClick();
  EXPECT_EQ(arrow->GetArrowShape(), 1);
  // The stored size is one more than the chosen index: index 6 gives 7.
  EXPECT_EQ(arrow->GetArrowSize(), 7);
}

TEST_F(ObjSetupTest, ColourEntriesAndPresets) {
  auto box = Make(56, 0, 0, 0, 0, 50, 50);
  box->SetBackColor(0x112233);
  box->SetPenColor(0x445566);
  {
    TfrmObjSetup dlg(nullptr, &options);
    dlg.LoadObject(box.get());
    dlg.cmd_OkClick();  // entry 0 keeps the object's own colours
    EXPECT_EQ(box->GetBackColor(), 0x112233u);
    EXPECT_EQ(box->GetPenColor(), 0x445566u);
  }
  {
    TfrmObjSetup dlg(nullptr, &options);
    dlg.LoadObject(box.get());
    dlg.cbo_BackColor->setCurrentIndex(2);
    dlg.cmd_OkClick();
    // Any entry other than 0 replaces both colours with that preset from the options.
    EXPECT_EQ(box->GetBackColor(), options.GetObjSelBackColor(2));
    EXPECT_EQ(box->GetPenColor(), options.GetObjSelPenColor(2));
  }
  // Frame-only mode: "線色" edits the second pen colour of the preset, kept in the options.
  box->SetFrameStyle(1);
  uint32_t pen3 = options.GetObjSelPenColor(3);
  TfrmObjSetup dlg(nullptr, &options);
  dlg.LoadObject(box.get());
  ASSERT_TRUE(dlg.FrameOnly());
  dlg.lbl_BackColorClick(1);  // entry 0: a beep only
  dlg.cbo_BackColor->setCurrentIndex(3);
  g_nextColour = 0x0A0B0C;
  // With entry 3 chosen, the chooser's answer goes into the preset's second pen colour in the
  // options. The first pen colour stays as it was.
  dlg.lbl_BackColorClick(1);
  EXPECT_EQ(options.GetObjSelPen2Color(3), 0x0A0B0Cu);
  EXPECT_EQ(options.GetObjSelPenColor(3), pen3);
  // Once the preset differs from its default, the clear button is enabled.
  EXPECT_TRUE(dlg.cmd_CrClear->isEnabled());
  // Scripts a Yes answer to the confirmation that cmd_CrClearClick asks for before restoring the
  // default.
  prompt.Push(plat::IDYES);
  dlg.cmd_CrClearClick();
  EXPECT_EQ(options.GetObjSelPen2Color(3), CMyGlobal::GetObjSelPen2ColorDefault(3));
  EXPECT_FALSE(dlg.cmd_CrClear->isEnabled());
  ASSERT_FALSE(prompt.Requests().empty());
  EXPECT_EQ(prompt.Requests().back().caption, u"確認");
  // Cancel leaves the result at 0.
  dlg.cmd_CancelClick();
  EXPECT_EQ(dlg.GetOkResult(), 0);
}

// A kind-58 object shows the button-kind combo and hides the colour combo. OK stores the memo
// text, the kind index as button value, and the chosen face, height and colour.
TEST_F(ObjSetupTest, TextFontAndButtonValue) {
  auto button = Make(58, 0, 0, 0, 0, 50, 50);
  button->SetText(u"実行");
  TfrmObjSetup dlg(nullptr, &options);
  dlg.LoadObject(button.get());
  EXPECT_EQ(dlg.txt_Memo->toPlainText().toStdU16String(), u"実行");
  EXPECT_FALSE(dlg.cbo_BtnKind->isHidden());
  EXPECT_TRUE(dlg.cbo_BackColor->isHidden());
  dlg.txt_Memo->setPlainText(QStringLiteral("Go"));
  dlg.cbo_BtnKind->setCurrentIndex(4);
  g_nextFamily.clear();
  // An empty family makes ChooseFont refuse the answer and raise the missing-name message.
  dlg.ChooseFont();
  EXPECT_EQ(prompt.Requests().back().text, u"フォント名がありません。");
  g_nextFamily = QStringLiteral("Noto Serif CJK JP");
  dlg.ChooseFont();
  dlg.cmd_OkClick();
  EXPECT_EQ(button->GetText(), u"Go");
  EXPECT_EQ(button->GetButtonValue(), 4);
  EXPECT_EQ(button->GetFont().Face(), u"Noto Serif CJK JP");
  EXPECT_EQ(button->GetAttributes().fontHeight, -20);  // 15 points
  EXPECT_EQ(button->GetFontColor(), 0x0000FFu);

  // A dialog with nothing loaded refuses OK with a message and keeps result 0.
  TfrmObjSetup empty(nullptr, &options);
  empty.cmd_OkClick();
  EXPECT_EQ(prompt.Requests().back().text, u"P)OBJの設定がありません。");
  EXPECT_EQ(empty.GetOkResult(), 0);
}

TEST_F(ObjSetupTest, FontSizeAndTextColourSurviveTheDialog) {
  auto box = Make(56, 0, 0, 0, 0, 50, 50);
  plat::LogFontW font = box->GetFont();
  font.lfHeight = -15;
  box->SetFont(font);
  box->SetFontColor(0x00AA00);
  g_nextFamily = QStringLiteral("Noto Serif CJK JP");
  // Two rounds check that the font round trip is stable. Round 0 offers the stored -15 pixels as
  // 11 points (15 × 72 / 96 = 11.25) with the object's colour 0x00AA00. After OK stores -20 and
  // 0x0000FF, round 1 offers 15 points and 0x0000FF.
  for (int round = 0; round < 2; ++round) {
    TfrmObjSetup dlg(nullptr, &options);
    dlg.LoadObject(box.get());
    dlg.ChooseFont();
    // 15 pixels are shown as 11 points, with the object's own text colour.
    EXPECT_EQ(g_shownPoints, round == 0 ? 11 : 15) << round;
    EXPECT_EQ(g_shownColour, round == 0 ? 0x00AA00u : 0x0000FFu) << round;
    dlg.cmd_OkClick();
    EXPECT_EQ(box->GetAttributes().fontHeight, -20) << round;
    EXPECT_EQ(box->GetFont().lfHeight, -20) << round;
    EXPECT_EQ(box->GetFontColor(), 0x0000FFu) << round;
  }
  // Cancelling the font dialog keeps both.
  plat::SetFontAnswer([](QFont&, uint32_t*) { return false; });
  TfrmObjSetup dlg(nullptr, &options);
  dlg.LoadObject(box.get());
  // The cancelled dialog leaves both the stored height and the stored colour as they were.
  dlg.ChooseFont();
  dlg.cmd_OkClick();
  EXPECT_EQ(box->GetFont().lfHeight, -20);
  EXPECT_EQ(box->GetFontColor(), 0x0000FFu);
}

TEST_F(ObjSetupTest, TheTextKeepsItsLineBreaksAndTakesAtMost500Characters) {
  auto box = Make(56, 0, 0, 0, 0, 50, 50);
  box->SetText(u"a\r\nb");
  TfrmObjSetup dlg(nullptr, &options);
  dlg.LoadObject(box.get());
  // Stored CR LF pairs are shown as single line feeds in the memo.
  EXPECT_EQ(dlg.txt_Memo->toPlainText(), QStringLiteral("a\nb"));
  // Typing past the limit at the end: what does not fit is refused.
  dlg.txt_Memo->setPlainText(QString(497, QLatin1Char('x')) + QStringLiteral("\n"));
  dlg.txt_Memo->moveCursor(QTextCursor::End);
  // The line feed counts as two characters here, the CR LF it is stored as, so 497 + 2 + "y" reach
  // 500 and "z" is refused.
  dlg.txt_Memo->insertPlainText(QStringLiteral("yz"));
  EXPECT_EQ(dlg.txt_Memo->toPlainText(), QString(497, QLatin1Char('x')) + QStringLiteral("\ny"));
  // A paste in the middle keeps what fits of its start, and the text after the caret.
  dlg.txt_Memo->setPlainText(QString(498, QLatin1Char('x')));
  QTextCursor c = dlg.txt_Memo->textCursor();
  c.setPosition(1);
  dlg.txt_Memo->setTextCursor(c);
  // 498 characters leave room for 2, so "12" goes in at the caret, "3" is dropped, and the 497 x
  // after the caret stay.
  dlg.txt_Memo->insertPlainText(QStringLiteral("123"));
  EXPECT_EQ(dlg.txt_Memo->toPlainText(), QStringLiteral("x12") + QString(497, QLatin1Char('x')));
  dlg.txt_Memo->setPlainText(QStringLiteral("one\ntwo"));
  dlg.cmd_OkClick();
  // On OK the line feed is stored back as CR LF.
  EXPECT_EQ(box->GetText(), u"one\r\ntwo");
  EXPECT_EQ(CMyObj::CountLines(box->GetText()), 2);

  // A longer stored text is shown and kept whole; only more typing is refused.
  const std::u16string longText(600, u'L');
  // The 600-character text loads in full, the typed M is refused, and OK stores the 600 characters
  // unchanged.
  box->SetText(longText);
  TfrmObjSetup again(nullptr, &options);
  again.LoadObject(box.get());
  again.txt_Memo->moveCursor(QTextCursor::End);
  again.txt_Memo->insertPlainText(QStringLiteral("M"));
  again.cmd_OkClick();
  EXPECT_EQ(box->GetText(), longText);
}

// An image object hides the style combo and the back-colour label, and the image style index is
// written back as the frame style.
TEST_F(ObjSetupTest, ImageFrames) {
  auto image = Make(55, 0, 0, 0, 0, 50, 50);
  TfrmObjSetup dlg(nullptr, &options);
  dlg.LoadObject(image.get());
  EXPECT_TRUE(dlg.cbo_Style->isHidden());
  EXPECT_TRUE(dlg.lbl_BackColor->isHidden());
  EXPECT_EQ(dlg.cbo_ImgStyle->currentIndex(), 0);
  dlg.cbo_ImgStyle->setCurrentIndex(1);
  dlg.cmd_OkClick();
  EXPECT_EQ(image->GetFrameStyle(), 1);
}

}  // namespace
