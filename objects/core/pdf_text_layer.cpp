// The shown codes of each font, read page by page in the order the pages were drawn, are laid
// beside the glyphs the printer drew in that font: where one code always stands for one glyph and
// one glyph for one code, the n-th code shown was drawn for the n-th glyph's characters.
#include "objects/core/pdf_text_layer.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <unordered_map>

#include "objects/core/pdf_cmap.h"
#include "objects/core/pdf_content.h"
#include "objects/core/pdf_file.h"

namespace pdftext {
namespace {

struct ContentStream {
  Ref ref;
  std::map<std::string_view, Ref> fonts;  // the page's font resources
  std::vector<Show> shows;
};

// Every code shown in one font of the file.
struct FileFont {
  std::vector<uint16_t> codes;
  std::vector<std::pair<size_t, size_t>> shows;  // stream and show of each code
  bool broken = false;                            // a show of an odd byte count: no two-byte font
};

class TextLayer {
 public:
  TextLayer(std::string_view pdf, const std::vector<PrintedFont>& printed) : m_file(pdf), m_printed(printed) {}

  Rewrite Run(std::string& out) {
    if (!m_file.Read()) return Rewrite::Unreadable;
    const Value* root = m_file.Resolve(m_file.Trailer().Get("Root"));
    const Value* pages = root ? m_file.Resolve(root->Get("Pages")) : nullptr;
    if (!pages || !ReadPages(*pages, 0)) return Rewrite::Unreadable;
    CollectCodes();
    std::vector<bool> used(m_printed.size());
    for (auto& [ref, font] : m_fonts) {
      for (size_t p = 0; p < m_printed.size(); ++p) {
        if (used[p] || !Aligns(font, m_printed[p])) continue;
        used[p] = true;
        if (!Mend(ref, font, m_printed[p])) return Rewrite::Unreadable;
        break;
      }
    }
    if (!WriteSpans()) return Rewrite::Unreadable;
    if (!m_file.Changed()) return Rewrite::Unchanged;
    return m_file.Write(out) ? Rewrite::Rewritten : Rewrite::Unreadable;
  }

 private:
  // Walks the page tree in page order; each content stream is read once.
  bool ReadPages(const Value& node, int depth) {
    if (node.kind != Value::Kind::Dict || depth > kMaxNesting) return false;
    if (const Value* kids = m_file.Resolve(node.Get("Kids"))) {
      if (kids->kind != Value::Kind::Array) return false;
      for (const Value& kid : kids->items) {
        const Value* page = m_file.Resolve(&kid);
        if (!page || !ReadPages(*page, depth + 1)) return false;
      }
      return true;
    }
    std::map<std::string_view, Ref> fonts;
    const Value* resources = m_file.Resolve(node.Get("Resources"));
    const Value* fontDict = resources ? m_file.Resolve(resources->Get("Font")) : nullptr;
    if (fontDict)
      for (size_t i = 0; i < fontDict->keys.size(); ++i)
        if (fontDict->items[i].kind == Value::Kind::Ref) fonts[fontDict->keys[i]] = fontDict->items[i].ref;
    const Value* contents = node.Get("Contents");
    if (!contents) return true;
    std::vector<const Value*> refs;
    if (contents->kind == Value::Kind::Array) {
      for (const Value& item : contents->items) refs.push_back(&item);
    } else {
      refs.push_back(contents);
    }
    for (const Value* ref : refs) {
      if (ref->kind != Value::Kind::Ref || !m_seen.insert(ref->ref).second) return false;
      // The shows point into the data, which a deque keeps in place.
      std::string& plain = m_plain.emplace_back();
      ContentStream stream{ref->ref, fonts, {}};
      if (!m_file.StreamData(ref->ref, plain) || !ReadShows(plain, stream.shows)) return false;
      m_streams.push_back(std::move(stream));
    }
    return true;
  }

  void CollectCodes() {
    for (size_t s = 0; s < m_streams.size(); ++s) {
      const ContentStream& stream = m_streams[s];
      for (size_t i = 0; i < stream.shows.size(); ++i) {
        const Show& show = stream.shows[i];
        auto ref = stream.fonts.find(show.font);
        if (ref == stream.fonts.end()) continue;
        FileFont& font = m_fonts[ref->second];
        if (show.bytes.size() % 2) font.broken = true;
        for (size_t b = 0; b + 1 < show.bytes.size(); b += 2) {
          font.codes.push_back(static_cast<uint16_t>(static_cast<uint8_t>(show.bytes[b]) << 8 |
                                                     static_cast<uint8_t>(show.bytes[b + 1])));
          font.shows.emplace_back(s, i);
        }
      }
    }
  }

  // One code for one glyph and one glyph for one code, all the way through.
  static bool Aligns(const FileFont& font, const PrintedFont& printed) {
    if (font.broken || font.codes.size() != printed.glyphs.size()) return false;
    std::unordered_map<uint32_t, uint32_t> glyphOf, codeOf;
    for (size_t i = 0; i < font.codes.size(); ++i) {
      const PrintedGlyph& g = printed.glyphs[i];
      if (g.text >= printed.texts.size()) return false;
      if (glyphOf.emplace(font.codes[i], g.glyph).first->second != g.glyph) return false;
      if (codeOf.emplace(g.glyph, font.codes[i]).first->second != font.codes[i]) return false;
    }
    return true;
  }

  // Names each code after the characters drawn with it most; the other showings get spans.
  bool Mend(const Ref& ref, const FileFont& font, const PrintedFont& printed) {
    const Value* dict = m_file.Object(ref);
    const Value* map = dict ? dict->Get("ToUnicode") : nullptr;
    const Value* encoding = dict ? dict->Get("Encoding") : nullptr;
    const Value* subtype = dict ? dict->Get("Subtype") : nullptr;
    if (!subtype || !subtype->IsName("/Type0") || !encoding || !encoding->IsName("/Identity-H") || !map ||
        map->kind != Value::Kind::Ref)
      return true;  // no font of two-byte glyph codes: its map is left as it is
    std::string text;
    CharacterMap old;
    if (!m_file.StreamData(map->ref, text) || !ReadCMap(text, old)) return true;

    // The texts drawn for each code, in the order first drawn, with their counts.
    std::map<std::u16string_view, uint32_t> canonical;
    std::vector<uint32_t> same(printed.texts.size());
    for (uint32_t t = 0; t < printed.texts.size(); ++t) same[t] = canonical.emplace(printed.texts[t], t).first->second;
    std::unordered_map<uint16_t, std::vector<std::pair<uint32_t, size_t>>> drawn;
    for (size_t i = 0; i < font.codes.size(); ++i) {
      auto& texts = drawn[font.codes[i]];
      uint32_t t = same[printed.glyphs[i].text];
      auto it = std::find_if(texts.begin(), texts.end(), [&](const auto& e) { return e.first == t; });
      if (it == texts.end()) {
        texts.emplace_back(t, 1);
      } else {
        ++it->second;
      }
    }
    CharacterMap named = old;
    std::unordered_map<uint16_t, uint32_t> main;
    for (const auto& [code, texts] : drawn) {
      auto best = texts.begin();
      for (auto it = texts.begin(); it != texts.end(); ++it)
        if (it->second > best->second) best = it;
      main[code] = best->first;
      if (printed.texts[best->first].empty()) {
        named.erase(code);
      } else {
        named[code] = printed.texts[best->first];
      }
    }
    for (size_t i = 0; i < font.codes.size(); ++i)
      if (same[printed.glyphs[i].text] != main[font.codes[i]]) m_spanned.insert(font.shows[i]);
    for (size_t i = 0; i < font.codes.size(); ++i)
      if (m_spanned.count(font.shows[i])) m_spanText[font.shows[i]] += printed.texts[printed.glyphs[i].text];
    return named == old || m_file.ReplaceStream(map->ref, WriteCMap(named));
  }

  // Wraps each show drawn for characters other than its codes' names in marked content.
  bool WriteSpans() {
    std::map<size_t, std::vector<size_t>> byStream;
    for (const auto& [stream, show] : m_spanned) byStream[stream].push_back(show);
    for (const auto& [s, shows] : byStream) {
      std::string_view plain = m_plain[s];
      std::string content;
      size_t copied = 0;
      for (size_t i : shows) {  // in order: the set is ordered
        const Show& show = m_streams[s].shows[i];
        content.append(plain.substr(copied, show.begin - copied));
        content += ActualTextBegin(m_spanText[{s, i}]);
        content.append(plain.substr(show.begin, show.end - show.begin));
        content += kActualTextEnd;
        copied = show.end;
      }
      content.append(plain.substr(copied));
      if (!m_file.ReplaceStream(m_streams[s].ref, content)) return false;
    }
    return true;
  }

  PdfFile m_file;
  const std::vector<PrintedFont>& m_printed;
  std::set<Ref> m_seen;
  std::deque<std::string> m_plain;  // of each content stream
  std::vector<ContentStream> m_streams;
  std::map<Ref, FileFont> m_fonts;
  std::set<std::pair<size_t, size_t>> m_spanned;
  std::map<std::pair<size_t, size_t>, std::u16string> m_spanText;
};

}  // namespace

bool IsComplete(std::string_view pdf) {
  size_t marker = pdf.rfind("%%EOF");
  if (pdf.substr(0, 5) != "%PDF-" || marker == std::string_view::npos) return false;
  for (size_t i = marker + 5; i < pdf.size(); ++i)
    if (!IsPdfSpace(pdf[i])) return false;
  return true;
}

Rewrite MendTextLayer(std::string_view pdf, const std::vector<PrintedFont>& printed, std::string& out) {
  return TextLayer(pdf, printed).Run(out);
}

}  // namespace pdftext
