// The reading half of the macro clipboard buffer: a copy of the clipboard text cut into fields
// and lines, quoted fields unquoted.
#include <new>

#include "core/clipbd.h"
#include "platform/base/clipboard.h"

// Returns the text's length, or a negative code. -2 comes from the clipboard itself (no message)
// or from exceeding the limit (with a message), -3 when the clipboard has no text and -1 when
// memory fails. Before the text is replaced, a failure leaves m_delimiter 0, so IsEnd reports the
// end. Control characters other than TAB, CR and LF become "?". With tabsToBlanks 1, TABs become
// blanks and no longer split fields.
int CMyClipBD::LoadFromClipboard(uint8_t tabsToBlanks) {
  m_readPos = 0;
  m_delimiter = 0;
  m_error = 0;
  m_message.clear();
  std::u16string text;
  const int got = plat::CurrentClipboard().GetText(text);
  if (got == -2) {
    m_error = -2;
    return -2;
  }
  if (got != 0) {
    Fail(-3, u"種類が違います");
    return -3;
  }
  // The limit counts UTF-16 units and is checked before the old text is freed.
  const int32_t limit = m_sizeLimit[0];
  if (limit > 0 && text.size() > static_cast<size_t>(limit)) {
    FailLimit(limit);
    return -2;
  }
  FreeClipText();
  try {
    m_clip = std::move(text);
  } catch (const std::bad_alloc&) {
    Fail(-1, u"領域確保に失敗しました。");
    return -1;
  }
  for (char16_t& c : m_clip) {
    if (c == u'\t') {
      if (tabsToBlanks == 1) c = u' ';
    } else if (c < 32 && c != u'\r' && c != u'\n') {
      c = u'?';
    }
  }
  m_hasClip = true;
  m_clipLength = static_cast<int32_t>(m_clip.size());
  m_readPos = 0;
  // Set to the first character so that a text that is not empty does not read as ended before the
  // first NextField.
  m_delimiter = m_clip.empty() ? 0 : m_clip[0];  // an empty text reads as ended
  return m_clipLength;
}

// The unquoted length of a quoted field at p, or -1 when the field is to be read as it stands.
// That happens when p does not start with the quote, when the end or a TAB comes before the
// closing quote, or when the closing quote is followed by something other than a separator, TAB,
// CR, LF or the end. A doubled quote counts 1 and a line break 2: the field "a""b" gives 3. In
// mode 2 only a field holding a separator or line break is unquoted.
int CMyClipBD::QuotedFieldLength(const char16_t* p) const {
  const char16_t q = m_quoteChar[0];
  const char16_t sep = m_separator[0];
  if (*p != q) return -1;
  int length = 0;
  bool holdsSepOrBreak = false;
  for (const char16_t* s = p + 1;; ++s) {
    const char16_t c = *s;
    if (c == 0 || c == u'\t') return -1;
    if (c == q) {
      if (s[1] == q) {  // a doubled quote stands for one
        ++length;
        ++s;
        continue;
      }
      const char16_t after = s[1];
      if (after != 0 && after != sep && after != u'\t' && after != u'\r' && after != u'\n') {
        return -1;
      }
      if (m_quoteMode[0] == 2 && !holdsSepOrBreak) return -1;
      return length;
    }
    if (c == u'\r' || c == u'\n') {
      holdsSepOrBreak = true;
      length += 2;
      if (c == u'\r' && s[1] == u'\n') ++s;
      continue;
    }
    if (c == sep) holdsSepOrBreak = true;
    ++length;
  }
}

// A plain field is cut off in place by writing 0 over its delimiter, and the pointer into m_clip
// stays valid until the text is loaded again or freed. A quoted field is copied into m_field,
// which the next quoted field overwrites. With no text left the empty string is returned and
// m_delimiter is 0.
const char16_t* CMyClipBD::NextField() {
  m_lineBreaks = 0;
  m_fieldLength = 0;
  m_delimiter = 0;
  if (!m_hasClip || m_readPos >= m_clip.size()) return u"";
  char16_t* const base = m_clip.data();
  char16_t* p = base + m_readPos;
  const char16_t q = m_quoteChar[0];
  const char16_t sep = m_separator[0];
  auto isDelim = [sep](char16_t c) { return c == sep || c == u'\t' || c == u'\r' || c == u'\n'; };

  // Mode 0 never unquotes: quotes stay part of the field.
  const int quoted = m_quoteMode[0] != 0 ? QuotedFieldLength(p) : -1;
  if (quoted >= 0) {
    try {
      // Reserving ahead keeps the appends below from reallocating character by character. A
      // failure returns the empty string with the error set.
      size_t room = static_cast<size_t>(quoted < 100 ? 100 : quoted) + 1000;
      if (m_field.capacity() < room) m_field.reserve(room);
      m_field.clear();
    } catch (const std::bad_alloc&) {
      Fail(-1, u"領域確保に失敗しました。");
      return u"";
    }
    const char16_t* s = p + 1;
    for (;; ++s) {
      const char16_t c = *s;
      if (c == q) {
        if (s[1] == q) {
          m_field.push_back(q);
          ++s;
          continue;
        }
        ++s;  // the closing quote
        break;
      }
      if (c == u'\r' || c == u'\n') {
        // Every line break inside quotes becomes CR LF, and a CR LF pair counts as one break.
        m_field += u"\r\n";
        ++m_lineBreaks;
        if (c == u'\r' && s[1] == u'\n') ++s;
        continue;
      }
      m_field.push_back(c);
    }
    m_fieldLength = quoted;
    // The delimiter after the closing quote is taken, a CR LF as one. At the end of the text
    // m_delimiter stays 0.
    if (*s && isDelim(*s)) {
      m_delimiter = *s;
      if (*s == u'\r' && s[1] == u'\n') ++s;
      ++s;
    }
    m_readPos = static_cast<size_t>(s - base);
    return m_field.c_str();
  }

  char16_t* s = p;
  while (*s && !isDelim(*s)) ++s;
  m_fieldLength = static_cast<int32_t>(s - p);
  // At the end of the text there is nothing to cut, and m_delimiter stays 0.
  if (*s) {
    m_delimiter = *s;
    const bool crlf = *s == u'\r' && s[1] == u'\n';
    *s = 0;  // cut off in place
    s += crlf ? 2 : 1;
  }
  m_readPos = static_cast<size_t>(s - base);
  return p;
}

// False after a separator or TAB. True after a line break and at the end of the text. The first
// true after a line break changes m_delimiter to 1, so a second call returns false. If the text is
// used up it changes to 0 instead, and IsEnd then reports the end.
bool CMyClipBD::IsLineEnd() {
  if (m_delimiter == m_separator[0] || m_delimiter == u'\t') return false;
  if (m_delimiter == 1) return false;  // the line end was taken already
  if (m_delimiter == u'\r' || m_delimiter == u'\n') {
    m_delimiter = m_readPos >= m_clip.size() ? 0 : 1;
  }
  return true;
}

// 1 end of text, 2 line break, 3 field separator, 0 anything else, including 1 after a line end
// was taken.
int CMyClipBD::GetDelimiterKind() const {
  if (m_delimiter == 0) return 1;
  if (m_delimiter == u'\r' || m_delimiter == u'\n') return 2;
  if (m_delimiter == m_separator[0] || m_delimiter == u'\t') return 3;
  return 0;
}

// Loads with TABs turned into blanks and returns the whole text. A failed load gives the empty
// string.
const char16_t* CMyClipBD::GetClipText() {
  if (LoadFromClipboard(1) < 0) return u"";
  return m_clip.c_str();
}

// shrink_to_fit hands back the text's memory, not just its contents.
void CMyClipBD::FreeClipText() {
  m_clip.clear();
  m_clip.shrink_to_fit();
  m_hasClip = false;
  m_clipLength = 0;
  m_readPos = 0;
}
