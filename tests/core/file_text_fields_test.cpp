// Comma-style fields read a field at a time (ReadField) and a line at a time (ReadFields), against a
// plain reading of the same text one unit after another, wherever the refills of a large file cut
// it (a quote, a CR, a CR LF pair or a multi-byte character at a refill's end).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/file.h"
#include "file_test_util.h"

using filetest::Utf16Bytes;
using filetest::WriteBytes;

namespace {

// One token of the field stream: a field (status 1), a line end (2), the end (0) or a failure.
struct Token {
  std::u16string text;
  int status;
  bool operator==(const Token& o) const { return text == o.text && status == o.status; }
};

std::ostream& operator<<(std::ostream& os, const Token& t) { return os << "{" << plat::ToUtf8(t.text) << "," << t.status << "}"; }

// The comma-style reading of a whole text, one unit after another: a quote opens and closes quoting,
// a doubled quote inside quotes is one, a line break inside quotes is CR LF, an empty field before
// a line end or the end is no field, a field over 5000 units is refused (-3).
std::vector<Token> PlainReading(const std::u16string& t, char16_t sep) {
  std::vector<Token> out;
  std::u16string field;
  bool inQuotes = false;
  size_t i = 0;
  const auto add = [&](char16_t c) {
    field += c;
    return field.size() <= 5000;
  };
  while (i < t.size()) {
    const char16_t c = t[i];
    if (inQuotes) {
      bool ok = true;
      if (c == u'"' && i + 1 < t.size() && t[i + 1] == u'"') {
        ok = add(u'"');
        i += 2;
      } else if (c == u'"') {
        inQuotes = false;
        ++i;
      } else if (c == u'\r' || c == u'\n') {
        i += c == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n' ? 2 : 1;
        ok = add(u'\r') && add(u'\n');
      } else {
        ok = add(c);
        ++i;
      }
      if (!ok) {
        out.push_back({u"<null>", -3});
        return out;
      }
      continue;
    }
    if (c == u'\r' || c == u'\n') {
      if (!field.empty()) out.push_back({field, 1});
      field.clear();
      i += c == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n' ? 2 : 1;
      out.push_back({u"\r\n", 2});
      continue;
    }
    ++i;
    if (c == u'"') {
      inQuotes = true;
    } else if (c == sep) {
      out.push_back({field, 1});
      field.clear();
    } else if (!add(c)) {
      out.push_back({u"<null>", -3});
      return out;
    }
  }
  if (!field.empty()) out.push_back({field, 1});
  out.push_back({u"", 0});
  return out;
}

class TextFields : public ::testing::Test {
 protected:
  std::u16string dir = filetest::MakeTempDir();
  std::u16string path = dir + u"f.csv";

  bool Open(CMyFile& f, const std::string& bytes, int code, char16_t sep, int quoteMode) {
    WriteBytes(path, bytes);
    if (f.Open(path, 0, code) != 0) return false;
    f.SetSeparator(sep);
    f.SetQuoteMode(quoteMode);
    return true;
  }

  // Every token ReadField gives, the failure included (text "<null>").
  std::vector<Token> ByField(const std::string& bytes, int code, char16_t sep, int quoteMode, int* error = nullptr) {
    CMyFile f;
    std::vector<Token> out;
    if (!Open(f, bytes, code, sep, quoteMode)) return out;
    for (;;) {
      int status = 99;
      const char16_t* t = f.ReadField(status);
      out.push_back({t ? std::u16string(t, status == 1 ? f.FieldLength() : std::u16string_view(t).size()) : u"<null>", status});
      if (status <= 0) break;
    }
    if (error) *error = f.ErrorCode();
    return out;
  }

  // The same stream from ReadFields(most): its fields, then a line end, the end or the failure it
  // reports; a batch cut at `most` fields adds nothing.
  std::vector<Token> ByLine(const std::string& bytes, int code, char16_t sep, int quoteMode, int most, int* error = nullptr) {
    CMyFile f;
    std::vector<Token> out;
    if (!Open(f, bytes, code, sep, quoteMode)) return out;
    for (;;) {
      const int status = f.ReadFields(most);
      EXPECT_LE(f.FieldCount(), most);
      for (int k = 0; k < f.FieldCount(); ++k)
        out.push_back({std::u16string(f.FieldTexts() + f.FieldStarts()[k], f.FieldTexts() + f.FieldEnds()[k]), 1});
      if (status == 1) {
        EXPECT_EQ(f.FieldCount(), most);
        continue;
      }
      out.push_back({status == 2 ? u"\r\n" : status == 0 ? u"" : u"<null>", status});
      if (status <= 0) break;
    }
    if (error) *error = f.ErrorCode();
    return out;
  }
};

std::string Encode(const std::u16string& text, int code) {
  if (code == kMoziUtf16LE) return Utf16Bytes(text);
  if (code == kMoziUtf8) return plat::ToUtf8(text);
  std::string bytes;
  plat::ToCp932(text, bytes);
  return bytes;
}

// Text of the pieces given, chosen pseudo-randomly, long enough to take many refills.
std::u16string Scramble(const std::vector<std::u16string>& pieces, size_t units, uint32_t seed) {
  std::u16string t;
  while (t.size() < units) {
    seed = seed * 1103515245u + 12345u;
    t += pieces[(seed >> 16) % pieces.size()];
  }
  return t;
}

TEST_F(TextFields, LinesAndFieldsReadAsThePlainReadingWhereverRefillsCut) {
  // Quotes, doubled quotes, separators and every form of line break, inside and outside quotes,
  // between plain text and characters of two to four bytes.
  const std::vector<std::u16string> pieces = {u"abc", u"表計算", u",", u",", u"\"", u"\"\"", u"\r\n", u"\r", u"\n",
                                              u"\t", u"ｶﾅ", u"x", u"0123456789", u"=1+2", u"😀", u"\"a,b\""};
  for (int code : {kMoziUtf16LE, kMoziUtf8, kMoziAnsi}) {
    std::u16string text = Scramble(pieces, 150000, 99u + uint32_t(code));
    if (code == kMoziAnsi)
      for (auto& ch : text)
        if (ch >= 0xD800 && ch <= 0xDFFF) ch = u'表';
    const std::string bytes = Encode(text, code);
    for (char16_t sep : {u',', u'\t'}) {
      SCOPED_TRACE(testing::Message() << "code " << code << " separator " << int(sep));
      const std::vector<Token> want = PlainReading(text, sep);
      ASSERT_GT(want.size(), 10000u);
      // A tab separator reads comma-style with quote modes 1 and 3 only.
      const int mode = sep == u'\t' ? kQuoteAlways : kQuoteOnBreakOrQuote;
      const auto fields = ByField(bytes, code, sep, mode);
      ASSERT_EQ(fields.size(), want.size());
      for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(fields[i], want[i]) << i;
      for (int most : {1, 3, 1000}) {
        SCOPED_TRACE(most);
        const auto lines = ByLine(bytes, code, sep, mode, most);
        ASSERT_EQ(lines.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(lines[i], want[i]) << i;
      }
    }
  }
}

// Small texts where a field meets its limit, a line ends the data in various ways, and tab-separated
// lines whose quoted fields are told by looking ahead: the line reader gives what the field reader
// gives, with the same failure code.
TEST_F(TextFields, LineReaderAgreesAtLimitsEndsAndWithTabSeparatedQuoting) {
  const std::u16string limit(5000, u'a');
  struct Case {
    const char* what;
    std::u16string text;
    char16_t sep;
    int mode;
  } cases[] = {
      {"field of the most units", limit + u",b\r\n", u',', 3},
      {"field one unit over", limit + u"a,b", u',', 3},
      {"quoted break over the limit", u"x,\"" + std::u16string(4999, u'a') + u"\n\",y", u',', 3},
      {"doubled quote over the limit", u"\"" + limit + u"\"\"\"", u',', 3},
      {"empty and quoted empty fields at line ends", u",\r\n\"\"\r\na,\"\"\n,,", u',', 3},
      {"open quote at the end", u"a,\"b\r\nc", u',', 3},
      {"lone CR at the end", u"a,b\r", u',', 3},
      {"quoted TSV field across lines", u"h\t\"a\r\nb\"\tz\r\n\"q\"\tr", u'\t', 2},
      {"TSV stray quote", u"\"a\nb\"c\td\r\n", u'\t', 0},
      {"quote as the separator", u"a\"b\"c\r\nd", u'"', 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = Utf16Bytes(c.text);
    int fieldError = 0, lineError = 0;
    const auto fields = ByField(bytes, kMoziUtf16LE, c.sep, c.mode, &fieldError);
    for (int most : {1, 2, 1000}) {
      EXPECT_EQ(ByLine(bytes, kMoziUtf16LE, c.sep, c.mode, most, &lineError), fields) << most;
      EXPECT_EQ(lineError, fieldError);
    }
    if (c.sep == u',') { EXPECT_EQ(fields, PlainReading(c.text, c.sep)); }
  }
}

// Damaged UTF-8 and Shift-JIS bytes are decoded alike for both readers (the decoder is shared),
// wherever the refills cut them.
TEST_F(TextFields, DamagedBytesReadAlikeByFieldAndByLine) {
  std::string noise;
  uint32_t seed = 777;
  for (int i = 0; i < 300000; ++i) {
    seed = seed * 1103515245u + 12345u;
    const uint8_t b = uint8_t(seed >> 16);
    noise += i % 41 == 40 ? ',' : i % 97 == 96 ? '\n' : char(b);
  }
  for (int code : {kMoziUtf8, kMoziAnsi}) {
    SCOPED_TRACE(code);
    const auto fields = ByField(noise, code, u',', 3);
    ASSERT_GT(fields.size(), 1000u);
    EXPECT_EQ(ByLine(noise, code, u',', 3, 1000), fields);
  }
}

}  // namespace
