// Which glyphs of a face a shaper may replace in horizontal text, read from the face's glyph
// substitution (GSUB) table: a glyph no default feature touches is drawn as the face's character
// map gives it, whatever stands beside it.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace fontsub {

// A font table's tag as the font files store it: four characters, big-endian.
constexpr uint32_t Tag(const char (&name)[5]) {
  return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 | uint32_t(uint8_t(name[2])) << 8 |
         uint32_t(uint8_t(name[3]));
}

// The glyphs of a face that the shaper's default features for horizontal text may replace, or
// take into a ligature, read from the face's GSUB table.
struct Substituted {
  bool readable = false;     // false: the table could not be read, treat every glyph as touched
  std::vector<bool> glyphs;  // by glyph index; an index past the end is untouched
  bool Touches(uint32_t glyph) const;
};

// `gsub` is the whole GSUB table's bytes; empty (no table) gives readable with nothing touched.
// Conservative: every feature with a default tag and every language system's required feature
// counts, whatever script uses it; every glyph a reached lookup covers (and every ligature's
// components) is touched. A table with feature variations, an unknown lookup type or format, or
// anything that runs past the table's end is not readable.
Substituted DefaultSubstituted(std::string_view gsub);

// The table `tag` of a TrueType or OpenType font file (a single face, not a collection); empty
// where the file has no such table, or its directory or the table runs past the file's end.
std::string_view FontTable(std::string_view fontFile, uint32_t tag);

}  // namespace fontsub
