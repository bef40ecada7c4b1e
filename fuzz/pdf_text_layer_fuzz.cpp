// A printed PDF's text layer named after the glyphs drawn, as a print job does before the file is
// put in place. The input is the file, then optionally a line "%%printed" and the faces drawn
// (printed_faces.h gives the format). What comes out must be a whole file that reads again, and
// that the library, reading input and output whole, finds to keep every object of the input the
// rewrite did not mean to change (pdf_rewrite_check.h).
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "objects/core/pdf_text_layer.h"
#include "printed_faces.h"
#include "tests/objects/pdf_rewrite_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view pdf = input;
  std::vector<pdftext::PrintedFace> printed;
  const size_t split = input.rfind(fuzz::kPrintedMarker);
  if (split != std::string_view::npos) {
    pdf = input.substr(0, split);
    printed = fuzz::ReadFaces(input.substr(split + fuzz::kPrintedMarker.size()));
  }
  std::string out = "untouched";
  const pdftext::Rewrite result = pdftext::MendTextLayer(pdf, printed, out);
  if (result != pdftext::Rewrite::Rewritten) {
    if (out != "untouched") fuzz::Fail("a file left as it was still gave an output");
    return 0;
  }
  const std::string_view written = out;
  if (!pdftext::IsComplete(written.substr(0, 5), written.substr(written.size() > 1024 ? written.size() - 1024 : 0)) ||
      !pdftext::IsComplete(written, written))
    fuzz::Fail("a rewritten file is not complete");
  const std::string differences = pdfcheck::Differences(pdf, out);
  if (!differences.empty()) {
    std::fprintf(stderr, "%s\n", differences.c_str());
    fuzz::Fail("a rewritten file does not keep the input's objects");
  }
  std::string again;
  if (pdftext::MendTextLayer(out, printed, again) == pdftext::Rewrite::Unreadable)
    fuzz::Fail("a rewritten file did not read again with the same faces");
  if (pdftext::MendTextLayer(out, {}, again) != pdftext::Rewrite::Unchanged)
    fuzz::Fail("a rewritten file did not read again as a file of no print");
  return 0;
}
