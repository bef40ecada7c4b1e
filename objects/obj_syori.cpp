// CMyObjSyori: binding, selection changes, the copy buffer, pictures and the coordinate state.
#include "objects/obj_syori.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "objects/core/obj_math.h"
#include "objects/core/obj_texts.h"
#include "platform/base/prompt.h"
#include "platform/ui/canvas.h"

using objmath::Trunc;

// Forwards the book window's editing requests to the bound object list and keeps the state the
// list does not hold. That state is the copy buffer of up to 100 object pointers, the current
// index, the grid step and the armed creation kind. Every list-facing call first checks m_list,
// and with no list it returns 0, -1 or nothing. The class-wide coordinate state of CMyObj is set
// here with clamping: origin, scale, device factors and view ranges. SaveView and RestoreView
// snapshot that state and write it back unclamped.
void CMyObjSyori::Warn(const char16_t* text) const {
  plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning);
}

void CMyObjSyori::SetWindow(QImage* front, QWidget* widget) {
  m_front = front;
  m_widget = widget;
  // The primary screen is used when there is no widget or the widget has no screen. With no screen
  // at all, zeros reach SetDevice.
  QScreen* screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
  int w = 0, h = 0, wmm = 0, hmm = 0;
  if (screen) {
    w = screen->geometry().width();
    h = screen->geometry().height();
    wmm = int(screen->physicalSize().width());
    hmm = int(screen->physicalSize().height());
  }
  CMyObj::SetDevice(w, wmm, h, hmm, 1);
}

void CMyObjSyori::SetKindDefaults(int slot, uint32_t penColor, uint32_t backColor, int penWidth) {
  // Slots 0 to 5 set a kind's pen, back and width defaults. Slot 99 takes penWidth as the picture
  // frame default. Any other slot is ignored.
  if (slot >= 0 && slot <= 5) {
    CMyObj::SetDefaultPenColor(slot, penColor);
    CMyObj::SetDefaultBackColor(slot, backColor);
    CMyObj::SetDefaultPenWidth(slot, penWidth);
  } else if (slot == 99) {
    CMyObj::SetDefaultImageFrame(penWidth);
  }
}

void CMyObjSyori::SetGridSnap(int grid) {
  // A grid outside 0 to 16 is ignored and the previous step, 4 at first, stays.
  if (grid >= 0 && grid <= 16) m_grid = grid;
}

void CMyObjSyori::SetShapeSource(CMyLine* elements, int start) {
  m_shapeList = elements;
  m_shapeStart = start;
}

void CMyObjSyori::SetCreateKind(int kind, int subKind, int type) {
  m_armedKind = kind;
  m_armedSubKind = subKind;
  m_armedType = type;
}

int CMyObjSyori::GetOutlineKind(int kind, int subKind) {
  return (kind == kObjBlockArrow || kind == kObjLine) ? subKind : kOutlineRect;
}

void CMyObjSyori::SetSelectedProp(int code, int value) {
  if (m_list) m_list->SetSelectedProp(code, value);
}

void CMyObjSyori::SetSelectedFont(const plat::LogFontW& font, uint32_t colour) {
  if (m_list) m_list->SetSelectedFont(font, colour);
}

int CMyObjSyori::ChangeOrder(int step) { return m_list ? m_list->ChangeOrder(step) : 0; }

int CMyObjSyori::CopySelected() {
  // The buffer is emptied first, so a missing list or a failed fetch leaves no stale pointers.
  ClearCopy();
  if (!m_list) return 0;
  int n = m_list->GetSelected(100, m_copy);
  if (n < 0) {
    ClearCopy();
    return -1;
  }
  m_copyCount = n;
  return n;
}

void CMyObjSyori::ClearCopy() {
  std::fill(std::begin(m_copy), std::end(m_copy), nullptr);
  m_copyCount = 0;
}

int CMyObjSyori::SelectAllAndCopy() {
  if (!m_list) return 0;
  int n = m_list->SelectAll();
  // When SelectAll finds nothing, 0 is returned and the old buffer is kept.
  return n == 0 ? 0 : CopySelected();
}

int CMyObjSyori::Paste(bool atPoint, int x, int y) {
  if (!m_list) return -1;
  // The result is -1 with no list and -2 with an empty buffer. Otherwise it is 0, even when a
  // paste failed partway.
  if (m_copyCount == 0) return -2;
  // mx and my become the smallest x and y over both points of every copied object, the group's
  // top-left.
  int mx = INT32_MAX, my = INT32_MAX;
  for (int i = 0; i < m_copyCount; ++i) {
    mx = std::min({mx, m_copy[i]->GetX1(), m_copy[i]->GetX2()});
    my = std::min({my, m_copy[i]->GetY1(), m_copy[i]->GetY2()});
  }
  ObjPoint p{x, y};
  if (atPoint && m_grid > 0) {
    // The point is in sheet units already: it snaps to the grid there.
    p = {SnapUnits(x), SnapUnits(y)};
  }
  m_list->ClearSelection();
  for (int i = 0; i < m_copyCount; ++i) {
    CMyObj* source = m_copy[i];
    // A paste at a point keeps each object's offset from the group's top-left. For example, with
    // group minimum x 10, an object at X1 15 and point x 100, tx is 105.
    int tx = atPoint ? p.x + source->GetX1() - mx : source->GetX1();
    int ty = atPoint ? p.y + source->GetY1() - my : source->GetY1();
    // m_current ends at the last pasted index. A failure stops the loop with m_current -1, and the
    // objects pasted before it stay.
    int index = m_list->PasteCopy(source, tx, ty, 0);
    if (index < 0) {
      m_current = -1;
      Warn(objmsg::kPasteFailed);
      break;
    }
    m_current = index;
  }
  m_armedKind = 0;
  m_outlineDrawn = 0;
  return 0;
}

int CMyObjSyori::PasteAt(int x, int y) { return Paste(true, x, y); }

int CMyObjSyori::PasteInPlace() { return Paste(false, 0, 0); }

int CMyObjSyori::AddImage(const std::u16string& path, int x, int y) {
  if (!m_list) return 0;
  // Add returns -2 when the picture limit is hit; any other negative result means the object
  // limit.
  int index = m_list->Add(kObjImage, 0, 0, 1);
  if (index < 0) {
    if (index == -2) m_current = -1;
    Warn(index == -2 ? objmsg::kTooManyImages : objmsg::kTooManyObjects);
    return -1;
  }
  CMyObj* o = m_list->GetAt(index);
  if (!o) {
    Warn(u"オブジェクト作成に失敗しました。");
    return -1;
  }
  m_current = index;
  o->SetText(path);
  // Only a copy made in the program's own picture folder is the object's to delete or copy.
  o->SetOwnsPictureFile(true);
  o->LoadPicture(0, 0);
  o->MoveTo(x, y);
  return 0;
}

int CMyObjSyori::FitImage(int allowEnlarge, int maxWidth, int maxHeight) {
  CMyObj* o = m_list ? m_list->GetAt(m_current) : nullptr;
  if (!o) {
    Warn(u"オブジェクトを選択してください。");
    return -1;
  }
  if (o->GetKind() != kObjImage || !o->HasPicturePath()) {
    Warn(u"イメージ以外は設定出来ません。");
    return -1;
  }
  double pw = o->GetNaturalWidth(), ph = o->GetNaturalHeight();
  double ow = o->GetDeviceWidth(), oh = o->GetDeviceHeight();
  if (pw <= 0 || ph <= 0) return 0;
  // For a 200 by 100 picture in a 100 by 100 object with maxWidth 80, f becomes min(0.5, 1) and
  // then 0.4. That gives 80 by 40, and the 50-pixel floor makes it 80 by 50, which changes the
  // aspect.
  double f = std::min(ow / pw, oh / ph);
  f = std::min(f, maxWidth / pw);
  f = std::min(f, maxHeight / ph);
  if (!allowEnlarge) f = std::min(f, 1.0);
  int w = std::max(50, Trunc(pw * f)), h = std::max(50, Trunc(ph * f));
  o->SetDeviceSize(w, h);
  o->FitPicture();
  return 0;
}

void CMyObjSyori::SetOrigin(int x, int y) {
  // A negative origin is clamped to 0 both here and in CMyObj.
  m_originX = x < 0 ? 0 : x;
  m_originY = y < 0 ? 0 : y;
  CMyObj::SetOrigin(m_originX, m_originY);
}

void CMyObjSyori::SetScale(double x, double y) {
  // A scale of 0 would divide every device-to-sheet conversion by zero: it is refused.
  if (x == 0 || y == 0) return;
  // A negative scale becomes 0.1.
  CMyObj::SetScale(x < 0 ? 0.1 : x, y < 0 ? 0.1 : y);
}

double CMyObjSyori::GetScale(int flag) const { return flag ? CMyObj::GetScaleY() : CMyObj::GetScaleX(); }

void CMyObjSyori::SaveView() {
  m_saved = {CMyObj::GetDeviceFactorX(), CMyObj::GetDeviceFactorY(), CMyObj::GetScaleX(), CMyObj::GetScaleY(),
             CMyObj::GetOriginX(),      CMyObj::GetOriginY(),      CMyObj::GetViewX(),  CMyObj::GetViewY()};
}

void CMyObjSyori::RestoreView() {
  // The snapshot goes back through CMyObj's setters directly, so SetOrigin's and SetScale's
  // clamping does not apply.
  CMyObj::SetDeviceFactors(m_saved.deviceX, m_saved.deviceY);
  CMyObj::SetScale(m_saved.scaleX, m_saved.scaleY);
  CMyObj::SetOrigin(m_saved.originX, m_saved.originY);
  const ObjViewState& x = m_saved.viewX;
  const ObjViewState& y = m_saved.viewY;
  CMyObj::SetViewX(x.fixedStart, x.fixedEnd, x.scrollStart, x.scrollEnd);
  CMyObj::SetViewY(y.fixedStart, y.fixedEnd, y.scrollStart, y.scrollEnd);
}

void CMyObjSyori::ShiftForInsert(int x, int y, int dx, int dy) {
  if (m_list) m_list->ShiftObjects(x, y, dx, dy);
}

int CMyObjSyori::DrawAllScreen(plat::Canvas& dc, int mask) {
  if (!m_list) return 0;
  bool drawn = m_list->DrawAll(dc, mask);
  m_list->DrawSelectionFrames(dc);
  if (!drawn) return 0;
  // The placeholder flag is consulted only when something was drawn.
  return m_list->GetPlaceholderFlag() ? 2 : 1;
}

// Unlike DrawAllScreen, no selection frames are drawn and the placeholder state is not reported.
int CMyObjSyori::DrawAll(plat::Canvas& dc, int mask) { return m_list && m_list->DrawAll(dc, mask) ? 1 : 0; }
