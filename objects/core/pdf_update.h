// New versions of some of a PDF file's objects (streams, and the dictionaries of fonts), under
// their own numbers, and a few new streams under numbers past the file's. Where the file is laid
// out as one revision with a plain cross-reference table, each object in place and ending where
// the next begins (as Qt writes it), the new objects take the old ones' places (a new number's
// goes after the file's objects) and a new table lists every object where it now is. Any other
// file is kept byte for byte and the new objects follow it as an incremental update: a
// cross-reference section of them and a trailer that points back at the file's own. The file
// passes through in pieces either way, and each new object is written as soon as the copy can
// take it: in place when the copy reaches its place (a few wait for the copy, so that objects
// given out of the file's order still take their places; one whose place the copy has passed goes
// after the objects, before the table), in an update at once after the file. What is kept to the
// end grows with the objects replaced and added, not with the file.
#pragma once
#include "objects/core/qpdf_compat.h"  // before the library's headers

#include <qpdf/InputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "objects/core/pdf_layout.h"
#include "objects/core/pdf_text_layer.h"

namespace pdftext {

// Every step throws std::runtime_error when the sink refuses a piece or the file cannot take the
// new objects (no cross-reference offset at its end, one object given twice, one the file does not
// list where the objects are replaced in place); the sink may have had a part of the file by then.
class PdfUpdate {
 public:
  // How many bytes of new objects may wait together for the copy to reach their places: room for
  // those given out of the file's order (maps in another order than the file's) to take them.
  static constexpr size_t kHeld = 1 << 20;

  // The objects are replaced in place where the layout has the file's objects (it is empty for a
  // file not laid out for that), else added after the file. Where more than held bytes of new
  // objects would wait, the one placed first is written.
  PdfUpdate(Sink sink, const FileTrailer& trailer, std::shared_ptr<const FileLayout> layout, InputSource& file,
            size_t held = kHeld);

  // The stream's new version under its own number: its dictionary as it is but for its length
  // and filters, its data compressed.
  void Stream(QPDFObjectHandle stream, std::string_view data);
  // The new value of an object that is not a stream, under its number, as written.
  void Object(QPDFObjGen og, std::string_view value);
  // A number past every number the file uses, for an object it does not have yet: the new objects
  // that name it may be given before it.
  QPDFObjGen NewNumber();
  // A new stream of the data, compressed, under a number NewNumber gave.
  void NewStream(QPDFObjGen og, std::string_view data);
  // The rest of the file and the table. The file as it was when no object was given.
  void Finish();

 private:
  enum class Mode {
    Undecided,  // no object given yet
    InPlace,
    Appended,
  };

  // Places the object written whole (its number, value and end) as the file's layout lets it.
  void Give(QPDFObjGen og, std::string object);
  // The stream written whole: its dictionary but for its length and filters, its data compressed.
  static std::string StreamObject(QPDFObjGen og, QPDFObjectHandle dict, std::string_view data);
  void Put(std::string_view bytes);
  void CopyTo(unsigned long long end);  // the file from where the copy stands up to end
  void Decide();
  void PassTo(size_t index);
  void WriteFirstWaiting();
  unsigned long long PutOnItsOwnLine(std::string_view object);
  unsigned long long NewOffset(size_t index) const;
  void FinishInPlace();
  void FinishAppended();

  Sink m_sink;
  InputSource& m_file;
  const size_t m_held;
  const std::shared_ptr<const FileLayout> m_layout;
  Mode m_mode = Mode::Undecided;
  unsigned long long m_size = 0;  // bytes given to the sink so far
  char m_last = '\n';             // the last of them
  unsigned long long m_read = 0;  // of the file, copied so far
  long long m_objects = 0;        // the file's size in objects
  std::string m_kept;             // the trailer's entries kept, as written
  long long m_firstNew = 0;       // the first number past the file's, and the next one to give
  long long m_nextNew = 0;

  // In place: which objects a new object replaces, how many the copy has passed, and where they
  // now stand: an object copied as it was stands as far from where it stood as the copy had moved
  // when it passed it (a shift, from the object at the index given on), one written anew where it
  // was written. Both grow with the objects replaced, not with the file.
  std::vector<bool> m_given;
  size_t m_passed = 0;
  std::vector<std::pair<size_t, long long>> m_shifts;
  std::vector<std::pair<size_t, unsigned long long>> m_moved;
  std::map<size_t, std::string> m_waiting;  // new objects ahead of the copy, by their index
  size_t m_waitingBytes = 0;
  std::vector<std::pair<size_t, std::string>> m_behind;  // new objects whose place the copy had passed
  std::map<long long, std::string> m_new;  // objects under numbers past the file's, written last

  // Appended: each new object and where it starts.
  std::vector<std::pair<QPDFObjGen, unsigned long long>> m_appended;
};

}  // namespace pdftext
