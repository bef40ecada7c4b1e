#include "objects/print_text_layer.h"

#include <QTextLayout>
#include <algorithm>

#include "objects/print_text_glyphs.h"

namespace printtext {
namespace {

constexpr uint32_t kNone = UINT32_MAX;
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
  // The writer keeps one font for each face of a file, whatever the size drawn: a face is known
  // by its name and its header table, which holds the file's checksum and dates.
  const std::string name = PostScriptName(font);
  std::string key = name + '\n' + head.toStdString() + '\n' + (font.familyName() + QLatin1Char('\n') + font.styleName()).toStdString();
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
  return face;
}

uint32_t GlyphRecorder::TextOf(Face& face, std::u16string_view text) {
  auto [it, added] = face.textIndex.try_emplace(std::u16string(text), static_cast<uint32_t>(face.printed.texts.size()));
  if (added) face.printed.texts.emplace_back(text);
  return it->second;
}

GlyphRecorder::Drawing GlyphRecorder::Shape(const QPainter& painter, std::u16string_view text) {
  const std::unique_ptr<QTextLayout> layout =
      plat::LayOutAsDrawn(painter, QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
  Drawing drawing;
  for (const FaceRun& run : ReadGlyphs(*layout, text)) {
    Face* face = FaceOf(run.font);
    if (!face) continue;
    for (const GlyphText& g : run.glyphs) drawing.push_back({face, g.glyph, TextOf(*face, g.text)});
  }
  return drawing;
}

bool GlyphRecorder::OwnGlyphs(FontDrawings& drawings, const QPainter& painter, std::u16string_view text, Drawing& drawing) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), ContextFree)) return false;
  if (!drawings.ownFaceKnown) {
    drawings.ownFaceKnown = true;
    drawings.ownFont = QRawFont::fromFont(painter.font());
    drawings.ownFace = drawings.ownFont.isValid() ? FaceOf(drawings.ownFont) : nullptr;
  }
  if (!drawings.ownFace) return false;
  std::vector<uint32_t> glyphs;
  glyphs.reserve(text.size());
  for (char16_t u : text) {
    const uint32_t glyph = GlyphOf(drawings.ownFont, u);
    if (glyph == 0) return false;  // drawn by another face
    glyphs.push_back(glyph);
  }
  drawing.clear();
  for (size_t i = 0; i < text.size(); ++i) drawing.push_back({drawings.ownFace, glyphs[i], TextOf(*drawings.ownFace, text.substr(i, 1))});
  return true;
}

void GlyphRecorder::Show(const Drawing& drawing) {
  for (const Shown& s : drawing) {
    Face& face = *s.face;
    if (s.glyph >= face.codeOf.size()) face.codeOf.resize(s.glyph + 1, kNone);
    uint32_t& code = face.codeOf[s.glyph];
    if (code == kNone) {
      code = static_cast<uint32_t>(face.printed.glyphs.size());
      face.printed.glyphs.push_back({s.glyph, {}});
    }
    std::vector<pdftext::TextRun>& runs = face.printed.glyphs[code].runs;
    if (!runs.empty() && runs.back().text == s.text) {
      ++runs.back().count;
    } else {
      runs.push_back({s.text, 1});
    }
  }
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
  // The same block makes the same painter font, which draws a text with the same glyphs.
  FontDrawings& drawings = DrawingsOf(font);
  if (auto it = drawings.newer.find(text); it != drawings.newer.end()) return Show(it->second);
  Drawing drawing;
  if (auto old = drawings.older.find(text); old != drawings.older.end()) {
    drawing = std::move(old->second);
    drawings.older.erase(old);
  } else if (!OwnGlyphs(drawings, painter, text, drawing)) {
    drawing = Shape(painter, text);
  }
  Show(drawing);
  if (drawings.newer.size() >= kDrawingsKept) drawings.older = std::exchange(drawings.newer, {});
  drawings.newer.emplace(std::u16string(text), std::move(drawing));
}

std::vector<pdftext::PrintedFace> GlyphRecorder::Take() {
  std::vector<pdftext::PrintedFace> faces;
  for (auto& face : m_faces) faces.push_back(std::move(face->printed));
  m_fonts.clear();
  m_font = nullptr;
  m_faces.clear();
  m_byKey.clear();
  m_byFont.clear();
  return faces;
}

}  // namespace printtext
