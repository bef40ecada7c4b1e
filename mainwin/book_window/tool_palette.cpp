// The palette paint box: mode, marks, presses and the colour dialog of its colour cells.
#include "mainwin/book_window/tool_palette.h"

#include <QColorDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/canvas.h"

// The constructor builds the paint box at its tall height and adds the two line-style marks as
// child labels; until SetMode runs, the format picture is in force.
ToolPalette::ToolPalette(PressHandler onPress, std::function<void()> onMove, QWidget* parent)
    : QWidget(parent), m_onPress(std::move(onPress)), m_onMove(std::move(onMove)) {
  setObjectName(QStringLiteral("pai_Tool"));
  setFixedSize(kWidth, kTallHeight);
  // Without mouse tracking, Qt delivers moves only while a button is held, so m_onMove would not
  // hear plain hovering.
  setMouseTracking(true);
  // The marks stand at the foot of the thin-line and thick-line cells.
  for (int i = 0; i < 2; ++i) {
    auto* mark = new QLabel(QStringLiteral("▲"), this);
    mark->setObjectName(i == 0 ? QStringLiteral("lbl_MarkA") : QStringLiteral("lbl_MarkB"));
    QFont f = mark->font();
    f.setPixelSize(7);
    mark->setFont(f);
    mark->setStyleSheet(QStringLiteral("color: #C00000; background: transparent;"));
    // Each mark sits in the bottom-right 8 x 8 corner of its cell; for i = 1 it is x = 21 + 21 - 8
    // = 34, y = 7 * 21 + 13 = 160.
    mark->setGeometry(i * kCell + kCell - 8, kLineStyleRow * kCell + kCell - 8, 8, 8);
    // A press on a mark passes through to this widget, so the cell under it still reaches
    // m_onPress.
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    (i == 0 ? lbl_MarkA : lbl_MarkB) = mark;
  }
  // The palette starts with mark A shown and mark B hidden.
  ShowLineStyleMark(1);
}

void ToolPalette::SetMode(int mode) {
  m_mode = mode;
  // The card mode shrinks the box to 190 pixels; the other modes use 500.
  setFixedHeight(HeightOf(mode));
  update();
}

void ToolPalette::ShowLineStyleMark(int lineStyle) {
  lbl_MarkA->setVisible(lineStyle != 3);
  lbl_MarkB->setVisible(lineStyle == 3);
}

void ToolPalette::HideMarks() {
  lbl_MarkA->hide();
  lbl_MarkB->hide();
}

bool ToolPalette::ChooseColor(int32_t& colour) {
  // An installed chooser replaces the dialog entirely; the dialog is never shown then.
  if (m_colorChooser) return m_colorChooser(colour);
  const QColor chosen = QColorDialog::getColor(plat::ToQColor(plat::ColorRef(colour)), this);
  if (!chosen.isValid()) return false;
  // The colour is packed with red in the low byte, so pure blue (0, 0, 255) gives 0xFF0000.
  colour = chosen.red() | chosen.green() << 8 | chosen.blue() << 16;
  return true;
}

void ToolPalette::paintEvent(QPaintEvent*) {
  // The picture goes into an image first: the figures are drawn on it through the canvas.
  QImage image(size(), QImage::Format_RGB32);
  // Cells the picture leaves undrawn show the window colour.
  image.fill(palette().color(QPalette::Window));
  {
    QPainter p(&image);
    if (m_mode == kFormatMode) PaintFormatPicture(p);
    if (m_mode == kObjectMode) PaintObjectPicture(p);
    if (m_mode == kCardMode) PaintCardPicture(p);
  }
  if (m_figurePainter) {
    plat::Canvas dc(image);
    m_figurePainter(dc);
  }
  QPainter(this).drawImage(0, 0, image);
}

void ToolPalette::mousePressEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  // Ctrl+Shift gives 1 | 4 = 5.
  const int shift = (e->modifiers() & Qt::ShiftModifier ? 1 : 0) | (e->modifiers() & Qt::ControlModifier ? 4 : 0);
  m_onPress(e->button(), shift, at.x(), at.y());
}

void ToolPalette::mouseMoveEvent(QMouseEvent*) { m_onMove(); }
