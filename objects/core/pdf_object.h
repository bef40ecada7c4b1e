// The object level of a PDF file: a value parsed into dictionaries, arrays, references and plain
// tokens. Nesting is bounded: a printed page nests a few levels, and a file that nests deeper is
// refused rather than walked until the stack runs out.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "objects/core/pdf_syntax.h"

namespace pdftext {

// Deeper than any file this program's printer writes.
constexpr int kMaxNesting = 64;

struct Ref {
  int64_t num = 0, gen = 0;
  bool operator<(const Ref& o) const { return num != o.num ? num < o.num : gen < o.gen; }
  bool operator==(const Ref& o) const { return num == o.num && gen == o.gen; }
};

struct Value {
  enum class Kind { Plain, Dict, Array, Ref };
  Kind kind = Kind::Plain;
  Token token;  // a plain value, or the first token of any other
  Ref ref;
  std::vector<Value> items;           // an array's, or the values of a dictionary's keys
  std::vector<std::string_view> keys;  // a dictionary's, with their slash

  // The value of a dictionary's key; null when there is none.
  const Value* Get(std::string_view key) const;
  bool IsName(std::string_view name) const { return kind == Kind::Plain && token.Is(Tok::Name, name); }
};

// Parses the value that starts with first (an "n g R" reference included). False when it is
// broken, unterminated or nested deeper than kMaxNesting.
bool ParseValue(Lexer& lex, const Token& first, Value& value);

}  // namespace pdftext
