// TfrmSheetSel: the sheet chooser of a book window. It lists the sheet names in tab order, marks
// the current one, shows the name under the mouse in red, and closes on a click with that row as
// its result (-1 for Cancel, Esc or a click outside the names). Its handlers are public, so a test
// can move the mouse, click and scroll without a modal loop.
#pragma once
#include <QDialog>
#include <QRect>
#include <string>
#include <vector>

class QPushButton;
class QScrollBar;
class QWidget;

class TfrmSheetSel : public QDialog {
 public:
  static constexpr int kRowHeight = 18;

  explicit TfrmSheetSel(QWidget* owner);

  // The names in tab order and the current position; the chooser stands on the left edge of the
  // book window with its bottom on the window's bottom.
  void Setup(const std::vector<std::u16string>& names, int current, const QRect& bookWindow);
  // Height for n names: (n + 2) rows plus the frame, between 100 and 350 pixels.
  static int HeightFor(int count);

  int GetResult() const { return m_result; }
  int GetHovered() const { return m_hovered; }
  int GetCurrent() const { return m_current; }
  int GetScrollPosition() const;
  bool IsScrollEnabled() const;
  // The row at a y of the name area, or -1 outside the names.
  int RowAt(int y) const;

  // ---- handlers ----
  void pai_MainMouseMove(int y);
  void pai_MainClick();
  void pan_CancelClick();
  void FormKeyDown(int qtKey);
  void FormResize();
  // Wheel: a positive step scrolls down one row, a negative one up.
  void FormMouseWheel(int step);
  // Paints the names onto the name area's painter (also used by its paint event).
  void PaintNames(class QPainter& painter) const;

  QWidget* pai_Main = nullptr;
  QScrollBar* scr_Right = nullptr;
  QPushButton* pan_Cancel = nullptr;

 protected:
  void keyPressEvent(class QKeyEvent* e) override;
  void resizeEvent(class QResizeEvent* e) override;
  void wheelEvent(class QWheelEvent* e) override;

 private:
  void Finish(int result);

  std::vector<std::u16string> m_names;
  int m_result = -1;
  int m_current = -1;
  int m_hovered = -1;
};
