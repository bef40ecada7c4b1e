// Text measuring as the editor and the grid view need it: select a font description, then ask
// for the extent of a text. Behind an interface so that tests can use fixed metrics.
#pragma once
#include <string_view>

#include "platform/ui/font_desc.h"

namespace plat {

struct TextSize {
  int cx = 0;
  int cy = 0;
};

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // Makes the description the font that later measurements use.
  virtual void SetFont(const LogFontW& font) = 0;
  // Width and height of a single-line text in the selected font.
  virtual TextSize Extent(std::u16string_view text) const = 0;
};

}  // namespace plat
