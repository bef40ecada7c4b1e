// The new objects of a PDF file's update (objects/core/pdf_update.h) written as the copy of the
// file reaches them rather than held to the end: in place, where each object ends where the next
// begins, and after the file as an incremental update otherwise. Several pages' content streams
// are replaced, given in the file's order and out of it, with new objects waiting for the copy
// and without; what comes out is checked with qpdf and read back with pdftotext.
#include <gtest/gtest.h>
#include "objects/core/qpdf_compat.h"  // before the library's headers

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstdio>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "objects/core/pdf_update.h"
#include "pdf_file_fixture.h"
#include "pdf_print_util.h"

namespace {

using pdftext::PdfUpdate;

// An update of the file the library read, with the trailer and layout the rewrite takes of it.
PdfUpdate UpdateOf(QPDF& qpdf, InputSource& file, const pdftext::Sink& sink, size_t held) {
  return PdfUpdate(sink, pdftext::ReadTrailer(qpdf.getTrailer()),
                   std::make_shared<const pdftext::FileLayout>(pdftext::LayoutOf(qpdf, file)), file, held);
}

constexpr int kPages = 7;
// The pages whose content streams are replaced: the first, the last and some between.
const std::set<int> kReplaced = {0, 2, 3, 5, 6};

// What page shows: its old text, or its new one where it is replaced.
std::string PageText(int page, bool replaced) { return (replaced ? "New " : "Page ") + std::to_string(page + 1); }
std::string Content(int page, bool replaced) { return "BT /F1 24 Tf 20 40 Td (" + PageText(page, replaced) + ") Tj ET"; }

// A file of kPages pages as Qt lays it out (pdf_file_fixture.h). lastRunsOn: the last page's
// content stream runs on past its keyword into a comment, so that it does not end where the next
// object begins.
std::string PagesFile(bool lastRunsOn = false) {
  pdffixture::PdfFile file;
  const int catalog = file.Reserve(), tree = file.Reserve();
  const int font = file.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  std::string kids;
  int stream = 0;
  for (int page = 0; page < kPages; ++page) {
    const int object = file.Reserve();
    stream = file.AddStream("", Content(page, false));
    file.Set(object, "<< /Type /Page /Parent " + std::to_string(tree) + " 0 R /MediaBox [0 0 200 100] /Resources << /Font << /F1 " +
                         std::to_string(font) + " 0 R >> >> /Contents " + std::to_string(stream) + " 0 R >>");
    kids += std::to_string(object) + " 0 R ";
  }
  if (lastRunsOn) file.RunOn(stream);
  file.Set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
  file.Set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>");
  return file.Write(catalog);
}

// The file with its catalog given again in an update of its own: a file of two revisions.
std::string WithUpdate(const std::string& pdf) {
  const std::string object = "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
  char entry[32];
  std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
  const size_t prev = pdf.rfind("\nxref\n") + 1;
  return pdf + object + "xref\n1 1\n" + entry + "trailer\n<< /Size " + std::to_string(3 + 3 * kPages + 1) +
         " /Root 1 0 R /Prev " + std::to_string(prev) + " >>\nstartxref\n" + std::to_string(pdf.size() + object.size()) +
         "\n%%EOF\n";
}

// The orders the replaced pages' streams are given in.
std::vector<int> FileOrder() { return {kReplaced.begin(), kReplaced.end()}; }
std::vector<int> Reversed() { return {kReplaced.rbegin(), kReplaced.rend()}; }
std::vector<int> Shuffled() { return {3, 6, 0, 5, 2}; }

// The update of the pages in order; after each stream given, how many bytes the sink then had.
struct Updated {
  std::string pdf;
  std::vector<size_t> sunkAfter;
};
Updated Update(const std::string& pdf, const std::vector<int>& order, size_t held) {
  QPDF qpdf;
  qpdf.setSuppressWarnings(true);
  qpdf.setAttemptRecovery(false);
  qpdf.processMemoryFile("pages", pdf.data(), pdf.size());
  Buffer bytes(reinterpret_cast<unsigned char*>(const_cast<char*>(pdf.data())), pdf.size());  // only read
  BufferInputSource file("pages", &bytes);
  Updated out;
  PdfUpdate update = UpdateOf(qpdf, file, [&](std::string_view piece) { out.pdf.append(piece); return true; }, held);
  std::vector<QPDFObjectHandle> pages = qpdf.getAllPages();
  for (int page : order) {
    update.Stream(pages.at(static_cast<size_t>(page)).getKey("/Contents"), Content(page, true));
    out.sunkAfter.push_back(out.pdf.size());
  }
  update.Finish();
  return out;
}

// Expects every page of the file to show its text, old or new, read with the library without
// recovery (each object where the table says), checked by qpdf and read back by pdftotext.
void ExpectPages(const std::string& pdf) {
  QPDF qpdf;
  qpdf.setSuppressWarnings(true);
  qpdf.setAttemptRecovery(false);
  qpdf.processMemoryFile("updated", pdf.data(), pdf.size());
  std::vector<QPDFObjectHandle> pages = qpdf.getAllPages();
  ASSERT_EQ(pages.size(), static_cast<size_t>(kPages));
  std::u16string text;
  for (int page = 0; page < kPages; ++page) {
    std::shared_ptr<Buffer> data = pages[static_cast<size_t>(page)].getKey("/Contents").getStreamData(qpdf_dl_generalized);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()),
              Content(page, kReplaced.count(page) > 0))
        << "page " << page + 1;
    for (char c : PageText(page, kReplaced.count(page) > 0))
      if (c != ' ') text += static_cast<char16_t>(c);
  }
  EXPECT_FALSE(qpdf.anyWarnings());

  const std::u16string path = pdfprint::WrittenFile(pdf, u"updated.pdf");
  pdfprint::ExpectValidFile(path, 1 << 20);
  EXPECT_EQ(pdfprint::ReadsBackAs(path), text);
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The numbers of a page's objects: the page, its content stream, the stream's length.
int ContentNumber(int page) { return 5 + 3 * page; }
bool IsReplacedContent(int number) { return number >= 5 && (number - 5) % 3 == 0 && kReplaced.count((number - 5) / 3); }
std::string Head(int number) { return "\n" + std::to_string(number) + " 0 obj\n"; }

struct Order {
  const char* name;
  std::vector<int> pages;
};
const Order kOrders[] = {{"in the file's order", FileOrder()}, {"reversed", Reversed()}, {"shuffled", Shuffled()}};
const size_t kHelds[] = {0, PdfUpdate::kHeld};

// One revision with a plain table: each new stream takes the old one's place, wherever in the
// order given, and the new table lists every object where it now is. With room to wait, streams
// given out of order are still written each in its place, no object twice; with none, one whose
// place the copy has passed goes before the table, its old bytes left unlisted. In the file's
// order each is written as soon as it is given.
TEST(PdfUpdateOrderTest, StreamsReplacedInPlaceInAnyOrder) {
  const std::string pdf = PagesFile();
  for (const Order& order : kOrders) {
    for (const size_t held : kHelds) {
      SCOPED_TRACE(std::string(order.name) + (held ? ", waiting" : ", at once"));
      const Updated out = Update(pdf, order.pages, held);
      ExpectPages(out.pdf);
      EXPECT_EQ(Count(out.pdf, "startxref"), 1u);
      EXPECT_EQ(Count(out.pdf, "/Prev"), 0u);
      EXPECT_EQ(out.pdf.substr(0, out.pdf.find(Head(1))), pdf.substr(0, pdf.find(Head(1))));
      const bool eachInPlace = held > 0 || order.pages == FileOrder();
      for (int number = 1; number <= 3 + 3 * kPages; ++number) {
        const size_t times = Count(out.pdf, Head(number));
        if (eachInPlace) {
          EXPECT_EQ(times, 1u) << number;
        } else {
          EXPECT_TRUE(times == 1 || (times == 2 && IsReplacedContent(number))) << number;
        }
      }
      if (held == 0 && order.pages == FileOrder()) {
        for (size_t i = 0; i < order.pages.size(); ++i)
          EXPECT_LT(out.pdf.find(Head(ContentNumber(order.pages[i]))), out.sunkAfter[i])
              << "page " << order.pages[i] + 1 << " was held";
      }
    }
  }
}

// Any other file stays as it was, byte for byte; each new stream follows it as soon as it is
// given, in whatever order, and one section lists them. A file of one revision goes there too
// when one of its objects, here the last page's content stream, does not end where the next
// begins: the way is chosen for all objects, by every object of the file, before the first is
// written.
TEST(PdfUpdateOrderTest, StreamsOfAnUpdateFollowTheFileAsGiven) {
  struct Layout {
    const char* name;
    std::string pdf;
  } layouts[] = {
      {"a file of two revisions", WithUpdate(PagesFile())},
      {"a stream that runs on into the next object", PagesFile(true)},
  };
  for (const Layout& layout : layouts) {
    for (const Order& order : kOrders) {
      for (const size_t held : kHelds) {
        SCOPED_TRACE(std::string(layout.name) + ", " + order.name + (held ? ", waiting" : ", at once"));
        const Updated out = Update(layout.pdf, order.pages, held);
        ExpectPages(out.pdf);
        ASSERT_GT(out.pdf.size(), layout.pdf.size());
        EXPECT_EQ(out.pdf.substr(0, layout.pdf.size()), layout.pdf);
        const std::string update = out.pdf.substr(layout.pdf.size());
        EXPECT_EQ(Count(update, " 0 obj\n"), kReplaced.size());
        EXPECT_EQ(Count(update, "startxref"), 1u);
        for (size_t i = 0; i < order.pages.size(); ++i) {
          const size_t at = out.pdf.find(Head(ContentNumber(order.pages[i])), layout.pdf.size() - 1);
          EXPECT_LT(at, out.sunkAfter[i]) << "page " << order.pages[i] + 1 << " was held";
        }
      }
    }
  }
}

// A stream given twice, or one the file does not list where streams are replaced in place, makes
// no file: the update throws, whether the first was written already or still waits.
TEST(PdfUpdateOrderTest, AStreamGivenTwiceOrNotListedIsRefused) {
  for (const bool inPlace : {true, false}) {
    for (const size_t held : kHelds) {
      SCOPED_TRACE(std::string(inPlace ? "in place" : "an update") + (held ? ", waiting" : ", at once"));
      const std::string pdf = inPlace ? PagesFile() : WithUpdate(PagesFile());
      EXPECT_THROW(Update(pdf, {2, 3, 2}, held), std::runtime_error);
      if (!inPlace) continue;
      QPDF qpdf;
      qpdf.setSuppressWarnings(true);
      qpdf.processMemoryFile("pages", pdf.data(), pdf.size());
      Buffer bytes(reinterpret_cast<unsigned char*>(const_cast<char*>(pdf.data())), pdf.size());
      BufferInputSource file("pages", &bytes);
      PdfUpdate update = UpdateOf(qpdf, file, [](std::string_view) { return true; }, held);
      std::vector<QPDFObjectHandle> pages = qpdf.getAllPages();
      update.Stream(pages.at(0).getKey("/Contents"), "q Q");
      EXPECT_THROW(update.Stream(qpdf.newStream("q Q"), "q Q"), std::runtime_error);
    }
  }
}


// New streams under numbers past the file's, each named by a page given anew (before the stream
// or after it): in place they follow the file's objects and the one table lists them; after a
// file of two revisions they stand in the update's section. A number the update did not give is
// refused.
TEST(PdfUpdateOrderTest, NewStreamsTakeNumbersPastTheFile) {
  for (const bool inPlace : {true, false}) {
    SCOPED_TRACE(inPlace ? "in place" : "an update");
    const std::string pdf = inPlace ? PagesFile() : WithUpdate(PagesFile());
    QPDF qpdf;
    qpdf.setSuppressWarnings(true);
    qpdf.processMemoryFile("pages", pdf.data(), pdf.size());
    Buffer bytes(reinterpret_cast<unsigned char*>(const_cast<char*>(pdf.data())), pdf.size());
    BufferInputSource file("pages", &bytes);
    std::string out;
    PdfUpdate update = UpdateOf(qpdf, file, [&](std::string_view piece) { out.append(piece); return true; }, PdfUpdate::kHeld);
    const int size = 3 + 3 * kPages + 1;
    EXPECT_THROW(update.NewStream(QPDFObjGen(size, 0), "q Q"), std::runtime_error);
    std::vector<QPDFObjectHandle> pages = qpdf.getAllPages();
    bool streamFirst = false;
    for (int page : kReplaced) {
      const QPDFObjGen stream = update.NewNumber();
      EXPECT_GE(stream.getObj(), size);
      QPDFObjectHandle dict = pages.at(static_cast<size_t>(page));
      std::string value = dict.unparseResolved();
      const std::string old = "/Contents " + dict.getKey("/Contents").unparse();
      ASSERT_NE(value.find(old), std::string::npos);
      value.replace(value.find(old), old.size(), "/Contents " + stream.unparse(' ') + " R");
      if (streamFirst) update.NewStream(stream, Content(page, true));
      update.Object(dict.getObjGen(), value);
      if (!streamFirst) update.NewStream(stream, Content(page, true));
      streamFirst = !streamFirst;
    }
    EXPECT_THROW(update.NewStream(QPDFObjGen(size + static_cast<int>(kReplaced.size()), 0), "q Q"), std::runtime_error);
    update.Finish();
    ExpectPages(out);
    EXPECT_EQ(Count(out, "/Prev"), inPlace ? 0u : 2u);
    EXPECT_EQ(Count(out, "startxref"), inPlace ? 1u : 3u);
  }
}

}  // namespace
