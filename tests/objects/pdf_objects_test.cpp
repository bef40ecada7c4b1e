// Reading a printed PDF a few objects at a time (objects/core/pdf_objects.h): which files are read
// so, what a reading brings in with the objects asked for, and the references and kids read from
// an object's bytes.
#include <gtest/gtest.h>
#include "objects/core/qpdf_compat.h"  // before the library's headers

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>

#include <exception>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "objects/core/pdf_objects.h"
#include "pdf_file_fixture.h"

namespace {

using pdffixture::PdfFile;
using pdftext::PdfObjects;
using pdftext::Reach;

// Object numbers and generations, to compare.
using Numbers = std::vector<std::pair<int, int>>;
Numbers NumbersOf(const std::vector<QPDFObjGen>& objects) {
  Numbers numbers;
  for (const QPDFObjGen& og : objects) numbers.emplace_back(og.getObj(), og.getGen());
  return numbers;
}

// A file as Qt lays it out: a catalog, a tree of two pages, resources naming a font, and each
// page's content stream with its length after it.
struct Sample {
  std::string pdf;
  int catalog, tree, font, resources, content;  // content: the last page's
  std::vector<int> pages, contents;
};
Sample MakeSample() {
  Sample s;
  PdfFile pdf;
  s.catalog = pdf.Reserve();
  s.tree = pdf.Reserve();
  const int descriptor = pdf.Add("<< /Type /FontDescriptor /FontName /Sample >>");
  s.font = pdf.Add("<< /Type /Font /Subtype /Type0 /BaseFont /Sample /Descriptor " + std::to_string(descriptor) + " 0 R >>");
  s.resources = pdf.Add("<<\n/Font <<\n/F1 " + std::to_string(s.font) + " 0 R\n/F2 " + std::to_string(s.font) + " 0 R\n>>\n>>");
  std::string kids;
  for (int i = 0; i < 2; ++i) {
    s.content = pdf.AddStream("", "BT /F1 12 Tf (x) Tj ET");
    s.contents.push_back(s.content);
    s.pages.push_back(pdf.Add("<<\n/Type /Page\n/Parent " + std::to_string(s.tree) + " 0 R\n/Contents " +
                              std::to_string(s.content) + " 0 R\n/Resources " + std::to_string(s.resources) + " 0 R\n>>"));
    kids += std::to_string(s.pages.back()) + " 0 R\n";
  }
  pdf.Set(s.catalog, "<<\n/Type /Catalog\n/Pages " + std::to_string(s.tree) + " 0 R\n>>");
  pdf.Set(s.tree, "<<\n/Type /Pages\n/Kids \n[\n" + kids + "]\n/Count 2\n>>");
  s.pdf = pdf.Write(s.catalog);
  return s;
}

// The file's objects, read as the rewrite reads them.
struct Opened {
  explicit Opened(const std::string& pdf)
      : bytes(reinterpret_cast<unsigned char*>(const_cast<char*>(pdf.data())), pdf.size()),
        file("sample", &bytes),
        objects(file, [&](QPDF& q) { q.processMemoryFile("sample", pdf.data(), pdf.size()); }) {}
  Buffer bytes;  // only read
  BufferInputSource file;
  PdfObjects objects;
};

TEST(PdfObjectsTest, OnlyAFileLaidOutAsQtWritesItIsReadInPieces) {
  const Sample sample = MakeSample();
  std::string wideEntries = sample.pdf;  // a table whose entries are not twenty bytes each
  for (size_t at = wideEntries.find(" n \n"); at != std::string::npos; at = wideEntries.find(" n \n", at + 5))
    wideEntries.replace(at, 4, " n  \n");
  std::string update = sample.pdf;  // the same objects listed again by a revision after the first
  const size_t startxref = update.rfind("startxref\n") + 10;
  const std::string first = update.substr(startxref, update.find('\n', startxref) - startxref);
  update += "xref\n0 1\n0000000000 65535 f \ntrailer\n<< /Size " + std::to_string(sample.pages.back() + 2) + " /Root " +
            std::to_string(sample.catalog) + " 0 R /Prev " + first + " >>\nstartxref\n" + std::to_string(sample.pdf.size()) +
            "\n%%EOF\n";
  const struct {
    const char* name;
    std::string pdf;
    bool inPieces;
  } cases[] = {
      {"as Qt writes it", sample.pdf, true},
      {"entries of another width", wideEntries, false},
      {"a second revision", update, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Opened opened(c.pdf);
    EXPECT_EQ(opened.objects.InPieces(), c.inPieces);
    EXPECT_EQ(opened.objects.Root(), QPDFObjGen(sample.catalog, 0));
    EXPECT_TRUE(opened.objects.ObjectsWhereListed());
  }
}

// A reading brings in what it is asked to and no more: the references of an object read alone
// keep their numbers; read with stand-ins, a dictionary lists every key whose value is one; read
// with its graph, everything under it reads as in the file.
TEST(PdfObjectsTest, AReadingHoldsWhatItReaches) {
  const Sample sample = MakeSample();
  Opened opened(sample.pdf);
  ASSERT_TRUE(opened.objects.InPieces());
  const QPDFObjGen page(sample.pages[0], 0), resources(sample.resources, 0), font(sample.font, 0);
  {
    const PdfObjects::Reading alone = opened.objects.Read({page}, Reach::Alone);
    QPDFObjectHandle contents = alone.Get(page).getKey("/Contents");
    EXPECT_TRUE(contents.isIndirect());
    EXPECT_EQ(contents.getObjGen(), QPDFObjGen(sample.contents[0], 0));
    EXPECT_TRUE(contents.isNull());
    EXPECT_FALSE(alone.Get(page).getKey("/Resources").isDictionary());
  }
  {
    const PdfObjects::Reading alone = opened.objects.Read({resources}, Reach::Alone);
    EXPECT_EQ(alone.Get(resources).getKey("/Font").getKeys().size(), 0u) << "the library drops keys of no value";
    const PdfObjects::Reading named = opened.objects.Read({resources}, Reach::Named);
    QPDFObjectHandle fonts = named.Get(resources).getKey("/Font");
    EXPECT_EQ(fonts.getKeys(), (std::set<std::string>{"/F1", "/F2"}));
    EXPECT_EQ(fonts.getKey("/F1").getObjGen(), font);
    EXPECT_FALSE(fonts.getKey("/F1").isDictionary()) << "a stand-in, not the font";
  }
  {
    const PdfObjects::Reading graph = opened.objects.Read({resources}, Reach::Graph);
    QPDFObjectHandle descriptor = graph.Get(resources).getKey("/Font").getKey("/F2").getKey("/Descriptor");
    EXPECT_TRUE(descriptor.getKey("/FontName").isNameAndEquals("/Sample"));
    const QPDFObjGen content(sample.content, 0);
    const PdfObjects::Reading stream = opened.objects.Read({content}, Reach::Graph);
    std::shared_ptr<Buffer> data = stream.Get(content).getStreamData(qpdf_dl_generalized);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()), "BT /F1 12 Tf (x) Tj ET");
  }
  std::vector<QPDFObjGen> kids;
  bool hasKids = false;
  const PdfObjects::Reading node = opened.objects.ReadNode(QPDFObjGen(sample.tree, 0), kids, hasKids);
  EXPECT_TRUE(hasKids);
  EXPECT_EQ(NumbersOf(kids), (Numbers{{sample.pages[0], 0}, {sample.pages[1], 0}}));
  EXPECT_EQ(node.Get(QPDFObjGen(sample.tree, 0)).getKey("/Count").getIntValue(), 2);
  EXPECT_FALSE(opened.objects.AnyWarnings());
  EXPECT_THROW(opened.objects.Read({QPDFObjGen(sample.pages.back() + 5, 0)}, Reach::Alone), std::runtime_error);
}

// What the library warns of in an object read in pieces is the file's: the file laid out as Qt
// writes it still reads in pieces, and once the object is read the file has warnings (the
// rewrite then lets the whole file's reading decide).
TEST(PdfObjectsTest, AWarningOfAnObjectReadInPiecesIsTheFiles) {
  std::string flate;  // compressed data cut short: the library warns as it decodes
  {
    Pl_String sink("deflated", nullptr, flate);
    Pl_Flate deflate("deflate", &sink, Pl_Flate::a_deflate);
    deflate.writeString(std::string(4096, 'x') + "BT /F1 12 Tf (x) Tj ET");
    deflate.finish();
  }
  flate.resize(flate.size() / 2);
  const struct {
    const char* name;
    std::string dict, data;  // the object read: a stream where data is given
  } cases[] = {
      {"a key given twice", "<< /Type /Font /Subtype /Type0 /Subtype /Type1 >>", ""},
      {"compressed data cut short", "/Filter /FlateDecode\n", flate},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PdfFile pdf;
    const int catalog = pdf.Add("<< /Type /Catalog >>");
    const int object = c.data.empty() ? pdf.Add(c.dict) : pdf.AddStream(c.dict, c.data);
    const std::string bytes = pdf.Write(catalog);
    Opened opened(bytes);
    ASSERT_TRUE(opened.objects.InPieces());
    {
      const PdfObjects::Reading reading = opened.objects.Read({QPDFObjGen(catalog, 0)}, Reach::Alone);
      EXPECT_TRUE(reading.Get(QPDFObjGen(catalog, 0)).isDictionary());
    }
    EXPECT_FALSE(opened.objects.AnyWarnings()) << "a clean object";
    {
      const PdfObjects::Reading reading = opened.objects.Read({QPDFObjGen(object, 0)}, Reach::Graph);
      QPDFObjectHandle read = reading.Get(QPDFObjGen(object, 0));
      if (read.isStream()) {
        try {
          read.getStreamData(qpdf_dl_generalized);
        } catch (const std::exception&) {
        }
      }
    }
    EXPECT_TRUE(opened.objects.AnyWarnings());
  }
}

TEST(PdfObjectsTest, TheReferencesAndKidsOfAnObjectAreReadFromItsTokens) {
  const struct {
    const char* object;
    Numbers references;
  } references[] = {
      {"5 0 obj\n<< /A 6 0 R /B [7 0 R 8 1 R] /C (9 0 R) /D 10 >>\nendobj\n", {{6, 0}, {7, 0}, {8, 1}}},
      {"5 0 obj\n<< /Length 6 0 R >>\nstream\n7 0 R\nendstream\nendobj\n", {{6, 0}}},
      {"5 0 obj\n[1 2 3 R 0 0 R -1 0 R]\nendobj\n", {{2, 3}}},
      {"5 0 obj\n<< /A 6 0 R % 7 0 R\n>>\nendobj\n", {{6, 0}}},
  };
  for (const auto& c : references) {
    SCOPED_TRACE(c.object);
    std::vector<QPDFObjGen> found;
    EXPECT_TRUE(pdftext::ReferencesIn(c.object, found));
    EXPECT_EQ(NumbersOf(found), c.references);
  }
  const struct {
    const char* object;
    bool read, found;
    Numbers kids;
    const char* without;  // the object with its kids taken out
  } kids[] = {
      {"3 0 obj\n<< /Type /Pages /Kids [4 0 R 5 0 R] /Count 2 >>\nendobj\n", true, true, {{4, 0}, {5, 0}},
       "3 0 obj\n<< /Type /Pages /Kids [] /Count 2 >>\nendobj\n"},
      {"3 0 obj\n<< /Parent 2 0 R /Resources << /Kids [9 0 R] >> /Kids [4 0 R] >>\nendobj\n", true, true, {{4, 0}},
       "3 0 obj\n<< /Parent 2 0 R /Resources << /Kids [9 0 R] >> /Kids [] >>\nendobj\n"},
      {"4 0 obj\n<< /Type /Page /Parent 3 0 R /Contents 7 0 R >>\nendobj\n", true, false, {}, nullptr},
      {"3 0 obj\n<< /Kids 9 0 R >>\nendobj\n", false, false, {}, nullptr},
      {"3 0 obj\n<< /Kids [4 0 R << /Type /Page >>] >>\nendobj\n", false, true, {}, nullptr},
      {"3 0 obj\n<< /Kids [4 0 R] /Kids [5 0 R] >>\nendobj\n", false, true, {}, nullptr},
      {"3 0 obj\n[4 0 R]\nendobj\n", false, false, {}, nullptr},
  };
  for (const auto& c : kids) {
    SCOPED_TRACE(c.object);
    std::vector<QPDFObjGen> found;
    size_t begin = 0, end = 0;
    bool has = false;
    EXPECT_EQ(pdftext::KidsIn(c.object, found, begin, end, has), c.read);
    if (!c.read) continue;
    EXPECT_EQ(has, c.found);
    EXPECT_EQ(NumbersOf(found), c.kids);
    if (c.without) {
      EXPECT_EQ(std::string(c.object).replace(begin, end - begin, " []"), c.without);
    }
  }
}

}  // namespace
