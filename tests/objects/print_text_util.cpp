/*
 * Lays out the text with a painter on a blank 400 by 100 image, in the family at 24 points and the
 * given direction, then reads the glyphs face by face from that layout through
 * printtext::ReadGlyphs.
 */
#include "print_text_util.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include "platform/ui/canvas.h"
#include "platform/ui/qstring_text.h"

namespace printtest {

std::vector<printtext::FaceRun> GlyphsAsDrawn(const std::u16string& family, const std::u16string& text,
                                              Qt::LayoutDirection direction) {
  QImage page(400, 100, QImage::Format_RGB32);
  QPainter painter(&page);
  painter.setFont(QFont(plat::ToQString(family), 24));
  painter.setLayoutDirection(direction);
  const auto layout = plat::LayOutAsDrawn(painter, plat::ToQString(text));
  return printtext::ReadGlyphs(*layout, text);
}

}  // namespace printtest
