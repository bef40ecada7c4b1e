// Where each object of a file laid out as Qt writes it ends, read token by token with the
// library's tokenizer as the library reads an object: its number, generation and keyword, one
// value, and either its keyword "endobj" or a stream's data passed over by its length and then
// "endstream" and "endobj". Replacing an object in place is sound only where each object so read
// ends before the next one listed begins, with nothing but blanks between: an object listed at a
// copy of itself inside another's bytes (a string, a stream's data) would otherwise be written
// over the middle of that other object.
#pragma once
#include "objects/core/qpdf_compat.h"  // before the library's headers

#include <qpdf/InputSource.hh>

#include "objects/core/pdf_layout.h"

namespace pdftext {

// Whether every object of the layout (its places, index and table filled in) reads as one object
// that ends before the next begins, the last before the table, with only blanks between. Anything
// the library would warn of or read otherwise (a length the data does not end at, a value that is
// no value, brackets that do not pair) is false. The work grows with the file: each object is
// read once, and the first that runs on past its place ends the check.
bool EachObjectEndsWhereTheNextBegins(const FileLayout& layout, InputSource& file);

}  // namespace pdftext
