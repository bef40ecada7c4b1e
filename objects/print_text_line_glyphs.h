// The glyphs a laid-out line draws for any range of its characters, exactly as
// QTextLine::glyphRuns(from, length) gives them, read once per line: that call walks every item
// of the line, so asking it cluster by cluster costs the square of the line's length.
#pragma once
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QTextLayout>
#include <cstdint>
#include <vector>

namespace printtext {

// A glyph where the line draws it.
struct Placed {
  QRawFont font;
  uint32_t glyph = 0;
  QPointF at;
};

bool SameSlot(const Placed& a, const Placed& b);

void Flatten(const QList<QGlyphRun>& runs, std::vector<Placed>& out);

class LineGlyphs {
 public:
  LineGlyphs(const QTextLayout& layout, int line);
  // The glyphs of the whole line in the order drawn.
  const std::vector<Placed>& Drawn() const { return m_drawn; }
  // The glyphs drawn for the characters from `from` to `to`.
  void Of(qsizetype from, qsizetype to, std::vector<Placed>& out) const;
  // Whether the line was read from the text engine, else each range is asked of the line.
  bool Exact() const { return m_exact; }

 private:
  // An item of the line: its characters in the line, its glyphs, and where each glyph is in Drawn().
  struct Item {
    qsizetype position = 0, length = 0, start = 0, end = 0;
    int rank = 0;  // place in the order drawn
    int numGlyphs = 0;
    bool drawn = false;
    const unsigned short* clusters = nullptr;
    std::vector<size_t> flat;
    // Of a right-to-left item drawn with several faces, which Qt draws face run by face run from
    // its end: the first glyph of each glyph's run. Empty where the glyphs are drawn in order.
    std::vector<int> runFirst;
    // A right-to-left item's glyphs asked for short of its last character are placed as if the
    // glyphs after the last character's first were not there.
    double shift = 0;
    std::pair<int, int> Range(qsizetype relFrom, qsizetype relTo) const;
    // Calls visit(g) on the glyphs gFrom to gTo in the order Qt draws them, until it returns false.
    template <class Visit>
    bool InDrawnOrder(int gFrom, int gTo, Visit visit) const;
  };
  bool Read(const QTextLayout& layout);

  QTextLine m_line;
  std::vector<Placed> m_drawn;
  std::vector<Item> m_items;       // in logical order
  std::vector<size_t> m_itemOf;    // the item of each character of the line
  bool m_exact = false;            // else each range is asked of the line
};

}  // namespace printtext
