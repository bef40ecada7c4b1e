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
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <memory>

#include "objects/core/pdf_layout.h"

namespace pdftext {

// What a value read token by token is, where it is an integer or a reference.
struct ValueRead {
  enum Kind { kOther, kInteger, kReference } kind = kOther;
  long long integer = 0;
  QPDFObjGen reference;
};

// Reads the value that starts with token from input, as the library's parser takes it: the two
// integers and "R" of a reference are one value, an array or dictionary runs to the bracket that
// pairs with its own. What it is goes to read; where it is a dictionary, what its /Length entry
// is goes to length (each where given). False where the tokens are no value the library reads
// without a warning (a word, brackets that do not pair, nesting past any printed file's).
bool ReadValue(QPDFTokenizer& tokenizer, const std::shared_ptr<InputSource>& input, const QPDFTokenizer::Token& token,
               ValueRead* read = nullptr, ValueRead* length = nullptr);

// Whether every object of the layout (its places, index and table filled in) reads as one object
// that ends before the next begins, the last before the table, with only blanks between. Anything
// the library would warn of or read otherwise (a length the data does not end at, a value that is
// no value, brackets that do not pair) is false. The work grows with the file: each object is
// read once, and the first that runs on past its place ends the check.
bool EachObjectEndsWhereTheNextBegins(const FileLayout& layout, InputSource& file);

}  // namespace pdftext
