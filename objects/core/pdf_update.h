// An incremental update of a PDF file: the file as it was, byte for byte, then new versions of
// some of its streams, a cross-reference section of them and a trailer that points back at the
// file's own. The file passes through in pieces, so the memory an update takes does not grow
// with the file; a reader takes each object from the last section that lists it.
#pragma once
#include "objects/core/qpdf_compat.h"  // before the library's headers

#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <string>
#include <string_view>

#include "objects/core/pdf_text_layer.h"

namespace pdftext {

// Every step throws std::runtime_error when the sink refuses a piece or the file cannot take an
// update (no cross-reference offset at its end, one object given twice).
class PdfUpdate {
 public:
  // The trailer's root, information and identifiers are taken now, before any object is read:
  // the reader may let the objects go later.
  PdfUpdate(Sink sink, QPDFObjectHandle trailer);

  // The next piece of the file as it is; all of it comes before the first new object.
  void Copy(std::string_view piece);
  // The stream's new version under its own number: its dictionary as it is but for its length
  // and filters, its data compressed.
  void Stream(QPDFObjectHandle stream, std::string_view data);
  // The cross-reference section of the new objects and the trailer, which keeps the file's root,
  // information and identifiers. Nothing at all when no object was given: the file as it was.
  void Finish();

 private:
  void Put(std::string_view bytes);

  Sink m_sink;
  unsigned long long m_size = 0;  // bytes given to the sink so far
  std::string m_tail;             // the last bytes of the file as it was
  std::map<QPDFObjGen, unsigned long long> m_offsets;  // of each new object
  long long m_objects = 0;  // the file's size in objects
  std::string m_kept;       // the trailer's entries kept, as written
};

}  // namespace pdftext
