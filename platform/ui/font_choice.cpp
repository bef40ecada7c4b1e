/*
 * Converts between stored pixel heights and the point sizes Qt's font dialog shows, always at 96
 * pixels per inch. The code builds the dialog's start font from a description and maps the chosen
 * font back onto it, leaving unchanged sizes, faces and weights as they were stored. ChooseFont
 * runs a test answer when one is set and otherwise a FontDialog, which holds an embedded
 * QFontDialog and an optional colour button.
 */
#include "platform/ui/font_choice.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstdlib>

#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/qstring_text.h"

namespace plat {

namespace {

// The stored heights are pixels of a 96-dpi screen, where the books were made; the grid draws them
// as pixels on any screen, so the conversion uses that resolution, not this screen's.
constexpr double kPixelsPerPoint = 96.0 / 72.0;
// What a height of 0 stands for.
constexpr int kDefaultHeight = 12;

FontAnswer& Answer() {
  // Empty until SetFontAnswer is given a non-empty answer, and ChooseFont then shows the real
  // dialog.
  static FontAnswer answer;
  return answer;
}

QIcon Swatch(uint32_t colour) {
  QPixmap pixmap(24, 12);
  pixmap.fill(ToQColor(colour));
  return QIcon(pixmap);
}

}  // namespace

int PointsOfHeight(int32_t height) {
  // A height of 0 counts as 12 pixels, so it shows as 9 points; -16 shows as 12 points.
  const int pixels = height == 0 ? kDefaultHeight : std::abs(height);
  const int points = int(std::lround(pixels / kPixelsPerPoint));
  return points < 1 ? 1 : points;
}

int32_t HeightOfPoints(double points) {
  const int pixels = int(std::lround(points * kPixelsPerPoint));
  // The result is negative and at least 1 pixel in size: 12 points gives -16.
  return -(pixels < 1 ? 1 : pixels);
}

QFont DialogFont(const LogFontW& font) {
  QFont f = MakeFont(font);
  // This replaces the pixel size that MakeFont set, since the dialog lists point sizes.
  f.setPointSize(PointsOfHeight(font.lfHeight));
  // The dialog previews the face as it is, not as the grid draws it.
  f.setStyleStrategy(QFont::PreferDefault);
  return f;
}

LogFontW ChosenLogFont(const LogFontW& before, const QFont& chosen) {
  const QFont shown = DialogFont(before);
  LogFontW f = before;
  const QString family = chosen.family();
  // An empty stored face always takes the chosen family; otherwise the stored name stays unless
  // the user picked a different family.
  if (before.Face().empty() || family != shown.family()) f.SetFace(family.toStdU16String());
  if (chosen.pointSizeF() > 0) {
    // Rounding is not reversible: -14 shows as 11 points, which would convert back to -15, so a
    // size left as shown keeps -14.
    if (chosen.pointSizeF() != shown.pointSizeF()) f.lfHeight = HeightOfPoints(chosen.pointSizeF());
  } else if (chosen.pixelSize() > 0) {
    // A font that has only a pixel size takes it directly as the height.
    f.lfHeight = -chosen.pixelSize();
  }
  if (chosen.weight() != shown.weight()) f.lfWeight = int32_t(chosen.weight());
  f.lfItalic = chosen.italic() ? 1 : 0;
  f.lfUnderline = chosen.underline() ? 1 : 0;
  f.lfStrikeOut = chosen.strikeOut() ? 1 : 0;
  return f;
}

void SetFontAnswer(FontAnswer answer) { Answer() = std::move(answer); }

bool ChooseFont(QWidget* owner, LogFontW& font, uint32_t* colour) {
  QFont chosen = DialogFont(font);
  // The choice is made on a copy, so Cancel leaves the caller's colour untouched.
  uint32_t chosenColour = colour ? *colour : 0;
  if (Answer()) {
    // The answer gets a null colour when the caller keeps none, as the dialog then has no colour
    // button.
    if (!Answer()(chosen, colour ? &chosenColour : nullptr)) return false;
  } else {
    FontDialog dialog(owner, chosen, colour);
    if (dialog.exec() != QDialog::Accepted) return false;
    chosen = dialog.SelectedFont();
    chosenColour = dialog.Colour();
  }
  font = ChosenLogFont(font, chosen);
  if (colour) *colour = chosenColour;
  return true;
}

FontDialog::FontDialog(QWidget* owner, const QFont& start, const uint32_t* colour) : QDialog(owner) {
  setWindowTitle(plat::ToQString(u"フォント"));
  // Qt's dialog lives inside ours as a plain widget, so the colour button sits beside its lists.
  m_fonts = new QFontDialog(this);
  m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  // As a plain widget, the font dialog is laid out inside this window instead of opening its own.
  m_fonts->setWindowFlags(Qt::Widget);
  m_fonts->setCurrentFont(start);
  auto* v = new QVBoxLayout(this);
  v->addWidget(m_fonts);
  auto* row = new QHBoxLayout;
  if (colour) {
    m_colour = *colour;
    m_colourButton = new QPushButton(plat::ToQString(u"文字色(&C)..."), this);
    m_colourButton->setIcon(Swatch(m_colour));
    connect(m_colourButton, &QPushButton::clicked, this, [this] { ColourClick(); });
    row->addWidget(m_colourButton);
  }
  row->addStretch();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  row->addWidget(buttons);
  v->addLayout(row);
}

QFont FontDialog::SelectedFont() const { return m_fonts->currentFont(); }

void FontDialog::SelectFont(const QFont& font) { m_fonts->setCurrentFont(font); }

void FontDialog::SetColour(uint32_t colour) {
  m_colour = colour;
  if (m_colourButton) m_colourButton->setIcon(Swatch(colour));
}

void FontDialog::ColourClick() {
  const QColor c = QColorDialog::getColor(ToQColor(m_colour), this);
  // An invalid colour means the colour dialog was cancelled, and the colour stays as it was.
  if (c.isValid()) SetColour(ToColorRef(c.rgb()));
}

}  // namespace plat
