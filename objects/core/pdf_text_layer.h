// The text layer of a printed PDF: which characters a reader (a search, a copy, a text extractor)
// gets for the glyphs on the page. Qt's PDF output names each glyph by the lowest code point of
// the basic plane its font maps to it: a glyph shared by an ideograph and a radical reads as the
// radical, a glyph reached only from a supplementary character or by shaping reads as nothing.
// The printer knows the glyphs it drew and the characters it drew them for; these functions name
// each glyph of the file after them. Qt-free: the file is read and written with libqpdf.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pdftext {

// A glyph drawn count times in a row for the same text (an index into its face's texts; the
// second glyph of a character drawn with two has an empty text). Where clusterGlyphs is not 0,
// each of those drawings began a cluster drawn out of its characters' order (a vowel sign drawn
// before its consonant): it and the glyphs the face drew right after it, clusterGlyphs in all,
// read together as the cluster's text (texts[cluster]), while each is named after its own text.
struct TextRun {
  uint32_t text = 0;
  uint32_t count = 0;
  uint32_t cluster = 0;
  uint32_t clusterGlyphs = 0;
};

// One glyph of a face and the texts it was drawn for, run by run in the order drawn.
struct DrawnGlyph {
  uint32_t glyph = 0;
  std::vector<TextRun> runs;
  // The text whose drawing drew it first, counted from 1 across the faces in the order drawn (0
  // where not known). The glyphs one text drew first hold consecutive codes, in the order the
  // writer drew them, which a recording may have got wrong.
  uint32_t drawing = 0;
};

// What a printer drew with one font face: the writer numbers a face's glyphs in the order they
// were first drawn, after the face's glyph 0, which it always holds as code 0.
struct PrintedFace {
  std::string name;               // the face's PostScript name, as the writer names its font
  std::vector<DrawnGlyph> glyphs;  // glyph 0 first, then each glyph in the order first drawn
  std::vector<std::u16string> texts;
  // By text, where known: whether a glyph drawn for it moved the pen by nothing. A shaper draws a
  // character that is only a format mark (a zero-width space, a joiner, a byte order mark) with a
  // space's glyph and no advance, while the file's font gives that glyph a space's width: a reader
  // that places characters by their widths sees it reach over the next glyph and breaks the line
  // there. A glyph drawn only for such texts is given no width; one drawn for other texts too (the
  // space of the face that draws the mark) keeps its width and is named after those, and its
  // showings for each mark show a code the font is given for that mark: the same glyph, no width.
  std::vector<bool> unadvancing;
  // The face's own character map: the glyph it gives a character, 0 for none.
  std::function<uint32_t(char32_t)> glyphOf;

  bool Unadvancing(uint32_t text) const { return text < unadvancing.size() && unadvancing[text]; }
};

enum class Rewrite {
  Unchanged,   // nothing to change: the file stays as it is
  Rewritten,   // the new file went to the output
  Unreadable,  // a structure this rewriter does not handle or a broken file (one that is not
               // complete among them): it stays as it is
};

// A whole file from its header to its end-of-file marker: a writer that ran out of room (Qt's PDF
// output does not report it) leaves a file without the marker. The head and the tail of the file
// are enough.
bool IsComplete(std::string_view head, std::string_view tail);
// The same of the file at path (false when it cannot be read).
bool IsCompleteFile(const std::u16string& path);

// Receives the new file piece by piece; false stops the rewrite.
using Sink = std::function<bool(std::string_view)>;

// How many files the rewrite has read whole since the program started: a file laid out as Qt
// writes it is read a few objects at a time, and only one that reading does not take is read
// whole (the library then holds state for every object of the file).
size_t FilesReadWhole();

// Gives each font of the file that is certainly one printed face (its name, its glyph count and
// every character its old map names, but code 0's, agree) a character map that names each code
// after the characters drawn with its glyph (a character the face gives that glyph first, else those drawn
// most), and wraps each showing of a glyph drawn for other characters (a radical where its
// ideograph shares the glyph, a combining sequence drawn as its precomposed character) in marked
// content whose actual text is those characters, and the showings of a cluster drawn out of its
// characters' order in one such span of the cluster. Any other font keeps its map. The file is read
// from path; the new file, if any, goes to the sink (on Unchanged and Unreadable the sink may
// still have had a part of it): the maps and content streams that changed in the places of the
// old ones where the file is laid out as Qt writes it, else the file as it was, byte for byte,
// and after it an update of them. The file itself is never held in memory.
Rewrite MendTextLayer(const std::u16string& path, const std::vector<PrintedFace>& printed, const Sink& sink);
// The same on a file in memory, the new file in out.
Rewrite MendTextLayer(std::string_view pdf, const std::vector<PrintedFace>& printed, std::string& out);

}  // namespace pdftext
