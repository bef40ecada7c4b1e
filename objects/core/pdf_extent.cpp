#include "objects/core/pdf_extent.h"

#include "objects/core/qpdf_compat.h"  // before the library's headers

#include <qpdf/QPDFTokenizer.hh>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pdftext {
namespace {

using Token = QPDFTokenizer::Token;

// Far deeper than any value of a printed file: a deeper one is not followed.
constexpr int kMostNesting = 100;

bool IsWord(const Token& t, std::string_view word) { return t.getType() == QPDFTokenizer::tt_word && t.getValue() == word; }

bool IntegerOf(const Token& t, long long& value) {
  if (t.getType() != QPDFTokenizer::tt_integer) return false;
  const std::string& text = t.getValue();
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// Reads the rest of a value (an array or dictionary whose brackets pair, within depth).
bool ReadValue(QPDFTokenizer& tokenizer, const std::shared_ptr<InputSource>& input, const Token& token, int depth,
               ValueRead* read, ValueRead* length) {
  auto next = [&] { return tokenizer.readToken(input, "object", true); };
  if (read) *read = ValueRead{};
  switch (token.getType()) {
    case QPDFTokenizer::tt_array_open:
      if (depth >= kMostNesting) return false;
      for (;;) {
        const Token item = next();
        if (item.getType() == QPDFTokenizer::tt_array_close) return true;
        if (!ReadValue(tokenizer, input, item, depth + 1, nullptr, nullptr)) return false;
      }
    case QPDFTokenizer::tt_dict_open:
      if (depth >= kMostNesting) return false;
      for (;;) {
        const Token key = next();
        if (key.getType() == QPDFTokenizer::tt_dict_close) return true;
        if (key.getType() != QPDFTokenizer::tt_name) return false;
        if (!ReadValue(tokenizer, input, next(), depth + 1, key.getValue() == "/Length" ? length : nullptr, nullptr))
          return false;
      }
    case QPDFTokenizer::tt_integer: {
      long long first = 0;
      if (!IntegerOf(token, first)) return false;
      const qpdf_offset_t after = input->tell();
      long long second = 0;
      if (IntegerOf(next(), second) && IsWord(next(), "R")) {
        if (first <= 0 || first > INT32_MAX || second < 0 || second > 65535) return false;
        if (read) *read = ValueRead{ValueRead::kReference, 0, QPDFObjGen(static_cast<int>(first), static_cast<int>(second))};
        return true;
      }
      input->seek(after, SEEK_SET);
      if (read) *read = ValueRead{ValueRead::kInteger, first, {}};
      return true;
    }
    case QPDFTokenizer::tt_name:
    case QPDFTokenizer::tt_string:
    case QPDFTokenizer::tt_real:
    case QPDFTokenizer::tt_bool:
    case QPDFTokenizer::tt_null:
      return true;
    default:
      return false;
  }
}

class Extents {
 public:
  Extents(const FileLayout& layout, InputSource& file)
      : m_layout(layout),
        m_input(&file, [](InputSource*) {}),
        m_checked(layout.placed.size(), false),
        m_integer(layout.placed.size()) {
    m_tokenizer.allowEOF();
  }

  bool All() {
    for (size_t i = 0; i < m_layout.placed.size(); ++i)
      if (!m_checked[i] && !Check(i, false)) return false;
    return true;
  }

 private:
  Token Next() { return m_tokenizer.readToken(m_input, "object", true); }

  // Reads object i from its place and marks it checked where it ends before the next begins,
  // keeping its value where that is an integer. asLength: it is read as a stream's length (an
  // integer, no stream whose length would be read in turn).
  bool Check(size_t i, bool asLength) {
    const Placed& placed = m_layout.placed[i];
    m_input->seek(static_cast<qpdf_offset_t>(placed.offset), SEEK_SET);
    long long number = -1, generation = -1;
    if (!IntegerOf(Next(), number) || number != placed.number || !IntegerOf(Next(), generation) ||
        generation != placed.generation || !IsWord(Next(), "obj"))
      return false;
    const Token first = Next();
    ValueRead value, length;
    if (!ReadValue(m_tokenizer, m_input, first, &value, &length)) return false;
    Token after = Next();
    if (first.getType() == QPDFTokenizer::tt_dict_open && IsWord(after, "stream")) {
      if (asLength || !PassStream(length, m_layout.EndOf(i)) || !IsWord(Next(), "endstream")) return false;
      after = Next();
    }
    if (!IsWord(after, "endobj") || !BlanksUpTo(m_layout.EndOf(i))) return false;
    if (value.kind == ValueRead::kInteger) m_integer[i] = value.integer;
    m_checked[i] = true;
    return true;
  }

  // Passes over a stream's data from the end of its keyword: one end of line, then as many bytes
  // as its length says, within the object's place.
  bool PassStream(const ValueRead& length, unsigned long long end) {
    char eol[2] = {};
    const qpdf_offset_t keyword = m_input->tell();
    const size_t got = m_input->read(eol, sizeof eol);
    qpdf_offset_t data = 0;
    if (got >= 1 && eol[0] == '\n') {
      data = keyword + 1;
    } else if (got == 2 && eol[0] == '\r' && eol[1] == '\n') {
      data = keyword + 2;
    } else {
      return false;
    }
    long long bytes = -1;
    if (length.kind == ValueRead::kInteger) {
      bytes = length.integer;
    } else if (length.kind == ValueRead::kReference) {
      const uint32_t at = m_layout.IndexOf(length.reference);
      if (at == FileLayout::kNotPlaced) return false;
      if (!m_checked[at] && !Check(at, true)) return false;
      if (!m_integer[at]) return false;  // no integer
      bytes = *m_integer[at];
    }
    if (bytes < 0 || static_cast<unsigned long long>(bytes) > end - static_cast<unsigned long long>(data)) return false;
    m_input->seek(data + bytes, SEEK_SET);
    return true;
  }

  // Whether only blanks stand from where the reading is up to end.
  bool BlanksUpTo(unsigned long long end) {
    const qpdf_offset_t at = m_input->tell();
    if (at < 0 || static_cast<unsigned long long>(at) > end) return false;
    unsigned long long left = end - static_cast<unsigned long long>(at);
    char chunk[256];
    while (left > 0) {
      const size_t want = left < sizeof chunk ? static_cast<size_t>(left) : sizeof chunk;
      const size_t got = m_input->read(chunk, want);
      if (got != want) return false;
      if (std::string_view(chunk, got).find_first_not_of(std::string_view(" \t\r\n\f\0", 6)) != std::string_view::npos)
        return false;
      left -= got;
    }
    return true;
  }

  const FileLayout& m_layout;
  std::shared_ptr<InputSource> m_input;  // the file, not owned
  QPDFTokenizer m_tokenizer;
  std::vector<bool> m_checked;
  std::vector<std::optional<long long>> m_integer;  // by index: the value of a length object
};

}  // namespace

bool ReadValue(QPDFTokenizer& tokenizer, const std::shared_ptr<InputSource>& input, const QPDFTokenizer::Token& token,
               ValueRead* read, ValueRead* length) {
  return ReadValue(tokenizer, input, token, 0, read, length);
}

bool EachObjectEndsWhereTheNextBegins(const FileLayout& layout, InputSource& file) { return Extents(layout, file).All(); }

}  // namespace pdftext
