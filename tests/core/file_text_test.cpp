#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/file.h"
#include "file_test_util.h"
#include "platform/base/prompt.h"

using filetest::ReadBytes;
using filetest::Utf16Bytes;
using filetest::WriteBytes;

namespace {

struct Field {
  std::u16string text;
  int status;
  bool operator==(const Field& o) const { return text == o.text && status == o.status; }
};

std::ostream& operator<<(std::ostream& os, const Field& f) {
  return os << "{" << plat::ToUtf8(f.text) << "," << f.status << "}";
}

class TextFile : public ::testing::Test {
 protected:
  std::u16string dir = filetest::MakeTempDir();
  std::u16string path = dir + u"t.csv";

  // Every field of a file until status 0 or a failure (that last one included).
  std::vector<Field> ReadAll(const std::string& bytes, int code, char16_t sep, int quoteMode,
                             CMyFile* keep = nullptr) {
    WriteBytes(path, bytes);
    CMyFile own;
    CMyFile& f = keep ? *keep : own;
    EXPECT_EQ(f.Open(path, 0, code), 0);
    f.SetSeparator(sep);
    f.SetQuoteMode(quoteMode);
    std::vector<Field> out;
    for (int guard = 0; guard < 100000; ++guard) {
      int status = 99;
      const char16_t* t = f.ReadField(status);
      out.push_back({t ? std::u16string(t) : u"<null>", status});
      if (status <= 0) break;
    }
    return out;
  }
};

const Field kEol{u"\r\n", 2};
const Field kEnd{u"", 0};

TEST_F(TextFile, DetectsCodes) {
  struct Case {
    const char* what;
    std::string bytes;
    bool guess;
    int code, guessed;
  } cases[] = {
      {"UTF-8 mark", "\xEF\xBB\xBF" "abc", true, 2, 0},
      {"UTF-16LE mark", "\xFF\xFE" "a\0", true, 0, 0},
      {"UTF-16BE mark", "\xFE\xFF\0a", true, 1, 0},
      {"UTF-16LE without mark", std::string("A\0B\0", 4), true, 0, 1},
      {"UTF-8 of three bytes", "ab\xE3\x81\x82", true, 2, 1},
      {"Shift-JIS", "ab\x82\xA0", true, 10, 1},
      {"half-width kana", "\xB1\xB2", true, 10, 1},
      {"ASCII only", "hello", true, 10, 1},
      {"ASCII only, no guess asked", "hello", false, -1, 0},
      {"one byte", "h", true, -1, 0},
      {"empty", "", true, -1, 0},
      {"FF alone decides UTF-16", "a\xFF" "b", true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(path, c.bytes);
    CMyFile f;
    ASSERT_EQ(f.Open(path, 0), 0);
    int guessed = 7;
    EXPECT_EQ(f.DetectCharCode(c.guess ? &guessed : nullptr), c.code);
    if (c.guess) { EXPECT_EQ(guessed, c.guessed); }
  }
}

TEST_F(TextFile, MarkIsSkippedAndSevenBitFilesFollowTheMacroToolsCode) {
  WriteBytes(path, "\xEF\xBB\xBF" "abc\r\n");
  CMyFile f;
  ASSERT_EQ(f.Open(path, 0), 0);
  f.SetCharCode(f.DetectCharCode());
  int status;
  EXPECT_EQ(std::u16string(f.ReadField(status)), u"abc");
  f.Close();

  WriteBytes(path, "plain");
  CMyFile macro(FileFlavor::KavMacro);
  int guessed;
  ASSERT_EQ(macro.Open(path, 0, 2), 0);
  EXPECT_EQ(macro.DetectCharCode(&guessed), 2);
  EXPECT_FALSE(macro.BomDetected());
  macro.Close();
  ASSERT_EQ(macro.Open(path, 0, 10), 0);
  EXPECT_EQ(macro.DetectCharCode(&guessed), 10);
}

TEST_F(TextFile, TsvFields) {
  struct Case {
    const char* what;
    std::u16string text;
    std::vector<Field> want;
  } cases[] = {
      {"quoted line break", u"\"a\r\nb\"\tc", {{u"a\r\nb", 1}, {u"c", 1}, kEnd}},
      {"quotes without break stay", u"\"abc\"\r\n", {{u"\"abc\"", 1}, kEol, kEnd}},
      {"doubled quote in quoted field", u"\"x\"\"\ny\"\r\nz", {{u"x\"\r\ny", 1}, kEol, {u"z", 1}, kEnd}},
      {"stray quote: not quoted", u"\"a\nb\"c\td", {{u"\"a", 1}, kEol, {u"b\"c", 1}, {u"d", 1}, kEnd}},
      {"TAB before closing", u"\"a\nb\tc\"", {{u"\"a", 1}, kEol, {u"b", 1}, {u"c\"", 1}, kEnd}},
      {"quoted field at the end of the data", u"\"a\rb\"", {{u"a\r\nb", 1}, kEnd}},
      {"empty fields", u"\t\tx\r\n", {{u"", 1}, {u"", 1}, {u"x", 1}, kEol, kEnd}},
      {"CR only and LF only", u"a\rb\nc", {{u"a", 1}, kEol, {u"b", 1}, kEol, {u"c", 1}, kEnd}},
      {"empty line", u"a\r\n\r\nb", {{u"a", 1}, kEol, kEol, {u"b", 1}, kEnd}},
      {"separator before the end", u"a\t", {{u"a", 1}, kEnd}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadAll(Utf16Bytes(c.text), 0, u'\t', 0), c.want);
  }
}

TEST_F(TextFile, CsvFields) {
  struct Case {
    const char* what;
    std::u16string text;
    std::vector<Field> want;
  } cases[] = {
      {"x,y then an empty line", u"x,y\r\n\r\n", {{u"x", 1}, {u"y", 1}, kEol, kEol, kEnd}},
      {"doubled quote", u"\"a\"\"b\",c", {{u"a\"b", 1}, {u"c", 1}, kEnd}},
      {"quoted then more", u"\"ab\"cd,e", {{u"abcd", 1}, {u"e", 1}, kEnd}},
      {"separator and break inside quotes", u"\"a,b\rc\"\n", {{u"a,b\r\nc", 1}, kEol, kEnd}},
      {"empty fields", u",,x", {{u"", 1}, {u"", 1}, {u"x", 1}, kEnd}},
      {"last line without end", u"a,b\r\nc", {{u"a", 1}, {u"b", 1}, kEol, {u"c", 1}, kEnd}},
      {"quote opened mid-field", u"a\"b,c\"d", {{u"ab,cd", 1}, kEnd}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadAll(Utf16Bytes(c.text), 0, u',', 0), c.want);
  }
  // TAB with quote modes 1 and 3 also reads CSV-style.
  EXPECT_EQ(ReadAll(Utf16Bytes(u"\"ab\"cd\tx"), 0, u'\t', 1), (std::vector<Field>{{u"abcd", 1}, {u"x", 1}, kEnd}));
}

TEST_F(TextFile, FieldLimitAndFailures) {
  std::u16string ok(5000, u'a'), over(5001, u'a');
  CMyFile f;
  EXPECT_EQ(ReadAll(Utf16Bytes(ok), 0, u'\t', 0), (std::vector<Field>{{ok, 1}, kEnd}));
  auto got = ReadAll(Utf16Bytes(over + u"\tb"), 0, u',', 0, &f);
  EXPECT_EQ(got.back(), (Field{u"<null>", -3}));
  EXPECT_EQ(f.ErrorCode(), -72);
  f.Close();
  // A line break counts two.
  got = ReadAll(Utf16Bytes(u"\"" + std::u16string(4999, u'a') + u"\n\""), 0, u',', 0);
  EXPECT_EQ(got.back().status, -3);

  CMyFile closed;
  int status = 9;
  EXPECT_EQ(closed.ReadField(status), nullptr);
  EXPECT_EQ(status, 0);
}

TEST_F(TextFile, QuotedTsvFieldAcrossManyChunks) {
  // The look ahead spans several refills; the chunks cut a CR LF pair and a surrogate pair.
  std::u16string body;
  for (int i = 0; i < 450; ++i) body += u"x😀\r\n";
  std::u16string text = u"head\t\"" + body + u"\"\tz\r\n";
  for (int code : {0, 2, 10}) {
    SCOPED_TRACE(code);
    std::string bytes;
    if (code == 0) bytes = Utf16Bytes(text);
    if (code == 2) bytes = plat::ToUtf8(text);
    if (code == 10) {
      std::u16string sj = text;
      for (auto& ch : sj)
        if (ch >= 0xD800) ch = u'表';
      plat::ToCp932(sj, bytes);
      body.clear();
      for (int i = 0; i < 450; ++i) body += u"x表表\r\n";
    }
    auto got = ReadAll(bytes, code, u'\t', 2);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[1], (Field{body, 1}));
    EXPECT_EQ(got[2], (Field{u"z", 1}));
  }
}

// A large file is read in many refills: wherever a refill ends (inside a multi-byte character, a
// surrogate pair, a CR LF pair, a quoted field or a run of plain text) every field comes out whole.
TEST_F(TextFile, LargeFileFieldsAcrossRefills) {
  const char16_t* const kCells[] = {u"plain", u"表計算", u"a,b", u"say \"hi\"", u"two\r\nlines", u"ｶﾅ", u"😀x", u"9"};
  struct Case {
    int code;
    char16_t sep;
  };
  for (const Case& k : {Case{0, u','}, Case{2, u','}, Case{10, u','}, Case{2, u'\t'}}) {
    SCOPED_TRACE(k.code);
    SCOPED_TRACE(int(k.sep));
    std::u16string text;
    std::vector<Field> want;
    for (int r = 0; r < 6000; ++r) {
      for (int c = 0; c < 4; ++c) {
        std::u16string cell = kCells[(r * 3 + c * 5) % 8] + std::u16string(size_t(r % 7), u'z');
        if (k.code == 10)
          for (auto& ch : cell)
            if (ch >= 0xD800 && ch <= 0xDFFF) ch = u'表';
        if (c > 0) text += k.sep;
        // A tab-separated file quotes only the fields that hold a line break.
        const bool quote = k.sep != u'\t' || cell.find(u'\n') != std::u16string::npos;
        if (!quote) {
          text += cell;
        } else {
          text += u'"';
          for (char16_t ch : cell) text += ch == u'"' ? std::u16string(u"\"\"") : std::u16string(1, ch);
          text += u'"';
        }
        want.push_back({cell, 1});
      }
      text += u"\r\n";
      want.push_back(kEol);
    }
    want.push_back(kEnd);
    std::string bytes;
    if (k.code == 0) bytes = Utf16Bytes(text);
    if (k.code == 2) bytes = plat::ToUtf8(text);
    if (k.code == 10) { ASSERT_TRUE(plat::ToCp932(text, bytes)); }
    ASSERT_GT(bytes.size(), 200000u);
    const auto got = ReadAll(bytes, k.code, k.sep, k.sep == u'\t' ? 2 : 3);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], want[i]) << i;
  }
}

// The decoders take plain characters and well-formed sequences by a fast path and hand
// everything else to the general path; both must read every byte sequence alike, wherever in a
// refill it stands. Each file is read once with the fast paths and once without.
TEST_F(TextFile, FastDecodingReadsEveryByteAsTheGeneralPath) {
  const std::vector<std::string> utf8Cases = {
      "\xC0\xAF", "\xC1\xBF", "\xE0\x80\x80", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xED\xBF\xBF", "\xEF\xBF\xBF",
      "\xF0\x8F\xBF\xBF", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80",
      "\xF8\x88\x80\x80\x80", "\xFC\x84\x80\x80\x80\x80", "\xFE", "\xFF", std::string(1, '\0'), "\xE3\x81",
      "\xE3\x41\x81", "\xE3\x80\x00", "\xC3", "\x80\x80", "\xBF", "\xEF\xBB\xBF", "\r", "\r\n", "\n\r",
      "\xC3\xA9", "\xE3\x81\x82\xE3", "\x7F\x01", "\xF0\x9F\x98"};
  std::vector<std::string> sjisCases = {
      "\x82", "\x82\x7F", "\x82\x00", "\x82\t", "\x82\r", "\x80", "\xA0", "\xFD", "\xFE\xFF", "\x85\x40",
      "\xEF\x40", "\xF0\x40", "\xF9\xFC", "\x01", "\x1F", "\x7F", "\x82\xA0", "\xB1\xDF", "\x81\x5F", "\x87\x40",
      "\xED\x40", "\xFA\x40", "\xFC\x4B", "\x81\x81\x81", "\x85\x82\xA0", "\xEF\x82\xA0\x85", "\xE0\x3F", std::string(1, '\0'), "\r", "\n\r"};
  // Every lead byte with every byte after it, in the middle of a line.
  for (int lead = 0x80; lead < 0x100; ++lead) {
    std::string all;
    for (int trail = 0; trail < 0x100; ++trail) {
      all += char(lead);
      all += char(trail);
      all += "\t";
    }
    sjisCases.push_back(all);
  }
  // Pseudo-random bytes, a field separator now and then so that no field outgrows its limit.
  std::string noise;
  uint32_t seed = 12345;
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 1103515245u + 12345u;
    noise += i % 37 == 36 ? '\t' : char(seed >> 16);
  }
  struct Case {
    int code;
    const std::vector<std::string>* cases;
    std::string plain;
  };
  for (const Case& k : {Case{2, &utf8Cases, "表計算 ﾃﾞｰﾀ abc,"}, Case{10, &sjisCases, "\x95\x5C\x8C\x76 \xC3\xDE abc,"}}) {
    SCOPED_TRACE(k.code);
    // Every case with plain text of changing length before it, so that it meets the end of a
    // refill at every offset over the file.
    std::string bytes;
    for (int round = 0; bytes.size() < 600000; ++round) {
      for (size_t c = 0; c < k.cases->size(); ++c) {
        for (int n = 0; n < (round * 7 + int(c) * 3) % 23; ++n) bytes += k.plain[size_t(n) % k.plain.size()];
        bytes += (*k.cases)[c];
        bytes += round % 3 == 0 ? "\r\n" : "\t";
      }
    }
    bytes += noise;
    // And the file ending inside a sequence: what comes before the end is read alike whatever
    // its length, so those endings follow a short stretch of the file rather than all of it.
    for (int cut : {0, 1, 2, 3}) {
      const std::string body = cut == 0 ? bytes : bytes.substr(0, 50000);
      const std::string file = body + (*k.cases)[size_t(cut)].substr(0, 1);
      CMyFile::SetFastDecodingForTests(false);
      const auto general = ReadAll(file, k.code, u'\t', 0);
      CMyFile::SetFastDecodingForTests(true);
      const auto fast = ReadAll(file, k.code, u'\t', 0);
      ASSERT_GT(general.size(), cut == 0 ? 10000u : 1000u);
      ASSERT_EQ(fast.size(), general.size());
      for (size_t i = 0; i < fast.size(); ++i) ASSERT_EQ(fast[i], general[i]) << i;
    }
  }
}

TEST_F(TextFile, RoundTripsEveryCodeAndLineEnd) {
  const std::vector<std::vector<std::u16string>> rows = {
      {u"ｱｲｳ", u"～＼", u"表\\~"}, {u"", u"a,b", u"say \"hi\""}, {u"x\r\ny", u"last"}};
  for (int code : {0, 2, 10})
    for (int ret : {0, 1, 2})
      for (bool bom : {false, true}) {
        SCOPED_TRACE(testing::Message() << code << " " << ret << " " << bom);
        CMyFile w;
        ASSERT_EQ(w.Open(path, 1, code), 0);
        w.SetSeparator(u',');
        w.SetQuoteMode(3);
        w.SetRetKind(ret);
        if (bom) w.WriteBom();
        for (auto& row : rows) {
          for (auto& cell : row) w.WriteField(cell);
          w.WriteNewLine();
        }
        ASSERT_EQ(w.Close(), 0);

        CMyFile r;
        ASSERT_EQ(r.Open(path, 0), 0);
        int guessed = 0, detected = r.DetectCharCode(&guessed);
        EXPECT_EQ(detected, code);
        r.SetCharCode(detected);
        r.SetSeparator(u',');
        r.SetQuoteMode(3);
        std::vector<std::vector<std::u16string>> got(1);
        int status;
        for (const char16_t* t; (t = r.ReadField(status)) && status > 0;) {
          if (status == 2)
            got.emplace_back();
          else
            got.back().push_back(t);
        }
        got.pop_back();
        EXPECT_EQ(got, rows);
      }
}

TEST_F(TextFile, ShiftJisBytesAreThoseOfCodePage932) {
  CMyFile w;
  ASSERT_EQ(w.Open(path, 1, 10), 0);
  w.WriteField(u"ｱ～＼");
  w.WriteField(u"a");
  w.WriteNewLine();
  w.Close();
  EXPECT_EQ(ReadBytes(path), "\xB1\x81\x60\x81\x5F\ta\r\n");
  // Control bytes become "?" in the ANSI code, a lead byte cut off at the end does not crash.
  EXPECT_EQ(ReadAll("a\x01" "b\x82", 10, u'\t', 0), (std::vector<Field>{{u"a?b\xFFFD", 1}, kEnd}));
  // UTF-8: bytes that are not leads become spaces.
  EXPECT_EQ(ReadAll("a\x80" "b", 2, u'\t', 0), (std::vector<Field>{{u"a b", 1}, kEnd}));
  // UTF-16: a zero unit ends the data; an odd last byte does not crash.
  EXPECT_EQ(ReadAll(std::string("a\0\0\0b\0", 6), 0, u'\t', 0), (std::vector<Field>{{u"a", 1}, kEnd}));
  EXPECT_EQ(ReadAll(std::string("a\0b", 3), 0, u'\t', 0).size(), 2u);
}

TEST_F(TextFile, WritingFieldsQuotesAndLineEnds) {
  struct Case {
    const char* what;
    int code, quoteMode, ret;
    char16_t sep;
    std::vector<std::u16string> fields;
    std::string want;
  } cases[] = {
      {"break quoted in mode 2", 2, 2, 0, u'\t', {u"a\rb", u"c"}, "\"a\r\nb\"\tc\r\n"},
      {"quote unquoted with TAB in mode 2", 2, 2, 0, u'\t', {u"a\"b"}, "a\"b\r\n"},
      {"quote doubled with comma in mode 2", 2, 2, 0, u',', {u"a\"b"}, "\"a\"\"b\"\r\n"},
      {"quote quoted with TAB in mode 3", 2, 3, 0, u'\t', {u"a\"b"}, "\"a\"\"b\"\r\n"},
      {"separator quoted", 2, 3, 0, u',', {u"a,b", u"c"}, "\"a,b\",c\r\n"},
      {"lone LF does not quote", 2, 3, 0, u',', {u"a\nb"}, "a\nb\r\n"},
      {"CR LF kept as one", 2, 1, 0, u',', {u"a\r\nb"}, "\"a\r\nb\"\r\n"},
      {"never quotes", 2, 0, 0, u',', {u"a,\"b"}, "a,\"b\r\n"},
      {"always quotes", 2, 1, 1, u',', {u"", u"x"}, "\"\",\"x\"\r"},
      {"formula cut at its TAB", 2, 0, 2, u',', {u"=C:SUM\t12", u"n"}, "=C:SUM,n\n"},
      {"UTF-16 separator and end", 0, 0, 2, u',', {u"a", u"b"}, std::string("a\0,\0b\0\n\0", 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMyFile w;
    ASSERT_EQ(w.Open(path, 1, c.code), 0);
    w.SetQuoteMode(c.quoteMode);
    w.SetSeparator(c.sep);
    w.SetRetKind(c.ret);
    for (auto& f : c.fields) w.WriteField(f);
    w.WriteNewLine();
    ASSERT_EQ(w.Close(), 0);
    EXPECT_EQ(ReadBytes(path), c.want);
  }
}

TEST_F(TextFile, SettingsAndPlainText) {
  CMyFile f;
  f.SetCharCode(1);
  EXPECT_EQ(f.GetCharCode(), 10);
  f.SetCharCode(2);
  f.SetQuoteMode(4);
  EXPECT_EQ(f.GetQuoteMode(), 0);
  ASSERT_EQ(f.Open(path, 1, 2), 0);
  EXPECT_EQ(f.WriteBom(), 3u);
  EXPECT_EQ(f.WriteText(u"<x>表</x>"), 10u);
  f.Close();
  EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBF<x>\xE8\xA1\xA8</x>");
  EXPECT_EQ(f.WriteText(u"a"), 0u);  // closed
  EXPECT_EQ(f.ErrorCode(), -15);
  EXPECT_EQ(f.WriteField(u"a"), 0u);
  EXPECT_EQ(f.ErrorCode(), -16);
}

// Every piece of a file until the empty one (or a null, recorded as "<null>").
std::vector<std::u16string> Pieces(CMyFile& f) {
  std::vector<std::u16string> pieces;
  for (int guard = 0; guard < 1000; ++guard) {
    const char16_t* t = f.ReadTextChunk();
    if (!t) {
      pieces.push_back(u"<null>");
      break;
    }
    if (!*t) break;
    pieces.emplace_back(t);
  }
  return pieces;
}

// Pieces of about 1000 bytes: whatever stands across a piece's end (a CR LF pair, a surrogate
// pair, a character of several bytes, a double quote), every alignment of it is tried.
TEST_F(TextFile, TextChunksNeverSplitWhatBelongsTogether) {
  // unit: bytes of the padding character, so that the first special lands on the first piece's
  // end at every offset of a few units around it.
  struct Code {
    int code;
    int unit;
    std::string (*encode)(std::u16string_view);
  } codes[] = {
      {kMoziUtf16LE, 2, [](std::u16string_view t) { return Utf16Bytes(t); }},
      {kMoziUtf8, 1, [](std::u16string_view t) { return plat::ToUtf8(t); }},
      {kMoziAnsi, 1, [](std::u16string_view t) {
         std::string out;
         EXPECT_TRUE(plat::ToCp932(t, out));
         return out;
       }},
  };
  for (const Code& c : codes) {
    for (std::u16string special : {u"\r\n", u"\U0001F600", u"表", u"\"x", u"\"\""}) {
      if (c.code == kMoziAnsi && special == u"\U0001F600") special = u"ｱ表";
      const int end = 1000 / c.unit;
      for (int pad = end - 8; pad <= end + 1; ++pad) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " padding " << pad << " special "
                                        << plat::ToUtf8(special));
        std::u16string text(size_t(pad), u'a');
        text += special + std::u16string(1500, u'b') + special + u"z";
        WriteBytes(path, c.encode(text));
        CMyFile f(FileFlavor::KavMacro);
        ASSERT_EQ(f.Open(path, 0, c.code), 0);
        const std::vector<std::u16string> pieces = Pieces(f);
        std::u16string joined;
        for (size_t i = 0; i < pieces.size(); ++i) {
          joined += pieces[i];
          EXPECT_LE(pieces[i].size(), 1006u);
          if (i + 1 == pieces.size()) continue;
          // A quote at a piece's end was one of a pair: the piece held back the second.
          const char16_t last = pieces[i].back();
          EXPECT_FALSE(last == u'\r' || (last >= 0xD800 && last <= 0xDBFF)) << i;
          if (last == u'"') { EXPECT_EQ(pieces[i + 1][0], u'"') << i; }
        }
        ASSERT_EQ(joined, text);
        if (HasFailure()) return;
      }
    }
  }
}

// Bytes that are no character are replaced, never dropped; a cut-off end is read as far as it
// goes; a file that cannot be read gives null and code -50.
TEST_F(TextFile, TextChunksOfDamagedFiles) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string bytes;
    int code;
    std::u16string text;
  } cases[] = {
      {"UTF-8 bytes that start no character", "a\xFF" "b\x80" "c\x00" "d\xC1" "e"s, kMoziUtf8, u"a b c d e"},
      {"UTF-8 cut inside a character", "ab\xE8\xA1", kMoziUtf8, u"ab\uFFFD\uFFFD"},
      {"Shift-JIS control characters", "a\x01" "b\tc\x7F" "d\x00" "e\r\n"s, kMoziAnsi, u"a?b\tc\x7F" u"d?e\r\n"},
      {"Shift-JIS cut after a lead byte", "ab\x95", kMoziAnsi, u"ab\uFFFD"},
      {"UTF-16 with an odd byte at the end", Utf16Bytes(u"ab") + "c", kMoziUtf16LE, u"ab\uFFFD"},
      {"UTF-16 with a high surrogate at the end", Utf16Bytes(u"ab\xD83D"), kMoziUtf16LE, u"ab\xD83D"},
      {"UTF-16 ends at a zero unit", Utf16Bytes(u"ab") + std::string(2, '\0') + Utf16Bytes(u"cd"), kMoziUtf16LE, u"ab"},
      {"a lone quote", "\"", kMoziUtf8, u"\""},
      {"empty", "", kMoziUtf8, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(path, c.bytes);
    CMyFile f;
    ASSERT_EQ(f.Open(path, 0, c.code), 0);
    std::u16string joined;
    for (const std::u16string& piece : Pieces(f)) joined += piece;
    EXPECT_EQ(joined, c.text);
    EXPECT_EQ(f.ErrorCode(), 0);
    // After the end it stays at the end.
    ASSERT_NE(f.ReadTextChunk(), nullptr);
    EXPECT_EQ(std::u16string(f.ReadTextChunk()), u"");
  }

  CMyFile closed;
  EXPECT_EQ(closed.ReadTextChunk(), nullptr);
  EXPECT_EQ(closed.ErrorCode(), -50);
  // The process's memory file answers a read at its start with an error.
  CMyFile unreadable;
  ASSERT_EQ(unreadable.Open(u"/proc/self/mem", 0, kMoziUtf8), 0);
  EXPECT_EQ(unreadable.ReadTextChunk(), nullptr);
  EXPECT_EQ(unreadable.ErrorCode(), -50);
}

TEST_F(TextFile, LineReaderOfTheOptionsFile) {
  WriteBytes(path, Utf16Bytes(u"a\tb\r\n\r\nc\nd\te\tf\rlast"));
  CMyFile f;
  ASSERT_EQ(f.Open(path, 0, 10), 0);  // always UTF-16LE whatever the code says
  EXPECT_EQ(f.ReadLine(1), 2);
  EXPECT_EQ(std::u16string(f.GetLineField(0)), u"a");
  EXPECT_EQ(std::u16string(f.GetLineField(1)), u"b");
  EXPECT_EQ(std::u16string(f.GetLineField(2)), u"");
  EXPECT_EQ(f.ReadLine(1), 1);
  EXPECT_EQ(std::u16string(f.GetLineField(0)), u"");
  EXPECT_EQ(f.ReadLine(0), 1);
  EXPECT_EQ(std::u16string(f.GetLineField(0)), u"cd\te\tf");
  EXPECT_EQ(f.ReadLine(1), 1);
  EXPECT_EQ(std::u16string(f.GetLineField(0)), u"last");
  EXPECT_EQ(f.ReadLine(1), 0);
  EXPECT_EQ(std::u16string(f.GetLineField(0)), u"");

  f.Close();
  // The macro tool's build reads its lines in the file's code.
  WriteBytes(path, "k\tv\xE8\xA1\xA8\r\n");
  CMyFile m(FileFlavor::KavMacro);
  ASSERT_EQ(m.Open(path, 0, 2), 0);
  EXPECT_EQ(m.ReadLine(1), 2);
  EXPECT_EQ(std::u16string(m.GetLineField(1)), u"v表");
}

}  // namespace
