// Kinds, codes and the stored attribute block of drawing objects.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/base/font_desc.h"

// ObjKind.
enum ObjKind : int32_t {
  kObjBlockArrow = 1,
  kObjCallout = 53,
  kObjFigure = 54,
  kObjImage = 55,
  kObjTextBox = 56,
  kObjLine = 57,
  kObjButton = 58,
};
// The sub-kind that makes a text box a plain text label.
inline constexpr int32_t kSubKindTextLabel = 5000;

// ObjHeadKind.
enum ObjHeadKind : int32_t { kHeadNone = 0, kHeadDot = 1, kHeadOpenArrow = 2, kHeadArrow = 3, kHeadBar = 4 };
// ObjFrameStyle.
enum ObjFrameStyle : int32_t {
  kFrameAndFill = 0,
  kFrameOnly = 1,
  kFillOnly = 2,
  kFrameShadow = 3,
  kFrameNone = 9,
};
// ObjBendState.
enum ObjBendState : int32_t { kBendNone = 0, kBendDefault = 1, kBendUser = 2 };
// ObjHitPart.
enum ObjHitPart : int32_t {
  kHitNone = 0,
  kHitPoint1 = 1,
  kHitPoint2 = 2,
  kHitCorner3 = 3,
  kHitCorner4 = 4,
  kHitTail = 5,
  kHitBend = 6,
  kHitBody = 100,
  kHitButton = 200,
};
// ObjPaneFlags, and the ObjDrawMask bit that asks for placeholders instead of loading pictures.
enum ObjPaneFlags : int32_t { kPaneFixedX = 1, kPaneScrollX = 2, kPaneFixedY = 4, kPaneScrollY = 8 };
inline constexpr int32_t kMaskNoPictures = 0x10;
inline constexpr int32_t kMaskAllPanes = 0x0F;

// ObjViewState: sheet units of one axis.
struct ObjViewState {
  int32_t fixedStart = 0;
  int32_t fixedEnd = 0;
  int32_t scrollStart = 0;
  int32_t scrollEnd = 9999;
};

// The attribute block of an object, kind to textIndex. Its layout is the first 300 bytes of the
// object record of the book file; the file writer still encodes it field by field.
struct ObjAttributes {
  int32_t kind;
  int32_t subType;
  int32_t subKind;
  int32_t type;
  int32_t reserved16;
  int32_t x1, y1, x2, y2;
  int32_t penWidthCode;
  int32_t thickness;  // 1/100 mm, with code 99
  int32_t bendState;
  int32_t bendX, bendY;
  int32_t rounded;
  int32_t cornerSize;  // thousandths of the box
  int32_t reserved64[3];
  uint8_t reserved76;
  uint8_t pad77[3];
  int32_t reserved80[2];
  int32_t buttonValue;
  uint32_t reservedColor92;
  int32_t reserved96[5];
  int32_t lineStyle;  // bits 0-3 dash style, bits 4-7 block-arrow size
  int32_t cap;
  int32_t startHead, endHead;
  int32_t frameStyle;
  uint32_t backColor;
  int32_t reserved140;
  uint32_t penColor;
  int32_t reserved148;
  uint32_t textColor;
  int32_t reserved156;
  uint32_t reservedColor160;
  int32_t fontHeight100mm;
  int32_t fontHeight;  // sheet units
  int32_t hAlign, vAlign;
  int32_t vertical;
  int32_t textAngle;  // tenths of a degree, -1 none
  int32_t textBackMode;
  int32_t reserved192;
  plat::LogFontW font;
  int32_t textMarginX, textMarginY;  // device pixels
  int32_t textIndex;
};
static_assert(std::is_trivially_copyable_v<ObjAttributes> && sizeof(ObjAttributes) == 300);
static_assert(offsetof(ObjAttributes, buttonValue) == 88 && offsetof(ObjAttributes, lineStyle) == 116);
static_assert(offsetof(ObjAttributes, penColor) == 144 && offsetof(ObjAttributes, font) == 196);
static_assert(offsetof(ObjAttributes, textMarginX) == 288 && offsetof(ObjAttributes, textIndex) == 296);
