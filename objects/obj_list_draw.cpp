// CMyObjList: drawing the objects, the selection handles and the rubber outlines of a drag.
#include "objects/core/obj_list.h"
#include "objects/draw_util.h"
#include "platform/ui/canvas.h"

// Every live object is drawn in list order, so a later object paints over an earlier one. The
// result is true if any object's Draw returned true. m_placeholderFlag is cleared first and set
// only by an object that drew and reports WasPlaceholder.
bool CMyObjList::DrawAll(plat::Canvas& dc, int mask) {
  m_placeholderFlag = 0;
  bool any = false;
  for (int i = 0; i < GetCount(); ++i) {
    CMyObj* o = GetAt(i);
    if (!o || !o->IsLive()) continue;
    if (o->Draw(dc, 0, mask)) {
      any = true;
      if (o->WasPlaceholder()) m_placeholderFlag = 1;
    }
  }
  return any;
}

void CMyObjList::DrawSelectionFrames(plat::Canvas& dc) {
  for (int i = 0; i < GetCount(); ++i) {
    ObjListEntry* e = Entry(i);
    // Handles are drawn only for entries marked selected whose object is still live.
    if (e && e->selected == 1 && e->object->IsLive()) e->object->DrawSelection(dc);
  }
}

void CMyObjList::DrawDragOutlines(plat::Canvas& dc, int dx, int dy) {
  for (int i = 0; i < GetCount(); ++i) {
    ObjListEntry* e = Entry(i);
    if (!e || e->selected != 1 || !e->object->IsLive()) continue;
    CMyObj* o = e->object;
    // dx and dy are the drag offset added to every point. Points 1, 2 and 3 are the two ends and
    // the bend.
    int x1 = dx + o->GetScreenX(1), y1 = dy + o->GetScreenY(1);
    int x2 = dx + o->GetScreenX(2), y2 = dy + o->GetScreenY(2);
    int bx = dx + o->GetScreenX(3), by = dy + o->GetScreenY(3);
    // Only block arrows and lines pass their subtype, so their outline can follow the elbow route;
    // every other kind passes -1.
    bool lineLike = o->GetKind() == kObjBlockArrow || o->GetKind() == kObjLine;
    objdraw::DrawRouteOutline(dc, lineLike ? o->GetSubType() : -1, x1, y1, x2, y2, bx, by);
  }
}
