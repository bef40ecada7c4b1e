/*
 * Turns a font description into a QFont, its measured box and Qt metrics for that font. Extent
 * gives the advance rounded to whole pixels and takes the height from the box, so every text, even
 * an empty one, has the same height.
 */
#include "platform/ui/metrics_qt.h"

#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/qstring_text.h"

namespace plat {

// Selecting a default description here means m_fm exists before any Extent call.
QtTextMetrics::QtTextMetrics() { SetFont(LogFontW{}); }

void QtTextMetrics::SetFont(const LogFontW& font) {
  m_font = MakeFont(font);
  m_box = MeasureFontBox(font, m_font);
  m_fm = std::make_unique<QFontMetricsF>(m_font);
}

TextSize QtTextMetrics::Extent(std::u16string_view text) const {
  return {static_cast<int>(std::lround(m_fm->horizontalAdvance(plat::ToQString(text)))), m_box.height};
}

}  // namespace plat
