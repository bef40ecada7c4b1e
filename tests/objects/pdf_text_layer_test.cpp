// The text layer of a printed PDF named after the glyphs drawn (objects/core/pdf_text_layer.h) and
// the character maps it reads and writes (objects/core/pdf_cmap.h), on small files laid out as
// Qt's PDF writer lays them out: a page whose Type0 font shows two-byte Identity-H codes, its
// descendant font's widths and a ToUnicode map that names each code after the lowest code point
// of the basic plane that the face maps to its glyph, and the subset of the face it embeds as a
// TrueType font whose glyph n code n shows. What comes out is read back with libqpdf.
#include <gtest/gtest.h>
#include "objects/core/qpdf_compat.h"  // before the library's headers

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "objects/core/pdf_cmap.h"
#include "objects/core/pdf_font_codes.h"
#include "objects/core/pdf_text_layer.h"
#include "pdf_file_fixture.h"
#include "platform/base/text.h"

namespace {

using pdftext::CharacterMap;
using pdftext::PrintedFace;
using pdftext::Rewrite;

// ---- files as Qt writes them -------------------------------------------------------------------

using pdffixture::PdfFile;

std::string Hex4(uint32_t code) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04x", code);
  return hex;
}

// A ToUnicode stream's text around its entries.
std::string CMapText(const std::string& entries) {
  return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
         "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
         "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
         "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
         entries + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// The widths Qt gives a font whose glyphs, glyph 0 among them, are all one width: a default
// width and no list.
const std::string kOneWidth = "/DW 1000";

// One font of a file: its name, how many codes it has and its map.
struct FontParts {
  std::string baseFont;
  size_t codes = 0;
  std::string cmap;
  std::string kind = "/Subtype /Type0\n/Encoding /Identity-H\n";
  std::string widths;   // the descendant's widths as written ("/W [...]", kOneWidth), when not Qt's list of the codes
  std::string toGlyph = "/Identity";  // the descendant's CIDToGIDMap
  std::string fontFile;  // the embedded TrueType font, when not Qt's subset of the codes; "none" for none
};

// The descendant font's widths of codes 0 to codes - 1, as Qt lists them.
std::string Widths(size_t codes) {
  if (codes <= 3) {
    std::string w = "[0 [";
    for (size_t i = 0; i < codes; ++i) w += "1000 ";
    return w + "]]";
  }
  return "[0 [1000 1000 224] 3 " + std::to_string(codes - 1) + " 1000]";
}

std::string BigEndian(uint32_t v, int bytes) {
  std::string out;
  for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift & 0xFF);
  return out;
}

// A TrueType font of that many glyphs as far as its count goes: its table directory (a table
// before the maximum profile, as Qt orders them) and the profile.
std::string TrueType(size_t glyphs) {
  const std::string head(54, '\0');
  const uint32_t maxpAt = 12 + 2 * 16 + static_cast<uint32_t>(head.size());
  return BigEndian(0x00010000, 4) + BigEndian(2, 2) + BigEndian(32, 2) + BigEndian(1, 2) + BigEndian(0, 2) + "head" +
         BigEndian(0, 4) + BigEndian(44, 4) + BigEndian(54, 4) + "maxp" + BigEndian(0, 4) + BigEndian(maxpAt, 4) +
         BigEndian(32, 4) + head + BigEndian(0x00010000, 4) + BigEndian(static_cast<uint32_t>(glyphs), 2) +
         std::string(26, '\0');
}

// The bytes compressed, as Qt writes its streams.
std::string Deflated(const std::string& bytes) {
  std::string out;
  Pl_String sink("deflated", nullptr, out);
  Pl_Flate flate("deflate", &sink, Pl_Flate::a_deflate);
  flate.writeString(bytes);
  flate.finish();
  return out;
}

// Adds the font, its descendant, the font it embeds and its map; the font's object.
int AddFont(PdfFile& pdf, const FontParts& parts) {
  const int map = pdf.AddStream("", parts.cmap);
  const std::string font = parts.fontFile.empty() ? TrueType(parts.codes) : parts.fontFile;
  const std::string fontFile =
      font == "none" ? ""
                     : "/FontFile2 " + std::to_string(pdf.AddStream("/Filter /FlateDecode\n/Length1 " + std::to_string(font.size()) + "\n",
                                                                    Deflated(font))) +
                           " 0 R\n";
  const int descriptor = pdf.Add("<< /Type /FontDescriptor\n/FontName /" + parts.baseFont +
                                 "\n/Flags 4\n/FontBBox [-1002 -1048 2928 1808]\n/ItalicAngle 0\n/Ascent 1160\n"
                                 "/Descent -288\n/CapHeight 1160\n/StemV 80\n" + fontFile + ">>");
  const int cid = pdf.Add("<< /Type /Font\n/Subtype /CIDFontType2\n/BaseFont /" + parts.baseFont +
                          "\n/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>\n/FontDescriptor " +
                          std::to_string(descriptor) + " 0 R\n/CIDToGIDMap " + parts.toGlyph + "\n" +
                          (parts.widths.empty() ? "/W " + Widths(parts.codes) : parts.widths) + "\n>>");
  return pdf.Add("<< /Type /Font\n" + parts.kind + "/BaseFont /" + parts.baseFont + "\n/DescendantFonts [" +
                 std::to_string(cid) + " 0 R]\n/ToUnicode " + std::to_string(map) + " 0 R>>");
}

// How a document's objects are laid out: as Qt writes them, or in another shape a file may have,
// which the rewrite reads as well (some only by reading the whole file).
enum class Shape {
  kAsQt,
  kContentsObject,    // a page's contents an array object of its own
  kFontsObject,       // the resources' fonts a dictionary object of their own
  kResourcesInPage,   // each page's resources written in the page
  kResourcesInTree,   // the resources written in the page tree's root, for every page
  kKidsObject,        // the tree's kids an array object of its own
  kTwoLevels,         // the pages under a node of their own below the root
  kLengthBefore,      // each content stream's length an object before the stream
};

// A document of the fonts (resources /F1, /F2, ... on every page) and pages, each page's content
// one stream or several, in the shape given.
std::string ShapedDocument(const std::vector<FontParts>& fonts, const std::vector<std::vector<std::string>>& pages,
                           Shape shape, const std::string& trailerExtra = "") {
  PdfFile pdf;
  pdf.Add("<<\n/Title ()\n/Creator ()\n/Producer (Qt 6.4.2)\n>>");
  const int catalog = pdf.Reserve();
  const int tree = pdf.Reserve();
  const int node = shape == Shape::kTwoLevels ? pdf.Reserve() : tree;
  std::string fontRefs;
  for (size_t i = 0; i < fonts.size(); ++i)
    fontRefs += "/F" + std::to_string(i + 1) + " " + std::to_string(AddFont(pdf, fonts[i])) + " 0 R\n";
  const std::string fontsEntry =
      shape == Shape::kFontsObject ? std::to_string(pdf.Add("<<\n" + fontRefs + ">>")) + " 0 R" : "<<\n" + fontRefs + ">>";
  const std::string resourcesDict = "<<\n/ColorSpace <<\n/CSp /DeviceRGB\n>>\n/Font " + fontsEntry + "\n>>";
  const int resources = pdf.Add(resourcesDict);
  std::string pageResources = "\n/Resources " + std::to_string(resources) + " 0 R";
  if (shape == Shape::kResourcesInPage) pageResources = "\n/Resources " + resourcesDict;
  if (shape == Shape::kResourcesInTree) pageResources.clear();
  std::string kids;
  for (const std::vector<std::string>& contents : pages) {
    std::string refs;
    for (const std::string& content : contents) {
      if (shape == Shape::kLengthBefore) {
        const int length = pdf.Add(std::to_string(content.size()));
        refs += std::to_string(pdf.Add("<<\n/Length " + std::to_string(length) + " 0 R\n>>\nstream\n" + content + "\nendstream")) +
                " 0 R ";
      } else {
        refs += std::to_string(pdf.AddStream("", content)) + " 0 R ";
      }
    }
    std::string ref = contents.size() == 1 ? refs : "[" + refs + "]";
    if (shape == Shape::kContentsObject) ref = std::to_string(pdf.Add("[" + refs + "]")) + " 0 R";
    kids += std::to_string(pdf.Add("<<\n/Type /Page\n/Parent " + std::to_string(node) + " 0 R\n/Contents " + ref +
                                   pageResources + "\n/MediaBox [0 0 595.000000 842.000000]\n>>")) +
            " 0 R\n";
  }
  const std::string count = "\n/Count " + std::to_string(pages.size());
  pdf.Set(catalog, "<<\n/Type /Catalog\n/Pages " + std::to_string(tree) + " 0 R\n>>");
  const std::string treeResources = shape == Shape::kResourcesInTree ? "\n/Resources " + resourcesDict : "";
  if (shape == Shape::kTwoLevels) {
    pdf.Set(node, "<<\n/Type /Pages\n/Parent " + std::to_string(tree) + " 0 R\n/Kids \n[\n" + kids + "]" + count + "\n>>");
    kids = std::to_string(node) + " 0 R\n";
  }
  const std::string kidsEntry = shape == Shape::kKidsObject ? std::to_string(pdf.Add("[\n" + kids + "]")) + " 0 R" : "\n[\n" + kids + "]";
  pdf.Set(tree, "<<\n/Type /Pages\n/Kids " + kidsEntry + count + treeResources + "\n>>");
  return pdf.Write(catalog, "/Info 1 0 R\n" + trailerExtra);
}

std::string QtDocument(const std::vector<FontParts>& fonts, const std::vector<std::vector<std::string>>& pages,
                       const std::string& trailerExtra = "") {
  return ShapedDocument(fonts, pages, Shape::kAsQt, trailerExtra);
}

// A text object showing each code on its own, as Qt does, in the font of the resource.
std::string Shows(const std::vector<uint32_t>& codes, const std::string& font = "/F1") {
  std::string s = "/GSa gs /CSp cs /CSp CS\n0.240000000 0 0 -0.240000000 10.0800000 831.919999 cm\nq\nBT\n" + font +
                  " 40 Tf 1 0 0 -1 0 0 Tm\n";
  bool first = true;
  for (uint32_t code : codes) {
    s += (first ? "100 -135 Td <" : "39.9843750 0 Td <") + Hex4(code) + "> Tj\n";
    first = false;
  }
  return s + "ET\nQ\n";
}

// ---- what a printer drew -----------------------------------------------------------------------

// One glyph drawn for a text; one that begins a cluster drawn out of its characters' order holds
// the cluster's text and glyph count.
struct Draw {
  uint32_t glyph;
  std::u16string text;
  std::u16string cluster = {};
  uint32_t clusterGlyphs = 0;
};

// A face as the recorder hands it over, with the codes the writer shows for its glyphs in the
// order drawn (code n for the n-th glyph drawn first, after glyph 0).
struct Drawing {
  PrintedFace face;
  std::vector<uint32_t> codes;
  std::map<char32_t, uint32_t> chars;  // the face's own character map
};

Drawing Drawn(const std::string& name, const std::vector<Draw>& draws, const std::map<char32_t, uint32_t>& chars) {
  Drawing d;
  d.face.name = name;
  d.face.glyphs.push_back({0, {}});
  d.chars = chars;
  std::map<uint32_t, uint32_t> codeOf{{0, 0}};
  for (const Draw& draw : draws) {
    auto [code, added] = codeOf.try_emplace(draw.glyph, static_cast<uint32_t>(d.face.glyphs.size()));
    if (added) d.face.glyphs.push_back({draw.glyph, {}});
    auto indexOf = [&](const std::u16string& units) {
      uint32_t text = 0;
      while (text < d.face.texts.size() && d.face.texts[text] != units) ++text;
      if (text == d.face.texts.size()) d.face.texts.push_back(units);
      return text;
    };
    const uint32_t text = indexOf(draw.text);
    const uint32_t cluster = draw.clusterGlyphs ? indexOf(draw.cluster) : 0;
    std::vector<pdftext::TextRun>& runs = d.face.glyphs[code->second].runs;
    if (!runs.empty() && runs.back().text == text && runs.back().cluster == cluster &&
        runs.back().clusterGlyphs == draw.clusterGlyphs) {
      ++runs.back().count;
    } else {
      runs.push_back({text, 1, cluster, draw.clusterGlyphs});
    }
    d.codes.push_back(code->second);
  }
  d.face.glyphOf = [chars](char32_t c) {
    auto it = chars.find(c);
    return it == chars.end() ? 0u : it->second;
  };
  return d;
}

// The map Qt writes for the face: each code after the lowest code point of the basic plane the
// face maps to its glyph but U+0000, none where no such character is, code 0 after U+0000
// whatever the face maps it to; runs of named codes listed in ranges.
CharacterMap QtNames(const Drawing& d) {
  CharacterMap names{{0, std::u16string(1, u'\0')}};
  for (size_t code = 1; code < d.face.glyphs.size(); ++code)
    for (const auto& [c, glyph] : d.chars)
      if (c != 0 && c <= 0xFFFF && glyph == d.face.glyphs[code].glyph) {
        names[static_cast<uint32_t>(code)] = std::u16string(1, static_cast<char16_t>(c));
        break;
      }
  return names;
}

std::string QtMap(const CharacterMap& names) {
  std::string ranges;
  int count = 0;
  for (auto it = names.begin(); it != names.end();) {
    const uint32_t first = it->first;
    uint32_t last = first;
    std::string dsts;
    for (; it != names.end() && it->first == last + (dsts.empty() ? 0 : 1); ++it) {
      last = it->first;
      dsts += "<" + pdftext::HexUnits(it->second) + "> ";
    }
    ranges += "<" + Hex4(first) + "> <" + Hex4(last) + "> " +
              (first == last ? dsts.substr(0, dsts.size() - 1) : "[" + dsts + "]") + "\n";
    ++count;
  }
  return CMapText(std::to_string(count) + " beginbfrange\n" + ranges + "endbfrange\n");
}

FontParts MakeFont(const std::string& baseFont, size_t codes, const std::string& cmap) {
  FontParts font;
  font.baseFont = baseFont;
  font.codes = codes;
  font.cmap = cmap;
  return font;
}

FontParts FontOf(const Drawing& d, const std::string& name = "") {
  return MakeFont(name.empty() ? d.face.name : name, d.face.glyphs.size(), QtMap(QtNames(d)));
}

// A one-page document that shows the drawing in its one font.
std::string DocumentOf(const Drawing& d) { return QtDocument({FontOf(d)}, {{Shows(d.codes)}}); }

// ---- reading the result back -------------------------------------------------------------------

std::string Hex(const std::string& bytes) {
  std::string out;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    out += pdftext::HexUnits(std::u16string(
        1, static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) << 8 | static_cast<uint8_t>(bytes[i + 1]))));
  return out;
}

// A showing of codes ("0001") read as the characters of a span's actual text ("0001=2ED1").
std::string As(const std::string& codes, std::u16string_view text) { return codes + "=" + pdftext::HexUnits(text); }

// The showings of a page's content in order, each with the actual text of the span it stands in.
class Showings : public QPDFObjectHandle::ParserCallbacks {
 public:
  void handleObject(QPDFObjectHandle obj, size_t, size_t) override {
    if (!obj.isOperator()) {
      m_operands.push_back(obj);
      return;
    }
    const std::string op = obj.getOperatorValue();
    if (op == "BDC" || op == "BMC") {
      std::string actual;
      if (op == "BDC" && m_operands.size() == 2 && m_operands[1].isDictionary() &&
          m_operands[1].getKey("/ActualText").isString()) {
        const std::string text = m_operands[1].getKey("/ActualText").getStringValue();
        actual = text.substr(0, 2) == "\xFE\xFF" ? "=" + Hex(text.substr(2)) : "=?";
        spans.push_back(actual);
      }
      m_spans.push_back(actual);
    } else if (op == "EMC") {
      if (m_spans.empty()) {
        shown.push_back("unbalanced EMC");
      } else {
        m_spans.pop_back();
      }
    } else if (op == "Tj" && m_operands.size() == 1 && m_operands[0].isString()) {
      std::string actual;
      for (const std::string& span : m_spans)
        if (!span.empty()) actual = span;  // the innermost span that has one
      shown.push_back(Hex(m_operands[0].getStringValue()) + actual);
    }
    m_operands.clear();
  }
  void handleEOF() override {
    if (!m_spans.empty()) shown.push_back("unclosed span");
  }

  std::vector<std::string> shown;
  std::vector<std::string> spans;  // the actual text of each span, in order

 private:
  std::vector<QPDFObjectHandle> m_operands;
  std::vector<std::string> m_spans;
};

// A file read as a reader reads it: no recovery, every stream decoded.
class Reading {
 public:
  explicit Reading(std::string bytes) : m_bytes(std::move(bytes)) {
    m_pdf.setSuppressWarnings(true);
    m_pdf.setAttemptRecovery(false);
    m_pdf.processMemoryFile("rewritten", m_bytes.data(), m_bytes.size());
  }
  // Every object read and every stream decoded without a warning.
  bool Clean() {
    for (QPDFObjectHandle obj : m_pdf.getAllObjects())
      if (obj.isStream()) obj.getStreamData(qpdf_dl_generalized);
    for (size_t i = 0; i < Pages().size(); ++i) Shown(i);
    return !m_pdf.anyWarnings();
  }
  const std::vector<QPDFObjectHandle>& Pages() { return m_pdf.getAllPages(); }
  QPDFObjectHandle Trailer() { return m_pdf.getTrailer(); }
  QPDFObjectHandle Font(size_t page, const std::string& resource) {
    // The page's own resources or those it inherits from the tree.
    QPDFObjectHandle resources = QPDFPageObjectHelper(Pages().at(page)).getAttribute("/Resources", false);
    return resources.getKey("/Font").getKey(resource);
  }
  static std::string Data(QPDFObjectHandle stream) {
    std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
    return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
  }
  // The font's map as it now stands.
  CharacterMap Map(size_t page, const std::string& resource = "/F1") {
    CharacterMap map;
    EXPECT_TRUE(pdftext::ReadCMap(Data(Font(page, resource).getKey("/ToUnicode")), map));
    return map;
  }
  std::string MapText(size_t page, const std::string& resource = "/F1") {
    return Data(Font(page, resource).getKey("/ToUnicode"));
  }
  std::vector<std::string> Shown(size_t page) { return Read(page).shown; }
  std::vector<std::string> Spans(size_t page) { return Read(page).spans; }

 private:
  Showings Read(size_t page) {
    Showings showings;
    QPDFPageObjectHelper(Pages().at(page)).parseContents(&showings);
    return showings;
  }

  std::string m_bytes;
  QPDF m_pdf;
};

std::vector<std::string> Plain(const std::vector<uint32_t>& codes) {
  std::vector<std::string> shown;
  for (uint32_t code : codes) shown.push_back(pdftext::HexUnits(std::u16string(1, static_cast<char16_t>(code))));
  return shown;
}

std::string Encrypted(const std::string& plain) {
  QPDF pdf;
  pdf.processMemoryFile("plain", plain.data(), plain.size());
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  writer.setR6EncryptionParameters("", "owner", true, true, true, true, true, true, qpdf_r3p_full, true);
  writer.write();
  std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(out->getBuffer()), out->getSize());
}

// ---- the faces of the cases --------------------------------------------------------------------

// Noto Sans CJK's glyphs of the characters of the cases: 長 and its radical ⻑ share a glyph, as
// do 西 and ⻄; 𠮷 is beyond the basic plane; が drawn as two glyphs (か and a voiced mark).
const std::map<char32_t, uint32_t> kChars = {
    {U'\t', 1},    {U' ', 1},      {U'A', 34},     {U'B', 35},     {U'f', 71},    {U'i', 74},
    {U'\uFB03', 500},  // ﬃ
    {U'\u2ED1', 900}, {U'\u9577', 900},  // ⻑ 長
    {U'\u2EC4', 910}, {U'\u897F', 910},  // ⻄ 西
    {U'\u4E0A', 20},  {U'\u304B', 700}, {U'\u3099', 701}, {U'\u309B', 701}, {U'\U00020BB7', 5000},
};
const std::string kNoto = "NotoSansCJKjp-Regular";

Drawing NotoDrawing(const std::vector<Draw>& draws) { return Drawn(kNoto, draws, kChars); }

// The drawing's one-font document mended into out: a clean file whose map names the codes so and
// whose page shows them so.
void ExpectMended(const Drawing& drawing, const CharacterMap& names, const std::vector<std::string>& shown,
                  std::string& out) {
  ASSERT_EQ(pdftext::MendTextLayer(DocumentOf(drawing), {drawing.face}, out), Rewrite::Rewritten);
  Reading back(out);
  EXPECT_TRUE(back.Clean());
  EXPECT_EQ(back.Map(0), names);
  EXPECT_EQ(back.Shown(0), shown);
}

// ---- pairing -----------------------------------------------------------------------------------

// A face is paired with a font only when certain: else the file stays as Qt wrote it.
TEST(PdfTextLayerTest, AFontIsPairedWithAFaceOnlyWhenCertain) {
  const Drawing drawing = NotoDrawing({{900, u"長"}, {20, u"上"}, {34, u"A"}});
  const std::string doc = DocumentOf(drawing);
  // The check of each case is sound: the face as drawn pairs and is rewritten.
  {
    std::string out;
    ASSERT_EQ(pdftext::MendTextLayer(doc, {drawing.face}, out), Rewrite::Rewritten);
  }
  PrintedFace otherName = drawing.face;
  otherName.name = "NotoSansCJKjp-Bold";
  PrintedFace moreGlyphs = drawing.face;
  moreGlyphs.glyphs.push_back({35, {{2, 1}}});
  PrintedFace fewerGlyphs = drawing.face;
  fewerGlyphs.glyphs.pop_back();
  // The face's own map gives 上 another glyph than the one drawn at its code.
  PrintedFace otherGlyphs = drawing.face;
  otherGlyphs.glyphOf = [](char32_t c) { return c == U'\u4E0A' ? 21u : kChars.count(c) ? kChars.at(c) : 0u; };
  PrintedFace noMap = drawing.face;
  noMap.glyphOf = nullptr;
  PrintedFace badText = drawing.face;
  badText.glyphs[2].runs[0].text = 7;
  PrintedFace noCount = drawing.face;
  noCount.glyphs[2].runs[0].count = 0;
  // Qt names code 2 after U+4E00 (一), whose glyph in the face is not the one drawn there.
  CharacterMap wrongName = QtNames(drawing);
  wrongName[2] = u"\u4E00";
  FontParts simple = FontOf(drawing);
  simple.kind = "/Subtype /Type0\n/Encoding /UniJIS-UCS2-H\n";
  FontParts trueType = FontOf(drawing);
  trueType.kind = "/Subtype /TrueType\n/Encoding /Identity-H\n";
  FontParts noToUnicode = FontOf(drawing);
  noToUnicode.cmap = "";
  FontParts brokenMap = FontOf(drawing);
  brokenMap.cmap = CMapText("1 beginbfchar\n<0001> <9577\nendbfchar\n");
  FontParts moreWidths = FontOf(drawing);
  moreWidths.codes = drawing.face.glyphs.size() + 1;
  struct Case {
    const char* name;
    std::string pdf;
    std::vector<PrintedFace> printed;
  } cases[] = {
      {"nothing printed", doc, {}},
      {"another name", doc, {otherName}},
      {"a glyph more than the font has codes", doc, {moreGlyphs}},
      {"a glyph fewer than the font has codes", doc, {fewerGlyphs}},
      {"the widths cover a code more", QtDocument({moreWidths}, {{Shows(drawing.codes)}}), {drawing.face}},
      {"Qt's map names a character whose glyph differs", doc, {otherGlyphs}},
      {"Qt's map names a character of another glyph",
       QtDocument({MakeFont(kNoto, drawing.face.glyphs.size(), QtMap(wrongName))}, {{Shows(drawing.codes)}}),
       {drawing.face}},
      {"a face without a character map", doc, {noMap}},
      {"a run of a text that is not there", doc, {badText}},
      {"a run of no glyphs", doc, {noCount}},
      {"two faces that both fit the font", doc, {drawing.face, drawing.face}},
      {"one face that fits two fonts", QtDocument({FontOf(drawing), FontOf(drawing)}, {{Shows(drawing.codes)}}),
       {drawing.face}},
      {"a font of another encoding", QtDocument({simple}, {{Shows(drawing.codes)}}), {drawing.face}},
      {"a font of one-byte codes", QtDocument({trueType}, {{Shows(drawing.codes)}}), {drawing.face}},
      {"a map it cannot read", QtDocument({brokenMap}, {{Shows(drawing.codes)}}), {drawing.face}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = "untouched";
    EXPECT_EQ(pdftext::MendTextLayer(c.pdf, c.printed, out), Rewrite::Unchanged);
    EXPECT_EQ(out, "untouched");
  }
  // No font without a map of its own: nothing to name.
  {
    std::string pdf = QtDocument({noToUnicode}, {{Shows(drawing.codes)}});
    const size_t key = pdf.find("/ToUnicode");
    pdf.replace(key, 10, "/ToUnicodX");
    std::string out = "untouched";
    EXPECT_EQ(pdftext::MendTextLayer(pdf, {drawing.face}, out), Rewrite::Unchanged);
  }
}

// Beside a font that pairs, one that does not keeps its map to the byte; a subset's tag is no
// part of the face's name.
TEST(PdfTextLayerTest, AFontThatDoesNotPairKeepsItsMapBesideOneThatDoes) {
  const Drawing noto = NotoDrawing({{900, u"長"}, {20, u"上"}});
  const Drawing other = Drawn("DejaVuSans", {{36, u"A"}, {37, u"B"}}, {{U'A', 36}, {U'B', 37}});
  PrintedFace wrong = other.face;
  wrong.glyphOf = [](char32_t) { return 99u; };
  const FontParts otherFont = FontOf(other);
  const std::string pdf = QtDocument({FontOf(noto, "ABCDEF+" + kNoto), otherFont},
                                     {{Shows(noto.codes) + Shows(other.codes, "/F2")}});
  std::string out;
  ASSERT_EQ(pdftext::MendTextLayer(pdf, {noto.face, wrong}, out), Rewrite::Rewritten);
  Reading back(out);
  EXPECT_TRUE(back.Clean());
  EXPECT_EQ(back.Map(0, "/F1"), (CharacterMap{{0, std::u16string(1, u'\0')}, {1, u"長"}, {2, u"上"}}));
  EXPECT_EQ(back.MapText(0, "/F2"), otherFont.cmap);
  EXPECT_EQ(back.Font(0, "/F1").getKey("/BaseFont").getName(), "/ABCDEF+" + kNoto);
  // Only a tag of six capitals and a plus sign.
  for (const char* tag : {"ABCDE+", "ABCDEf+", "ABCDEFG"}) {
    SCOPED_TRACE(tag);
    std::string kept = "untouched";
    EXPECT_EQ(pdftext::MendTextLayer(QtDocument({FontOf(noto, tag + kNoto)}, {{Shows(noto.codes)}}), {noto.face}, kept),
              Rewrite::Unchanged);
  }
}

// Qt names code 0 U+0000 in every font: a face whose own map gives U+0000 a glyph of its own pairs
// as any other, whether that glyph was drawn (the Korean face users have gives U+0000 and U+0001
// its space, which Qt's map names U+0001) or not.
TEST(PdfTextLayerTest, AFaceThatMapsUPlus0000ToAGlyphPairs) {
  const std::map<char32_t, uint32_t> chars = {{U'\0', 1},       {U'\u0001', 1}, {U' ', 1},        {U'\uD55C', 730},
                                              {U'\u2F24', 900}, {U'\u5927', 900}, {U'\U00020BB7', 5000}};  // 한 ⼤ 大 𠮷
  const std::u16string nul(1, u'\0');
  const struct Case {
    const char* name;
    std::vector<Draw> draws;
    CharacterMap names;
  } cases[] = {
      {"its glyph drawn", {{730, u"한"}, {1, u" "}, {900, u"大"}}, {{0, nul}, {1, u"한"}, {2, u" "}, {3, u"大"}}},
      {"its glyph not drawn", {{5000, u"𠮷"}, {730, u"한"}}, {{0, nul}, {1, u"𠮷"}, {2, u"한"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawing drawing = Drawn("NanumGothic", c.draws, chars);
    std::string out;
    ASSERT_NO_FATAL_FAILURE(ExpectMended(drawing, c.names, Plain(drawing.codes), out));
  }
}

// The descendant's widths tell how many codes the font has: only one run of them from code 0,
// within two bytes, counts. Without a list (all glyphs one width) the glyphs of the font it
// embeds count them.
TEST(PdfTextLayerTest, OnlyWidthsOfOneRunOfTwoByteCodesCountTheCodes) {
  const Drawing drawing = NotoDrawing({{900, u"長"}, {20, u"上"}, {34, u"A"}});
  struct Case {
    const char* name;
    std::string widths;
    Rewrite result;
  } cases[] = {
      {"Qt's", "/W [0 [1000 1000 224] 3 3 1000]", Rewrite::Rewritten},
      {"one list", "/W [0 [1000 1000 224 500]]", Rewrite::Rewritten},
      {"one range", "/W [0 3 1000]", Rewrite::Rewritten},
      {"ranges and lists", "/W [0 0 500 1 [1000] 2 3 224]", Rewrite::Rewritten},
      {"a gap", "/W [0 [1000 1000] 3 3 1000]", Rewrite::Unchanged},
      {"not from code 0", "/W [1 [1000 1000 224]]", Rewrite::Unchanged},
      {"a range that ends before it starts", "/W [0 [1000 1000 224] 3 2 1000]", Rewrite::Unchanged},
      {"a range past two bytes", "/W [0 [1000 1000 224] 3 65536 1000]", Rewrite::Unchanged},
      {"a range to the largest number", "/W [0 [1000 1000 224] 3 9223372036854775807 1000]", Rewrite::Unchanged},
      {"a range without its width", "/W [0 [1000 1000 224] 3 3]", Rewrite::Unchanged},
      {"a start that is no number", "/W [0 [1000 1000 224] /x 3 1000]", Rewrite::Unchanged},
      {"a real number", "/W [0 [1000 1000 224] 3 3.0 1000]", Rewrite::Unchanged},
      // Widths that are no list are none: the embedded font's glyphs count the codes.
      {"no array", "/W 1000", Rewrite::Rewritten},
      {"a list of fewer codes than the embedded font has glyphs", "/W [0 [1000 1000 224]]", Rewrite::Unchanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FontParts font = FontOf(drawing);
    font.widths = c.widths;
    std::string out;
    EXPECT_EQ(pdftext::MendTextLayer(QtDocument({font}, {{Shows(drawing.codes)}}), {drawing.face}, out), c.result);
  }
  // Codes up to the last of two bytes; one more is none of Qt's.
  Drawing all = drawing;
  all.face.glyphs.resize(0x10000, {0, {}});
  for (size_t code = 4; code < all.face.glyphs.size(); ++code) all.face.glyphs[code].glyph = static_cast<uint32_t>(1000 + code);
  for (const auto& [widths, result] : {std::pair{"/W [0 [1000 1000 224] 3 65535 1000]", Rewrite::Rewritten},
                                       std::pair{"/W [0 [1000 1000 224] 3 65535 1000 65536 [1000]]", Rewrite::Unchanged}}) {
    SCOPED_TRACE(widths);
    FontParts font = FontOf(all);
    font.widths = widths;
    std::string out;
    EXPECT_EQ(pdftext::MendTextLayer(QtDocument({font}, {{Shows(all.codes)}}), {all.face}, out), result);
  }
}

// A face whose glyphs drawn, and its glyph 0, are all one width (a sheet of fullwidth text only):
// Qt lists no widths, and the subset it embeds, glyph n for code n, counts the codes. The font
// pairs as certainly as one with widths, and reads as drawn.
TEST(PdfTextLayerTest, AFontOfOneWidthIsCountedByTheGlyphsOfTheFontItEmbeds) {
  const std::u16string nul(1, u'\0');
  const Drawing drawing = NotoDrawing({{5000, u"𠮷"}, {900, u"長"}, {910, u"西"}, {900, u"長"}});
  FontParts font = FontOf(drawing);
  font.widths = kOneWidth;
  std::string out;
  ASSERT_EQ(pdftext::MendTextLayer(QtDocument({font}, {{Shows(drawing.codes)}}), {drawing.face}, out), Rewrite::Rewritten);
  Reading back(out);
  EXPECT_TRUE(back.Clean());
  EXPECT_EQ(back.Map(0), (CharacterMap{{0, nul}, {1, u"𠮷"}, {2, u"長"}, {3, u"西"}}));
  EXPECT_EQ(back.Shown(0), Plain(drawing.codes));
  // Where the embedded font does not tell the codes, the font keeps Qt's map.
  std::string noMaxp = TrueType(drawing.face.glyphs.size());
  noMaxp.replace(noMaxp.find("maxp"), 4, "maxq");
  struct Case {
    const char* name;
    std::string fontFile;
    std::string toGlyph = "/Identity";
  } cases[] = {
      {"a glyph more than the face has", TrueType(drawing.face.glyphs.size() + 1)},
      {"a glyph fewer", TrueType(drawing.face.glyphs.size() - 1)},
      {"no embedded font", "none"},
      {"a font without a maximum profile", noMaxp},
      {"a font that is no TrueType", "OTTO" + TrueType(drawing.face.glyphs.size()).substr(4)},
      {"codes that are not the font's glyph numbers", TrueType(drawing.face.glyphs.size()), "/Other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FontParts unsure = font;
    unsure.fontFile = c.fontFile;
    unsure.toGlyph = c.toGlyph;
    std::string kept = "untouched";
    EXPECT_EQ(pdftext::MendTextLayer(QtDocument({unsure}, {{Shows(drawing.codes)}}), {drawing.face}, kept), Rewrite::Unchanged);
    EXPECT_EQ(kept, "untouched");
  }
}

// A TrueType font's glyph count is read only from a whole table directory and maximum profile.
TEST(PdfTextLayerTest, TheGlyphsOfATrueTypeFontAreReadFromItsMaximumProfile) {
  const std::string font = TrueType(19);
  const size_t maxpRecord = font.find("maxp");
  auto with = [&](size_t at, const std::string& bytes) { return std::string(font).replace(at, bytes.size(), bytes); };
  struct Case {
    const char* name;
    std::string font;
    size_t glyphs;
  } cases[] = {
      {"as Qt writes it", font, 19},
      {"of the other TrueType version", with(0, "true"), 19},
      {"the largest count", with(font.size() - 28, BigEndian(0xFFFF, 2)), 0xFFFF},
      {"a profile of its count alone", with(maxpRecord + 12, BigEndian(6, 4)), 19},
      {"empty", "", 0},
      {"a header cut short", font.substr(0, 11), 0},
      {"a table directory cut short", font.substr(0, maxpRecord + 15), 0},
      {"more tables than the directory holds", with(4, BigEndian(0xFFFF, 2)), 0},
      {"a profile cut short", font.substr(0, font.size() - 1), 0},
      {"a profile too short for its count", with(maxpRecord + 12, BigEndian(5, 4)), 0},
      {"a profile past the end", with(maxpRecord + 8, BigEndian(0xFFFFFFF0, 4)), 0},
      {"a CFF font", with(0, "OTTO"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pdftext::TrueTypeGlyphs(c.font), c.glyphs);
  }
}

// The glyphs one text drew first hold consecutive codes in the order the writer drew them. Where
// the recording has them in another order, that text's first glyphs keep the names of Qt's map and
// every other code is still named after what was drawn; a glyph the map shows at a code another
// text drew first leaves the font as Qt wrote it.
TEST(PdfTextLayerTest, GlyphsOfATextRecordedInAnotherOrderKeepQtsNames) {
  // Three texts as the writer drew them: 𠮷長, Aか, B⻑.
  Drawing drawing = NotoDrawing({{5000, u"𠮷"}, {900, u"長"}, {34, u"A"}, {700, u"か"}, {35, u"B"}, {900, u"⻑"}});
  const uint32_t drawingOf[] = {0, 1, 1, 2, 2, 3};  // by code
  for (size_t code = 0; code < drawing.face.glyphs.size(); ++code) drawing.face.glyphs[code].drawing = drawingOf[code];
  const std::string doc = DocumentOf(drawing);
  // The second text's two glyphs recorded the other way round.
  PrintedFace swapped = drawing.face;
  std::swap(swapped.glyphs[3], swapped.glyphs[4]);
  std::string out;
  ASSERT_EQ(pdftext::MendTextLayer(doc, {swapped}, out), Rewrite::Rewritten);
  Reading back(out);
  EXPECT_TRUE(back.Clean());
  const CharacterMap qt = QtNames(drawing);
  EXPECT_EQ(back.Map(0), (CharacterMap{{0, qt.at(0)}, {1, u"𠮷"}, {2, u"長"}, {3, qt.at(3)}, {4, qt.at(4)}, {5, u"B"}}));
  EXPECT_EQ(back.Shown(0), (std::vector<std::string>{"0001", "0002", "0003", "0004", "0005", As("0002", u"⻑")}));
  // A glyph of the third text recorded at a code of the second.
  PrintedFace across = drawing.face;
  std::swap(across.glyphs[3].glyph, across.glyphs[5].glyph);
  std::string untouched = "untouched";
  EXPECT_EQ(pdftext::MendTextLayer(doc, {across}, untouched), Rewrite::Unchanged);
  EXPECT_EQ(untouched, "untouched");
}

// ---- the map named after the characters drawn --------------------------------------------------

TEST(PdfTextLayerTest, EachCodeIsNamedAfterTheTextItsGlyphWasDrawnForMost) {
  const std::u16string nul(1, u'\0');
  struct Case {
    const char* name;
    std::vector<Draw> draws;
    CharacterMap names;  // the whole new map
  } cases[] = {
      {"each glyph for one text",
       {{900, u"長"}, {20, u"上"}, {34, u"A"}, {900, u"長"}},
       {{0, nul}, {1, u"長"}, {2, u"上"}, {3, u"A"}}},
      {"a supplementary character Qt leaves unnamed", {{5000, u"𠮷"}, {34, u"A"}}, {{0, nul}, {1, u"𠮷"}, {2, u"A"}}},
      {"a space Qt names after the tab", {{34, u"A"}, {1, u" "}}, {{0, nul}, {1, u"A"}, {2, u" "}}},
      {"a glyph drawn for several characters", {{500, u"ffi"}, {34, u"A"}}, {{0, nul}, {1, u"ffi"}, {2, u"A"}}},
      {"the second glyph of a character drawn with two is named after nothing",
       {{700, u"が"}, {701, u""}, {34, u"A"}},
       {{0, nul}, {1, u"が"}, {3, u"A"}}},
      {"glyph 0 drawn for a character the face lacks", {{0, u"\uE000"}, {34, u"A"}}, {{0, u"\uE000"}, {1, u"A"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawing drawing = NotoDrawing(c.draws);
    std::string out;
    // No span: each glyph was drawn for one text.
    ASSERT_NO_FATAL_FAILURE(ExpectMended(drawing, c.names, Plain(drawing.codes), out));
    // The result reads as it is now named: nothing left to change.
    std::string again = "untouched";
    EXPECT_EQ(pdftext::MendTextLayer(out, {drawing.face}, again), Rewrite::Unchanged);
    EXPECT_EQ(again, "untouched");
  }
}

// A map that already names every code after what was drawn stays; so does the file.
TEST(PdfTextLayerTest, AMapThatAlreadyNamesWhatWasDrawnStays) {
  const Drawing drawing = NotoDrawing({{20, u"上"}, {34, u"A"}});
  std::string out = "untouched";
  EXPECT_EQ(pdftext::MendTextLayer(DocumentOf(drawing), {drawing.face}, out), Rewrite::Unchanged);
  EXPECT_EQ(out, "untouched");
}

// ---- a glyph shared by two texts ---------------------------------------------------------------

// A drawing in its one-font document, and the map and the showings it is mended to.
struct MendCase {
  const char* name;
  std::vector<Draw> draws;
  CharacterMap names;
  std::vector<std::string> shown;
};

// The glyph is named after the text drawn with it most (the first drawn of equals); each showing
// drawn for the other text stands in a span whose actual text is that text.
TEST(PdfTextLayerTest, ShowingsOfASharedGlyphDrawnForTheOtherTextReadAsIt) {
  const std::u16string nul(1, u'\0');
  const MendCase cases[] = {
      {"an ideograph drawn more than its radical",
       {{900, u"長"}, {900, u"⻑"}, {20, u"上"}, {900, u"長"}},
       {{0, nul}, {1, u"長"}, {2, u"上"}},
       {"0001", As("0001", u"⻑"), "0002", "0001"}},
      {"the radical drawn more names the glyph",
       {{900, u"⻑"}, {900, u"長"}, {900, u"⻑"}},
       {{0, nul}, {1, u"⻑"}},
       {"0001", As("0001", u"長"), "0001"}},
      {"equals: the first drawn names it",
       {{910, u"西"}, {910, u"⻄"}, {910, u"⻄"}, {910, u"西"}},
       {{0, nul}, {1, u"西"}},
       {"0001", As("0001", u"⻄"), As("0001", u"⻄"), "0001"}},
      {"runs of each, two glyphs shared",
       {{900, u"⻑"}, {900, u"⻑"}, {910, u"⻄"}, {900, u"長"}, {900, u"長"}, {900, u"長"}, {900, u"長"}, {910, u"西"},
        {910, u"西"}, {900, u"⻑"}},
       {{0, nul}, {1, u"長"}, {2, u"西"}},
       {As("0001", u"⻑"), As("0001", u"⻑"), As("0002", u"⻄"), "0001", "0001", "0001", "0001", "0002", "0002",
        As("0001", u"⻑")}},
      {"a glyph drawn for a supplementary character and for nothing",
       {{5000, u"𠮷"}, {5000, u""}, {5000, u"𠮷"}},
       {{0, nul}, {1, u"𠮷"}},
       {"0001", As("0001", u""), "0001"}},
  };
  for (const MendCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawing drawing = NotoDrawing(c.draws);
    std::string out;
    ASSERT_NO_FATAL_FAILURE(ExpectMended(drawing, c.names, c.shown, out));
    // It reads again: without the print as a file like any other, and with it all the same.
    std::string again = "untouched";
    EXPECT_EQ(pdftext::MendTextLayer(out, {}, again), Rewrite::Unchanged);
    EXPECT_NE(pdftext::MendTextLayer(out, {drawing.face}, again), Rewrite::Unreadable);
  }
}

// Where one of a glyph's texts is a character the face's own map gives that glyph, the glyph is
// named after it, however often the others were drawn: a reader that ignores the spans reads the
// glyph as Qt's own map names it, never worse. The other texts read from their spans.
TEST(PdfTextLayerTest, AGlyphIsNamedAfterTheCharacterTheFaceGivesItBeforeOtherTexts) {
  const std::map<char32_t, uint32_t> chars = {
      {U'\u304B', 700}, {U'\u3099', 701}, {U'\u304C', 702},                     // か, the voiced mark, が
      {U'\u306F', 710}, {U'\u309A', 711}, {U'\u3071', 712},                     // は, the semi-voiced mark, ぱ
      {U'\u1112', 720}, {U'\u1161', 721}, {U'\u11AB', 722}, {U'\uD55C', 730},  // the jamo of 한, and 한
      {U'f', 71},        {U'i', 74},        {U'\uFB03', 500},                     // ﬃ
      {U'\u2ED1', 900}, {U'\u9577', 900},                                        // ⻑ 長
  };
  const std::u16string nul(1, u'\0');
  const MendCase cases[] = {
      {"a precomposed character drawn less than its combining sequence",
       {{702, u"か\u3099"}, {702, u"か\u3099"}, {702, u"が"}},
       {{0, nul}, {1, u"が"}},
       {As("0001", u"か\u3099"), As("0001", u"か\u3099"), "0001"}},
      {"a combining sequence drawn first as often", {{712, u"は\u309A"}, {712, u"ぱ"}}, {{0, nul}, {1, u"ぱ"}},
       {As("0001", u"は\u309A"), "0001"}},
      {"a syllable drawn after its jamo", {{730, u"\u1112\u1161\u11AB"}, {730, u"한"}}, {{0, nul}, {1, u"한"}},
       {As("0001", u"\u1112\u1161\u11AB"), "0001"}},
      {"a ligature's character drawn less than its letters", {{500, u"ffi"}, {500, u"ffi"}, {500, u"\uFB03"}},
       {{0, nul}, {1, u"\uFB03"}}, {As("0001", u"ffi"), As("0001", u"ffi"), "0001"}},
  };
  for (const MendCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawing drawing = Drawn(kNoto, c.draws, chars);
    std::string out;
    ASSERT_NO_FATAL_FAILURE(ExpectMended(drawing, c.names, c.shown, out));
    // Code by code as Qt's own map names it.
    EXPECT_EQ(c.names, QtNames(drawing));
  }
  // Of two characters the face gives the glyph (a radical and its ideograph), the one drawn more
  // names it, before a sequence drawn still more often.
  const Drawing radical = Drawn(kNoto, {{900, u"長"}, {900, u"⻑"}, {900, u"⻑"}, {900, u"x"}, {900, u"x"}, {900, u"x"}}, chars);
  std::string out;
  ASSERT_NO_FATAL_FAILURE(ExpectMended(radical, {{0, nul}, {1, u"⻑"}},
                                       {As("0001", u"長"), "0001", "0001", As("0001", u"x"), As("0001", u"x"), As("0001", u"x")}, out));
}

// ---- format marks drawn without an advance ----------------------------------------------------

// The drawing with its texts made of these marks drawn moving the pen by nothing, as the recorder
// marks them.
Drawing WithMarks(Drawing d, std::u16string_view marks) {
  d.face.unadvancing.clear();
  for (const std::u16string& text : d.face.texts)
    d.face.unadvancing.push_back(!text.empty() && text.find_first_not_of(marks) == std::u16string::npos);
  return d;
}

// A glyph drawn only for format marks (and for no text beside them) has no width, whether the
// font lists its widths (as runs or ranges) or gives every glyph one; every other code keeps its
// width. A glyph drawn for a space and for marks keeps the space's width and is named after the
// space however often the marks were drawn; their showings show a code of their own after the
// font's, named after the mark and of no width.
TEST(PdfTextLayerTest, AGlyphDrawnOnlyForFormatMarksHasNoWidth) {
  const std::map<char32_t, uint32_t> chars = {{U' ', 1}, {U'A', 34}, {U'\u200B', 3}, {U'\u2060', 1}};
  const Drawing drawing =
      WithMarks(Drawn(kNoto,
                      {{34, u"A"}, {3, u"\u200B"}, {34, u"A"}, {3, u""}, {1, u" "}, {1, u"\u2060"}, {1, u"\u2060"}, {1, u"\u2060"}},
                      chars),
                u"\u200B\u2060");
  const std::u16string nul(1, u'\0');
  const CharacterMap names = {{0, nul}, {1, u"A"}, {2, u"\u200B"}, {3, u" "}, {4, u"\u2060"}};
  const std::vector<std::string> shown = {"0001", "0002", "0001", As("0002", u""), "0003", "0004", "0004", "0004"};
  struct Case {
    const char* name;
    std::string widths;  // as Qt writes them for the four codes ("" for its list)
    std::string mended;
  } cases[] = {
      {"listed", "", "[ 0 [ 1000 1000 0 1000 0 ] ]"},
      {"listed with a range", "/W [0 [1000 1000] 2 3 500]", "[ 0 [ 1000 1000 0 500 0 ] ]"},
      {"one width", kOneWidth, "[ 2 [ 0 ] 4 [ 0 ] ]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FontParts font = FontOf(drawing);
    if (!c.widths.empty()) font.widths = c.widths;
    std::string out;
    ASSERT_EQ(pdftext::MendTextLayer(QtDocument({font}, {{Shows(drawing.codes)}}), {drawing.face}, out), Rewrite::Rewritten);
    Reading back(out);
    EXPECT_TRUE(back.Clean());
    EXPECT_EQ(back.Map(0), names);
    EXPECT_EQ(back.Shown(0), shown);
    EXPECT_EQ(back.Font(0, "/F1").getKey("/DescendantFonts").getArrayItem(0).getKey("/W").unparse(), c.mended);
  }
  // Widths already none stay as they are, and with them the file when its map names every code.
  FontParts font = FontOf(drawing);
  font.widths = "/W [0 [1000 1000 0 1000]]";
  std::string once;
  ASSERT_EQ(pdftext::MendTextLayer(QtDocument({font}, {{Shows(drawing.codes)}}), {drawing.face}, once), Rewrite::Rewritten);
  std::string again = "untouched";
  const Drawing marksOnly = WithMarks(Drawn(kNoto, {{34, u"A"}, {3, u"\u200B"}}, chars), u"\u200B");
  FontParts named = MakeFont(kNoto, 3, CMapText("2 beginbfchar\n<0001> <0041>\n<0002> <200B>\nendbfchar\n"));
  named.widths = "/W [0 [1000 1000 0]]";
  EXPECT_EQ(pdftext::MendTextLayer(QtDocument({named}, {{Shows(marksOnly.codes)}}), {marksOnly.face}, again), Rewrite::Unchanged);
  EXPECT_EQ(again, "untouched");
}

std::string WithUpdate(const std::string& pdf);

// The face's space glyph drawn for a space and for two format marks without an advance, and for
// no character in a mark's cluster: each mark's showings show a code of its own after the font's
// (a new code for each mark, named after it), drawn with the space's glyph (the descendant's map
// of codes to glyphs, a stream added to the file, in place or in an update) and of no width; the
// space and the showing for no character keep the space's code and width. Where the font's codes
// are not the glyphs of the font it embeds, no code is added, and the marks' showings read as the
// marks through their spans alone.
TEST(PdfTextLayerTest, AMarkDrawnWithASpacesGlyphShowsACodeOfItsOwnWithNoWidth) {
  const std::u16string nul(1, u'\0');
  const Drawing drawing = WithMarks(Drawn(kNoto,
                                          {{34, u"A"}, {1, u"\u200B"}, {34, u"A"}, {1, u" "}, {1, u"\uFEFF"}, {1, u""},
                                           {1, u"\u200B"}, {1, u"\u200B"}},
                                          {{U' ', 1}, {U'A', 34}, {U'\u200B', 1}, {U'\uFEFF', 1}}),
                                    u"\u200B\uFEFF");
  const std::string qt = QtDocument({FontOf(drawing)}, {{Shows(drawing.codes)}});
  // Codes 0, 1 and 2 show glyphs 0, 1 and 2 of the embedded font; 3 and 4 show glyph 2 too.
  const std::string toGlyph = std::string("\0\0\0\1\0\2\0\2\0\2", 10);
  struct Case {
    const char* name;
    std::string pdf;
    std::string widths;  // the descendant's widths after the mend
  } cases[] = {
      {"in place", qt, "[ 0 [ 1000 1000 1000 0 0 ] ]"},
      {"in an update", WithUpdate(qt), "[ 0 [ 1000 1000 1000 0 0 ] ]"},
      {"one width", [&] {
         FontParts font = FontOf(drawing);
         font.widths = kOneWidth;
         return QtDocument({font}, {{Shows(drawing.codes)}});
       }(), "[ 3 [ 0 0 ] ]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    ASSERT_EQ(pdftext::MendTextLayer(c.pdf, {drawing.face}, out), Rewrite::Rewritten);
    Reading back(out);
    EXPECT_TRUE(back.Clean());
    EXPECT_EQ(back.Map(0), (CharacterMap{{0, nul}, {1, u"A"}, {2, u" "}, {3, u"\u200B"}, {4, u"\uFEFF"}}));
    EXPECT_EQ(back.Shown(0), (std::vector<std::string>{"0001", "0003", "0001", "0002", "0004", As("0002", u""), "0003", "0003"}));
    QPDFObjectHandle descendant = back.Font(0, "/F1").getKey("/DescendantFonts").getArrayItem(0);
    EXPECT_EQ(descendant.getKey("/W").unparse(), c.widths);
    ASSERT_TRUE(descendant.getKey("/CIDToGIDMap").isStream());
    EXPECT_EQ(Reading::Data(descendant.getKey("/CIDToGIDMap")), toGlyph);
  }
  // A string of several codes is shown anew with the mark's code in its place.
  const Drawing pair = WithMarks(Drawn(kNoto, {{34, u"A"}, {1, u"\u200B"}, {1, u" "}}, {{U' ', 1}, {U'A', 34}}), u"\u200B");
  std::string paired;
  const std::string twoInOne = QtDocument({FontOf(pair)}, {{"BT\n/F1 40 Tf\n<00010002> Tj\n<0002> Tj\nET\n"}});
  ASSERT_EQ(pdftext::MendTextLayer(twoInOne, {pair.face}, paired), Rewrite::Rewritten);
  EXPECT_EQ(Reading(paired).Shown(0), (std::vector<std::string>{"00010003", "0002"}));
  FontParts other = FontOf(drawing);
  other.toGlyph = "/Other";
  std::string out;
  ASSERT_EQ(pdftext::MendTextLayer(QtDocument({other}, {{Shows(drawing.codes)}}), {drawing.face}, out), Rewrite::Rewritten);
  Reading back(out);
  EXPECT_TRUE(back.Clean());
  EXPECT_EQ(back.Map(0), (CharacterMap{{0, nul}, {1, u"A"}, {2, u" "}}));
  EXPECT_EQ(back.Shown(0), (std::vector<std::string>{"0001", As("0002", u"\u200B"), "0001", "0002", As("0002", u"\uFEFF"),
                                                     As("0002", u""), As("0002", u"\u200B"), As("0002", u"\u200B")}));
  QPDFObjectHandle descendant = back.Font(0, "/F1").getKey("/DescendantFonts").getArrayItem(0);
  EXPECT_EQ(descendant.getKey("/W").unparse(), "[ 0 [ 1000 1000 1000 ] ]");
  EXPECT_EQ(descendant.getKey("/CIDToGIDMap").unparse(), "/Other");
}

// A descendant that another font of the file names too (its widths that font's as well) keeps
// its widths, though that font pairs with no face and its glyphs were not drawn for marks; the
// font's own map is still named after what was drawn.
TEST(PdfTextLayerTest, ADescendantTwoFontsNameKeepsItsWidths) {
  const Drawing drawing = WithMarks(Drawn(kNoto, {{34, u"A"}, {3, u"\u200B"}}, {{U'A', 34}, {U'\u200B', 3}}), u"\u200B");
  FontParts font = FontOf(drawing);
  font.cmap = CMapText("1 beginbfchar\n<0001> <0041>\nendbfchar\n");  // Qt's map, which leaves the mark out
  const std::string qt = QtDocument({font}, {{Shows(drawing.codes)}});
  // The file with a second font of another name on its page beside the first, naming the first
  // one's descendant, with a map of its own.
  QPDF pdf;
  pdf.processMemoryFile("one font", qt.data(), qt.size());
  QPDFObjectHandle page = pdf.getAllPages().at(0);
  QPDFObjectHandle fonts = page.getKey("/Resources").getKey("/Font");
  QPDFObjectHandle second = fonts.getKey("/F1").shallowCopy();
  second.replaceKey("/BaseFont", QPDFObjectHandle::newName("/DejaVuSans"));
  second.replaceKey("/ToUnicode", QPDFObjectHandle::newStream(&pdf, second.getKey("/ToUnicode").getStreamData(qpdf_dl_generalized)));
  fonts.replaceKey("/F2", pdf.makeIndirectObject(second));
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  writer.write();
  const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
  const std::string two(reinterpret_cast<const char*>(written->getBuffer()), written->getSize());
  std::string out;
  ASSERT_EQ(pdftext::MendTextLayer(two, {drawing.face}, out), Rewrite::Rewritten);
  Reading back(out);
  EXPECT_TRUE(back.Clean());
  EXPECT_EQ(back.Map(0, "/F1"), (CharacterMap{{1, u"A"}, {2, u"\u200B"}}));
  EXPECT_EQ(back.Font(0, "/F1").getKey("/DescendantFonts").getArrayItem(0).getKey("/W").unparse(), "[ 0 [ 1000 1000 1000 ] ]");
}

// The showings are counted across the page's streams and the pages in order; a font the state
// saved and restored brings back is the one shown; another font's showings of the same codes do
// not count.
TEST(PdfTextLayerTest, ShowingsAreCountedAcrossStreamsPagesAndSavedStates) {
  const Drawing drawing = NotoDrawing({{900, u"長"}, {900, u"⻑"}, {900, u"長"}, {900, u"⻑"}, {900, u"長"}});
  const Drawing other = Drawn("DejaVuSans", {{36, u"A"}}, {{U'A', 36}});
  const std::string restored = "BT\n/F1 40 Tf\nET\nq\nBT\n/F2 12 Tf\n<0001> Tj\nET\nQ\nBT\n<0001> Tj\nET\n";
  const std::string pdf = QtDocument({FontOf(drawing), FontOf(other)},
                                     {{Shows({1, 1}), restored}, {Shows({1, 1}, "/F1") + Shows({1}, "/F2")}});
  std::string out;
  ASSERT_EQ(pdftext::MendTextLayer(pdf, {drawing.face, other.face}, out), Rewrite::Rewritten);
  Reading back(out);
  EXPECT_TRUE(back.Clean());
  EXPECT_EQ(back.Shown(0), (std::vector<std::string>{"0001", As("0001", u"⻑"), "0001", "0001"}));
  EXPECT_EQ(back.Shown(1), (std::vector<std::string>{As("0001", u"⻑"), "0001", "0001"}));
  EXPECT_EQ(back.Map(1, "/F2"), (CharacterMap{{0, std::u16string(1, u'\0')}, {1, u"A"}}));
}

// Where the file's showings of a shared glyph and the glyphs drawn do not add up, nothing tells
// which showing was drawn for which text: that glyph keeps the file's own name and no showing of it
// is wrapped. Every other glyph of its face, and every other face of the file, is still named
// after what was drawn.
TEST(PdfTextLayerTest, ShowingsThatDoNotAddUpKeepTheFilesNameOfThatGlyphAlone) {
  const Drawing drawing = NotoDrawing({{900, u"長"}, {900, u"⻑"}, {5000, u"𠮷"}, {900, u"長"}});
  const Drawing other = Drawn("DejaVuSans", {{36, u"A"}, {500, u"ffi"}}, {{U'A', 36}, {U'\uFB03', 500}});
  const std::string others = Shows({1, 2}, "/F2");
  auto doc = [&](const std::string& content) { return QtDocument({FontOf(drawing), FontOf(other)}, {{content + others}}); };
  const std::u16string nul(1, u'\0');
  struct Case {
    const char* name;
    std::string pdf;
    std::vector<std::string> shown;  // the first font's showings read back
  } cases[] = {
      {"shown fewer times than drawn", doc(Shows({1, 2})), {"0001", "0002"}},
      {"shown more times than drawn", doc(Shows({1, 1, 2, 1, 1})), {"0001", "0001", "0002", "0001", "0001"}},
      {"shown not at all", doc(Shows({2})), {"0002"}},
      {"shown only in a form the page draws", doc("/Fm1 Do\n" + Shows({2})), {"0002"}},
      {"shown in spans of actual text only", doc("/Span << /ActualText <> >> BDC\n" + Shows({1, 1, 1}) + "EMC\n" + Shows({2})),
       {"0001=?", "0001=?", "0001=?", "0002"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    ASSERT_EQ(pdftext::MendTextLayer(c.pdf, {drawing.face, other.face}, out), Rewrite::Rewritten);
    Reading back(out);
    EXPECT_TRUE(back.Clean());
    // The shared glyph as Qt named it (after its radical), the ideograph beyond the basic plane
    // after itself; the other face's ligature after its letters.
    EXPECT_EQ(back.Map(0, "/F1"), (CharacterMap{{0, nul}, {1, u"⻑"}, {2, u"𠮷"}}));
    EXPECT_EQ(back.Map(0, "/F2"), (CharacterMap{{0, nul}, {1, u"A"}, {2, u"ffi"}}));
    std::vector<std::string> shown = c.shown;
    shown.insert(shown.end(), {"0001", "0002"});
    EXPECT_EQ(back.Shown(0), shown);
  }
}

// Where a content stream cannot be followed, or a showing names a code its face never had, the
// file itself is in doubt: it stays as it is.
TEST(PdfTextLayerTest, AContentStreamThatCannotBeFollowedLeavesTheFileUnreadable) {
  const Drawing drawing = NotoDrawing({{900, u"長"}, {900, u"⻑"}, {20, u"上"}});
  const FontParts font = FontOf(drawing);
  auto doc = [&](const std::string& content) { return QtDocument({font}, {{content}}); };
  // One stream on two pages: each of its showings would count twice.
  PdfFile shared;
  const int catalog = shared.Reserve(), tree = shared.Reserve();
  const int fontRef = AddFont(shared, font);
  const int content = shared.AddStream("", Shows({1, 1, 2}));
  std::string kids;
  for (int i = 0; i < 2; ++i)
    kids += std::to_string(shared.Add("<< /Type /Page /Parent " + std::to_string(tree) + " 0 R /Contents " +
                                      std::to_string(content) + " 0 R /Resources << /Font << /F1 " +
                                      std::to_string(fontRef) + " 0 R >> >> >>")) +
            " 0 R ";
  shared.Set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
  shared.Set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count 2 >>");
  struct Case {
    const char* name;
    std::string pdf;
  } cases[] = {
      {"a code past the face's glyphs", doc(Shows({1, 1, 2, 3}))},
      {"an odd byte in a showing", doc(Shows({1, 1}) + "BT /F1 40 Tf <000200> Tj ET\n")},
      {"a showing without its string", doc(Shows({1, 1, 2}) + "BT /F1 40 Tf Tj ET\n")},
      {"an array showing of no array", doc(Shows({1, 1, 2}) + "BT /F1 40 Tf <0001> TJ ET\n")},
      {"a content stream shown on two pages", shared.Write(catalog)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = "untouched";
    EXPECT_EQ(pdftext::MendTextLayer(c.pdf, {drawing.face}, out), Rewrite::Unreadable);
    EXPECT_EQ(out, "untouched");
  }
  // Shown in an array with kerning between, or by the other showing operators, they add up.
  for (const std::string& shows : {std::string("BT /F1 40 Tf [<0001> -20 <0001>] TJ <0002> ' ET\n"),
                                   std::string("BT /F1 40 Tf 1 2 <00010001> \" <0002> Tj ET\n")}) {
    SCOPED_TRACE(shows);
    std::string out;
    ASSERT_EQ(pdftext::MendTextLayer(doc(shows), {drawing.face}, out), Rewrite::Rewritten);
    EXPECT_TRUE(Reading(out).Clean());
  }
}

// A bold Qt makes up for a face without one shows each glyph a second time, in marked content
// whose actual text is empty: those showings were not drawn for a text of their own, and the
// glyphs shared between texts are named and wrapped as in a regular face.
TEST(PdfTextLayerTest, TheSecondStrokeOfAMadeUpBoldIsNotCounted) {
  const Drawing drawing = NotoDrawing({{900, u"長"}, {900, u"⻑"}, {20, u"上"}});
  std::string content = "BT\n/F1 40 Tf 1 0 0 -1 0 0 Tm\n";
  for (uint32_t code : drawing.codes)
    content += "100 -135 Td <" + Hex4(code) + "> Tj\n/Span << /ActualText <> >> BDC\n101 -135 Td <" + Hex4(code) +
               "> Tj\nEMC\n";
  content += "ET\n";
  std::string out;
  ASSERT_EQ(pdftext::MendTextLayer(QtDocument({FontOf(drawing)}, {{content}}), {drawing.face}, out), Rewrite::Rewritten);
  Reading back(out);
  EXPECT_TRUE(back.Clean());
  EXPECT_EQ(back.Map(0), (CharacterMap{{0, std::u16string(1, u'\0')}, {1, u"長"}, {2, u"上"}}));
  EXPECT_EQ(back.Shown(0), (std::vector<std::string>{"0001", "0001=?", As("0001", u"⻑"), "0001=?", "0002", "0002=?"}));
}

// ---- a cluster drawn out of its characters' order ---------------------------------------------

// Glyphs of Indic vowel signs drawn before or around their consonants: ि before क, the two parts
// of Tamil ொ (ெ and ா) around க; beside them a Latin letter and a glyph a radical and its
// ideograph share.
const std::map<char32_t, uint32_t> kIndicChars = {
    {U'\u0915', 50}, {U'\u093F', 60},                   // क ि
    {U'\u0B95', 71}, {U'\u0BC6', 70}, {U'\u0BBE', 72},  // க ெ ா
    {U'A', 34},      {U'\u2ED1', 900}, {U'\u9577', 900},  // ⻑ 長
};
const std::string kLohit = "Lohit-Devanagari";

// The actual text of a span as read back ("=0915093F").
std::string Actual(std::u16string_view text) { return "=" + pdftext::HexUnits(text); }

// Each glyph of the cluster keeps the name of its own character; the showings of its glyphs,
// one after the other, stand in one span whose actual text is the cluster, with whatever else its
// first and last showings show. The first glyph begins the cluster only where it was drawn to.
TEST(PdfTextLayerTest, TheShowingsOfAClusterDrawnOutOfOrderReadAsTheClusterInOneSpan) {
  const std::u16string nul(1, u'\0');
  const Draw ki{60, u"\u093F", u"कि", 2}, ka{50, u"क"};
  const std::string bold =
      "BT\n/F1 40 Tf\n100 -135 Td <0001> Tj\n/Span << /ActualText <> >> BDC\n101 -135 Td <0001> Tj\nEMC\n"
      "120 -135 Td <0002> Tj\n/Span << /ActualText <> >> BDC\n121 -135 Td <0002> Tj\nEMC\nET\n";
  struct Case {
    const char* name;
    std::vector<Draw> draws;
    std::string content;  // the page's, where not each code shown on its own
    CharacterMap names;
    std::vector<std::string> shown, spans;
  } cases[] = {
      {"a vowel sign before its consonant", {ki, ka}, "", {{0, nul}, {1, u"\u093F"}, {2, u"क"}},
       {As("0001", u"कि"), As("0002", u"कि")}, {Actual(u"कि")}},
      {"two clusters and the consonant alone between", {ki, ka, ka, ki, ka}, "", {{0, nul}, {1, u"\u093F"}, {2, u"क"}},
       {As("0001", u"कि"), As("0002", u"कि"), "0002", As("0001", u"कि"), As("0002", u"कि")}, {Actual(u"कि"), Actual(u"कि")}},
      {"the vowel sign drawn alone first", {{60, u"\u093F"}, ki, ka}, "", {{0, nul}, {1, u"\u093F"}, {2, u"क"}},
       {"0001", As("0001", u"कि"), As("0002", u"कि")}, {Actual(u"कि")}},
      {"a sign in two parts around its consonant",
       {{70, u"\u0BC6", u"கொ", 3}, {71, u"க"}, {72, u"\u0BBE"}}, "",
       {{0, nul}, {1, u"\u0BC6"}, {2, u"க"}, {3, u"\u0BBE"}},
       {As("0001", u"கொ"), As("0002", u"கொ"), As("0003", u"கொ")}, {Actual(u"கொ")}},
      {"showings of other glyphs beside it", {{34, u"A"}, ki, ka, {34, u"A"}}, "BT\n/F1 40 Tf\n<00010002> Tj\n<00030001> Tj\nET\n",
       {{0, nul}, {1, u"A"}, {2, u"\u093F"}, {3, u"क"}},
       {As("00010002", u"AकिA"), As("00030001", u"AकिA")}, {Actual(u"AकिA")}},
      {"a made-up bold's second strokes within it", {ki, ka}, bold, {{0, nul}, {1, u"\u093F"}, {2, u"क"}},
       {As("0001", u"कि"), "0001=?", As("0002", u"कि"), "0002=?"}, {Actual(u"कि"), "=?", "=?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawing drawing = Drawn(kLohit, c.draws, kIndicChars);
    const std::string content = c.content.empty() ? Shows(drawing.codes) : c.content;
    std::string out;
    ASSERT_EQ(pdftext::MendTextLayer(QtDocument({FontOf(drawing)}, {{content}}), {drawing.face}, out), Rewrite::Rewritten);
    Reading back(out);
    EXPECT_TRUE(back.Clean());
    EXPECT_EQ(back.Map(0), c.names);
    EXPECT_EQ(back.Shown(0), c.shown);
    EXPECT_EQ(back.Spans(0), c.spans);
  }
}

// Where the file does not show a cluster's glyphs one after the other in its font, within what
// its first showing stands in, or shows its first glyph other times than drawn, nothing tells
// which showings the cluster's are: no span is made for that glyph, which keeps the file's name.
// Another cluster of the face, and a glyph a radical and its ideograph share, are still named and
// wrapped beside it.
TEST(PdfTextLayerTest, AClusterWhoseShowingsDoNotFollowTheDrawingIsNotWrapped) {
  const Drawing drawing = Drawn(kLohit,
                                {{900, u"長"}, {900, u"⻑"}, {60, u"\u093F", u"कि", 2}, {50, u"क"}, {70, u"\u0BC6", u"கெ", 2},
                                 {71, u"க"}},
                                kIndicChars);
  const Drawing other = Drawn("DejaVuSans", {{36, u"A"}}, {{U'A', 36}});
  const std::string first = "BT\n/F1 40 Tf\n<0001> Tj\n<0001> Tj\n<0002> Tj\n";
  const std::string tamil = "BT\n/F1 40 Tf\n<0004> Tj\n<0005> Tj\nET\n";
  struct Case {
    const char* name;
    std::vector<std::string> contents;
  } cases[] = {
      {"another font's showing between", {first + "/F2 40 Tf\n<0001> Tj\n/F1 40 Tf\n<0003> Tj\nET\n" + tamil}},
      {"in two text objects", {first + "ET\nBT\n/F1 40 Tf\n<0003> Tj\nET\n" + tamil}},
      {"in two content streams", {first + "ET\n", "BT\n/F1 40 Tf\n<0003> Tj\nET\n" + tamil}},
      {"marked content closed between",
       {"BT\n/F1 40 Tf\n/Artifact BMC\n<0001> Tj\n<0001> Tj\n<0002> Tj\nEMC\n<0003> Tj\nET\n" + tamil}},
      {"its last glyph never shown", {first + "ET\n" + tamil}},
      {"its first glyph shown twice", {first + "<0003> Tj\n<0002> Tj\n<0003> Tj\nET\n" + tamil}},
      {"its first glyph never shown", {"BT\n/F1 40 Tf\n<0001> Tj\n<0001> Tj\n<0003> Tj\nET\n" + tamil}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    ASSERT_EQ(pdftext::MendTextLayer(QtDocument({FontOf(drawing), FontOf(other)}, {c.contents}), {drawing.face, other.face}, out),
              Rewrite::Rewritten);
    Reading back(out);
    EXPECT_TRUE(back.Clean());
    EXPECT_EQ(back.Map(0, "/F1"), (CharacterMap{{0, std::u16string(1, u'\0')},
                                                {1, u"長"},
                                                {2, u"\u093F"},
                                                {3, u"क"},
                                                {4, u"\u0BC6"},
                                                {5, u"க"}}));
    EXPECT_EQ(back.Spans(0), (std::vector<std::string>{Actual(u"⻑"), Actual(u"கெ")}));
  }
}

// ---- the file and its update -------------------------------------------------------------------

// The same file with its table a cross-reference stream and its objects in object streams.
std::string InObjectStreams(const std::string& plain) {
  QPDF pdf;
  pdf.processMemoryFile("plain", plain.data(), plain.size());
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  writer.setObjectStreamMode(qpdf_o_generate);
  writer.write();
  std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(out->getBuffer()), out->getSize());
}

// The file goes through byte for byte; after it comes an update of only the objects that changed
// (the map, and a content stream with a span) under their own numbers, and the trailer keeps the
// file's catalog, information and identifiers. However the file ends or keeps its table, the
// whole reads clean, and an update of an update too.
// Each in-use object of the file as its table lists it: from its offset up to the next object's
// or the table's, by number.
std::map<int, std::string> ObjectsByNumber(const std::string& pdf) {
  QPDF qpdf;
  qpdf.setSuppressWarnings(true);
  qpdf.setAttemptRecovery(false);
  qpdf.processMemoryFile("listed", pdf.data(), pdf.size());
  std::vector<std::pair<size_t, int>> starts;
  for (const auto& [og, entry] : qpdf.getXRefTable()) starts.emplace_back(static_cast<size_t>(entry.getOffset()), og.getObj());
  std::sort(starts.begin(), starts.end());
  const size_t table = pdf.rfind("\nxref\n") + 1;
  std::map<int, std::string> objects;
  for (size_t i = 0; i < starts.size(); ++i)
    objects[starts[i].second] = pdf.substr(starts[i].first, (i + 1 < starts.size() ? starts[i + 1].first : table) - starts[i].first);
  return objects;
}

// A file laid out as Qt writes it takes the new objects in the old ones' places: every other
// object byte for byte, one table listing them all, no object kept twice.
TEST(PdfTextLayerTest, AFileAsQtWritesItTakesTheChangedObjectsInPlace) {
  const Drawing named = NotoDrawing({{900, u"長"}, {20, u"上"}});
  const Drawing spanned = NotoDrawing({{900, u"長"}, {900, u"⻑"}, {20, u"上"}});
  const std::string ids = "/ID [<00112233445566778899AABBCCDDEEFF> <FFEEDDCCBBAA99887766554433221100>]\n";
  const std::string doc = QtDocument({FontOf(named)}, {{Shows(named.codes)}}, ids);
  std::string ended = doc;
  ended.pop_back();
  std::string twice;
  ASSERT_EQ(pdftext::MendTextLayer(QtDocument({FontOf(spanned)}, {{Shows(spanned.codes)}}), {spanned.face}, twice),
            Rewrite::Rewritten);
  struct Case {
    const char* name;
    std::string pdf;
    const Drawing& drawing;
    size_t replaced;
  } cases[] = {
      {"a map", doc, named, 1},
      {"a map and a content stream", QtDocument({FontOf(spanned)}, {{Shows(spanned.codes)}}, ids), spanned, 2},
      {"a file that ends at its marker", ended, named, 1},
      {"blanks and zero bytes after the marker", doc + std::string(" \0\0", 3), named, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawing& drawing = c.drawing;
    std::string out;
    ASSERT_EQ(pdftext::MendTextLayer(c.pdf, {drawing.face}, out), Rewrite::Rewritten);
    EXPECT_EQ(out.find("/Prev"), std::string::npos);
    EXPECT_EQ(out.find("startxref"), out.rfind("startxref"));
    const std::map<int, std::string> before = ObjectsByNumber(c.pdf), after = ObjectsByNumber(out);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(out.substr(0, out.find(" 0 obj") - 1), c.pdf.substr(0, c.pdf.find(" 0 obj") - 1));
    size_t replaced = 0;
    for (const auto& [number, bytes] : after) {
      const std::string head = std::to_string(number) + " 0 obj";
      size_t times = 0;
      for (size_t at = out.find("\n" + head); at != std::string::npos; at = out.find("\n" + head, at + 1)) ++times;
      EXPECT_EQ(times, 1u) << head;
      if (bytes != before.at(number)) ++replaced;
    }
    EXPECT_EQ(replaced, c.replaced);
    Reading back(out), was(c.pdf);
    EXPECT_TRUE(back.Clean());
    for (const char* key : {"/Root", "/Info", "/ID"})
      EXPECT_EQ(back.Trailer().getKey(key).unparse(), was.Trailer().getKey(key).unparse()) << key;
    EXPECT_EQ(back.Map(0), (CharacterMap{{0, std::u16string(1, u'\0')}, {1, u"長"}, {2, u"上"}}));
    EXPECT_EQ(back.Shown(0).size(), drawing.codes.size());
    std::string again;
    EXPECT_NE(pdftext::MendTextLayer(out, {drawing.face}, again), Rewrite::Unreadable) << "the file did not read again";
  }
  // A file mended before and drawn again already reads as drawn: its spans are not wrapped again.
  std::string again = "untouched";
  EXPECT_EQ(pdftext::MendTextLayer(twice, {spanned.face}, again), Rewrite::Unchanged);
}

// A file is read a few objects at a time where it is laid out as Qt writes it, whatever the
// shape of its page tree, resources and contents; a shape the reading in pieces does not take
// (kids listed in an object of their own) is read whole. Each mends to the same map and spans,
// in place.
TEST(PdfTextLayerTest, EveryShapeOfAFileMendsAlike) {
  const Drawing drawing = NotoDrawing({{900, u"長"}, {900, u"⻑"}, {20, u"上"}, {900, u"長"}, {900, u"⻑"}});
  const std::vector<std::vector<std::string>> pages = {{Shows({1, 1}), Shows({2})}, {Shows({1, 1})}};
  const CharacterMap names = {{0, std::u16string(1, u'\0')}, {1, u"長"}, {2, u"上"}};
  const std::vector<std::string> shown[] = {{"0001", As("0001", u"⻑"), "0002"}, {"0001", As("0001", u"⻑")}};
  const struct {
    const char* name;
    Shape shape;
  } cases[] = {
      {"as Qt writes it", Shape::kAsQt},
      {"contents in an array object", Shape::kContentsObject},
      {"fonts in an object of their own", Shape::kFontsObject},
      {"resources in the page", Shape::kResourcesInPage},
      {"resources in the tree", Shape::kResourcesInTree},
      {"kids in an array object", Shape::kKidsObject},
      {"a tree of two levels", Shape::kTwoLevels},
      {"lengths before their streams", Shape::kLengthBefore},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pdf = ShapedDocument({FontOf(drawing)}, pages, c.shape);
    std::string out;
    const size_t readWhole = pdftext::FilesReadWhole();
    ASSERT_EQ(pdftext::MendTextLayer(pdf, {drawing.face}, out), Rewrite::Rewritten);
    EXPECT_EQ(pdftext::FilesReadWhole() - readWhole, c.shape == Shape::kKidsObject ? 1u : 0u);
    EXPECT_EQ(out.find("/Prev"), std::string::npos);
    Reading back(out);
    EXPECT_TRUE(back.Clean());
    EXPECT_EQ(back.Map(0), names);
    for (size_t page = 0; page < 2; ++page) EXPECT_EQ(back.Shown(page), shown[page]) << "page " << page + 1;
  }
}

// The file with its catalog given again in an update of its own.
std::string WithUpdate(const std::string& pdf) {
  Reading read(pdf);
  const std::string root = read.Trailer().getKey("/Root").unparse();
  const size_t prev = pdf.rfind("\nxref\n") + 1;
  const std::string object = read.Trailer().getKey("/Root").getObjGen().unparse(' ') + " obj\n" +
                             read.Trailer().getKey("/Root").unparseResolved() + "\nendobj\n";
  char entry[32];
  std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
  return pdf + object + "xref\n" + std::to_string(read.Trailer().getKey("/Root").getObjectID()) + " 1\n" + entry +
         "trailer\n<< /Size " + std::to_string(read.Trailer().getKey("/Size").getIntValue()) + " /Root " + root +
         " /Prev " + std::to_string(prev) + " >>\nstartxref\n" + std::to_string(pdf.size() + object.size()) + "\n%%EOF\n";
}

// The file with a comment after the keyword that ends its font's map, the offsets as they were:
// the map then does not end just before the next object.
std::string MapEndingInAComment(const std::string& pdf) {
  const int map = Reading(pdf).Font(0, "/F1").getKey("/ToUnicode").getObjectID();
  const size_t at = pdf.find("\nendstream\nendobj\n", pdf.find("\n" + std::to_string(map) + " 0 obj\n"));
  std::string commented = pdf;
  commented.replace(at, 18, "\nendstream endobj%");
  return commented;
}

// Any other file stays as it was, byte for byte, with the new objects after it in an update.
TEST(PdfTextLayerTest, AnyOtherFileStaysAsItWasWithTheChangedObjectsAfterIt) {
  const Drawing named = NotoDrawing({{900, u"長"}, {20, u"上"}});
  const std::string ids = "/ID [<00112233445566778899AABBCCDDEEFF> <FFEEDDCCBBAA99887766554433221100>]\n";
  const std::string doc = QtDocument({FontOf(named)}, {{Shows(named.codes)}}, ids);
  struct Case {
    const char* name;
    std::string pdf;
  } cases[] = {
      {"a table in a stream, objects in object streams", InObjectStreams(doc)},
      {"a file updated before", WithUpdate(doc)},
      {"a map that does not end where the next object begins", MapEndingInAComment(doc)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    ASSERT_EQ(pdftext::MendTextLayer(c.pdf, {named.face}, out), Rewrite::Rewritten);
    ASSERT_GT(out.size(), c.pdf.size());
    EXPECT_EQ(out.substr(0, c.pdf.size()), c.pdf);
    const std::string update = out.substr(c.pdf.size());
    size_t objects = 0;
    for (size_t at = update.find(" obj\n"); at != std::string::npos; at = update.find(" obj\n", at + 1)) ++objects;
    EXPECT_EQ(objects, 1u);
    Reading before(c.pdf), back(out);
    EXPECT_TRUE(back.Clean());
    for (const char* key : {"/Root", "/Info", "/ID"})
      EXPECT_EQ(back.Trailer().getKey(key).unparse(), before.Trailer().getKey(key).unparse()) << key;
    EXPECT_EQ(back.Map(0), (CharacterMap{{0, std::u16string(1, u'\0')}, {1, u"長"}, {2, u"上"}}));
    EXPECT_EQ(back.Shown(0).size(), named.codes.size());
  }
}

// The reader lets each page go once read; a catalog that is its own page tree is let go with it,
// and the update's trailer still names it.
TEST(PdfTextLayerTest, TheTrailerKeepsACatalogReadAsAPage) {
  const Drawing drawing = NotoDrawing({{900, u"長"}, {20, u"上"}});
  PdfFile pdf;
  const int catalog = pdf.Reserve();
  const int font = AddFont(pdf, FontOf(drawing));
  const int content = pdf.AddStream("", Shows(drawing.codes));
  pdf.Set(catalog, "<< /Type /Catalog /Pages " + std::to_string(catalog) + " 0 R /Contents " + std::to_string(content) +
                       " 0 R /Resources << /Font << /F1 " + std::to_string(font) + " 0 R >> >> >>");
  std::string out;
  ASSERT_EQ(pdftext::MendTextLayer(pdf.Write(catalog), {drawing.face}, out), Rewrite::Rewritten);
  EXPECT_EQ(Reading(out).Trailer().getKey("/Root").unparse(), std::to_string(catalog) + " 0 R");
}

// ---- files it does not read --------------------------------------------------------------------

// A chain of Pages nodes, each listing the next twice (or once), the last the page.
std::string PageChain(const Drawing& drawing, int depth, int listed) {
  PdfFile pdf;
  const int catalog = pdf.Reserve();
  const int font = AddFont(pdf, FontOf(drawing));
  const int content = pdf.AddStream("", Shows(drawing.codes));
  std::vector<int> nodes;
  for (int i = 0; i < depth; ++i) nodes.push_back(pdf.Reserve());
  const int page = pdf.Add("<< /Type /Page /Parent " + std::to_string(nodes.back()) + " 0 R /Contents " +
                           std::to_string(content) + " 0 R /Resources << /Font << /F1 " + std::to_string(font) +
                           " 0 R >> >> >>");
  for (int i = 0; i < depth; ++i) {
    const int next = i + 1 < depth ? nodes[static_cast<size_t>(i) + 1] : page;
    std::string kids;
    for (int k = 0; k < listed; ++k) kids += std::to_string(next) + " 0 R ";
    pdf.Set(nodes[static_cast<size_t>(i)], "<< /Type /Pages /Kids [" + kids + "] /Count 1 >>");
  }
  pdf.Set(catalog, "<< /Type /Catalog /Pages " + std::to_string(nodes[0]) + " 0 R >>");
  return pdf.Write(catalog);
}

TEST(PdfTextLayerTest, AFileItCannotFullyReadStaysAsItIs) {
  const Drawing drawing = NotoDrawing({{900, u"長"}, {900, u"⻑"}, {34, u"A"}});
  const std::string good = DocumentOf(drawing);
  std::string noMarker = good;
  noMarker.erase(noMarker.rfind("%%EOF"));
  std::string misplaced = good;  // the first entry's offset, its digits changed in place
  misplaced.replace(misplaced.find(" 00000 n", misplaced.find("xref")) - 10, 10, "0000000003");
  // A page listed twice; a tree that lists its own root.
  std::string twice = good;
  const size_t kid = twice.find("/Kids \n[\n") + 9;
  twice.insert(kid, twice.substr(kid, twice.find('\n', kid) + 1 - kid));
  std::string loop = good;
  loop.insert(loop.find("/Kids \n[\n") + 9, "3 0 R\n");
  std::string noRoot = good;
  noRoot.replace(noRoot.find("/Root"), 5, "/Rooo");
  std::string deep(100000, '[');
  struct Case {
    const char* name;
    std::string pdf;
  } cases[] = {
      {"empty", ""},
      {"no PDF at all", "hello"},
      {"truncated in the map", good.substr(0, good.find("endbfrange"))},
      {"truncated in the table", good.substr(0, good.find("trailer"))},
      {"truncated before startxref", good.substr(0, good.find("startxref"))},
      {"no end-of-file marker", noMarker},
      {"an offset that misses its object", misplaced},
      {"encrypted", Encrypted(good)},
      {"an odd byte in a showing of a shared glyph", QtDocument({FontOf(drawing)}, {{Shows({1, 1, 2}) + "BT /F1 1 Tf <01> Tj ET"}})},
      {"a page listed twice", twice},
      {"a page tree that lists its root", loop},
      {"no catalog", noRoot},
      {"a chain of Pages nodes each listing the next twice", PageChain(drawing, 60, 2)},
      {"a page tree deeper than any printed document", PageChain(drawing, 70, 1)},
      {"an incremental update whose earlier table is missing", QtDocument({FontOf(drawing)}, {{Shows(drawing.codes)}}, "/Prev 9\n")},
      {"a trailer nested past the parser's stack", QtDocument({FontOf(drawing)}, {{Shows(drawing.codes)}}, "/X " + deep + "\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = "untouched";
    EXPECT_EQ(pdftext::MendTextLayer(c.pdf, {drawing.face}, out), Rewrite::Unreadable);
    EXPECT_EQ(out, "untouched");
  }
  // As deep as a printed document may be, and as Qt writes it, the file reads.
  for (const std::string& pdf : {PageChain(drawing, 60, 1), good}) {
    std::string out;
    EXPECT_EQ(pdftext::MendTextLayer(pdf, {drawing.face}, out), Rewrite::Rewritten);
  }
}

// From a file, the new file goes to the sink piece by piece; a sink that refuses stops it.
TEST(PdfTextLayerTest, AFileOnDiskIsRewrittenIntoTheSink) {
  const Drawing drawing = NotoDrawing({{900, u"長"}, {900, u"⻑"}, {34, u"A"}});
  const std::string doc = DocumentOf(drawing);
  char folder[] = "/tmp/pdf_text_layer_test_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/printed.pdf";
  auto write = [&](const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  };
  write(doc);
  std::string inMemory;
  ASSERT_EQ(pdftext::MendTextLayer(doc, {drawing.face}, inMemory), Rewrite::Rewritten);
  std::string pieces;
  EXPECT_EQ(pdftext::MendTextLayer(plat::FromUtf8(path), {drawing.face}, [&](std::string_view piece) {
              pieces.append(piece);
              return true;
            }),
            Rewrite::Rewritten);
  EXPECT_EQ(pieces, inMemory);
  EXPECT_TRUE(pdftext::IsComplete(pieces.substr(0, 5), pieces.substr(pieces.size() - 1024)));
  EXPECT_EQ(pdftext::MendTextLayer(plat::FromUtf8(path), {drawing.face}, [](std::string_view) { return false; }),
            Rewrite::Unreadable);
  EXPECT_EQ(pdftext::MendTextLayer(plat::FromUtf8(path + ".missing"), {drawing.face}, [](std::string_view) { return true; }),
            Rewrite::Unreadable);
  // A file cut short, though what is left reads, or one of a few bytes, gives nothing.
  for (const std::string& cut : {doc.substr(0, doc.rfind("%%EOF")), std::string("%PDF"), std::string()}) {
    write(cut);
    bool given = false;
    EXPECT_EQ(pdftext::MendTextLayer(plat::FromUtf8(path), {drawing.face}, [&](std::string_view) { return given = true; }),
              Rewrite::Unreadable);
    EXPECT_FALSE(given);
  }
  std::remove(path.c_str());
  rmdir(folder);
}

// A document cut short (its writer ran out of room) is no document to put in place; the head and
// the tail of the file tell.
TEST(PdfTextLayerTest, OnlyAFileFromItsHeaderToItsEndMarkerIsComplete) {
  const std::string good = DocumentOf(NotoDrawing({{34, u"A"}}));
  auto tail = [](const std::string& s) { return s.substr(s.size() > 1024 ? s.size() - 1024 : 0); };
  struct Case {
    const char* name;
    std::string head, tail;
    bool complete;
  } cases[] = {
      {"whole", good.substr(0, 5), tail(good), true},
      {"the whole file as head and tail", good, good, true},
      {"without the last line break", good.substr(0, 5), tail(good.substr(0, good.size() - 1)), true},
      {"blanks and zero bytes after the marker", good.substr(0, 5), tail(good) + std::string(" \t\r\n\f\0\0", 7), true},
      {"cut in the marker", good.substr(0, 5), tail(good.substr(0, good.size() - 3)), false},
      {"cut in the table", good.substr(0, 5), tail(good.substr(0, good.find("trailer"))), false},
      {"something after the marker", good.substr(0, 5), tail(good) + "x", false},
      {"another document begun after it", good.substr(0, 5), tail(good) + "%PDF-1.4\n", false},
      {"no header", good.substr(1, 5), tail(good), false},
      {"a head too short for the header", good.substr(0, 4), tail(good), false},
      {"empty", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pdftext::IsComplete(c.head, c.tail), c.complete);
  }
}

// ---- character maps ----------------------------------------------------------------------------

TEST(PdfCMapTest, EntriesReadAsTheCharactersOfEachCode) {
  struct Case {
    const char* name;
    std::string entries;
    CharacterMap expected;
  } cases[] = {
      {"single codes", "2 beginbfchar\n<0001> <2F47>\n<0002> <D842DFB7>\nendbfchar\n", {{1, u"\u2F47"}, {2, u"𠮷"}}},
      {"a name destination is no character", "1 beginbfchar\n<0001> /space\nendbfchar\n", {}},
      {"a range listed, lower case", "1 beginbfrange\n<0001> <0003> [<2ed1> <4e0a> <00410042>]\nendbfrange\n",
       {{1, u"⻑"}, {2, u"上"}, {3, u"AB"}}},
      {"a list longer than its range", "1 beginbfrange\n<0001> <0002> [<0041> <0042> <0043>]\nendbfrange\n",
       {{1, u"A"}, {2, u"B"}}},
      {"a range counted up in its last unit", "1 beginbfrange\n<0010> <0012> <D842DFB7>\nendbfrange\n",
       {{0x10, u"𠮷"}, {0x11, u"\xD842\xDFB8"}, {0x12, u"\xD842\xDFB9"}}},
      {"a range to nothing", "1 beginbfrange\n<0001> <0003> <>\nendbfrange\n", {}},
      {"Qt's first range", "2 beginbfrange\n<0000> <0000> <0000>\n<0002> <0003> [<91CE> <5BB6> ]\nendbfrange\n",
       {{0, std::u16string(1, u'\0')}, {2, u"野"}, {3, u"家"}}},
      {"a later entry of a code replaces an earlier",
       "1 beginbfchar\n<0001> <0041>\nendbfchar\n1 beginbfchar\n<0001> <0042>\nendbfchar\n", {{1, u"B"}}},
      {"one-byte and three-byte codes", "2 beginbfchar\n<41> <0041>\n<010203> <0042>\nendbfchar\n",
       {{0x41, u"A"}, {0x010203, u"B"}}},
      {"a range to the last four-byte code", "1 beginbfrange\n<FFFFFFFE> <FFFFFFFF> <0041>\nendbfrange\n",
       {{0xFFFFFFFE, u"A"}, {0xFFFFFFFF, u"B"}}},
      {"a list longer than its range at the last four-byte code",
       "1 beginbfrange\n<FFFFFFFF> <FFFFFFFF> [<0041> <0042>]\nendbfrange\n", {{0xFFFFFFFF, u"A"}}},
      {"no entries", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CharacterMap map;
    ASSERT_TRUE(pdftext::ReadCMap(CMapText(c.entries), map));
    EXPECT_EQ(map, c.expected);
  }
}

TEST(PdfCMapTest, ABrokenMapIsNotRead) {
  std::string tooMany;  // seventeen whole code spaces
  for (int i = 0; i < 17; ++i) tooMany += "1 beginbfrange\n<0000> <ffff> []\nendbfrange\n";
  std::string manyChars = "1 beginbfchar\n";
  for (int i = 0; i < 16 * 0x10000 + 1; ++i) manyChars += "<01> /a\n";
  manyChars += "endbfchar\n";
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"a source that is no hex string", CMapText("1 beginbfchar\n0001 <2F47>\nendbfchar\n")},
      {"an empty source", CMapText("1 beginbfchar\n<> <2F47>\nendbfchar\n")},
      {"a source of five bytes", CMapText("1 beginbfchar\n<0102030405> <2F47>\nendbfchar\n")},
      {"a destination of an odd byte count", CMapText("1 beginbfchar\n<0001> <2F4700>\nendbfchar\n")},
      {"a destination that is a number", CMapText("1 beginbfchar\n<0001> 12\nendbfchar\n")},
      {"no end of the entries", CMapText("1 beginbfchar\n<0001> <2F47>\n")},
      {"a source without its destination", "1 beginbfchar\n<0001>"},
      {"a range that ends before it starts", CMapText("1 beginbfrange\n<0012> <0010> <2F47>\nendbfrange\n")},
      {"a range wider than a code space", CMapText("1 beginbfrange\n<000000> <010000> <2F47>\nendbfrange\n")},
      {"a range without its end", CMapText("1 beginbfrange\n<0001> endbfrange\n")},
      {"an unterminated list", "1 beginbfrange\n<0001> <0002> [<2F47> <0041>\n"},
      {"a list of an odd destination", CMapText("1 beginbfrange\n<0001> <0002> [<2F47> <41>]\nendbfrange\n")},
      {"a counted range of an odd destination", CMapText("1 beginbfrange\n<0001> <0002> <414243>\nendbfrange\n")},
      {"a bad token", CMapText("1 beginbfchar\n<0001> <2F47>\nendbfchar\n) <zz>")},
      {"more ranges than sixteen code spaces", CMapText(tooMany)},
      {"more entries than sixteen code spaces", CMapText(manyChars)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CharacterMap map;
    EXPECT_FALSE(pdftext::ReadCMap(c.text, map));
  }
}

TEST(PdfCMapTest, WhatIsWrittenReadsBackTheSame) {
  CharacterMap written = {{0, std::u16string(1, u'\0')}, {1, u"長"}, {7, u"が"}, {0x2345, u"𠮷"}, {0xFFFF, u"ffi"}};
  for (uint32_t code = 0x100; code < 0x1F0; ++code) written[code] = std::u16string(1, static_cast<char16_t>(code));
  struct Case {
    const char* name;
    CharacterMap map;
  } cases[] = {{"empty", {}}, {"one", {{1, u"A"}}}, {"more than one block of entries", written}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = pdftext::WriteCMap(c.map);
    CharacterMap read;
    ASSERT_TRUE(pdftext::ReadCMap(text, read)) << text;
    EXPECT_EQ(read, c.map);
  }
  // Codes beyond two bytes and entries of no characters are not written.
  CharacterMap read;
  ASSERT_TRUE(pdftext::ReadCMap(pdftext::WriteCMap({{1, u"A"}, {2, u""}, {0x10000, u"B"}}), read));
  EXPECT_EQ(read, (CharacterMap{{1, u"A"}}));
  EXPECT_EQ(pdftext::HexUnits(u"長𠮷"), "9577D842DFB7");
}

}  // namespace
