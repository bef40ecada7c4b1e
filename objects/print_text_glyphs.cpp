#include "objects/print_text_glyphs.h"

#include <QGlyphRun>
#include <QTextBoundaryFinder>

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

// A glyph where the line draws it.
struct Placed {
  QRawFont font;
  uint32_t glyph = 0;
  QPointF at;
};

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

size_t GlyphCount(const QTextLine& line, qsizetype from, qsizetype to) {
  size_t n = 0;
  for (const QGlyphRun& run : line.glyphRuns(static_cast<int>(from), static_cast<int>(to - from)))
    n += static_cast<size_t>(run.glyphIndexes().size());
  return n;
}

// A glyph of a cluster and the characters it is named after.
struct Named {
  Placed slot;
  std::u16string text;
  bool taken = false;
};

// Names the glyphs drawn for the characters, from glyph `first` on. Glyphs that stand one for
// one for the characters, each its own character's glyph or each set after the one before (a
// halfwidth voiced mark), are named each after its character; else the characters go to the
// first glyph (a ligature, a mark drawn into its base) and the others stand for nothing.
void Name(const std::vector<Placed>& glyphs, size_t first, std::u16string_view chars, std::vector<Named>& named) {
  std::vector<std::pair<size_t, size_t>> each;  // start and length of each character
  for (size_t i = 0; i < chars.size(); i += CharLength(chars, i)) each.emplace_back(i, CharLength(chars, i));
  const bool oneForOne = first == 0 && glyphs.size() == each.size();
  bool ownGlyphs = oneForOne, advancing = oneForOne;
  for (size_t k = 0; oneForOne && k < glyphs.size(); ++k) {
    if (GlyphOf(glyphs[k].font, CodePoint(chars, each[k].first, each[k].second)) != glyphs[k].glyph) ownGlyphs = false;
    if (k > 0 && glyphs[k].at.x() <= glyphs[k - 1].at.x()) advancing = false;
  }
  for (size_t k = first; k < glyphs.size(); ++k) {
    std::u16string_view own;
    if (ownGlyphs || advancing) {
      own = chars.substr(each[k].first, each[k].second);
    } else if (k == 0) {
      own = chars;
    }
    named.push_back({glyphs[k], std::u16string(own)});
  }
}

// Names the glyphs of a cluster drawn from several faces (an ideograph of a fallback face, its
// variation selector drawn with an empty glyph of the sheet's face): each run of characters that
// share no glyph with the next is named on its own, so that no glyph is named after a character
// another face drew.
void NameAcrossFaces(const QTextLine& line, qsizetype from, std::u16string_view cluster, const std::vector<Placed>& drawn,
                     std::vector<Named>& named) {
  std::vector<std::vector<Placed>> ofChar;
  std::vector<size_t> starts;
  for (size_t i = 0; i < cluster.size(); i += CharLength(cluster, i)) {
    ofChar.emplace_back();
    Flatten(line.glyphRuns(static_cast<int>(from + static_cast<qsizetype>(i)), static_cast<int>(CharLength(cluster, i))),
            ofChar.back());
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

// The glyphs of a line whose glyphs do not each stand for one character, named cluster by
// cluster, then put in the order drawn.
void ReadClusters(const QTextLine& line, const QString& q, std::u16string_view text, std::vector<FaceRun>& out) {
  const qsizetype lineFrom = line.textStart(), lineTo = lineFrom + line.textLength();
  QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, q);
  clusters.setPosition(lineFrom);
  std::vector<Named> named;
  std::vector<Placed> drawn, before;  // the glyphs of this cluster and of the last that had any
  qsizetype beforeFrom = 0;
  for (qsizetype from = lineFrom; from < lineTo;) {
    qsizetype to = clusters.toNextBoundary();
    if (to <= from || to > lineTo) to = lineTo;
    const std::u16string_view cluster = text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
    Flatten(line.glyphRuns(static_cast<int>(from), static_cast<int>(to - from)), drawn);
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
  // The writer draws the line's items in visual order: each glyph takes the name of the same
  // glyph at the same place, else of the same glyph, that no glyph drawn before took.
  std::vector<Placed> drawnLine;
  Flatten(line.glyphRuns(), drawnLine);
  size_t next = 0;
  for (const Placed& p : drawnLine) {
    size_t found = named.size();
    if (next < named.size() && !named[next].taken && SameSlot(named[next].slot, p)) found = next;
    for (size_t k = 0; found == named.size() && k < named.size(); ++k)
      if (!named[k].taken && SameSlot(named[k].slot, p)) found = k;
    for (size_t k = 0; found == named.size() && k < named.size(); ++k)
      if (!named[k].taken && named[k].slot.glyph == p.glyph && named[k].slot.font == p.font) found = k;
    std::u16string name;
    if (found < named.size()) {
      named[found].taken = true;
      name = std::move(named[found].text);
      next = found + 1;
    }
    if (out.empty() || !(out.back().font == p.font)) out.push_back({p.font, {}});
    out.back().glyphs.push_back({p.glyph, std::move(name)});
  }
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
  for (int i = 0; i < layout.lineCount(); ++i) ReadClusters(layout.lineAt(i), q, text, out);
  return out;
}

}  // namespace printtext
