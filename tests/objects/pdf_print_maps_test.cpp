// What a reader that takes no actual text from a printed file's marked content reads: each glyph
// as its font's map names it. Where the face gives a glyph for a character printed with it (a
// precomposed character or a syllable that was also drawn from its combining sequence), the map
// names the glyph after that character, as Qt's own map does, however often the sequence was
// drawn: such a reader reads the file no worse than Qt's (and its spaces as spaces, where Qt's
// map names the space's glyph after the tab), and a reader of the actual text reads what was
// printed.
#include <gtest/gtest.h>

#include <QString>
#include <set>
#include <string>
#include <vector>

#include "obj_test_util.h"
#include "pdf_print_util.h"
#include "platform/base/text.h"
#include "platform/ui/qstring_text.h"

namespace {

using pdfprint::Style;

std::u16string Composed(const std::u16string& line) {
  return plat::ToQString(line).normalized(QString::NormalizationForm_C).toStdU16String();
}

TEST(PdfPrintMapsTest, AReaderWithoutActualTextReadsComposedCharactersAsQtsOwnMapDoes) {
  // The combining sequences drawn first, and at least as often as the characters they compose.
  const std::vector<std::u16string> lines = {u"か\u3099か\u3099が は\u309Aぱ", u"\u1112\u1161\u11AB\u1100\u1173\u11AF 한글",
                                             u"か\u3099 が ぱ"};
  std::vector<std::u16string> composed;
  for (const std::u16string& line : lines) composed.push_back(Composed(line));
  const Style style{u"ＭＳ Ｐゴシック"};
  const std::u16string folder = objtest::MakeTempDir();
  const std::u16string pdf = folder + u"composed.pdf", own = folder + u"qt.pdf";
  pdfprint::PrintLines(pdf, lines, style);
  pdfprint::PrintLines(own, lines, style, false);
  pdfprint::ExpectReadsBack(pdf, lines);
  pdfprint::ExpectReadsByMaps(pdf, composed);
  // Code by code: where Qt's map names a glyph after a character printed, so does the new one.
  std::set<char16_t> printed;
  for (const std::u16string& line : composed) printed.insert(line.begin(), line.end());
  std::set<char16_t> compared;
  const auto mended = pdfprint::Fonts(pdf);
  for (const auto& [name, qt] : pdfprint::Fonts(own)) {
    ASSERT_EQ(mended.count(name), 1u) << name;
    for (const auto& [code, units] : qt.map) {
      if (units.size() != 1 || !printed.count(units[0])) continue;
      compared.insert(units[0]);
      const auto at = mended.at(name).map.find(code);
      EXPECT_TRUE(at != mended.at(name).map.end() && at->second == units) << name << " code " << code;
    }
  }
  for (char16_t c : u"がぱ한글") EXPECT_TRUE(c == 0 || compared.count(c)) << plat::ToUtf8(std::u16string(1, c));
  pdfprint::ExpectSoundFile(pdf, lines, style, 100 * 1024);
}

}  // namespace
