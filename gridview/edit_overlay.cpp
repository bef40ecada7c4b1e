#include "gridview/edit_overlay.h"

#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QPainter>
#include <algorithm>

#include "gridview/my_edit.h"
#include "platform/ui/font.h"

namespace edit_overlay {

void Composition::Take(const QInputMethodEvent& e) {
  text = e.preeditString();
  cursor = static_cast<int>(text.size());
  for (const QInputMethodEvent::Attribute& a : e.attributes()) {
    if (a.type == QInputMethodEvent::Cursor) cursor = std::clamp(a.start, 0, static_cast<int>(text.size()));
  }
}

QFont CompositionFont(const CMyEdit& edit) { return plat::MakeFont(edit.CompositionFont()); }

namespace {
int CaretHeight(const CMyEdit& edit) { return std::max(1, edit.CaretRect().Height()); }
}  // namespace

QRect PreeditRect(const CMyEdit& edit, const Composition& comp) {
  const plat::Point at = edit.CompositionPoint();
  // As high as the editor's lines, so that the composition sits where its text will stand.
  return QRect(at.x, at.y, QFontMetrics(CompositionFont(edit)).horizontalAdvance(comp.text), CaretHeight(edit));
}

QRect CursorRect(const CMyEdit& edit, const Composition& comp) {
  const plat::Point at = edit.CompositionPoint();
  int x = at.x;
  if (!comp.text.isEmpty()) x += QFontMetrics(CompositionFont(edit)).horizontalAdvance(comp.text.left(comp.cursor));
  return QRect(x, at.y, std::max(1, edit.CaretRect().Width()), CaretHeight(edit));
}

void Paint(QPainter& p, const CMyEdit& edit, const Composition& comp, bool withSurface) {
  if (withSurface && edit.IsEditing() && edit.Surface()) {
    const int w = edit.PresentedWidth(), h = edit.Height();
    p.drawImage(QRect(edit.Left(), edit.Top(), w, h), *edit.Surface(), QRect(0, 0, w, h));
  }
  if (!comp.text.isEmpty()) {
    // The text being composed covers the caret until the input method commits it.
    p.setFont(CompositionFont(edit));
    const QRect r = PreeditRect(edit, comp);
    p.fillRect(r, Qt::white);
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, comp.text);
    // Underlined inside its box, so that a grid line below the cell cannot hide the mark.
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    const QRect c = CursorRect(edit, comp);
    p.fillRect(QRect(c.left(), r.top(), 1, r.height()), Qt::black);
  } else if (edit.CaretShown()) {
    const plat::Rect c = edit.CaretRect();
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.fillRect(QRect(c.left, c.top, c.Width(), c.Height()), Qt::black);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
}

}  // namespace edit_overlay
