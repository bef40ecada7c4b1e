// The pictures of the format, object and card palettes, drawn in code: each tool's icon in its
// cell of the grid of 21 x 21 pixels, in the rows and columns the window's click handler gives
// the tools.
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "mainwin/book_window/colour_presets.h"
#include "mainwin/book_window/tool_palette.h"
#include "platform/ui/canvas.h"

namespace {

constexpr int C = ToolPalette::kCell;

QRect Cell(int col, int row) { return QRect(col * C, row * C, C, C); }

// A raised button face over a rectangle of cells.
void FaceRect(QPainter& p, const QRect& cells) {
  const QRect r = cells.adjusted(0, 0, -1, -1);
  p.fillRect(r, QColor(0xF0, 0xF0, 0xF0));
  p.setPen(Qt::white);
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(QColor(0x80, 0x80, 0x80));
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}

void Face(QPainter& p, int col, int row) { FaceRect(p, Cell(col, row)); }

void Label(QPainter& p, const QRect& r, const QString& text, int pixels, QColor colour = Qt::black) {
  QFont f = p.font();
  f.setPixelSize(pixels);
  f.setBold(false);
  p.setFont(f);
  p.setPen(colour);
  p.drawText(r, Qt::AlignCenter, text);
}

void TextButton(QPainter& p, int col, int row, const QString& text, int pixels = 10) {
  Face(p, col, row);
  Label(p, Cell(col, row), text, pixels);
}

// Four short lines aligned left (0), centre (1), right (2) or spread (3, automatic).
void HAlignIcon(QPainter& p, int col, int kind) {
  Face(p, col, 4);
  const QRect r = Cell(col, 4);
  p.setPen(QPen(Qt::black, 1));
  const int lengths[4] = {12, 8, 12, 6};
  for (int i = 0; i < 4; ++i) {
    const int len = kind == 3 ? 13 : lengths[i];
    const int left = kind == 0 || kind == 3 ? r.left() + 4 : kind == 1 ? r.center().x() - len / 2 : r.right() - 4 - len;
    const int y = r.top() + 5 + i * 3;
    p.drawLine(left, y, left + len, y);
  }
}

// A block at the top (0), middle (1) or bottom (2) of a frame.
void VAlignIcon(QPainter& p, int col, int kind) {
  Face(p, col, 5);
  const QRect r = Cell(col, 5).adjusted(4, 3, -5, -4);
  p.setPen(QColor(0x80, 0x80, 0x80));
  p.drawRect(r);
  const int h = 4;
  const int top = kind == 0 ? r.top() + 2 : kind == 1 ? r.center().y() - h / 2 : r.bottom() - 1 - h;
  p.fillRect(QRect(r.left() + 2, top, r.width() - 3, h), Qt::black);
}

// A dotted cell outline with the edges of mask (bit 0 left, 1 top, 2 right, 3 bottom) solid;
// inner draws the cross of the inner borders.
void BorderIcon(QPainter& p, int col, int row, int mask, bool inner, int width = 1) {
  Face(p, col, row);
  const QRect r = Cell(col, row).adjusted(4, 4, -5, -5);
  p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1, Qt::DotLine));
  p.drawRect(r);
  p.drawLine(r.center().x(), r.top(), r.center().x(), r.bottom());
  p.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
  p.setPen(QPen(Qt::black, width));
  if (mask & 1) p.drawLine(r.topLeft(), r.bottomLeft());
  if (mask & 2) p.drawLine(r.topLeft(), r.topRight());
  if (mask & 4) p.drawLine(r.topRight(), r.bottomRight());
  if (mask & 8) p.drawLine(r.bottomLeft(), r.bottomRight());
  if (inner) {
    p.drawLine(r.center().x(), r.top(), r.center().x(), r.bottom());
    p.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
  }
}

// A swatch; index 0 is the default colour, shown white with a diagonal stroke.
void Swatch(QPainter& p, int col, int row, int32_t colour, bool isDefault) {
  Face(p, col, row);
  const QRect r = Cell(col, row).adjusted(3, 3, -4, -4);
  p.fillRect(r, isDefault ? QColor(Qt::white) : plat::ToQColor(plat::ColorRef(colour)));
  p.setPen(QColor(0x60, 0x60, 0x60));
  p.drawRect(r);
  if (isDefault) {
    p.setPen(QPen(QColor(0xC0, 0x00, 0x00), 1));
    p.drawLine(r.bottomLeft(), r.topRight());
  }
}

// A letter in a text colour; index 0 the default, black with an underline.
void TextSwatch(QPainter& p, int col, int row, int32_t colour, bool isDefault) {
  Face(p, col, row);
  const QColor c = isDefault ? QColor(Qt::black) : plat::ToQColor(plat::ColorRef(colour));
  // White and yellow letters need a dark ground to be seen.
  if (!isDefault && c.lightness() > 200) p.fillRect(Cell(col, row).adjusted(3, 3, -4, -4), QColor(0x40, 0x40, 0x40));
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(13);
  p.setFont(f);
  p.setPen(c);
  p.drawText(Cell(col, row), Qt::AlignCenter, QStringLiteral("A"));
  if (isDefault) p.drawLine(Cell(col, row).left() + 5, Cell(col, row).bottom() - 3, Cell(col, row).right() - 5,
                            Cell(col, row).bottom() - 3);
}

// The colours new objects get by default: line and frame, fill, and the red frame of the
// frame-only boxes.
const QColor kObjPen(0x00, 0x40, 0x7C);
const QColor kObjFill(0xE1, 0xF0, 0xFF);
const QColor kObjFrameOnly(0xFF, 0x00, 0x00);

// A filled arrow pointing right (the block arrow), or without its head a plain band.
void BlockArrowIcon(QPainter& p, int col, int row, bool head = true) {
  Face(p, col, row);
  const QPoint o = Cell(col, row).topLeft();
  p.setPen(Qt::NoPen);
  p.setBrush(kObjPen);
  if (head) {
    const QPoint points[] = {o + QPoint(3, 8), o + QPoint(11, 8), o + QPoint(11, 4), o + QPoint(17, 10),
                             o + QPoint(11, 16), o + QPoint(11, 12), o + QPoint(3, 12)};
    p.drawPolygon(points, 7);
  } else {
    p.drawRect(QRect(o + QPoint(4, 8), QSize(13, 4)));
  }
  p.setBrush(Qt::NoBrush);
}

// The filled head of a line or connector at tip, pointing away from the point `from`.
void ArrowHead(QPainter& p, QPointF tip, QPointF from) {
  const QPointF d = tip - from;
  const double length = std::hypot(d.x(), d.y());
  if (length == 0) return;
  const QPointF along = d / length * 6.0, across(-along.y() / 2, along.x() / 2);
  const QPointF head[] = {tip, tip - along + across, tip - along - across};
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawPolygon(head, 3);
  p.setBrush(Qt::NoBrush);
  p.setRenderHint(QPainter::Antialiasing, false);
}

// A diagonal line, with or without the arrow head at its end.
void LineIcon(QPainter& p, int col, int row, bool head) {
  Face(p, col, row);
  const QPoint o = Cell(col, row).topLeft();
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(o + QPoint(4, 16), o + QPoint(15, 5));
  if (head) ArrowHead(p, o + QPoint(16, 4), o + QPoint(4, 16));
}

// A line ending in an arrow head (the connector).
void ArrowLineIcon(QPainter& p, int col, int row) { LineIcon(p, col, row, true); }

// A connector along its route (points within the cell), its arrow head on the last point.
void ConnectorIcon(QPainter& p, int col, int row, std::initializer_list<QPoint> route) {
  Face(p, col, row);
  const QPoint o = Cell(col, row).topLeft();
  const std::vector<QPoint> points(route);
  p.setPen(QPen(Qt::black, 1));
  for (size_t i = 1; i < points.size(); ++i) p.drawLine(o + points[i - 1], o + points[i]);
  ArrowHead(p, o + points.back(), o + points[points.size() - 2]);
}

// A rounded box with a tail (the shape with text).
void CalloutIcon(QPainter& p, int col, int row) {
  Face(p, col, row);
  const QPoint o = Cell(col, row).topLeft();
  QPainterPath path;
  path.addRoundedRect(QRectF(o.x() + 3.5, o.y() + 3.5, 14, 10), 3, 3);
  QPainterPath tail;
  tail.moveTo(o.x() + 6.5, o.y() + 12);
  tail.lineTo(o.x() + 5.5, o.y() + 18.5);
  tail.lineTo(o.x() + 11.5, o.y() + 12);
  tail.closeSubpath();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(kObjPen, 1));
  p.setBrush(kObjFill);
  p.drawPath(path.united(tail));
  p.setBrush(Qt::NoBrush);
  p.setRenderHint(QPainter::Antialiasing, false);
}

// A framed landscape (the picture).
void ImageIcon(QPainter& p, int col, int row) {
  Face(p, col, row);
  const QRect r = Cell(col, row).adjusted(3, 4, -4, -5);
  p.fillRect(r, QColor(0xCC, 0xE8, 0xFF));
  const QPoint hills[] = {r.bottomLeft(), QPoint(r.left() + 5, r.top() + 5), QPoint(r.left() + 9, r.bottom() - 3),
                          QPoint(r.left() + 11, r.bottom() - 5), r.bottomRight()};
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x30, 0x90, 0x40));
  p.drawPolygon(hills, 5);
  p.setBrush(QColor(0xF0, 0xC0, 0x00));
  p.drawEllipse(QPoint(r.right() - 3, r.top() + 3), 2, 2);
  p.setBrush(Qt::NoBrush);
  p.setPen(QColor(0x60, 0x60, 0x60));
  p.drawRect(r);
}

// A rectangle or an ellipse: frame only in red, or filled with a letter (the text boxes).
void TextBoxIcon(QPainter& p, int col, int row, bool ellipse, bool frameOnly) {
  Face(p, col, row);
  const QRect r = Cell(col, row).adjusted(3, 4, -4, -5);
  p.setRenderHint(QPainter::Antialiasing, ellipse);
  p.setPen(QPen(frameOnly ? kObjFrameOnly : kObjPen, 1));
  p.setBrush(frameOnly ? QBrush(Qt::NoBrush) : QBrush(kObjFill));
  if (ellipse) {
    p.drawEllipse(r);
  } else {
    p.drawRect(r);
  }
  p.setBrush(Qt::NoBrush);
  p.setRenderHint(QPainter::Antialiasing, false);
  if (!frameOnly) Label(p, r.adjusted(0, 1, 1, 1), QStringLiteral("A"), 8, kObjPen);
}

// A page with lines of text under a magnifying glass (the print preview).
void PreviewIcon(QPainter& p, int col, int row) {
  Face(p, col, row);
  const QPoint o = Cell(col, row).topLeft();
  const QRect page(o + QPoint(4, 3), QSize(10, 13));
  p.fillRect(page, Qt::white);
  p.setPen(QColor(0x60, 0x60, 0x60));
  p.drawRect(page);
  p.setPen(QColor(0x90, 0x90, 0x90));
  for (int y = 6; y <= 12; y += 3) p.drawLine(o + QPoint(6, y), o + QPoint(11, y));
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(kObjPen, 1.5));
  p.drawEllipse(QPointF(o.x() + 12.5, o.y() + 11.5), 3.5, 3.5);
  p.setPen(QPen(kObjPen, 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(o.x() + 15.0, o.y() + 14.0), QPointF(o.x() + 17.5, o.y() + 16.5));
  p.setRenderHint(QPainter::Antialiasing, false);
}

void Caption(QPainter& p, int row, const QString& text) {
  Label(p, QRect(0, row * C, ToolPalette::kWidth, C), text, 10, QColor(0x40, 0x40, 0x40));
}

// Row 6 of the object palette: the symbol-set chooser over columns 0-1 (three small figures and
// a drop mark), its caption over columns 2-3.
void SymbolChooserIcon(QPainter& p) {
  const QRect r(0, 6 * C, 2 * C, C);
  FaceRect(p, r);
  const QPoint o = r.topLeft();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(kObjPen, 1));
  p.setBrush(kObjFill);
  p.drawEllipse(QRectF(o.x() + 3.5, o.y() + 7.5, 7, 7));
  const QPointF triangle[] = {{o.x() + 16.0, o.y() + 6.5}, {o.x() + 20.5, o.y() + 14.5}, {o.x() + 11.5, o.y() + 14.5}};
  p.drawPolygon(triangle, 3);
  p.drawRect(QRectF(o.x() + 22.5, o.y() + 7.5, 7, 7));
  p.setRenderHint(QPainter::Antialiasing, false);
  const QPoint drop[] = {o + QPoint(32, 9), o + QPoint(38, 9), o + QPoint(35, 13)};
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawPolygon(drop, 3);
  p.setBrush(Qt::NoBrush);
  Label(p, QRect(2 * C, 6 * C, 2 * C, C), QStringLiteral("記号"), 10, QColor(0x40, 0x40, 0x40));
}

}  // namespace

void ToolPalette::PaintFormatPicture(QPainter& p) {
  // Row 0: the palette switch, the format side pressed in.
  p.fillRect(QRect(0, 0, 2 * C, C), QColor(0xD8, 0xE4, 0xF8));
  p.setPen(QColor(0x80, 0x80, 0x80));
  p.drawRect(QRect(0, 0, 2 * C - 1, C - 1));
  Label(p, QRect(0, 0, 2 * C, C), QStringLiteral("書式"), 11);
  Face(p, 2, 0);
  Face(p, 3, 0);
  Label(p, QRect(2 * C, 0, 2 * C, C), QStringLiteral("図形"), 11, QColor(0x70, 0x70, 0x70));
  Caption(p, 1, QStringLiteral("表示形式"));
  // Rows 2-3: display types.
  TextButton(p, 0, 2, QStringLiteral("標"), 11);
  TextButton(p, 1, 2, QStringLiteral(",000"), 8);
  TextButton(p, 2, 2, QStringLiteral(".0→"), 8);
  TextButton(p, 3, 2, QStringLiteral("←.0"), 8);
  TextButton(p, 0, 3, QStringLiteral("日"), 11);
  TextButton(p, 1, 3, QStringLiteral("時"), 11);
  // Rows 4-5: alignment.
  for (int k = 0; k < 4; ++k) HAlignIcon(p, k, k);
  for (int k = 0; k < 3; ++k) VAlignIcon(p, k, k);
  Caption(p, 6, QStringLiteral("罫線"));
  // Row 7: line styles.
  for (int k = 0; k < 2; ++k) {
    Face(p, k, kLineStyleRow);
    p.setPen(QPen(Qt::black, k == 0 ? 1 : 3));
    p.drawLine(k * C + 4, kLineStyleRow * C + 10, k * C + 16, kLineStyleRow * C + 10);
  }
  // Row 8: single edges left, top, bottom, right; row 9: all, outline, outline alone, none.
  BorderIcon(p, 0, 8, 1, false);
  BorderIcon(p, 1, 8, 2, false);
  BorderIcon(p, 2, 8, 8, false);
  BorderIcon(p, 3, 8, 4, false);
  BorderIcon(p, 0, 9, 15, true);
  BorderIcon(p, 1, 9, 15, false, 2);
  BorderIcon(p, 2, 9, 15, false);
  BorderIcon(p, 3, 9, 0, false);
  // Row 10: background colours, the dialog at column 2; rows 11-14 the swatches.
  Caption(p, 10, QString());
  Label(p, QRect(0, 10 * C, 2 * C, C), QStringLiteral("背景色"), 10, QColor(0x40, 0x40, 0x40));
  TextButton(p, 2, 10, QStringLiteral("…"), 11);
  for (int col = 0; col < 4; ++col) {
    for (int row = 11; row <= 14; ++row) {
      const int index = (row - 11) + 4 * col;
      Swatch(p, col, row, colour_presets::kBack[index], index == 0);
    }
  }
  // Row 15: text colour dialog and font dialog; rows 16-17 the text swatches.
  Label(p, QRect(0, 15 * C, 2 * C, C), QStringLiteral("文字色"), 10, QColor(0x40, 0x40, 0x40));
  TextButton(p, 2, 15, QStringLiteral("…"), 11);
  TextButton(p, 3, 15, QStringLiteral("F"), 12);
  for (int col = 0; col < 4; ++col) {
    for (int row = 16; row <= 17; ++row) {
      const int index = (row - 16) + 2 * col;
      TextSwatch(p, col, row, colour_presets::kText[index], index == 0);
    }
  }
  // Rows 19-20: the objects this palette arms.
  Caption(p, 18, QStringLiteral("図形"));
  BlockArrowIcon(p, 0, 19);
  ArrowLineIcon(p, 1, 19);
  CalloutIcon(p, 2, 19);
  ImageIcon(p, 3, 19);
  for (int col = 0; col < 4; ++col) TextBoxIcon(p, col, 20, col % 2 == 1, col < 2);
}

void ToolPalette::PaintObjectPicture(QPainter& p) {
  // Row 0: the palette switch, the object side pressed in.
  Face(p, 0, 0);
  Face(p, 1, 0);
  Label(p, QRect(0, 0, 2 * C, C), QStringLiteral("書式"), 11, QColor(0x70, 0x70, 0x70));
  p.fillRect(QRect(2 * C, 0, 2 * C, C), QColor(0xD8, 0xE4, 0xF8));
  p.setPen(QColor(0x80, 0x80, 0x80));
  p.drawRect(QRect(2 * C, 0, 2 * C - 1, C - 1));
  Label(p, QRect(2 * C, 0, 2 * C, C), QStringLiteral("図形"), 11);
  Caption(p, 1, QStringLiteral("オブジェクト"));
  // Rows 2-3: the boxes the window arms, in the cells its click handler gives them.
  static const char* const kLabels[2][4] = {{"A", "吹", "ボ", "画"}, {"□", "▢", "■", "▣"}};
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 4; ++col) TextButton(p, col, row + 2, QString::fromUtf8(kLabels[row][col]), 10);
  }
  // Row 4: the elbow connectors, each drawn along its own route with the head it gets.
  ConnectorIcon(p, 0, 4, {{5, 4}, {5, 15}, {16, 15}});
  ConnectorIcon(p, 1, 4, {{4, 5}, {15, 5}, {15, 16}});
  ConnectorIcon(p, 2, 4, {{4, 5}, {15, 5}, {15, 15}, {8, 15}});
  ConnectorIcon(p, 3, 4, {{5, 4}, {5, 15}, {16, 15}, {16, 9}});
  // Row 5: the band, the block arrow, the plain line and the line with an arrow head.
  BlockArrowIcon(p, 0, 5, false);
  BlockArrowIcon(p, 1, 5, true);
  LineIcon(p, 2, 5, false);
  LineIcon(p, 3, 5, true);
  SymbolChooserIcon(p);
  // Rows 7-17: the well the window paints the symbol set's figures into.
  const QRect well(0, 7 * C, kWidth, 11 * C);
  p.fillRect(well, Qt::white);
  p.setPen(QColor(0xD8, 0xD8, 0xD8));
  for (int col = 1; col < kColumns; ++col) p.drawLine(col * C - 1, well.top(), col * C - 1, well.bottom());
  for (int row = 8; row < 18; ++row) p.drawLine(0, row * C - 1, kWidth - 1, row * C - 1);
  p.setPen(QColor(0xA0, 0xA0, 0xA0));
  p.drawRect(well.adjusted(0, 0, -1, -1));
}

void ToolPalette::PaintCardPicture(QPainter& p) {
  // Row 0: the switch back to the format palette, which also ends card mode; rows 1-2 and 7-8
  // lie under the page and data-sheet labels.
  TextButton(p, 0, 0, QStringLiteral("×"), 12);
  Label(p, QRect(C, 0, 3 * C, C), QStringLiteral("カード"), 11, QColor(0x40, 0x40, 0x40));
  // Row 3: previous and next card, each two cells wide.
  for (int half = 0; half < 2; ++half) {
    Face(p, 2 * half, 3);
    Face(p, 2 * half + 1, 3);
    Label(p, QRect(2 * half * C, 3 * C, 2 * C, C), half == 0 ? QStringLiteral("◀") : QStringLiteral("▶"), 11);
  }
  // Row 4: first card, previous record, next record, last card.
  const char* records[4] = {"|◀", "◁", "▷", "▶|"};
  for (int col = 0; col < 4; ++col) TextButton(p, col, 4, QString::fromUtf8(records[col]), 10);
  // Row 6: the card after the last; the print preview of the card at column 3.
  TextButton(p, 0, 6, QStringLiteral("新"), 11);
  PreviewIcon(p, 3, 6);
}
