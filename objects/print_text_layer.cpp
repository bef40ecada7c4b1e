#include "objects/print_text_layer.h"

#include <QGlyphRun>
#include <QTextLayout>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <utility>

#include "objects/print_text_glyphs.h"
#include "platform/ui/qstring_text.h"

namespace printtext {
namespace {

constexpr uint32_t kNone = UINT32_MAX;
// A character's glyph in the own face's table: not asked yet, or drawn only as a shaping finds.
constexpr uint32_t kUnknown = UINT32_MAX;
constexpr uint32_t kShaped = UINT32_MAX - 1;
// How many texts of a font one generation of drawings holds.
constexpr size_t kDrawingsKept = 4096;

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

// Characters a shaper draws with the glyph their face's own map gives them, whatever stands
// beside them: digits, kana, ideographs, fullwidth forms, the ideographic space and full stops.
// No default feature of a face substitutes them in horizontal text, and in the font's own face
// (which draws every character it has) they need no fallback that their neighbours' script
// would choose.
bool ContextFree(char16_t u) {
  return (u >= u'0' && u <= u'9') || (u >= 0x3000 && u <= 0x3002) || (u >= 0x3041 && u <= 0x3096) ||
         (u >= 0x30A1 && u <= 0x30FA) || u == 0x30FC || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF) ||
         (u >= 0xFF01 && u <= 0xFF5E);
}

// Characters read from the map where no lookup of the shaper's plan takes their glyph in: those
// drawn one glyph each, but for the C1 controls, the soft hyphen and the fraction slash (a shaper
// turns the digits around it into a fraction). Their scripts are checked apart.
bool Substitutable(char16_t u) { return OneGlyphEach(u) && !(u >= 0x7F && u < 0xA0) && u != 0xAD && u != 0x2044; }

// Whether a shaper draws the text with no advance: every character of it a default-ignorable
// one (a format mark), which HarfBuzz hides behind a space's glyph that moves the pen by nothing,
// but the Hangul fillers, which it draws as wide as a syllable. An empty text (the second glyph
// of a character drawn with two) is not known to be one.
bool DrawnWithoutAdvance(std::u16string_view text) {
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U16_NEXT(text.data(), i, length, c);
    if (!u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0)
      return false;
  }
  return !text.empty();
}

}  // namespace

GlyphRecorder::Face* GlyphRecorder::FaceOf(const QRawFont& font) {
  if (auto known = m_byFont.constFind(font); known != m_byFont.constEnd()) return known.value();
  // The writer embeds a face it has a file of, which has font tables; the box that stands in
  // where no face has a character has neither, nor a family name, and is drawn as outlines.
  const QByteArray head = font.fontTable("head");
  if (head.isEmpty()) {
    m_byFont.insert(font, nullptr);
    return nullptr;
  }
  // The writer keeps one font for each face of a file, whatever the size drawn or the bold it
  // makes up: a face is known by its name and its header table, which holds the file's checksum
  // and dates. Not by its family: a family with a name in the locale's language is listed under
  // it where a cell names it, and under its English name where Qt falls back to it.
  const std::string name = PostScriptName(font);
  Face*& face = m_byKey[name + '\n' + head.toStdString()];
  if (!face) {
    m_faces.push_back(std::make_unique<Face>());
    face = m_faces.back().get();
    face->printed.name = name;
    face->printed.glyphs.push_back({0, {}});  // the writer's code 0
    face->codeOf.assign(1, 0);
    face->printed.glyphOf = [font](char32_t c) { return GlyphOf(font, c); };
  }
  m_byFont.insert(font, face);
  return face;
}

uint32_t GlyphRecorder::TextOf(Face& face, std::u16string_view text) {
  auto [it, added] = face.textIndex.try_emplace(std::u16string(text), static_cast<uint32_t>(face.printed.texts.size()));
  if (added) {
    face.printed.texts.emplace_back(text);
    face.printed.unadvancing.push_back(DrawnWithoutAdvance(text));
  }
  return it->second;
}

GlyphRecorder::Drawing GlyphRecorder::Shape(const QPainter& painter, std::u16string_view text) {
  // A painter's drawText draws no soft hyphen, but a layout shows one that ends its line as the
  // hyphen a break there would print ("x\u00AD" gives two glyphs, the writer draws one): laid
  // out without it, the text gives the glyphs drawn.
  while (!text.empty() && text.back() == 0xAD) text.remove_suffix(1);
  if (text.empty()) return {};
  const std::unique_ptr<QTextLayout> layout = plat::LayOutAsDrawn(painter, plat::ToQString(text));
  Drawing drawing;
  for (const FaceRun& run : ReadGlyphs(*layout, text)) {
    Face* face = FaceOf(run.font);
    if (!face) continue;
    for (const GlyphText& g : run.glyphs)
      drawing.push_back({face, g.glyph, TextOf(*face, g.text), g.clusterGlyphs ? TextOf(*face, g.cluster) : 0, g.clusterGlyphs});
  }
  return drawing;
}

const GlyphRecorder::OwnChar& GlyphRecorder::OwnCharOf(FontDrawings& drawings, char16_t u) {
  std::unique_ptr<OwnChar[]>& page = drawings.own.pages[u >> 8];
  if (!page) {
    page = std::make_unique<OwnChar[]>(256);
    for (size_t i = 0; i < 256; ++i) page[i].glyph = kUnknown;
  }
  OwnChar& own = page[u & 0xFF];
  if (own.glyph != kUnknown) return own;
  own.glyph = kShaped;
  const bool contextFree = ContextFree(u);
  if (!contextFree && !(drawings.drawsScripts && Substitutable(u))) return own;
  const QChar::Script script = QChar::script(char32_t(u));
  if (script != QChar::Script_Common &&
      !(drawings.drawsScripts && (script == QChar::Script_Latin || script == QChar::Script_Han ||
                                  script == QChar::Script_Hiragana || script == QChar::Script_Katakana)))
    return own;
  // Drawn by another face where its own has no glyph.
  const uint32_t glyph = GlyphOf(drawings.ownFont, u);
  if (glyph == 0) return own;
  // Digits, kana and ideographs join no other character of a text read from the map in a
  // ligature: only a lookup that replaces one alone (a language's forms) changes them.
  const FaceSubstitutions& substitutions = *drawings.substitutions;
  if (contextFree ? substitutions.SubstitutesAlone(glyph) : substitutions.Touches(glyph, false)) return own;
  own = {glyph, TextOf(*drawings.ownFace, std::u16string_view(&u, 1)), script == QChar::Script_Latin,
         substitutions.Touches(glyph, true)};
  return own;
}

void GlyphRecorder::KnowOwnFace(FontDrawings& drawings, const QPainter& painter) {
  drawings.checked = true;
  drawings.ownFont = QRawFont::fromFont(painter.font());
  drawings.ownFace = drawings.ownFont.isValid() ? FaceOf(drawings.ownFont) : nullptr;
  // A face shaped by tables of its own other than the substitution table (AAT's morx) may
  // substitute anything.
  if (!drawings.ownFace || !drawings.ownFont.fontTable("morx").isEmpty()) {
    drawings.ownFace = nullptr;
    return;
  }
  drawings.substitutions = std::make_unique<FaceSubstitutions>(drawings.ownFont);
  if (!drawings.substitutions->Known()) {
    drawings.ownFace = nullptr;
    return;
  }
  // Qt chooses the face of each script of a text apart, by the script and the locale's language
  // (under Korean a generic family draws kana with a Japanese face and ideographs with a Korean
  // one), where the font's family lacks it or not: the face that draws each is read from a sample
  // laid out as the painter draws it. Digits and fullwidth forms are drawn with the face of the
  // script beside them, so no text is read from the map unless the font's own face draws them alone.
  const auto drawnBy = [&](std::u16string_view sample) {
    const std::unique_ptr<QTextLayout> layout =
        plat::LayOutAsDrawn(painter, plat::ToQString(sample));
    const QList<QGlyphRun> runs = layout->lineCount() == 1 ? layout->lineAt(0).glyphRuns() : QList<QGlyphRun>();
    return runs.size() == 1 ? FaceOf(runs[0].rawFont()) : nullptr;
  };
  if (drawnBy(u"0") != drawings.ownFace) {
    drawings.ownFace = nullptr;
    return;
  }
  drawings.drawsScripts = true;
  for (std::u16string_view sample : {u"a", u"\u4E00", u"\u3042", u"\u30A2"})
    drawings.drawsScripts = drawings.drawsScripts && drawnBy(sample) == drawings.ownFace;
}

bool GlyphRecorder::ShowOwnGlyphs(FontDrawings& drawings, const QPainter& painter, std::u16string_view text) {
  if (text.empty()) return false;
  if (!drawings.checked) KnowOwnFace(drawings, painter);
  if (!drawings.ownFace) return false;
  const bool rightToLeft = painter.layoutDirection() == Qt::RightToLeft;
  bool latin = false;
  for (char16_t u : text) {
    const OwnChar& own = OwnCharOf(drawings, u);
    // A right-to-left line would mirror or reorder punctuation and symbols.
    if (own.glyph == kShaped || (rightToLeft && !ContextFree(u))) return false;
    latin = latin || own.latin;
  }
  if (latin)
    for (char16_t u : text)
      if (drawings.own.pages[u >> 8][u & 0xFF].latinSubstitutes) return false;
  for (char16_t u : text) {
    const OwnChar& own = drawings.own.pages[u >> 8][u & 0xFF];
    ShowGlyph({drawings.ownFace, own.glyph, own.text});
  }
  return true;
}

void GlyphRecorder::ShowGlyph(const Shown& shown) {
  Face& face = *shown.face;
  const uint32_t glyph = shown.glyph;
  if (glyph >= face.codeOf.size()) face.codeOf.resize(glyph + 1, kNone);
  uint32_t& code = face.codeOf[glyph];
  if (code == kNone) {
    code = static_cast<uint32_t>(face.printed.glyphs.size());
    face.printed.glyphs.push_back({glyph, {}, m_drawings});
  }
  std::vector<pdftext::TextRun>& runs = face.printed.glyphs[code].runs;
  if (!runs.empty() && runs.back().text == shown.text && runs.back().cluster == shown.cluster &&
      runs.back().clusterGlyphs == shown.clusterGlyphs) {
    ++runs.back().count;
  } else {
    runs.push_back({shown.text, 1, shown.cluster, shown.clusterGlyphs});
  }
}

void GlyphRecorder::Show(const Drawing& drawing) {
  for (const Shown& s : drawing) ShowGlyph(s);
}

GlyphRecorder::FontDrawings& GlyphRecorder::DrawingsOf(const plat::LogFontW& font) {
  if (m_font && m_font->font.SameAs(font)) return *m_font;
  for (auto& known : m_fonts)
    if (known->font.SameAs(font)) return *(m_font = known.get());
  m_fonts.push_back(std::make_unique<FontDrawings>());
  m_font = m_fonts.back().get();
  m_font->font = font;
  return *m_font;
}

void GlyphRecorder::OnDrawn(const plat::LogFontW& font, const QPainter& painter, std::u16string_view text) {
  ++m_drawings;
  // The same block makes the same painter font, which draws a text with the same glyphs.
  FontDrawings& drawings = DrawingsOf(font);
  if (m_readOwnGlyphs && ShowOwnGlyphs(drawings, painter, text)) return;
  if (auto it = drawings.newer.find(text); it != drawings.newer.end()) return Show(it->second);
  Drawing drawing;
  if (auto old = drawings.older.find(text); old != drawings.older.end()) {
    drawing = std::move(old->second);
    drawings.older.erase(old);
  } else {
    drawing = Shape(painter, text);
    ++m_shapings;
  }
  Show(drawing);
  if (drawings.newer.size() >= kDrawingsKept) {
    drawings.older = std::exchange(drawings.newer, {});
    drawings.newer.reserve(kDrawingsKept);
  }
  drawings.newer.emplace(std::u16string(text), std::move(drawing));
}

std::vector<pdftext::PrintedFace> GlyphRecorder::Take() {
  std::vector<pdftext::PrintedFace> faces;
  for (auto& face : m_faces) faces.push_back(std::move(face->printed));
  m_fonts.clear();
  m_font = nullptr;
  m_faces.clear();
  m_drawings = 0;
  m_byKey.clear();
  m_byFont.clear();
  return faces;
}

}  // namespace printtext
