// The glyphs a printer draws for a text, read from a layout of that text in the painter's font:
// in the order the PDF writer draws them (its order of first-drawn glyphs numbers each font's
// codes), each with the characters it was drawn for.
#pragma once
#include <QRawFont>
#include <QTextLayout>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace printtext {

// A glyph and the characters it stands for: empty for the second glyph of a character drawn with
// two, or a glyph drawn for no character. The first glyph drawn of a cluster drawn out of its
// characters' order (a vowel sign before its consonant) also holds the cluster's text and its
// glyph count: it and the glyphs after it in its face's run, each named after its own character,
// read together as the cluster.
struct GlyphText {
  uint32_t glyph = 0;
  std::u16string text;
  std::u16string cluster = {};
  uint32_t clusterGlyphs = 0;
};

// Glyphs of one face drawn one after the other.
struct FaceRun {
  QRawFont font;
  std::vector<GlyphText> glyphs;
};

// The glyphs of every line of the layout (the text it was made of) in the writer's order.
std::vector<FaceRun> ReadGlyphs(const QTextLayout& layout, std::u16string_view text);

// Whether a shaper draws the character of the basic plane with one glyph of its own, in order, in
// every face: the common scripts of a table (Latin, Greek, Cyrillic, the Japanese scripts and
// ideographs, symbols and full- and halfwidth forms), without combining marks, joiners,
// surrogates or scripts that reorder.
bool OneGlyphEach(char16_t u);

// The glyph the face's own character map gives the character, 0 for none.
uint32_t GlyphOf(const QRawFont& font, char32_t c);

}  // namespace printtext
