// Small glyph substitution (GSUB) tables laid out by hand, for the tests of the reader and the
// seeds of its fuzz harness: each table is a list of big-endian fields, some of them offsets to
// child tables laid out after the fields, in order.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace gsubtest {

struct Field {
  int bytes = 2;      // 2 or 4
  uint32_t value = 0;
  std::string child;  // non-empty: the field holds the offset from the table's start to this child
};
using Fields = std::vector<Field>;

inline Field W(uint32_t value) { return {2, value, {}}; }
inline Field L(uint32_t value) { return {4, value, {}}; }
inline Field Off(std::string child) { return {2, 0, std::move(child)}; }
inline Field Off32(std::string child) { return {4, 0, std::move(child)}; }

inline Fields operator+(Fields a, const Fields& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline Fields Words(const std::vector<uint16_t>& values) {
  Fields fields;
  for (uint16_t v : values) fields.push_back(W(v));
  return fields;
}

inline std::string Table(const Fields& fields) {
  size_t head = 0;
  for (const Field& f : fields) head += f.bytes;
  std::string out, tail;
  for (const Field& f : fields) {
    uint64_t value = f.value;
    if (!f.child.empty()) {
      value = head + tail.size();
      tail += f.child;
    }
    if (value >> (8 * f.bytes)) std::abort();  // a test table too large for its offsets
    for (int i = f.bytes - 1; i >= 0; --i) out += char(value >> (8 * i));
  }
  return out + tail;
}

inline uint32_t TagOf(const char* name) {
  return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 | uint32_t(uint8_t(name[2])) << 8 |
         uint32_t(uint8_t(name[3]));
}

inline std::string Coverage1(const std::vector<uint16_t>& glyphs) {
  return Table(Fields{W(1), W(uint32_t(glyphs.size()))} + Words(glyphs));
}

inline std::string Coverage2(const std::vector<std::pair<uint16_t, uint16_t>>& ranges) {
  Fields fields{W(2), W(uint32_t(ranges.size()))};
  uint32_t index = 0;
  for (auto [first, last] : ranges) {
    fields = fields + Fields{W(first), W(last), W(index)};
    index += last - first + 1;
  }
  return Table(fields);
}

// Single substitution, format 1: each glyph of the coverage (of the glyphs) plus one.
inline std::string SingleOver(std::string coverage) { return Table({W(1), Off(std::move(coverage)), W(1)}); }
inline std::string Single1(const std::vector<uint16_t>& glyphs) { return SingleOver(Coverage1(glyphs)); }

// `first` followed by `rest` joined into `ligature`.
inline std::string Ligature1(uint16_t first, const std::vector<uint16_t>& rest, uint16_t ligature) {
  const std::string lig = Table(Fields{W(ligature), W(uint32_t(rest.size() + 1))} + Words(rest));
  return Table({W(1), Off(Coverage1({first})), W(1), Off(Table({W(1), Off(lig)}))});
}

// Chained context, format 3: after `backtrack`, on `input`, before `lookahead`, apply `lookup` at
// the input's first glyph.
inline std::string Chain3(uint16_t backtrack, uint16_t input, uint16_t lookahead, uint16_t lookup) {
  return Table({W(3), W(1), Off(Coverage1({backtrack})), W(1), Off(Coverage1({input})), W(1),
                Off(Coverage1({lookahead})), W(1), W(0), W(lookup)});
}

// Context, format 3: on `input`, apply each of `lookups` at its first glyph.
inline std::string Context3(uint16_t input, const std::vector<uint16_t>& lookups) {
  Fields fields{W(3), W(1), W(uint32_t(lookups.size())), Off(Coverage1({input}))};
  for (uint16_t lookup : lookups) fields = fields + Fields{W(0), W(lookup)};
  return Table(fields);
}

inline std::string Extension(uint16_t type, std::string subtable) {
  return Table({W(1), W(type), Off32(std::move(subtable))});
}

struct Lookup {
  uint16_t type = 1;
  std::vector<std::string> subtables;
};
struct Feature {
  const char* tag = "liga";
  std::vector<uint16_t> lookups;
};
// A language system of the script `kana`: its required feature (0xFFFF: none) and the others it
// names; `isDefault` makes it the script's default one instead of one named `JAN `.
struct Language {
  uint16_t required = 0xFFFF;
  std::vector<uint16_t> features = {};
  bool isDefault = false;
};
struct Gsub {
  std::vector<Feature> features = {};
  std::vector<Lookup> lookups = {};
  std::vector<Language> languages = {};
  uint16_t minor = 0;           // 1: a version 1.1 header with the offset below
  uint32_t variationsAt = 0;    // the feature variations offset of a version 1.1 header
};

inline std::string LangSys(const Language& language) {
  return Table(Fields{W(0), W(language.required), W(uint32_t(language.features.size()))} + Words(language.features));
}

// Script `DFLT` names every feature by default; script `kana` holds the languages.
inline std::string Build(const Gsub& gsub) {
  std::vector<uint16_t> all;
  for (size_t i = 0; i < gsub.features.size(); ++i) all.push_back(uint16_t(i));
  Fields kana{W(0), W(0)};
  uint32_t named = 0;
  Fields records;
  for (const Language& language : gsub.languages) {
    if (language.isDefault) {
      kana[0] = Off(LangSys(language));
    } else {
      records = records + Fields{L(TagOf("JAN ")), Off(LangSys(language))};
      ++named;
    }
  }
  kana[1] = W(named);
  const std::string scripts = Table({W(2), L(TagOf("DFLT")), Off(Table({Off(LangSys({0xFFFF, all})), W(0)})),
                                     L(TagOf("kana")), Off(Table(kana + records))});
  Fields features{W(uint32_t(gsub.features.size()))};
  for (const Feature& f : gsub.features)
    features = features + Fields{L(TagOf(f.tag)), Off(Table(Fields{W(0), W(uint32_t(f.lookups.size()))} + Words(f.lookups)))};
  Fields lookups{W(uint32_t(gsub.lookups.size()))};
  for (const Lookup& lookup : gsub.lookups) {
    Fields fields{W(lookup.type), W(0), W(uint32_t(lookup.subtables.size()))};
    for (const std::string& subtable : lookup.subtables) fields.push_back(Off(subtable));
    lookups.push_back(Off(Table(fields)));
  }
  Fields header{W(1), W(gsub.minor), Off(scripts), Off(Table(features)), Off(Table(lookups))};
  if (gsub.minor == 1) header.push_back(L(gsub.variationsAt));
  return Table(header);
}

}  // namespace gsubtest
