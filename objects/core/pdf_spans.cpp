#include "objects/core/pdf_spans.h"

#include "objects/core/qpdf_compat.h"  // before the library's headers

#include <qpdf/QPDFObjectHandle.hh>

#include <set>
#include <utility>

#include "objects/core/pdf_cmap.h"

namespace pdftext {
namespace {

// Deeper than the q/Q nesting of any printed page.
constexpr size_t kMaxSaved = 4096;

// Where the next showing of a shared code stands among its runs.
struct Cursor {
  size_t run = 0;
  uint32_t used = 0;
};

// A showing to wrap: its place in the stream's data and the characters it was drawn for.
struct Span {
  size_t begin = 0, end = 0;
  std::u16string text;
};

class StreamShows : public QPDFObjectHandle::ParserCallbacks {
 public:
  StreamShows(const PdfPage& page, const std::map<QPDFObjGen, SharedGlyphs>& fonts,
              std::map<const DrawnGlyph*, Cursor>& cursors)
      : m_page(page), m_fonts(fonts), m_cursors(cursors) {}

  void handleObject(QPDFObjectHandle obj, size_t offset, size_t length) override {
    if (!obj.isOperator()) {
      if (m_operands.empty()) m_begin = offset;
      m_operands.push_back(obj);
      return;
    }
    const std::string op = obj.getOperatorValue();
    if (op == "q" && m_saved.size() < kMaxSaved) m_saved.push_back(m_font);
    if (op == "Q" && !m_saved.empty()) {
      m_font = m_saved.back();
      m_saved.pop_back();
    }
    if (op == "Tf" && m_operands.size() == 2 && m_operands[0].isName()) m_font = m_operands[0].getName();
    if (op == "Tj" || op == "'" || op == "\"" || op == "TJ") Show(op, m_begin, offset + length);
    m_operands.clear();
  }
  void handleEOF() override {}

  bool ok() const { return m_ok; }
  std::vector<Span>& spans() { return m_spans; }

 private:
  void Show(const std::string& op, size_t begin, size_t end) {
    if (m_operands.empty()) return Fail();
    auto ref = m_page.fonts.find(m_font);
    if (ref == m_page.fonts.end()) return;
    auto font = m_fonts.find(ref->second);
    if (font == m_fonts.end()) return;
    std::string bytes;
    QPDFObjectHandle last = m_operands.back();
    if (op == "TJ") {
      if (!last.isArray()) return Fail();
      for (QPDFObjectHandle item : last.getArrayAsVector())
        if (item.isString()) bytes += item.getStringValue();
    } else if (last.isString()) {
      bytes = last.getStringValue();
    } else {
      return Fail();
    }
    if (bytes.size() % 2) return Fail();
    const SharedGlyphs& glyphs = font->second;
    bool wrap = false;
    std::u16string text;
    for (size_t b = 0; b < bytes.size(); b += 2) {
      const uint16_t code = static_cast<uint16_t>(static_cast<uint8_t>(bytes[b]) << 8 | static_cast<uint8_t>(bytes[b + 1]));
      if (code >= glyphs.named.size()) return Fail();
      uint32_t drawn = glyphs.named[code];
      auto shared = glyphs.shared.find(code);
      if (shared != glyphs.shared.end()) {
        const DrawnGlyph& glyph = *shared->second;
        Cursor& at = m_cursors[&glyph];
        if (at.run >= glyph.runs.size()) return Fail();  // shown more often than drawn
        drawn = glyph.runs[at.run].text;
        if (++at.used == glyph.runs[at.run].count) at = {at.run + 1, 0};
        if (drawn != glyphs.named[code]) wrap = true;
      }
      if (drawn != kNoText) text += glyphs.face->texts[drawn];
    }
    if (wrap) m_spans.push_back({begin, end, std::move(text)});
  }

  void Fail() {
    m_ok = false;
    terminateParsing();
  }

  const PdfPage& m_page;
  const std::map<QPDFObjGen, SharedGlyphs>& m_fonts;
  std::map<const DrawnGlyph*, Cursor>& m_cursors;
  std::vector<QPDFObjectHandle> m_operands;
  size_t m_begin = 0;
  std::string m_font;
  std::vector<std::string> m_saved;
  std::vector<Span> m_spans;
  bool m_ok = true;
};

// The stream's data with each span's showing wrapped in marked content.
std::string Wrapped(const std::string& plain, const std::vector<Span>& spans) {
  std::string content;
  size_t copied = 0;
  for (const Span& span : spans) {
    content.append(plain, copied, span.begin - copied);
    content += ActualTextBegin(span.text);
    content.append(plain, span.begin, span.end - span.begin);
    content += kActualTextEnd;
    copied = span.end;
  }
  content.append(plain, copied);
  return content;
}

bool UsesSharedFont(const PdfPage& page, const std::map<QPDFObjGen, SharedGlyphs>& fonts) {
  for (const auto& [name, font] : page.fonts)
    if (fonts.count(font)) return true;
  return false;
}

}  // namespace

std::string ActualTextBegin(std::u16string_view units) {
  return "\n/Span <</ActualText <FEFF" + HexUnits(units) + ">>> BDC\n";
}

bool WrapSharedGlyphs(const std::vector<PdfPage>& pages, const std::map<QPDFObjGen, SharedGlyphs>& fonts) {
  std::map<const DrawnGlyph*, Cursor> cursors;
  std::set<QPDFObjGen> seen;
  for (const PdfPage& page : pages) {
    if (!UsesSharedFont(page, fonts)) continue;
    QPDFObjectHandle contents = page.contents;
    std::vector<QPDFObjectHandle> streams =
        contents.isArray() ? contents.getArrayAsVector() : std::vector<QPDFObjectHandle>{contents};
    for (QPDFObjectHandle& stream : streams) {
      // A stream shown on two pages would be counted, and wrapped, twice.
      if (!stream.isStream() || !seen.insert(stream.getObjGen()).second) return false;
      StreamShows shows(page, fonts, cursors);
      QPDFObjectHandle::parseContentStream(stream, &shows);
      if (!shows.ok()) return false;
      if (shows.spans().empty()) continue;
      std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
      const std::string plain(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
      stream.replaceStreamData(Wrapped(plain, shows.spans()), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    }
  }
  // Every showing drawn is accounted for: the file and the print agree to the last glyph.
  for (const auto& [ref, font] : fonts) {
    for (const auto& [code, glyph] : font.shared) {
      auto at = cursors.find(glyph);
      if (at == cursors.end() || at->second.run != glyph->runs.size()) return false;
    }
  }
  return true;
}

}  // namespace pdftext
