// CMyObj: the shared text list, figure records and pen widths.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/line.h"
#include "objects/core/obj.h"
#include "objects/core/obj_math.h"
#include "objects/core/obj_texts.h"
#include "objects/core/path_types.h"

using objlimits::kElementBytes;
using objlimits::kMaxFigureElements;
using objlimits::kShapeBytes;

void CMyObj::SetText(std::u16string_view text) {
  CMyLine& list = Texts();
  int index = a.textIndex > 0 ? a.textIndex : (list.GetCount() == 0 ? 1 : list.GetCount());
  const char16_t zero = 0;
  if (list.SetLineParts(index, text.data(), int(text.size() * 2), &zero, 2)) a.textIndex = index;
  m_pictureFailed = false;  // a new path is a new picture to try
}

std::u16string CMyObj::GetText() const {
  if (a.textIndex <= 0 || !s.texts) return {};
  return std::u16string(s.texts->GetString(a.textIndex));
}

int CMyObj::CountLines(std::u16string_view text) {
  if (text.empty()) return 0;
  int lines = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r') continue;
    bool finalPair = i + 2 == text.size() && text[i + 1] == u'\n';
    if (!finalPair) ++lines;
  }
  return lines;
}

int CMyObj::FirstLineLength(std::u16string_view text) {
  size_t n = text.find(u'\r');
  return int(n == std::u16string_view::npos ? text.size() : n);
}

namespace {
// Appends copies of a figure's header and elements from source (which may be the figure list
// itself) to the figure list. On success position gets the header's place; the result is the
// source position after the last element, or -2..-5.
int AppendFigure(CMyLine& source, int start, CMyLine& figures, int& position, PathShape& header) {
  if (source.GetLineLen(start) != kShapeBytes) return -2;
  std::memcpy(&header, source.GetData(start), sizeof header);
  position = figures.GetCount();
  if (!figures.SetLine(position, &header, sizeof header)) return -2;
  if (header.elementCount < 1 || header.elementCount > kMaxFigureElements) return -3;
  for (int i = 1; i <= header.elementCount; ++i) {
    if (start + i >= source.GetCount()) return -5;
    if (source.GetLineLen(start + i) != kElementBytes) return -4;
    // Copied out first: appending may move the source's items when both are the same list.
    PathElement e;
    std::memcpy(&e, source.GetData(start + i), sizeof e);
    if (!figures.SetLine(figures.GetCount(), &e, sizeof e)) return -5;
  }
  return start + header.elementCount + 1;
}
}  // namespace

int CMyObj::SetFigure(CMyLine& elements, int start) {
  if (!s.figures) return -1;
  m_figureIndex = -1;
  PathShape header;
  int position = 0;
  if (elements.GetLineLen(start) != kShapeBytes) return -2;
  std::memcpy(&header, elements.GetData(start), sizeof header);
  if (header.flags & kShapeFill) a.backColor = header.fillColor;
  if (header.flags & kShapeText) a.textColor = header.textColor;
  if (header.flags & kShapePen) a.penColor = header.penColor;
  int next = AppendFigure(elements, start, *s.figures, position, header);
  if (next < 0) return next;
  for (int i = 1; i <= header.elementCount; ++i) {
    PathElement e;
    std::memcpy(&e, elements.GetData(start + i), sizeof e);
    if (e.type == kElemEndPath && e.fillKind >= 0 && e.fillKind <= 3) {
      a.frameStyle = e.fillKind;
      break;
    }
  }
  m_figureIndex = position;
  return next;
}

int CMyObj::CopyFigure(int start) {
  if (!s.figures) return -1;
  PathShape header;
  int position = 0;
  int next = AppendFigure(*s.figures, start, *s.figures, position, header);
  if (next < 0) return next;
  m_figureIndex = position;
  return 0;
}

int CMyObj::GetPenPixels() const {
  // No pen is wider than 1000 pixels, whatever thickness a file gives.
  return std::min(PenPixels(), 1000);
}

int CMyObj::PenPixels() const {
  int code = a.penWidthCode;
  if (code == 0) return 1;
  if (s.screenFlag) {
    if (code >= 1 && code <= 20) return code;
    if (code == 99) {
      int p = objmath::Trunc(a.thickness * s.deviceY);
      return p < 0 ? 1 : p;
    }
    return 1;
  }
  if (code >= 1 && code <= 20) return objmath::Trunc(code * s.scaleY);
  if (code == 99) {
    int p = objmath::Trunc(a.thickness * s.deviceY * s.scaleY);
    return p <= 0 ? 1 : p;
  }
  return 1;
}
