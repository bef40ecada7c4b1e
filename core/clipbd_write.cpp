// The writing half of the macro clipboard buffer: one text built line by line, then handed to
// the clipboard.
#include <new>

#include "core/clipbd.h"
#include "platform/base/clipboard.h"
#include "platform/base/text.h"

// The first reservation asks for n, or 1064 when n is below 1000, and keeps that plus 64 as
// capacity: n 0 gives 1128. Later calls grow only when size + n reaches the capacity, to need +
// 2000: size 1100 and n 40 give 3140. The size limit is compared with the characters wanted. Out
// of memory drops the whole text, so AddField and EndLine return -1 until BeginText.
int CMyClipBD::ReserveBuild(int32_t n) {
  const int32_t limit = m_sizeLimit[1];
  try {
    if (!m_hasBuild) {
      int32_t wanted = n < 1000 ? 1064 : n;
      if (limit > 0 && limit < wanted) {
        FailLimit(limit);
        return -2;
      }
      m_buildCapacity = wanted + 64;
      m_build.clear();
      m_build.reserve(static_cast<size_t>(m_buildCapacity) + 10);
      m_hasBuild = true;
      return 0;
    }
    const int64_t need = static_cast<int64_t>(m_build.size()) + n;
    if (need >= m_buildCapacity) {
      if (limit > 0 && limit < need) {
        FailLimit(limit);
        return -2;
      }
      m_buildCapacity = static_cast<int32_t>(need + 2000);
      m_build.reserve(static_cast<size_t>(m_buildCapacity) + 10);
    }
    return 0;
  } catch (const std::bad_alloc&) {
    m_build.clear();
    m_build.shrink_to_fit();
    m_hasBuild = false;
    m_buildCapacity = 0;
    m_fieldsOnLine = 0;
    Fail(-1, u"領域確保失敗");
    return -1;
  }
}

// After a text the clipboard refused, m_hasBuild is still true, so ReserveBuild takes its growing
// path with the emptied text.
int CMyClipBD::BeginText(int32_t expected) {
  m_error = 0;
  m_message.clear();
  m_build.clear();  // a new text, also after a text the clipboard refused
  m_fieldsOnLine = 0;
  return ReserveBuild(expected < 0 ? 0 : expected);
}

// Returns the field's length as written. Mode 1 always quotes, 2 quotes a text holding a CR, 3
// also one holding the quote or separator, and 0 never quotes. A CR, with or without a following
// LF, counts 2, and inside quotes a quote counts 2 because it is doubled. With mode 3, a"b gives 2
// + 1 + 2 + 1 = 6, written as "a""b". A lone LF is neither a reason to quote nor changed.
int CMyClipBD::PutField(bool write, const char16_t* text) {
  if (!text) text = u"";
  const char16_t q = m_quoteChar[1];
  const char16_t sep = m_separator[1];
  // A field ends at its first TAB: the rest of a function cell is its result.
  size_t end = 0;
  while (text[end] && text[end] != u'\t') ++end;
  bool hasCr = false, hasQuoteOrSep = false;
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == u'\r') hasCr = true;
    if (text[i] == q || text[i] == sep) hasQuoteOrSep = true;
  }
  const int32_t mode = m_quoteMode[1];
  const bool quote = mode == 1 || (mode == 2 && hasCr) || (mode == 3 && (hasCr || hasQuoteOrSep));
  int64_t length = quote ? 2 : 0;
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == u'\r') {
      length += 2;
      if (i + 1 < end && text[i + 1] == u'\n') ++i;
    } else if (text[i] == q && quote) {
      length += 2;
    } else {
      length += 1;
    }
  }
  if (!write) return static_cast<int>(length);
  // Five units more than measured keep the appends below within the reserved room.
  if (ReserveBuild(static_cast<int32_t>(length + 5)) != 0) return -1;
  if (quote) m_build.push_back(q);
  for (size_t i = 0; i < end; ++i) {
    const char16_t c = text[i];
    if (c == u'\r') {
      m_build += u"\r\n";
      if (i + 1 < end && text[i + 1] == u'\n') ++i;
    } else {
      m_build.push_back(c);
      if (c == q && quote) m_build.push_back(q);
    }
  }
  if (quote) m_build.push_back(q);
  return static_cast<int>(length);
}

// Every field of a line but the first gets a separator before it. -1 without BeginText.
int CMyClipBD::AddField(const char16_t* text) {
  if (!m_hasBuild) return -1;
  if (m_fieldsOnLine > 0) {
    if (ReserveBuild(1) != 0) return -1;
    m_build.push_back(m_separator[1]);
  }
  int n = PutField(true, text);
  if (n < 0) return -1;
  ++m_fieldsOnLine;
  return n;
}

// An empty or null text adds no field, only the CR LF. The result is the last field's length, or
// 0.
int CMyClipBD::EndLine(const char16_t* text) {
  if (!m_hasBuild) return -1;
  int n = 0;
  if (text && text[0]) {
    if (m_fieldsOnLine > 0) {
      if (ReserveBuild(1) != 0) return -1;
      m_build.push_back(m_separator[1]);
    }
    n = PutField(true, text);
    if (n < 0) return -1;
  }
  if (ReserveBuild(2) != 0) return -1;
  m_build += u"\r\n";
  m_fieldsOnLine = 0;
  return n;
}

// Measures with the writing settings, the same as AddField would write.
int CMyClipBD::MeasureField(const char16_t* text) { return PutField(false, text); }

const char16_t* CMyClipBD::GetBuiltText() const { return m_hasBuild ? m_build.c_str() : u""; }

// Only success drops the built text, so the next text needs BeginText.
int CMyClipBD::SetToClipboard() {
  if (!m_hasBuild) return -1;
  if (plat::CurrentClipboard().SetText(m_build) != 0) {
    m_error = -2;
    return -2;  // the built text stays for another try
  }
  m_build.clear();
  m_build.shrink_to_fit();
  m_hasBuild = false;
  m_buildCapacity = 0;
  m_fieldsOnLine = 0;
  return 0;
}

// Hands the text to the clipboard directly and leaves the built text alone.
int CMyClipBD::SetText(const char16_t* text) {
  if (!text) return -1;
  if (plat::CurrentClipboard().SetText(plat::View(text)) != 0) {
    m_error = -2;
    return -2;
  }
  return 0;
}
