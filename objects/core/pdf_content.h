// The text-showing operations of a page's content stream, in the order they draw: the font
// resource each uses and the bytes of its codes, with the place of the whole operation (operands
// included) so that it can be wrapped in marked content.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pdftext {

struct Show {
  std::string_view font;  // the name the font has in the page's resources, slash included
  size_t begin = 0, end = 0;
  std::string bytes;      // the codes of every string shown
};

// False for a stream this reader cannot walk (an inline image, a broken token or operand).
bool ReadShows(std::string_view content, std::vector<Show>& shows);

// A span of marked content that reads as the units wherever text extractors meet it.
std::string ActualTextBegin(std::u16string_view units);
inline constexpr std::string_view kActualTextEnd = "\nEMC\n";

}  // namespace pdftext
