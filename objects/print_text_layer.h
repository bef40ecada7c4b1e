// The glyphs a printer canvas drew, face by face, and the characters each was drawn for, taken
// from the shaping that drew them: what a printed document's text layer needs to name every
// glyph after its characters, and no more (a face's glyphs in the order first drawn, and each
// glyph's texts counted run by run).
#pragma once
#include <QHash>
#include <QRawFont>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "objects/core/pdf_text_layer.h"
#include "platform/ui/canvas.h"

namespace printtext {

class GlyphRecorder : public plat::PrintedTextSink {
 public:
  void OnDrawn(const QTextLayout& layout, std::u16string_view text) override;
  // The faces drawn so far, handed over.
  std::vector<pdftext::PrintedFace> Take();

 private:
  struct Face {
    pdftext::PrintedFace printed;
    std::vector<uint32_t> codeOf;  // by glyph index: its place in printed.glyphs, or kNone
    std::unordered_map<std::u16string, uint32_t> textIndex;
  };
  // The last glyph added to a face: a ligature met again from the next character is that glyph.
  struct Last {
    const Face* face = nullptr;
    uint32_t glyph = 0;
    QPointF position;
  };

  Face& FaceOf(const QRawFont& font);
  void Add(Face& face, uint32_t glyph, std::u16string_view text);
  // Gives the face's last glyph drawn the characters too.
  void Extend(Face& face, uint32_t glyph, std::u16string_view text);
  // A text whose glyphs do not each stand for one character, cluster by cluster.
  void AddClusters(const QTextLayout& layout, std::u16string_view text);

  std::vector<std::unique_ptr<Face>> m_faces;
  std::unordered_map<std::string, Face*> m_byKey;
  QHash<QRawFont, Face*> m_byFont;
  Last m_last;
};

}  // namespace printtext
