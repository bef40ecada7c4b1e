/*
 * Parses one value by recursive descent over the lexer's tokens. A dictionary or array calls Parse
 * for each member one level deeper, and a number followed by a whole number and the word R becomes
 * a reference.
 */
#include "objects/core/pdf_object.h"

namespace pdftext {
namespace {

// Looks two tokens ahead. Where they are not a generation and R, the lexer goes back to where it
// stood, so the number stays a plain value and the two tokens are read again as values of their
// own.
bool ReadRef(Lexer& lex, const Token& first, Ref& ref) {
  auto num = WholeNumber(first);
  if (!num) return false;
  size_t at = lex.Pos();
  Token gen = lex.Next();
  Token r = lex.Next();
  auto g = WholeNumber(gen);
  if (g && r.Is(Tok::Word, "R")) {
    ref = {*num, *g};
    return true;
  }
  lex.Seek(at);
  return false;
}

bool Parse(Lexer& lex, const Token& first, Value& v, int depth) {
  v.token = first;
  switch (first.kind) {
    case Tok::DictOpen:
      // depth counts the enclosing dictionaries and arrays, so at most kMaxNesting of them nest
      // inside each other.
      if (depth >= kMaxNesting) return false;
      v.kind = Value::Kind::Dict;
      for (;;) {
        Token key = lex.Next();
        if (key.kind == Tok::DictClose) return true;
        if (key.kind != Tok::Name) return false;
        v.keys.push_back(key.text);
        v.items.emplace_back();
        if (!Parse(lex, lex.Next(), v.items.back(), depth + 1)) return false;
      }
    case Tok::ArrayOpen:
      if (depth >= kMaxNesting) return false;
      v.kind = Value::Kind::Array;
      // An End or Bad token before the close goes to Parse, which refuses it, so an unterminated
      // array fails rather than looping.
      for (Token t = lex.Next(); t.kind != Tok::ArrayClose; t = lex.Next()) {
        v.items.emplace_back();
        if (!Parse(lex, t, v.items.back(), depth + 1)) return false;
      }
      return true;
    case Tok::End:
    case Tok::Bad:
    case Tok::DictClose:
    case Tok::ArrayClose:
      return false;
    default:
      if (ReadRef(lex, first, v.ref)) v.kind = Value::Kind::Ref;
      return true;
  }
}

}  // namespace

const Value* Value::Get(std::string_view key) const {
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i].substr(1) == key) return &items[i];
  return nullptr;
}

bool ParseValue(Lexer& lex, const Token& first, Value& value) {
  // Reset first, so a Value used before keeps none of its old items or keys.
  value = Value();
  return Parse(lex, first, value, 0);
}

}  // namespace pdftext
