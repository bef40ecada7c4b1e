// The destinations of a character map's bfchar and bfrange entries, remapped character by character.
#include <cstdint>
#include <optional>
#include <vector>

#include "objects/core/pdf_syntax.h"
#include "objects/core/pdf_text_layer.h"

namespace pdftext {
namespace {

// A range bigger than a two-byte code space is no map Qt writes.
constexpr int64_t kMaxRange = 0x10000;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The bytes of a hex string; nullopt when a digit is not one or the count is odd.
std::optional<std::vector<uint8_t>> HexBytes(std::string_view token) {
  std::vector<uint8_t> bytes;
  int high = -1;
  for (char c : token.substr(1, token.size() - 2)) {
    if (IsPdfSpace(c)) continue;
    int v = HexValue(c);
    if (v < 0) return std::nullopt;
    if (high < 0) {
      high = v;
    } else {
      bytes.push_back(static_cast<uint8_t>(high << 4 | v));
      high = -1;
    }
  }
  if (high >= 0) return std::nullopt;
  return bytes;
}

std::optional<int64_t> Code(const Token& t) {
  auto bytes = HexBytes(t.text);
  if (!bytes || bytes->empty() || bytes->size() > 4) return std::nullopt;
  int64_t v = 0;
  for (uint8_t b : *bytes) v = v << 8 | b;
  return v;
}

// UTF-16 big-endian code units of a destination; nullopt for an odd byte count.
std::optional<std::u16string> Units(const Token& t) {
  auto bytes = HexBytes(t.text);
  if (!bytes || bytes->size() % 2) return std::nullopt;
  std::u16string units;
  for (size_t i = 0; i < bytes->size(); i += 2) units.push_back(static_cast<char16_t>((*bytes)[i] << 8 | (*bytes)[i + 1]));
  return units;
}

// The units with each character remapped; a lone surrogate leaves them as they are.
std::u16string RemapUnits(const std::u16string& units, const Remap& remap) {
  std::u16string out;
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      return units;
    }
    char32_t m = remap(c);
    if (m > 0x10FFFF || (m >= 0xD800 && m <= 0xDFFF)) m = c;
    if (m >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((m - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((m - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(m));
    }
  }
  return out;
}

void AppendHex(std::string& out, const std::u16string& units) {
  static const char kDigits[] = "0123456789ABCDEF";
  out += '<';
  for (char16_t u : units)
    for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(u >> shift) & 0xF];
  out += '>';
}

class CMapRewriter {
 public:
  CMapRewriter(std::string_view cmap, const Remap& remap) : m_lex(cmap), m_cmap(cmap), m_remap(remap) {}

  bool Run(std::string& out, int& changed) {
    for (Token t = m_lex.Next(); t.kind != Tok::End; t = m_lex.Next()) {
      if (t.kind == Tok::Bad) return false;
      if (t.Is(Tok::Word, "beginbfchar") && !Chars()) return false;
      if (t.Is(Tok::Word, "beginbfrange") && !Ranges()) return false;
    }
    out = m_out;
    out.append(m_cmap.substr(m_copied));
    changed = m_changed;
    return true;
  }

 private:
  // Replaces the token's bytes with text.
  void Replace(const Token& t, const std::string& text) {
    m_out.append(m_cmap.substr(m_copied, t.begin - m_copied));
    m_out += text;
    m_copied = t.end;
  }

  // A single destination: a hex string is remapped; a name stays.
  bool Destination(const Token& t) {
    if (t.kind == Tok::Name) return true;
    if (t.kind != Tok::Hex) return false;
    auto units = Units(t);
    if (!units) return true;  // not UTF-16: no character of ours
    std::u16string mapped = RemapUnits(*units, m_remap);
    if (mapped != *units) {
      std::string hex;
      AppendHex(hex, mapped);
      Replace(t, hex);
      ++m_changed;
    }
    return true;
  }

  bool Chars() {
    for (;;) {
      Token src = m_lex.Next();
      if (src.Is(Tok::Word, "endbfchar")) return true;
      if (src.kind != Tok::Hex || !Code(src) || !Destination(m_lex.Next())) return false;
    }
  }

  bool Ranges() {
    for (;;) {
      Token lo = m_lex.Next();
      if (lo.Is(Tok::Word, "endbfrange")) return true;
      Token hi = m_lex.Next();
      auto from = lo.kind == Tok::Hex ? Code(lo) : std::nullopt;
      auto to = hi.kind == Tok::Hex ? Code(hi) : std::nullopt;
      if (!from || !to || *to < *from || *to - *from >= kMaxRange) return false;
      Token dst = m_lex.Next();
      if (dst.kind == Tok::ArrayOpen) {
        Token t = m_lex.Next();
        for (; t.kind != Tok::ArrayClose; t = m_lex.Next())
          if (!Destination(t)) return false;
      } else if (dst.kind != Tok::Hex || !Consecutive(dst, *to - *from + 1)) {
        return false;
      }
    }
  }

  // A range's destinations count up from the first in its last unit; when one of them changes,
  // the range lists each destination instead.
  bool Consecutive(const Token& dst, int64_t count) {
    auto first = Units(dst);
    if (!first || first->empty()) return true;
    if (first->back() + count - 1 > 0xFFFF) return true;  // a range no reader counts through
    std::string list = "[";
    bool differs = false;
    std::u16string units = *first;
    for (int64_t i = 0; i < count; ++i) {
      units.back() = static_cast<char16_t>(first->back() + i);
      std::u16string mapped = RemapUnits(units, m_remap);
      if (mapped != units) {
        differs = true;
        ++m_changed;
      }
      if (i) list += ' ';
      AppendHex(list, mapped);
    }
    list += ']';
    if (differs) Replace(dst, list);
    return true;
  }

  Lexer m_lex;
  std::string_view m_cmap;
  const Remap& m_remap;
  std::string m_out;
  size_t m_copied = 0;
  int m_changed = 0;
};

}  // namespace

bool RemapCMap(std::string_view cmap, const Remap& remap, std::string& out, int& changed) {
  changed = 0;
  return CMapRewriter(cmap, remap).Run(out, changed);
}

}  // namespace pdftext
