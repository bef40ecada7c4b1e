// TextShapes: texts shaped once and drawn many times. A grid paints the same cell texts render
// after render, and shaping a text (finding its glyphs and their places) costs about what drawing
// it does, and once more when the text is also measured. An entry, per font and text, keeps the
// text's width and, once it has been drawn a few times, its glyph runs, which draw without shaping and
// give the very pixels QPainter::drawText gives.
// Two generations of at most kGeneration entries bound the memory: when the newer one is full
// the older one is dropped, and an entry found in the older one moves to the newer.
#pragma once
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat {

class TextShapes {
 public:
  static constexpr size_t kGeneration = 4096;
  // Drawings of a text with drawText before its runs are made: making them costs more than a
  // drawing, for a text that may never come back (as the cells scrolled past do).
  static constexpr int kDrawsBeforeShaping = 2;

  // A small number standing for the font, or -1 for a font whose texts are not kept (an
  // underlined or struck-out font: its lines are drawn apart from the glyphs).
  int FontId(const QFont& font);
  // The text's width as fm (of the font fontId stands for) measures it, rounded.
  int Width(int fontId, const QFontMetricsF& fm, std::u16string_view text);
  // Draws the text in the painter's font (the font fontId stands for) with the left end of its
  // baseline at `at`, as drawText(at, text) does.
  void Draw(QPainter& p, int fontId, QPointF at, std::u16string_view text);
  // Entries held (both generations).
  size_t Size() const { return m_now.size() + m_before.size(); }

 private:
  struct Entry {
    int width = -1;      // not measured yet
    int draws = 0;  // drawings with drawText
    bool shaped = false;
    QList<QGlyphRun> runs;  // positions relative to the baseline's left end
  };
  Entry& Find(int fontId, std::u16string_view text);

  std::unordered_map<std::u16string, Entry> m_now;
  std::unordered_map<std::u16string, Entry> m_before;
  std::u16string m_key;  // the font's number and the text, as the maps are keyed
  std::vector<QString> m_fonts;
};

}  // namespace plat
