#include "objects/print_text_line_glyphs.h"

#include <private/qtextengine_p.h>

#include <algorithm>

#include "objects/print_text_engine_check.h"

namespace printtext {

bool SameSlot(const Placed& a, const Placed& b) { return a.glyph == b.glyph && a.at == b.at && a.font == b.font; }

void Flatten(const QList<QGlyphRun>& runs, std::vector<Placed>& out) {
  out.clear();
  for (const QGlyphRun& run : runs) {
    const QRawFont font = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> at = run.positions();
    for (qsizetype i = 0; i < glyphs.size(); ++i) out.push_back({font, glyphs[i], at[i]});
  }
}

namespace {
constexpr size_t kNotDrawn = SIZE_MAX;

// The order in which the painter draws the line's glyphs, as QTextLine::glyphRuns gives them, on
// a PDF page, which numbers each face's codes in it. Both take the line's items in visual order and
// the glyphs of one face in an item in the order shaped (for a right-to-left item the rightmost
// first). An item whose glyphs come from several faces is drawn face run by face run in the order
// shaped; glyphRuns gives those runs of a right-to-left item from the left (a Hebrew cell whose
// space and brackets the sheet's face draws: the writer draws the first word first, glyphRuns
// the last). Gives where in drawn each glyph drawn in turn stands; none where they are drawn as
// given, or are not the items' glyphs as the text engine holds them.
std::vector<size_t> DrawingOrder(const QTextLayout& layout, const QTextLine& line, const std::vector<Placed>& drawn) {
  QTextEngine* engine = layout.engine();
  const qsizetype from = line.textStart(), to = from + line.textLength();
  if (!engine || !engine->layoutData || to <= from) return {};
  const int first = engine->findItem(static_cast<int>(from)), last = engine->findItem(static_cast<int>(to - 1), first);
  if (first < 0 || last < first) return {};
  const int n = last - first + 1;
  std::vector<quint8> levels(static_cast<size_t>(n));
  std::vector<int> visual(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) levels[static_cast<size_t>(i)] = static_cast<quint8>(engine->layoutData->items[first + i].analysis.bidiLevel);
  // A line of left-to-right items only is drawn as given.
  if (std::none_of(levels.begin(), levels.end(), [](quint8 level) { return level % 2; })) return {};
  QTextEngine::bidiReorder(n, levels.data(), visual.data());
  std::vector<size_t> ordered;
  ordered.reserve(drawn.size());
  for (int v = 0; v < n; ++v) {
    const QScriptItem& si = engine->layoutData->items[first + visual[static_cast<size_t>(v)]];
    if (si.analysis.flags >= QScriptAnalysis::TabOrObject) continue;
    // The item's glyphs on the line, as the line's own walk over its items takes them.
    const qsizetype length = engine->length(&si);
    const unsigned short* clusters = engine->logClusters(&si);
    const int gFrom = clusters[std::max<qsizetype>(from, si.position) - si.position];
    const int gTo = to < si.position + length ? clusters[to - si.position] : si.num_glyphs;
    const QGlyphLayout glyphs = engine->shapedGlyphs(&si);
    if (gTo > glyphs.numGlyphs || gFrom > gTo) return {};
    // Its runs of one face in the order shaped, each as the glyphs it prints.
    std::vector<std::vector<uint32_t>> runs;
    for (int g = gFrom; g < gTo; ++g) {
      if (g == gFrom || glyphs.glyphs[g] >> 24 != glyphs.glyphs[g - 1] >> 24) runs.emplace_back();
      if (!glyphs.attributes[g].dontPrint) runs.back().push_back(glyphs.glyphs[g] & 0xffffff);
    }
    const size_t itemStart = ordered.size();
    for (size_t r = 0; r < runs.size(); ++r) {
      // Where glyphRuns put the run: after the runs before it, or of a right-to-left item after
      // the runs after it.
      size_t start = itemStart;
      for (size_t other = 0; other < runs.size(); ++other)
        if (si.analysis.bidiLevel % 2 ? other > r : other < r) start += runs[other].size();
      for (size_t k = 0; k < runs[r].size(); ++k) {
        if (start + k >= drawn.size() || drawn[start + k].glyph != runs[r][k]) return {};
        ordered.push_back(start + k);
      }
    }
  }
  if (ordered.size() != drawn.size()) ordered.clear();
  return ordered;
}
}  // namespace

LineGlyphs::LineGlyphs(const QTextLayout& layout, int line) : m_line(layout.lineAt(line)) {
  Flatten(m_line.glyphRuns(), m_drawn);
  m_exact = PrivateTextEngineFits() && Read(layout);
  if (!PrivateTextEngineFits()) return;
  // Read places the glyphs as glyphRuns gives them; the items keep where each now stands.
  const std::vector<size_t> order = DrawingOrder(layout, m_line, m_drawn);
  if (order.empty()) return;
  std::vector<Placed> drawn(order.size());
  std::vector<size_t> placeOf(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    drawn[i] = m_drawn[order[i]];
    placeOf[order[i]] = i;
  }
  m_drawn.swap(drawn);
  for (Item& item : m_items)
    for (size_t& k : item.flat)
      if (k != kNotDrawn) k = placeOf[k];
}

// The glyphs Qt gives for the item's characters relFrom to relTo (from the item's start): from
// the first glyph of the first character's cluster to the last before the next cluster.
std::pair<int, int> LineGlyphs::Item::Range(qsizetype relFrom, qsizetype relTo) const {
  const int next = relTo < length - 1 ? clusters[relTo + 1] : numGlyphs;
  return {clusters[relFrom], std::max<int>(clusters[relTo], next - 1)};
}

template <class Visit>
bool LineGlyphs::Item::InDrawnOrder(int gFrom, int gTo, Visit visit) const {
  if (runFirst.empty()) {
    for (int g = gFrom; g <= gTo; ++g)
      if (!visit(g)) return false;
    return true;
  }
  for (int last = gTo; last >= gFrom;) {
    const int first = std::max(runFirst[static_cast<size_t>(last)], gFrom);
    for (int g = first; g <= last; ++g)
      if (!visit(g)) return false;
    last = first - 1;
  }
  return true;
}

// Reads which glyphs of Drawn() each item owns, false where Qt places a part of the line otherwise
// than the whole (an undrawn glyph that advances) or where the glyphs do not come out as Qt drew
// them. Qt splits an item drawn with several faces (each glyph carries its face in its top 8
// bits) into a run per face, from the item's start or, right to left, from its end; each run
// starts where the one before ends, so a glyph stands where it stands in the whole line.
bool LineGlyphs::Read(const QTextLayout& layout) {
  QTextEngine* engine = layout.engine();
  const qsizetype from = m_line.textStart(), to = from + m_line.textLength();
  if (!engine || !engine->layoutData || to <= from) return false;
  const int first = engine->findItem(static_cast<int>(from)), last = engine->findItem(static_cast<int>(to - 1), first);
  if (first < 0 || last < first) return false;
  const int n = last - first + 1;
  std::vector<quint8> levels(static_cast<size_t>(n));
  std::vector<int> visual(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) levels[static_cast<size_t>(i)] = static_cast<quint8>(engine->layoutData->items[first + i].analysis.bidiLevel);
  QTextEngine::bidiReorder(n, levels.data(), visual.data());
  m_items.assign(static_cast<size_t>(n), {});
  size_t flat = 0;
  for (int v = 0; v < n; ++v) {
    const QScriptItem& si = engine->layoutData->items[first + visual[static_cast<size_t>(v)]];
    Item& item = m_items[static_cast<size_t>(visual[static_cast<size_t>(v)])];
    item.rank = v;
    item.position = si.position;
    item.length = engine->length(&si);
    item.start = std::max<qsizetype>(from, si.position);
    item.end = std::min<qsizetype>(to, si.position + item.length);
    item.numGlyphs = si.num_glyphs;
    item.clusters = engine->logClusters(&si);
    item.flat.assign(si.num_glyphs, kNotDrawn);
    if (si.analysis.flags >= QScriptAnalysis::TabOrObject) continue;
    item.drawn = true;
    const qsizetype relFrom = item.start - si.position, relTo = item.end - 1 - si.position;
    for (qsizetype c = relFrom; c < relTo; ++c)
      if (item.clusters[c] > item.clusters[c + 1]) return false;
    const auto [gFrom, gTo] = item.Range(relFrom, relTo);
    const QGlyphLayout glyphs = engine->shapedGlyphs(&si);
    if (gTo >= glyphs.numGlyphs) return false;
    const bool rtl = si.analysis.bidiLevel % 2;
    bool faces = false;
    for (int g = gFrom; g <= gTo; ++g) {
      if (glyphs.justifications[g].nKashidas != 0) return false;
      // Qt steps over a glyph it does not draw when it draws the whole line, but not when it
      // places a part of it after that glyph.
      if (glyphs.attributes[g].dontPrint && (glyphs.advances[g] != 0 || glyphs.justifications[g].space_18d6 != 0))
        return false;
      faces = faces || glyphs.glyphs[g] >> 24 != glyphs.glyphs[gFrom] >> 24;
      if (rtl && g > item.clusters[relTo])
        item.shift += (glyphs.advances[g] + QFixed::fromFixed(glyphs.justifications[g].space_18d6)).toReal();
    }
    if (rtl && faces) {
      item.runFirst.assign(item.flat.size(), 0);
      for (int g = gFrom; g <= gTo; ++g) {
        const bool sameFace = g > gFrom && glyphs.glyphs[g] >> 24 == glyphs.glyphs[g - 1] >> 24;
        item.runFirst[static_cast<size_t>(g)] = sameFace ? item.runFirst[static_cast<size_t>(g - 1)] : g;
      }
    }
    const bool asDrawn = item.InDrawnOrder(gFrom, gTo, [&](int g) {
      if (glyphs.attributes[g].dontPrint) return true;
      if (flat >= m_drawn.size() || m_drawn[flat].glyph != (glyphs.glyphs[g] & 0xffffff)) return false;
      item.flat[static_cast<size_t>(g)] = flat++;
      return true;
    });
    if (!asDrawn) return false;
  }
  if (flat != m_drawn.size()) return false;
  m_itemOf.resize(static_cast<size_t>(to - from));
  for (size_t i = 0; i < m_items.size(); ++i)
    for (qsizetype c = m_items[i].start; c < m_items[i].end; ++c) m_itemOf[static_cast<size_t>(c - from)] = i;
  return true;
}

void LineGlyphs::Of(qsizetype from, qsizetype to, std::vector<Placed>& out) const {
  if (!m_exact) {
    Flatten(m_line.glyphRuns(static_cast<int>(from), static_cast<int>(to - from)), out);
    return;
  }
  out.clear();
  const qsizetype lineFrom = m_line.textStart();
  from = std::max(from, lineFrom);
  to = std::min(to, lineFrom + static_cast<qsizetype>(m_itemOf.size()));
  if (to <= from) return;
  const size_t firstItem = m_itemOf[static_cast<size_t>(from - lineFrom)], lastItem = m_itemOf[static_cast<size_t>(to - 1 - lineFrom)];
  std::vector<const Item*> items;
  for (size_t i = firstItem; i <= lastItem; ++i) items.push_back(&m_items[i]);
  std::sort(items.begin(), items.end(), [](const Item* a, const Item* b) { return a->rank < b->rank; });
  for (const Item* item : items) {
    if (!item->drawn) continue;
    const qsizetype relTo = std::min(item->end, to) - 1 - item->position;
    const auto [gFrom, gTo] = item->Range(std::max(item->start, from) - item->position, relTo);
    const double shift = relTo != item->end - 1 - item->position ? item->shift : 0;
    item->InDrawnOrder(gFrom, gTo, [&](int g) {
      const size_t k = item->flat[static_cast<size_t>(g)];
      if (k == kNotDrawn) return true;
      out.push_back(m_drawn[k]);
      out.back().at.rx() -= shift;
      return true;
    });
  }
}

}  // namespace printtext
