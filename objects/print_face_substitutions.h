// Which glyphs of a face the shaper may put another glyph in place of when Qt draws a line of a
// sheet's ordinary characters with it: a glyph no lookup of the shaper's plan takes in is drawn
// as the face's character map gives it, whatever stands beside it.
#pragma once
#include <QRawFont>
#include <vector>

namespace printtext {

struct Substituted {
  bool known = false;         // false: the face could not be read; take every glyph as substituted
  std::vector<bool> glyphs;   // by glyph index; an index past the end is not substituted
  bool Touches(uint32_t glyph) const { return !known || (glyph < glyphs.size() && glyphs[glyph]); }
};

// The glyphs that the lookups of the glyph substitution table which HarfBuzz (Qt's shaper) plans
// for left-to-right text in the process's language may take in, for the common, Han, hiragana
// and katakana scripts, and with latin also for the Latin one (a face may give the digits
// and punctuation of a Latin word other glyphs).
Substituted SubstitutedGlyphs(const QRawFont& font, bool latin);

}  // namespace printtext
