// The glyphs a printer canvas drew, face by face, and the characters each was drawn for, taken
// from a shaping of each text in the painter's font: what a printed document's text layer needs
// to name every glyph after its characters, and no more (a face's glyphs in the order first
// drawn, and each glyph's texts counted run by run).
#pragma once
#include <QHash>
#include <QRawFont>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "objects/core/pdf_text_layer.h"
#include "objects/print_face_substitutions.h"
#include "platform/ui/canvas.h"

namespace printtext {

class GlyphRecorder : public plat::PrintedTextSink {
 public:
  // readOwnGlyphs false shapes every text, the way the map is checked against.
  explicit GlyphRecorder(bool readOwnGlyphs = true) : m_readOwnGlyphs(readOwnGlyphs) {}
  void OnDrawn(const plat::LogFontW& font, const QPainter& painter, std::u16string_view text) override;
  // The faces drawn so far, handed over.
  std::vector<pdftext::PrintedFace> Take();
  // How many texts were shaped to find their glyphs so far.
  size_t Shapings() const { return m_shapings; }

 private:
  struct Face {
    pdftext::PrintedFace printed;
    std::vector<uint32_t> codeOf;  // by glyph index: its place in printed.glyphs, or kNone
    std::unordered_map<std::u16string, uint32_t> textIndex;
  };
  // A glyph drawn: its face, the glyph and its text among the face's texts, and the cluster drawn
  // out of order it begins (see pdftext::TextRun).
  struct Shown {
    Face* face;
    uint32_t glyph;
    uint32_t text;
    uint32_t cluster = 0;
    uint32_t clusterGlyphs = 0;
  };
  using Drawing = std::vector<Shown>;
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>()(s); }
  };
  using Drawings = std::unordered_map<std::u16string, Drawing, TextHash, std::equal_to<>>;
  // What the font's own face draws a character with, where that needs no shaping: its glyph and
  // its text among the face's texts; kUnknown until asked, kShaped where it needs a shaping.
  struct OwnChar {
    uint32_t glyph = 0;
    uint32_t text = 0;
    bool latin = false;            // of the Latin script: its text is shaped as Latin
    bool latinSubstitutes = false;  // its glyph may be substituted in a Latin text
  };
  // The characters of the basic plane, in pages of 256 made when first met.
  struct OwnChars {
    std::unique_ptr<OwnChar[]> pages[256];
  };
  // The drawings of the texts drawn in one font lately: a sheet repeats its texts ("済", dates,
  // codes), which are then shown again without a shaping. Two generations, the older dropped
  // when the newer is full, keep the texts met often and let those met once go.
  struct FontDrawings {
    plat::LogFontW font;
    Drawings newer, older;
    QRawFont ownFont;         // the face the font names itself, which draws every character it has
    Face* ownFace = nullptr;  // its face, null when the writer would not embed it
    // A character of a script is read from the map only where the face draws that script itself
    // (Latin, Japanese, Chinese), and each only where the shaper's plan for its text substitutes
    // no glyph of it: a text of the Latin script is shaped with more lookups than one without.
    bool checked = false;
    bool drawsScripts = false;
    std::unique_ptr<FaceSubstitutions> substitutions;
    OwnChars own;
  };

  // The face of a font the writer embeds; null for one it draws as outlines (the boxes where no
  // face has a character).
  Face* FaceOf(const QRawFont& font);
  uint32_t TextOf(Face& face, std::u16string_view text);
  Drawing Shape(const QPainter& painter, std::u16string_view text);
  // Shows a text whose characters are each drawn with its own glyph of the font's own face, read
  // from that face's map without a shaping; false (nothing shown) when the text is not such a text.
  bool ShowOwnGlyphs(FontDrawings& drawings, const QPainter& painter, std::u16string_view text);
  // The character's entry in the font's table, found when first asked.
  const OwnChar& OwnCharOf(FontDrawings& drawings, char16_t u);
  // Finds the font's own face and what it draws unshaped, once.
  void KnowOwnFace(FontDrawings& drawings, const QPainter& painter);
  FontDrawings& DrawingsOf(const plat::LogFontW& font);
  void Show(const Drawing& drawing);
  void ShowGlyph(const Shown& shown);

  std::vector<std::unique_ptr<Face>> m_faces;
  std::unordered_map<std::string, Face*> m_byKey;
  QHash<QRawFont, Face*> m_byFont;
  std::vector<std::unique_ptr<FontDrawings>> m_fonts;
  FontDrawings* m_font = nullptr;  // the one drawn with last
  bool m_readOwnGlyphs = true;
  size_t m_shapings = 0;
  uint32_t m_drawings = 0;  // the texts drawn so far
};

}  // namespace printtext
