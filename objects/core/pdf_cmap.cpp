/*
 * Parses the text of a character map into CharacterMap, from source codes to UTF-16 destination
 * units, and writes such a map back out as a map of two-byte codes. Tokens wraps the qpdf
 * tokenizer over the text. ReadCMap walks the tokens and hands each bfchar or bfrange block to
 * Chars or Ranges. All blocks draw on one shared entry budget, so a single map can never grow past
 * kMaxEntries no matter how many blocks it holds. WriteCMap emits a fixed preamble and then the
 * entries in bfchar blocks, spelling each unit through HexUnits.
 */
#include "objects/core/pdf_cmap.h"

#include "objects/core/qpdf_compat.h"  // before the library's headers

#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace pdftext {
namespace {

// A range bigger than a two-byte code space is no map of a printed font, and a map of more
// entries than sixteen such spaces is no map of one.
constexpr int64_t kMaxRange = 0x10000;
// 16 × 0x10000 = 1,048,576 entries, counted across every block of one ReadCMap call.
constexpr int64_t kMaxEntries = 16 * kMaxRange;
// The most entries one bfchar block may hold.
constexpr size_t kBlock = 100;

using Token = QPDFTokenizer::Token;

class Tokens {
 public:
  // allowEOF makes the end of the text come back as a tt_eof token, which ReadCMap's loop stops
  // on.
  explicit Tokens(std::string_view text)
      : m_input(std::make_shared<BufferInputSource>("character map", std::string(text))) {
    m_tokenizer.allowEOF();
  }
  Token Next() { return m_tokenizer.readToken(m_input, "character map", true); }

 private:
  std::shared_ptr<InputSource> m_input;
  QPDFTokenizer m_tokenizer;
};

bool IsWord(const Token& t, std::string_view word) { return t.getType() == QPDFTokenizer::tt_word && t.getValue() == word; }

// A hex string token holds one to four bytes, read big-endian; <012A> gives 0x012A, while an empty
// or five-byte string is refused.
std::optional<uint32_t> Code(const Token& t) {
  if (t.getType() != QPDFTokenizer::tt_string) return std::nullopt;
  const std::string& bytes = t.getValue();
  if (bytes.empty() || bytes.size() > 4) return std::nullopt;
  uint32_t v = 0;
  for (char b : bytes) v = v << 8 | static_cast<uint8_t>(b);
  return v;
}

// UTF-16 big-endian code units of a destination; nullopt for an odd byte count.
std::optional<std::u16string> Units(const Token& t) {
  if (t.getType() != QPDFTokenizer::tt_string || t.getValue().size() % 2) return std::nullopt;
  const std::string& bytes = t.getValue();
  std::u16string units;
  for (size_t i = 0; i < bytes.size(); i += 2)
    units.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) << 8 | static_cast<uint8_t>(bytes[i + 1])));
  return units;
}

// Reads source/destination pairs up to endbfchar. Text that ends inside the block yields an eof
// token, which Code refuses, so the read fails.
bool Chars(Tokens& tokens, CharacterMap& map, int64_t& budget) {
  for (;;) {
    Token src = tokens.Next();
    if (IsWord(src, "endbfchar")) return true;
    Token dst = tokens.Next();
    auto code = Code(src);
    if (!code || --budget < 0) return false;
    // The pair has already been charged to the budget, though nothing is stored for it.
    if (dst.getType() == QPDFTokenizer::tt_name) continue;  // a glyph name: no characters of ours
    auto units = Units(dst);
    if (!units) return false;
    map[*code] = *units;
  }
}

bool Ranges(Tokens& tokens, CharacterMap& map, int64_t& budget) {
  for (;;) {
    Token lo = tokens.Next();
    if (IsWord(lo, "endbfrange")) return true;
    auto from = Code(lo);
    auto to = Code(tokens.Next());
    // The budget is charged the range's size: <0000> <00FF> costs 256.
    if (!from || !to || *to < *from || *to - *from >= kMaxRange) return false;
    budget -= *to - *from + 1;
    if (budget < 0) return false;
    Token dst = tokens.Next();
    // Codes counted wider than a code, so that a range ending at the last four-byte code ends.
    if (dst.getType() == QPDFTokenizer::tt_array_open) {
      uint64_t code = *from;
      // Array items past the range's end are still checked as strings but not stored; an eof
      // inside the array fails Units.
      for (Token t = tokens.Next(); t.getType() != QPDFTokenizer::tt_array_close; t = tokens.Next(), ++code) {
        auto units = Units(t);
        if (!units) return false;
        if (code <= *to) map[static_cast<uint32_t>(code)] = *units;
      }
      continue;
    }
    // The destinations count up from the first in its last unit.
    auto first = Units(dst);
    if (!first) return false;
    // An empty destination is charged but maps nothing.
    if (first->empty()) continue;
    std::u16string units = *first;
    for (uint64_t code = *from; code <= *to; ++code) {
      map[static_cast<uint32_t>(code)] = units;
      // Only the last unit steps, wrapping at 0xFFFF with no carry: <0041> <0043> <0061> maps
      // 0x41, 0x42 and 0x43 to a, b and c.
      units.back() = static_cast<char16_t>(units.back() + 1);
    }
  }
}

}  // namespace

// Four uppercase hex digits per unit, so u"A" becomes "0041".
std::string HexUnits(std::u16string_view units) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (char16_t u : units)
    for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(u >> shift) & 0xF];
  return out;
}

// Adds to the map it is given; on a false result, entries stored before the failure stay in it.
bool ReadCMap(std::string_view cmap, CharacterMap& map) {
  Tokens tokens(cmap);
  int64_t budget = kMaxEntries;
  for (Token t = tokens.Next(); t.getType() != QPDFTokenizer::tt_eof; t = tokens.Next()) {
    if (t.getType() == QPDFTokenizer::tt_bad) return false;
    if (IsWord(t, "beginbfchar") && !Chars(tokens, map, budget)) return false;
    if (IsWord(t, "beginbfrange") && !Ranges(tokens, map, budget)) return false;
  }
  return true;
}

// Only codes up to 0xFFFF with a non-empty destination are written, matching the single two-byte
// code space the preamble declares.
std::string WriteCMap(const CharacterMap& map) {
  std::string out =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  std::vector<std::pair<uint32_t, const std::u16string*>> entries;
  for (const auto& [code, units] : map)
    if (code <= 0xFFFF && !units.empty()) entries.emplace_back(code, &units);
  // At most kBlock entries per block: 250 entries give blocks of 100, 100 and 50.
  for (size_t i = 0; i < entries.size(); i += kBlock) {
    size_t n = std::min(kBlock, entries.size() - i);
    out += std::to_string(n) + " beginbfchar\n";
    for (size_t j = i; j < i + n; ++j) {
      out += '<';
      out += HexUnits(std::u16string(1, static_cast<char16_t>(entries[j].first)));
      out += "> <";
      out += HexUnits(*entries[j].second);
      out += ">\n";
    }
    out += "endbfchar\n";
  }
  out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return out;
}

}  // namespace pdftext
