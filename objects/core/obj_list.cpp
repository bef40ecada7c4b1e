// CMyObjList: entries, adding and copying, selection, hit tests and changes of the selection.
#include "objects/core/obj_list.h"

#include <algorithm>
#include <new>

#include "objects/core/obj_texts.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"

using objlimits::kMaxImages;
using objlimits::kMaxLiveObjects;

CMyObjList::CMyObjList() : m_entries(2048) {}

CMyObjList::~CMyObjList() {
  // The list owns each object it holds, and this is the only place entries' objects are deleted.
  for (int i = 0; i < m_entries.GetCount(); ++i)
    if (ObjListEntry* e = Entry(i)) delete e->object;
}

ObjListEntry* CMyObjList::Entry(int index) const {
  // An index out of range, or a line whose length is not exactly one entry, gives null, and
  // callers treat such an entry as absent.
  if (index < 0 || index >= m_entries.GetCount() || m_entries.GetLineLen(index) != int(sizeof(ObjListEntry)))
    return nullptr;
  // Items of the list are stored at aligned offsets of their pool block.
  return reinterpret_cast<ObjListEntry*>(const_cast<uint8_t*>(m_entries.GetData(index)));
}

int CMyObjList::Append(CMyObj* object, int selected) {
  ObjListEntry entry{object, selected, 0};
  int index = m_entries.GetCount();
  // The entry is copied into a new line at the end, so the object is drawn in front of all others.
  // A failed store gives -1, and the caller still owns the object.
  if (!m_entries.SetLine(index, &entry, sizeof entry)) return -1;
  return index;
}

CMyObj* CMyObjList::GetAt(int index) const {
  ObjListEntry* e = Entry(index);
  return e ? e->object : nullptr;
}

int CMyObjList::GetSelectedFlag(int index) const {
  ObjListEntry* e = Entry(index);
  return e ? e->selected : 0;
}

namespace {
// Folds step over the live objects of the list, starting from 0.
template <class Step>
int FoldLive(const CMyObjList& list, Step step) {
  // Empty entries and objects that are not live are skipped.
  int result = 0;
  for (int i = 0; i < list.GetCount(); ++i)
    if (CMyObj* o = list.GetAt(i); o && o->IsLive()) result = step(result, *o);
  return result;
}
}  // namespace

int CMyObjList::CountLive() const {
  return FoldLive(*this, [](int n, CMyObj&) { return n + 1; });
}

int CMyObjList::CountImages() const {
  return FoldLive(*this, [](int n, CMyObj& o) { return n + (o.HasPicturePath() ? 1 : 0); });
}

int CMyObjList::CountLiveImages() const {
  return FoldLive(*this, [](int n, CMyObj& o) { return n + (o.GetKind() == kObjImage ? 1 : 0); });
}

int CMyObjList::GetMaxX() const {
  return FoldLive(*this, [](int m, CMyObj& o) { return std::max({m, o.GetX1(), o.GetX2()}); });
}

int CMyObjList::GetMaxY() const {
  return FoldLive(*this, [](int m, CMyObj& o) { return std::max({m, o.GetY1(), o.GetY2()}); });
}

int CMyObjList::Add(int kind, int subKind, int type, int select) {
  // The limits are checked before anything is allocated or the selection changes.
  if (CountLive() >= kMaxLiveObjects) return -1;
  // Every live image counts, with or without a path, as the reader counts them: a sheet that can
  // be saved can always be read back.
  if (kind == kObjImage && CountLiveImages() >= kMaxImages) return -2;
  CMyObj* o = new (std::nothrow) CMyObj;
  if (!o) return -1;
  // With select 1, the new object becomes the only selection, which is why the count is set to 1
  // below. Any other value adds the object unselected.
  if (select == 1) ClearSelection();
  o->Init(kind, subKind, type);
  int index = Append(o, select == 1 ? 1 : 0);
  if (index < 0) {
    delete o;
    return -1;
  }
  if (select == 1) m_selectedCount = 1;
  // The button count lets HitButton skip its scan on sheets with no buttons.
  if (kind == kObjButton) ++m_buttonCount;
  return index;
}

int CMyObjList::PasteCopy(CMyObj* source, int x, int y, int clear) {
  if (!source) return -11;
  // The copy is created with subKind and type 0, and its attributes are then replaced wholesale by
  // the source's.
  int index = Add(source->GetKind(), 0, 0, 0);
  if (index < 0) return index;
  CMyObj* copy = GetAt(index);
  if (!copy) return -20;
  ObjAttributes block = source->GetAttributes();
  // textIndex is reset because the copy's text is set separately below.
  block.textIndex = 0;
  // CopyFrom runs Normalize, so the copy's group and live flag follow the copied coordinates.
  copy->CopyFrom(block);
  std::u16string text = source->GetText();
  if (!text.empty()) {
    // The picture is copied first; when that does not succeed, the source text is set on the copy
    // as it stands.
    if (!copy->CopyPictureFrom(*source)) copy->SetText(text);
  }
  if (source->GetKind() == kObjFigure) {
    if (source->GetFigureIndex() < 0) return -30;
    int r = copy->CopyFigure(source->GetFigureIndex());
    if (r < 0) return r;
  }
  copy->MoveTo(x, y);
  // The copy always ends up selected. With clear 1 it becomes the only selection, and the flag
  // check below keeps it from being counted twice.
  if (clear == 1) ClearSelection();
  ObjListEntry* e = Entry(index);
  if (e->selected == 0) {
    e->selected = 1;
    ++m_selectedCount;
  }
  return index;
}

CMyObj* CMyObjList::GetFirstSelected() const {
  for (int i = 0; i < GetCount(); ++i) {
    ObjListEntry* e = Entry(i);
    // Only flag 1 counts here; a pressed button (flag 2) is not treated as selected.
    if (e && e->selected == 1 && e->object->IsLive()) return e->object;
  }
  return nullptr;
}

int CMyObjList::GetSelected(int max, CMyObj** out) const {
  int n = 0;
  for (int i = 0; i < GetCount(); ++i) {
    ObjListEntry* e = Entry(i);
    if (!e || e->selected != 1 || !e->object->IsLive()) continue;
    // More than max selected objects gives -1, with out already filled up to max.
    if (n >= max) return -1;
    out[n++] = e->object;
  }
  return n;
}

void CMyObjList::ClearSelection() {
  // The early return relies on m_selectedCount staying in step with the flags; the loop also
  // clears flag 2.
  if (m_selectedCount == 0) return;
  for (int i = 0; i < GetCount(); ++i)
    if (ObjListEntry* e = Entry(i)) e->selected = 0;
  m_selectedCount = 0;
}

int CMyObjList::SelectInRect(int x1, int y1, int x2, int y2) {
  ClearSelection();
  // When x1 and y1 are both -1, as SelectAll passes, every live object is selected without testing
  // the rectangle.
  bool all = x1 == -1 && y1 == -1;
  int n = 0;
  for (int i = 0; i < GetCount(); ++i) {
    ObjListEntry* e = Entry(i);
    if (!e || !e->object->IsLive()) continue;
    if (all || e->object->IsInDeviceRect(x1, y1, x2, y2)) {
      e->selected = 1;
      ++n;
    }
  }
  m_selectedCount = n;
  return n;
}

int CMyObjList::HitSelect(int x, int y, int add) {
  // A hit on an object that is already selected returns that object with the selection unchanged,
  // so a drag can move the whole selection. A miss clears the selection unless add is set.
  if (m_selectedCount > 0) {
    for (int i = 0; i < GetCount(); ++i) {
      ObjListEntry* e = Entry(i);
      if (e && e->selected == 1 && e->object->IsLive() && e->object->HitTest(x, y, 1) > 0) return i;
    }
    if (add == 0) ClearSelection();
  }
  // The scan runs from the last entry, which is drawn in front, so the topmost object wins.
  for (int i = GetCount() - 1; i >= 0; --i) {
    ObjListEntry* e = Entry(i);
    if (!e || !e->object->IsLive()) continue;
    // The selection flag is passed as the mode, so a selected button (flag 1) offers its handles
    // while an unselected one reports kHitButton.
    int part = e->object->HitTest(x, y, e->selected);
    if (part <= 0) continue;
    if (e->selected == 0) {
      // A button hit marks the entry with 2 instead of 1.
      e->selected = part == kHitButton ? 2 : 1;
      ++m_selectedCount;
    }
    return i;
  }
  return -1;
}

int CMyObjList::HitSelected(int x, int y) {
  // Returns the part hit, not the index, taken from the first selected object in list order.
  for (int i = 0; i < GetCount(); ++i) {
    ObjListEntry* e = Entry(i);
    if (!e || e->selected == 0 || !e->object->IsLive()) continue;
    int part = e->object->HitTest(x, y, 1);
    if (part > 0) return part;
  }
  return 0;
}

int CMyObjList::HitButton(int x, int y) {
  if (m_buttonCount == 0) return 0;
  for (int i = 0; i < GetCount(); ++i) {
    ObjListEntry* e = Entry(i);
    if (e && e->object->IsLive() && e->object->HitTest(x, y, e->selected) == kHitButton) return kHitButton;
  }
  return 0;
}

void CMyObjList::HideSelected() {
  for (int i = 0; i < GetCount(); ++i) {
    ObjListEntry* e = Entry(i);
    if (e && e->selected == 1) {
      // The entry stays in the list; only the object is hidden.
      e->object->Hide();
      e->selected = 0;
    }
  }
  m_selectedCount = 0;
}

void CMyObjList::SetSelectedProp(int code, int value) {
  for (int i = 0; i < GetCount(); ++i) {
    ObjListEntry* e = Entry(i);
    if (!e || e->selected != 1) continue;
    CMyObj* o = e->object;
    switch (code) {
      case 1: o->SetPenColor(uint32_t(value)); break;
      case 2: o->SetBackColor(uint32_t(value)); break;
      // The 30 matters only for code 99, where it becomes the thickness. Unknown codes change
      // nothing.
      case 3: o->SetPenWidth(value, 30); break;
      case 4: o->SetStartHead(value); break;
      case 5: o->SetEndHead(value); break;
      case 6: o->SetLineCap(value); break;
      case 7: o->SetLineStyle(value); break;
      case 8: o->SetCorner(value); break;
      case 9: o->SetHAlign(value); break;
      case 10: o->SetVAlign(value); break;
      default: break;
    }
  }
}

void CMyObjList::SetSelectedFont(const plat::LogFontW& font, uint32_t colour) {
  for (int i = 0; i < GetCount(); ++i) {
    ObjListEntry* e = Entry(i);
    if (!e || e->selected != 1) continue;
    e->object->SetFont(font);
    e->object->SetFontColor(colour);
  }
}

void CMyObjList::MoveSelected(int dx, int dy) {
  for (int i = 0; i < GetCount(); ++i)
    if (ObjListEntry* e = Entry(i); e && e->selected == 1) e->object->MoveBy(dx, dy);
}

int CMyObjList::ChangeOrder(int step) {
  // Only the first selected entry moves, whatever else is selected.
  int first = -1;
  for (int i = 0; i < GetCount() && first < 0; ++i)
    if (ObjListEntry* e = Entry(i); e && e->selected == 1) first = i;
  if (first < 0) return 0;
  int last = GetCount() - 1;
  if (step == -2) {
    if (first == 0) {
      plat::Beep();
      return 0;
    }
    // Successive swaps carry the entry to index 0 (the back) while every other entry keeps its
    // relative order. Step 2 does the same toward the front.
    for (int i = first; i > 0; --i) m_entries.SwapLines(i, i - 1);
  } else if (step == 2) {
    if (first == last) {
      plat::Beep();
      return 0;
    }
    for (int i = first; i < last; ++i) m_entries.SwapLines(i, i + 1);
  } else {
    // Any other step swaps the entry with the one step places away: with first at 3 and step 1, it
    // trades places with entry 4. An end position or an out-of-range target beeps and changes
    // nothing.
    int target = first + step;
    if (target < 0 || target > last) {
      plat::Beep();
      return 0;
    }
    m_entries.SwapLines(first, target);
  }
  return 0;
}

void CMyObjList::ShiftObjects(int x, int y, int dx, int dy) {
  for (int i = 0; i < GetCount(); ++i) {
    CMyObj* o = GetAt(i);
    if (!o || !o->IsLive()) continue;
    // Objects whose left edge is at or beyond x move by dx, so with x=100 an object spanning 80 to
    // 120 stays put. Rows are tested the same way, independently.
    if (dx != 0 && std::min(o->GetX1(), o->GetX2()) >= x) o->MoveBy(dx, 0);
    if (dy != 0 && std::min(o->GetY1(), o->GetY2()) >= y) o->MoveBy(0, dy);
  }
}
