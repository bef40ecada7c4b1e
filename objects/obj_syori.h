// CMyObjSyori: the object editing controller of one book window. It arms the creation of new
// objects, runs the mouse drags that create, resize, bend and move objects or select them by
// rectangle (drawing an exclusive-or rubber outline on the window's front image), keeps a copy
// buffer, applies attributes to the selection, adds pictures, and is the entry through which the
// grid view and the page renderer set the object layer's class-wide coordinate state.
// Files: obj_syori.cpp (binding, selection, copy buffer, pictures, view), obj_syori_mouse.cpp.
#pragma once
#include <QImage>
#include <cstdint>
#include <string>

#include "objects/core/obj_list.h"

class CMyLine;
class QWidget;

// The shape of a rubber outline.
enum ObjOutlineKind : int32_t {
  kOutlineLine = 0,
  kOutlineRect = 1,
  kOutlineTail = 2,
  kOutlineBendX = 3,
  kOutlineBendY = 4,
  kOutlineElbowX = 10,
  kOutlineElbowY = 11,
  kOutlineUx = 20,
  kOutlineUy = 21,
};

// ObjCursorKind, reported while hovering.
enum ObjCursorKind : int32_t {
  kCursorNone = 0,
  kCursorPointHandle = 1,  // north-west/south-east sizing
  kCursorCornerHandle = 2, // north-east/south-west sizing
  kCursorMove = 3,
  kCursorHand = 4,
};

class CMyObjSyori {
 public:
  CMyObjSyori() = default;
  ~CMyObjSyori() = default;
  CMyObjSyori(const CMyObjSyori&) = delete;
  CMyObjSyori& operator=(const CMyObjSyori&) = delete;

  // --- binding and arming ---
  // The window whose front image shows the rubber outline (the widget is repainted after each
  // outline; either may be null); sets the device factors from the widget's screen.
  void SetWindow(QImage* front, QWidget* widget = nullptr);
  void SetKindDefaults(int slot, uint32_t penColor, uint32_t backColor, int penWidth);
  void SetList(CMyObjList* list) { m_list = list; }
  CMyObjList* GetList() const { return m_list; }
  void SetGridSnap(int grid);
  int GetGridSnap() const { return m_grid; }
  void SetShapeSource(CMyLine* elements, int start);
  void SetCreateKind(int kind, int subKind, int type);
  bool IsCreating() const { return m_armedKind != 0; }
  bool IsDragging() const { return m_dragging != 0; }
  int GetSelectMode() const { return m_selectMode; }
  void SetSelectMode(int mode) { m_selectMode = uint8_t(mode); }
  static int GetOutlineKind(int kind, int subKind);

  // --- mouse and keys (device points of the window) ---
  int MouseDown(int x, int y, int shift);
  int MouseMove(int x, int y, int* cursor);
  // The end point is the last one the mouse moved to; x and y are taken for the callers' sake.
  int MouseUp(int x = 0, int y = 0);
  CMyObj* GetCurrentAt(int x, int y);
  int GetPressedButtonValue() const { return m_pressedValue; }
  // Only Delete (46) acts; ctrl and shift are not used.
  int KeyDown(int key, int ctrl = 0, int shift = 0);
  // A device point snapped to the grid in sheet units.
  ObjPoint SnapPoint(int x, int y) const;
  // A sheet coordinate rounded to the nearest grid line (never below 0); grid 0 leaves it.
  int SnapUnits(int u) const;

  // --- selection, attributes and order ---
  int CountObjects() const { return m_list ? m_list->CountLive() : 0; }
  int CountSelected() const { return m_list ? m_list->GetSelectedCount() : 0; }
  CMyObj* GetFirstSelected() const { return m_list ? m_list->GetFirstSelected() : nullptr; }
  void SetSelectedProp(int code, int value);
  void SetSelectedFont(const plat::LogFontW& font, uint32_t colour);
  int ChangeOrder(int step);

  // --- copy buffer ---
  int CopySelected();
  void ClearCopy();
  bool HasCopy() const { return m_copyCount > 0; }
  int PasteAt(int x, int y);
  int PasteInPlace();
  int SelectAllAndCopy();

  // --- pictures ---
  int AddImage(const std::u16string& path, int x, int y);
  int FitImage(int allowEnlarge, int maxWidth, int maxHeight);

  // --- coordinate state and drawing ---
  void SetOrigin(int x, int y);
  void SetScale(double x, double y);
  double GetScale(int flag) const;
  void SetViewX(int a, int b, int c, int d) { CMyObj::SetViewX(a, b, c, d); }
  void SetViewY(int a, int b, int c, int d) { CMyObj::SetViewY(a, b, c, d); }
  void SaveView();
  void RestoreView();
  void ShiftForInsert(int x, int y, int dx, int dy);
  // 0 nothing drawn, 1 drawn, 2 drawn with a picture placeholder (a redraw with pictures is due).
  int DrawAllScreen(plat::Canvas& dc, int mask);
  int DrawAll(plat::Canvas& dc, int mask);
  int GetObjectsRight() const { return m_list ? m_list->GetMaxX() : 0; }
  int GetObjectsBottom() const { return m_list ? m_list->GetMaxY() : 0; }
  int GetCurrentIndex() const { return m_current; }

 private:
  void StartDrag(int x, int y, int outline);
  void DrawOutline();
  void BuildFigure(CMyObj* o);
  int Paste(bool atPoint, int x, int y);
  void Warn(const char16_t* text) const;

  QImage* m_front = nullptr;
  QWidget* m_widget = nullptr;
  CMyObjList* m_list = nullptr;
  int32_t m_shapeStart = -1;
  CMyLine* m_shapeList = nullptr;
  int32_t m_grid = 4;
  uint8_t m_selectMode = 0;
  int32_t m_originX = 0, m_originY = 0;
  int32_t m_armedKind = 0, m_armedSubKind = 0, m_armedType = 0;
  int32_t m_dragging = 0;
  uint8_t m_moved = 0;
  int32_t m_outlineDrawn = 0;
  int32_t m_outline = 0;
  ObjPoint m_start, m_end;
  ObjPoint m_pointA, m_pointB;
  int32_t m_current = -1;
  int32_t m_hit = 0;
  int32_t m_pressedValue = 0;
  int32_t m_copyCount = 0;
  CMyObj* m_copy[100] = {};
  ObjPoint m_offset1, m_offset2;
  ObjPoint m_dragOrigin;
  struct SavedView {
    double deviceX = 0, deviceY = 0, scaleX = 0, scaleY = 0;
    int32_t originX = 0, originY = 0;
    ObjViewState viewX, viewY;
  } m_saved;
};
