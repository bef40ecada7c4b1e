/*
 * Writes separated text to the clipboard and reads clipboard text back as fields, through
 * CMyClipBD. The fixture swaps an in-memory clipboard in through plat::SetClipboard and puts the
 * previous one back on destruction, so each test controls what the clipboard holds and can make it
 * fail. Writing runs SetQuoteMode or SetSeparator, then BeginText, AddField and EndLine, then
 * SetToClipboard. Reading runs LoadFromClipboard, then NextField, followed by IsLineEnd and IsEnd.
 * The setters' first argument picks a slot: write tests use 1, read tests 0, and -1 sets both.
 */
#include "core/clipbd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/clipboard.h"

namespace {

class ClipBD : public testing::Test {
 protected:
  ClipBD() { m_previous = plat::SetClipboard(&clip); }
  ~ClipBD() override { plat::SetClipboard(m_previous); }

  // A failed read is recorded as a test failure, not an abort, and whatever text was read is
  // returned.
  std::u16string Clip() {
    std::u16string t;
    EXPECT_EQ(clip.GetText(t), 0);
    return t;
  }
  // Reads every field of the loaded text, writing "|" for a line end.
  std::vector<std::u16string> ReadAll(CMyClipBD& c) {
    // The guard of 100 fields stops a reader that never reports the end from hanging the test.
    // IsLineEnd answers true only once per line end, so it is asked exactly once after each field.
    std::vector<std::u16string> out;
    for (int guard = 0; guard < 100; ++guard) {
      out.emplace_back(c.NextField());
      if (c.IsLineEnd()) out.emplace_back(u"|");
      if (c.IsEnd()) break;
    }
    return out;
  }

  plat::MemoryClipboard clip;
  CMyClipBD c;

 private:
  plat::Clipboard* m_previous;
};

struct WriteCase {
  int mode;
  std::u16string field;
  std::u16string written;
};

// Mode 2 quotes only a field holding CR, writing CR LF inside the quotes; a quote alone stays
// unquoted. Mode 3 also quotes a field holding a quote and doubles the quote. Mode 1 always
// quotes, and mode 0 never quotes but still writes CR as CR LF. MeasureField must give the same
// length AddField then writes.
TEST_F(ClipBD, WritesFieldsQuotedByMode) {
  const WriteCase cases[] = {
      {2, u"a\rb", u"\"a\r\nb\""},         // a line break: quoted, CR LF inside
      {2, u"a\r\nb", u"\"a\r\nb\""},
      {2, u"a\nb", u"a\nb"},               // a lone LF is no line break here
      {2, u"say \"hi\"", u"say \"hi\""},   // a quote alone: not quoted
      {3, u"say \"hi\"", u"\"say \"\"hi\"\"\""},
      {3, u"a,b", u"a,b"},                 // the separator is TAB
      {3, u"a b", u"a b"},
      {1, u"x", u"\"x\""},
      {0, u"a\rb", u"a\r\nb"},
      {2, u"cell\tresult", u"cell"},       // only up to the first TAB
  };
  for (const auto& wc : cases) {
    // The case number is the element's offset in the array.
    SCOPED_TRACE(testing::Message() << "case " << (&wc - cases));
    CMyClipBD w;
    w.SetQuoteMode(1, wc.mode);
    ASSERT_EQ(w.BeginText(10), 0);
    EXPECT_EQ(w.MeasureField(wc.field.c_str()), static_cast<int>(wc.written.size()));
    EXPECT_EQ(w.AddField(wc.field.c_str()), static_cast<int>(wc.written.size()));
    EXPECT_EQ(std::u16string(w.GetBuiltText()), wc.written);
  }
}

// EndLine writes its text as the line's last field, then CR LF; null ends the line with no field.
// The counts returned leave out separators and line ends. A successful hand-over releases the
// buffer, so a second SetToClipboard returns -1.
TEST_F(ClipBD, BuildsLinesAndHandsThemOver) {
  EXPECT_EQ(c.EndLine(u"x"), -1);  // nothing begun
  EXPECT_EQ(c.SetToClipboard(), -1);
  c.SetSeparator(1, u",");
  ASSERT_EQ(c.BeginText(0), 0);
  EXPECT_EQ(c.AddField(u"a"), 1);
  EXPECT_EQ(c.AddField(u""), 0);
  EXPECT_EQ(c.EndLine(u"c"), 1);
  EXPECT_EQ(c.EndLine(u""), 0);
  EXPECT_EQ(c.AddField(u"d"), 1);
  EXPECT_EQ(c.EndLine(nullptr), 0);
  EXPECT_EQ(c.SetToClipboard(), 0);
  EXPECT_EQ(Clip(), u"a,,c\r\n\r\nd\r\n");
  EXPECT_EQ(c.SetToClipboard(), -1);  // the buffer went with it
}

// A refused hand-over returns -2 and keeps the built text, so the same text can be handed over
// again. SetText puts a text on the clipboard directly and rejects null.
TEST_F(ClipBD, RefusedClipboardKeepsTheText) {
  ASSERT_EQ(c.BeginText(0), 0);
  c.AddField(u"keep");
  clip.SetFailure(true);
  EXPECT_EQ(c.SetToClipboard(), -2);
  EXPECT_EQ(std::u16string(c.GetBuiltText()), u"keep");
  clip.SetFailure(false);
  EXPECT_EQ(c.SetToClipboard(), 0);
  EXPECT_EQ(Clip(), u"keep");
  EXPECT_EQ(c.SetText(nullptr), -1);
  EXPECT_EQ(c.SetText(u"t"), 0);
  EXPECT_EQ(Clip(), u"t");
}

// Limit 500 is below the 1064 the first reservation needs, so BeginText fails. With 2000 the start
// fits, but a 2500-character field is refused with error -2. Limit 0 lifts the limit, and the same
// field is written.
TEST_F(ClipBD, WritingLimit) {
  c.SetSizeLimit(1, 500);
  EXPECT_EQ(c.BeginText(0), -2);  // the first reservation wants 1064
  EXPECT_EQ(c.GetError(), -2);
  c.SetSizeLimit(1, 2000);
  ASSERT_EQ(c.BeginText(0), 0);
  std::u16string big(2500, u'x');
  EXPECT_EQ(c.AddField(big.c_str()), -1);
  EXPECT_EQ(c.GetError(), -2);
  EXPECT_EQ(std::u16string(c.GetMessage()), u"制限サイズ(0MB)を超えました。");
  c.SetSizeLimit(1, 0);
  EXPECT_EQ(c.AddField(big.c_str()), 2500);
}

// After "x\ty\r\nz" the delimiter kinds read 3 after a TAB, 2 after a line end and 1 at the end of
// the text. The end of the text also reports a line end.
TEST_F(ClipBD, ReadsFieldsAndLineEnds) {
  clip.SetText(u"x\ty\r\nz");
  ASSERT_EQ(c.LoadFromClipboard(0), 6);
  EXPECT_EQ(std::u16string(c.NextField()), u"x");
  EXPECT_FALSE(c.IsLineEnd());
  EXPECT_EQ(c.GetDelimiterKind(), 3);
  EXPECT_EQ(std::u16string(c.NextField()), u"y");
  EXPECT_EQ(c.GetDelimiterKind(), 2);
  EXPECT_TRUE(c.IsLineEnd());
  EXPECT_FALSE(c.IsLineEnd());  // once only
  EXPECT_FALSE(c.IsEnd());
  EXPECT_EQ(std::u16string(c.NextField()), u"z");
  EXPECT_TRUE(c.IsEnd());
  EXPECT_EQ(c.GetDelimiterKind(), 1);
  EXPECT_TRUE(c.IsLineEnd());
}

struct ReadCase {
  int mode;
  std::u16string text;
  std::vector<std::u16string> fields;
};

// Mode 2 removes quotes only around a line break. Mode 3 removes them and halves doubled quotes. A
// quoted part with a TAB inside, no delimiter after the closing quote, or no closing quote is kept
// as plain text. Empty text gives one empty field, and an unquoted LF ends a line.
TEST_F(ClipBD, QuotedFieldsByMode) {
  const ReadCase cases[] = {
      {2, u"\"ab\"\tc", {u"\"ab\"", u"c", u"|"}},          // no separator or break inside
      {3, u"\"ab\"\tc", {u"ab", u"c", u"|"}},
      {2, u"\"a\r\nb\"\tc", {u"a\r\nb", u"c", u"|"}},
      {2, u"\"a\nb\"", {u"a\r\nb", u"|"}},                 // a lone LF becomes CR LF
      {3, u"\"a\"\"b\"\r\nz", {u"a\"b", u"|", u"z", u"|"}},
      {3, u"\"a\tb\"\tc", {u"\"a", u"b\"", u"c", u"|"}},   // a TAB inside: not quoted
      {3, u"\"ab\"cd", {u"\"ab\"cd", u"|"}},               // no delimiter after the quote
      {3, u"\"open", {u"\"open", u"|"}},
      {0, u"\"a\r\nb\"", {u"\"a", u"|", u"b\"", u"|"}},
      {2, u"", {u"", u"|"}},
      {2, u"a\n\nb", {u"a", u"|", u"", u"|", u"b", u"|"}},
  };
  for (const auto& rc : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&rc - cases));
    CMyClipBD r;
    r.SetQuoteMode(0, rc.mode);
    clip.SetText(rc.text);
    // The returned count is the text's length in UTF-16 units.
    ASSERT_EQ(r.LoadFromClipboard(0), static_cast<int>(rc.text.size()));
    if (rc.text.empty()) {
      EXPECT_TRUE(r.IsEnd());
    }
    EXPECT_EQ(ReadAll(r), rc.fields);
  }
}

// The CR and the LF each become CR LF, so "a\rb\nc" gives 2 breaks and 7 units.
TEST_F(ClipBD, QuotedFieldCountsLineBreaks) {
  c.SetQuoteMode(0, 3);
  clip.SetText(u"\"a\rb\nc\"");
  c.LoadFromClipboard(0);
  EXPECT_EQ(std::u16string(c.NextField()), u"a\r\nb\r\nc");
  EXPECT_EQ(c.GetFieldLineBreaks(), 2);
  EXPECT_EQ(c.GetFieldLength(), 7);
}

// An empty clipboard gives -3, a failing one -2. 5,000,000 units is the largest text accepted.
TEST_F(ClipBD, LoadingFailuresAndControls) {
  EXPECT_EQ(c.LoadFromClipboard(0), -3);  // nothing on the clipboard
  EXPECT_EQ(std::u16string(c.GetMessage()), u"種類が違います");
  clip.SetFailure(true);
  EXPECT_EQ(c.LoadFromClipboard(0), -2);
  clip.SetFailure(false);
  std::u16string big(5000001, u'x');
  clip.SetText(big);
  EXPECT_EQ(c.LoadFromClipboard(0), -2);
  EXPECT_EQ(std::u16string(c.GetMessage()), u"制限サイズ(5MB)を超えました。");
  big.pop_back();
  clip.SetText(big);
  EXPECT_EQ(c.LoadFromClipboard(0), 5000000);

  // GetClipText reads the clipboard by itself, turning TAB into a blank and other control
  // characters into '?'. FreeClipText drops its copy, and after the clipboard is cleared it gives
  // an empty text.
  clip.SetText(u"a\x01\tb\x1F");
  EXPECT_EQ(std::u16string(c.GetClipText()), u"a? b?");  // TAB to a blank, controls to ?
  EXPECT_EQ(c.GetClipTextLength(), 5);
  c.FreeClipText();
  EXPECT_EQ(c.GetClipTextLength(), 0);
  clip.Clear();
  EXPECT_EQ(std::u16string(c.GetClipText()), u"");
}

// A control character as separator is ignored and TAB stays. An out-of-range quote mode reads back
// as 2. A null quote character or an unknown slot leaves '"'. A negative size limit reads back as
// 0.
TEST_F(ClipBD, Settings) {
  c.SetSeparator(0, u"\x01");
  EXPECT_EQ(c.GetSeparator(0), u'\t');
  c.SetSeparator(-1, u",");
  EXPECT_EQ(c.GetSeparator(0), u',');
  EXPECT_EQ(c.GetSeparator(1), u',');
  c.SetQuoteMode(0, 7);
  EXPECT_EQ(c.GetQuoteMode(0), 2);
  c.SetQuoteChar(5, nullptr);
  EXPECT_EQ(c.GetQuoteChar(1), u'"');
  c.SetQuoteChar(1, u"'");
  EXPECT_EQ(c.GetQuoteChar(1), u'\'');
  EXPECT_EQ(c.GetQuoteChar(0), u'"');
  c.SetSizeLimit(-1, -5);
  EXPECT_EQ(c.GetSizeLimit(0), 0);
}

}  // namespace
