// A font of the file is paired with a printed face only where that is certain: the writer names
// the font after the face, covers as many codes as the face has glyphs, and names every code it
// maps after a character whose glyph in that face is the glyph the printer drew first at that
// place. The n-th glyph drawn first then has code n, and its characters are known.
#include "objects/core/pdf_text_layer.h"

#include "objects/core/qpdf_compat.h"  // before the library's headers

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/FileInputSource.hh>
#include <qpdf/QPDF.hh>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "objects/core/pdf_cmap.h"
#include "objects/core/pdf_font_codes.h"
#include "objects/core/pdf_spans.h"
#include "objects/core/pdf_update.h"
#include "platform/base/files.h"
#include "platform/base/text.h"

namespace pdftext {
namespace {

using namespace std::string_view_literals;

// Far deeper than the page tree of any printed document.
constexpr int kMaxDepth = 64;

// A font of the file that shows two-byte glyph codes and names them in a map of its own.
struct FileFont {
  QPDFObjectHandle map;  // its ToUnicode stream
  std::string name;      // its BaseFont, without a subset tag
  CharacterMap old;
  CharacterMap named;    // the map named after the glyphs drawn
  size_t codes = 0;      // how many codes it has
  const PrintedFace* face = nullptr;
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

bool Agrees(const FileFont& font, const PrintedFace& face) {
  if (font.name.empty() || font.name != face.name || font.codes != face.glyphs.size() || !face.glyphOf) return false;
  for (const DrawnGlyph& glyph : face.glyphs)
    for (const TextRun& run : glyph.runs)
      if (run.text >= face.texts.size() || run.count == 0) return false;
  for (const auto& [code, units] : font.old) {
    if (code >= face.glyphs.size()) return false;
    std::optional<char32_t> c = OneCharacter(units);
    if (c && face.glyphOf(*c) != face.glyphs[code].glyph) return false;
  }
  return true;
}

// Which of the texts a glyph was drawn for (each with its total count) names it. One that is a
// character the face's own map gives the glyph goes first (a precomposed character before the
// combining sequence composed into its glyph, a syllable before its jamo): a reader that ignores
// the spans then reads the glyph as the writer's own map, which names it after such a character,
// or better. Among those, or where none is, the text drawn most, the first drawn of equals.
const TextRun* Naming(const PrintedFace& face, uint32_t glyph, const std::vector<TextRun>& totals) {
  const TextRun* best = &totals[0];
  if (totals.size() == 1) return best;
  auto own = [&](const TextRun& t) {
    std::optional<char32_t> c = OneCharacter(face.texts[t.text]);
    return glyph != 0 && c && face.glyphOf(*c) == glyph;
  };
  bool bestOwn = own(*best);
  for (const TextRun& t : totals) {
    const bool tOwn = own(t);
    if ((tOwn && !bestOwn) || (tOwn == bestOwn && t.count > best->count)) {
      best = &t;
      bestOwn = tOwn;
    }
  }
  return best;
}

class TextLayer {
 public:
  TextLayer(QPDF& pdf, const std::vector<PrintedFace>& printed) : m_pdf(pdf), m_printed(printed) {}

  // Hands the file read again from file to the sink, with the new maps and content streams, when
  // something changes.
  Rewrite Run(InputSource& file, const Sink& sink) {
    PdfUpdate update(sink, m_pdf, file);
    QPDFObjectHandle root = m_pdf.getTrailer().getKey("/Root");
    if (!root.isDictionary() || !ReadPages(root.getKey("/Pages"), QPDFObjectHandle::newNull(), 0)) return Rewrite::Unreadable;
    ReadFonts();
    Pair();
    std::map<QPDFObjGen, SharedGlyphs> shared;
    for (auto& [ref, font] : m_fonts)
      if (font.face) Name(ref, font, shared);
    // A shared glyph whose showings do not add up keeps the file's own name: the doubt stays with
    // that glyph, and every other glyph and font is named after what was drawn.
    std::map<QPDFObjGen, std::vector<uint16_t>> uncounted;
    if (!shared.empty() && !UncountedGlyphs(m_pages, shared, uncounted)) return Rewrite::Unreadable;
    for (const auto& [ref, codes] : uncounted) Keep(m_fonts[ref], shared, ref, codes);
    std::vector<QPDFObjectHandle> maps;  // the maps that changed
    for (auto& [ref, font] : m_fonts) {
      if (!font.face || font.named == font.old) continue;
      font.map.replaceStreamData(WriteCMap(font.named), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
      maps.push_back(font.map);
    }
    if (m_pdf.anyWarnings()) return Rewrite::Unreadable;
    if (maps.empty() && shared.empty()) return Rewrite::Unchanged;
    if (!shared.empty() &&
        !WrapSharedGlyphs(m_pages, shared, [&](QPDFObjectHandle stream, std::string_view data) { update.Stream(stream, data); }))
      return Rewrite::Unreadable;
    Write(maps, update);
    if (m_pdf.anyWarnings()) return Rewrite::Unreadable;
    update.Finish();
    return Rewrite::Rewritten;
  }

 private:
  // Walks the page tree in page order, each node once. What a page gives (its contents and the
  // names of its fonts) is kept apart, and the page and its resources are let go: the library
  // would hold every object it read until the end.
  bool ReadPages(QPDFObjectHandle node, QPDFObjectHandle resources, int depth) {
    if (!node.isDictionary() || depth > kMaxDepth) return false;
    if (node.isIndirect() && !m_seen.insert(node.getObjGen()).second) return false;
    if (node.hasKey("/Resources")) resources = node.getKey("/Resources");
    QPDFObjectHandle kids = node.getKey("/Kids");
    if (kids.isArray()) {
      for (QPDFObjectHandle kid : kids.getArrayAsVector())
        if (!ReadPages(kid, resources, depth + 1)) return false;
      return true;
    }
    if (!kids.isNull()) return false;
    m_pages.push_back({Own(node.getKey("/Contents")), FontsOf(resources)});
    Release(node);
    return true;
  }

  // The fonts the resources name, held once for every page that names the same; resources of the
  // file's own are read once and let go.
  const FontResources* FontsOf(QPDFObjectHandle resources) {
    const bool own = resources.isIndirect();
    if (own)
      if (auto read = m_resourcesRead.find(resources.getObjGen()); read != m_resourcesRead.end()) return read->second;
    const FontResources* fonts = &*m_fontResources.insert(FontNames(resources)).first;
    if (own) {
      m_resourcesRead.emplace(resources.getObjGen(), fonts);
      // Empty, not null: a page read later would find no resources behind a null.
      m_pdf.replaceObject(resources.getObjGen(), QPDFObjectHandle::newDictionary());
    }
    return fonts;
  }

  // The contents through handles of the file's own: what the page's dictionary holds goes with it.
  QPDFObjectHandle Own(QPDFObjectHandle contents) {
    if (contents.isIndirect()) return m_pdf.getObjectByObjGen(contents.getObjGen());
    if (!contents.isArray()) return QPDFObjectHandle::newNull();  // no content stream
    std::vector<QPDFObjectHandle> streams;
    for (QPDFObjectHandle stream : contents.getArrayAsVector())
      streams.push_back(stream.isIndirect() ? m_pdf.getObjectByObjGen(stream.getObjGen()) : QPDFObjectHandle::newNull());
    return QPDFObjectHandle::newArray(streams);
  }

  static FontResources FontNames(QPDFObjectHandle resources) {
    FontResources names;
    QPDFObjectHandle fonts = resources.isDictionary() ? resources.getKey("/Font") : QPDFObjectHandle::newNull();
    if (fonts.isDictionary())
      for (auto [name, font] : fonts.ditems())
        if (font.isIndirect()) names[name] = font.getObjGen();
    return names;
  }

  // Lets the library's copy of a page go: nothing reads it again.
  void Release(QPDFObjectHandle page) {
    if (page.isIndirect()) m_pdf.replaceObject(page.getObjGen(), QPDFObjectHandle::newNull());
  }

  // The fonts the pages use that show two-byte glyph codes through a map of their own.
  void ReadFonts() {
    std::set<QPDFObjGen> maps;
    std::set<QPDFObjGen> sharedMaps;
    for (const PdfPage& page : m_pages) {
      for (const auto& [name, ref] : *page.fonts) {
        if (m_fonts.count(ref) || m_skipped.count(ref)) continue;
        QPDFObjectHandle dict = m_pdf.getObjectByObjGen(ref);
        FileFont font;
        if (dict.isDictionary() && dict.getKey("/Subtype").isNameAndEquals("/Type0") &&
            dict.getKey("/Encoding").isNameAndEquals("/Identity-H") && dict.getKey("/ToUnicode").isStream()) {
          font.map = dict.getKey("/ToUnicode");
          font.name = FontName(dict.getKey("/BaseFont"));
          font.codes = CodeCount(dict);
          std::shared_ptr<Buffer> data = font.map.getStreamData(qpdf_dl_generalized);
          std::string_view text(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
          if (ReadCMap(text, font.old)) {
            if (!maps.insert(font.map.getObjGen()).second) sharedMaps.insert(font.map.getObjGen());
            m_fonts.emplace(ref, std::move(font));
            continue;
          }
        }
        m_skipped.insert(ref);
      }
    }
    // A map two fonts share cannot be named after the glyphs of one of them.
    for (auto it = m_fonts.begin(); it != m_fonts.end();)
      it = sharedMaps.count(it->second.map.getObjGen()) ? m_fonts.erase(it) : std::next(it);
  }

  // Pairs each font with the one face it agrees with, where that face agrees with no other font.
  void Pair() {
    std::map<const PrintedFace*, int> fontsOfFace;
    std::map<QPDFObjGen, const PrintedFace*> only;
    for (auto& [ref, font] : m_fonts) {
      int agreeing = 0;
      for (const PrintedFace& face : m_printed) {
        if (!Agrees(font, face)) continue;
        ++agreeing;
        ++fontsOfFace[&face];
        only[ref] = &face;
      }
      if (agreeing != 1) only.erase(ref);
    }
    for (auto& [ref, face] : only)
      if (fontsOfFace[face] == 1) m_fonts[ref].face = face;
  }

  // Names each code after the characters its glyph was drawn for (see Naming), in font.named;
  // codes drawn for several texts are handed to the spans.
  static void Name(const QPDFObjGen& ref, FileFont& font, std::map<QPDFObjGen, SharedGlyphs>& shared) {
    const PrintedFace& face = *font.face;
    CharacterMap& named = font.named;
    named = font.old;
    SharedGlyphs glyphs{&face, std::vector<uint32_t>(face.glyphs.size(), kNoText), {}, {}};
    for (size_t code = 0; code < face.glyphs.size(); ++code) {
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
      if (totals.size() > 1) glyphs.shared[static_cast<uint16_t>(code)] = &glyph;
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

  // The new maps, after the content streams.
  static void Write(const std::vector<QPDFObjectHandle>& maps, PdfUpdate& update) {
    for (QPDFObjectHandle map : maps) {
      std::shared_ptr<Buffer> data = map.getStreamData(qpdf_dl_generalized);
      update.Stream(map, std::string_view(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()));
    }
  }

  QPDF& m_pdf;
  const std::vector<PrintedFace>& m_printed;
  std::set<QPDFObjGen> m_seen;
  std::vector<PdfPage> m_pages;
  std::set<FontResources> m_fontResources;
  std::map<QPDFObjGen, const FontResources*> m_resourcesRead;
  std::map<QPDFObjGen, FileFont> m_fonts;
  std::set<QPDFObjGen> m_skipped;
};

// Every object the file's table lists in place starts where its entry says. The rewrite reads
// only the objects of the text layer and passes the others through unread: a table that misses
// them makes no file to add to.
bool ObjectsWhereListed(QPDF& pdf, InputSource& file) {
  for (const auto& [og, entry] : pdf.getXRefTable()) {
    if (entry.getType() != 1) continue;
    char head[48];
    file.seek(entry.getOffset(), SEEK_SET);
    std::string_view text(head, file.read(head, sizeof head));
    auto number = [&](int expected) {
      const size_t start = text.find_first_not_of(" \t\r\n\f\0"sv);
      if (start == std::string_view::npos) return false;
      int value = -1;
      const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
      text.remove_prefix(static_cast<size_t>(end - text.data()));
      return error == std::errc() && value == expected;
    };
    if (!number(og.getObj()) || !number(og.getGen())) return false;
    const size_t keyword = text.find_first_not_of(" \t\r\n\f\0"sv);
    if (keyword == 0 || keyword == std::string_view::npos || text.substr(keyword, 3) != "obj") return false;
  }
  return true;
}

// Reads the file with open and, where its text layer changes, hands it to the sink read again from
// file, with the new objects; any exception of the library is a file it cannot read.
template <typename Open>
Rewrite Mend(Open open, InputSource& file, const std::vector<PrintedFace>& printed, const Sink& sink) {
  try {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.setAttemptRecovery(false);
    open(pdf);
    if (pdf.isEncrypted() || !ObjectsWhereListed(pdf, file)) return Rewrite::Unreadable;
    return TextLayer(pdf, printed).Run(file, sink);
  } catch (const std::exception&) {
    return Rewrite::Unreadable;
  }
}

}  // namespace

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
