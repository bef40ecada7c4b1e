// Where a PDF file's objects stand. A file laid out as Qt writes it (one revision listed by a
// plain cross-reference table, every object where its entry says and ending where the next
// begins, the table after the last) can have objects replaced in place and can be read a few
// objects at a time; any other file is read whole and added to.
#pragma once
#include "objects/core/qpdf_compat.h"  // before the library's headers

#include <qpdf/InputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pdftext {

// An object of the file and where it starts.
struct Placed {
  unsigned long long offset;
  int number;
  int generation;
};

// What the rest of the file needs of its trailer.
struct FileTrailer {
  long long size = 0;  // its /Size: how many object numbers the file has
  std::string kept;    // the entries a new trailer keeps (catalog, information, identifiers), as written
  bool oneRevision = false;  // no earlier revision and no table of its own in a stream
};

// Whether the dictionary has the key: also where its value is a reference to an object the
// reading does not have (the library's own test takes that for no value).
bool HasKey(QPDFObjectHandle dictionary, const std::string& key);

// Reads the trailer's entries; throws std::runtime_error where it has no size or no catalog.
FileTrailer ReadTrailer(QPDFObjectHandle trailer);

// The file's objects in file order, and for each number its place among them.
struct FileLayout {
  std::vector<Placed> placed;   // by offset
  std::vector<uint32_t> index;  // by number: the index in placed, or kNotPlaced
  unsigned long long table = 0;  // where the cross-reference table starts

  static constexpr uint32_t kNotPlaced = UINT32_MAX;
  bool Empty() const { return placed.empty(); }
  // The index of og among the placed objects, or kNotPlaced.
  uint32_t IndexOf(QPDFObjGen og) const;
  // Where the object at index ends: where the next begins, or the table.
  unsigned long long EndOf(size_t index) const {
    return index + 1 < placed.size() ? placed[index + 1].offset : table;
  }
};

// The layout of a file whose one table lists entries (in any order) and that has the trailer given:
// empty where the file is not laid out as Qt writes it (every object starting where its entry
// says among them).
FileLayout LayoutOf(const FileTrailer& trailer, std::vector<Placed> entries, InputSource& file);

// The layout of a file the library read whole, from its table.
FileLayout LayoutOf(QPDF& pdf, InputSource& file);

// Reads the file's last cross-reference table itself (the library would keep an entry for each
// object of the file): the entries in use and the trailer's bytes, from its dictionary to before
// "startxref". False where the last section is no plain table or cannot be read.
bool ReadPlainTable(InputSource& file, std::vector<Placed>& entries, std::string& trailer);

// Whether the object og starts at offset, as its table entry says.
bool StartsAt(InputSource& file, QPDFObjGen og, unsigned long long offset);

// The offset the file's last "startxref" gives; throws std::runtime_error where there is none.
unsigned long long LastSectionOffset(InputSource& file);
unsigned long long FileSize(InputSource& file);

}  // namespace pdftext
