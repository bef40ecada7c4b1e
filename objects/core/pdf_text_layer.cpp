// A font of the file is paired with a printed face only where that is certain: the writer names
// the font after the face, covers as many codes as the face has glyphs, and names every code it
// maps but code 0 (U+0000 in every font) after a character whose glyph in that face is the glyph
// the printer drew first at that place. The n-th glyph drawn first then has code n, and its
// characters are known.
#include "objects/core/pdf_text_layer.h"

#include "objects/core/qpdf_compat.h"  // before the library's headers

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/FileInputSource.hh>
#include <qpdf/QPDF.hh>

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "objects/core/pdf_cmap.h"
#include "objects/core/pdf_font_codes.h"
#include "objects/core/pdf_spans.h"
#include "objects/core/pdf_update.h"
#include "platform/base/files.h"
#include "platform/base/text.h"

namespace pdftext {
namespace {

// Far deeper than the page tree of any printed document.
constexpr int kMaxDepth = 64;

// A font of the file that shows two-byte glyph codes and names them in a map of its own.
struct FileFont {
  QPDFObjGen map;        // its ToUnicode stream
  std::string name;      // its BaseFont, without a subset tag
  CharacterMap old;
  CharacterMap named;    // the map named after the glyphs drawn
  size_t codes = 0;      // how many codes it has
  QPDFObjGen descendant;  // its descendant font, where that is an object of its own
  // Whether codes may follow its own: its descendant's code n shows glyph n of the font it embeds
  // and its widths can list more.
  bool takesCodes = false;
  const PrintedFace* face = nullptr;
  std::set<uint32_t> inDoubt;  // the face's drawings whose first glyphs keep the file's names
};

// A paired font's descendant written anew: its value, and where it shows hidden codes, the map
// of its codes to glyphs that its value is to name, as a stream of its own.
struct NewDescendant {
  QPDFObjGen descendant;
  std::string value;  // without a map of codes to glyphs where toGlyph is given
  std::string toGlyph;
};

// The font's name without the six capitals and plus sign a subset may carry.
std::string FontName(QPDFObjectHandle base) {
  if (!base.isName()) return {};
  std::string name = base.getName().substr(1);
  if (name.size() > 7 && name[6] == '+' && std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; }))
    name.erase(0, 7);
  return name;
}

// The one code point of units; none for no or several characters.
std::optional<char32_t> OneCharacter(const std::u16string& units) {
  if (units.size() == 1 && (units[0] < 0xD800 || units[0] > 0xDFFF)) return units[0];
  if (units.size() == 2 && units[0] >= 0xD800 && units[0] < 0xDC00 && units[1] >= 0xDC00 && units[1] <= 0xDFFF)
    return 0x10000 + ((char32_t(units[0]) - 0xD800) << 10) + (units[1] - 0xDC00);
  return std::nullopt;
}

// Whether the glyph is another of the glyphs that the drawing of the code's glyph drew first: the
// code is then one of those, which the writer drew in another order than recorded. That drawing
// goes to inDoubt.
bool DrawnFirstBeside(const PrintedFace& face, size_t code, uint32_t glyph, std::set<uint32_t>& inDoubt) {
  const uint32_t drawing = face.glyphs[code].drawing;
  if (drawing == 0) return false;
  size_t first = code, end = code + 1;
  while (first > 1 && face.glyphs[first - 1].drawing == drawing) --first;
  while (end < face.glyphs.size() && face.glyphs[end].drawing == drawing) ++end;
  for (size_t k = first; k < end; ++k) {
    if (face.glyphs[k].glyph != glyph) continue;
    inDoubt.insert(drawing);
    return true;
  }
  return false;
}

// Whether the font is the face; inDoubt gets the drawings whose first glyphs the file's map shows
// in another order (see DrawnFirstBeside): one text recorded otherwise than drawn leaves every
// other code of the face certain.
bool Agrees(const FileFont& font, const PrintedFace& face, std::set<uint32_t>& inDoubt) {
  if (font.name.empty() || font.name != face.name || font.codes != face.glyphs.size() || !face.glyphOf) return false;
  for (const DrawnGlyph& glyph : face.glyphs)
    for (const TextRun& run : glyph.runs)
      if (run.text >= face.texts.size() || run.count == 0 || (run.clusterGlyphs && run.cluster >= face.texts.size()))
        return false;
  for (const auto& [code, units] : font.old) {
    // The writer names code 0, the face's glyph 0, U+0000 in every font, whatever the face maps
    // U+0000 to (a Korean face, Noto Sans and Droid Sans Fallback give it a glyph): no evidence.
    if (code == 0) continue;
    if (code >= face.glyphs.size()) return false;
    std::optional<char32_t> c = OneCharacter(units);
    if (c && face.glyphOf(*c) != face.glyphs[code].glyph && !DrawnFirstBeside(face, code, face.glyphOf(*c), inDoubt))
      return false;
  }
  return true;
}

// Whether the code's glyph is not certain: the file's map shows the glyphs of its drawing in
// another order than recorded.
bool InDoubt(const FileFont& font, size_t code) {
  return !font.inDoubt.empty() && font.inDoubt.count(font.face->glyphs[code].drawing);
}

// Whether a glyph drawn for the text moved the pen: not for a format mark, and not known for no
// text (a glyph of a cluster drawn for none of its characters, such as the second of two marks).
bool Advances(const PrintedFace& face, uint32_t text) { return !face.Unadvancing(text) && !face.texts[text].empty(); }

// Whether the glyph was drawn for a format mark without an advance (see PrintedFace::unadvancing),
// and whether it was drawn with one too.
std::pair<bool, bool> DrawnForMarks(const PrintedFace& face, const DrawnGlyph& glyph) {
  auto mark = [&](const TextRun& r) { return face.Unadvancing(r.text); };
  auto advances = [&](const TextRun& r) { return Advances(face, r.text); };
  return {std::any_of(glyph.runs.begin(), glyph.runs.end(), mark), std::any_of(glyph.runs.begin(), glyph.runs.end(), advances)};
}

// The codes of the face's glyphs drawn for format marks and never with an advance.
std::vector<uint16_t> Unadvanced(const PrintedFace& face) {
  std::vector<uint16_t> codes;
  for (size_t code = 1; code < face.glyphs.size() && code <= 0xFFFF; ++code)
    if (DrawnForMarks(face, face.glyphs[code]) == std::pair(true, false)) codes.push_back(static_cast<uint16_t>(code));
  return codes;
}

// The map of a font's codes to the glyphs of the font it embeds, code n glyph n, and after its own
// codes the hidden codes, each its shared code's glyph: two bytes a code.
std::string ToGlyph(size_t codes, const std::map<std::pair<uint16_t, uint32_t>, uint16_t>& hidden) {
  std::vector<uint16_t> glyphs(codes + hidden.size());
  for (size_t code = 0; code < codes; ++code) glyphs[code] = static_cast<uint16_t>(code);
  for (const auto& [drawn, shownAs] : hidden) glyphs[shownAs] = drawn.first;
  std::string bytes;
  for (uint16_t glyph : glyphs) bytes += {static_cast<char>(glyph >> 8), static_cast<char>(glyph & 0xFF)};
  return bytes;
}

// Which of the texts a glyph was drawn for (each with its total count) names it. One drawn with
// an advance goes before a format mark drawn without one (a space before the selectors drawn with
// its glyph, which a reader without the spans then reads as spaces). Then one that is a character
// the face's own map gives the glyph (a precomposed character before the combining sequence
// composed into its glyph, a syllable before its jamo): a reader that ignores the spans then reads
// the glyph as the writer's own map, which names it after such a character, or better. Among
// those, or where none is, the text drawn most, the first drawn of equals.
const TextRun* Naming(const PrintedFace& face, uint32_t glyph, const std::vector<TextRun>& totals) {
  const TextRun* best = &totals[0];
  if (totals.size() == 1) return best;
  auto rank = [&](const TextRun& t) {
    std::optional<char32_t> c = OneCharacter(face.texts[t.text]);
    return std::pair(Advances(face, t.text), glyph != 0 && c && face.glyphOf(*c) == glyph);
  };
  std::pair<bool, bool> bestRank = rank(*best);
  for (const TextRun& t : totals) {
    const std::pair<bool, bool> tRank = rank(t);
    if (tRank > bestRank || (tRank == bestRank && t.count > best->count)) {
      best = &t;
      bestRank = tRank;
    }
  }
  return best;
}

class TextLayer {
 public:
  TextLayer(PdfObjects& objects, const std::vector<PrintedFace>& printed) : m_objects(objects), m_printed(printed) {}

  // Hands the file read again from file to the sink, with the new maps and content streams, when
  // something changes. Throws where the file is read in pieces and the library warned of it.
  Rewrite Run(InputSource& file, const Sink& sink) {
    PdfUpdate update(sink, m_objects.Trailer(), m_objects.Layout(), file);
    QPDFObjGen pages;
    {
      const PdfObjects::Reading reading = m_objects.Read({m_objects.Root()}, Reach::Alone);
      QPDFObjectHandle root = reading.Get(m_objects.Root());
      if (!root.isDictionary() || !root.getKey("/Pages").isIndirect()) return Rewrite::Unreadable;
      pages = root.getKey("/Pages").getObjGen();
    }
    if (!ReadPages(pages, &Empty(), 0)) return Rewrite::Unreadable;
    ReadFonts();
    Pair();
    std::map<QPDFObjGen, SharedGlyphs> shared;
    for (auto& [ref, font] : m_fonts)
      if (font.face) Name(ref, font, shared);
    // A shared glyph whose showings do not add up keeps the file's own name: the doubt stays with
    // that glyph, and every other glyph and font is named after what was drawn.
    std::map<QPDFObjGen, std::vector<uint16_t>> uncounted;
    if (!shared.empty() && !UncountedGlyphs(m_objects, m_pages, shared, uncounted)) return Rewrite::Unreadable;
    for (const auto& [ref, codes] : uncounted) Keep(m_fonts[ref], shared, ref, codes);
    const std::map<QPDFObjGen, int> fontsOf = FontsOfDescendants();
    for (auto& [ref, glyphs] : shared)
      if (OwnsDescendant(m_fonts[ref], fontsOf) && m_fonts[ref].takesCodes) Hide(m_fonts[ref], glyphs);
    std::vector<std::pair<QPDFObjGen, std::string>> maps;  // the maps that changed
    for (auto& [ref, font] : m_fonts)
      if (font.face && font.named != font.old) maps.emplace_back(font.map, WriteCMap(font.named));
    const std::vector<NewDescendant> narrowed = Narrowed(fontsOf, shared);
    if (Warned()) return Rewrite::Unreadable;
    if (maps.empty() && shared.empty() && narrowed.empty()) return Rewrite::Unchanged;
    if (!shared.empty() &&
        !WrapSharedGlyphs(m_objects, m_pages, shared, [&](QPDFObjectHandle stream, std::string_view data) { update.Stream(stream, data); }))
      return Rewrite::Unreadable;
    for (const auto& [map, text] : maps) {
      const PdfObjects::Reading reading = m_objects.Read({map}, Reach::Graph);
      update.Stream(reading.Get(map), text);
    }
    for (const NewDescendant& d : narrowed) {
      if (d.toGlyph.empty()) {
        update.Object(d.descendant, d.value);
        continue;
      }
      const QPDFObjGen toGlyph = update.NewNumber();
      update.NewStream(toGlyph, d.toGlyph);
      // The value is a dictionary, written as "<< ... >>".
      update.Object(d.descendant,
                    d.value.substr(0, d.value.rfind(">>")) + "/CIDToGIDMap " + std::to_string(toGlyph.getObj()) + " 0 R >>");
    }
    if (Warned()) return Rewrite::Unreadable;
    update.Finish();
    return Rewrite::Rewritten;
  }

 private:
  // How many fonts name each descendant.
  std::map<QPDFObjGen, int> FontsOfDescendants() const {
    std::map<QPDFObjGen, int> fontsOf;
    for (const auto& [ref, font] : m_fonts) ++fontsOf[font.descendant];
    return fontsOf;
  }

  // Whether the font is paired and its descendant is an object of its own that no other font
  // names: its widths may change.
  static bool OwnsDescendant(const FileFont& font, const std::map<QPDFObjGen, int>& fontsOf) {
    return font.face && font.descendant.getObj() > 0 && fontsOf.at(font.descendant) == 1;
  }

  // Gives each shared code whose glyph was drawn with and without an advance a hidden code after
  // the font's own for each format mark it was drawn for (see SharedGlyphs::hidden).
  static void Hide(FileFont& font, SharedGlyphs& glyphs) {
    const PrintedFace& face = *font.face;
    for (const auto& [code, glyph] : glyphs.shared) {
      if (DrawnForMarks(face, *glyph) != std::pair(true, true)) continue;
      for (const TextRun& run : glyph->runs) {
        if (!face.Unadvancing(run.text) || face.texts[run.text].empty() || glyphs.hidden.count({code, run.text}) ||
            font.codes + glyphs.hidden.size() > 0xFFFF)
          continue;
        const uint16_t hidden = static_cast<uint16_t>(font.codes + glyphs.hidden.size());
        glyphs.hidden.emplace(std::pair(code, run.text), hidden);
        glyphs.named.resize(hidden + 1, kNoText);
        glyphs.named[hidden] = run.text;
        font.named[hidden] = face.texts[run.text];
      }
    }
  }

  // The new descendant of each paired font whose glyphs drawn only for format marks do not already
  // have no width (see PrintedFace::unadvancing), or that shows hidden codes; a descendant another
  // font names too keeps its widths.
  std::vector<NewDescendant> Narrowed(const std::map<QPDFObjGen, int>& fontsOf,
                                      const std::map<QPDFObjGen, SharedGlyphs>& shared) {
    std::vector<NewDescendant> narrowed;
    for (const auto& [ref, font] : m_fonts) {
      if (!OwnsDescendant(font, fontsOf)) continue;
      std::vector<uint16_t> codes = Unadvanced(*font.face);
      const FileFont& own = font;  // clang 14 lets no lambda capture a structured binding
      std::erase_if(codes, [&](uint16_t code) { return InDoubt(own, code); });
      auto glyphs = shared.find(ref);
      const std::map<std::pair<uint16_t, uint32_t>, uint16_t> none;
      const std::map<std::pair<uint16_t, uint32_t>, uint16_t>& hidden = glyphs == shared.end() ? none : glyphs->second.hidden;
      if (codes.empty() && hidden.empty()) continue;
      // Its dictionary alone: the objects it names (the embedded font among them) keep their numbers.
      const PdfObjects::Reading reading = m_objects.Read({font.descendant}, Reach::Named);
      QPDFObjectHandle descendant = reading.Get(font.descendant);
      const std::optional<QPDFObjectHandle> widths = WidthsWithNone(descendant, codes, font.codes, hidden.size());
      // The hidden codes are named and shown already: their widths must follow.
      if (!widths && !hidden.empty()) throw std::runtime_error("hidden codes a font's widths cannot take");
      if (!widths) continue;
      QPDFObjectHandle value = descendant.shallowCopy();
      value.replaceKey("/W", *widths);
      if (!hidden.empty()) value.removeKey("/CIDToGIDMap");
      narrowed.push_back({font.descendant, value.unparse(), hidden.empty() ? std::string() : ToGlyph(font.codes, hidden)});
    }
    return narrowed;
  }

  // Whether the library warned of what it read. A file read in pieces throws instead: the whole
  // file's reading decides where the sink has had nothing yet (see Mend).
  bool Warned() {
    if (!m_objects.AnyWarnings()) return false;
    if (m_objects.InPieces()) throw std::runtime_error("a file the library warned of");
    return true;
  }

  // The fonts of no resources.
  static const FontResources& Empty() {
    static const FontResources none;
    return none;
  }

  // Walks the page tree in page order, each node once. What a page gives (its contents and the
  // names of its fonts) is kept apart, in a few bytes, and nothing of the library's is held.
  bool ReadPages(QPDFObjGen node, const FontResources* fonts, int depth) {
    if (depth > kMaxDepth || node.getObj() <= 0) return false;
    if (!m_seen.insert(node.getObj()).second) return false;
    std::vector<QPDFObjGen> kids;
    bool hasKids = false;
    {
      const PdfObjects::Reading reading = m_objects.ReadNode(node, kids, hasKids);
      QPDFObjectHandle dict = reading.Get(node);
      if (!dict.isDictionary()) return false;
      QPDFObjectHandle resources = dict.getKey("/Resources");
      if (resources.isIndirect()) {
        fonts = FontsOf(resources.getObjGen());
      } else if (resources.isDictionary()) {
        // The node's own: the fonts it names are read through stand-ins.
        const PdfObjects::Reading named = m_objects.Read({node}, Reach::Named);
        fonts = &*m_fontResources.insert(FontNames(named.Get(node).getKey("/Resources"))).first;
      }
      if (!hasKids) {
        PdfPage page;
        page.firstContent = static_cast<uint32_t>(m_pages.contents.size());
        page.fonts = fonts;
        QPDFObjectHandle contents = dict.getKey("/Contents");
        if (contents.isIndirect()) {
          m_pages.contents.push_back(contents.getObjGen());
        } else if (contents.isArray()) {
          for (QPDFObjectHandle stream : contents.aitems())
            m_pages.contents.push_back(stream.isIndirect() ? stream.getObjGen() : QPDFObjGen());
        }
        page.contents = static_cast<uint32_t>(m_pages.contents.size() - page.firstContent);
        m_pages.pages.push_back(page);
        m_objects.Release(node);
        return true;
      }
    }
    for (const QPDFObjGen& kid : kids)
      if (!ReadPages(kid, fonts, depth + 1)) return false;
    return true;
  }

  // The fonts the resources object names, held once for every page that names the same; each
  // such object is read once.
  const FontResources* FontsOf(QPDFObjGen resources) {
    if (auto read = m_resourcesRead.find(resources); read != m_resourcesRead.end()) return read->second;
    const PdfObjects::Reading reading = m_objects.Read({resources}, Reach::Named);
    const FontResources* fonts = &*m_fontResources.insert(FontNames(reading.Get(resources))).first;
    m_resourcesRead.emplace(resources, fonts);
    return fonts;
  }

  // The fonts a resources dictionary names (its /Font an object of its own or not), each by the
  // number of its font.
  FontResources FontNames(QPDFObjectHandle resources) {
    QPDFObjectHandle fonts = resources.isDictionary() ? resources.getKey("/Font") : QPDFObjectHandle::newNull();
    if (fonts.isIndirect()) {
      const QPDFObjGen og = fonts.getObjGen();
      const PdfObjects::Reading reading = m_objects.Read({og}, Reach::Named);
      return Names(reading.Get(og));
    }
    return Names(fonts);
  }
  static FontResources Names(QPDFObjectHandle fonts) {
    FontResources names;
    if (fonts.isDictionary())
      for (auto [name, font] : fonts.ditems())
        if (font.isIndirect()) names[name] = font.getObjGen();
    return names;
  }

  // The fonts the pages use that show two-byte glyph codes through a map of their own, each read
  // with everything it reaches.
  void ReadFonts() {
    std::set<QPDFObjGen> maps;
    std::set<QPDFObjGen> sharedMaps;
    for (const PdfPage& page : m_pages.pages) {
      for (const auto& [name, ref] : *page.fonts) {
        if (m_fonts.count(ref) || m_skipped.count(ref)) continue;
        const PdfObjects::Reading reading = m_objects.Read({ref}, Reach::Graph);
        QPDFObjectHandle dict = reading.Get(ref);
        FileFont font;
        if (dict.isDictionary() && dict.getKey("/Subtype").isNameAndEquals("/Type0") &&
            dict.getKey("/Encoding").isNameAndEquals("/Identity-H") && dict.getKey("/ToUnicode").isStream()) {
          QPDFObjectHandle map = dict.getKey("/ToUnicode");
          font.map = map.getObjGen();
          font.name = FontName(dict.getKey("/BaseFont"));
          font.codes = CodeCount(dict);
          if (QPDFObjectHandle cid = Descendant(dict); cid.isIndirect()) {
            font.descendant = cid.getObjGen();
            font.takesCodes = cid.isDictionary() && cid.getKey("/CIDToGIDMap").isNameAndEquals("/Identity") &&
                              WidthsWithNone(cid, {}, font.codes, 1).has_value();
          }
          std::shared_ptr<Buffer> data = map.getStreamData(qpdf_dl_generalized);
          std::string_view text(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
          if (font.map.getObj() > 0 && ReadCMap(text, font.old)) {
            if (!maps.insert(font.map).second) sharedMaps.insert(font.map);
            m_fonts.emplace(ref, std::move(font));
            continue;
          }
        }
        m_skipped.insert(ref);
      }
    }
    // A map two fonts share cannot be named after the glyphs of one of them.
    for (auto it = m_fonts.begin(); it != m_fonts.end();)
      it = sharedMaps.count(it->second.map) ? m_fonts.erase(it) : std::next(it);
  }

  // Pairs each font with the one face it agrees with, where that face agrees with no other font.
  void Pair() {
    std::map<const PrintedFace*, int> fontsOfFace;
    std::map<QPDFObjGen, std::pair<const PrintedFace*, std::set<uint32_t>>> only;
    for (auto& [ref, font] : m_fonts) {
      int agreeing = 0;
      for (const PrintedFace& face : m_printed) {
        std::set<uint32_t> inDoubt;
        if (!Agrees(font, face, inDoubt)) continue;
        ++agreeing;
        ++fontsOfFace[&face];
        only[ref] = {&face, std::move(inDoubt)};
      }
      if (agreeing != 1) only.erase(ref);
    }
    for (auto& [ref, face] : only) {
      if (fontsOfFace[face.first] != 1) continue;
      m_fonts[ref].face = face.first;
      m_fonts[ref].inDoubt = std::move(face.second);
    }
  }

  // Names each code after the characters its glyph was drawn for (see Naming), in font.named;
  // codes drawn for several texts, or that begin clusters drawn out of order, are handed to the
  // spans.
  static void Name(const QPDFObjGen& ref, FileFont& font, std::map<QPDFObjGen, SharedGlyphs>& shared) {
    const PrintedFace& face = *font.face;
    CharacterMap& named = font.named;
    named = font.old;
    SharedGlyphs glyphs{&face, std::vector<uint32_t>(face.glyphs.size(), kNoText), {}, {}, {}};
    for (size_t code = 0; code < face.glyphs.size(); ++code) {
      if (InDoubt(font, code)) {
        // Its showings are not wrapped: which were drawn for which text is not known.
        const auto old = font.old.find(static_cast<uint32_t>(code));
        glyphs.named[code] = kKeptName;
        glyphs.kept[static_cast<uint16_t>(code)] = old == font.old.end() ? std::u16string() : old->second;
        continue;
      }
      const DrawnGlyph& glyph = face.glyphs[code];
      std::vector<TextRun> totals;
      for (const TextRun& run : glyph.runs) {
        auto it = std::find_if(totals.begin(), totals.end(), [&](const TextRun& t) { return t.text == run.text; });
        if (it == totals.end()) {
          totals.push_back(run);
        } else {
          it->count += run.count;
        }
      }
      if (totals.empty()) continue;  // a glyph 0 never drawn keeps its name
      const TextRun* best = Naming(face, glyph.glyph, totals);
      glyphs.named[code] = best->text;
      if (face.texts[best->text].empty()) {
        named.erase(static_cast<uint32_t>(code));
      } else {
        named[static_cast<uint32_t>(code)] = face.texts[best->text];
      }
      const bool beginsClusters =
          std::any_of(glyph.runs.begin(), glyph.runs.end(), [](const TextRun& r) { return r.clusterGlyphs > 0; });
      if (totals.size() > 1 || beginsClusters) glyphs.shared[static_cast<uint16_t>(code)] = &glyph;
    }
    if (!glyphs.shared.empty()) shared.emplace(ref, std::move(glyphs));
  }

  // The codes keep the names the file's own map gives them, and no showing of them is wrapped.
  static void Keep(FileFont& font, std::map<QPDFObjGen, SharedGlyphs>& shared, const QPDFObjGen& ref,
                   const std::vector<uint16_t>& codes) {
    SharedGlyphs& glyphs = shared.at(ref);
    for (uint16_t code : codes) {
      auto old = font.old.find(code);
      if (old == font.old.end()) {
        font.named.erase(code);
      } else {
        font.named[code] = old->second;
      }
      glyphs.named[code] = kKeptName;
      glyphs.kept[code] = old == font.old.end() ? std::u16string() : old->second;
      glyphs.shared.erase(code);
    }
    if (glyphs.shared.empty()) shared.erase(ref);
  }

  PdfObjects& m_objects;
  const std::vector<PrintedFace>& m_printed;
  // The page tree's nodes met, by number: a set, as a kid's number is read before it is checked
  // against the file.
  std::unordered_set<int> m_seen;
  PdfPages m_pages;
  std::set<FontResources> m_fontResources;
  std::map<QPDFObjGen, const FontResources*> m_resourcesRead;
  std::map<QPDFObjGen, FileFont> m_fonts;
  std::set<QPDFObjGen> m_skipped;
};

std::atomic<size_t> g_filesReadWhole{0};

// Mends the file the objects read: the rewrite reads only the objects of the text layer and
// passes the others through unread, so a table that misses them makes no file to add to.
Rewrite MendWith(PdfObjects& objects, InputSource& file, const std::vector<PrintedFace>& printed, const Sink& sink) {
  if (objects.Encrypted() || !objects.ObjectsWhereListed()) return Rewrite::Unreadable;
  return TextLayer(objects, printed).Run(file, sink);
}

// Reads the file (with open where it is not read in pieces) and, where its text layer changes,
// hands it to the sink read again from file, with the new objects. Any exception of the library
// is a file it cannot read; but where the file was read in pieces and the sink has had nothing
// yet, the whole file's reading decides.
Rewrite Mend(const std::function<void(QPDF&)>& open, InputSource& file, const std::vector<PrintedFace>& printed,
             const Sink& sink) {
  bool started = false;
  const Sink counted = [&](std::string_view piece) {
    started = true;
    return sink(piece);
  };
  try {
    PdfObjects objects(file, open);
    if (!objects.InPieces()) {
      ++g_filesReadWhole;
      return MendWith(objects, file, printed, counted);
    }
    try {
      return MendWith(objects, file, printed, counted);
    } catch (const std::exception&) {
      if (started) return Rewrite::Unreadable;
    }
    ++g_filesReadWhole;
    return MendWith(*PdfObjects::Whole(file, open), file, printed, counted);
  } catch (const std::exception&) {
    return Rewrite::Unreadable;
  }
}

}  // namespace

size_t FilesReadWhole() { return g_filesReadWhole; }

bool IsComplete(std::string_view head, std::string_view tail) {
  size_t marker = tail.rfind("%%EOF");
  if (head.substr(0, 5) != "%PDF-" || marker == std::string_view::npos) return false;
  for (size_t i = marker + 5; i < tail.size(); ++i)
    if (std::string_view(" \t\r\n\f").find(tail[i]) == std::string_view::npos && tail[i] != '\0') return false;
  return true;
}

bool IsCompleteFile(const std::u16string& path) {
  plat::File f;
  if (!f.Open(path, plat::File::ForRead)) return false;
  const long long size = f.Size();
  std::string head(5, '\0'), tail(static_cast<size_t>(std::clamp<long long>(size, 0, 1024)), '\0');
  if (size < static_cast<long long>(head.size()) || f.Read(head.data(), head.size()) != static_cast<long long>(head.size()) ||
      f.Seek(size - static_cast<long long>(tail.size())) < 0 ||
      f.Read(tail.data(), tail.size()) != static_cast<long long>(tail.size()))
    return false;
  return IsComplete(head, tail);
}

Rewrite MendTextLayer(const std::u16string& path, const std::vector<PrintedFace>& printed, const Sink& sink) {
  // A file cut short may still read, but is not made whole by the rewrite.
  if (!IsCompleteFile(path)) return Rewrite::Unreadable;
  const std::string name = plat::ToUtf8(path);
  try {
    FileInputSource file(name.c_str());
    return Mend([&](QPDF& pdf) { pdf.processFile(name.c_str()); }, file, printed, sink);
  } catch (const std::exception&) {
    return Rewrite::Unreadable;  // it cannot be opened
  }
}

Rewrite MendTextLayer(std::string_view pdf, const std::vector<PrintedFace>& printed, std::string& out) {
  if (!IsComplete(pdf, pdf)) return Rewrite::Unreadable;  // cut short, though it may still read
  std::string result;
  Buffer bytes(reinterpret_cast<unsigned char*>(const_cast<char*>(pdf.data())), pdf.size());  // only read
  BufferInputSource file("printed document", &bytes);
  const Rewrite r = Mend([&](QPDF& qpdf) { qpdf.processMemoryFile("printed document", pdf.data(), pdf.size()); }, file,
                         printed, [&](std::string_view piece) {
                           result.append(piece);
                           return true;
                         });
  if (r == Rewrite::Rewritten) out = std::move(result);
  return r;
}

}  // namespace pdftext
