// CMyObjSyori: the mouse drags that create, resize, bend and move objects, the rubber outline and
// the Delete key.
#include <QWidget>
#include <cstdlib>

#include "objects/core/obj_math.h"
#include "objects/core/obj_texts.h"
#include "objects/draw_util.h"
#include "objects/obj_syori.h"
#include "platform/ui/canvas.h"

using objmath::Trunc;

namespace {
// Runs each mouse drag as a small state machine over MouseDown, MouseMove and MouseUp. MouseDown
// begins a drag in one of three ways. It starts a creation drag when a kind is armed, or a
// rectangle selection in select mode when nothing is selected after the hit. Otherwise it records
// which part of the current object was hit, with fixed and moving points in device coordinates.
// MouseMove then erases the previous exclusive-or outline by drawing it again, moves m_end or the
// whole m_start/m_end pair to the grid, and draws the new outline. MouseUp applies the drag to the
// current object, selects by rectangle, or creates the armed object when m_current is -1.
constexpr int kDeleteKey = 46;
const char16_t* kCreateFailed = u"オブジェクト作成に失敗しました。";
}  // namespace

int CMyObjSyori::SnapUnits(int u) const {
  if (m_grid == 0) return u;
  int h = m_grid / 2;
  // The value is rounded to the nearest grid multiple. With grid 4, u 6 gives 8 - 0 = 8 and u 5
  // gives 7 - 3 = 4; a negative result is clamped to 0.
  int v = (u + h) - ((u + h) % m_grid);
  return v < 0 ? 0 : v;
}

ObjPoint CMyObjSyori::SnapPoint(int x, int y) const {
  if (m_grid == 0) return {x, y};
  auto snap = [&](int d, int origin, double scale) {
    double sc = scale == 0 ? 1 : scale;
    // The device point is converted to sheet units, snapped and converted back. For example, with
    // origin 10, scale 2, grid 4 and d 25, (25 - 10) / 2 truncates to 7, snaps to 8, and gives 2 *
    // 8 + 10 = 26.
    return Trunc(sc * SnapUnits(Trunc((d - origin) / sc)) + origin);
  };
  return {snap(x, m_originX, CMyObj::GetScaleX()), snap(y, m_originY, CMyObj::GetScaleY())};
}

void CMyObjSyori::StartDrag(int x, int y, int outline) {
  // With m_current -1, MouseUp treats this drag as a creation or a rectangle selection.
  m_current = -1;
  m_hit = 0;
  m_dragging = 1;
  m_moved = 0;
  m_outline = outline;
  m_start = m_end = SnapPoint(x, y);
  m_offset1 = {m_start.x - x, m_start.y - y};
}

int CMyObjSyori::MouseDown(int x, int y, int shift) {
  if (!m_list) return 0;
  if (m_armedKind != 0) {
    StartDrag(x, y, GetOutlineKind(m_armedKind, m_armedSubKind));
    return 0;
  }
  int before = m_current, selectedBefore = m_list->GetSelectedCount();
  m_current = m_list->HitSelect(x, y, shift ? 1 : 0);
  // MouseDown returns 1 when the current index changed or anything was selected before the click.
  bool changed = m_current != before || selectedBefore > 0;
  if (m_list->GetSelectedCount() == 0) {
    if (m_selectMode) {
      StartDrag(x, y, kOutlineRect);
      return 0;
    }
    return changed ? 1 : 0;
  }
  CMyObj* o = m_list->GetAt(m_current);
  if (!o) {
    m_list->ClearSelection();
    return 1;
  }
  int part = o->HitTest(x, y, m_list->GetSelectedFlag(m_current));
  // A part of 0 means the click missed the selected object, so the selection is dropped.
  if (part == 0) {
    m_list->ClearSelection();
    return 1;
  }
  m_hit = part;
  m_dragging = 1;
  m_moved = 0;
  m_pressedValue = 0;
  m_outline = GetOutlineKind(o->GetKind(), o->GetSubType());
  ObjPoint p1{o->GetScreenX(1), o->GetScreenY(1)}, p2{o->GetScreenX(2), o->GetScreenY(2)};
  ObjPoint p3{o->GetScreenX(3), o->GetScreenY(3)};
  if (o->GetKind() == kObjCallout && o->GetBendState() == kBendDefault) {
    // The default tail tip is kept as a device offset from the origin by the last drawing.
    p3 = {o->GetAttributes().bendX + CMyObj::GetOriginX(), o->GetAttributes().bendY + CMyObj::GetOriginY()};
  }
  switch (part) {
    // For each handle, m_start is the fixed point and m_end the moving one, since MouseMove only
    // moves m_end.
    case kHitPoint1: m_start = p2, m_end = p1; break;
    case kHitPoint2: m_start = p1, m_end = p2; break;
    case kHitCorner3: m_start = {p1.x, p2.y}, m_end = {p2.x, p1.y}; break;
    case kHitCorner4: m_start = {p2.x, p1.y}, m_end = {p1.x, p2.y}; break;
    case kHitTail:
      m_outline = kOutlineTail;
      m_start = p1, m_end = p3;
      m_pointA = o->GetTailBaseA();
      m_pointB = o->GetTailBaseB();
      break;
    case kHitBend:
      // A bend on an Ux route is drawn horizontal first; any other route is drawn vertical first.
      m_outline = m_outline == kOutlineUx ? kOutlineBendX : kOutlineBendY;
      m_start = p2, m_end = p3;
      break;
    default:  // the body, or a pressed button
      if (part == kHitButton) m_pressedValue = o->GetButtonValue();
      m_dragOrigin = p1;
      m_start = p1, m_end = p2;
      m_offset2 = {p2.x - x, p2.y - y};
      break;
  }
  // For the body or a button the offset is from the cursor to point 1, so a move keeps the grip
  // point under the mouse.
  m_offset1 = part == kHitBody || part == kHitButton ? ObjPoint{p1.x - x, p1.y - y} : ObjPoint{m_end.x - x, m_end.y - y};
  // U routes keep point 3 in m_pointA for the return stroke of the outline.
  if (m_outline == kOutlineUx || m_outline == kOutlineUy) m_pointA = p3;
  return changed ? 1 : 0;
}

int CMyObjSyori::MouseMove(int x, int y, int* cursor) {
  if (cursor) *cursor = kCursorNone;
  if (!m_list) return 0;
  if (!m_dragging) {
    int selected = m_list->GetSelectedCount();
    if (selected == 0) {
      // With nothing selected, only a button under the mouse gives the hand cursor and a result of
      // 1.
      if (m_list->HitButton(x, y) == kHitButton) {
        if (cursor) *cursor = kCursorHand;
        return 1;
      }
      return 0;
    }
    CMyObj* current = m_list->GetAt(m_current);
    // A single selection tests the current object with its selection flag; several selected
    // objects use the list-wide test.
    int part = selected == 1 && current ? current->HitTest(x, y, m_list->GetSelectedFlag(m_current))
                                        : m_list->HitSelected(x, y);
    if (cursor) {
      if (part == kHitPoint1 || part == kHitPoint2) {
        *cursor = kCursorPointHandle;
      } else if (part >= kHitCorner3 && part <= kHitBend) {
        *cursor = kCursorCornerHandle;
      } else if (part == kHitBody) {
        *cursor = kCursorMove;
      }
    }
    return selected;
  }
  m_moved = 1;
  if (m_outlineDrawn) DrawOutline();  // exclusive-or: drawing again erases it
  if (m_hit == kHitBody) {
    // The snapped point becomes point 1's new place, and m_end keeps the size, since m_offset2
    // minus m_offset1 equals p2 minus p1.
    ObjPoint p = SnapPoint(x + m_offset1.x, y + m_offset1.y);
    m_start = p;
    m_end = {p.x + m_offset2.x - m_offset1.x, p.y + m_offset2.y - m_offset1.y};
  } else if (m_hit != kHitButton) {
    m_end = SnapPoint(x, y);
  }
  DrawOutline();
  return 0;
}

void CMyObjSyori::DrawOutline() {
  // A zero-length outline is not drawn and not flagged, so the next move has nothing to erase.
  if (m_start.x == m_end.x && m_start.y == m_end.y) return;
  if (!m_front || m_front->isNull()) {
    // Without an image the outline still counts as drawn, so the next move's erase step also draws
    // nothing.
    m_outlineDrawn = 1;
    return;
  }
  {
    plat::Canvas dc(*m_front);
    dc.SelectPen(plat::PenStyle::Solid, 1, 0x0000FF);
    dc.SetRop2(plat::Rop::Xor);
    if (m_hit == kHitBody) {
      // The list outlines every selected object shifted by how far point 1 has moved.
      if (m_list) m_list->DrawDragOutlines(dc, m_start.x - m_dragOrigin.x, m_start.y - m_dragOrigin.y);
    } else {
      // While point 1 is dragged the outline runs from the moving point back to point 2, so it
      // always goes from the object's point 1 to its point 2.
      ObjPoint from = m_hit == kHitPoint1 ? m_end : m_start, to = m_hit == kHitPoint1 ? m_start : m_end;
      int x = from.x, y = from.y, a = to.x, b = to.y;
      bool creating = m_current < 0;
      switch (m_outline) {
        case kOutlineTail:
          dc.MoveTo(m_pointA.x, m_pointA.y);
          dc.LineTo(m_end.x, m_end.y);
          dc.LineTo(m_pointB.x, m_pointB.y);
          break;
        case kOutlineBendX:
          dc.MoveTo(m_start.x, m_start.y);
          dc.LineTo(m_end.x, m_start.y);
          dc.LineTo(m_end.x, m_end.y);
          break;
        case kOutlineBendY:
          dc.MoveTo(m_start.x, m_start.y);
          dc.LineTo(m_start.x, m_end.y);
          dc.LineTo(m_end.x, m_end.y);
          break;
        default: {
          // A U route's last stroke comes back level with its bend point, or with point 1 while
          // the line is being made.
          int bx = m_outline == kOutlineUx ? a : creating ? x : m_pointA.x;
          int by = m_outline == kOutlineUx ? (creating ? y : m_pointA.y) : b;
          objdraw::DrawRouteOutline(dc, m_outline, x, y, a, b, bx, by);
          break;
        }
      }
    }
  }
  m_outlineDrawn = 1;
  if (m_widget) m_widget->update();
}

int CMyObjSyori::MouseUp(int, int) {
  if (!m_list || !m_dragging) return 0;
  m_dragging = 0;
  m_outlineDrawn = 0;
  // A button release returns 2 whether or not the mouse moved, and the caller reads
  // GetPressedButtonValue.
  if (m_current >= 0 && m_hit == kHitButton) {
    m_list->ClearSelection();
    m_current = -1;
    m_hit = 0;
    m_armedKind = 0;
    return 2;
  }
  // A click without movement, or a zero-length drag, returns 0 and leaves creation armed.
  if ((m_start.x == m_end.x && m_start.y == m_end.y) || !m_moved) return 0;
  if (m_current >= 0) {
    CMyObj* o = m_list->GetAt(m_current);
    if (!o) {
      Warn(kCreateFailed);
      return -1;
    }
    int result = 0;
    bool lineLike = o->GetKind() == kObjBlockArrow || o->GetKind() == kObjLine;
    switch (m_hit) {
      case kHitPoint1:
      case kHitPoint2:
      case kHitCorner3:
      case kHitCorner4:
        // Lines and block arrows keep point order: when point 1 was dragged, the moving m_end is
        // stored as point 1.
        if (lineLike && m_hit == kHitPoint1) {
          o->SetFromDevice(m_end.x, m_end.y, m_start.x, m_start.y);
        } else {
          o->SetFromDevice(m_start.x, m_start.y, m_end.x, m_end.y);
        }
        if (o->GetKind() == kObjImage) o->FitPicture();
        result = 1;
        break;
      case kHitTail:
        o->SetBendFromDevice(m_end.x, m_end.y);
        result = 1;
        break;
      case kHitBend:
        o->SetBendFromDevice(m_end.x, m_end.y);
        // Subtypes 20 and 21 also move point 2 level with the new bend, horizontally or
        // vertically.
        if (o->GetSubType() == 20) o->SetPoint2FromDevice(m_end.x, m_start.y);
        if (o->GetSubType() == 21) o->SetPoint2FromDevice(m_start.x, m_end.y);
        result = 1;
        break;
      case kHitBody:
        if (m_list->GetSelectedCount() > 1 || lineLike) {
          double sx = CMyObj::GetScaleX(), sy = CMyObj::GetScaleY();
          // The device shift of point 1 is divided by the scale to move the selection in sheet
          // units.
          m_list->MoveSelected(Trunc((m_start.x - m_dragOrigin.x) / sx), Trunc((m_start.y - m_dragOrigin.y) / sy));
        } else {
          o->SetFromDevice(m_start.x, m_start.y, m_end.x, m_end.y);
        }
        // The result is 0 when point 1 snapped back to where it began.
        result = m_start.x == m_dragOrigin.x && m_start.y == m_dragOrigin.y ? 0 : 1;
        break;
      default: break;
    }
    m_armedKind = 0;
    return result;
  }
  if (m_armedKind == 0) {
    m_list->SelectInRect(m_start.x, m_start.y, m_end.x, m_end.y);
    // Select mode lasts for one rectangle only.
    m_selectMode = 0;
    return 0;
  }
  int kind = m_armedKind;
  bool known = kind == kObjBlockArrow || (kind >= kObjCallout && kind <= kObjButton);
  if (!known) {
    Warn(u"選択できない区分です。");
    return -1;
  }
  int dx = std::abs(m_end.x - m_start.x), dy = std::abs(m_end.y - m_start.y);
  // Lines and block arrows need more than 1 device pixel in either direction; other kinds need
  // more than 9 in both, so a 20 by 5 drag is refused.
  bool bigEnough = (kind == kObjBlockArrow || kind == kObjLine) ? (dx > 1 || dy > 1) : (dx > 9 && dy > 9);
  if (!bigEnough) {
    m_armedKind = 0;
    return -1;
  }
  int index = m_list->Add(kind, m_armedSubKind, m_armedType, 1);
  if (index < 0) {
    if (index == -2) m_current = -1;
    Warn(index == -2 ? objmsg::kTooManyImages : objmsg::kTooManyObjects);
    m_armedKind = 0;
    return -1;
  }
  m_current = index;
  CMyObj* o = m_list->GetAt(index);
  if (!o) {
    Warn(kCreateFailed);
    m_armedKind = 0;
    return -1;
  }
  o->SetFromDevice(m_start.x, m_start.y, m_end.x, m_end.y);
  // BuildFigure does nothing when no shape source was set.
  if (kind == kObjFigure) BuildFigure(o);
  m_armedKind = 0;
  return 0;
}

void CMyObjSyori::BuildFigure(CMyObj* o) {
  if (m_shapeStart < 0 || !m_shapeList) return;
  o->SetFigure(*m_shapeList, m_shapeStart);
}

CMyObj* CMyObjSyori::GetCurrentAt(int x, int y) {
  // Any drag in progress is dropped without drawing or applying.
  m_dragging = 0;
  m_outlineDrawn = 0;
  if (!m_list || m_list->GetSelectedCount() == 0) return nullptr;
  CMyObj* o = m_list->GetAt(m_current);
  return o && o->HitTest(x, y, 1) > 0 ? o : nullptr;
}

int CMyObjSyori::KeyDown(int key, int, int) {
  if (key != kDeleteKey || !m_list || m_list->GetSelectedCount() == 0) return 0;
  // Delete hides the selected objects and also empties the copy buffer.
  m_list->HideSelected();
  ClearCopy();
  return 1;
}
