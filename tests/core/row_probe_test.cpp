// The byte forms a find looks for in a stored row, checked against a plain search of the bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/row_probe.h"
#include "file_test_util.h"

namespace {

bool Contains(const std::string& hay, const std::string& needle) {
  return !needle.empty() && std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

TEST(RowTextProbe, FindsEitherFormAnywhereInTheBytes) {
  const std::vector<std::u16string> texts = {u"a",      u"ab",     u"aab",     u"表",   u"照合済み在庫", u"\n",
                                             u"No.1",   u"~",      u"\x13",    u"ｶﾌﾞ",  u"\U0001F600",  u"a表",
                                             u"0000",   u"\x0100", u"\x08\x08"};
  std::vector<std::string> rows = {"", "a", "aa", "aaab", "xab", "ab", "No.12", "~", "\x13"};
  for (const std::u16string& t : texts) {
    const std::string w = filetest::Utf16Bytes(t);
    rows.push_back(w);                    // the whole row
    rows.push_back("x" + w);              // at the end, odd offset
    rows.push_back(w + "yz");             // at the start
    rows.push_back(w.substr(0, w.size() - 1));  // all but the last byte
    rows.push_back(w.substr(1));          // all but the first byte
    rows.push_back("\x08" + w.substr(0, w.size() / 2) + "\x08" + w);  // a false start first
  }
  for (const std::u16string& t : texts) {
    const RowTextProbe probe(t);
    const std::string w = filetest::Utf16Bytes(t);
    bool narrowable = true;
    std::string narrow;
    for (char16_t u : t) {
      narrowable = narrowable && u >= 20 && u <= 125;
      narrow += char(u);
    }
    for (const std::string& row : rows) {
      const bool expected = Contains(row, w) || (narrowable && Contains(row, narrow));
      EXPECT_EQ(probe.FoundIn(reinterpret_cast<const uint8_t*>(row.data()), row.size()), expected)
          << "text of " << t.size() << " units in a row of " << row.size() << " bytes";
    }
  }
  EXPECT_TRUE(RowTextProbe(u"").Empty());
  EXPECT_FALSE(RowTextProbe(u"").FoundIn(reinterpret_cast<const uint8_t*>("abc"), 3));
}

}  // namespace
