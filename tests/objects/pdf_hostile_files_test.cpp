// Files made to mislead the printed file's rewrite (objects/core/pdf_text_layer.h): whatever they
// hold, the rewrite ends soon, holds memory in proportion to the file, and what it writes is a
// sound file that keeps every object it did not mean to change.
#include <gtest/gtest.h>
#include "objects/core/qpdf_compat.h"  // before the library's headers

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "objects/core/pdf_cmap.h"
#include "objects/core/pdf_text_layer.h"
#include "pdf_file_fixture.h"
#include "pdf_print_util.h"
#include "pdf_rewrite_check.h"
#include "test_child.h"

namespace {

using pdftext::Rewrite;

// A face of which code 1 drew 長 and its radical ⻑ (one glyph) and code 2 drew 上.
pdftext::PrintedFace Face() {
  pdftext::PrintedFace face;
  face.name = "Sample";
  face.texts = {u"長", u"⻑", u"上"};
  face.glyphs = {{0, {}}, {900, {{0, 1}, {1, 1}}}, {20, {{2, 1}}}};
  face.glyphOf = [](char32_t c) -> uint32_t { return c == U'長' || c == U'⻑' ? 900 : c == U'上' ? 20 : 0; };
  return face;
}

// Qt's map of the face: code 1 after the radical, the lowest code point of its glyph.
const std::string kMap = pdftext::WriteCMap({{0, std::u16string(1, u'\0')}, {1, u"⻑"}, {2, u"上"}});

// A one-page document as Qt writes it, the page showing the face's codes: information first (its
// title as given), then the catalog, the page tree, the document's metadata (its data as given),
// the map and its length, the font and the page with its content.
struct Printed {
  std::string pdf;
  int map = 0, content = 0;
};
Printed Document(const std::string& title, const std::string& metadata, const std::string& extraKid = "") {
  pdffixture::PdfFile pdf;
  Printed printed;
  const int info = pdf.Add("<< /Title (" + title + ") /Producer (Qt 6.4.2) >>");
  const int catalog = pdf.Reserve(), tree = pdf.Reserve();
  const int meta = pdf.AddStream("/Type /Metadata /Subtype /XML ", metadata);
  printed.map = pdf.AddStream("", kMap);
  const int cid = pdf.Add(
      "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Sample /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
      "/Supplement 0 >> /CIDToGIDMap /Identity /W [0 [1000 1000 1000]] >>");
  const int font = pdf.Add("<< /Type /Font /Subtype /Type0 /BaseFont /Sample /Encoding /Identity-H /DescendantFonts [" +
                           std::to_string(cid) + " 0 R] /ToUnicode " + std::to_string(printed.map) + " 0 R >>");
  printed.content = pdf.AddStream("", "BT /F1 40 Tf 100 700 Td <0001> Tj <0001> Tj <0002> Tj ET");
  const int page = pdf.Add("<< /Type /Page /Parent " + std::to_string(tree) + " 0 R /MediaBox [0 0 595 842] /Contents " +
                           std::to_string(printed.content) + " 0 R /Resources << /Font << /F1 " + std::to_string(font) +
                           " 0 R >> >> >>");
  pdf.Set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R /Metadata " + std::to_string(meta) + " 0 R >>");
  pdf.Set(tree, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R" + extraKid + "] /Count 1 >>");
  printed.pdf = pdf.Write(catalog, "/Info " + std::to_string(info) + " 0 R\n");
  return printed;
}

const std::string kMetadata = "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'/>";

// The file with the table's entry of the object pointing at offset.
std::string Listed(std::string pdf, int object, size_t offset) {
  const size_t table = pdf.rfind("\nxref\n") + 1;
  const size_t entry = pdf.find('\n', pdf.find('\n', table) + 1) + 1 + 20 * static_cast<size_t>(object);
  char digits[11];
  std::snprintf(digits, sizeof digits, "%010zu", offset);
  pdf.replace(entry, 10, digits);
  return pdf;
}

// How much address space this process has mapped.
size_t AddressSpace() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0;
  statm >> pages;
  return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// The file written again with the object numbered from numbered to instead (the references to
// it too), each object in a subsection of its own in the table.
std::string Renumbered(const std::string& pdf, int from, int to) {
  const size_t table = pdf.rfind("\nxref\n") + 1;
  const size_t first = pdf.find('\n', pdf.find('\n', table) + 1) + 1;  // the first entry, of object 0
  const size_t count = (pdf.find("trailer", first) - first) / 20;
  std::vector<size_t> offsets;
  for (size_t i = 1; i < count; ++i) offsets.push_back(std::stoul(pdf.substr(first + 20 * i, 10)));
  offsets.push_back(table);
  std::string out = pdf.substr(0, offsets[0]), entries = "xref\n0 1\n0000000000 65535 f \n";
  const std::string ref = " " + std::to_string(from) + " 0 R", head = std::to_string(from) + " 0 obj";
  for (size_t i = 0; i + 1 < offsets.size(); ++i) {
    std::string object = pdf.substr(offsets[i], offsets[i + 1] - offsets[i]);
    for (size_t at = object.find(ref); at != std::string::npos; at = object.find(ref, at + 1))
      object.replace(at, ref.size(), " " + std::to_string(to) + " 0 R");
    const int number = static_cast<int>(i + 1) == from ? to : static_cast<int>(i + 1);
    if (number == to) object.replace(0, head.size(), std::to_string(to) + " 0 obj");
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", out.size());
    entries += std::to_string(number) + " 1\n" + entry;
    out += object;
  }
  std::string trailer = pdf.substr(pdf.find("trailer", first), pdf.find("startxref", first) - pdf.find("trailer", first));
  const size_t size = trailer.find("/Size ") + 6;
  trailer.replace(size, trailer.find_first_of(" \n", size) - size, std::to_string(to + 1));
  return out + entries + trailer + "startxref\n" + std::to_string(out.size()) + "\n%%EOF\n";
}

// A number far past the file's objects is held by nothing sized by it: the tables of the page
// tree's nodes and of the content streams met hold what was met. A page tree's kid of such a
// number is no object, and the file one the rewrite cannot take; a content stream of such a
// number is listed so, and the file is rewritten. The rewrite runs in a fresh process whose
// address space may grow by far less than a table of every number up to that one would take; an
// allocation past that ends the child.
TEST(PdfHostileFilesTest, AHugeObjectNumberIsNotReadAsASize) {
  const pdftext::PrintedFace face = Face();
  const Printed plain = Document("", kMetadata);
  const struct {
    const char* name;
    std::string pdf;
    Rewrite result;
  } cases[] = {
      {"a page tree's kid", Document("", kMetadata, " 2147483646 0 R").pdf, Rewrite::Unreadable},
      {"a content stream", Renumbered(plain.pdf, plain.content, 2147483646), Rewrite::Rewritten},
  };
  if (testchild::Role() == "huge numbers") {
    std::set_new_handler([] {
      std::fprintf(stderr, "an allocation past the limit\n");
      testchild::Exit(false);
    });
    const rlimit limit{AddressSpace() + (64 << 20), RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &limit) != 0) testchild::Exit(false);
    bool passed = true;
    for (const auto& c : cases) {
      std::string out;
      const Rewrite r = pdftext::MendTextLayer(c.pdf, {face}, out);
      if (r != c.result) std::fprintf(stderr, "%s: %d\n", c.name, static_cast<int>(r));
      passed = passed && r == c.result;
    }
    testchild::Exit(passed);
  }
  // Without the number, the file is rewritten.
  std::string out;
  ASSERT_EQ(pdftext::MendTextLayer(plain.pdf, {face}, out), Rewrite::Rewritten);
  EXPECT_TRUE(testchild::PassesInFreshProcess("huge numbers", {}, 120));
}

// An object listed at a copy of itself inside another object's bytes (after an "endobj" written
// in a string, or in a stream's data) reads cleanly with the library; written over in place, the
// object around the copy would be cut open. The rewrite writes a file that qpdf finds sound and
// that keeps every object it did not mean to change.
TEST(PdfHostileFilesTest, AnObjectListedInsideAnotherIsNotWrittenOverIt) {
  const pdftext::PrintedFace face = Face();
  // The map's object as the file has it, written again inside another object.
  const Printed plain = Document("", kMetadata);
  const std::string mapHead = "\n" + std::to_string(plain.map) + " 0 obj\n";
  const size_t mapAt = plain.pdf.find(mapHead) + 1;
  const std::string mapObject = plain.pdf.substr(mapAt, plain.pdf.find("endobj\n", mapAt) + 7 - mapAt);
  const Printed inTitle = Document("x endobj\n" + mapObject, kMetadata);
  const Printed inMetadata = Document("", kMetadata + "\nendstream\nendobj\n" + mapObject);
  auto listedAtCopy = [&](const Printed& p) { return Listed(p.pdf, p.map, p.pdf.find(mapObject)); };
  struct Case {
    const char* name;
    std::string pdf;
  } cases[] = {
      {"in the information's title", listedAtCopy(inTitle)},
      {"in the metadata's data", listedAtCopy(inMetadata)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    ASSERT_EQ(pdftext::MendTextLayer(c.pdf, {face}, out), Rewrite::Rewritten);
    EXPECT_EQ(pdfcheck::Differences(c.pdf, out), "");
    pdfprint::ExpectValidFile(pdfprint::WrittenFile(out, u"rewritten.pdf"), 1 << 20);
  }
}

}  // namespace
