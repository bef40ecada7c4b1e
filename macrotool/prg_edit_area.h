// The text area of the editor window: a custom-painted widget that shows the editor's surface and
// caret, composes input-method text at the caret, and hands keys, mouse and wheel to the window's
// handlers (the window, not a text control, owns the input).
#pragma once
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>

#include "macrotool/prg_edit.h"

class PrgEditArea : public QWidget, public PrgEditHost {
  Q_OBJECT
 public:
  explicit PrgEditArea(QWidget* parent = nullptr);
  void SetEditor(CMyPrgEdit* editor) { m_edit = editor; }

  // Qt key to the editor's virtual-key code (0 for keys it does not take).
  static int ToVirtualKey(int qtKey);

  // The window's handlers.
  std::function<void(int key, int mods)> onKeyDown;
  std::function<void(char16_t ch, bool ctrl)> onKeyPress;
  std::function<void(int x, int y)> onMouseDown;
  std::function<void(int x, int y)> onMouseMove;
  std::function<void()> onMouseUp;
  std::function<void()> onDoubleClick;
  std::function<void(int steps)> onWheel;  // positive: towards the end of the text
  std::function<void()> onResize;

  const QImage& Front() const { return m_front; }
  const QString& Preedit() const { return m_preedit; }

  // PrgEditHost
  void Present(const QImage& surface, int x, int y, int w, int h) override;
  void CaretChanged() override;
  void SendRightKey() override;

  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  // Tab, Return and the arrows are the editor's keys, never focus moves.
  bool focusNextPrevChild(bool) override { return false; }

 private:
  CMyPrgEdit* m_edit = nullptr;
  QImage m_front;
  QString m_preedit;
};
