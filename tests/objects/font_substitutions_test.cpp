// The glyphs a face's default substitutions may replace (objects/core/font_substitutions.h), read
// from small GSUB tables laid out by hand (gsub_tables.h) and from a face installed on the system.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "objects/core/font_substitutions.h"
#include "objects/gsub_tables.h"

namespace {

using namespace gsubtest;
using fontsub::DefaultSubstituted;
using fontsub::Substituted;

constexpr uint16_t kNone = 0xFFFF;

// Lookup 1 substitutes glyph 20, and only a context in lookup 0 (under `calt`) names it; glyph 21
// is the context's input, 22 to 24 the rest of what it matches.
Gsub ThroughContext(uint16_t type, const std::string& context) {
  // The feature names only lookup 0, so glyph 20 can be touched only if the reader follows the
  // lookup index 1 that the context subtable names. The context's own glyphs must stay untouched.
  return {{{"calt", {0}}}, {{type, {context}}, {1, {Single1({20})}}}};
}

// A class definition, format 1, putting glyphs 21 to 24 in classes 1 to 4.
std::string Classes() { return Table({W(1), W(21), W(4), W(1), W(2), W(3), W(4)}); }

// One table to read, with the glyphs whose Touches must come out true and those whose Touches must
// come out false.
struct Case {
  const char* name;
  Gsub gsub;
  std::vector<uint16_t> touched, untouched;
};

TEST(FontSubstitutions, DefaultFeaturesTouchTheGlyphsTheirLookupsReplace) {
  const Case cases[] = {
      {"ligature f+i", {{{"liga", {0}}}, {{4, {Ligature1(10, {11}, 50)}}}}, {10, 11}, {9, 12, 50}},
      {"ligature of three", {{{"clig", {0}}}, {{4, {Ligature1(10, {10, 12}, 51)}}}}, {10, 12}, {11, 51}},
      {"single format 2",
       {{{"ccmp", {0}}}, {{1, {Table({W(2), Off(Coverage1({30, 31})), W(2), W(40), W(41)})}}}},
       {30, 31},
       {29, 32, 40, 41}},
      {"coverage ranges",
       {{{"locl", {0}}}, {{1, {SingleOver(Coverage2({{100, 105}, {200, 200}}))}}}},
       {100, 103, 105, 200},
       {99, 106, 199, 201}},
      {"a range up to the last glyph", {{{"rlig", {0}}}, {{1, {SingleOver(Coverage2({{65530, 65535}}))}}}}, {65530, 65535}, {65529}},
      {"multiple", {{{"ccmp", {0}}}, {{2, {Table({W(1), Off(Coverage1({40})), W(1), Off(Table({W(2), W(41), W(42)}))})}}}},
       {40}, {41, 42}},
      {"alternate", {{{"rclt", {0}}}, {{3, {Table({W(1), Off(Coverage1({60})), W(1), Off(Table({W(1), W(61)}))})}}}},
       {60}, {61}},
      {"reverse chaining single", {{{"calt", {0}}}, {{8, {Table({W(1), Off(Coverage1({70})), W(0), W(0), W(1), W(71)})}}}},
       {70}, {71}},
      {"extension to a single", {{{"liga", {0}}}, {{7, {Extension(1, Single1({80}))}}}}, {80}, {81}},
      {"extension to a ligature", {{{"liga", {0}}}, {{7, {Extension(4, Ligature1(10, {11}, 50))}}}}, {10, 11}, {50}},
      {"every subtable of a lookup", {{{"liga", {0}}}, {{1, {Single1({5}), Single1({6})}}}}, {5, 6}, {7}},
      {"every lookup of a feature", {{{"liga", {1, 0}}}, {{1, {Single1({5})}}, {1, {Single1({6})}}}}, {5, 6}, {7}},
      // Contexts substitute only through the lookups they name: what they match stays as drawn.
      {"context format 1",
       ThroughContext(5, Table({W(1), Off(Coverage1({21})), W(1),
                                Off(Table({W(1), Off(Table({W(2), W(1), W(22), W(1), W(1)}))}))})),
       {20}, {21, 22}},
      {"context format 2, a class without rules",
       ThroughContext(5, Table({W(2), Off(Coverage1({21})), Off(Classes()), W(2), W(0),
                                Off(Table({W(1), Off(Table({W(2), W(1), W(2), W(0), W(1)}))}))})),
       {20}, {21, 22}},
      {"context format 3", ThroughContext(5, Context3(21, {1})), {20}, {21}},
      {"chained context format 1",
       ThroughContext(6, Table({W(1), Off(Coverage1({21})), W(1),
                                Off(Table({W(1), Off(Table({W(2), W(23), W(23), W(2), W(22), W(2), W(24), W(24), W(1),
                                                            W(0), W(1)}))}))})),
       {20}, {21, 22, 23, 24}},
      {"chained context format 2",
       ThroughContext(6, Table({W(2), Off(Coverage1({21})), Off(Classes()), Off(Classes()), Off(Classes()), W(2), W(0),
                                Off(Table({W(1), Off(Table({W(1), W(3), W(2), W(2), W(1), W(4), W(1), W(1),
                                                            W(1)}))}))})),
       {20}, {21, 22, 23, 24}},
      {"chained context format 3", ThroughContext(6, Chain3(23, 21, 24, 1)), {20}, {21, 23, 24}},
      {"context through an extension", ThroughContext(7, Extension(6, Chain3(23, 21, 24, 1))), {20}, {21}},
      {"lookups of features nobody asks for by default",
       {{{"smcp", {0}}, {"vert", {1}}, {"hwid", {2}}},
        {{1, {Single1({20})}}, {1, {Single1({21})}}, {4, {Ligature1(22, {23}, 24)}}}},
       {},
       {20, 21, 22, 23}},
      {"a required feature of a named language, whatever its tag",
       {{{"smcp", {0}}, {"vert", {1}}}, {{1, {Single1({20})}}, {1, {Single1({21})}}}, {{1, {}}}},
       {21},
       {20}},
      {"a required feature of a script's default language",
       {{{"hwid", {0}}}, {{1, {Single1({20})}}}, {{0, {}, true}}},
       {20},
       {}},
      {"a language naming a feature without requiring it",
       {{{"hwid", {0}}}, {{1, {Single1({20})}}}, {{kNone, {0}}}},
       {},
       {20}},
      {"version 1.1 without variations", {{{"liga", {0}}}, {{1, {Single1({20})}}}, {}, 1, 0}, {20}, {21}},
      {"no features", {{}, {{1, {Single1({20})}}}}, {}, {20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Build lays the case out with its DFLT script naming every feature and a `kana` script
    // holding the case's languages. DefaultSubstituted then reads the resulting bytes.
    const Substituted result = DefaultSubstituted(Build(c.gsub));
    // Each table here is well formed, so readable must hold even where nothing is touched, as in
    // "no features".
    EXPECT_TRUE(result.readable);
    for (uint16_t glyph : c.touched) EXPECT_TRUE(result.Touches(glyph)) << glyph;
    for (uint16_t glyph : c.untouched) EXPECT_FALSE(result.Touches(glyph)) << glyph;
    // Nothing past the last glyph any lookup covers is touched.
    EXPECT_FALSE(result.Touches(70000));
  }
}

TEST(FontSubstitutions, NoTableTouchesNothing) {
  // An empty view stands for a face without GSUB. Unlike a table that cannot be read, it is
  // readable and touches nothing, not even glyphs 0 and 65535.
  const Substituted none = DefaultSubstituted({});
  EXPECT_TRUE(none.readable);
  EXPECT_FALSE(none.Touches(0));
  EXPECT_FALSE(none.Touches(65535));
  // A header whose lists are all missing.
  const Substituted empty = DefaultSubstituted(Table({W(1), W(0), W(0), W(0), W(0)}));
  EXPECT_TRUE(empty.readable);
  EXPECT_FALSE(empty.Touches(0));
}

// A table that uses each kind of structure the reader follows, whose last byte is one it reads.
std::string Rich() {
  // Lookup 1 is named by no feature. It is reached only through the chained context of lookup 0
  // under `calt` and through the context of lookup 2, whose `smcp` feature is pulled in only as
  // the required feature of the `kana` language. `liga` names the last lookup, whose ligature
  // table is laid out last.
  return Build({{{"calt", {0}}, {"liga", {3}}, {"smcp", {2}}},
                {{6, {Chain3(23, 21, 24, 1)}},
                 {7, {Extension(1, SingleOver(Coverage2({{100, 105}})))}},
                 {5, {Context3(21, {1})}},
                 {4, {Ligature1(10, {11}, 50)}}},
                {{2, {}}}});
}

// Overwrites the big-endian word at byte `at`, so `at + 1` must lie inside the table. For example,
// at 0 with value 2, bytes 0x00 0x02 turn the major version 1 into 2.
std::string WithU16(std::string table, size_t at, uint16_t value) {
  table[at] = char(value >> 8);
  table[at + 1] = char(value);
  return table;
}

TEST(FontSubstitutions, UnreadableTablesTouchEveryGlyph) {
  const Gsub liga{{{"liga", {0}}}, {{1, {Single1({20})}}}};
  // A table whose single `liga` feature names its one lookup, built of the given type and
  // subtable. Each bad subtable is reached by default this way.
  auto lookup = [](uint16_t type, std::string subtable) { return Build({{{"liga", {0}}}, {{type, {subtable}}}}); };
  const std::string rich = Rich();
  const struct {
    // Offsets below follow Build's header: major version at byte 0, minor at 2, then the script,
    // feature and lookup list offsets at 4, 6 and 8.
    const char* name;
    std::string gsub;
  } cases[] = {
      {"three bytes", std::string("\0\1\0", 3)},
      {"header cut before the lookup list", Build(liga).substr(0, 9)},
      {"version 2.0", WithU16(Build(liga), 0, 2)},
      {"version 0.1", WithU16(WithU16(Build(liga), 0, 0), 2, 1)},
      {"version 1.2", WithU16(Build(liga), 2, 2)},
      {"feature variations", Build({{{"liga", {0}}}, {{1, {Single1({20})}}}, {}, 1, 10})},
      {"version 1.1 header cut short", WithU16(Build(liga), 2, 1).substr(0, 12)},
      {"lookup list past the end", WithU16(rich, 8, uint16_t(rich.size() + 2))},
      {"feature list past the end", WithU16(rich, 6, uint16_t(rich.size()))},
      {"coverage past the end", lookup(1, Table({W(1), W(0x7000), W(1)}))},
      {"extension past the end", lookup(7, Table({W(1), W(1), L(0x100000)}))},
      {"missing coverage", lookup(1, Table({W(1), W(0), W(1)}))},
      {"lookup type 0", lookup(0, Single1({20}))},
      {"lookup type 9", lookup(9, Single1({20}))},
      {"extension to type 9", lookup(7, Extension(9, Single1({20})))},
      {"extension to an extension", lookup(7, Extension(7, Extension(1, Single1({20}))))},
      {"single format 3", lookup(1, Table({W(3), Off(Coverage1({20})), W(1)}))},
      {"ligature format 2", lookup(4, WithU16(Ligature1(10, {11}, 50), 0, 2))},
      {"context format 4", lookup(5, WithU16(Context3(21, {0}), 0, 4))},
      {"chained context format 0", lookup(6, WithU16(Chain3(23, 21, 24, 0), 0, 0))},
      {"coverage format 3", lookup(1, SingleOver(WithU16(Coverage1({20}), 0, 3)))},
      {"backward coverage range", lookup(1, SingleOver(Table({W(2), W(1), W(30), W(20), W(0)})))},
      {"feature naming a lookup past the list", Build({{{"liga", {1}}}, {{1, {Single1({20})}}}})},
      {"context naming a lookup past the list", lookup(5, Context3(21, {1}))},
      {"required feature past the list", Build({{{"liga", {0}}}, {{1, {Single1({20})}}}, {{1, {}}}})},
  };
  // A table that cannot be read must not be trusted to leave any glyph alone. Glyphs 0 and 65535,
  // the two ends of the range, must both count as touched.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Substituted result = DefaultSubstituted(c.gsub);
    EXPECT_FALSE(result.readable);
    EXPECT_TRUE(result.Touches(0));
    EXPECT_TRUE(result.Touches(65535));
  }
}

TEST(FontSubstitutions, EveryCutOfATableIsUnreadable) {
  const std::string rich = Rich();
  const Substituted whole = DefaultSubstituted(rich);
  ASSERT_TRUE(whole.readable);
  for (uint16_t glyph : {10, 11, 100, 105}) EXPECT_TRUE(whole.Touches(glyph)) << glyph;
  // Every prefix from one byte up to one short of the whole is tried. Because Rich's last byte is
  // one the reader reads, even dropping that single byte has to make the table unreadable.
  for (size_t size = 1; size < rich.size(); ++size)
    EXPECT_FALSE(DefaultSubstituted(std::string_view(rich).substr(0, size)).readable) << size;
}

// Lookups 0 and 1 name each other and lookup 1 names itself. The read must still end, be readable,
// and touch only what lookup 2 substitutes. Glyph 21 is only the context's input.
TEST(FontSubstitutions, LookupsNamingEachOtherAreReadOnce) {
  // Lookup 0 names 1, which names 0, itself and 2; only 2 substitutes.
  const Substituted result = DefaultSubstituted(
      Build({{{"calt", {0}}}, {{6, {Chain3(23, 21, 24, 1)}}, {5, {Context3(21, {0, 1, 2})}}, {1, {Single1({20})}}}}));
  EXPECT_TRUE(result.readable);
  EXPECT_TRUE(result.Touches(20));
  EXPECT_FALSE(result.Touches(21));
}

// An sfnt header of version 0x00010000, with a table count given apart from the records so the
// directory can claim more than it holds, and three zero words. Then comes one 16-byte record per
// table: tag, a zero checksum, the 32-bit offset of its bytes and their length. Table lays the
// bytes after all the records, so each offset counts from the file's start.
std::string Sfnt(const std::vector<std::pair<const char*, std::string>>& tables, uint16_t count) {
  Fields fields{L(0x00010000), W(count), W(0), W(0), W(0)};
  for (const auto& [tag, bytes] : tables) fields = fields + Fields{L(TagOf(tag)), L(0), Off32(bytes), L(uint32_t(bytes.size()))};
  return Table(fields);
}

TEST(FontSubstitutions, FontTableFindsATableInTheDirectory) {
  const std::string font = Sfnt({{"cmap", "CMAP"}, {"GSUB", "gsub!"}}, 2);
  EXPECT_EQ(fontsub::FontTable(font, fontsub::Tag("GSUB")), "gsub!");
  EXPECT_EQ(fontsub::FontTable(font, fontsub::Tag("cmap")), "CMAP");
  const struct {
    const char* name;
    std::string font;
  } absent[] = {
      {"no such table", Sfnt({{"cmap", "CMAP"}}, 1)},
      {"directory longer than the file", Sfnt({{"cmap", "CMAP"}}, 40)},
      {"table past the end", Sfnt({{"GSUB", "gsub!"}}, 1).substr(0, 30)},
      {"header cut short", std::string("\0\1\0\0\0\1", 6)},
      {"a collection", "ttcf" + Sfnt({{"GSUB", "gsub!"}}, 1).substr(4)},
  };
  for (const auto& c : absent) EXPECT_TRUE(fontsub::FontTable(c.font, fontsub::Tag("GSUB")).empty()) << c.name;
}

// The glyph a format 4 character map (Windows Unicode) gives a character of the basic plane; 0
// where the face has no such map or no glyph.
uint16_t GlyphOf(std::string_view cmap, char16_t c) {
  // Reads a big-endian word, giving 0 for any word that runs past the map. A cut or absent cmap
  // (an empty view) therefore falls through to 0 instead of reading out of bounds.
  auto u16 = [&](size_t at) -> uint16_t {
    return at + 2 <= cmap.size() ? uint16_t(uint8_t(cmap[at]) << 8 | uint8_t(cmap[at + 1])) : 0;
  };
  // The table count is at byte 2, and each 8-byte encoding record starting at byte 4 holds a
  // platform, an encoding and a 32-bit offset to its subtable.
  for (size_t i = 0, count = u16(2); i < count; ++i) {
    const size_t record = 4 + 8 * i;
    if (u16(record) != 3 || u16(record + 2) != 1) continue;
    const size_t map = size_t(u16(record + 4)) << 16 | u16(record + 6);
    // The first Windows Unicode record decides the result: a map of any format other than 4 gives
    // 0 without looking at later records.
    if (u16(map) != 4) return 0;
    // The segment count is stored doubled at map + 6. The end codes start at map + 14, and the
    // start codes follow them after a 2-byte pad, then the deltas and the range offsets, each
    // array two bytes per segment.
    const size_t segments = u16(map + 6) / 2, ends = map + 14, starts = ends + 2 * segments + 2;
    const size_t deltas = starts + 2 * segments, ranges = deltas + 2 * segments;
    for (size_t s = 0; s < segments; ++s) {
      // Segments run in order of their end codes, so the first whose end reaches c is the only one
      // that can hold it. If its start lies above c, c falls in a gap.
      if (u16(ends + 2 * s) < c) continue;
      if (u16(starts + 2 * s) > c) return 0;
      const uint16_t range = u16(ranges + 2 * s), delta = u16(deltas + 2 * s);
      // With no range offset the glyph is c plus the delta modulo 65536. For example, c = 102 with
      // delta 65507 gives (102 + 65507) mod 65536 = 73.
      if (range == 0) return uint16_t(c + delta);
      // A range offset counts in bytes from its own slot, and the glyph array is then indexed by
      // c's distance from the segment's start. A glyph of 0 there means no glyph, and the delta is
      // added only to the others.
      const uint16_t glyph = u16(ranges + 2 * s + range + 2 * (c - u16(starts + 2 * s)));
      return glyph ? uint16_t(glyph + delta) : 0;
    }
  }
  return 0;
}

TEST(FontSubstitutions, ReadsAnInstalledFace) {
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  // The test needs this one face at this path and is skipped, not failed, where it is absent.
  if (!in) GTEST_SKIP() << "DejaVu Sans is not installed";
  const std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string_view gsub = fontsub::FontTable(font, fontsub::Tag("GSUB"));
  ASSERT_FALSE(gsub.empty());
  const Substituted result = DefaultSubstituted(gsub);
  ASSERT_TRUE(result.readable);
  const std::string_view cmap = fontsub::FontTable(font, fontsub::Tag("cmap"));
  // GlyphOf gives 0 when there is no Windows Unicode map or no glyph, so the two checks that
  // follow require both letters to be found.
  const uint16_t f = GlyphOf(cmap, u'f'), i = GlyphOf(cmap, u'i');
  ASSERT_NE(f, 0);
  ASSERT_NE(i, 0);
  // The face joins f and i under its default ligatures.
  EXPECT_TRUE(result.Touches(f));
  EXPECT_TRUE(result.Touches(i));
}

}  // namespace
