// CMyObj: the state every object of the process shares.
#include "core/line.h"
#include "objects/core/obj.h"

CMyObj::ClassState CMyObj::s;

namespace {
// Slots 1..5 address their slot; any other value slot 0.
int Slot(int slot) { return slot >= 1 && slot <= 5 ? slot : 0; }
}  // namespace

void CMyObj::SetDevice(int horzRes, int horzSizeMm, int vertRes, int vertSizeMm, int screenFlag) {
  double hx = double(horzSizeMm) * 100, vy = double(vertSizeMm) * 100;
  s.deviceX = horzRes / (hx == 0 ? 1 : hx);
  s.deviceY = vertRes / (vy == 0 ? 1 : vy);
  s.scaleX = s.scaleY = 1.0;
  s.screenFlag = uint8_t(screenFlag);
  Texts();
}

CMyLine& CMyObj::Texts() {
  // Made on first use as well, so that a text set before the first window binds is kept.
  if (!s.texts) {
    s.texts = std::make_unique<CMyLine>(2048, 2048);
    s.texts->SetString(0, u"");
  }
  return *s.texts;
}

CMyLine* CMyObj::EnsureFigureList() {
  if (!s.figures) s.figures = std::make_unique<CMyLine>(2048, 2048);
  return s.figures.get();
}

void CMyObj::ResetClassState() { s = ClassState(); }

void CMyObj::SetViewX(int fixedStart, int fixedEnd, int scrollStart, int scrollEnd) {
  s.viewX = {fixedStart, fixedEnd, scrollStart, scrollEnd};
}

void CMyObj::SetViewY(int fixedStart, int fixedEnd, int scrollStart, int scrollEnd) {
  s.viewY = {fixedStart, fixedEnd, scrollStart, scrollEnd};
}

void CMyObj::SetDefaultPenColor(int slot, uint32_t colour) { s.penColor[Slot(slot)] = colour; }
void CMyObj::SetDefaultPenWidth(int slot, int code) { s.penWidth[Slot(slot)] = code; }
void CMyObj::SetDefaultBackColor(int slot, uint32_t colour) { s.backColor[Slot(slot)] = colour; }
uint32_t CMyObj::GetDefaultPenColor(int slot) { return s.penColor[Slot(slot)]; }
int CMyObj::GetDefaultPenWidth(int slot) { return s.penWidth[Slot(slot)]; }
uint32_t CMyObj::GetDefaultBackColor(int slot) { return s.backColor[Slot(slot)]; }
