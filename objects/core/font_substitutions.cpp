#include "objects/core/font_substitutions.h"

#include <algorithm>
#include <unordered_set>

namespace fontsub {
namespace {

constexpr size_t kGlyphCount = 0x10000;
constexpr uint16_t kNoRequiredFeature = 0xFFFF;
constexpr uint16_t kExtension = 7;

// Features a shaper applies by default to horizontal left-to-right text of Latin, common, Han and
// kana characters. Vertical, width and case forms are asked for, never applied by default.
constexpr uint32_t kDefaultFeatures[] = {Tag("rvrn"), Tag("ltra"), Tag("ltrm"), Tag("ccmp"), Tag("locl"),
                                         Tag("rlig"), Tag("calt"), Tag("clig"), Tag("liga"), Tag("rclt")};

// The parts of the table that more than one parent may point at: each is read once, so that a
// table sharing one large part among many parents costs its bytes, not their product.
enum Part : uint64_t { kCoverage = 9, kLigatureSet, kLigature, kRuleSet, kRule, kChainedRuleSet, kChainedRule };

// Reads a GSUB table; any read past its end, or a structure it does not know, makes it unreadable
// and ends every loop early.
class Reader {
 public:
  explicit Reader(std::string_view table) : m_table(table), m_starts(kGlyphCount + 1) {}

  Substituted Read() {
    if (U16(0) != 1 || U16(2) > 1) return {};
    // Variations swap in other lookups for other instances of the face: not followed.
    if (U16(2) == 1 && U32(10) != 0) return {};
    const size_t scripts = U16(4), features = U16(6), lookups = U16(8);
    m_features = features;
    m_lookups = lookups;
    m_featureTaken.assign(features ? U16(features) : 0, false);
    m_lookupReached.assign(lookups ? U16(lookups) : 0, false);
    for (size_t i = 0; i < m_featureTaken.size() && m_ok; ++i) {
      const uint32_t tag = U32(features + 2 + 6 * i);
      if (std::find(std::begin(kDefaultFeatures), std::end(kDefaultFeatures), tag) != std::end(kDefaultFeatures))
        TakeFeature(i);
    }
    if (scripts) RequiredFeatures(scripts);
    while (!m_pending.empty() && m_ok) {
      const size_t index = m_pending.back();
      m_pending.pop_back();
      LookupTable(index);
    }
    if (!m_ok) return {};
    return Marked();
  }

 private:
  void Fail() { m_ok = false; }

  uint16_t U16(size_t at) {
    if (!m_ok || at > m_table.size() || m_table.size() - at < 2) {
      Fail();
      return 0;
    }
    return uint16_t(uint8_t(m_table[at]) << 8 | uint8_t(m_table[at + 1]));
  }

  uint32_t U32(size_t at) { return uint32_t(U16(at)) << 16 | U16(at + 2); }

  // A table that must be there, `base` plus the 16-bit offset read at `at`.
  size_t Offset(size_t base, size_t at) {
    const uint16_t offset = U16(at);
    if (offset == 0) Fail();
    return base + offset;
  }

  // True the first time a part is met at this place.
  bool First(uint64_t part, size_t at) { return m_ok && m_seen.insert(uint64_t(at) << 4 | part).second; }

  void Mark(uint32_t first, uint32_t last) {
    if (first > last) return Fail();
    ++m_starts[first];
    --m_starts[last + 1];
  }

  Substituted Marked() const {
    Substituted result;
    result.readable = true;
    int64_t depth = 0;
    std::vector<bool> touched(kGlyphCount);
    size_t end = 0;
    for (size_t glyph = 0; glyph < kGlyphCount; ++glyph) {
      depth += m_starts[glyph];
      if (depth > 0) {
        touched[glyph] = true;
        end = glyph + 1;
      }
    }
    touched.resize(end);
    result.glyphs = std::move(touched);
    return result;
  }

  void TakeFeature(size_t index) {
    if (index >= m_featureTaken.size()) return Fail();
    if (m_featureTaken[index]) return;
    m_featureTaken[index] = true;
    const size_t feature = Offset(m_features, m_features + 2 + 6 * index + 4);
    const size_t count = U16(feature + 2);
    for (size_t i = 0; i < count && m_ok; ++i) Reach(U16(feature + 4 + 2 * i));
  }

  // A required feature applies whatever its tag, for the script and language that name it.
  void RequiredFeatures(size_t list) {
    const size_t count = U16(list);
    for (size_t i = 0; i < count && m_ok; ++i) {
      const size_t script = Offset(list, list + 2 + 6 * i + 4);
      if (const uint16_t defaults = U16(script)) LangSys(script + defaults);
      const size_t languages = U16(script + 2);
      for (size_t j = 0; j < languages && m_ok; ++j) LangSys(Offset(script, script + 4 + 6 * j + 4));
    }
  }

  void LangSys(size_t at) {
    if (const uint16_t required = U16(at + 2); required != kNoRequiredFeature) TakeFeature(required);
  }

  void Reach(size_t lookup) {
    if (lookup >= m_lookupReached.size()) return Fail();
    if (m_lookupReached[lookup]) return;
    m_lookupReached[lookup] = true;
    m_pending.push_back(lookup);
  }

  void LookupTable(size_t index) {
    const size_t lookup = Offset(m_lookups, m_lookups + 2 + 2 * index);
    const uint16_t type = U16(lookup);
    const size_t count = U16(lookup + 4);
    for (size_t i = 0; i < count && m_ok; ++i) Subtable(type, Offset(lookup, lookup + 6 + 2 * i), false);
  }

  void Subtable(uint16_t type, size_t at, bool extended) {
    if (type < 1 || type > 8 || (type == kExtension && extended)) return Fail();
    if (!First(type, at)) return;
    const uint16_t format = U16(at);
    switch (type) {
      case 1:  // single
        if (format != 1 && format != 2) return Fail();
        return Coverage(Offset(at, at + 2));
      case 2:  // multiple
      case 3:  // alternate
      case 8:  // reverse chaining single
        if (format != 1) return Fail();
        return Coverage(Offset(at, at + 2));
      case 4:
        if (format != 1) return Fail();
        return Ligatures(at);
      case 5:
        return Context(at, format);
      case 6:
        return ChainedContext(at, format);
      case kExtension: {
        if (format != 1) return Fail();
        const uint16_t extensionType = U16(at + 2);
        const uint32_t offset = U32(at + 4);
        if (offset == 0) return Fail();
        return Subtable(extensionType, at + offset, true);
      }
    }
  }

  void Coverage(size_t at) {
    if (!First(kCoverage, at)) return;
    const uint16_t format = U16(at);
    const size_t count = U16(at + 2);
    if (format == 1) {
      for (size_t i = 0; i < count && m_ok; ++i) {
        const uint16_t glyph = U16(at + 4 + 2 * i);
        if (m_ok) Mark(glyph, glyph);
      }
    } else if (format == 2) {
      for (size_t i = 0; i < count && m_ok; ++i) {
        const uint16_t first = U16(at + 4 + 6 * i), last = U16(at + 6 + 6 * i);
        if (m_ok) Mark(first, last);
      }
    } else {
      Fail();
    }
  }

  // A ligature's first glyph is in the coverage; the others are its components after the first.
  void Ligatures(size_t at) {
    Coverage(Offset(at, at + 2));
    const size_t sets = U16(at + 4);
    for (size_t i = 0; i < sets && m_ok; ++i) {
      const size_t set = Offset(at, at + 6 + 2 * i);
      if (!First(kLigatureSet, set)) continue;
      const size_t count = U16(set);
      for (size_t j = 0; j < count && m_ok; ++j) {
        const size_t ligature = Offset(set, set + 2 + 2 * j);
        if (!First(kLigature, ligature)) continue;
        const size_t components = U16(ligature + 2);
        for (size_t k = 1; k < components && m_ok; ++k) {
          const uint16_t glyph = U16(ligature + 4 + 2 * (k - 1));
          if (m_ok) Mark(glyph, glyph);
        }
      }
    }
  }

  // Only the lookups a context names substitute: its own input, backtrack and lookahead glyphs
  // are matched, not replaced, and are not marked.
  void LookupRecords(size_t at, size_t count) {
    for (size_t i = 0; i < count && m_ok; ++i) Reach(U16(at + 4 * i + 2));
  }

  // Rule sets of format 1 (by glyph) or 2 (by class), alike but for what their sequences hold.
  // A set may be missing (no rule starts with that glyph or class).
  void RuleSets(size_t at, size_t countAt, bool chained) {
    const size_t sets = U16(countAt);
    for (size_t i = 0; i < sets && m_ok; ++i) {
      const uint16_t offset = U16(countAt + 2 + 2 * i);
      const size_t set = at + offset;
      if (offset == 0 || !First(chained ? kChainedRuleSet : kRuleSet, set)) continue;
      const size_t rules = U16(set);
      for (size_t j = 0; j < rules && m_ok; ++j) {
        const size_t rule = Offset(set, set + 2 + 2 * j);
        if (!First(chained ? kChainedRule : kRule, rule)) continue;
        if (chained) {
          ChainedRule(rule);
        } else {
          Rule(rule);
        }
      }
    }
  }

  // The input sequence lists every glyph but the first.
  static size_t InputBytes(size_t glyphs) { return glyphs ? 2 * (glyphs - 1) : 0; }

  void Rule(size_t at) {
    const size_t glyphs = U16(at), records = U16(at + 2);
    LookupRecords(at + 4 + InputBytes(glyphs), records);
  }

  void ChainedRule(size_t at) {
    const size_t backtrack = U16(at);
    const size_t inputAt = at + 2 + 2 * backtrack;
    const size_t lookaheadAt = inputAt + 2 + InputBytes(U16(inputAt));
    const size_t recordsAt = lookaheadAt + 2 + 2 * size_t(U16(lookaheadAt));
    LookupRecords(recordsAt + 2, U16(recordsAt));
  }

  void Context(size_t at, uint16_t format) {
    if (format == 1) return RuleSets(at, at + 4, false);
    if (format == 2) return RuleSets(at, at + 6, false);
    if (format != 3) return Fail();
    const size_t glyphs = U16(at + 2), records = U16(at + 4);
    LookupRecords(at + 6 + 2 * glyphs, records);
  }

  void ChainedContext(size_t at, uint16_t format) {
    if (format == 1) return RuleSets(at, at + 4, true);
    if (format == 2) return RuleSets(at, at + 10, true);
    if (format != 3) return Fail();
    const size_t inputAt = at + 4 + 2 * size_t(U16(at + 2));
    const size_t lookaheadAt = inputAt + 2 + 2 * size_t(U16(inputAt));
    const size_t recordsAt = lookaheadAt + 2 + 2 * size_t(U16(lookaheadAt));
    LookupRecords(recordsAt + 2, U16(recordsAt));
  }

  std::string_view m_table;
  bool m_ok = true;
  size_t m_features = 0, m_lookups = 0;  // the lists' places; 0 where the header has none
  std::vector<bool> m_featureTaken, m_lookupReached;
  std::vector<size_t> m_pending;           // lookups reached and not yet read
  std::vector<int64_t> m_starts;           // glyph ranges marked: +1 where one starts, -1 past its end
  std::unordered_set<uint64_t> m_seen;     // parts read, by place and kind
};

}  // namespace

bool Substituted::Touches(uint32_t glyph) const { return !readable || (glyph < glyphs.size() && glyphs[glyph]); }

Substituted DefaultSubstituted(std::string_view gsub) {
  if (gsub.empty()) return {true, {}};
  return Reader(gsub).Read();
}

std::string_view FontTable(std::string_view fontFile, uint32_t tag) {
  auto u32 = [&](size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | uint8_t(fontFile[at + i]);
    return value;
  };
  if (fontFile.size() < 12 || u32(0) == Tag("ttcf")) return {};
  const size_t count = u32(4) >> 16;
  if ((fontFile.size() - 12) / 16 < count) return {};
  for (size_t i = 0; i < count; ++i) {
    const size_t record = 12 + 16 * i;
    if (u32(record) != tag) continue;
    const size_t offset = u32(record + 8), length = u32(record + 12);
    if (offset > fontFile.size() || fontFile.size() - offset < length) return {};
    return fontFile.substr(offset, length);
  }
  return {};
}

}  // namespace fontsub
