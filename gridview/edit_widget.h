// The window side of the in-cell editor: a custom-painted widget that keeps a front image
// mirroring the window, presents the editor's surface on it, draws the caret, turns Qt key,
// mouse and input-method events into the editor's calls, and tells the input method where to
// compose (at the caret, in the editing font).
#pragma once
#include <QImage>
#include <QWidget>

#include "gridview/edit_overlay.h"
#include "gridview/edit_types.h"
#include "gridview/my_edit.h"

class EditWidget : public QWidget, public EditHost {
  Q_OBJECT
 public:
  explicit EditWidget(CMyEdit& edit, QWidget* parent = nullptr);

  // The image the window shows; the grid view draws on it as well.
  QImage& Front() { return m_front; }
  const QString& Preedit() const { return m_comp.text; }

  // Qt key to the editor's virtual-key code (0 for keys it does not take).
  static int ToVirtualKey(int qtKey);

  // EditHost
  void PresentEdit(const QImage& surface, int x, int y, int w, int h) override;
  void CaretChanged() override;
  void SendRightKey() override;

  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 signals:
  // A key the editor handed back or that ended the edit (result of CMyEdit::OnKeyDown: 0, 2, -1).
  void keyHandedBack(int virtualKey, int result);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  CMyEdit& m_edit;
  QImage m_front;
  edit_overlay::Composition m_comp;
};
