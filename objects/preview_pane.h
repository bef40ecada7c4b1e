// A plain child widget of the preview whose painting and mouse go to the form.
#pragma once
#include <QWidget>
#include <functional>

class PreviewPane : public QWidget {
 public:
  // what: 0 press, 1 move, 2 release, 3 leave.
  using Mouse = std::function<void(int what, int x, int y)>;
  PreviewPane(QWidget* parent, std::function<void(QPainter&)> paint, Mouse mouse);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  std::function<void(QPainter&)> m_paint;
  Mouse m_mouse;
};
