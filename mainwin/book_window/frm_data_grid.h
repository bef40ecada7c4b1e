// The grid area of a book window: shows the grid's back buffer and hands paint, size, mouse and
// wheel events to the window's handlers.
#pragma once
#include <QWidget>

#include "mainwin/book_window/frm_data.h"

class TfrmData::GridWidget : public QWidget {
 public:
  explicit GridWidget(TfrmData* form);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  TfrmData* m_form;
};
