// A font's character map (its ToUnicode stream): which characters a reader gets for each code.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace pdftext {

using CharacterMap = std::map<uint32_t, std::u16string>;

// The bfchar and bfrange entries of a map's text; false when an entry is broken.
bool ReadCMap(std::string_view cmap, CharacterMap& map);

// A map of two-byte codes, each code listed with its characters.
std::string WriteCMap(const CharacterMap& map);

// UTF-16 big-endian hex digits of the units, without the angle brackets.
std::string HexUnits(std::u16string_view units);

}  // namespace pdftext
