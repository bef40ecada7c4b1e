#include "objects/core/pdf_spans.h"

#include "objects/core/qpdf_compat.h"  // before the library's headers

#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <memory>
#include <optional>
#include <set>
#include <unordered_set>
#include <utility>

#include "objects/core/pdf_cmap.h"

namespace pdftext {
namespace {

// Deeper than the q/Q nesting, or the nesting of an operand, of any printed page.
constexpr size_t kMaxSaved = 4096;

// Where the next showing of a shared code stands among its runs, and how often it was shown.
struct Cursor {
  size_t run = 0;
  uint32_t used = 0;
  uint64_t shown = 0;
};

// Showings to wrap or to show other codes, one or several in a row: from the first's operands to
// the last's operator, the characters they were drawn for, and the first showing written anew (up
// to shownEnd) where it shows hidden codes.
struct Span {
  size_t begin = 0, end = 0;
  std::u16string text;
  bool wrap = false;
  std::string shown;
  size_t shownEnd = 0;
};

// How the pages' showings are followed: where each shared code's next showing stands and, when
// only counting, which codes began a cluster whose glyphs were not shown one after the other.
struct Follow {
  bool counting = false;
  std::map<const DrawnGlyph*, Cursor> cursors;
  std::set<const DrawnGlyph*> broken;
};

// Reads a content stream token by token with the library's tokenizer (a parse into objects costs
// several times as much, and a printed page shows every glyph on its own) and follows each shared
// code's showings in the order drawn: only counts them, or finds the showings to wrap.
class StreamShows {
 public:
  StreamShows(const PdfPage& page, const std::map<QPDFObjGen, SharedGlyphs>& fonts, Follow& follow)
      : m_page(page), m_fonts(fonts), m_follow(follow) {}

  // False for a stream whose tokens or showings this reader cannot follow.
  bool Read(Buffer& data) {
    auto input = std::make_shared<BufferInputSource>("content stream", &data);
    QPDFTokenizer tokenizer;
    tokenizer.allowEOF();
    for (;;) {
      const QPDFTokenizer::Token t = tokenizer.readToken(input, "content stream", true);
      const size_t at = static_cast<size_t>(input->getLastOffset());
      const auto type = t.getType();
      if (type == QPDFTokenizer::tt_eof) {
        // A cluster's glyphs are shown within one stream.
        if (m_cluster) Break();
        return m_nesting.empty() && m_ok;
      }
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

  // A cluster drawn out of its characters' order whose glyphs are being shown: its font, how many
  // of its glyphs are still to come, and the nesting where it began, which its span keeps.
  struct Cluster {
    const DrawnGlyph* glyph = nullptr;  // that began it
    const SharedGlyphs* font = nullptr;
    uint32_t left = 0;
    size_t marked = 0, saved = 0, textObjects = 0;
  };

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
    if (op == "BT") ++m_textObjects;
    if (op == "ET" && m_textObjects > 0) --m_textObjects;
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
    // A cluster's span holds whole what its showings stand in, and ends in what it began in.
    if (m_cluster && (m_marked.size() < m_cluster->marked || m_saved.size() < m_cluster->saved ||
                      m_textObjects < m_cluster->textObjects))
      Break();
    if (!m_ok) return;
    if (op == "TJ") {
      if (m_operands == 0 || m_last != Kind::Array) return Fail();
      Show(m_begin, end, false);
    } else if (op == "Tj" || op == "'" || op == "\"") {
      if (m_operands == 0 || m_last != Kind::String) return Fail();
      // A string shown alone (as Qt shows each glyph) is written anew where its codes change.
      Show(m_begin, end, op == "Tj" && m_operands == 1);
    }
    m_operands = 0;
    m_last = Kind::Other;
  }

  void Show(size_t begin, size_t end, bool rewritable) {
    if (m_inActualText) return;
    auto ref = m_page.fonts->find(m_font);
    auto font = ref == m_page.fonts->end() ? m_fonts.end() : m_fonts.find(ref->second);
    // A cluster's glyphs are all shown in its own font, one showing after the other.
    if (m_cluster && (font == m_fonts.end() || &font->second != m_cluster->font)) Break();
    if (!m_ok || font == m_fonts.end()) return;
    const std::string& bytes = m_bytes;
    if (bytes.size() % 2) return Fail();
    const SharedGlyphs& glyphs = font->second;
    // Hidden codes are shown only in a showing that no cluster's span reaches into, before a
    // cluster begins in it: of a span's showings, the first alone is written anew.
    const bool first = !m_cluster;
    if (first) m_shown = {begin, 0, {}, false, {}, 0};
    bool anew = false;  // a code is hidden: the codes are shown anew
    std::string shown;
    for (size_t b = 0; b < bytes.size(); b += 2) {
      uint16_t code = static_cast<uint16_t>(static_cast<uint8_t>(bytes[b]) << 8 | static_cast<uint8_t>(bytes[b + 1]));
      if (code >= glyphs.face->glyphs.size()) return Fail();  // past the font's own codes
      uint32_t drawn = glyphs.named[code];
      const TextRun* run = nullptr;
      const DrawnGlyph* followed = nullptr;
      if (auto shared = glyphs.shared.find(code); shared != glyphs.shared.end()) {
        followed = shared->second;
        const DrawnGlyph& glyph = *followed;
        Cursor& cursor = m_follow.cursors[&glyph];
        ++cursor.shown;
        if (cursor.run < glyph.runs.size()) {
          run = &glyph.runs[cursor.run];
          if (++cursor.used == run->count) {
            ++cursor.run;
            cursor.used = 0;
          }
        } else if (!m_follow.counting) {
          return Fail();  // shown more often than drawn
        }
        if (run) drawn = run->text;
        auto hidden = glyphs.hidden.find({code, drawn});
        if (rewritable && first && !m_cluster && !m_follow.counting && hidden != glyphs.hidden.end()) {
          if (!anew) shown = bytes.substr(0, b);
          anew = true;
          code = hidden->second;
        }
        if (drawn != glyphs.named[code]) m_wrap = true;
      }
      if (anew) shown += {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
      if (m_cluster) {
        // One of the glyphs after the first of a cluster: the cluster's text stands for it.
        if (--m_cluster->left == 0) m_cluster.reset();
        continue;
      }
      if (run && run->clusterGlyphs > 0) {
        m_shown.text += glyphs.face->texts[run->cluster];
        m_wrap = true;
        if (run->clusterGlyphs > 1)
          m_cluster = Cluster{followed, &glyphs, run->clusterGlyphs - 1, m_marked.size(), m_saved.size(), m_textObjects};
        continue;
      }
      if (drawn == kKeptName) {
        m_shown.text += glyphs.kept.at(code);
      } else if (drawn != kNoText) {
        m_shown.text += glyphs.face->texts[drawn];
      }
    }
    if (first) {
      m_shown.shownEnd = end;
      if (anew) m_shown.shown = Showing(shown);
    }
    if (m_cluster) return;  // its span goes on into the showings after this one
    m_shown.end = end;
    m_shown.wrap = m_wrap;
    if ((m_wrap || !m_shown.shown.empty()) && !m_follow.counting) m_spans.push_back(std::move(m_shown));
    m_wrap = false;
  }

  // The string of codes shown on its own.
  static std::string Showing(std::string_view codes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string showing = "<";
    for (char c : codes) showing += {kHex[static_cast<uint8_t>(c) >> 4], kHex[static_cast<uint8_t>(c) & 0xF]};
    return showing + "> Tj";
  }

  // The cluster's glyphs were not shown one after the other in its font: when counting, the code
  // that began it is in doubt; else the showings do not follow the counting, and cannot be wrapped.
  void Break() {
    if (!m_follow.counting) return Fail();
    m_follow.broken.insert(m_cluster->glyph);
    m_cluster.reset();
    m_wrap = false;
  }

  void Fail() { m_ok = false; }

  const PdfPage& m_page;
  const std::map<QPDFObjGen, SharedGlyphs>& m_fonts;
  Follow& m_follow;
  std::vector<char> m_nesting;  // the arrays and dictionaries open in the operands
  size_t m_operands = 0;        // since the last operator
  size_t m_begin = 0;           // of the first of them
  Kind m_first = Kind::Other, m_last = Kind::Other;
  std::string m_firstName;
  std::string m_bytes;          // of the last string, or of the strings of the last array
  std::string m_font;
  std::vector<std::string> m_saved;
  size_t m_textObjects = 0;     // the text objects open
  std::vector<Span> m_spans;
  Span m_shown;                 // the showings read since the last one that ended outside a cluster
  bool m_wrap = false;          // some of them read as other than their codes are named
  std::optional<Cluster> m_cluster;
  std::vector<bool> m_marked;   // the marked contents open, each whether it holds actual text
  size_t m_inActualText = 0;    // how many of them do
  bool m_actualText = false;    // the operands name actual text
  bool m_ok = true;
};

// The stream's data with each span's showings wrapped in marked content, or the first shown anew.
std::string Wrapped(std::string_view plain, const std::vector<Span>& spans) {
  std::string content;
  size_t copied = 0;
  for (const Span& span : spans) {
    content.append(plain, copied, span.begin - copied);
    if (span.wrap) content += ActualTextBegin(span.text);
    if (span.shown.empty()) {
      content.append(plain, span.begin, span.end - span.begin);
    } else {
      content += span.shown;
      content.append(plain, span.shownEnd, span.end - span.shownEnd);
    }
    if (span.wrap) content += kActualTextEnd;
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
bool AllShown(const std::map<QPDFObjGen, SharedGlyphs>& fonts, const std::map<const DrawnGlyph*, Cursor>& cursors) {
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
  Follow follow{true, {}, {}};
  const bool read = EachStream(objects, pages, fonts, [&](const PdfPage& page, QPDFObjectHandle& stream) {
    std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
    return StreamShows(page, fonts, follow).Read(*data);
  });
  if (!read) return false;
  for (const auto& [ref, font] : fonts) {
    for (const auto& [code, glyph] : font.shared) {
      uint64_t drawn = 0;
      for (const TextRun& run : glyph->runs) drawn += run.count;
      auto shown = follow.cursors.find(glyph);
      if ((shown == follow.cursors.end() ? 0 : shown->second.shown) != drawn || follow.broken.count(glyph))
        uncounted[ref].push_back(code);
    }
  }
  return true;
}

std::string ActualTextBegin(std::u16string_view units) {
  return "\n/Span <</ActualText <FEFF" + HexUnits(units) + ">>> BDC\n";
}

bool WrapSharedGlyphs(PdfObjects& objects, const PdfPages& pages, const std::map<QPDFObjGen, SharedGlyphs>& fonts,
                      const WrappedContent& wrapped) {
  Follow follow;
  const bool read = EachStream(objects, pages, fonts, [&](const PdfPage& page, QPDFObjectHandle& stream) {
    std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
    StreamShows shows(page, fonts, follow);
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
  return read && AllShown(fonts, follow.cursors);
}

}  // namespace pdftext
