#include "objects/core/pdf_spans.h"

#include "objects/core/qpdf_compat.h"  // before the library's headers

#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <memory>
#include <set>
#include <unordered_set>
#include <utility>

#include "objects/core/pdf_cmap.h"

namespace pdftext {
namespace {

// Deeper than the q/Q nesting, or the nesting of an operand, of any printed page.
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

// Where each shared code's next showing stands, and how often each was shown.
using Cursors = std::map<const DrawnGlyph*, Cursor>;
using Counts = std::map<const DrawnGlyph*, uint64_t>;

// Reads a content stream token by token with the library's tokenizer (a parse into objects costs
// several times as much, and a printed page shows every glyph on its own) and follows each shared
// code's showings in the order drawn: only counts them, or finds the showings to wrap.
class StreamShows {
 public:
  StreamShows(const PdfPage& page, const std::map<QPDFObjGen, SharedGlyphs>& fonts, Counts& counts)
      : m_page(page), m_fonts(fonts), m_counts(&counts) {}
  StreamShows(const PdfPage& page, const std::map<QPDFObjGen, SharedGlyphs>& fonts, Cursors& cursors)
      : m_page(page), m_fonts(fonts), m_cursors(&cursors) {}

  // False for a stream whose tokens or showings this reader cannot follow.
  bool Read(Buffer& data) {
    auto input = std::make_shared<BufferInputSource>("content stream", &data);
    QPDFTokenizer tokenizer;
    tokenizer.allowEOF();
    for (;;) {
      const QPDFTokenizer::Token t = tokenizer.readToken(input, "content stream", true);
      const size_t at = static_cast<size_t>(input->getLastOffset());
      const auto type = t.getType();
      if (type == QPDFTokenizer::tt_eof) return m_nesting.empty() && m_ok;
      if (type == QPDFTokenizer::tt_bad || type == QPDFTokenizer::tt_brace_open || type == QPDFTokenizer::tt_brace_close)
        return false;
      if (type == QPDFTokenizer::tt_word && m_nesting.empty()) {
        Operator(t.getValue(), static_cast<size_t>(input->tell()));
        if (!m_ok) return false;
        if (t.getValue() == "ID") {
          // An inline image's data is no tokens: the tokenizer skips to its end marker.
          tokenizer.expectInlineImage(input);
          if (tokenizer.readToken(input, "content stream", true).getType() != QPDFTokenizer::tt_inline_image) return false;
        }
        continue;
      }
      Operand(t, at);
      if (!m_ok) return false;
    }
  }

  std::vector<Span>& spans() { return m_spans; }

 private:
  enum class Kind { Other, Name, String, Array };

  void Operand(const QPDFTokenizer::Token& t, size_t at) {
    if (m_nesting.empty() && m_operands++ == 0) {
      m_begin = at;
      m_first = t.getType() == QPDFTokenizer::tt_name ? Kind::Name : Kind::Other;
      if (m_first == Kind::Name) m_firstName = t.getValue();
    }
    switch (t.getType()) {
      case QPDFTokenizer::tt_array_open:
      case QPDFTokenizer::tt_dict_open:
        if (m_nesting.size() == kMaxSaved) return Fail();
        if (m_nesting.empty()) m_bytes.clear();
        m_nesting.push_back(t.getType() == QPDFTokenizer::tt_array_open ? '[' : '<');
        return;
      case QPDFTokenizer::tt_array_close:
      case QPDFTokenizer::tt_dict_close: {
        const char open = t.getType() == QPDFTokenizer::tt_array_close ? '[' : '<';
        if (m_nesting.empty() || m_nesting.back() != open) return Fail();
        m_nesting.pop_back();
        if (m_nesting.empty()) m_last = open == '[' ? Kind::Array : Kind::Other;
        return;
      }
      case QPDFTokenizer::tt_name:
        // A marked content's properties that hold actual text.
        if (m_nesting.size() == 1 && m_nesting.back() == '<' && t.getValue() == "/ActualText") m_actualText = true;
        return;
      case QPDFTokenizer::tt_string:
        if (m_nesting.empty()) {
          m_bytes = t.getValue();
          m_last = Kind::String;
        } else if (m_nesting.size() == 1 && m_nesting.back() == '[') {
          m_bytes += t.getValue();
        }
        return;
      default:
        if (m_nesting.empty()) m_last = Kind::Other;
    }
  }

  void Operator(const std::string& op, size_t end) {
    if (op == "q" && m_saved.size() < kMaxSaved) m_saved.push_back(m_font);
    if (op == "Q" && !m_saved.empty()) {
      m_font = m_saved.back();
      m_saved.pop_back();
    }
    if (op == "Tf" && m_operands == 2 && m_first == Kind::Name) m_font = m_firstName;
    // Showings in marked content with actual text already read as that text: Qt draws the bold
    // it makes up for a face without one by showing each glyph again in such a span, empty.
    if (op == "BDC" || op == "BMC") {
      if (m_marked.size() == kMaxSaved) return Fail();
      m_marked.push_back(op == "BDC" && m_actualText);
      m_inActualText += m_marked.back();
    }
    if (op == "EMC" && !m_marked.empty()) {
      m_inActualText -= m_marked.back();
      m_marked.pop_back();
    }
    m_actualText = false;
    if (op == "TJ") {
      if (m_operands == 0 || m_last != Kind::Array) return Fail();
      Show(m_begin, end);
    } else if (op == "Tj" || op == "'" || op == "\"") {
      if (m_operands == 0 || m_last != Kind::String) return Fail();
      Show(m_begin, end);
    }
    m_operands = 0;
    m_last = Kind::Other;
  }

  void Show(size_t begin, size_t end) {
    if (m_inActualText) return;
    auto ref = m_page.fonts->find(m_font);
    if (ref == m_page.fonts->end()) return;
    auto font = m_fonts.find(ref->second);
    if (font == m_fonts.end()) return;
    const std::string& bytes = m_bytes;
    if (bytes.size() % 2) return Fail();
    const SharedGlyphs& glyphs = font->second;
    bool wrap = false;
    std::u16string text;
    for (size_t b = 0; b < bytes.size(); b += 2) {
      const uint16_t code = static_cast<uint16_t>(static_cast<uint8_t>(bytes[b]) << 8 | static_cast<uint8_t>(bytes[b + 1]));
      if (code >= glyphs.named.size()) return Fail();
      uint32_t drawn = glyphs.named[code];
      auto shared = glyphs.shared.find(code);
      if (shared != glyphs.shared.end() && m_counts) {
        ++(*m_counts)[shared->second];
        continue;
      }
      if (shared != glyphs.shared.end()) {
        const DrawnGlyph& glyph = *shared->second;
        Cursor& cursor = (*m_cursors)[&glyph];
        if (cursor.run >= glyph.runs.size()) return Fail();  // shown more often than drawn
        drawn = glyph.runs[cursor.run].text;
        if (++cursor.used == glyph.runs[cursor.run].count) cursor = {cursor.run + 1, 0};
        if (drawn != glyphs.named[code]) wrap = true;
      }
      if (drawn == kKeptName) {
        text += glyphs.kept.at(code);
      } else if (drawn != kNoText) {
        text += glyphs.face->texts[drawn];
      }
    }
    if (wrap) m_spans.push_back({begin, end, std::move(text)});
  }

  void Fail() { m_ok = false; }

  const PdfPage& m_page;
  const std::map<QPDFObjGen, SharedGlyphs>& m_fonts;
  Counts* m_counts = nullptr;    // counting only
  Cursors* m_cursors = nullptr;  // else following the runs
  std::vector<char> m_nesting;  // the arrays and dictionaries open in the operands
  size_t m_operands = 0;        // since the last operator
  size_t m_begin = 0;           // of the first of them
  Kind m_first = Kind::Other, m_last = Kind::Other;
  std::string m_firstName;
  std::string m_bytes;          // of the last string, or of the strings of the last array
  std::string m_font;
  std::vector<std::string> m_saved;
  std::vector<Span> m_spans;
  std::vector<bool> m_marked;   // the marked contents open, each whether it holds actual text
  size_t m_inActualText = 0;    // how many of them do
  bool m_actualText = false;    // the operands name actual text
  bool m_ok = true;
};

// The stream's data with each span's showing wrapped in marked content.
std::string Wrapped(std::string_view plain, const std::vector<Span>& spans) {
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
  for (const auto& [name, font] : *page.fonts)
    if (fonts.count(font)) return true;
  return false;
}

// Hands each content stream of the pages that use a shared font to read, in page order, with its
// page and its data; false when a stream is no stream, is shown on two pages (its showings would
// count twice) or read fails. Each content is read on its own, with what its stream names.
template <class Read>
bool EachStream(PdfObjects& objects, const PdfPages& pages, const std::map<QPDFObjGen, SharedGlyphs>& fonts, Read read) {
  std::unordered_set<int> seen;  // by object number, which may be any a file names
  for (const PdfPage& page : pages.pages) {
    if (!UsesSharedFont(page, fonts)) continue;
    for (uint32_t i = 0; i < page.contents; ++i) {
      const QPDFObjGen content = pages.contents[page.firstContent + i];
      if (content.getObj() <= 0) return false;
      PdfObjects::Reading reading = objects.Read({content}, Reach::Graph);
      QPDFObjectHandle contents = reading.Get(content);
      std::vector<QPDFObjectHandle> streams =
          contents.isArray() ? contents.getArrayAsVector() : std::vector<QPDFObjectHandle>{contents};
      for (QPDFObjectHandle& stream : streams) {
        if (!stream.isStream()) return false;
        if (!seen.insert(stream.getObjGen().getObj()).second) return false;
        if (!read(page, stream)) return false;
      }
    }
  }
  return true;
}

// Whether every shared code was shown as often as it was drawn, by the cursors.
bool AllShown(const std::map<QPDFObjGen, SharedGlyphs>& fonts, const Cursors& cursors) {
  for (const auto& [ref, font] : fonts) {
    for (const auto& [code, glyph] : font.shared) {
      auto at = cursors.find(glyph);
      if (at == cursors.end() || at->second.run != glyph->runs.size()) return false;
    }
  }
  return true;
}

}  // namespace

bool UncountedGlyphs(PdfObjects& objects, const PdfPages& pages, const std::map<QPDFObjGen, SharedGlyphs>& fonts,
                     std::map<QPDFObjGen, std::vector<uint16_t>>& uncounted) {
  Counts counts;
  const bool read = EachStream(objects, pages, fonts, [&](const PdfPage& page, QPDFObjectHandle& stream) {
    std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
    return StreamShows(page, fonts, counts).Read(*data);
  });
  if (!read) return false;
  for (const auto& [ref, font] : fonts) {
    for (const auto& [code, glyph] : font.shared) {
      uint64_t drawn = 0;
      for (const TextRun& run : glyph->runs) drawn += run.count;
      auto shown = counts.find(glyph);
      if ((shown == counts.end() ? 0 : shown->second) != drawn) uncounted[ref].push_back(code);
    }
  }
  return true;
}

std::string ActualTextBegin(std::u16string_view units) {
  return "\n/Span <</ActualText <FEFF" + HexUnits(units) + ">>> BDC\n";
}

bool WrapSharedGlyphs(PdfObjects& objects, const PdfPages& pages, const std::map<QPDFObjGen, SharedGlyphs>& fonts,
                      const WrappedContent& wrapped) {
  Cursors cursors;
  const bool read = EachStream(objects, pages, fonts, [&](const PdfPage& page, QPDFObjectHandle& stream) {
    std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
    StreamShows shows(page, fonts, cursors);
    if (!shows.Read(*data)) return false;
    if (!shows.spans().empty()) {
      const std::string_view plain(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
      wrapped(stream, Wrapped(plain, shows.spans()));
    }
    // Read once and written: the library's copy of it can go.
    objects.Release(stream.getObjGen());
    return true;
  });
  // Every showing drawn is accounted for: the file and the print agree to the last glyph.
  return read && AllShown(fonts, cursors);
}

}  // namespace pdftext
