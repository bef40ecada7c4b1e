#include "objects/print_text_layer.h"

#include <QGlyphRun>
#include <QTextBoundaryFinder>
#include <QTextLayout>

namespace printtext {
namespace {

constexpr uint32_t kNone = UINT32_MAX;

uint16_t Be16(const QByteArray& b, qsizetype at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) << 8 | static_cast<uint8_t>(b[at + 1]));
}

// The face's PostScript name from its naming table (name 6), which the PDF writer names its font
// after: in UTF-16 for the Windows platform, else in the Macintosh one's single bytes.
std::string PostScriptName(const QRawFont& font) {
  const QByteArray table = font.fontTable("name");
  if (table.size() < 6) return {};
  const qsizetype count = Be16(table, 2), strings = Be16(table, 4);
  std::string mac;
  for (qsizetype i = 0; i < count && 6 + (i + 1) * 12 <= table.size(); ++i) {
    const qsizetype rec = 6 + i * 12;
    const uint16_t platform = Be16(table, rec), nameId = Be16(table, rec + 6);
    const qsizetype length = Be16(table, rec + 8), offset = strings + Be16(table, rec + 10);
    if (nameId != 6 || offset + length > table.size()) continue;
    if (platform == 3) {
      std::string name;
      for (qsizetype j = 0; j + 1 < length; j += 2) name += static_cast<char>(Be16(table, offset + j) & 0x7F);
      return name;
    }
    if (platform == 1 && mac.empty()) mac = table.mid(offset, length).toStdString();
  }
  return mac;
}

// Characters whose glyphs a shaper draws one for each, in order, in every face: the common
// scripts of a table (Latin, Greek, Cyrillic, the Japanese scripts and ideographs, symbols and
// full- and halfwidth forms), without combining marks, joiners or scripts that reorder.
bool OneGlyphEach(char16_t u) {
  if (u < 0x20) return false;
  if (u < 0x300) return true;
  if (u >= 0x370 && u < 0x483) return true;
  if (u >= 0x48A && u < 0x530) return true;
  if ((u >= 0x2010 && u < 0x2028) || (u >= 0x2030 && u < 0x205F) || (u >= 0x2070 && u < 0x20D0)) return true;
  if (u >= 0x2100 && u < 0x2C00) return true;
  if (u >= 0x2E80 && u < 0x302A) return true;
  if (u >= 0x3030 && u < 0xD800 && u != 0x3099 && u != 0x309A) return true;
  if (u >= 0xDC00 && u < 0xE000) return true;  // with its lead, checked below
  if (u >= 0xF900 && u < 0xFB00) return true;
  return u >= 0xFF01 && u < 0xFFF0;
}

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
    if (len == 2 ? !IdeographicLead(text[i]) : !OneGlyphEach(text[i]) || (text[i] >= 0xDC00 && text[i] < 0xE000)) return -1;
    i += len;
  }
  return n;
}

char32_t CodePoint(std::u16string_view text, size_t i, size_t len) {
  return len == 2 ? 0x10000 + ((char32_t(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00) : text[i];
}

uint32_t GlyphOf(const QRawFont& font, char32_t c) {
  const QString s = QString::fromUcs4(&c, 1);
  quint32 glyphs[2] = {};
  int n = 2;
  return font.glyphIndexesForChars(s.constData(), static_cast<int>(s.size()), glyphs, &n) && n >= 1 ? glyphs[0] : 0;
}

}  // namespace

GlyphRecorder::Face& GlyphRecorder::FaceOf(const QRawFont& font) {
  if (Face* known = m_byFont.value(font)) return *known;
  // The writer keeps one font for each face of a file, whatever the size drawn: a face is known
  // by its name and its header table, which holds the file's checksum and dates.
  const std::string name = PostScriptName(font);
  std::string key = name + '\n' + font.fontTable("head").toStdString() + '\n' +
                    (font.familyName() + QLatin1Char('\n') + font.styleName()).toStdString();
  Face*& face = m_byKey[key];
  if (!face) {
    m_faces.push_back(std::make_unique<Face>());
    face = m_faces.back().get();
    face->printed.name = name;
    face->printed.glyphs.push_back({0, {}});  // the writer's code 0
    face->codeOf.assign(1, 0);
    face->printed.glyphOf = [font](char32_t c) { return GlyphOf(font, c); };
  }
  m_byFont.insert(font, face);
  return *face;
}

void GlyphRecorder::Add(Face& face, uint32_t glyph, std::u16string_view text) {
  if (glyph >= face.codeOf.size()) face.codeOf.resize(glyph + 1, kNone);
  uint32_t& code = face.codeOf[glyph];
  if (code == kNone) {
    code = static_cast<uint32_t>(face.printed.glyphs.size());
    face.printed.glyphs.push_back({glyph, {}});
  }
  std::vector<pdftext::TextRun>& runs = face.printed.glyphs[code].runs;
  if (!runs.empty() && face.printed.texts[runs.back().text] == text) {
    ++runs.back().count;
    return;
  }
  auto [it, added] = face.textIndex.try_emplace(std::u16string(text), static_cast<uint32_t>(face.printed.texts.size()));
  if (added) face.printed.texts.emplace_back(text);
  runs.push_back({it->second, 1});
}

void GlyphRecorder::Extend(Face& face, uint32_t glyph, std::u16string_view text) {
  std::vector<pdftext::TextRun>& runs = face.printed.glyphs[face.codeOf[glyph]].runs;
  std::u16string whole = face.printed.texts[runs.back().text] + std::u16string(text);
  if (--runs.back().count == 0) runs.pop_back();
  Add(face, glyph, whole);
}

void GlyphRecorder::OnDrawn(const QTextLayout& layout, std::u16string_view text) {
  const QList<QGlyphRun> runs = layout.glyphRuns();
  if (runs.size() == 1) {
    const QList<quint32> glyphs = runs[0].glyphIndexes();
    if (SimpleCharacters(text) == glyphs.size()) {
      Face& face = FaceOf(runs[0].rawFont());
      size_t at = 0;
      for (quint32 glyph : glyphs) {
        const size_t len = CharLength(text, at);
        Add(face, glyph, text.substr(at, len));
        at += len;
      }
      m_last = {};
      return;
    }
  }
  if (!runs.isEmpty()) AddClusters(layout, text);
}

void GlyphRecorder::AddClusters(const QTextLayout& layout, std::u16string_view text) {
  struct Drawn {
    Face* face;
    uint32_t glyph;
    QPointF position;
  };
  m_last = {};
  const QString q = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, q);
  std::vector<Drawn> drawn;
  for (qsizetype from = 0; from < q.size();) {
    qsizetype to = clusters.toNextBoundary();
    if (to <= from) to = q.size();
    const std::u16string_view cluster = text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
    drawn.clear();
    for (const QGlyphRun& run : layout.glyphRuns(static_cast<int>(from), static_cast<int>(to - from))) {
      Face& face = FaceOf(run.rawFont());
      const QList<quint32> glyphs = run.glyphIndexes();
      const QList<QPointF> positions = run.positions();
      for (qsizetype i = 0; i < glyphs.size(); ++i) drawn.push_back({&face, glyphs[i], positions[i]});
    }
    from = to;
    // A ligature drawn for the cluster before and this one (ffi, fl) is one glyph: it stands
    // for both.
    size_t first = 0;
    if (!drawn.empty() && m_last.face == drawn[0].face && m_last.glyph == drawn[0].glyph &&
        m_last.position == drawn[0].position) {
      Extend(*drawn[0].face, drawn[0].glyph, cluster);
      first = 1;
    }
    std::vector<std::pair<size_t, size_t>> chars;  // start and length of each character
    for (size_t i = 0; i < cluster.size(); i += CharLength(cluster, i)) chars.emplace_back(i, CharLength(cluster, i));
    // Glyphs that stand one for one for the characters, each its own character's glyph or each
    // set after the one before (a halfwidth voiced mark), are named each after its character;
    // else the cluster's characters go to its first glyph (a ligature, a mark drawn into its base).
    bool oneForOne = first == 0 && drawn.size() == chars.size();
    bool ownGlyphs = oneForOne, advancing = oneForOne;
    for (size_t k = 0; oneForOne && k < drawn.size(); ++k) {
      const Drawn& d = drawn[k];
      if (d.face->printed.glyphOf(CodePoint(cluster, chars[k].first, chars[k].second)) != d.glyph) ownGlyphs = false;
      if (k > 0 && d.position.x() <= drawn[k - 1].position.x()) advancing = false;
    }
    for (size_t k = first; k < drawn.size(); ++k) {
      std::u16string_view own;
      if (ownGlyphs || advancing) {
        own = cluster.substr(chars[k].first, chars[k].second);
      } else if (k == first && first == 0) {
        own = cluster;
      }
      Add(*drawn[k].face, drawn[k].glyph, own);
    }
    if (!drawn.empty()) m_last = {drawn.back().face, drawn.back().glyph, drawn.back().position};
  }
}

std::vector<pdftext::PrintedFace> GlyphRecorder::Take() {
  std::vector<pdftext::PrintedFace> faces;
  for (auto& face : m_faces) faces.push_back(std::move(face->printed));
  m_faces.clear();
  m_byKey.clear();
  m_byFont.clear();
  m_last = {};
  return faces;
}

}  // namespace printtext
