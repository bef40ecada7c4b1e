// The rewrite of a printed PDF's character maps: hand-made files with one font's map each.
#include "objects/core/pdf_text_layer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <regex>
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

// The objects of a one-font document whose map (object 4) is given; object 5 is free for a length.
std::vector<std::string> Document(const std::string& mapObject, const std::string& lengthObject = "0") {
  return {"<< /Type /Catalog /Pages 2 0 R >>",
          "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
          "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 << /Type /Font /Subtype /Type0 "
          "/BaseFont /X /Encoding /Identity-H /ToUnicode 4 0 R >> >> >> /Contents 6 0 R >>",
          mapObject,
          lengthObject,
          PlainStream("BT /F1 12 Tf 0 0 Td <00010002> Tj ET")};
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

// The data of object 4's stream.
std::string MapData(const std::string& pdf) {
  size_t obj = pdf.find("\n4 0 obj\n");
  size_t begin = pdf.find("stream\n", obj) + 7;
  size_t end = pdf.find("\nendstream", begin);
  return pdf.substr(begin, end - begin);
}

char32_t Fold(char32_t c) { return pdftext::PrintedCharacter(c, nullptr); }

// ⽇ U+2F47, ⾏ U+2F8F and ⽆ U+2F46, ⽈ U+2F48 are radicals; 日 U+65E5, 行 U+884C, 无 U+65E0, 曰 U+66F0.
TEST(PdfTextLayerTest, EachFontMapGetsTheIdeographsAndTheTableFollows) {
  const std::string chars = "2 beginbfchar\n<0001> <2F47>\n<0002> <0041>\nendbfchar\n";
  const std::string array = "1 beginbfrange\n<0001> <0003> [<2F47> <0041> <2F8F>]\nendbfrange\n";
  const std::string range = "1 beginbfrange\n<0001> <0003> <2F46>\nendbfrange\n";
  struct Case {
    const char* name;
    std::string entries;
    bool compressed;
    bool lengthApart;  // the stream's length is an object of its own, as Qt writes it
    const char* expected;
  } cases[] = {
      {"plain bfchar", chars, false, false, "<0001> <65E5>\n<0002> <0041>"},
      {"compressed bfchar", chars, true, false, "<0001> <65E5>\n<0002> <0041>"},
      {"plain bfrange list", array, false, true, "<0001> <0003> [<65E5> <0041> <884C>]"},
      {"compressed bfrange list", array, true, true, "<0001> <0003> [<65E5> <0041> <884C>]"},
      {"counted bfrange", range, true, false, "<0001> <0003> [<65E0> <65E5> <66F0>]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string map = CMap(c.entries), data = c.compressed ? Deflated(map) : map;
    std::string dict = std::string(c.compressed ? "/Filter /FlateDecode " : "") +
                       (c.lengthApart ? "/Length 5 0 R" : "/Length " + std::to_string(data.size()));
    std::string pdf = MakePdf(Document(Stream(dict, data), std::to_string(data.size())));
    ASSERT_TRUE(TableFindsEveryObject(pdf));

    std::string out;
    ASSERT_EQ(pdftext::RemapTextLayer(pdf, Fold, out), Rewrite::Rewritten);
    EXPECT_TRUE(TableFindsEveryObject(out));
    std::string mapped = MapData(out);
    if (c.compressed) mapped = Inflated(mapped);
    EXPECT_NE(mapped.find(c.expected), std::string::npos) << mapped;
    // The stream's length is the new one, where the file says it.
    std::smatch m;
    std::string lengthAt = c.lengthApart ? "5 0 obj\\n(\\d+)" : "4 0 obj\\n<<[^>]*/Length (\\d+)";
    ASSERT_TRUE(std::regex_search(out, m, std::regex(lengthAt)));
    EXPECT_EQ(std::stoul(m[1]), MapData(out).size());
    // The rest of the file is as it was.
    EXPECT_NE(out.find("BT /F1 12 Tf 0 0 Td <00010002> Tj ET"), std::string::npos);
    EXPECT_EQ(out.substr(0, out.find("\n4 0 obj\n")), pdf.substr(0, pdf.find("\n4 0 obj\n")));
  }
}

TEST(PdfTextLayerTest, AFileItCannotFullyReadStaysAsItIs) {
  std::string map = CMap("1 beginbfchar\n<0001> <2F47>\nendbfchar\n");
  std::string length = "/Length " + std::to_string(map.size());
  std::string good = MakePdf(Document(PlainStream(map)));
  // The first entry's offset, its digits changed in place.
  std::string misplaced = good;
  misplaced.replace(misplaced.find("00000 n", misplaced.find("xref")) - 11, 10, "0000000003");
  // The map and the page's content share one length object: the content would lose its end.
  std::vector<std::string> shared = Document(Stream("/Length 5 0 R", map), std::to_string(map.size()));
  shared[5] = Stream("/Length 5 0 R", std::string(map.size(), ' '));
  struct Case {
    const char* name;
    std::string pdf;
    Rewrite expected;
  } cases[] = {
      {"truncated in the map", good.substr(0, good.find("endbfchar")), Rewrite::Unreadable},
      {"truncated in the table", good.substr(0, good.find("trailer")), Rewrite::Unreadable},
      {"no table", good.substr(0, good.find("xref")), Rewrite::Unreadable},
      {"an offset that misses its object", misplaced, Rewrite::Unreadable},
      {"length past the end of the file", MakePdf(Document(Stream("/Length 99999", map))), Rewrite::Unreadable},
      {"length short of the stream", MakePdf(Document(Stream("/Length 12", map))), Rewrite::Unreadable},
      {"corrupt compressed data",
       MakePdf(Document(Stream("/Filter /FlateDecode /Length 8", "xxxxxxxx"))), Rewrite::Unreadable},
      {"a broken map entry", MakePdf(Document(PlainStream("1 beginbfchar\n<0001> (x)\nendbfchar\n"))),
       Rewrite::Unreadable},
      {"one length object for two streams", MakePdf(shared), Rewrite::Unreadable},
      {"an incremental update", MakePdf(Document(PlainStream(map)), "/Prev 9\n"), Rewrite::Unreadable},
      {"a map under another filter", MakePdf(Document(Stream("/Filter /ASCIIHexDecode " + length, map))),
       Rewrite::Unchanged},
      {"nothing to change", MakePdf(Document(PlainStream(CMap("1 beginbfchar\n<0001> <65E5>\nendbfchar\n")))),
       Rewrite::Unchanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = "untouched";
    EXPECT_EQ(pdftext::RemapTextLayer(c.pdf, Fold, out), c.expected);
    EXPECT_EQ(out, "untouched");
  }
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

TEST(PdfTextLayerTest, MapEntriesAreRemappedOneCharacterAtATime) {
  struct Case {
    const char* name;
    std::string entries;
    bool ok;
    const char* expected;  // the entries after
    int changed;
  } cases[] = {
      {"a destination of two characters", "1 beginbfchar\n<0001> <2F470041>\nendbfchar\n", true,
       "<0001> <65E50041>", 1},
      {"a name destination stays", "1 beginbfchar\n<0001> /space\nendbfchar\n", true, "<0001> /space", 0},
      {"a character beyond the basic plane", "1 beginbfchar\n<0001> <D840DC0B>\nendbfchar\n", true,
       "<0001> <D840DC0B>", 0},
      {"a range that stays", "1 beginbfrange\n<0010> <0012> <0041>\nendbfrange\n", true,
       "<0010> <0012> <0041>", 0},
      {"a lower-case hex radical", "1 beginbfchar\n<0001> <2f8f>\nendbfchar\n", true, "<0001> <884C>", 1},
      {"a source that is no hex string", "1 beginbfchar\n0001 <2F47>\nendbfchar\n", false, "", 0},
      {"a range that ends before it starts", "1 beginbfrange\n<0012> <0010> <2F47>\nendbfrange\n", false, "", 0},
      {"an unterminated list", "1 beginbfrange\n<0001> <0002> [<2F47> <0041>\nendbfrange\n", false, "", 0},
      {"no end of the entries", "1 beginbfchar\n<0001> <2F47>\n", false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    int changed = -1;
    ASSERT_EQ(pdftext::RemapCMap(CMap(c.entries), Fold, out, changed), c.ok);
    if (!c.ok) continue;
    EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    EXPECT_EQ(changed, c.changed);
  }
}

TEST(PdfTextLayerTest, OnlyALookAlikeBelowItsIdeographIsFolded) {
  std::unordered_set<char32_t> radicalOnly = {0x2F47}, both = {0x2F47, 0x65E5};
  struct Case {
    const char* name;
    char32_t c;
    const std::unordered_set<char32_t>* printed;
    char32_t expected;
  } cases[] = {
      {"Kangxi radical sun", 0x2F47, nullptr, 0x65E5},
      {"Kangxi radical walk", 0x2F8F, nullptr, 0x884C},
      {"supplementary radical mother", 0x2E9F, nullptr, 0x6BCD},
      {"supplementary radical without an ideograph", 0x2E80, nullptr, 0x2E80},
      {"Hangzhou numeral ten", 0x3038, nullptr, 0x5341},
      {"compatibility ideograph above its ideograph", 0xF900, nullptr, 0xF900},
      {"fullwidth letter", 0xFF21, nullptr, 0xFF21},
      {"ideograph", 0x65E5, nullptr, 0x65E5},
      {"the radical itself was printed", 0x2F47, &radicalOnly, 0x2F47},
      {"radical and ideograph were printed", 0x2F47, &both, 0x65E5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pdftext::PrintedCharacter(c.c, c.printed), c.expected);
  }
}

}  // namespace
