#include <gtest/gtest.h>

#include "obj_fixture.h"
#include "objects/core/obj_list.h"
#include "platform/ui/canvas.h"

namespace {

class ObjHitTest : public ObjTest {
 protected:
  // Hit tests refuse objects that were not drawn, so each object is drawn once first.
  static void Drawn(CMyObj& o) {
    QImage image = plat::MakeBackBuffer(300, 300);
    plat::Canvas dc(image);
    o.Draw(dc, 0, kMaskAllPanes);
  }
  struct Point {
    int x, y, part;
  };
  static void Check(CMyObj& o, std::initializer_list<Point> points, int mode = 0) {
    Drawn(o);
    for (const Point& p : points) EXPECT_EQ(o.HitTest(p.x, p.y, mode), p.part) << p.x << "," << p.y;
  }
};

TEST_F(ObjHitTest, LinesAreHitNearTheirPointsAndSegments) {
  auto line = Make(57, 0, 1, 20, 50, 120, 50);
  Check(*line, {{22, 47, 1}, {118, 53, 2}, {70, 54, 100}, {70, 55, 0}, {70, 46, 100}, {125, 50, 0}, {10, 50, 0}});
  auto diagonal = Make(57, 0, 1, 0, 0, 100, 100);
  Check(*diagonal, {{50, 57, 100}, {50, 59, 0}, {106, 104, 0}});
}

TEST_F(ObjHitTest, ElbowConnectorsAreHitAlongTheirRoute) {
  auto l = Make(57, 10, 1, 0, 0, 100, 100);  // right along y 0, then down x 100
  Check(*l, {{50, 2, 100}, {100, 50, 100}, {50, 50, 0}, {0, 50, 0}});
  auto r = Make(57, 11, 1, 0, 0, 100, 100);  // down x 0, then right along y 100
  Check(*r, {{0, 50, 100}, {50, 100, 100}, {100, 50, 0}});
  // Sub-type 20 with its bend point above point 1: the last leg runs from point 2 up to it.
  auto u = Make(57, 20, 1, 0, 50, 60, 100);
  u->SetBend(0, 10, 2);
  Check(*u, {{60, 10, 6}, {60, 30, 100}, {0, 75, 100}, {30, 100, 100}, {30, 10, 0}});
  auto v = Make(57, 21, 1, 0, 0, 60, 100);
  Check(*v, {{0, 100, 6}, {60, 50, 100}, {30, 100, 100}});
}

TEST_F(ObjHitTest, BoxesGiveCornersThenBody) {
  auto box = Make(56, 0, 0, 20, 20, 80, 60);
  Check(*box, {{21, 19, 1}, {80, 60, 2}, {78, 22, 3}, {22, 58, 4}, {50, 40, 100}, {84, 40, 0}, {81, 30, 0}});
}

TEST_F(ObjHitTest, MacroButtonsArePressedUnlessEdited) {
  auto button = Make(58, 0, 0, 20, 20, 80, 60);
  button->SetButtonValue(3);
  Check(*button, {{50, 40, 200}, {20, 20, 200}, {90, 40, 0}});
  Check(*button, {{50, 40, 100}, {20, 20, 1}}, 1);
  CMyObj::SetButtonEditMode(1);
  Check(*button, {{50, 40, 100}, {80, 60, 2}});
  CMyObj::SetButtonEditMode(0);
  button->SetButtonValue(0);
  Check(*button, {{50, 40, 100}, {80, 20, 3}});
}

TEST_F(ObjHitTest, CalloutTailHandleIsWhereItWasLastDrawn) {
  CMyObj::SetOrigin(5, 5);
  auto callout = Make(53, 0, 0, 20, 20, 120, 70);
  Check(*callout, {{62, 82, 5}, {30, 30, 100}});  // tail tip at (57, 77) plus the origin
}

TEST_F(ObjHitTest, ObjectsNotDrawnOrScrolledAwayAreNotHit) {
  auto box = Make(56, 0, 0, 20, 20, 80, 60);
  EXPECT_EQ(box->HitTest(50, 40, 0), 0);
  Drawn(*box);
  CMyObj::SetViewX(0, 0, 500, 900);  // scrolled out of view since the drawing
  EXPECT_EQ(box->HitTest(50, 40, 0), 0);
}

TEST_F(ObjHitTest, DeviceRectangleContainment) {
  auto box = Make(56, 0, 0, 20, 20, 80, 60);
  EXPECT_EQ(box->IsInDeviceRect(10, 10, 90, 70), 1);
  EXPECT_EQ(box->IsInDeviceRect(90, 70, 20, 20), 1);  // corners in any order, ends included
  EXPECT_EQ(box->IsInDeviceRect(30, 10, 90, 70), 0);
  CMyObj::SetScale(2.0, 2.0);
  EXPECT_EQ(box->IsInDeviceRect(40, 40, 160, 120), 1);
  EXPECT_EQ(box->IsInDeviceRect(40, 40, 150, 120), 0);
}

}  // namespace
