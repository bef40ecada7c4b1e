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

// A stream's length as its dictionary gives it: a number, or the object that holds one.
struct Length {
  bool given = false;
  bool direct = false;
  long long value = 0;
  QPDFObjGen object;
};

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
    Length value, length;
    if (!Value(first, 0, &value, &length)) return false;
    Token after = Next();
    if (first.getType() == QPDFTokenizer::tt_dict_open && IsWord(after, "stream")) {
      if (asLength || !PassStream(length, m_layout.EndOf(i)) || !IsWord(Next(), "endstream")) return false;
      after = Next();
    }
    if (!IsWord(after, "endobj") || !BlanksUpTo(m_layout.EndOf(i))) return false;
    if (value.direct) m_integer[i] = value.value;
    m_checked[i] = true;
    return true;
  }

  // Reads the value that starts with t: where it is an integer, the two integers and "R" of a
  // reference are one value. asLength takes the value as a stream's length; entry, where the value
  // is a dictionary, takes its /Length.
  bool Value(const Token& t, int depth, Length* asLength, Length* entry) {
    if (asLength) *asLength = Length{true, false, -1, {}};  // none the library takes, unless read below
    switch (t.getType()) {
      case QPDFTokenizer::tt_array_open:
        if (depth >= kMostNesting) return false;
        for (;;) {
          const Token u = Next();
          if (u.getType() == QPDFTokenizer::tt_array_close) return true;
          if (!Value(u, depth + 1, nullptr, nullptr)) return false;
        }
      case QPDFTokenizer::tt_dict_open:
        if (depth >= kMostNesting) return false;
        for (;;) {
          const Token key = Next();
          if (key.getType() == QPDFTokenizer::tt_dict_close) return true;
          if (key.getType() != QPDFTokenizer::tt_name) return false;
          if (!Value(Next(), depth + 1, key.getValue() == "/Length" ? entry : nullptr, nullptr)) return false;
        }
      case QPDFTokenizer::tt_integer: {
        long long first = 0;
        if (!IntegerOf(t, first)) return false;
        const qpdf_offset_t after = m_input->tell();
        long long second = 0;
        if (IntegerOf(Next(), second) && IsWord(Next(), "R")) {
          if (first <= 0 || first > INT32_MAX || second < 0 || second > 65535) return false;
          if (asLength) *asLength = Length{true, false, 0, QPDFObjGen(static_cast<int>(first), static_cast<int>(second))};
          return true;
        }
        m_input->seek(after, SEEK_SET);
        if (asLength) *asLength = Length{true, true, first, {}};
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

  // Passes over a stream's data from the end of its keyword: one end of line, then as many bytes
  // as its length says, within the object's place.
  bool PassStream(const Length& length, unsigned long long end) {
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
    if (length.direct) {
      bytes = length.value;
    } else if (length.given && length.object.getObj() > 0) {
      const uint32_t at = m_layout.IndexOf(length.object);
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

bool EachObjectEndsWhereTheNextBegins(const FileLayout& layout, InputSource& file) { return Extents(layout, file).All(); }

}  // namespace pdftext
