#include "platform/ui/metrics_qt.h"

#include <cmath>

namespace plat {

QtTextMetrics::QtTextMetrics() { SetFont(LogFontW{}); }

void QtTextMetrics::SetFont(const LogFontW& font) {
  m_font = MakeFont(font);
  m_box = MeasureFontBox(font, m_font);
  m_fm = std::make_unique<QFontMetricsF>(m_font);
  m_fontId = m_shapes ? m_shapes->FontId(m_font) : -1;
}

void QtTextMetrics::SetTextShapes(TextShapes* shapes) {
  m_shapes = shapes;
  m_fontId = m_shapes ? m_shapes->FontId(m_font) : -1;
}

TextSize QtTextMetrics::Extent(std::u16string_view text) const {
  if (m_shapes) return {m_shapes->Width(m_fontId, *m_fm, text), m_box.height};
  QString s = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  return {static_cast<int>(std::lround(m_fm->horizontalAdvance(s))), m_box.height};
}

}  // namespace plat
