/*
 * Tests of the object list: adding objects under the live-object and picture limits, hit selection
 * and pressed buttons, z-order moves, shifts for inserted and deleted columns and rows, bulk
 * changes to the selection, pasted copies with their own texts and picture files, and drawing of
 * placeholders and drag outlines. Each test builds objects through AddAt and, where a hit is
 * tested, draws them first with DrawAll. Beeps are routed to a counter so that refused order
 * changes can be counted.
 */
#include "objects/core/obj_list.h"

#include <gtest/gtest.h>

#include "obj_fixture.h"
#include "obj_test_util.h"
#include "objects/core/obj_temp.h"
#include "platform/ui/canvas.h"

using objtest::Pixel;

namespace {

// Beeps since SetUp; ZOrderChangesAndTheirRefusals expects one for each refused order change.
int g_beeps = 0;
void CountBeep() { ++g_beeps; }

class ObjListTest : public ObjTest {
 protected:
  // The base reset runs first, then the counter is zeroed and the handler installed, so every test
  // counts from zero.
  void SetUp() override {
    ObjTest::SetUp();
    g_beeps = 0;
    plat::SetBeepHandler(CountBeep);
  }
  // The handler is removed before the base reset so that no later test calls into this file's
  // counter.
  void TearDown() override {
    plat::SetBeepHandler(nullptr);
    ObjTest::TearDown();
  }
  // Adds a live object with its points in sheet units; its index.
  int AddAt(int kind, int x1, int y1, int x2, int y2, int subKind = 0, int type = 0) {
    // Add returns a negative code when it refuses (-1 at the live limit, -2 at the picture limit),
    // so points are set only on a real index and the code is passed back unchanged.
    int i = list.Add(kind, subKind, type, 0);
    if (i >= 0) list.GetAt(i)->SetPoints(x1, y1, x2, y2);
    return i;
  }
  void DrawAll() {
    // One drawing of every object into a 300 x 300 buffer gives the hit tests drawn positions to
    // compare against.
    QImage image = plat::MakeBackBuffer(300, 300);
    plat::Canvas dc(image);
    list.DrawAll(dc, kMaskAllPanes);
  }
  CMyObjList list;
};

TEST_F(ObjListTest, LiveObjectLimitCountsOnlyLiveObjects) {
  // ASSERT stops the loop at the first refusal, so reaching Add below means all 5000 were
  // accepted.
  for (int i = 0; i < 5000; ++i) ASSERT_GE(AddAt(56, 0, 0, 20, 20), 0);
  EXPECT_EQ(list.Add(56, 0, 0, 0), -1);
  list.GetAt(7)->Hide();
  // A hidden object no longer counts as live, so one more add is accepted.
  EXPECT_GE(list.Add(56, 0, 0, 0), 0);
}

// CountImages reports only the 60 pictures with a path, yet another picture is refused with -2
// after 100 live ones, so the pathless ones count toward that limit too; other kinds are still
// accepted.
TEST_F(ObjListTest, ImageLimitCountsLiveImagesWithOrWithoutPath) {
  for (int i = 0; i < 60; ++i) list.GetAt(AddAt(55, 0, 0, 20, 20))->SetText(u"/x/a.jpg");
  for (int i = 0; i < 40; ++i) AddAt(55, 0, 0, 20, 20);  // pictures that lost their path
  EXPECT_EQ(list.CountImages(), 60);
  EXPECT_EQ(list.Add(55, 0, 0, 0), -2);
  EXPECT_GE(list.Add(56, 0, 0, 0), 0);
  // Index 70 is one of the pictures without a path; hiding it is enough to admit a new picture.
  list.GetAt(70)->Hide();
  EXPECT_GE(list.Add(55, 0, 0, 0), 0);
}

// The boxes overlap from 50 to 100; with nothing selected the one added later wins there.
TEST_F(ObjListTest, HitSelectPrefersTheSelectionThenTheFront) {
  int back = AddAt(56, 20, 20, 100, 100);
  int front = AddAt(56, 50, 50, 150, 150);
  DrawAll();
  EXPECT_EQ(list.HitSelect(70, 70, 0), front);
  EXPECT_EQ(list.GetSelectedFlag(front), 1);
  list.ClearSelection();
  EXPECT_EQ(list.HitSelect(30, 30, 0), back);
  EXPECT_EQ(list.HitSelect(70, 70, 0), back);  // the selected one wins, though it is behind
  EXPECT_EQ(list.GetSelectedCount(), 1);
  EXPECT_EQ(list.HitSelect(140, 140, 1), front);  // Shift adds
  EXPECT_EQ(list.GetSelectedCount(), 2);
  EXPECT_EQ(list.HitSelect(250, 250, 0), -1);  // a click on empty space clears
  EXPECT_EQ(list.GetSelectedCount(), 0);
  EXPECT_EQ(list.GetSelectedFlag(back), 0);
}

// A pressed button (value 4) answers 200 rather than a body hit, and HitSelect marks it with flag
// 2, which GetFirstSelected does not report as a selection.
TEST_F(ObjListTest, PressedButtonsAreMarkedApart) {
  int b = AddAt(58, 20, 20, 100, 60);
  list.GetAt(b)->SetButtonValue(4);
  DrawAll();
  EXPECT_EQ(list.HitButton(50, 40), 200);
  EXPECT_EQ(list.HitButton(150, 40), 0);
  EXPECT_EQ(list.HitSelect(50, 40, 0), b);
  EXPECT_EQ(list.GetSelectedFlag(b), 2);
  EXPECT_EQ(list.GetFirstSelected(), nullptr);
  EXPECT_EQ(list.GetButtonCount(), 1);
}

TEST_F(ObjListTest, ZOrderChangesAndTheirRefusals) {
  int a = AddAt(56, 0, 0, 20, 20), b = AddAt(56, 0, 0, 30, 30), c = AddAt(56, 0, 0, 40, 40);
  CMyObj* objs[3] = {list.GetAt(a), list.GetAt(b), list.GetAt(c)};
  DrawAll();
  ASSERT_EQ(list.HitSelect(39, 39, 0), c);
  // c is already frontmost, so moving it to the front (2) is refused with a beep.
  list.ChangeOrder(2);
  EXPECT_EQ(g_beeps, 1);
  // -2 sends c to the back: it becomes index 0 and a and b each move up one, keeping their order.
  list.ChangeOrder(-2);
  EXPECT_EQ(list.GetAt(0), objs[2]);
  EXPECT_EQ(list.GetAt(1), objs[0]);
  EXPECT_EQ(list.GetAt(2), objs[1]);
  // At the back already, one step back (-1) is refused as well.
  list.ChangeOrder(-1);
  EXPECT_EQ(g_beeps, 2);
  // One step forward swaps c with the object now at index 1.
  list.ChangeOrder(1);
  EXPECT_EQ(list.GetAt(1), objs[2]);
  EXPECT_EQ(list.GetAt(0), objs[0]);
}

TEST_F(ObjListTest, ShiftsForInsertedAndDeletedColumnsAndRows) {
  int at100 = AddAt(56, 100, 0, 140, 20), at99 = AddAt(56, 99, 0, 140, 20), wide = AddAt(56, 120, 300, 200, 340);
  // Only objects whose first x is at or past 100 move: at99 stays, though its right edge reaches
  // 140.
  list.ShiftObjects(100, 0, 50, 0);
  EXPECT_EQ(list.GetAt(at100)->GetX1(), 150);
  EXPECT_EQ(list.GetAt(at99)->GetX1(), 99);
  EXPECT_EQ(list.GetAt(wide)->GetX1(), 170);
  // Deleting 250 would put wide at x -80; it is clamped to 0 and keeps its width of 80.
  list.ShiftObjects(100, 0, -250, 0);
  EXPECT_EQ(list.GetAt(wide)->GetX1(), 0);
  EXPECT_EQ(list.GetAt(wide)->GetX2(), 80);
  list.ShiftObjects(0, 300, 0, 10);
  EXPECT_EQ(list.GetAt(wide)->GetY1(), 310);
  EXPECT_EQ(list.GetAt(at100)->GetY1(), 0);
  // The largest right edge left is at99's unmoved 140; the largest bottom is wide's, now 310 to
  // 350.
  EXPECT_EQ(list.GetMaxX(), 140);
  EXPECT_EQ(list.GetMaxY(), 350);
}

TEST_F(ObjListTest, SelectionQueriesAndChanges) {
  for (int i = 0; i < 101; ++i) AddAt(57, i, 0, i + 5, 5);
  EXPECT_EQ(list.SelectAll(), 101);
  CMyObj* out[101];
  // A buffer of 100 is too small for 101 selected objects, so nothing is copied and -1 is
  // returned.
  EXPECT_EQ(list.GetSelected(100, out), -1);
  EXPECT_EQ(list.GetSelected(101, out), 101);
  // Each property code is checked on the last object; code 3 takes a pen width code, giving
  // thickness 4 x 30 = 120, and code 6 stores cap value 1 as flag 0x100.
  struct Case {
    int code, value;
    int (*get)(const CMyObj&);
    int want;
  } cases[] = {
      {1, 0x123, [](const CMyObj& o) { return int(o.GetPenColor()); }, 0x123},
      {2, 0x456, [](const CMyObj& o) { return int(o.GetBackColor()); }, 0x456},
      {3, 4, [](const CMyObj& o) { return o.GetThickness(); }, 120},
      {4, 2, [](const CMyObj& o) { return o.GetStartHead(); }, 2},
      {5, 4, [](const CMyObj& o) { return o.GetEndHead(); }, 4},
      {6, 1, [](const CMyObj& o) { return o.GetCapFlags(); }, 0x100},
      {7, 3, [](const CMyObj& o) { return o.GetAttributes().lineStyle & 0xF; }, 3},
      {8, 40, [](const CMyObj& o) { return o.GetAttributes().cornerSize; }, 40},
      {9, 2, [](const CMyObj& o) { return o.GetAttributes().hAlign; }, 2},
      {10, 0, [](const CMyObj& o) { return o.GetAttributes().vAlign; }, 0},
  };
  for (const Case& c : cases) {
    list.SetSelectedProp(c.code, c.value);
    EXPECT_EQ(c.get(*list.GetAt(100)), c.want) << c.code;
  }
  list.MoveSelected(10, 20);
  // Object 3 started at y 0, so a move of 20 puts it at 20.
  EXPECT_EQ(list.GetAt(3)->GetY1(), 20);
  list.HideSelected();
  EXPECT_EQ(list.CountLive(), 0);
  EXPECT_EQ(list.GetSelectedCount(), 0);
}

TEST_F(ObjListTest, SelectInRectTakesObjectsWhollyInside) {
  int in = AddAt(56, 20, 20, 60, 60);
  AddAt(56, 50, 50, 150, 150);
  EXPECT_EQ(list.SelectInRect(10, 10, 100, 100), 1);
  EXPECT_EQ(list.GetFirstSelected(), list.GetAt(in));
}

TEST_F(ObjListTest, PasteCopyGivesTheCopyItsOwnTextAndPicture) {
  int t = AddAt(56, 20, 20, 60, 60);
  list.GetAt(t)->SetText(u"元");
  // The copy keeps the 40-unit size at its new place: y2 = 120 + 40 = 160.
  int copy = list.PasteCopy(list.GetAt(t), 100, 120, 1);
  ASSERT_GE(copy, 0);
  CMyObj* c = list.GetAt(copy);
  EXPECT_NE(c->GetTextIndex(), list.GetAt(t)->GetTextIndex());
  EXPECT_EQ(c->GetText(), u"元");
  EXPECT_EQ(c->GetX1(), 100);
  EXPECT_EQ(c->GetY2(), 160);
  EXPECT_EQ(list.GetSelectedCount(), 1);
  EXPECT_EQ(list.GetSelectedFlag(copy), 1);

  // A picture this program made is copied to a fresh private file; a foreign path is shared.
  std::u16string own = objtemp::MakePictureFileName();
  objtest::WriteFile(own, {1, 2, 3});
  int img = AddAt(55, 0, 0, 40, 40);
  list.GetAt(img)->SetText(own);
  list.GetAt(img)->SetOwnsPictureFile(true);
  int imgCopy = list.PasteCopy(list.GetAt(img), 50, 50, 0);
  ASSERT_GE(imgCopy, 0);
  std::u16string copied = list.GetAt(imgCopy)->GetText();
  EXPECT_NE(copied, own);
  EXPECT_TRUE(objtemp::InPictureFolder(copied));
  EXPECT_EQ(objtest::ReadFile(copied), (objtest::Bytes{1, 2, 3}));
  list.GetAt(img)->SetOwnsPictureFile(false);
  int foreign = list.PasteCopy(list.GetAt(img), 60, 60, 0);
  EXPECT_EQ(list.GetAt(foreign)->GetText(), own);
  EXPECT_FALSE(list.GetAt(foreign)->OwnsPictureFile());
  // Only files owned by an object are removed: the private copy goes, while own stays since img
  // was set to no longer own it.
  list.DeleteImageFiles();
  EXPECT_FALSE(plat::FileExists(copied));
  EXPECT_TRUE(plat::FileExists(own));  // its object no longer owns it
  plat::DeleteFile(own);

  // A null source gives -11, and a kind 54 object without a figure gives -30.
  EXPECT_EQ(list.PasteCopy(nullptr, 0, 0, 0), -11);
  CMyObj noFigure;
  noFigure.Init(54, 0, 0);
  noFigure.SetPoints(0, 0, 20, 20);
  EXPECT_EQ(list.PasteCopy(&noFigure, 0, 0, 0), -30);
}

TEST_F(ObjListTest, DrawAllReportsPlaceholdersAndDragOutlinesFollowTheOffset) {
  int img = AddAt(55, 10, 10, 50, 50);
  list.GetAt(img)->SetText(u"/nonexistent/p.jpg");
  int box = AddAt(56, 100, 100, 140, 130);
  QImage image = plat::MakeBackBuffer(300, 300);
  {
    plat::Canvas dc(image);
    // The picture path does not exist and the mask asks for no pictures, so DrawAll reports a
    // placeholder.
    EXPECT_TRUE(list.DrawAll(dc, kMaskAllPanes | kMaskNoPictures));
  }
  EXPECT_EQ(list.GetPlaceholderFlag(), 1);
  list.HitSelect(120, 115, 0);
  ASSERT_EQ(list.GetSelectedFlag(box), 1);
  image = plat::MakeBackBuffer(300, 300);
  {
    plat::Canvas dc(image);
    dc.SelectPen(plat::PenStyle::Solid, 1, 0x0000FF);
    // The selected box, 100 to 140 by 100 to 130, is outlined shifted by (20, 10), at 120 to 160
    // by 110 to 140: (130, 110) lies on the top edge, (160, 125) on the right edge, and (140,
    // 125), the old right edge, stays white.
    list.DrawDragOutlines(dc, 20, 10);
  }
  EXPECT_EQ(Pixel(image, 130, 110), 0x0000FFu);
  EXPECT_EQ(Pixel(image, 160, 125), 0x0000FFu);
  EXPECT_EQ(Pixel(image, 140, 125), 0xFFFFFFu);
}

}  // namespace
