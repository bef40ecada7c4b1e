// TextMetrics measured with Qt on the substituted fonts.
#pragma once
#include <QFont>
#include <QFontMetricsF>
#include <memory>

#include "platform/ui/font.h"
#include "platform/ui/metrics.h"
#include "platform/ui/text_shapes.h"

namespace plat {

class QtTextMetrics : public TextMetrics {
 public:
  QtTextMetrics();
  void SetFont(const LogFontW& font) override;
  TextSize Extent(std::u16string_view text) const override;
  const QFont& Font() const { return m_font; }
  // Widths are kept in shapes (null: every text measured afresh); shapes must outlive the
  // metrics or be taken away first.
  void SetTextShapes(TextShapes* shapes);
  TextShapes* Shapes() const { return m_shapes; }
  // The number shapes knows the selected font by (-1 without shapes).
  int FontId() const { return m_fontId; }
  const FontBox& Box() const { return m_box; }

 private:
  QFont m_font;
  FontBox m_box{12, 11};
  std::unique_ptr<QFontMetricsF> m_fm;
  TextShapes* m_shapes = nullptr;
  int m_fontId = -1;
};

}  // namespace plat
