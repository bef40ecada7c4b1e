// How many glyph codes a Type0 font of a printed file has: the writer gives its font as many
// codes as the face's glyphs it drew, numbered from 0.
#pragma once
#include "objects/core/qpdf_compat.h"  // before the library's headers

#include <qpdf/QPDFObjectHandle.hh>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pdftext {

// The codes the font's one descendant covers: its widths, where it lists them, else (all its
// glyphs one width) the glyphs of the TrueType font it embeds, whose glyph n its code n shows.
// 0 when neither tells: widths that are not one run from code 0 within two bytes, or a font
// that is missing or not whole.
size_t CodeCount(QPDFObjectHandle font);

// The font's one descendant; null where it has none or several.
QPDFObjectHandle Descendant(QPDFObjectHandle font);

// The descendant's widths with each of the codes (in increasing order, each below CodeCount) given
// none, and as many codes as added after its own (from CodeCount on) given none too: its own
// widths as one run from code 0, or, where it lists none (all its glyphs one width), those codes
// alone. Nothing where no code's width changes or the widths are not of those shapes (an object of
// their own among them, or a count of codes other than theirs).
std::optional<QPDFObjectHandle> WidthsWithNone(QPDFObjectHandle descendant, const std::vector<uint16_t>& codes,
                                               size_t codeCount = 0, size_t added = 0);

// The glyph count of a TrueType font's maximum profile; 0 when the font is not whole enough to
// tell.
size_t TrueTypeGlyphs(std::string_view font);

}  // namespace pdftext
