// Metrics with fixed sizes so that editor positions can be checked by hand: a half-width column
// is 6 pixels, a full-width character 12, every font 12 high.
#pragma once
#include "core/edit_text.h"
#include "platform/ui/metrics.h"

class FixedMetrics : public plat::TextMetrics {
 public:
  void SetFont(const plat::LogFontW&) override {}
  plat::TextSize Extent(std::u16string_view text) const override {
    return {6 * edittext::DisplayWidth(text), 12};
  }
};
