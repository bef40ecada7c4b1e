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
#include "platform/ui/canvas.h"

namespace printtext {

class GlyphRecorder : public plat::PrintedTextSink {
 public:
  void OnDrawn(const plat::LogFontW& font, const QPainter& painter, std::u16string_view text) override;
  // The faces drawn so far, handed over.
  std::vector<pdftext::PrintedFace> Take();

 private:
  struct Face {
    pdftext::PrintedFace printed;
    std::vector<uint32_t> codeOf;  // by glyph index: its place in printed.glyphs, or kNone
    std::unordered_map<std::u16string, uint32_t> textIndex;
  };
  // A glyph drawn: its face, the glyph and its text among the face's texts.
  struct Shown {
    Face* face;
    uint32_t glyph;
    uint32_t text;
  };
  using Drawing = std::vector<Shown>;
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>()(s); }
  };
  using Drawings = std::unordered_map<std::u16string, Drawing, TextHash, std::equal_to<>>;
  // The drawings of the texts drawn in one font lately: a sheet repeats its texts ("済", dates,
  // codes), which are then shown again without a shaping. Two generations, the older dropped
  // when the newer is full, keep the texts met often and let those met once go.
  struct FontDrawings {
    plat::LogFontW font;
    Drawings newer, older;
    bool ownFaceKnown = false;
    QRawFont ownFont;         // the face the font names itself, which draws every character it has
    Face* ownFace = nullptr;  // its face, null when the writer would not embed it
  };

  // The face of a font the writer embeds; null for one it draws as outlines (the boxes where no
  // face has a character).
  Face* FaceOf(const QRawFont& font);
  uint32_t TextOf(Face& face, std::u16string_view text);
  Drawing Shape(const QPainter& painter, std::u16string_view text);
  // The drawing of a text whose characters are each drawn with its own glyph of the font's own
  // face, read from that face's map without a shaping; false when the text is not such a text.
  bool OwnGlyphs(FontDrawings& drawings, const QPainter& painter, std::u16string_view text, Drawing& drawing);
  FontDrawings& DrawingsOf(const plat::LogFontW& font);
  static void Show(const Drawing& drawing);

  std::vector<std::unique_ptr<Face>> m_faces;
  std::unordered_map<std::string, Face*> m_byKey;
  QHash<QRawFont, Face*> m_byFont;
  std::vector<std::unique_ptr<FontDrawings>> m_fonts;
  FontDrawings* m_font = nullptr;  // the one drawn with last
};

}  // namespace printtext
