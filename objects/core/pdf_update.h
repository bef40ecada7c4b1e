// New versions of some of a PDF file's streams, under their own numbers. Where the file is laid
// out as one revision with a plain cross-reference table, each object in place (as Qt writes
// it), the new objects take the old ones' places and a new table lists every object where it now
// is. Any other file is kept byte for byte and the new objects follow it as an incremental update:
// a cross-reference section of them and a trailer that points back at the file's own. The file
// passes through in pieces either way; only the new objects are held until the end.
#pragma once
#include "objects/core/qpdf_compat.h"  // before the library's headers

#include <qpdf/InputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "objects/core/pdf_text_layer.h"

namespace pdftext {

// Every step throws std::runtime_error when the sink refuses a piece or the file cannot take the
// new objects (no cross-reference offset at its end, one object given twice).
class PdfUpdate {
 public:
  // The trailer's root, information and identifiers and the file's layout are taken now, before
  // any object is read: the reader may let the objects go later. file is the file pdf read.
  PdfUpdate(Sink sink, QPDF& pdf, InputSource& file);

  // The stream's new version under its own number: its dictionary as it is but for its length
  // and filters, its data compressed.
  void Stream(QPDFObjectHandle stream, std::string_view data);
  // The whole file with the new objects. The file as it was when no object was given.
  void Finish();

 private:
  // An object of the file and where it starts.
  struct Placed {
    unsigned long long offset;
    int number;
    int generation;
  };

  void Put(std::string_view bytes);
  void CopyTo(unsigned long long end);  // the file from where the copy stands up to end
  bool ObjectEndsAt(unsigned long long at);
  bool Separate();
  void Splice();
  void Append();

  Sink m_sink;
  InputSource& m_file;
  unsigned long long m_size = 0;  // bytes given to the sink so far
  char m_last = '\n';             // the last of them
  unsigned long long m_read = 0;  // of the file, copied so far
  std::vector<Placed> m_placed;   // every object in file order, where the objects can be replaced in place
  unsigned long long m_table = 0;  // there: where the cross-reference table starts
  std::map<QPDFObjGen, std::string> m_new;  // each new object, as written
  long long m_objects = 0;  // the file's size in objects
  std::string m_kept;       // the trailer's entries kept, as written
};

}  // namespace pdftext
