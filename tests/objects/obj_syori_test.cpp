/*
 * Tests CMyObjSyori, the controller that turns mouse, key and copy/paste calls into edits of a
 * CMyObjList. The fixture binds it to a 300×300 back buffer as its window and to a list, at scale
 * 1 with grid snapping off. Most tests add objects with AddAt and call Paint, because hit tests
 * need a drawing first, before they drive MouseDown, MouseMove and MouseUp. MouseUp's result is
 * checked as 0 for a creation, a plain click or a band selection; 1 for a move or resize; 2 for a
 * pressed button; and -1 for a refused creation. Messages are read from the fixture's prompt.
 */
#include "objects/obj_syori.h"

#include <gtest/gtest.h>

#include "obj_fixture.h"
#include "obj_test_util.h"
#include "platform/ui/canvas.h"

using objtest::Pixel;

namespace {

class ObjSyoriTest : public ObjTest {
 protected:
  void SetUp() override {
    ObjTest::SetUp();
    // A fresh buffer for each test; the XOR test reads untouched pixels back as white 0xFFFFFF.
    front = plat::MakeBackBuffer(300, 300);
    syori.SetWindow(&front);
    // Scale is set through the class, not the instance, so it is reset here for every test.
    CMyObj::SetScale(1.0, 1.0);
    syori.SetList(&list);
    syori.SetGridSnap(0);
  }
  // Draws the sheet's objects (hit tests need a drawing first) and clears the front image.
  void Paint() {
    front = plat::MakeBackBuffer(300, 300);
    plat::Canvas dc(front);
    syori.DrawAllScreen(dc, kMaskAllPanes);
  }
  // One press, a single move to the end point, and a release; returns MouseUp's result. A shift of
  // 1 adds to the selection.
  int Drag(int x1, int y1, int x2, int y2, int shift = 0) {
    syori.MouseDown(x1, y1, shift);
    int cursor = 0;
    syori.MouseMove(x2, y2, &cursor);
    return syori.MouseUp(x2, y2);
  }
  // Adds an object of the given kind and sets its two points; returns its index in the list.
  int AddAt(int kind, int x1, int y1, int x2, int y2, int subKind = 0, int type = 0) {
    int i = list.Add(kind, subKind, type, 0);
    list.GetAt(i)->SetPoints(x1, y1, x2, y2);
    return i;
  }
  QImage front;
  CMyObjList list;
  CMyObjSyori syori;
};

TEST_F(ObjSyoriTest, SnappingToTheGrid) {
  syori.SetGridSnap(4);
  syori.SetOrigin(40, 40);
  // With origin 40 and grid 4, x snaps to the nearest step counted from the origin, with ties
  // going up. 47 is 7 past the origin and goes to 48, 45 goes to 44, and 42 (a tie at 2) goes to
  // 44. 30 lies left of the origin and goes to 40.
  struct Case {
    int x, want;
  } cases[] = {{47, 48}, {45, 44}, {30, 40}, {42, 44}, {40, 40}};
  for (const Case& c : cases) EXPECT_EQ(syori.SnapPoint(c.x, 60).x, c.want) << c.x;
  // 17 and -1 are refused and leave the grid at 4; 0 turns snapping off.
  syori.SetGridSnap(17);
  syori.SetGridSnap(-1);
  EXPECT_EQ(syori.GetGridSnap(), 4);
  syori.SetGridSnap(0);
  EXPECT_EQ(syori.SnapPoint(47, 45).x, 47);
  // A negative origin is stored as 0.
  syori.SetOrigin(-5, -1);
  EXPECT_EQ(CMyObj::GetOriginX(), 0);
}

TEST_F(ObjSyoriTest, CreationNeedsADragOfTheKindsMinimum) {
  // Kind 57 with a last argument of 1 is created from a 2-pixel drag, while kind 56 refuses a 10
  // by 9 drag with -1 and adds nothing.
  syori.SetCreateKind(57, 0, 1);
  EXPECT_EQ(Drag(20, 20, 22, 20), 0);
  ASSERT_EQ(list.CountLive(), 1);
  EXPECT_EQ(list.GetAt(0)->GetX2(), 22);
  // A finished or refused creation disarms the kind.
  EXPECT_FALSE(syori.IsCreating());
  syori.SetCreateKind(56, 0, 0);
  EXPECT_EQ(Drag(50, 50, 60, 59), -1);
  EXPECT_EQ(list.CountLive(), 1);
  EXPECT_FALSE(syori.IsCreating());
  // A click with a kind armed creates nothing and keeps it armed.
  syori.SetCreateKind(56, 0, 0);
  syori.MouseDown(50, 50, 0);
  EXPECT_EQ(syori.MouseUp(50, 50), 0);
  EXPECT_TRUE(syori.IsCreating());
  EXPECT_EQ(Drag(50, 50, 100, 90), 0);
  EXPECT_EQ(list.CountLive(), 2);
  // The newly created object becomes the first selected one.
  EXPECT_EQ(list.GetFirstSelected(), list.GetAt(1));
  syori.SetCreateKind(12, 0, 0);
  // Kind 12 cannot be created: -1 and a message.
  EXPECT_EQ(Drag(50, 50, 100, 90), -1);
  EXPECT_EQ(prompt.Requests().back().text, u"選択できない区分です。");
}

// The outline is drawn with XOR, so drawing it again at the old place restores white. After the
// move to (120,120), the old bottom edge at y 90 reads white again.
TEST_F(ObjSyoriTest, RubberOutlineIsDrawnWithExclusiveOrAndErased) {
  syori.SetCreateKind(56, 0, 0);
  syori.MouseDown(50, 50, 0);
  int cursor = 0;
  syori.MouseMove(100, 90, &cursor);
  // (75,50) lies on the top edge of the first outline, which runs from (50,50) to (100,90).
  EXPECT_NE(Pixel(front, 75, 50), 0xFFFFFFu);
  syori.MouseMove(120, 120, &cursor);
  EXPECT_EQ(Pixel(front, 75, 90), 0xFFFFFFu);  // the first outline is gone
  EXPECT_NE(Pixel(front, 120, 100), 0xFFFFFFu);
  syori.MouseUp(120, 120);
}

// A kind-57 object with subKind 20 is grabbed near point 1. With grid 4 the drop at (43,30) snaps
// to (44,32), and point 2 stays at (100,120).
TEST_F(ObjSyoriTest, DraggingPointOneOfAConnectorMovesOnlyThatPoint) {
  syori.SetGridSnap(4);
  int i = AddAt(57, 20, 20, 100, 120, 20, 0);
  Paint();
  // Selecting first means the press one pixel off point 1 starts a drag instead of a new
  // selection.
  list.HitSelect(20, 20, 0);
  syori.MouseDown(21, 21, 0);
  EXPECT_TRUE(syori.IsDragging());
  int cursor = 0;
  syori.MouseMove(43, 30, &cursor);
  EXPECT_EQ(syori.MouseUp(43, 30), 1);
  CMyObj* o = list.GetAt(i);
  EXPECT_EQ(o->GetX1(), 44);
  EXPECT_EQ(o->GetY1(), 32);
  EXPECT_EQ(o->GetX2(), 100);
  EXPECT_EQ(o->GetY2(), 120);
}

TEST_F(ObjSyoriTest, MovingSelectionsAndSingleBoxes) {
  int a = AddAt(56, 20, 20, 60, 60), b = AddAt(56, 100, 100, 140, 140);
  Paint();
  syori.MouseDown(30, 30, 0);
  syori.MouseDown(110, 110, 1);  // Shift adds the second
  ASSERT_EQ(list.GetSelectedCount(), 2);
  int cursor = 0;
  // The drag from (110,110) to (120,127) moves both objects by (10,17): a goes from (20,20) to
  // (30,37) and b to (110,117).
  syori.MouseMove(120, 127, &cursor);
  EXPECT_EQ(syori.MouseUp(120, 127), 1);
  EXPECT_EQ(list.GetAt(a)->GetX1(), 30);
  EXPECT_EQ(list.GetAt(a)->GetY1(), 37);
  EXPECT_EQ(list.GetAt(b)->GetX1(), 110);
  EXPECT_EQ(list.GetAt(b)->GetY1(), 117);
  // One box: its rectangle comes straight from the outline.
  Paint();
  syori.MouseDown(250, 250, 0);  // clears
  Paint();
  // a alone is grabbed at (40,50) and moved by (5,10), so it now spans (35,47) to (75,87).
  syori.MouseDown(40, 50, 0);
  syori.MouseMove(45, 60, &cursor);
  EXPECT_EQ(syori.MouseUp(45, 60), 1);
  EXPECT_EQ(list.GetAt(a)->GetX1(), 35);
  EXPECT_EQ(list.GetAt(a)->GetY2(), 87);
  // Resizing at a corner.
  Paint();
  syori.MouseDown(75, 47, 0);  // corner (x2, y1)
  syori.MouseMove(95, 40, &cursor);
  // With no grid, the corner takes the release point exactly: x2 95, y1 40.
  EXPECT_EQ(syori.MouseUp(95, 40), 1);
  EXPECT_EQ(list.GetAt(a)->GetX2(), 95);
  EXPECT_EQ(list.GetAt(a)->GetY1(), 40);
}

TEST_F(ObjSyoriTest, HoverCursorsAndMacroButtons) {
  int box = AddAt(56, 20, 20, 60, 60);
  int button = AddAt(58, 100, 100, 160, 130);
  list.GetAt(button)->SetButtonValue(5);
  Paint();
  int cursor = -1;
  // Hovering a button that has a value returns 1 and the hand cursor, even with nothing selected.
  EXPECT_EQ(syori.MouseMove(120, 110, &cursor), 1);
  EXPECT_EQ(cursor, kCursorHand);
  syori.MouseDown(40, 40, 0);
  EXPECT_EQ(list.GetSelectedFlag(box), 1);
  // With the box selected: its point 1 gives the point-handle cursor, its (x2,y1) corner the
  // corner handle, its inside the move cursor, and empty space none.
  struct Case {
    int x, y, cursor;
  } cases[] = {{20, 20, kCursorPointHandle}, {60, 20, kCursorCornerHandle}, {40, 40, kCursorMove}, {90, 90, kCursorNone}};
  syori.MouseUp(40, 40);
  for (const Case& c : cases) {
    EXPECT_EQ(syori.MouseMove(c.x, c.y, &cursor), 1);
    EXPECT_EQ(cursor, c.cursor) << c.x << "," << c.y;
  }
  // A press on a set button: 2 on release, its value, and no selection left.
  syori.MouseDown(120, 110, 0);
  EXPECT_EQ(syori.MouseUp(120, 110), 2);
  EXPECT_EQ(syori.GetPressedButtonValue(), 5);
  EXPECT_EQ(list.GetSelectedCount(), 0);
}

// Select mode 1 turns the drag into a band selection. It picks the box inside (10,10)–(80,80), not
// the one at 100–140, and the mode drops back to 0.
TEST_F(ObjSyoriTest, RubberBandSelectsInSelectMode) {
  AddAt(56, 20, 20, 60, 60);
  AddAt(56, 100, 100, 140, 140);
  Paint();
  syori.SetSelectMode(1);
  EXPECT_EQ(Drag(10, 10, 80, 80), 0);
  EXPECT_EQ(list.GetSelectedCount(), 1);
  EXPECT_EQ(syori.GetSelectMode(), 0);
}

TEST_F(ObjSyoriTest, CopyPasteDeleteAndLimits) {
  int a = AddAt(56, 20, 30, 60, 70), b = AddAt(57, 50, 10, 90, 40);
  list.GetAt(a)->SetText(u"あ");
  // Nothing has been copied yet: -2.
  EXPECT_EQ(syori.PasteAt(0, 0), -2);
  list.SelectAll();
  EXPECT_EQ(syori.CopySelected(), 2);
  EXPECT_TRUE(syori.HasCopy());
  syori.SetGridSnap(4);
  EXPECT_EQ(syori.PasteAt(101, 203), 0);  // the group's top-left lands on (100, 204)
  ASSERT_EQ(list.GetCount(), 4);
  // The group's top-left is (20,10). a sits (0,20) from it and lands at (100,224); b sits (30,0)
  // from it and lands at (130,204).
  EXPECT_EQ(list.GetAt(2)->GetX1(), 100);
  EXPECT_EQ(list.GetAt(2)->GetY1(), 224);
  EXPECT_EQ(list.GetAt(3)->GetX1(), 130);
  EXPECT_EQ(list.GetAt(3)->GetY1(), 204);
  EXPECT_EQ(list.GetAt(2)->GetText(), u"あ");
  EXPECT_EQ(list.GetSelectedCount(), 2);
  // PasteInPlace adds the copies at their copied positions; index 5 is the copy of b.
  EXPECT_EQ(syori.PasteInPlace(), 0);
  EXPECT_EQ(list.GetAt(5)->GetX1(), list.GetAt(b)->GetX1());
  // Key 46 deletes the two selected in-place copies, leaving 4 live, and drops the copy buffer. A
  // second press with nothing selected returns 0.
  EXPECT_EQ(syori.KeyDown(46), 1);
  EXPECT_FALSE(syori.HasCopy());
  EXPECT_EQ(list.CountLive(), 4);
  EXPECT_EQ(syori.KeyDown(46), 0);
  // 101 more objects make the selection too large to copy: -1, and no copy is kept.
  for (int i = 0; i < 101; ++i) AddAt(57, i, 0, i + 5, 5);
  list.SelectAll();
  EXPECT_EQ(syori.CopySelected(), -1);
  EXPECT_FALSE(syori.HasCopy());
  // A controller with no list refuses PasteInPlace with -1 and ignores presses.
  CMyObjSyori unbound;
  EXPECT_EQ(unbound.PasteInPlace(), -1);
  EXPECT_EQ(unbound.MouseDown(1, 1, 0), 0);
}

TEST_F(ObjSyoriTest, FittingPicturesKeepsTheirProportions) {
  std::u16string dir = objtest::MakeTempDir();
  struct Case {
    int pw, ph, ow, oh, enlarge, w, h;
  } cases[] = {{400, 200, 100, 100, 0, 100, 50}, {40, 20, 100, 100, 0, 50, 50}, {40, 20, 100, 100, 1, 100, 50}};
  for (const Case& c : cases) {
    // An all-black 24-bit BMP of pw by ph pixels, written over the same file in every round and
    // added as a new object.
    objtest::WriteFile(dir + u"p.bmp", objtest::Bmp(c.pw, c.ph, 24, {}, objtest::Rows24(c.pw, c.ph, [](int, int) { return 0u; })));
    ASSERT_EQ(syori.AddImage(dir + u"p.bmp", 10, 10), 0);
    CMyObj* o = list.GetAt(syori.GetCurrentIndex());
    // The object is given ow by oh before fitting. With enlarge 1, the 40 by 20 picture grows to
    // 100 by 50, keeping its 2:1 ratio; the picture's own width follows the object.
    o->SetDeviceSize(c.ow, c.oh);
    ASSERT_EQ(syori.FitImage(c.enlarge, 1000, 1000), 0);
    EXPECT_EQ(o->GetDeviceWidth(), c.w) << c.pw;
    EXPECT_EQ(o->GetDeviceHeight(), c.h) << c.pw;
    EXPECT_EQ(o->GetPicture()->GetWidth(), c.w);
  }
  int box = AddAt(56, 0, 0, 30, 30);
  list.ClearSelection();
  CMyObjSyori fresh;
  fresh.SetList(&list);
  // With no current object and nothing selected, FitImage asks for a selection and returns -1.
  EXPECT_EQ(fresh.FitImage(0, 100, 100), -1);
  EXPECT_EQ(prompt.Requests().back().text, u"オブジェクトを選択してください。");
  (void)box;
}

TEST_F(ObjSyoriTest, ScalesViewsAndDrawing) {
  syori.SetScale(0, 0);  // refused: it would divide by zero later
  EXPECT_EQ(syori.GetScale(0), 1.0);
  // An x scale of -1 is raised to 0.1.
  syori.SetScale(-1, 2);
  EXPECT_EQ(syori.GetScale(0), 0.1);
  EXPECT_EQ(syori.GetScale(1), 2.0);
  syori.SetOrigin(7, 8);
  syori.SetViewX(0, 10, 20, 500);
  // SaveView keeps scale, origin and view, and RestoreView brings all three back after they have
  // been changed.
  syori.SaveView();
  syori.SetScale(3, 3);
  syori.SetOrigin(0, 0);
  syori.SetViewX(0, 0, 0, 9999);
  syori.RestoreView();
  EXPECT_EQ(syori.GetScale(1), 2.0);
  EXPECT_EQ(CMyObj::GetOriginX(), 7);
  EXPECT_EQ(CMyObj::GetViewX().scrollStart, 20);
  syori.SetScale(1, 1);
  syori.SetOrigin(0, 0);
  syori.SetViewX(0, 0, 0, 9999);
  int img = AddAt(55, 10, 10, 50, 50);
  // An image object pointing at a file that does not exist still takes part in drawing.
  list.GetAt(img)->SetText(u"/nowhere/x.jpg");
  QImage image = plat::MakeBackBuffer(100, 100);
  plat::Canvas dc(image);
  EXPECT_EQ(syori.DrawAllScreen(dc, 26), 2);
  EXPECT_EQ(syori.DrawAll(dc, 15), 1);
  syori.ShiftForInsert(0, 0, 5, 0);
  // After ShiftForInsert, the right edge reads 55, five past the image's x2 of 50, and the bottom
  // stays at 50.
  EXPECT_EQ(syori.GetObjectsRight(), 55);
  EXPECT_EQ(syori.GetObjectsBottom(), 50);
}

}  // namespace
