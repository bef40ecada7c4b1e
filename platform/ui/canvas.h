// A drawing surface with device-context semantics over QPainter on a QImage back buffer
// (Format_RGB32) or on a printer: a selected pen, brush and font, a text colour, a background mode
// and a raster operation stay in force until changed, as the painting code of the grid and the
// editor expects. On a printer everything stays vector (text as text); raster operations and
// pixel-exact line stepping exist only on a back buffer, where the screen needs them.
// Colours are COLORREF values (0x00BBGGRR) up to here; the canvas converts them.
#pragma once
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/font_desc.h"
#include "platform/ui/metrics_qt.h"

namespace plat {

using ColorRef = uint32_t;

// COLORREF (red in the low byte) to and from a Qt colour.
QColor ToQColor(ColorRef c);
ColorRef ToColorRef(QRgb rgb);

// A rectangle whose right and bottom edges are exclusive.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

struct Point {
  int x = 0, y = 0;
};

enum class PenStyle { Solid, Dash, DashDot, Dot, Null };
// How a wide pen ends a line (and each dash): the device context's end caps.
enum class PenCap { Round, Square, Flat };
enum class BkMode { Transparent = 1, Opaque = 2 };
// Copy draws the pen colour; Xor combines it bitwise with what is there, so drawing twice erases;
// Not inverts what is there.
enum class Rop { Copy, Xor, Not };
// Blit operations: copy the source, or combine it bitwise with the destination.
enum class Blt { Copy, Invert };

// Watches what a canvas draws, for tests that check text placement without reading pixels.
class CanvasRecorder {
 public:
  virtual ~CanvasRecorder() = default;
  // A text drawn at (x, y) (top-left) in the colour, clipped to clip when given.
  virtual void OnText(int x, int y, std::u16string_view text, const Rect* clip, ColorRef colour) = 0;
};

// A new back buffer of the size, filled with the colour.
QImage MakeBackBuffer(int width, int height, ColorRef fill = 0xFFFFFF);

// Told of each text a canvas on a printer draws (and its device does not clip away whole): the
// painter that drew it and the font block the painter's font was made from. A layout of the text
// as the painter draws it (LayOutAsDrawn) has the glyphs on the page.
class PrintedTextSink {
 public:
  virtual ~PrintedTextSink() = default;
  virtual void OnDrawn(const LogFontW& font, const QPainter& painter, std::u16string_view text) = 0;
};

// The text laid out as the painter draws it in one line: in its font at its device's resolution
// and in its direction, each line the layout breaks it into (at a line or paragraph separator)
// after the one before, its glyphs kept.
std::unique_ptr<QTextLayout> LayOutAsDrawn(const QPainter& painter, const QString& text);

class Canvas {
 public:
  // Paints on the image, which must outlive the canvas.
  explicit Canvas(QImage& target);
  // Paints on a printer (or another vector device) of the size in device pixels; the device
  // must outlive the canvas. IsActive is false when the device refused to start painting.
  Canvas(QPaintDevice& device, QSize size);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // The back buffer; only a canvas made on an image has one.
  QImage& Image() { return *m_image; }
  bool IsRaster() const { return m_image != nullptr; }
  bool IsActive() const { return m_p.isActive(); }
  // The drawing area in device pixels.
  QRect Bounds() const { return m_bounds; }
  // Reports every text drawn to the recorder (null stops); the recorder must outlive the canvas.
  void SetRecorder(CanvasRecorder* recorder) { m_recorder = recorder; }
  // On a printer, each text drawn is told to the sink too (null: to nobody). The sink must
  // outlive the canvas.
  void SetPrintedTextSink(PrintedTextSink* sink) { m_printedSink = sink; }

  // Selected objects and modes; each setter returns the previous value where the DC did.
  void SelectPen(PenStyle style, int width, ColorRef colour, PenCap cap = PenCap::Flat);
  void SelectBrush(ColorRef colour);
  void SelectNullBrush();
  void SelectFont(const LogFontW& font);
  const LogFontW& SelectedFont() const { return m_fontDesc; }
  ColorRef SetTextColor(ColorRef colour);
  ColorRef SetBkColor(ColorRef colour);
  BkMode SetBkMode(BkMode mode);
  Rop SetRop2(Rop rop);
  // Restricts drawing to the rectangle until ClearClip.
  void SetClip(const Rect& r);
  void ClearClip();

  // Lines with the pen from the current position; the end point is not drawn (so joined
  // segments touch each pixel once, which keeps exclusive-or outlines intact).
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  // Outline with the pen, inside filled with the brush.
  void Rectangle(const Rect& r);
  void Ellipse(const Rect& r);
  void Polygon(const Point* pts, int count);
  // Fills with a colour, ignoring pen, brush and raster operation.
  void FillRect(const Rect& r, ColorRef colour);
  // Inverts every pixel inside.
  void InvertRect(const Rect& r);
  // Combines every pixel inside bitwise with the colour (a pattern exclusive-or): twice restores.
  void XorRect(const Rect& r, ColorRef colour);

  // Paths: figures between BeginPath and EndPath are collected, then stroked and/or filled.
  void BeginPath();
  void EndPath();
  void CloseFigure();
  void PolyBezierTo(const Point* pts, int count);  // count a multiple of 3
  void StrokePath();
  void FillPath();
  void StrokeAndFillPath();

  // Text with the selected font and text colour, its top-left at (x, y); in opaque mode the
  // extent is filled with the background colour first. With clip, drawing stays inside it. A font
  // with an escapement (tenths of a degree, counter-clockwise) turns the text about (x, y).
  void TextOut(int x, int y, std::u16string_view text, const Rect* clip = nullptr);
  TextSize TextExtent(std::u16string_view text) const;
  const TextMetrics& Metrics() const { return m_metrics; }

  // Copies (or combines) a w x h block of src at (sx, sy) to (x, y).
  void BitBlt(int x, int y, int w, int h, const QImage& src, int sx, int sy, Blt op = Blt::Copy);
  // Draws the whole image scaled to the rectangle, without smoothing.
  void StretchImage(const Rect& r, const QImage& src);

 private:
  void SelectDefaults();
  void SetComposition(QPainter::CompositionMode mode);
  void ApplyRop();
  void ApplyPen();
  void DrawThinLine(int x0, int y0, int x1, int y1);
  // The text with its top-left at `at` in the painter's coordinates, its background first in
  // opaque mode; the printed-text sink is told of it where shown.
  void DrawTextAt(QPoint at, std::u16string_view text, bool shown);
  // Whether a PDF writer draws a text clipped to clip (if given) within the canvas's clip, drawn
  // upright or turned: it draws nothing while one of its clips is empty.
  bool Shown(const Rect* clip, bool upright) const;

  QImage* m_image = nullptr;
  QRect m_bounds;
  QPainter m_p;
  PenStyle m_penStyle = PenStyle::Solid;
  int m_penWidth = 1;
  ColorRef m_penColour = 0;
  QPen m_pen;  // the selected pen as the painter has it
  bool m_clipped = false;
  QRect m_clip;
  PenCap m_penCap = PenCap::Flat;
  bool m_nullBrush = false;
  ColorRef m_brushColour = 0xFFFFFF;
  LogFontW m_fontDesc;
  QtTextMetrics m_metrics;
  ColorRef m_textColour = 0;
  ColorRef m_bkColour = 0xFFFFFF;
  BkMode m_bkMode = BkMode::Opaque;
  Rop m_rop = Rop::Copy;
  Point m_pos;
  bool m_inPath = false;
  CanvasRecorder* m_recorder = nullptr;
  PrintedTextSink* m_printedSink = nullptr;
  QPainterPath m_path;
};

}  // namespace plat
