// The faces a printer drew, as text after a PDF in the inputs of pdf_text_layer_fuzz: a line
// "%%printed", then for each face
//   @NAME                      the face's PostScript name
//   GLYPH:TEXT*COUNT TEXT ...  one line for each glyph, in code order (glyph 0 first), with its
//                              runs: TEXT in UTF-16 hex (empty for no characters), followed by !
//                              where it was drawn without an advance, ^CLUSTER/N where each
//                              drawing began a cluster of N glyphs drawn out of order (CLUSTER its
//                              text in hex), *COUNT when drawn more than once in a row
//   =CHAR:GLYPH ...            the face's character map (code points in hex); a character drawn
//                              alone with a glyph and not listed here maps to that glyph
// for example "@Noto\n0:\n900:9577*2 2ED1 9577\n20:4E0A\n=2ED1:900\n". The seed maker writes
// what a print drew in this form; the harness reads it back.
#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "objects/core/pdf_cmap.h"
#include "objects/core/pdf_text_layer.h"

namespace fuzz {

inline constexpr std::string_view kPrintedMarker = "\n%%printed\n";

namespace faces {

inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A number of the digits in the base, the largest for too many digits.
inline uint32_t Number(std::string_view digits, uint32_t base) {
  uint64_t v = 0;
  for (char c : digits) {
    const int d = base == 16 ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
    if (d < 0) continue;
    v = v * base + static_cast<uint32_t>(d);
    if (v > UINT32_MAX) return UINT32_MAX;
  }
  return static_cast<uint32_t>(v);
}

inline std::u16string Units(std::string_view hex) {
  std::u16string units;
  for (size_t i = 0; i + 4 <= hex.size(); i += 4) units += static_cast<char16_t>(Number(hex.substr(i, 4), 16));
  return units;
}

// The words of a line, split at spaces.
inline std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  for (size_t at = 0; at <= line.size();) {
    size_t end = line.find(' ', at);
    if (end == std::string_view::npos) end = line.size();
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

inline char32_t OneCharacter(const std::u16string& units) {
  if (units.size() == 1 && (units[0] < 0xD800 || units[0] > 0xDFFF)) return units[0];
  if (units.size() == 2 && units[0] >= 0xD800 && units[0] < 0xDC00 && units[1] >= 0xDC00 && units[1] <= 0xDFFF)
    return 0x10000 + ((char32_t(units[0]) - 0xD800) << 10) + (units[1] - 0xDC00);
  return 0;
}

// The index of the units among the face's texts, added where they are not yet.
inline uint32_t TextIndex(pdftext::PrintedFace& face, const std::u16string& units) {
  uint32_t index = 0;
  while (index < face.texts.size() && face.texts[index] != units) ++index;
  if (index == face.texts.size()) {
    face.texts.push_back(units);
    face.unadvancing.push_back(false);
  }
  return index;
}

}  // namespace faces

// The faces described after the marker.
inline std::vector<pdftext::PrintedFace> ReadFaces(std::string_view text) {
  struct Face {
    pdftext::PrintedFace printed;
    std::map<char32_t, uint32_t> listed, drawn;
  };
  std::vector<Face> read;
  while (!text.empty()) {
    size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty()) continue;
    if (line[0] == '@' || read.empty()) read.emplace_back();
    Face& face = read.back();
    if (line[0] == '@') {
      face.printed.name = std::string(line.substr(1));
    } else if (line[0] == '=') {
      for (std::string_view entry : faces::Words(line.substr(1))) {
        const size_t colon = entry.find(':');
        if (colon == std::string_view::npos) continue;
        face.listed[faces::Number(entry.substr(0, colon), 16)] = faces::Number(entry.substr(colon + 1), 10);
      }
    } else {
      const size_t colon = line.find(':');
      pdftext::DrawnGlyph glyph{faces::Number(line.substr(0, colon), 10), {}};
      if (colon != std::string_view::npos) {
        for (std::string_view run : faces::Words(line.substr(colon + 1))) {
          const size_t star = run.find('*');
          std::string_view text = run.substr(0, star);
          std::string_view cluster;
          if (const size_t caret = text.find('^'); caret != std::string_view::npos) {
            cluster = text.substr(caret + 1);
            text = text.substr(0, caret);
          }
          const bool unadvancing = text.ends_with('!');
          if (unadvancing) text.remove_suffix(1);
          const std::u16string units = faces::Units(text);
          const uint32_t count = star == std::string_view::npos ? 1 : faces::Number(run.substr(star + 1), 10);
          const uint32_t index = faces::TextIndex(face.printed, units);
          if (unadvancing) face.printed.unadvancing[index] = true;
          glyph.runs.push_back({index, count, 0, 0});
          if (!cluster.empty()) {
            const size_t slash = cluster.find('/');
            glyph.runs.back().cluster = faces::TextIndex(face.printed, faces::Units(cluster.substr(0, slash)));
            glyph.runs.back().clusterGlyphs = slash == std::string_view::npos ? 0 : faces::Number(cluster.substr(slash + 1), 10);
          }
          if (char32_t c = faces::OneCharacter(units)) face.drawn.emplace(c, glyph.glyph);
        }
      }
      face.printed.glyphs.push_back(std::move(glyph));
    }
  }
  std::vector<pdftext::PrintedFace> printed;
  for (Face& face : read) {
    std::map<char32_t, uint32_t> map = face.drawn;
    for (const auto& [c, glyph] : face.listed) map[c] = glyph;
    face.printed.glyphOf = [map = std::make_shared<const std::map<char32_t, uint32_t>>(std::move(map))](char32_t c) {
      auto it = map->find(c);
      return it == map->end() ? 0u : it->second;
    };
    printed.push_back(std::move(face.printed));
  }
  return printed;
}

// The faces in the form above, each with its glyphs of the characters (those it maps to a glyph
// other than 0) and of every character it was drawn for alone.
inline std::string WriteFaces(const std::vector<pdftext::PrintedFace>& printed, const std::vector<char32_t>& chars) {
  std::string out;
  for (const pdftext::PrintedFace& face : printed) {
    out += "@" + face.name + "\n";
    std::vector<char32_t> mapped = chars;
    for (const pdftext::DrawnGlyph& glyph : face.glyphs) {
      out += std::to_string(glyph.glyph) + ":";
      const char* space = "";
      for (const pdftext::TextRun& run : glyph.runs) {
        out += space + pdftext::HexUnits(face.texts[run.text]) + (face.Unadvancing(run.text) ? "!" : "");
        if (run.clusterGlyphs) out += "^" + pdftext::HexUnits(face.texts[run.cluster]) + "/" + std::to_string(run.clusterGlyphs);
        if (run.count != 1) out += "*" + std::to_string(run.count);
        space = " ";
        if (char32_t c = faces::OneCharacter(face.texts[run.text])) mapped.push_back(c);
      }
      out += "\n";
    }
    std::map<char32_t, uint32_t> entries;
    for (char32_t c : mapped)
      if (uint32_t glyph = face.glyphOf ? face.glyphOf(c) : 0) entries[c] = glyph;
    if (entries.empty()) continue;
    out += "=";
    const char* space = "";
    for (const auto& [c, glyph] : entries) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(c));
      out += space + std::string(hex) + ":" + std::to_string(glyph);
      space = " ";
    }
    out += "\n";
  }
  return out;
}

}  // namespace fuzz
