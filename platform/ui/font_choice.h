// Choosing a font for a stored description, the one place every font button goes through. The
// descriptions hold pixel heights; Qt's font dialog speaks in points, so the start font is shown
// at its point size and the chosen point size becomes a height again. Where the caller keeps a
// text colour, the dialog carries a colour button beside the font lists.
#pragma once
#include <QDialog>
#include <QFont>
#include <cstdint>
#include <functional>

#include "platform/ui/font_desc.h"

class QFontDialog;
class QPushButton;

namespace plat {

// The point size a stored height is shown at (0 stands for the default height).
int PointsOfHeight(int32_t height);
// The character height (negative, as the platform's font dialog gave it) of a point size.
int32_t HeightOfPoints(double points);
// The font the dialog starts from: the substituted family at the description's point size.
QFont DialogFont(const LogFontW& font);
// The description of a chosen font, starting from the one it replaces: a size, face or weight the
// user left as shown keeps the stored value (no rounding drift; a face stays its stored name).
LogFontW ChosenLogFont(const LogFontW& before, const QFont& chosen);

// Runs the font dialog on font, and on colour (COLORREF) when colour is not null. On OK the font
// (and colour) take the choice and the result is true; Cancel changes nothing. Every face is
// offered: the Japanese monospaced faces declare a dual spacing that Qt's monospaced filter hides.
bool ChooseFont(QWidget* owner, LogFontW& font, uint32_t* colour);

// Tests answer in the user's place: the answer gets the font the dialog would show (family and
// point size) and the colour (null when the dialog has no colour button), changes them as a user
// would and returns false for Cancel. An empty answer restores the dialog.
using FontAnswer = std::function<bool(QFont& font, uint32_t* colour)>;
void SetFontAnswer(FontAnswer answer);

// The dialog: Qt's font lists, a colour button when a colour is carried, OK and Cancel.
class FontDialog : public QDialog {
  Q_OBJECT
 public:
  FontDialog(QWidget* owner, const QFont& start, const uint32_t* colour);

  QFont SelectedFont() const;
  void SelectFont(const QFont& font);
  bool HasColour() const { return m_colourButton != nullptr; }
  uint32_t Colour() const { return m_colour; }
  void SetColour(uint32_t colour);
  QPushButton* ColourButton() const { return m_colourButton; }

 private:
  void ColourClick();

  QFontDialog* m_fonts = nullptr;
  QPushButton* m_colourButton = nullptr;
  uint32_t m_colour = 0;
};

}  // namespace plat
