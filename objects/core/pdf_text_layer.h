// The text layer of a printed PDF: which characters a reader (a search, a copy, a text extractor)
// gets for the glyphs on the page. Qt's PDF output names each glyph by the lowest code point its
// font maps to it, and the CJK fonts share one glyph between an ideograph and the radical that
// looks like it: a printed "日" reads back as U+2F47. These functions rewrite each font's
// character map (its ToUnicode stream) so the glyph reads as the character that was printed.
// Qt-free: they work on the file's bytes.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace pdftext {

// The character a glyph named c should read as (c itself to leave it).
using Remap = std::function<char32_t(char32_t)>;

enum class Rewrite {
  Unchanged,   // nothing to change: the file stays as it is
  Rewritten,   // out holds the new file
  Unreadable,  // a structure this rewriter does not handle or a broken file: it stays as it is
};

// A whole file from its header to its end-of-file marker: a writer that ran out of room (Qt's PDF
// output does not report it) leaves a file without the marker.
bool IsComplete(std::string_view pdf);

// Rewrites the destinations of every ToUnicode character map of a PDF file with one classic
// cross-reference table (the kind Qt writes) and gives the table and the startxref their new
// offsets. Streams are plain or Flate-compressed; a map under another filter stays as it was.
Rewrite RemapTextLayer(std::string_view pdf, const Remap& remap, std::string& out);

// The same for one character map's text (bfchar and bfrange entries); changed counts the
// destinations that differ. False when an entry is broken.
bool RemapCMap(std::string_view cmap, const Remap& remap, std::string& out, int& changed);

// The character a glyph named c stands for: a character that only a lower code point than its
// ideograph can win the glyph with (a Kangxi or supplementary radical, a Hangzhou numeral) reads
// as the ideograph it is compatible with. When the characters printed are known, a look-alike
// that was printed while its ideograph was not stays as it is.
char32_t PrintedCharacter(char32_t c, const std::unordered_set<char32_t>* printed);

}  // namespace pdftext
