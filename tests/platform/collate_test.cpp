/*
 * Checks the locale collator against fixed orderings, then checks that sort keys, compared
 * bytewise as std::string, order every pair of a mixed set of texts the same way as the compare
 * functions do, with and without case.
 */
#include "platform/base/collate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Expected signs of comparing a with b: -1, 0 or 1; the loop also checks that the swapped pair
// gives the negated sign.
struct OrderCase {
  std::u16string a, b;
  int exact;   // CollateCompare
  int noCase;  // CollateCompareNoCase
};

TEST(Collate, ComparesLikeTheLocaleNotByCodeUnits) {
  // Without a collator the locale orders below cannot hold, so the test ends here.
  ASSERT_TRUE(plat::CollatorAvailable());
  const OrderCase cases[] = {
      {u"abc", u"abc", 0, 0},
      {u"", u"", 0, 0},
      {u"", u"a", -1, -1},
      {u"a", u"B", -1, -1},    // code units would put B first
      {u"a", u"A", -1, 0},     // small before capital; equal without case
      {u"B", u"a", 1, 1},
      {u"あ", u"い", -1, -1},
      {u"10", u"9", -1, -1},   // text order, not numbers
      {u"ｶ", u"カ", 1, 0},  // width is a tertiary difference
      {u"abc", u"ab", 1, 1},
  };
  for (const auto& c : cases) {
    // The case's index in the array, from the pointer difference, tells failing cases apart.
    std::string what = "case " + std::to_string(&c - cases);
    EXPECT_EQ(plat::CollateCompare(c.a, c.b), c.exact) << what;
    EXPECT_EQ(plat::CollateCompare(c.b, c.a), -c.exact) << what;
    EXPECT_EQ(plat::CollateCompareNoCase(c.a, c.b), c.noCase) << what;
  }
}

TEST(Collate, SortKeysOrderAsTheCompare) {
  std::vector<std::u16string> texts = {u"b",  u"A",  u"a",  u"あ", u"ア", u"ｱ",  u"",
                                       u"10", u"9",  u"Ab", u"ab", u"亜", u"-",  u"\t",
                                       u"\xD83D\xDE00", u"a\0b"};
  for (bool noCase : {false, true}) {
    for (const auto& x : texts) {
      for (const auto& y : texts) {
        int byCompare = noCase ? plat::CollateCompareNoCase(x, y) : plat::CollateCompare(x, y);
        std::string kx = plat::CollateSortKey(x, noCase), ky = plat::CollateSortKey(y, noCase);
        // std::string's operator< compares the keys byte by byte, and the sign is taken from that.
        int byKey = kx < ky ? -1 : (ky < kx ? 1 : 0);
        EXPECT_EQ(byKey, byCompare) << plat::CollateSortKey(x).size() << " " << noCase;
      }
    }
  }
}

TEST(Collate, AppendedKeyReusesTheBuffer) {
  std::string key = "prefix";
  plat::AppendCollateSortKey(key, u"abc");
  EXPECT_EQ(key.substr(0, 6), "prefix");
  EXPECT_EQ(key.substr(6), plat::CollateSortKey(u"abc"));
  // A long text grows the key past the first guess.
  std::u16string longText(5000, u'\x4E9C');
  EXPECT_FALSE(plat::CollateSortKey(longText).empty());
  // Adding a character to the end makes a text sort later, so the long text comes first.
  EXPECT_EQ(plat::CollateCompare(longText, longText + u"a"), -1);
}

}  // namespace
