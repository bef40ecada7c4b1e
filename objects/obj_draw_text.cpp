// CMyObj: the text of an object, in its font scaled to the view.
#include <algorithm>
#include <climits>
#include <vector>

#include "objects/core/obj.h"
#include "objects/core/obj_math.h"
#include "platform/ui/canvas.h"
#include "platform/ui/metrics_qt.h"

using objmath::Trunc;

namespace {
// Lines as the text drawing breaks them: at CR LF, CR or LF.
std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != u'\r' && text[i] != u'\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (i < text.size() && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (!lines.empty() && lines.back().empty() && lines.size() > 1) lines.pop_back();
  return lines;
}
}  // namespace

plat::LogFontW CMyObj::ScaledFont() const {
  plat::LogFontW f = a.font;
  f.lfHeight = objmath::FontHeight(a.fontHeight * s.scaleY);
  int escapement = a.textAngle != -1 ? a.textAngle : a.vertical == 1 ? 2700 : 0;
  f.lfEscapement = f.lfOrientation = escapement;
  return f;
}

ObjPoint CMyObj::MeasureLine(std::u16string_view text) const {
  if (text.empty()) return {0, 0};
  plat::QtTextMetrics metrics;
  metrics.SetFont(ScaledFont());
  plat::TextSize size = metrics.Extent(text.substr(0, size_t(FirstLineLength(text))));
  return {size.cx + 1, size.cy};
}

int CMyObj::GetLineHeight() const {
  plat::QtTextMetrics metrics;
  metrics.SetFont(ScaledFont());
  return metrics.Extent(u"A").cy;
}

int CMyObj::GetTextLineHeight() const {
  double scale = s.scaleY == 0 ? 1 : s.scaleY;
  return Trunc(GetLineHeight() / scale);
}

void CMyObj::DrawText(plat::Canvas& dc, int x, int y, int width, int height) {
  std::u16string text = GetText();
  if (text.empty()) return;
  dc.SetTextColor(a.textColor);
  const bool verticalWriting = a.vertical == 1 && a.textAngle == -1;
  plat::LogFontW font = ScaledFont();
  // Vertical writing sets its characters upright one below the other, rather than turning a line.
  if (verticalWriting) font.lfEscapement = font.lfOrientation = 0;
  dc.SelectFont(font);
  dc.SetBkMode(a.textBackMode == 1 ? plat::BkMode::Opaque : plat::BkMode::Transparent);
  int lines = CountLines(text);
  int lineHeight = GetLineHeight();
  plat::Rect r{x, y, x + width, y + height};
  if (!verticalWriting && lines > 0 && a.vAlign != 0) {
    int64_t block = int64_t(lineHeight) * lines;
    int64_t offset = a.vAlign == 1 ? (height - block) / 2 : height - block;
    if (offset < 0) offset = 0;
    r = {x, int(y + offset), x + width, int(std::min<int64_t>(y + offset + height, INT32_MAX))};
  }
  if (a.textAngle != -1) {
    // The whole text in one run, turned by the font's escapement about the top-left corner.
    dc.TextOut(r.left, r.top, text);
    return;
  }
  if (verticalWriting) {
    // One column of the first line's characters from the top, placed by the horizontal
    // alignment; further lines would lie outside the box to the left.
    std::u16string_view first = std::u16string_view(text).substr(0, size_t(FirstLineLength(text)));
    int column = a.hAlign == 0 ? x : a.hAlign == 1 ? x + (width - lineHeight) / 2 : x + width - lineHeight;
    int top = y;
    int total = lineHeight * int(first.size());
    if (a.vAlign == 1) top = std::max(y, y + (height - total) / 2);
    if (a.vAlign == 2) top = std::max(y, y + height - total);
    // Characters below the box would be clipped away: the walk stops there.
    for (size_t i = 0; i < first.size() && top + int64_t(i) * lineHeight < r.bottom; ++i)
      dc.TextOut(column, top + int(i) * lineHeight, first.substr(i, 1), &r);
    return;
  }
  // Horizontal text, clipped to its rectangle, each line aligned within it.
  int row = 0;
  for (std::u16string_view line : SplitLines(text)) {
    if (r.top + int64_t(row) * lineHeight >= r.bottom) break;  // the rest lies below the box
    int w = dc.TextExtent(line).cx;
    int lx = a.hAlign == 1 ? r.left + (width - w) / 2 : a.hAlign == 2 ? r.right - w : r.left;
    dc.TextOut(lx, r.top + row * lineHeight, line, &r);
    ++row;
  }
}
