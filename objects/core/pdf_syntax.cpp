/*
 * Splits PDF syntax into tokens over a string view without copying. Lexer::Next skips white space
 * and comments, then returns each token's kind, byte range and text. Peek looks one token ahead
 * and restores the position, and SkipValue uses Next to pass over a whole value. HexBytes and
 * WholeNumber turn hex and word tokens into bytes and numbers.
 */
#include "objects/core/pdf_syntax.h"

namespace pdftext {
namespace {
bool IsDelimiter(char c) {
  return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
         c == '%';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

// token is a whole hex string with its angle brackets. White space between digits is skipped, so
// "<4 1>" gives the single byte 0x41; an odd count of digits or any non-hex character gives
// nullopt.
std::optional<std::string> HexBytes(std::string_view token) {
  std::string bytes;
  int high = -1;
  for (char c : token.substr(1, token.size() - 2)) {
    if (IsPdfSpace(c)) continue;
    int v = HexValue(c);
    if (v < 0) return std::nullopt;
    if (high < 0) {
      high = v;
    } else {
      bytes.push_back(static_cast<char>(high << 4 | v));
      high = -1;
    }
  }
  if (high >= 0) return std::nullopt;
  return bytes;
}

bool IsPdfSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }

// A comment runs up to its line break, and the next pass skips that break as space.
void Lexer::SkipSpaceAndComments() {
  while (m_pos < m_s.size()) {
    char c = m_s[m_pos];
    if (IsPdfSpace(c)) {
      ++m_pos;
    } else if (c == '%') {
      while (m_pos < m_s.size() && m_s[m_pos] != '\n' && m_s[m_pos] != '\r') ++m_pos;
    } else {
      break;
    }
  }
}

Token Lexer::Next() {
  SkipSpaceAndComments();
  Token t;
  t.begin = m_pos;
  auto done = [&](Tok kind, size_t end) {
    t.kind = kind;
    t.end = m_pos = end;
    t.text = m_s.substr(t.begin, t.end - t.begin);
    return t;
  };
  if (m_pos >= m_s.size()) return done(Tok::End, m_pos);
  size_t n = m_s.size();
  char c = m_s[m_pos];
  // Checked before the single '<' of a hex string, so "<<" is never read as one.
  if (c == '<' && m_pos + 1 < n && m_s[m_pos + 1] == '<') return done(Tok::DictOpen, m_pos + 2);
  if (c == '>' && m_pos + 1 < n && m_s[m_pos + 1] == '>') return done(Tok::DictClose, m_pos + 2);
  if (c == '[') return done(Tok::ArrayOpen, m_pos + 1);
  if (c == ']') return done(Tok::ArrayClose, m_pos + 1);
  if (c == '<') {
    size_t close = m_s.find('>', m_pos + 1);
    if (close == std::string_view::npos) return done(Tok::Bad, n);
    return done(Tok::Hex, close + 1);
  }
  if (c == '(') {
    // Parentheses nest and a backslash skips the next byte, so "(a(b)c)" ends at its last ')'. A
    // string left open is Bad and takes the rest of the input.
    int depth = 0;
    for (size_t i = m_pos; i < n; ++i) {
      if (m_s[i] == '\\') {
        ++i;
      } else if (m_s[i] == '(') {
        ++depth;
      } else if (m_s[i] == ')' && --depth == 0) {
        return done(Tok::Literal, i + 1);
      }
    }
    return done(Tok::Bad, n);
  }
  if (c == '/') {
    size_t i = m_pos + 1;
    while (i < n && !IsPdfSpace(m_s[i]) && !IsDelimiter(m_s[i])) ++i;
    return done(Tok::Name, i);
  }
  // Any other delimiter, such as a lone ')' or '{', is Bad and consumes one byte.
  if (IsDelimiter(c)) return done(Tok::Bad, m_pos + 1);
  size_t i = m_pos;
  while (i < n && !IsPdfSpace(m_s[i]) && !IsDelimiter(m_s[i])) ++i;
  return done(Tok::Word, i);
}

Token Lexer::Peek() {
  size_t at = m_pos;
  Token t = Next();
  m_pos = at;
  return t;
}

std::optional<int64_t> WholeNumber(const Token& t) {
  if (t.kind != Tok::Word) return std::nullopt;
  return WholeNumber(t.text);
}

std::optional<int64_t> WholeNumber(std::string_view digits) {
  // At most 18 digits keeps v below 10^18, inside int64. A sign or a dot is rejected.
  if (digits.empty() || digits.size() > 18) return std::nullopt;
  int64_t v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// first has already been taken from lex. A lone token returns true at once; an array or dictionary
// is read on until its opens and closes balance, and reaching the end or a Bad token gives false.
bool SkipValue(Lexer& lex, const Token& first) {
  int depth = 0;
  Token t = first;
  for (;;) {
    switch (t.kind) {
      case Tok::End:
      case Tok::Bad:
        return false;
      case Tok::DictOpen:
      case Tok::ArrayOpen:
        ++depth;
        break;
      case Tok::DictClose:
      case Tok::ArrayClose:
        if (--depth < 0) return false;
        break;
      default:
        break;
    }
    if (depth == 0) return true;
    t = lex.Next();
  }
}

}  // namespace pdftext
