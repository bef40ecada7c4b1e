// The records of a symbol shape: the shape header and its element items. Figure objects keep them
// unchanged and the book file stores them byte for byte, so their layouts are fixed here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

// Header of one symbol shape (96 bytes).
struct PathShape {
  int32_t field0;
  uint8_t field4[2];
  uint8_t zero6[2];
  int32_t width;   // shape units
  int32_t height;  // shape units
  int32_t field16[11];
  uint32_t fillColor;  // used when flags bit 0 is set
  uint32_t textColor;  // bit 1
  uint32_t penColor;   // bit 2
  int32_t field72;
  int32_t elementCount;  // PathElement items that follow the header
  int32_t field80;
  uint8_t field84;
  uint8_t zero85[3];
  int32_t field88;
  uint8_t flags;
  uint8_t margin;  // shape units added to width and height when scaled
  uint8_t zero94[2];
};
static_assert(sizeof(PathShape) == 96 && std::is_trivially_copyable_v<PathShape>);
static_assert(offsetof(PathShape, width) == 8 && offsetof(PathShape, fillColor) == 60);
static_assert(offsetof(PathShape, elementCount) == 76 && offsetof(PathShape, flags) == 92);

enum PathShapeFlag : uint8_t { kShapeFill = 1, kShapeText = 2, kShapePen = 4 };

// Element types of a shape.
enum PathElementType : int32_t {
  kElemLine = 0,
  kElemRect = 1,
  kElemCurve = 2,
  kElemEllipse = 3,
  kElemText = 10,  // figure objects only: the object's text in the rectangle
  kElemMarker = 20,
  kElemBeginPath = 50,
  kElemEndPath = 51,
};

// One element of a shape (60 bytes).
struct PathElement {
  int32_t type;
  int32_t x1, y1, x2, y2;
  int32_t cx1, cy1, cx2, cy2;  // Bezier control points
  int32_t field36, field40;
  uint8_t flags;  // bit 0 Bezier curve (type 2); bit 1 own fill colour (type 51)
  uint8_t field45;
  uint8_t zero46[2];
  uint32_t fillColor;
  int32_t fillKind;  // type 51: 1/5 stroke, 2/6 fill, other stroke and fill
  int32_t field56;
};
static_assert(sizeof(PathElement) == 60 && std::is_trivially_copyable_v<PathElement>);
static_assert(offsetof(PathElement, flags) == 44 && offsetof(PathElement, fillColor) == 48);

enum PathElementFlag : uint8_t { kElemBezier = 1, kElemOwnFill = 2 };

// One entry of a set's index (136 bytes).
struct PathIndexEntry {
  int32_t start;  // element-list position of the header
  int32_t count;  // elements read for the shape
  char16_t name[64];
};
static_assert(sizeof(PathIndexEntry) == 136);

// Decoders of the little-endian records as files and books store them.
PathShape DecodePathShape(const uint8_t* data);
PathElement DecodePathElement(const uint8_t* data);
