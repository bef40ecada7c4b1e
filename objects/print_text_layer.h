// The glyphs behind the texts a printer canvas drew: each text shaped again in its font, as the
// painter shaped it, so a printed document's text layer can name every glyph after the
// characters it was drawn for.
#pragma once
#include <vector>

#include "objects/core/pdf_text_layer.h"
#include "platform/ui/canvas.h"

namespace printtext {

// The glyphs drawn, face by face, in the order drawn.
std::vector<pdftext::PrintedFont> GlyphsOf(const std::vector<plat::PrintedText>& texts);

}  // namespace printtext
