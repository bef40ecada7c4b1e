// A PDF file with one classic cross-reference table (the kind Qt writes), read whole and edited
// stream by stream: the objects that follow a changed stream move, and the table and the
// startxref are given their new offsets. Anything it does not fully understand is refused.
#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "objects/core/pdf_object.h"

namespace pdftext {

class PdfFile {
 public:
  explicit PdfFile(std::string_view pdf) : m_pdf(pdf) {}

  // Reads the table, the trailer and every object, and checks that each stream ends where its
  // length says. False for a broken file, an incremental update, a cross-reference stream or
  // encryption.
  bool Read();

  const Value& Trailer() const { return m_trailer; }
  // The object's value (a stream's dictionary); null when the table has no such object.
  const Value* Object(const Ref& ref) const;
  // The value itself, or the object a reference names (null when there is none).
  const Value* Resolve(const Value* value) const;

  // A stream's data, inflated when it is Flate-compressed. False for no stream, or one under
  // another filter or with decode parameters.
  bool StreamData(const Ref& ref, std::string& plain) const;
  // Gives a stream StreamData could read new data, compressed as the old was.
  bool ReplaceStream(const Ref& ref, std::string_view plain);
  bool Changed() const { return !m_edits.empty(); }
  // The edited file; false when the edits cannot be placed or the result does not read back whole.
  bool Write(std::string& out);

 private:
  struct Entry {
    Ref ref;
    size_t offset = 0;  // of the object
    size_t field = 0;   // of its entry in the table
  };
  struct Obj {
    Ref ref;
    Value value;
    bool stream = false;
    size_t dataBegin = 0, dataEnd = 0;
    Token length;  // the token that gives the stream's length, here or in an object of its own
  };
  struct Edit {
    size_t begin, end;
    std::string text;
  };

  bool ReadTable();
  bool ReadObject(const Entry& entry, Obj& o);
  bool FindStreamEnd(Obj& o);
  const Obj* Find(const Ref& ref) const;
  size_t Moved(size_t pos) const;
  bool Relocate();

  std::string_view m_pdf;
  size_t m_xrefAt = 0;
  Token m_startxref;
  Value m_trailer;
  std::map<int64_t, Entry> m_table;
  std::map<int64_t, Obj> m_objects;
  std::vector<Edit> m_edits;
};

}  // namespace pdftext
