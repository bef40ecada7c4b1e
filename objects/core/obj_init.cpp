// CMyObj: construction, the defaults of each kind and the attribute setters.
#include <cstdlib>
#include <cstring>

#include "core/line.h"
#include "objects/core/obj.h"

CMyObj::CMyObj() {
  // Attributes start value-initialised, then get a white back colour and a textAngle of -1.
  a = ObjAttributes{};
  a.backColor = 0xFFFFFF;
  a.textAngle = -1;
}

CMyObj::~CMyObj() = default;

namespace {
// The ObjKindSlot of a kind (and of a text box's type).
int KindSlot(int kind, int type) {
  // Images, buttons and ordinary text boxes share slot 3; text boxes of type 1 use slot 5.
  switch (kind) {
    case kObjFigure: return 0;
    case kObjLine: return 1;
    case kObjBlockArrow: return 2;
    case kObjCallout: return 4;
    case kObjTextBox: return type == 1 ? 5 : 3;
    default: return 3;
  }
}
}  // namespace

void CMyObj::Init(int kind, int subKind, int type) {
  // Every attribute is reset, so Init discards anything that was set before it.
  a = ObjAttributes{};
  a.kind = kind;
  a.subKind = subKind;
  a.type = type;
  // subType mirrors subKind for lines and block arrows. Text boxes keep only whether subKind is 1,
  // and all other kinds get 0.
  a.subType = (kind == kObjBlockArrow || kind == kObjLine) ? subKind : kind == kObjTextBox ? (subKind == 1 ? 1 : 0) : 0;
  a.bendState = kind == kObjCallout ? kBendDefault : kBendNone;
  a.textMarginX = GetTextMarginX();
  a.textMarginY = GetTextMarginY();
  // The slot picks this kind's defaults from the shared pen colour, pen width and back colour
  // tables.
  int slot = KindSlot(kind, type);
  a.penColor = s.penColor[slot];
  a.penWidthCode = kind == kObjImage ? 1 : s.penWidth[slot];
  a.backColor = s.backColor[slot];
  a.frameStyle = kind == kObjImage ? s.imageFrame : kFrameAndFill;
  a.textColor = 0;
  a.reservedColor160 = 0x7D7D7D;
  a.thickness = 30;
  a.fontHeight = 12;
  a.font.lfHeight = 12;
  a.font.SetFace((kind == kObjCallout || kind == kObjFigure) ? u"ＭＳ Ｐゴシック" : u"ＭＳ ゴシック");
  a.font.lfCharSet = 1;
  a.font.lfPitchAndFamily = 0x31;
  a.textAngle = -1;
  if (kind != kObjCallout) a.hAlign = a.vAlign = 1;
  if (kind == kObjCallout) {
    a.rounded = 1;
    a.cornerSize = 150;
  }
  a.reservedColor92 = 0xFFFFFF;
  if (kind == kObjFigure) {
    EnsureFigureList();
    // Each figure takes the next number of the shared counter, so figure serials keep increasing
    // across all objects.
    m_figureSerial = ++s.figureCounter;
  }
  // These overrides run after the general frame style, and the type 1 override comes last, so a
  // type 1 label ends with kFrameOnly.
  if (kind == kObjTextBox) {
    if (subKind == kSubKindTextLabel) {
      a.frameStyle = kFrameNone;
      SetText(u"テキスト");
    }
    if (type == 1) {
      a.frameStyle = kFrameOnly;
      a.penColor = s.penColor[5];
    }
  }
  m_imageSerial = 0;
  if (kind == kObjImage) {
    // An existing picture buffer is cleared and reused; otherwise a new one is made.
    if (m_picture) {
      m_picture->Clear();
    } else {
      m_picture = std::make_unique<CMyBitmap>();
    }
  }
  if (kind == kObjBlockArrow) {
    if (type == 0 || type == 10) {
      a.startHead = kHeadDot, a.endHead = kHeadOpenArrow;
    } else if (type == 1 || type == 11) {
      a.startHead = a.endHead = kHeadDot;
    } else if (type == 2 || type == 12) {
      a.startHead = a.endHead = kHeadArrow;
    }
    // Types 10 and above repeat the heads of types 0 to 2 but are filled without a frame.
    if (type >= 10) a.frameStyle = kFillOnly;
  }
  if (kind == kObjLine && type == 0) a.endHead = kHeadArrow;
  // Normalize runs last so that the group and the live flag match the fresh attributes. While both
  // corners are equal, the object is not live.
  Normalize();
}

void CMyObj::Normalize() {
  switch (a.kind) {
    case kObjBlockArrow:
    case kObjLine: m_group = 0; break;
    case kObjFigure: m_group = 2; break;
    case kObjCallout: m_group = 3; break;
    default: m_group = 1; break;
  }
  bool differ = a.x1 != a.x2 || a.y1 != a.y2;
  // Lines and block arrows may be any size. Other groups need at least 10 units in both
  // directions, so a box 9 units wide is not live.
  bool bigEnough = m_group == 0 || (std::abs(int64_t(a.x1) - a.x2) >= 10 && std::abs(int64_t(a.y1) - a.y2) >= 10);
  // An object also needs a non-zero kind and a non-zero thickness to be live.
  m_live = (a.kind != 0 && differ && a.thickness != 0 && bigEnough) ? 1 : 0;
}

void CMyObj::CopyFrom(const ObjAttributes& block) {
  a = block;
  Normalize();
}

void CMyObj::SetFont(const plat::LogFontW& font) {
  a.font = font;
  a.fontHeight = font.lfHeight;
  // A zero deviceY is taken as 1 so the division cannot fail. For example, lfHeight 24 with
  // deviceY 2 gives 12, truncated toward zero.
  double f = s.deviceY == 0 ? 1 : s.deviceY;
  a.fontHeight100mm = int32_t(font.lfHeight / f);
}

void CMyObj::SetPenWidth(int code, int value) {
  // Codes 1 to 20 are steps of 30 (code 3 gives 90). Code 99 takes value as the thickness when
  // value is 1 to 999. Otherwise, code 99 falls back to code 1 and any other code to code 0, both
  // with thickness 30.
  if (code >= 1 && code <= 20) {
    a.penWidthCode = code;
    a.thickness = code * 30;
  } else if (code == 99 && value >= 1 && value < 1000) {
    a.penWidthCode = 99;
    a.thickness = value;
  } else {
    a.penWidthCode = code == 99 ? 1 : 0;
    a.thickness = 30;
  }
}

void CMyObj::SetArrowShape(int shape) {
  if (shape == 1) {
    a.startHead = a.endHead = kHeadDot;
  } else if (shape == 2) {
    a.startHead = a.endHead = kHeadArrow;
  } else {
    a.startHead = kHeadDot, a.endHead = kHeadOpenArrow;
  }
}

// Reads back what SetArrowShape writes; any other pair of heads reads as 0.
int CMyObj::GetArrowShape() const {
  if (a.startHead == kHeadDot && a.endHead == kHeadDot) return 1;
  if (a.startHead == kHeadArrow && a.endHead == kHeadArrow) return 2;
  return 0;
}

// The arrow size lives in bits 4 to 7 of lineStyle and the line style in bits 0 to 3. n is cut to
// 4 bits, so lineStyle 0x02 with n=5 becomes 0x52.
void CMyObj::SetArrowSize(int n) { a.lineStyle = (a.lineStyle & ~0xF0) | ((n & 0xF) << 4); }

int CMyObj::GetArrowSize() const {
  int n = (a.lineStyle >> 4) & 0xF;
  // A stored 0 reads back as size 3.
  return n == 0 ? 3 : n;
}

void CMyObj::SetLineStyle(int n) { a.lineStyle = (a.lineStyle & ~0xF) | (n & 0xF); }

// Only caps 1 and 2 are kept; any other value stores 0, which GetCapFlags maps to no flags.
void CMyObj::SetLineCap(int n) { a.cap = (n == 1 || n == 2) ? n : 0; }

int CMyObj::GetCapFlags() const { return a.cap == 1 ? 0x100 : a.cap == 2 ? 0x200 : 0; }

void CMyObj::SetCorner(int n) {
  a.cornerSize = n;
  a.rounded = n == 0 ? 0 : 1;
}

void CMyObj::SetHAlign(int n) {
  // Values outside 0 to 2 leave the alignment unchanged.
  if (n >= 0 && n <= 2) a.hAlign = n;
}

void CMyObj::SetVAlign(int n) {
  if (n >= 0 && n <= 2) a.vAlign = n;
}

// An image's text holds its picture path, so non-empty text means a path is set.
bool CMyObj::HasPicturePath() const { return a.kind == kObjImage && !GetText().empty(); }
