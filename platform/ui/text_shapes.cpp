/*
 * Caches a measured width and glyph runs in two hash maps keyed by font number and text. FontId
 * numbers fonts in the order their keys are first seen. Find moves an entry from the older map
 * into the newer one and rolls the generations over when the newer one is full. Width fills an
 * entry's width on first use; Draw uses plain drawText for the first few drawings and only then
 * shapes the text and keeps its runs.
 */
#include "platform/ui/text_shapes.h"

#include <QTextLayout>
#include <cmath>

namespace plat {

int TextShapes::FontId(const QFont& font) {
  if (font.underline() || font.strikeOut() || font.overline()) return -1;
  const QString key = font.key();
  for (size_t i = 0; i < m_fonts.size(); ++i) {
    // A linear scan: fonts are few, and a number once given stays with its key for the object's
    // life.
    if (m_fonts[i] == key) return int(i);
  }
  m_fonts.push_back(key);
  return int(m_fonts.size() - 1);
}

TextShapes::Entry& TextShapes::Find(int fontId, std::u16string_view text) {
  // The key is the font number as one leading unit followed by the text: font 2 with "ab" gives
  // the units 0x0002, 'a', 'b'. m_key is reused across lookups.
  m_key.assign(1, char16_t(fontId));
  m_key.append(text);
  auto it = m_now.find(m_key);
  if (it != m_now.end()) return it->second;
  Entry entry;
  auto old = m_before.find(m_key);
  if (old != m_before.end()) {
    entry = std::move(old->second);
    m_before.erase(old);
  }
  // The check comes before the insertion, so the newer map never holds more than kGeneration
  // entries. The entry being returned always lands in the fresh map, and whatever the old m_before
  // still held is dropped.
  if (m_now.size() >= kGeneration) {
    m_before = std::move(m_now);
    m_now.clear();
  }
  return m_now.emplace(m_key, std::move(entry)).first->second;
}

int TextShapes::Width(int fontId, const QFontMetricsF& fm, std::u16string_view text) {
  const auto measure = [&] {
    return static_cast<int>(std::lround(fm.horizontalAdvance(QString::fromUtf16(text.data(), qsizetype(text.size())))));
  };
  if (fontId < 0) return measure();
  Entry& e = Find(fontId, text);
  // -1 marks an unmeasured width, so a text measuring 0 is stored once and not measured again.
  if (e.width < 0) e.width = measure();
  return e.width;
}

void TextShapes::Draw(QPainter& p, int fontId, QPointF at, std::u16string_view text) {
  const auto plain = [&] { p.drawText(at, QString::fromUtf16(text.data(), qsizetype(text.size()))); };
  if (fontId < 0) return plain();
  Entry& e = Find(fontId, text);
  if (!e.shaped) {
    // With kDrawsBeforeShaping 2, the first and second drawings use drawText and the third shapes
    // the text and draws its runs.
    if (e.draws < kDrawsBeforeShaping) {
      ++e.draws;
      return plain();
    }
    // Shaped in the painter's current font, which the caller keeps equal to the font fontId stands
    // for.
    QTextLayout layout(QString::fromUtf16(text.data(), qsizetype(text.size())), p.font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    e.runs = layout.glyphRuns();
    // The layout places the baseline at the line's ascent; the runs are kept about the baseline.
    for (QGlyphRun& run : e.runs) {
      QList<QPointF> positions = run.positions();
      // Subtracting the ascent moves the positions from the line's top to the baseline, so
      // drawGlyphRun at `at` matches drawText(at, text).
      for (QPointF& q : positions) q.ry() -= line.ascent();
      run.setPositions(positions);
    }
    e.shaped = true;
  }
  for (const QGlyphRun& run : e.runs) p.drawGlyphRun(at, run);
}

}  // namespace plat
