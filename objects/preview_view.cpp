// TfrmPreview: painting the page and the margin strips, zoom, scrolling and the margin handles.
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QCheckBox>

#include "objects/core/obj_math.h"
#include "objects/preview.h"
#include "objects/preview_pane.h"

namespace {
// The distance is in pane pixels after zoom, so the catch zone stays the same size at any zoom. A
// handle drawn at x = 120 is taken for x from 118 to 122.
constexpr int kNear = 2;  // pixels within which the mouse takes a handle
}  // namespace

using objmath::Trunc;

// The pane keeps no state of its own: painting and mouse handling both live in the form's
// callbacks.
PreviewPane::PreviewPane(QWidget* parent, std::function<void(QPainter&)> paint, Mouse mouse)
    : QWidget(parent), m_paint(std::move(paint)), m_mouse(std::move(mouse)) {}

void PreviewPane::paintEvent(QPaintEvent*) {
  QPainter p(this);
  m_paint(p);
}
void PreviewPane::mousePressEvent(QMouseEvent* e) {
  // Only the left button starts or ends a drag. Other buttons are dropped here, so the form never
  // sees them.
  if (e->button() == Qt::LeftButton) m_mouse(0, int(e->position().x()), int(e->position().y()));
}
// Moves are forwarded whatever buttons are held, because the strips use hover moves to pick a
// handle before any press.
void PreviewPane::mouseMoveEvent(QMouseEvent* e) { m_mouse(1, int(e->position().x()), int(e->position().y())); }
void PreviewPane::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) m_mouse(2, int(e->position().x()), int(e->position().y()));
}
// A leave has no position, hence 0, 0.
void PreviewPane::leaveEvent(QEvent*) { m_mouse(3, 0, 0); }

// Picks a zoom in whole percent, at most 1.0 and at least 0.25, at which the page plus 15 px
// across and 31 px down fits the pane. Example: a 600×800 pane and a 1000×1400 page give zx =
// 600/1015 → 0.59 and zy = 800/1431 → 0.55, so the zoom is 0.55 and the title shows 55％.
void TfrmPreview::FitToWindow() {
  double zx = double(pai_Page->width()) / (m_width + 15);
  double zy = double(pai_Page->height()) / (m_height + 31);
  zx = std::min(1.0, Trunc(zx * 100) / 100.0);
  zy = std::min(1.0, Trunc(zy * 100) / 100.0);
  m_zoom = std::max(0.25, std::min(zx, zy));
  setWindowTitle(QString::asprintf("プレビュー【%d％】", Trunc(m_zoom * 100)));
}

void TfrmPreview::chk_ScrFitClick() {
  if (chk_ScrFit->isChecked()) {
    FitToWindow();
  } else {
    m_zoom = 1.0;
    setWindowTitle(QStringLiteral("プレビュー"));
  }
  // Both bars go back to the page's top-left corner before the ranges are rebuilt for the new
  // zoom.
  scr_Right->setValue(0);
  scr_Bottom->setValue(0);
  SetScrollRanges();
  RepaintAll();
}

void TfrmPreview::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The fit is recomputed only once a page size is known. Before that the zoom stays as it was.
  if (chk_ScrFit->isChecked() && m_width > 0) FitToWindow();
  scr_Right->setValue(0);
  scr_Bottom->setValue(0);
  SetScrollRanges();
  RepaintAll();
}

// Ranges are in unzoomed page pixels: maximum is the content extent, and page is the pane size
// divided by the zoom. Example: m_width 1000, pane width 500, zoom 0.5 give page 1000, maximum
// 1032, range 0..32. A bar whose difference is 1 or less is disabled with range 0..0.
void TfrmPreview::SetScrollRanges() {
  struct Bar {
    QScrollBar* bar;
    int maximum, page;
  } bars[2] = {{scr_Right, pai_ChgSizeLeft->width() + m_height, Trunc(pai_Page->height() / m_zoom)},
               {scr_Bottom, m_width + 32, Trunc(pai_Page->width() / m_zoom)}};
  for (Bar& b : bars) {
    if (b.maximum - b.page > 1) {
      b.bar->setEnabled(true);
      b.bar->setRange(0, b.maximum - b.page);
      b.bar->setPageStep(b.page);
    } else {
      b.bar->setRange(0, 0);
      b.bar->setEnabled(false);
    }
  }
}

void TfrmPreview::RepaintAll() {
  pai_Page->update();
  pai_ChgSizeTop->update();
  pai_ChgSizeLeft->update();
}

// The scroll values are page-pixel offsets. The image from (x, y) onward is scaled by the zoom
// into the pane's top-left corner. Smoothing is used only when shrinking.
void TfrmPreview::PaintPage(QPainter& p) {
  p.fillRect(pai_Page->rect(), Qt::gray);
  if (m_image.isNull()) return;
  int x = scr_Bottom->value(), y = scr_Right->value();
  int w = Trunc((m_width - x) * m_zoom), h = Trunc((m_height - y) * m_zoom);
  // Scrolled past the page, nothing is left to draw but the gray background.
  if (w <= 0 || h <= 0) return;
  p.setRenderHint(QPainter::SmoothPixmapTransform, m_zoom < 1.0);
  p.drawImage(QRect(0, 0, w, h), m_image, QRect(x, y, m_width - x, m_height - y));
}

// Strip 0 gives horizontal positions from margins 0 and 2, and strip 1 gives vertical positions
// from margins 1 and 3. Handle 2 is measured from the far side. Example: width 1000, right margin
// 100, scroll 50 and zoom 0.5 give (900 − 50) × 0.5 = 425.
int TfrmPreview::HandlePos(int strip, int handle) const {
  if (strip == 0) {
    int at = handle == 1 ? m_marginPixels[0] : m_width - m_marginPixels[2];
    return Trunc((at - scr_Bottom->value()) * m_zoom);
  }
  int at = handle == 1 ? m_marginPixels[1] : m_height - m_marginPixels[3];
  return Trunc((at - scr_Right->value()) * m_zoom);
}

void TfrmPreview::PaintTopStrip(QPainter& p) {
  p.fillRect(pai_ChgSizeTop->rect(), scr_Right->value() == 0 ? Qt::gray : Qt::lightGray);
  p.setPen(QPen(Qt::white, 1, Qt::DashLine));
  int h = pai_ChgSizeTop->height();
  for (int k = 1; k <= 2; ++k) {
    int x = HandlePos(0, k);
    // A handle at 0 or scrolled off before the pane is not drawn.
    if (x <= 0) continue;
    const QPoint tri[3] = {{x, h - 2}, {x - 4, h - 6}, {x + 4, h - 6}};
    p.drawPolygon(tri, 3);
  }
}

void TfrmPreview::PaintLeftStrip(QPainter& p) {
  p.fillRect(pai_ChgSizeLeft->rect(), scr_Bottom->value() == 0 ? Qt::gray : Qt::lightGray);
  p.setPen(QPen(Qt::white, 1, Qt::DashLine));
  int w = pai_ChgSizeLeft->width();
  for (int k = 1; k <= 2; ++k) {
    int y = HandlePos(1, k);
    if (y <= 0) continue;
    const QPoint tri[3] = {{w - 2, y}, {w - 6, y - 4}, {w - 6, y + 4}};
    p.drawPolygon(tri, 3);
  }
}

// Dragging scrolls the page the opposite way to the mouse, from the offsets taken at press.
// Example: dragging right 30 px from offset 100 gives 70, clamped to the bar's range.
void TfrmPreview::PageMouse(int what, int x, int y) {
  if (what == kPress) {
    m_dragScroll = 1;
    pai_Page->setCursor(Qt::SizeAllCursor);
    m_pressX = x, m_pressY = y;
    m_pressH = scr_Bottom->value(), m_pressV = scr_Right->value();
  } else if (what == kMove && m_dragScroll) {
    bool moved = false;
    if (x != m_pressX && scr_Bottom->isEnabled()) {
      scr_Bottom->setValue(std::clamp(m_pressH + m_pressX - x, 0, scr_Bottom->maximum()));
      moved = true;
    }
    if (y != m_pressY && scr_Right->isEnabled()) {
      scr_Right->setValue(std::clamp(m_pressV + m_pressY - y, 0, scr_Right->maximum()));
      moved = true;
    }
    if (moved) RepaintAll();
  } else if (what == kRelease) {
    m_dragScroll = 0;
    pai_Page->unsetCursor();
  }
}

// Hover moves set m_handle, a press records where the drag began, and the release moves the
// margin. m_handle is shared by both strips and only changes while no drag is running.
void TfrmPreview::StripMouse(int strip, int what, int pos) {
  QWidget* pane = strip == 0 ? pai_ChgSizeTop : pai_ChgSizeLeft;
  Qt::CursorShape split = strip == 0 ? Qt::SplitHCursor : Qt::SplitVCursor;
  uint8_t& dragging = strip == 0 ? m_dragTop : m_dragLeft;
  if (what == kLeave) {
    if (!dragging) pane->unsetCursor();
    return;
  }
  if (what == kMove) {
    if (dragging) {
      pane->setCursor(split);
      return;
    }
    int first = HandlePos(strip, 1), second = HandlePos(strip, 2);
    // The first handle is also taken at 0, while the second must lie past 0. The first is tested
    // first, so it wins when both are within reach.
    if (first >= 0 && std::abs(pos - first) <= kNear) {
      m_handle = 1;
    } else if (second > 0 && std::abs(pos - second) <= kNear) {
      m_handle = 2;
    } else {
      m_handle = 0;
    }
    m_handle ? pane->setCursor(split) : pane->unsetCursor();
    return;
  }
  if (what == kPress) {
    if (m_handle) {
      m_handlePress = pos;
      dragging = 1;
    }
    return;
  }
  // Release.
  pane->unsetCursor();
  if (dragging && pos != m_handlePress) {
    // The pane distance is turned back into page pixels: 20 px at zoom 0.5 moves the margin 40 px.
    int d = Trunc((pos - m_handlePress) / m_zoom);
    // Left/right margins are indexes 0 and 2, top/bottom 1 and 3.
    int index = strip == 0 ? (m_handle == 1 ? 0 : 2) : (m_handle == 1 ? 1 : 3);
    int& pixels = m_marginPixels[index];
    // A far-side margin shrinks when its handle moves outward, and no margin goes below 0. The
    // unit value is then derived from the pixels, so the two stay in step.
    pixels = std::max(0, m_handle == 1 ? pixels + d : pixels - d);
    double units = strip == 0 ? m_unitsX : m_unitsY;
    m_marginUnits[index] = Trunc(pixels / units);
    m_changed = 1;
  }
  dragging = 0;
  // The layout is redone on every release, even one without a drag.
  Relayout();
}
