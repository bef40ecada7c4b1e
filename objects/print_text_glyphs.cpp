#include "objects/print_text_glyphs.h"

#include <QGlyphRun>
#include <QHash>
#include <QTextBoundaryFinder>
#include <unordered_map>

#include "objects/print_text_line_glyphs.h"

namespace printtext {
namespace {

// A lead surrogate of the ideographic planes (2 and 3), whose characters are ideographs too.
bool IdeographicLead(char16_t u) { return u >= 0xD840 && u < 0xD8C0; }

// The length in units of the character at i.
size_t CharLength(std::u16string_view text, size_t i) {
  return text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000 ? 2 : 1;
}

// The number of characters when every one is drawn with a glyph of its own, else -1.
qsizetype SimpleCharacters(std::u16string_view text) {
  qsizetype n = 0;
  for (size_t i = 0; i < text.size(); ++n) {
    const size_t len = CharLength(text, i);
    if (len == 2 ? !IdeographicLead(text[i]) : !OneGlyphEach(text[i])) return -1;
    i += len;
  }
  return n;
}

char32_t CodePoint(std::u16string_view text, size_t i, size_t len) {
  return len == 2 ? 0x10000 + ((char32_t(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00) : text[i];
}

size_t GlyphCount(const LineGlyphs& line, qsizetype from, qsizetype to) {
  std::vector<Placed> glyphs;
  line.Of(from, to, glyphs);
  return glyphs.size();
}

// A glyph of a cluster and the characters it is named after; the first glyph of a cluster drawn
// out of its characters' order holds the cluster and its glyph count.
struct Named {
  Placed slot;
  std::u16string text;
  bool taken = false;
  std::u16string cluster = {};
  uint32_t clusterGlyphs = 0;
};

// The start and length of each character of the text.
std::vector<std::pair<size_t, size_t>> Characters(std::u16string_view chars) {
  std::vector<std::pair<size_t, size_t>> each;
  for (size_t i = 0; i < chars.size(); i += CharLength(chars, i)) each.emplace_back(i, CharLength(chars, i));
  return each;
}

// Pairs each glyph with a character whose own glyph (the one the face's map gives it) it is, the
// character at its own place first; no character goes to two glyphs. pairs[k] is the character
// glyph k stands for, kNoChar where none is its own.
constexpr size_t kNoChar = SIZE_MAX;
void PairOwnGlyphs(const std::vector<Placed>& glyphs, std::u16string_view chars,
                   const std::vector<std::pair<size_t, size_t>>& each, std::vector<size_t>& pairs) {
  pairs.assign(glyphs.size(), kNoChar);
  std::vector<bool> paired(each.size(), false);
  auto owns = [&](size_t k, size_t c) {
    return GlyphOf(glyphs[k].font, CodePoint(chars, each[c].first, each[c].second)) == glyphs[k].glyph;
  };
  for (size_t k = 0; k < glyphs.size() && k < each.size(); ++k)
    if (owns(k, k)) {
      pairs[k] = k;
      paired[k] = true;
    }
  for (size_t k = 0; k < glyphs.size(); ++k)
    for (size_t c = 0; pairs[k] == kNoChar && c < each.size(); ++c)
      if (!paired[c] && owns(k, c)) {
        pairs[k] = c;
        paired[c] = true;
      }
}

// Whether a glyph stands for a character before the one the glyph before it stands for.
bool OutOfOrder(const std::vector<size_t>& pairs) {
  for (size_t k = 1; k < pairs.size(); ++k)
    if (pairs[k] < pairs[k - 1]) return true;
  return false;
}

// The text in its canonical decomposition.
std::u16string Decomposed(std::u16string_view chars) {
  return QString(reinterpret_cast<const QChar*>(chars.data()), static_cast<qsizetype>(chars.size()))
      .normalized(QString::NormalizationForm_D)
      .toStdU16String();
}

// The character each glyph stands for where the glyphs stand one for one for the characters,
// each its own character's glyph or each set after the one before (a halfwidth voiced mark, a
// vowel sign drawn before its consonant): the one whose own glyph it is, else the next one left in
// order. Empty where they do not.
std::vector<size_t> OneForOne(const std::vector<Placed>& glyphs, std::u16string_view chars,
                              const std::vector<std::pair<size_t, size_t>>& each) {
  if (glyphs.empty() || glyphs.size() != each.size()) return {};
  bool ownGlyphs = true, advancing = true;
  for (size_t k = 0; k < glyphs.size(); ++k) {
    if (GlyphOf(glyphs[k].font, CodePoint(chars, each[k].first, each[k].second)) != glyphs[k].glyph) ownGlyphs = false;
    if (k > 0 && glyphs[k].at.x() <= glyphs[k - 1].at.x()) advancing = false;
  }
  if (!ownGlyphs && !advancing) return {};
  std::vector<size_t> pairs;
  PairOwnGlyphs(glyphs, chars, each, pairs);
  std::vector<bool> paired(each.size(), false);
  for (size_t c : pairs)
    if (c != kNoChar) paired[c] = true;
  size_t next = 0;
  for (size_t& c : pairs) {
    if (c != kNoChar) continue;
    while (paired[next]) ++next;
    c = next;
    paired[next] = true;
  }
  return pairs;
}

// Names the glyphs drawn for the characters, from glyph `first` on. Glyphs that stand one for
// one for the characters are named each after its character (see OneForOne); so are glyphs that
// stand so for the characters of the cluster's canonical decomposition, drawn out of its order (a
// vowel sign drawn in two parts around its consonant). Else the characters go to the first glyph
// (a ligature, a mark drawn into its base) and the others stand for nothing. A cluster whose
// glyphs are named out of its characters' order is read as a whole too.
void Name(const std::vector<Placed>& glyphs, size_t first, std::u16string_view chars, std::vector<Named>& named) {
  std::vector<std::pair<size_t, size_t>> each = Characters(chars);
  std::vector<size_t> pairs;  // the character each glyph is named after
  if (first == 0) pairs = OneForOne(glyphs, chars, each);
  std::u16string_view names = chars;
  std::u16string decomposed;
  if (pairs.empty() && first == 0 && glyphs.size() > each.size()) {
    decomposed = Decomposed(chars);
    std::vector<std::pair<size_t, size_t>> parts = Characters(decomposed);
    pairs = OneForOne(glyphs, decomposed, parts);
    if (OutOfOrder(pairs)) {
      names = decomposed;
      each = std::move(parts);
    } else {
      pairs.clear();
    }
  }
  const bool outOfOrder = OutOfOrder(pairs);
  for (size_t k = first; k < glyphs.size(); ++k) {
    std::u16string_view own;
    if (!pairs.empty()) {
      own = names.substr(each[pairs[k]].first, each[pairs[k]].second);
    } else if (k == 0) {
      own = chars;
    }
    named.push_back({glyphs[k], std::u16string(own)});
    if (k == 0 && outOfOrder) {
      named.back().cluster = chars;
      named.back().clusterGlyphs = static_cast<uint32_t>(glyphs.size());
    }
  }
}

// Names the glyphs of a cluster drawn from several faces (an ideograph of a fallback face, its
// variation selector drawn with an empty glyph of the sheet's face): each run of characters that
// share no glyph with the next is named on its own, so that no glyph is named after a character
// another face drew.
void NameAcrossFaces(const LineGlyphs& line, qsizetype from, std::u16string_view cluster, const std::vector<Placed>& drawn,
                     std::vector<Named>& named) {
  std::vector<std::vector<Placed>> ofChar;
  std::vector<size_t> starts;
  for (size_t i = 0; i < cluster.size(); i += CharLength(cluster, i)) {
    ofChar.emplace_back();
    const qsizetype at = from + static_cast<qsizetype>(i);
    line.Of(at, at + static_cast<qsizetype>(CharLength(cluster, i)), ofChar.back());
    starts.push_back(i);
  }
  starts.push_back(cluster.size());
  std::vector<bool> inGroup(drawn.size(), false);
  for (size_t c = 0; c < ofChar.size();) {
    // The characters from c on whose glyphs overlap their neighbour's.
    size_t end = c + 1;
    std::vector<Placed> group = ofChar[c];
    while (end < ofChar.size()) {
      bool shares = false;
      for (const Placed& g : ofChar[end])
        for (const Placed& h : group) shares = shares || SameSlot(g, h);
      if (!shares) break;
      group.insert(group.end(), ofChar[end].begin(), ofChar[end].end());
      ++end;
    }
    // Its glyphs once each, in the order drawn.
    std::vector<Placed> glyphs;
    for (size_t k = 0; k < drawn.size(); ++k) {
      if (inGroup[k]) continue;
      for (const Placed& g : group) {
        if (!SameSlot(g, drawn[k])) continue;
        glyphs.push_back(drawn[k]);
        inGroup[k] = true;
        break;
      }
    }
    Name(glyphs, 0, cluster.substr(starts[c], starts[end] - starts[c]), named);
    c = end;
  }
  for (size_t k = 0; k < drawn.size(); ++k)
    if (!inGroup[k]) named.push_back({drawn[k], {}});
}

// The named glyphs of a line by their glyph and place, and by their glyph alone, each in the
// order named, so that a glyph drawn finds its name without going through the line's others.
class NamedIndex {
 public:
  explicit NamedIndex(const std::vector<Named>& named) : m_named(named) {
    for (size_t k = 0; k < named.size(); ++k) {
      const Placed& p = named[k].slot;
      if (!m_faces.contains(p.font)) m_faces.insert(p.font, static_cast<uint32_t>(m_faces.size()));
      const uint32_t face = m_faces.value(p.font);
      m_atSlot[KeyOf(face, p, true)].at.push_back(k);
      m_ofGlyph[KeyOf(face, p, false)].at.push_back(k);
    }
  }
  // The first named glyph not taken that is p at its place, else p anywhere; past the end for none.
  size_t Find(const Placed& p) {
    const auto face = m_faces.constFind(p.font);
    if (face == m_faces.constEnd()) return m_named.size();
    if (auto it = m_atSlot.find(KeyOf(face.value(), p, true)); it != m_atSlot.end()) {
      const size_t k = it->second.Front(m_named);
      if (k < m_named.size() && SameSlot(m_named[k].slot, p)) return k;
    }
    auto it = m_ofGlyph.find(KeyOf(face.value(), p, false));
    return it == m_ofGlyph.end() ? m_named.size() : it->second.Front(m_named);
  }

 private:
  // Indexes in the order named; those taken are passed over once.
  struct Queue {
    std::vector<size_t> at;
    size_t next = 0;
    size_t Front(const std::vector<Named>& named) {
      while (next < at.size() && named[at[next]].taken) ++next;
      return next < at.size() ? at[next] : named.size();
    }
  };
  struct Key {
    uint32_t face, glyph;
    qint64 x, y;  // in 64ths: the layout places glyphs in fixed point of that step
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const { return qHashMulti(0, k.face, k.glyph, k.x, k.y); }
  };
  static Key KeyOf(uint32_t face, const Placed& p, bool placed) {
    return placed ? Key{face, p.glyph, qRound64(p.at.x() * 64), qRound64(p.at.y() * 64)} : Key{face, p.glyph, 0, 0};
  }
  const std::vector<Named>& m_named;
  QHash<QRawFont, uint32_t> m_faces;
  std::unordered_map<Key, Queue, KeyHash> m_atSlot, m_ofGlyph;
};

// The writer draws the line's items in visual order: each glyph takes the name of the same glyph
// at the same place, else of the same glyph, that no glyph drawn before took, the one after the
// last taken first. A cluster drawn out of order is read as a whole only where its glyphs are
// drawn one after the other, in its order, in one face.
void NameDrawn(const LineGlyphs& line, std::vector<Named>& named, std::vector<FaceRun>& out) {
  NamedIndex index(named);
  size_t next = 0;
  std::vector<size_t> took;                            // the name each glyph drawn took
  std::vector<std::pair<size_t, size_t>> placed;       // its run in out and its place in the run
  for (const Placed& p : line.Drawn()) {
    size_t found = named.size();
    if (next < named.size() && !named[next].taken && SameSlot(named[next].slot, p)) found = next;
    if (found == named.size()) found = index.Find(p);
    std::u16string name;
    if (found < named.size()) {
      named[found].taken = true;
      name = std::move(named[found].text);
      next = found + 1;
    }
    if (out.empty() || !(out.back().font == p.font)) out.push_back({p.font, {}});
    out.back().glyphs.push_back({p.glyph, std::move(name)});
    took.push_back(found);
    placed.emplace_back(out.size() - 1, out.back().glyphs.size() - 1);
  }
  for (size_t d = 0; d < took.size(); ++d) {
    const size_t k = took[d];
    if (k == named.size() || named[k].clusterGlyphs == 0) continue;
    const size_t n = named[k].clusterGlyphs;
    bool together = d + n <= took.size();
    for (size_t i = 1; together && i < n; ++i) together = took[d + i] == k + i && placed[d + i].first == placed[d].first;
    if (!together) continue;
    GlyphText& g = out[placed[d].first].glyphs[placed[d].second];
    g.cluster = named[k].cluster;
    g.clusterGlyphs = static_cast<uint32_t>(n);
  }
}

// The glyphs of a line whose glyphs do not each stand for one character, named cluster by
// cluster, then put in the order drawn.
void ReadClusters(const QTextLayout& layout, int lineIndex, const QString& q, std::u16string_view text,
                  std::vector<FaceRun>& out) {
  const LineGlyphs line(layout, lineIndex);
  const qsizetype lineFrom = layout.lineAt(lineIndex).textStart();
  const qsizetype lineTo = lineFrom + layout.lineAt(lineIndex).textLength();
  QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, q);
  clusters.setPosition(lineFrom);
  std::vector<Named> named;
  std::vector<Placed> drawn, before;  // the glyphs of this cluster and of the last that had any
  qsizetype beforeFrom = 0;
  for (qsizetype from = lineFrom; from < lineTo;) {
    qsizetype to = clusters.toNextBoundary();
    if (to <= from || to > lineTo) to = lineTo;
    const std::u16string_view cluster = text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
    line.Of(from, to, drawn);
    // One glyph drawn for the cluster before and this one (ffi, fl) stands for both; one glyph
    // set at the same place as the last one before (a space after a zero-width selector drawn
    // with the space's glyph) is a glyph of its own: only the count of both tells them apart.
    size_t first = 0;
    if (!drawn.empty() && !before.empty() && SameSlot(before.back(), drawn[0]) &&
        GlyphCount(line, beforeFrom, to) < before.size() + drawn.size()) {
      named.back().text += cluster;
      first = 1;
    }
    bool faces = false;
    for (const Placed& g : drawn) faces = faces || !(g.font == drawn[0].font);
    if (first == 0 && faces) {
      NameAcrossFaces(line, from, cluster, drawn, named);
    } else {
      Name(drawn, first, cluster, named);
    }
    if (!drawn.empty()) {
      before.swap(drawn);
      beforeFrom = from;
    }
    from = to;
  }
  NameDrawn(line, named, out);
}

}  // namespace

bool OneGlyphEach(char16_t u) {
  if (u < 0x20) return false;
  if (u < 0x300) return true;
  if (u >= 0x370 && u < 0x483) return true;
  if (u >= 0x48A && u < 0x530) return true;
  if ((u >= 0x2010 && u < 0x2028) || (u >= 0x2030 && u < 0x205F) || (u >= 0x2070 && u < 0x20D0)) return true;
  if (u >= 0x2100 && u < 0x2C00) return true;
  if (u >= 0x2E80 && u < 0x302A) return true;
  if (u >= 0x3030 && u < 0xD800 && u != 0x3099 && u != 0x309A) return true;
  if (u >= 0xF900 && u < 0xFB00) return true;
  return u >= 0xFF01 && u < 0xFFF0;
}

uint32_t GlyphOf(const QRawFont& font, char32_t c) {
  const QString s = QString::fromUcs4(&c, 1);
  quint32 glyphs[2] = {};
  int n = 2;
  return font.glyphIndexesForChars(s.constData(), static_cast<int>(s.size()), glyphs, &n) && n >= 1 ? glyphs[0] : 0;
}

std::vector<FaceRun> ReadGlyphs(const QTextLayout& layout, std::u16string_view text) {
  std::vector<FaceRun> out;
  if (layout.lineCount() == 1) {
    // The most drawn by far: one face, a glyph for each character.
    const QList<QGlyphRun> runs = layout.lineAt(0).glyphRuns();
    if (runs.size() == 1) {
      const QList<quint32> glyphs = runs[0].glyphIndexes();
      if (SimpleCharacters(text) == glyphs.size()) {
        FaceRun& run = out.emplace_back(FaceRun{runs[0].rawFont(), {}});
        run.glyphs.reserve(static_cast<size_t>(glyphs.size()));
        size_t at = 0;
        for (quint32 glyph : glyphs) {
          const size_t len = CharLength(text, at);
          run.glyphs.push_back({glyph, std::u16string(text.substr(at, len))});
          at += len;
        }
        return out;
      }
    }
  }
  const QString q = layout.text();
  for (int i = 0; i < layout.lineCount(); ++i) ReadClusters(layout, i, q, text, out);
  return out;
}

}  // namespace printtext
