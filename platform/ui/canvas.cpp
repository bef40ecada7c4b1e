/*
 * Draws with device-context rules, the way the header describes, through one QPainter that is
 * opened on either a back-buffer image or a vector device. Each Select and Set call stores the
 * choice in a member and, for the pen, brush, font and raster operation, pushes it into the
 * painter at once; text colour, background colour and mode are only stored and are read when text
 * is drawn. On an image, thin solid lines go through DrawThinLine, and the raster operations take
 * effect; on a vector device SetComposition does nothing. Text goes through TextOut, which may
 * tell a recorder and a printed-text sink.
 */
#include "platform/ui/canvas.h"

#include <cstdlib>

#include "platform/ui/qstring_text.h"

namespace plat {

// The red channel is the low byte, so 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor ToQColor(ColorRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

ColorRef ToColorRef(QRgb rgb) {
  return static_cast<ColorRef>(qRed(rgb)) | (static_cast<ColorRef>(qGreen(rgb)) << 8) |
         (static_cast<ColorRef>(qBlue(rgb)) << 16);
}

QImage MakeBackBuffer(int width, int height, ColorRef fill) {
  // A zero or negative size is raised to 1, so the returned image is never null.
  QImage img(width > 0 ? width : 1, height > 0 ? height : 1, QImage::Format_RGB32);
  img.fill(ToQColor(fill));
  return img;
}

Canvas::Canvas(QImage& target) : m_image(&target), m_bounds(target.rect()), m_p(&target) {
  // Antialiasing is off so that every pixel is either drawn or not, which exclusive-or drawing and
  // erasing need.
  m_p.setRenderHint(QPainter::Antialiasing, false);
  m_p.setRenderHint(QPainter::TextAntialiasing, false);
  // Pushes the members' initial pen, brush and font into the painter, which otherwise starts with
  // its own defaults.
  SelectDefaults();
}

Canvas::Canvas(QPaintDevice& device, QSize size) : m_bounds(QPoint(0, 0), size), m_p(&device) {
  // When the device refused to begin painting, the painter is inactive and nothing is selected
  // into it.
  if (m_p.isActive()) SelectDefaults();
}

void Canvas::SelectDefaults() {
  SelectFont(m_fontDesc);
  ApplyPen();
  SelectBrush(m_brushColour);
}

void Canvas::SetComposition(QPainter::CompositionMode mode) {
  // A vector device knows no bitwise raster operations; what it is given is opaque, so drawing
  // over is the same as copying.
  if (m_image) m_p.setCompositionMode(mode);
}

Canvas::~Canvas() { m_p.end(); }

void Canvas::ApplyPen() {
  if (m_penStyle == PenStyle::Null) {
    m_pen = QPen(Qt::NoPen);
    m_p.setPen(m_pen);
    return;
  }
  QPen pen(ToQColor(m_penColour));
  // A width of 0 or less is drawn as 1 pixel.
  pen.setWidth(m_penWidth < 1 ? 1 : m_penWidth);
  pen.setStyle(m_penStyle == PenStyle::Dash      ? Qt::DashLine
               : m_penStyle == PenStyle::DashDot ? Qt::DashDotLine
               : m_penStyle == PenStyle::Dot     ? Qt::DotLine
                                                 : Qt::SolidLine);
  pen.setCapStyle(m_penCap == PenCap::Round ? Qt::RoundCap : m_penCap == PenCap::Square ? Qt::SquareCap : Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  // The pen is kept so that TextOut can put it back after DrawTextAt replaces it with the text
  // colour.
  m_pen = pen;
  m_p.setPen(m_pen);
}

void Canvas::ApplyRop() {
  // Bitwise raster operations, not alpha composition: drawing the same exclusive-or mark twice
  // must give back the exact pixels.
  switch (m_rop) {
    case Rop::Copy: SetComposition(QPainter::CompositionMode_SourceOver); break;
    case Rop::Xor: SetComposition(QPainter::RasterOp_SourceXorDestination); break;
    case Rop::Not: SetComposition(QPainter::RasterOp_NotDestination); break;
  }
}

void Canvas::SelectPen(PenStyle style, int width, ColorRef colour, PenCap cap) {
  m_penStyle = style;
  m_penWidth = width;
  m_penColour = colour;
  m_penCap = cap;
  ApplyPen();
}

void Canvas::SelectBrush(ColorRef colour) {
  m_nullBrush = false;
  m_brushColour = colour;
  // The colour is also kept in m_brushColour, which SelectDefaults reads.
  m_p.setBrush(ToQColor(colour));
}

void Canvas::SelectNullBrush() {
  m_nullBrush = true;
  m_p.setBrush(Qt::NoBrush);
}

void Canvas::SelectFont(const LogFontW& font) {
  m_fontDesc = font;
  m_metrics.SetFont(font);
  m_p.setFont(m_metrics.Font());
}

ColorRef Canvas::SetTextColor(ColorRef colour) {
  ColorRef old = m_textColour;
  // Only stored; DrawTextAt reads it for each text.
  m_textColour = colour;
  return old;
}

ColorRef Canvas::SetBkColor(ColorRef colour) {
  ColorRef old = m_bkColour;
  m_bkColour = colour;
  return old;
}

BkMode Canvas::SetBkMode(BkMode mode) {
  BkMode old = m_bkMode;
  m_bkMode = mode;
  return old;
}

Rop Canvas::SetRop2(Rop rop) {
  Rop old = m_rop;
  m_rop = rop;
  ApplyRop();
  return old;
}

void Canvas::SetClip(const Rect& r) {
  // The clip is kept so that TextOut can intersect a text's own clip with it and restore it
  // afterwards.
  m_clip = QRect(r.left, r.top, r.Width(), r.Height());
  m_clipped = true;
  m_p.setClipRect(m_clip);
}

void Canvas::ClearClip() {
  m_clipped = false;
  m_p.setClipping(false);
}

// Only the position moves; inside a path the first LineTo starts the figure here.
void Canvas::MoveTo(int x, int y) { m_pos = {x, y}; }

void Canvas::DrawThinLine(int x0, int y0, int x1, int y1) {
  // Bresenham without the last point, as the device context draws lines.
  if (y0 == y1 || x0 == x1) {
    // Horizontal and vertical runs in one fill: the same pixels, without a call per pixel.
    if (x0 == x1 && y0 == y1) return;
    // The run leaves out the end point on either side: from x0=2 to x1=5 it covers x 2..4, and
    // from x0=5 to x1=2 it covers x 3..5.
    QRect run = y0 == y1 ? QRect(x0 < x1 ? x0 : x1 + 1, y0, std::abs(x1 - x0), 1)
                         : QRect(x0, y0 < y1 ? y0 : y1 + 1, 1, std::abs(y1 - y0));
    m_p.fillRect(run, ToQColor(m_penColour));
    return;
  }
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  // The loop stops on reaching (x1, y1) before drawing it, so the last point is never drawn.
  int err = dx + dy;
  QPen pen(ToQColor(m_penColour));
  pen.setWidth(1);
  // The save and restore put back the selected pen, which this 1-pixel solid pen replaces.
  m_p.save();
  m_p.setPen(pen);
  while (x0 != x1 || y0 != y1) {
    m_p.drawPoint(x0, y0);
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  m_p.restore();
}

void Canvas::LineTo(int x, int y) {
  if (m_inPath) {
    // A path's first segment starts from the current position set by MoveTo.
    if (m_path.elementCount() == 0) m_path.moveTo(m_pos.x, m_pos.y);
    m_path.lineTo(x, y);
  } else if (m_image && m_penStyle == PenStyle::Solid && m_penWidth <= 1) {
    DrawThinLine(m_pos.x, m_pos.y, x, y);
  } else if (m_penStyle != PenStyle::Null) {
    m_p.drawLine(m_pos.x, m_pos.y, x, y);
  }
  m_pos = {x, y};
}

void Canvas::Rectangle(const Rect& r) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  if (m_penStyle == PenStyle::Null) {
    // Without a pen the device context leaves the right and bottom edges unfilled.
    if (!m_nullBrush) m_p.fillRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1), m_p.brush());
    return;
  }
  // With a 1-pixel pen, QPainter's outline of a rectangle w-1 wide covers w pixels, which matches
  // the exclusive right and bottom edges.
  m_p.drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
}

void Canvas::Ellipse(const Rect& r) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  m_p.drawEllipse(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
}

void Canvas::Polygon(const Point* pts, int count) {
  // Fewer than two points form no figure and draw nothing.
  if (count < 2) return;
  QPolygon poly;
  for (int i = 0; i < count; ++i) poly << QPoint(pts[i].x, pts[i].y);
  m_p.drawPolygon(poly);
}

void Canvas::FillRect(const Rect& r, ColorRef colour) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  m_p.save();
  // Source mode replaces the pixels even while Xor is selected; the restore brings back the
  // selected composition.
  SetComposition(QPainter::CompositionMode_Source);
  m_p.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), ToQColor(colour));
  m_p.restore();
}

void Canvas::InvertRect(const Rect& r) {
  if (!m_image || r.Width() <= 0 || r.Height() <= 0) return;
  m_p.save();
  m_p.setCompositionMode(QPainter::RasterOp_NotDestination);
  // Only the destination counts in this mode; the black source colour is not used.
  m_p.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), Qt::black);
  m_p.restore();
}

void Canvas::XorRect(const Rect& r, ColorRef colour) {
  if (!m_image || r.Width() <= 0 || r.Height() <= 0) return;
  m_p.save();
  m_p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  m_p.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), ToQColor(colour));
  m_p.restore();
}

void Canvas::BeginPath() {
  m_inPath = true;
  // Any earlier path that was neither stroked nor filled is dropped.
  m_path = QPainterPath();
}

// The path is kept for StrokePath, FillPath or StrokeAndFillPath.
void Canvas::EndPath() { m_inPath = false; }

void Canvas::CloseFigure() {
  if (m_inPath) m_path.closeSubpath();
}

void Canvas::PolyBezierTo(const Point* pts, int count) {
  if (count < 3) return;
  QPainterPath local;
  QPainterPath& path = m_inPath ? m_path : local;
  if (path.elementCount() == 0 || !m_inPath) path.moveTo(m_pos.x, m_pos.y);
  // Each group of three points is two control points and an end point; one or two points left over
  // are ignored. With seven points, two curves are added and the current position becomes pts[5].
  for (int i = 0; i + 2 < count; i += 3)
    path.cubicTo(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, pts[i + 2].x, pts[i + 2].y);
  m_pos = pts[(count / 3) * 3 - 1];
  // Outside a path, the curves are stroked at once from the current position.
  if (!m_inPath) m_p.strokePath(local, m_p.pen());
}

void Canvas::StrokePath() {
  m_p.strokePath(m_path, m_p.pen());
  m_path = QPainterPath();
}

void Canvas::FillPath() {
  // With a null brush nothing is filled, but the path is still cleared.
  if (!m_nullBrush) m_p.fillPath(m_path, m_p.brush());
  m_path = QPainterPath();
}

void Canvas::StrokeAndFillPath() {
  if (!m_nullBrush) m_p.fillPath(m_path, m_p.brush());
  m_p.strokePath(m_path, m_p.pen());
  m_path = QPainterPath();
}

void Canvas::TextOut(int x, int y, std::u16string_view text, const Rect* clip) {
  if (text.empty()) return;
  if (m_recorder) m_recorder->OnText(x, y, text, clip, m_textColour);
  // Only whole turns count as upright: 0 and 3600 are, 900 is not.
  const bool upright = m_fontDesc.lfEscapement % 3600 == 0;
  // The sink is told only on a vector device and only where the text is not clipped away whole.
  const bool shown = m_printedSink && !m_image && Shown(clip, upright);
  if (upright) {
    // Upright text, the most drawn by far: placed by its position and clipped by the rectangle
    // the two clips share, with only the pen and the clip put back afterwards, which saving and
    // restoring the painter's whole state would cost more than.
    if (clip) {
      const QRect own(clip->left, clip->top, clip->Width(), clip->Height());
      m_p.setClipRect(m_clipped ? own & m_clip : own);
    }
    DrawTextAt(QPoint(x, y), text, shown);
    m_p.setPen(m_pen);
    if (clip) {
      if (m_clipped) {
        m_p.setClipRect(m_clip);
      } else {
        m_p.setClipping(false);
      }
    }
    return;
  }
  m_p.save();
  if (clip) m_p.setClipRect(QRect(clip->left, clip->top, clip->Width(), clip->Height()), Qt::IntersectClip);
  // The clip stays in device coordinates; the text (and its background) turn about its origin.
  m_p.translate(x, y);
  // Qt turns clockwise on a downward y axis, so the counter-clockwise escapement is negated; 900
  // turns by -90 degrees.
  m_p.rotate(-m_fontDesc.lfEscapement / 10.0);
  DrawTextAt(QPoint(0, 0), text, shown);
  m_p.restore();
}

bool Canvas::Shown(const Rect* clip, bool upright) const {
  // Upright, the canvas sets the one rectangle both clips share; turned, it adds its own to the
  // canvas's, and two clips that do not meet still let the text be drawn.
  const QRect own = clip ? QRect(clip->left, clip->top, clip->Width(), clip->Height()) : QRect();
  // Upright text with no canvas clip is shown when its own clip is not empty; with a canvas clip,
  // only when the two clips overlap.
  if (clip && upright) return !(m_clipped ? own & m_clip : own).isEmpty();
  return !(clip && own.isEmpty()) && !(m_clipped && m_clip.isEmpty());
}

void Canvas::DrawTextAt(QPoint at, std::u16string_view text, bool shown) {
  // Measured only for the background: shaping a text costs as much as drawing it.
  if (m_bkMode == BkMode::Opaque) {
    const TextSize ext = m_metrics.Extent(text);
    m_p.fillRect(QRect(at.x(), at.y(), ext.cx, ext.cy), ToQColor(m_bkColour));
  }
  // This replaces the selected pen, which is why TextOut sets m_pen again afterwards.
  m_p.setPen(ToQColor(m_textColour));
  // QPainter places text by its baseline, so the top-left is moved down by the ascent of the
  // measured box.
  const QPoint baseline(at.x(), at.y() + m_metrics.Box().ascent);
  m_p.drawText(baseline, plat::ToQString(text));
  if (shown) m_printedSink->OnDrawn(m_fontDesc, m_p, text);
}

std::unique_ptr<QTextLayout> LayOutAsDrawn(const QPainter& painter, const QString& text) {
  auto layout = std::make_unique<QTextLayout>(text, painter.font(), painter.device());
  QTextOption option = layout->textOption();
  option.setTextDirection(painter.layoutDirection());
  layout->setTextOption(option);
  layout->setCacheEnabled(true);  // else the glyphs are shaped again when asked for
  layout->beginLayout();
  // Creates lines until the text runs out, each line with no width limit.
  while (layout->createLine().isValid()) {
  }
  layout->endLayout();
  return layout;
}

TextSize Canvas::TextExtent(std::u16string_view text) const { return m_metrics.Extent(text); }

void Canvas::BitBlt(int x, int y, int w, int h, const QImage& src, int sx, int sy, Blt op) {
  if (w <= 0 || h <= 0) return;
  m_p.save();
  // Blt::Invert combines the source with the destination by exclusive-or. On a vector device
  // neither mode is set and the image is drawn over.
  SetComposition(op == Blt::Copy ? QPainter::CompositionMode_Source : QPainter::RasterOp_SourceXorDestination);
  m_p.drawImage(QPoint(x, y), src, QRect(sx, sy, w, h));
  m_p.restore();
}

void Canvas::StretchImage(const Rect& r, const QImage& src) {
  if (r.Width() <= 0 || r.Height() <= 0 || src.isNull()) return;
  m_p.save();
  // The scaled pixels are not blended with their neighbours.
  m_p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  m_p.drawImage(QRect(r.left, r.top, r.Width(), r.Height()), src);
  m_p.restore();
}

}  // namespace plat
