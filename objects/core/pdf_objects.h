// A PDF file's objects, read with libqpdf without holding the whole file. The library keeps state
// for every object of a document it reads (its table entry, and each object once read) until the
// document goes, some kilobytes a page of a printed file. A file laid out as Qt writes it (see
// pdf_layout.h) is therefore read a few objects at a time: each reading is a small document of its
// own, those objects' bytes as the file has them and a table of them, which the library reads and
// lets go with the reading. Any other file is read whole by one document, kept to the end.
#pragma once
#include "objects/core/qpdf_compat.h"  // before the library's headers

#include <qpdf/InputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "objects/core/pdf_layout.h"

namespace pdftext {

// What a reading of some objects brings in with them.
enum class Reach {
  Alone,  // nothing: the references they hold keep their numbers and read as null
  Named,  // a stand-in for each object they name directly, so that a dictionary lists every key
          // whose value is a reference (the library drops keys whose values read as null)
  Graph,  // every object they reach, so that everything under them reads as in the file
};

class PdfObjects {
 public:
  class Reading {
   public:
    // The object og as this reading has it: valid while the reading lives.
    QPDFObjectHandle Get(QPDFObjGen og) const { return m_pdf->getObjectByObjGen(og); }
    ~Reading();
    Reading(Reading&&) = default;
    Reading& operator=(Reading&&) = delete;

   private:
    friend class PdfObjects;
    Reading(std::shared_ptr<QPDF> pdf, std::shared_ptr<std::string> bytes, bool* warned)
        : m_bytes(std::move(bytes)), m_pdf(std::move(pdf)), m_warned(warned) {}
    std::shared_ptr<std::string> m_bytes;  // a small document's own bytes, which the library reads in place
    std::shared_ptr<QPDF> m_pdf;
    bool* m_warned;  // where a small document's warnings are told
  };

  // Reads the file with open where it is not laid out for reading in pieces; file is the same
  // file, read again for the pieces and the copy. Throws where the file cannot be read.
  PdfObjects(InputSource& file, const std::function<void(QPDF&)>& open);
  // Reads the file whole, whatever its layout.
  static std::unique_ptr<PdfObjects> Whole(InputSource& file, const std::function<void(QPDF&)>& open);

  // Whether the file is read a few objects at a time.
  bool InPieces() const { return !m_whole; }
  const FileTrailer& Trailer() const { return m_trailer; }
  QPDFObjGen Root() const { return m_root; }
  bool Encrypted() const { return m_encrypted; }
  // Empty where the file is not laid out as Qt writes it.
  const std::shared_ptr<const FileLayout>& Layout() const { return m_layout; }
  // Whether every object the table lists in place starts where its entry says (read once, with
  // the layout, where the file has one).
  bool ObjectsWhereListed();

  // The objects and what they reach; throws std::runtime_error where they are not all in the file
  // or reach too far for a small document (a reading of the whole file does it then).
  Reading Read(const std::vector<QPDFObjGen>& objects, Reach reach);
  // A page tree node and, apart, the numbers of its kids (the library keeps a few hundred bytes for
  // each reference it reads, and the root of a printed file names every page): the reading has
  // the node with no kids. kids is empty and hasKids false for a page.
  Reading ReadNode(QPDFObjGen node, std::vector<QPDFObjGen>& kids, bool& hasKids);
  // Nothing reads the object again: the whole file's document lets its copy go.
  void Release(QPDFObjGen og);
  // Whether the library warned of anything it read: a file it may have read wrong.
  bool AnyWarnings() const { return m_warned || (m_whole && m_whole->anyWarnings()); }

 private:
  PdfObjects(InputSource& file) : m_file(file) {}
  void OpenWhole(const std::function<void(QPDF&)>& open);
  std::string Bytes(uint32_t index) const;
  Reading Document(const std::vector<std::pair<QPDFObjGen, std::string>>& objects);

  InputSource& m_file;
  std::shared_ptr<QPDF> m_whole;
  std::shared_ptr<const FileLayout> m_layout;
  FileTrailer m_trailer;
  QPDFObjGen m_root;
  bool m_encrypted = false;
  bool m_warned = false;
};

// Where the object's bytes hold the array of its dictionary's /Kids: [begin, end) with the array's
// brackets, kids the references in it. False where the bytes do not read as a dictionary, or the
// array holds anything but references; found false where there is no such array.
bool KidsIn(std::string_view object, std::vector<QPDFObjGen>& kids, size_t& begin, size_t& end, bool& found);

// The numbers of the objects the object's bytes refer to ("n g R" before its stream, if any), read
// with the library's tokenizer; false where the bytes cannot be read that far.
bool ReferencesIn(std::string_view object, std::vector<QPDFObjGen>& references);

}  // namespace pdftext
