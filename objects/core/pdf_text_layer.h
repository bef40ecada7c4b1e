// The text layer of a printed PDF: which characters a reader (a search, a copy, a text extractor)
// gets for the glyphs on the page. Qt's PDF output names each glyph by the lowest code point of
// the basic plane its font maps to it: a glyph shared by an ideograph and a radical reads as the
// radical, a glyph reached only from a supplementary character or by shaping reads as nothing.
// The printer knows the glyphs it drew and the characters it drew them for; these functions name
// each glyph of the file after them. Qt-free: they work on the file's bytes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pdftext {

// One glyph drawn: its index in the font and the characters it was drawn for (an index into
// the texts of its font; a glyph drawn for no characters of its own, as the second glyph of a
// character drawn with two, has an empty text).
struct PrintedGlyph {
  uint32_t glyph = 0;
  uint32_t text = 0;
};

// Every glyph drawn in one font face, in the order they were drawn.
struct PrintedFont {
  std::vector<PrintedGlyph> glyphs;
  std::vector<std::u16string> texts;
};

enum class Rewrite {
  Unchanged,   // nothing to change: the file stays as it is
  Rewritten,   // out holds the new file
  Unreadable,  // a structure this rewriter does not handle or a broken file: it stays as it is
};

// A whole file from its header to its end-of-file marker: a writer that ran out of room (Qt's PDF
// output does not report it) leaves a file without the marker.
bool IsComplete(std::string_view pdf);

// Gives each font of the file whose shown codes follow the glyphs of one printed font code for
// glyph a character map that names each code after the characters drawn with it most, and
// wraps each showing of a code drawn for other characters (a radical where its ideograph shares
// the glyph) in marked content whose actual text is those characters. The file must have one
// classic cross-reference table (the kind Qt writes); a font whose codes follow no printed font
// keeps its map.
Rewrite MendTextLayer(std::string_view pdf, const std::vector<PrintedFont>& printed, std::string& out);

}  // namespace pdftext
