#include "platform/ui/metrics_qt.h"

#include <cmath>

namespace plat {

QtTextMetrics::QtTextMetrics() { SetFont(LogFontW{}); }

void QtTextMetrics::SetFont(const LogFontW& font) {
  m_font = MakeFont(font);
  m_box = MeasureFontBox(font, m_font);
  m_fm = std::make_unique<QFontMetricsF>(m_font);
}

TextSize QtTextMetrics::Extent(std::u16string_view text) const {
  QString s = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  return {static_cast<int>(std::lround(m_fm->horizontalAdvance(s))), m_box.height};
}

}  // namespace plat
