// What a window that shows the in-cell editor draws over the editor's surface and tells the
// input method: the text being composed, drawn at the caret in the editing font and underlined,
// or else the caret; and where the candidate list belongs. The book window and EditWidget share
// it so that composing looks and behaves the same in both.
#pragma once
#include <QFont>
#include <QRect>
#include <QString>

class CMyEdit;
class QInputMethodEvent;
class QPainter;

namespace edit_overlay {

// The input method's composition as the window keeps it between events.
struct Composition {
  QString text;    // the preedit, empty when nothing is being composed
  int cursor = 0;  // the input method's cursor within the preedit

  // Takes the preedit and its cursor from an input method event.
  void Take(const QInputMethodEvent& e);
  void Clear() { *this = Composition(); }
};

// The font the composition is drawn in and reported with.
QFont CompositionFont(const CMyEdit& edit);
// The composed text's box at the caret, in the editor's window coordinates.
QRect PreeditRect(const CMyEdit& edit, const Composition& comp);
// The caret as the input method sees it (window coordinates of the editor): at the composition's
// cursor while composing, else the editor's caret (placed at the cursor cell while closed).
QRect CursorRect(const CMyEdit& edit, const Composition& comp);
// Draws the composition over the caret, or the caret when nothing is composed; withSurface also
// copies the open editor's surface first, for a window whose own image may have been redrawn
// since the editor last presented itself.
void Paint(QPainter& p, const CMyEdit& edit, const Composition& comp, bool withSurface);

}  // namespace edit_overlay
