// ToolPalette: the paint box of the book window's tool panel. It draws the picture of the palette
// mode in force, cells of 21 x 21 pixels, four across, and hands every press to the window, which
// decides what the cell does. Each mode has its own picture painter. The icons are drawn in code.
#pragma once
#include <QWidget>
#include <cstdint>
#include <functional>

class QLabel;
namespace plat {
class Canvas;
}

class ToolPalette : public QWidget {
  Q_OBJECT
 public:
  enum Mode { kFormatMode = 0, kObjectMode = 1, kCardMode = 2 };
  static constexpr int kCell = 21;
  static constexpr int kColumns = 4;
  static constexpr int kWidth = kCell * kColumns;
  // Heights of the picture: the card palette leaves the rest of the panel to the card list.
  static constexpr int kTallHeight = 500;
  static constexpr int kCardHeight = 190;
  // Rows of the format palette that carry its line-style marks.
  static constexpr int kLineStyleRow = 7;

  // press: button, shift bits (1 Shift, 4 Ctrl), x, y in the paint box.
  using PressHandler = std::function<void(Qt::MouseButton, int, int, int)>;
  ToolPalette(PressHandler onPress, std::function<void()> onMove, QWidget* parent);

  int GetMode() const { return m_mode; }
  void SetMode(int mode);
  static int HeightOf(int mode) { return mode == kCardMode ? kCardHeight : kTallHeight; }
  // The line-style marks: thin shows mark A, thick mark B; hidden together outside mode 0.
  void ShowLineStyleMark(int lineStyle);
  void HideMarks();
  QLabel* MarkA() const { return lbl_MarkA; }
  QLabel* MarkB() const { return lbl_MarkB; }

  // Paints over the mode's picture (the object palette's figures), on the palette's image.
  void SetFigurePainter(std::function<void(plat::Canvas&)> painter) { m_figurePainter = std::move(painter); }

  // The colour dialog of the colour cells; tests answer it (false = cancelled).
  bool ChooseColor(int32_t& colour);
  void SetColorChooser(std::function<bool(int32_t&)> chooser) { m_colorChooser = std::move(chooser); }

  // The pictures of the modes (exposed for the panel's own tests of the artwork).
  static void PaintFormatPicture(class QPainter& p);
  static void PaintObjectPicture(class QPainter& p);
  static void PaintCardPicture(class QPainter& p);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  int m_mode = kFormatMode;
  PressHandler m_onPress;
  std::function<void()> m_onMove;
  std::function<bool(int32_t&)> m_colorChooser;
  std::function<void(plat::Canvas&)> m_figurePainter;
  QLabel* lbl_MarkA = nullptr;
  QLabel* lbl_MarkB = nullptr;
};
