/*
 * Walks a content stream token by token, gathering operands until each operator word, and records
 * every text-showing operation (Tj, ', ", TJ) with the font last set by Tf and the bytes of its
 * strings. The font is saved on q and restored on Q, so each show carries the font in force where
 * it draws, and its span runs from its first operand to the end of its operator.
 */
#include "objects/core/pdf_content.h"

#include "objects/core/pdf_cmap.h"
#include "objects/core/pdf_syntax.h"

namespace pdftext {
namespace {

// Deeper than the q/Q nesting of any printed page.
constexpr size_t kMaxSaved = 4096;

// The bytes of a string token, hex or literal; false for a broken one.
bool StringBytes(const Token& t, std::string& out) {
  // The text without its delimiters; only literal strings use it, as a hex token goes whole to
  // HexBytes.
  std::string_view s = t.text.substr(1, t.text.size() - 2);
  if (t.kind == Tok::Hex) {
    auto bytes = HexBytes(t.text);
    if (bytes) out += *bytes;
    return bytes.has_value();
  }
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i == s.size()) return false;
    c = s[i];
    // Pairs of escape letter and byte: a match at an even index is a letter whose byte follows it;
    // a match at an odd index is a raw control byte and falls to the later cases.
    static const std::string_view kEscapes = "n\nr\rt\tb\bf\f";
    size_t e = kEscapes.find(c);
    if (e != std::string_view::npos && e % 2 == 0) {
      out += kEscapes[e + 1];
    } else if (c >= '0' && c <= '7') {
      int v = 0;
      // At most three octal digits, keeping the low byte, so \777 (511) gives 0xFF; the loop stops
      // one past the last digit, and --i steps back for the outer ++i.
      for (int n = 0; n < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++n, ++i) v = v * 8 + (s[i] - '0');
      --i;
      out += static_cast<char>(v & 0xFF);
    } else if (c == '\r') {
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;  // a line continued
    } else if (c != '\n') {
      out += c;
    }
  }
  return true;
}

bool IsString(const Token& t) { return t.kind == Tok::Hex || t.kind == Tok::Literal; }

// A word that is an operand rather than an operator.
bool IsOperand(std::string_view w) {
  char c = w[0];
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || w == "true" || w == "false" || w == "null";
}

struct Operand {
  Token token;
  std::vector<Token> strings;  // an array's strings
};

}  // namespace

bool ReadShows(std::string_view content, std::vector<Show>& shows) {
  Lexer lex(content);
  std::vector<Operand> operands;
  std::string_view font;
  std::vector<std::string_view> saved;
  size_t begin = 0;
  for (Token t = lex.Next();; t = lex.Next()) {
    // Set at the first operand, so a show's span takes in its operands; operators clear them,
    // starting the next span.
    if (operands.empty()) begin = t.begin;
    switch (t.kind) {
      case Tok::End:
        return true;
      case Tok::Bad:
      case Tok::DictClose:
      case Tok::ArrayClose:
        return false;
      case Tok::DictOpen:
        if (!SkipValue(lex, t)) return false;
        operands.push_back({t, {}});
        continue;
      case Tok::ArrayOpen: {
        Operand array{t, {}};
        for (Token s = lex.Next(); s.kind != Tok::ArrayClose; s = lex.Next()) {
          if (IsString(s)) {
            array.strings.push_back(s);
          } else if (s.kind != Tok::Word) {
            return false;
          }
        }
        operands.push_back(std::move(array));
        continue;
      }
      case Tok::Word:
        if (IsOperand(t.text)) break;
        if (t.text == "BI") return false;  // inline image data is no tokens
        if (t.text == "q" && saved.size() < kMaxSaved) saved.push_back(font);
        // A Q with nothing saved leaves the font as it is.
        if (t.text == "Q" && !saved.empty()) {
          font = saved.back();
          saved.pop_back();
        }
        if (t.text == "Tf" && operands.size() == 2 && operands[0].token.kind == Tok::Name) font = operands[0].token.text;
        // For " the string is the third operand and for ' the only one, so in each case it is the
        // last.
        if (t.text == "Tj" || t.text == "'" || t.text == "\"" || t.text == "TJ") {
          if (operands.empty()) return false;
          const Operand& last = operands.back();
          Show show{font, begin, t.end, {}};
          if (t.text == "TJ") {
            if (last.token.kind != Tok::ArrayOpen) return false;
            for (const Token& s : last.strings)
              if (!StringBytes(s, show.bytes)) return false;
          } else if (!IsString(last.token) || !StringBytes(last.token, show.bytes)) {
            return false;
          }
          shows.push_back(std::move(show));
        }
        operands.clear();
        continue;
      default:
        break;
    }
    operands.push_back({t, {}});
  }
}

std::string ActualTextBegin(std::u16string_view units) {
  return "\n/Span <</ActualText <FEFF" + HexUnits(units) + ">>> BDC\n";
}

}  // namespace pdftext
