// Maps a stored font description onto a Qt font. The Japanese system faces the files name are
// replaced by the Noto CJK faces, and the size is chosen so that the height the program measures
// is the height the description asks for, since row heights and caret sizes are derived from it.
#pragma once
#include <QFont>
#include <string>

#include "platform/ui/font_desc.h"

namespace plat {

// The Qt family that stands in for a face name ("ＭＳ ゴシック" -> "Noto Sans Mono CJK JP", ...).
// Faces without a substitute are returned unchanged; an empty face gives the monospace default.
QString SubstituteFace(std::u16string_view face);

// A Qt font for the description (pixel size, weight, italic, underline, strike-out).
QFont MakeFont(const LogFontW& lf);

// Pixel metrics of a description as the program measures them: height is the requested height
// (|height|, 12 for 0), ascent the baseline offset within it.
struct FontBox {
  int height;
  int ascent;
};
FontBox MeasureFontBox(const LogFontW& lf, const QFont& font);

}  // namespace plat
