// The drawing-object controller of one book window as its grid view drives it: the view hands the
// coordinate state over on every render and draws the sheet's objects through it; the window
// routes mouse, keys and commands to the controller itself.
#pragma once
#include "gridview/kav_draw_seams.h"
#include "objects/obj_syori.h"

class BookObjectLayer : public KavObjectLayer {
 public:
  CMyObjSyori& Syori() { return m_syori; }

  void SetViewOffset(int x, int y) override { CMyObj::SetWindowOffset(x, y); }
  void SetScale(double x, double y) override { m_syori.SetScale(x, y); }
  double GetScale(int axis) const override { return m_syori.GetScale(axis); }
  void SetOrigin(int x, int y) override { m_syori.SetOrigin(x, y); }
  void SetViewX(int a, int b, int c, int d) override { m_syori.SetViewX(a, b, c, d); }
  void SetViewY(int a, int b, int c, int d) override { m_syori.SetViewY(a, b, c, d); }
  int DrawAllScreen(plat::Canvas& dc, int paneMask) override { return m_syori.DrawAllScreen(dc, paneMask); }
  void ShiftForInsert(int x, int y, int dx, int dy) override { m_syori.ShiftForInsert(x, y, dx, dy); }

 private:
  CMyObjSyori m_syori;
};

// Shapes with text, figures and text boxes carry a text the user types; other kinds have none.
inline bool ObjectTakesText(int kind) { return kind == kObjCallout || kind == kObjFigure || kind == kObjTextBox; }
