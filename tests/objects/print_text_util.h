// The glyphs a printer draws for a text, read as the printed text layer reads them.
#pragma once
#include <Qt>
#include <string>
#include <vector>

#include "objects/print_text_glyphs.h"

namespace printtest {

// The glyphs a painter in the family (24 points on an image) draws the text with, in the direction.
std::vector<printtext::FaceRun> GlyphsAsDrawn(const std::u16string& family, const std::u16string& text,
                                              Qt::LayoutDirection direction);

}  // namespace printtest
