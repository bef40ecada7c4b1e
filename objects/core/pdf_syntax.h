// The token level of a PDF file, enough to walk objects, dictionaries and character maps without
// interpreting them. Every token keeps its place in the bytes, so a rewrite can replace exactly
// the bytes it means to and copy the rest as they were.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pdftext {

enum class Tok {
  End,         // no more bytes
  Bad,         // an unterminated string or a stray delimiter
  DictOpen,    // <<
  DictClose,   // >>
  ArrayOpen,   // [
  ArrayClose,  // ]
  Hex,         // <...>
  Literal,     // (...)
  Name,        // /Name
  Word,        // numbers, keywords, anything else between delimiters
};

struct Token {
  Tok kind = Tok::End;
  size_t begin = 0, end = 0;  // the token's bytes, delimiters included
  std::string_view text;
  bool Is(Tok k, std::string_view t) const { return kind == k && text == t; }
};

class Lexer {
 public:
  explicit Lexer(std::string_view bytes, size_t pos = 0) : m_s(bytes), m_pos(pos) {}
  Token Next();
  Token Peek();
  size_t Pos() const { return m_pos; }
  void Seek(size_t pos) { m_pos = pos; }
  std::string_view Bytes() const { return m_s; }

 private:
  void SkipSpaceAndComments();
  std::string_view m_s;
  size_t m_pos;
};

bool IsPdfSpace(char c);
// A non-negative decimal number that fits an int64 (a Word of digits only).
std::optional<int64_t> WholeNumber(const Token& t);
// The same for bare digits (at most 18), such as a fixed-width field of the cross-reference table.
std::optional<int64_t> WholeNumber(std::string_view digits);

// The bytes of a hex string token (angle brackets included); nullopt for a digit that is none or
// an odd count.
std::optional<std::string> HexBytes(std::string_view token);

// Skips one whole value (nested dictionaries and arrays included) that starts with first.
// False when the bytes end or a structure is broken.
bool SkipValue(Lexer& lex, const Token& first);

}  // namespace pdftext
