#include "objects/print_text_layer.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <map>
#include <unordered_map>

namespace printtext {
namespace {

// One face's glyphs, its texts kept once each.
struct Face {
  pdftext::PrintedFont font;
  std::unordered_map<std::u16string, uint32_t> textIndex;
  QPointF lastPosition;  // of its last glyph, in the text being shaped
  const void* lastText = nullptr;

  uint32_t Text(const std::u16string& text) {
    auto [it, added] = textIndex.emplace(text, static_cast<uint32_t>(font.texts.size()));
    if (added) font.texts.push_back(text);
    return it->second;
  }
};

class Shaper {
 public:
  // Shapes one text as QPainter::drawText does (one line, the painter's font) and adds its
  // glyphs, character cluster by cluster, to their faces.
  void Add(const plat::PrintedText& printed) {
    const QString text = QString::fromStdU16String(printed.text);
    QTextLayout layout(text, printed.font);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype from = 0; from < text.size();) {
      qsizetype to = clusters.toNextBoundary();
      if (to <= from) to = text.size();
      const std::u16string characters(printed.text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
      bool first = true;
      for (const QGlyphRun& run : layout.glyphRuns(static_cast<int>(from), static_cast<int>(to - from))) {
        Face& face = FaceOf(run.rawFont());
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
          // A glyph already added for the cluster before (a ligature drawn for both) gets
          // these characters too.
          if (first && face.lastText == &printed && !face.font.glyphs.empty() &&
              face.font.glyphs.back().glyph == glyphs[i] && face.lastPosition == positions[i]) {
            auto& last = face.font.glyphs.back();
            last.text = face.Text(face.font.texts[last.text] + characters);
          } else {
            face.font.glyphs.push_back({glyphs[i], face.Text(first ? characters : std::u16string())});
          }
          face.lastText = &printed;
          face.lastPosition = positions[i];
          first = false;
        }
      }
      from = to;
    }
  }

  std::vector<pdftext::PrintedFont> Take() {
    std::vector<pdftext::PrintedFont> fonts;
    for (auto& [key, face] : m_faces) fonts.push_back(std::move(face.font));
    return fonts;
  }

 private:
  // Qt's PDF output keeps one font for each face, whatever the size drawn.
  Face& FaceOf(const QRawFont& font) {
    return m_faces[(font.familyName() + QLatin1Char('\n') + font.styleName()).toStdU16String()];
  }

  std::map<std::u16string, Face> m_faces;
};

}  // namespace

std::vector<pdftext::PrintedFont> GlyphsOf(const std::vector<plat::PrintedText>& texts) {
  Shaper shaper;
  for (const plat::PrintedText& text : texts) shaper.Add(text);
  return shaper.Take();
}

}  // namespace printtext
