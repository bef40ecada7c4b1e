// TextMetrics measured with Qt on the substituted fonts.
#pragma once
#include <QFont>
#include <QFontMetricsF>
#include <memory>

#include "platform/ui/font.h"
#include "platform/ui/metrics.h"

namespace plat {

class QtTextMetrics : public TextMetrics {
 public:
  QtTextMetrics();
  void SetFont(const LogFontW& font) override;
  TextSize Extent(std::u16string_view text) const override;
  const QFont& Font() const { return m_font; }
  const FontBox& Box() const { return m_box; }

 private:
  QFont m_font;
  // These values hold only until the constructor's SetFont replaces them with the measured box.
  FontBox m_box{12, 11};
  // Rebuilt on each SetFont from the font just made, and dereferenced by Extent without a check.
  std::unique_ptr<QFontMetricsF> m_fm;
};

}  // namespace plat
