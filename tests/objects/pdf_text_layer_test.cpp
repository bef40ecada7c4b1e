// The text layer of a printed PDF named after the glyphs drawn: hand-made files of one font each,
// laid out as Qt writes them.
#include "objects/core/pdf_text_layer.h"

#include "objects/core/pdf_cmap.h"
#include "objects/core/pdf_object.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <regex>
#include <utility>
#include <string>
#include <vector>

namespace {

using pdftext::Rewrite;

// A file of the objects (numbered from 1) with a classic cross-reference table, as Qt lays it out.
std::string MakePdf(const std::vector<std::string>& objects, const std::string& trailerExtra = "") {
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t off : offsets) {
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", off);
    pdf += entry;
  }
  pdf += "trailer\n<<\n/Size " + std::to_string(objects.size() + 1) + "\n/Root 1 0 R\n" + trailerExtra + ">>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

std::string Deflated(const std::string& s) {
  uLongf size = compressBound(s.size());
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(s.data()), s.size());
  out.resize(size);
  return out;
}

std::string Inflated(const std::string& s) {
  std::string out(1 << 16, '\0');
  uLongf size = out.size();
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(s.data()), s.size()) !=
      Z_OK)
    return "<inflate failed>";
  out.resize(size);
  return out;
}

std::string CMap(const std::string& entries) {
  return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
         "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
         "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
         "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
         entries + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

std::string Stream(const std::string& dict, const std::string& data) {
  return "<< " + dict + " >>\nstream\n" + data + "\nendstream";
}

// An uncompressed stream whose length is its data's.
std::string PlainStream(const std::string& data) { return Stream("/Length " + std::to_string(data.size()), data); }

// The objects of a one-page document: its font (object 7) shows codes through the map (object 4);
// object 5 is free for a length, object 6 is the page's content.
std::vector<std::string> Document(const std::string& mapObject, const std::string& lengthObject = "0",
                                  const std::string& content = PlainStream("BT /F1 12 Tf 0 0 Td <0001> Tj ET")) {
  return {"<< /Type /Catalog /Pages 2 0 R >>",
          "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
          "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 7 0 R >> >> /Contents 6 0 R >>",
          mapObject,
          lengthObject,
          content,
          "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H /ToUnicode 4 0 R >>"};
}

// Every in-use entry of the table names the object that stands at its offset.
::testing::AssertionResult TableFindsEveryObject(const std::string& pdf) {
  std::smatch m;
  if (!std::regex_search(pdf, m, std::regex("startxref\\s+(\\d+)\\s+%%EOF\\s*$")))
    return ::testing::AssertionFailure() << "no startxref";
  size_t xref = std::stoul(m[1]);
  if (pdf.compare(xref, 4, "xref") != 0) return ::testing::AssertionFailure() << "startxref misses the table";
  std::string table = pdf.substr(xref);
  const std::regex entry("(\\d{10}) (\\d{5}) ([nf])");
  int num = 0;
  for (auto it = std::sregex_iterator(table.begin(), table.end(), entry);
       it != std::sregex_iterator(); ++it, ++num) {
    if ((*it)[3] == "f") continue;
    std::string head = std::to_string(num) + " 0 obj";
    if (pdf.compare(std::stoul((*it)[1]), head.size(), head) != 0)
      return ::testing::AssertionFailure() << "entry " << num << " misses its object";
  }
  return ::testing::AssertionSuccess();
}

// A text object that shows each code on its own, as Qt does.
std::string Shows(const std::vector<int>& codes) {
  std::string s = "q\nBT\n/F1 12 Tf 1 0 0 -1 0 0 Tm\n";
  for (int code : codes) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", code);
    s += "10 0 Td <" + std::string(hex) + "> Tj\n";
  }
  return s + "ET\nQ\n";
}

// A font's glyphs drawn in order, each for its text.
pdftext::PrintedFont Printed(const std::vector<std::pair<uint32_t, std::u16string>>& glyphs) {
  pdftext::PrintedFont font;
  for (const auto& [glyph, text] : glyphs) {
    uint32_t index = static_cast<uint32_t>(std::find(font.texts.begin(), font.texts.end(), text) - font.texts.begin());
    if (index == font.texts.size()) font.texts.push_back(text);
    font.glyphs.push_back({glyph, index});
  }
  return font;
}

// The data of an object's stream, inflated when it was compressed.
std::string StreamOf(const std::string& pdf, int object, bool compressed) {
  std::string head = "\n" + std::to_string(object) + " 0 obj\n";
  size_t begin = pdf.find("stream\n", pdf.find(head)) + 7;
  size_t end = pdf.find("\nendstream", begin);
  std::string data = pdf.substr(begin, end - begin);
  return compressed ? Inflated(data) : data;
}

// Qt names glyph 900 (長) after U+2ED1, the radical that shares it, and gives glyph 5000 (𠮷, beyond the basic
// plane) no name at all.
const std::string kQtMap = "1 beginbfrange\n<0001> <0003> [<2ED1> <4E0A> <0041>]\nendbfrange\n";

TEST(PdfTextLayerTest, EachCodeIsNamedAfterTheCharactersDrawnWithIt) {
  struct Case {
    const char* name;
    std::vector<int> codes;
    std::vector<std::pair<uint32_t, std::u16string>> glyphs;
    pdftext::CharacterMap names;          // in the new map
    std::vector<uint32_t> unnamed;        // codes no longer in it
    std::vector<std::string> spans;       // the marked content around a show, in order
  } cases[] = {
      {"each glyph for one text",
       {1, 2, 3, 4, 1},
       {{900, u"長"}, {20, u"上"}, {34, u"A"}, {5000, u"𠮷"}, {900, u"長"}},
       {{1, u"長"}, {2, u"上"}, {3, u"A"}, {4, u"𠮷"}},
       {},
       {}},
      {"a glyph drawn for a radical and its ideograph",
       {1, 1, 2, 1},
       {{900, u"長"}, {900, u"⻑"}, {20, u"上"}, {900, u"長"}},
       {{1, u"長"}, {2, u"上"}},
       {},
       {"/Span <</ActualText <FEFF2ED1>>> BDC\n<0001> Tj\nEMC"}},
      {"the radical drawn more often names the glyph",
       {1, 1, 1},
       {{900, u"⻑"}, {900, u"長"}, {900, u"⻑"}},
       {{1, u"⻑"}},
       {},
       {"/Span <</ActualText <FEFF9577>>> BDC\n<0001> Tj\nEMC"}},
      {"a character drawn with two glyphs",
       {1, 2},
       {{700, u"が"}, {701, u""}},
       {{1, u"が"}},
       {2},
       {}},
  };
  for (const Case& c : cases) {
    for (bool compressed : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (compressed ? ", compressed" : ", plain"));
      std::string map = CMap(kQtMap), content = Shows(c.codes);
      std::string mapData = compressed ? Deflated(map) : map, contentData = compressed ? Deflated(content) : content;
      std::string filter = compressed ? "/Filter /FlateDecode " : "";
      // Compressed, the map's length is an object of its own, as Qt writes it.
      std::string pdf = MakePdf(
          Document(Stream(filter + (compressed ? "/Length 5 0 R" : "/Length " + std::to_string(mapData.size())), mapData),
                   std::to_string(mapData.size()),
                   Stream(filter + "/Length " + std::to_string(contentData.size()), contentData)));
      ASSERT_TRUE(TableFindsEveryObject(pdf));

      std::string out;
      ASSERT_EQ(pdftext::MendTextLayer(pdf, {Printed(c.glyphs)}, out), Rewrite::Rewritten);
      EXPECT_TRUE(TableFindsEveryObject(out));
      std::string newMap = StreamOf(out, 4, compressed), newContent = StreamOf(out, 6, compressed);
      pdftext::CharacterMap names;
      ASSERT_TRUE(pdftext::ReadCMap(newMap, names)) << newMap;
      for (const auto& [code, text] : c.names) EXPECT_EQ(names[code], text) << code;
      for (uint32_t code : c.unnamed) EXPECT_EQ(names.count(code), 0u) << code;
      size_t at = 0;
      for (const std::string& span : c.spans) {
        at = newContent.find(span, at);
        EXPECT_NE(at, std::string::npos) << span << "\n" << newContent;
      }
      if (c.spans.empty()) {
        EXPECT_EQ(newContent, content);
      }
      EXPECT_EQ(std::count(newContent.begin(), newContent.end(), '\n') - std::count(content.begin(), content.end(), '\n'),
                static_cast<long>(c.spans.size()) * 4);
    }
  }
}

// The codes of a font must follow the glyphs drawn one for one all the way through, or nothing
// tells which code was drawn for which characters: the file stays as Qt wrote it.
TEST(PdfTextLayerTest, AFontWhoseCodesDoNotFollowTheGlyphsDrawnKeepsItsMap) {
  std::string map = CMap(kQtMap);
  std::string pdf = MakePdf(Document(PlainStream(map), "0", PlainStream(Shows({1, 2, 1}))));
  pdftext::PrintedFont outOfRange = Printed({{900, u"長"}, {20, u"上"}, {900, u"長"}});
  outOfRange.glyphs[1].text = 7;
  std::vector<std::string> simple = Document(PlainStream(map), "0", PlainStream(Shows({1, 2, 1})));
  simple[6] = "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /WinAnsiEncoding /ToUnicode 4 0 R >>";
  struct Case {
    const char* name;
    std::string pdf;
    std::vector<pdftext::PrintedFont> printed;
  } cases[] = {
      {"nothing printed", pdf, {}},
      {"fewer glyphs drawn than shown", pdf, {Printed({{900, u"長"}, {20, u"上"}})}},
      {"one code for two glyphs", pdf, {Printed({{900, u"長"}, {20, u"上"}, {901, u"長"}})}},
      {"two codes for one glyph", pdf, {Printed({{900, u"長"}, {900, u"上"}, {900, u"長"}})}},
      {"a text that is not there", pdf, {outOfRange}},
      {"a font of one-byte codes", MakePdf(simple), {Printed({{900, u"長"}, {20, u"上"}, {900, u"長"}})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = "untouched";
    EXPECT_EQ(pdftext::MendTextLayer(c.pdf, c.printed, out), Rewrite::Unchanged);
    EXPECT_EQ(out, "untouched");
  }
}

TEST(PdfTextLayerTest, AFileItCannotFullyReadStaysAsItIs) {
  std::string map = CMap(kQtMap);
  std::string length = "/Length " + std::to_string(map.size());
  std::string good = MakePdf(Document(PlainStream(map)));
  // The first entry's offset, its digits changed in place.
  std::string misplaced = good;
  misplaced.replace(misplaced.find("00000 n", misplaced.find("xref")) - 11, 10, "0000000003");
  // The map and the page's content share one length object: the content would lose its end.
  std::vector<std::string> shared = Document(Stream("/Length 5 0 R", map), std::to_string(map.size()));
  shared[5] = Stream("/Length 5 0 R", std::string(map.size(), ' '));
  std::string deep(100000, '[');
  std::string nested(pdftext::kMaxNesting + 1, '[');
  nested += std::string(pdftext::kMaxNesting + 1, ']');
  struct Case {
    const char* name;
    std::string pdf;
  } cases[] = {
      {"truncated in the map", good.substr(0, good.find("endbfrange"))},
      {"truncated in the table", good.substr(0, good.find("trailer"))},
      {"no table", good.substr(0, good.find("xref"))},
      {"an offset that misses its object", misplaced},
      {"length past the end of the file", MakePdf(Document(Stream("/Length 99999", map)))},
      {"length short of the stream", MakePdf(Document(Stream("/Length 12", map)))},
      {"corrupt compressed content", MakePdf(Document(PlainStream(map), "0", Stream("/Filter /FlateDecode /Length 8", "xxxxxxxx")))},
      {"content under another filter", MakePdf(Document(PlainStream(map), "0", Stream("/Filter /LZWDecode /Length 8", "xxxxxxxx")))},
      {"an inline image in the content", MakePdf(Document(PlainStream(map), "0", PlainStream("BI /W 1 /H 1 ID \xff EI")))},
      {"one length object for two streams", MakePdf(shared)},
      {"an incremental update", MakePdf(Document(PlainStream(map)), "/Prev 9\n")},
      {"a trailer nested past the stack", MakePdf(Document(PlainStream(map)), "/X " + deep + "\n")},
      {"an object nested deeper than any page", MakePdf(Document(PlainStream(map), nested))},
  };
  pdftext::PrintedFont printed = Printed({{900, u"長"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = "untouched";
    EXPECT_EQ(pdftext::MendTextLayer(c.pdf, {printed}, out), Rewrite::Unreadable);
    EXPECT_EQ(out, "untouched");
  }
  // Nested as deep as a value may be, the file reads.
  std::string deepest(pdftext::kMaxNesting, '[');
  deepest += std::string(pdftext::kMaxNesting, ']');
  std::string out;
  EXPECT_EQ(pdftext::MendTextLayer(MakePdf(Document(PlainStream(map), deepest)), {printed}, out), Rewrite::Rewritten);
}

// A document cut short (its writer ran out of room) is no document to put in place.
TEST(PdfTextLayerTest, OnlyAFileUpToItsEndMarkerIsComplete) {
  std::string good = MakePdf(Document(PlainStream(CMap(""))));
  struct Case {
    const char* name;
    std::string pdf;
    bool complete;
  } cases[] = {
      {"whole", good, true},
      {"whole without the last line break", good.substr(0, good.size() - 1), true},
      {"cut in the marker", good.substr(0, good.size() - 3), false},
      {"cut in the table", good.substr(0, good.find("trailer")), false},
      {"cut after the header", good.substr(0, 9), false},
      {"empty", "", false},
      {"no header", good.substr(1), false},
      {"something after the marker", good + "x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pdftext::IsComplete(c.pdf), c.complete);
  }
}

TEST(PdfTextLayerTest, MapEntriesReadAsTheCharactersOfEachCode) {
  using Map = pdftext::CharacterMap;
  struct Case {
    const char* name;
    std::string entries;
    bool ok;
    Map expected;
  } cases[] = {
      {"single codes", "2 beginbfchar\n<0001> <2F47>\n<0002> <D842DFB7>\nendbfchar\n", true,
       {{1, u"\u2F47"}, {2, u"𠮷"}}},
      {"a name destination is no character", "1 beginbfchar\n<0001> /space\nendbfchar\n", true, {}},
      {"a range listed", "1 beginbfrange\n<0001> <0003> [<2ED1> <4e0a> <00410042>]\nendbfrange\n", true,
       {{1, u"⻑"}, {2, u"上"}, {3, u"AB"}}},
      {"a range counted", "1 beginbfrange\n<0010> <0012> <0041>\nendbfrange\n", true,
       {{0x10, u"A"}, {0x11, u"B"}, {0x12, u"C"}}},
      {"a source that is no hex string", "1 beginbfchar\n0001 <2F47>\nendbfchar\n", false, {}},
      {"an odd destination", "1 beginbfchar\n<0001> <2F4>\nendbfchar\n", false, {}},
      {"a range that ends before it starts", "1 beginbfrange\n<0012> <0010> <2F47>\nendbfrange\n", false, {}},
      {"an unterminated list", "1 beginbfrange\n<0001> <0002> [<2F47> <0041>\nendbfrange\n", false, {}},
      {"no end of the entries", "1 beginbfchar\n<0001> <2F47>\n", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Map map;
    ASSERT_EQ(pdftext::ReadCMap(CMap(c.entries), map), c.ok);
    if (c.ok) {
      EXPECT_EQ(map, c.expected);
    }
  }
  // What is written reads back the same.
  Map written = {{1, u"長"}, {0x2345, u"𠮷"}, {7, u"が"}};
  for (uint32_t code = 0x100; code < 0x1F0; ++code) written[code] = std::u16string(1, static_cast<char16_t>(code));
  Map read;
  ASSERT_TRUE(pdftext::ReadCMap(pdftext::WriteCMap(written), read));
  EXPECT_EQ(read, written);
}

}  // namespace
