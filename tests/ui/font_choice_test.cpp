/*
 * Tests the layer that converts between stored font descriptions and the point sizes a Qt font
 * dialog shows, and ChooseFont, which runs the dialog and writes the choice back. Height and point
 * conversions are checked directly, and ChosenLogFont is checked to keep the stored values the
 * user left unchanged. The dialog tests script the modal dialog through WhenShown, and the last
 * test puts an answer callback in the dialog's place.
 */
#include "platform/ui/font_choice.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QPushButton>
#include <QTimer>
#include <functional>

using namespace plat;

namespace {

LogFontW Font(std::u16string_view face, int32_t height) {
  LogFontW f;
  f.SetFace(face);
  f.lfHeight = height;
  f.lfCharSet = kShiftJisCharSet;
  return f;
}

// Drives the next modal dialog once it is shown, as a user would.
template <typename Dialog>
void WhenShown(std::function<void(Dialog&)> act) {
  // A zero-delay timer fires once an event loop runs, which is the modal dialog's own, so the
  // action finds the dialog already shown; any other modal widget is closed so the call that
  // showed it can return.
  QTimer::singleShot(0, [act] {
    auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!d) {
      ADD_FAILURE() << "no dialog shown";
      if (QWidget* w = QApplication::activeModalWidget()) w->close();
      return;
    }
    act(*d);
  });
}

TEST(FontChoice, HeightsAndPointSizesConvertAtTheBooksResolution) {
  struct Case {
    int32_t height;
    int points;
  } cases[] = {{-15, 11}, {15, 11}, {12, 9}, {0, 9}, {16, 12}, {-20, 15}, {1, 1}, {-14, 11}};
  for (const Case& c : cases) EXPECT_EQ(PointsOfHeight(c.height), c.points) << c.height;
  // Going back, heights come out negative: 11 points is 14.67 pixels, giving -15, and 0.1 point
  // still gives -1.
  EXPECT_EQ(HeightOfPoints(11), -15);
  EXPECT_EQ(HeightOfPoints(9), -12);
  EXPECT_EQ(HeightOfPoints(10.5), -14);
  EXPECT_EQ(HeightOfPoints(0.1), -1);
  EXPECT_EQ(DialogFont(Font(u"Noto Sans CJK JP", -15)).pointSize(), 11);
}

TEST(FontChoice, ALeftAloneSizeAndFaceKeepTheirStoredValues) {
  // 14 pixels shows as 11 points, which would come back as 15: untouched, it stays 14.
  const LogFontW before = Font(u"ＭＳ ゴシック", 14);
  LogFontW after = ChosenLogFont(before, DialogFont(before));
  EXPECT_TRUE(after.SameAs(before));
  QFont bigger = DialogFont(before);
  bigger.setPointSize(12);
  bigger.setBold(true);
  // A new size replaces the height with that of 12 points, -16, and bold gives weight 700.
  after = ChosenLogFont(before, bigger);
  EXPECT_EQ(after.lfHeight, -16);
  EXPECT_EQ(after.lfWeight, 700);
  EXPECT_EQ(after.Face(), u"ＭＳ ゴシック");  // the face shown in its place was kept
  QFont other = DialogFont(before);
  other.setFamily("Noto Serif CJK JP");
  // A family other than the one shown for the stored face replaces it.
  EXPECT_EQ(ChosenLogFont(before, other).Face(), u"Noto Serif CJK JP");
  // A description without a face takes the face shown for it.
  const LogFontW none = Font(u"", 0);
  EXPECT_EQ(ChosenLogFont(none, DialogFont(none)).Face(), u"Noto Sans Mono CJK JP");
}

TEST(FontChoice, TheDialogShowsThePointSizeAndColourAndReturnsTheChoice) {
  LogFontW font = Font(u"Noto Sans CJK JP", -15);
  uint32_t colour = 0x0000AA;
  int shownPoints = 0;
  uint32_t shownColour = 0;
  // Runs inside ChooseFont's dialog: it records what is shown, queues the colour dialog's action
  // before the click so that it runs inside the colour dialog's loop, then sets 14 points and
  // accepts.
  WhenShown<FontDialog>([&](FontDialog& d) {
    shownPoints = d.SelectedFont().pointSize();
    shownColour = d.Colour();
    // The colour button opens the colour dialog; its choice goes on the button.
    WhenShown<QColorDialog>([](QColorDialog& c) {
      c.setCurrentColor(QColor(0x12, 0x34, 0x56));
      c.accept();
    });
    d.ColourButton()->click();
    QFont chosen = d.SelectedFont();
    chosen.setPointSize(14);
    d.SelectFont(chosen);
    d.accept();
  });
  ASSERT_TRUE(ChooseFont(nullptr, font, &colour));
  EXPECT_EQ(shownPoints, 11);
  EXPECT_EQ(shownColour, 0x0000AAu);
  // 14 points is 18.67 pixels, giving -19; QColor (0x12, 0x34, 0x56) comes back as ColorRef
  // 0x563412.
  EXPECT_EQ(font.lfHeight, -19);
  EXPECT_EQ(font.Face(), u"Noto Sans CJK JP");
  EXPECT_EQ(colour, 0x563412u);
}

TEST(FontChoice, WithoutAColourThereIsNoButtonAndCancelChangesNothing) {
  LogFontW font = Font(u"Noto Sans Mono CJK JP", 16);
  const LogFontW before = font;
  bool hasColour = true;
  WhenShown<FontDialog>([&](FontDialog& d) {
    // With a null colour pointer the dialog has neither a colour nor a button.
    hasColour = d.HasColour() || d.ColourButton();
    QFont chosen = d.SelectedFont();
    chosen.setPointSize(20);
    d.SelectFont(chosen);
    d.reject();
  });
  EXPECT_FALSE(ChooseFont(nullptr, font, nullptr));
  EXPECT_FALSE(hasColour);
  // Cancelling leaves the description untouched even though the dialog's size had changed.
  EXPECT_TRUE(font.SameAs(before));
  // OK without a change keeps the stored height (16 shows as 12 points).
  WhenShown<FontDialog>([](FontDialog& d) { d.accept(); });
  EXPECT_TRUE(ChooseFont(nullptr, font, nullptr));
  EXPECT_EQ(font.lfHeight, 16);
  EXPECT_EQ(font.Face(), u"Noto Sans Mono CJK JP");
}

TEST(FontChoice, AnAnswerStandsInForTheUser) {
  LogFontW font = Font(u"Noto Sans CJK JP", -15);
  uint32_t colour = 5;
  // The answer takes the dialog's place: it receives the font as shown, 11 points for -15, and the
  // colour pointer, and returning true counts as OK; 8 points comes back as -11.
  SetFontAnswer([](QFont& f, uint32_t* c) {
    EXPECT_EQ(f.pointSize(), 11);
    f.setPointSize(8);
    *c = 7;
    return true;
  });
  EXPECT_TRUE(ChooseFont(nullptr, font, &colour));
  SetFontAnswer(nullptr);
  EXPECT_EQ(font.lfHeight, -11);
  EXPECT_EQ(colour, 7u);
}

}  // namespace
