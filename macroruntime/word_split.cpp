// Splitting a line into tokens and classifying its characters.
#include <cstring>

#include "macroruntime/word.h"
#include "platform/base/text.h"

// Begins with an empty line and no tokens.
CMyWord::CMyWord() {
  m_text[0] = 0;
  m_result[0] = 0;
  m_starts[0] = 0;
}

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }
bool IsQuote(char16_t c) { return c == u'\'' || c == u'"'; }

// Two-character symbols; "/>" counts only outside a quoted text.
bool IsPairSymbol(char16_t a, char16_t b, bool quoted) {
  // Lists the two-character symbols by their first character, e.g. "<>", "<=", "==", "++" and
  // ":=".
  switch (a) {
    case u'/': return b == u'/' || b == u'*' || (b == u'>' && !quoted);
    case u'*': return b == u'/';
    case u'-': return b == u'-';
    case u'+': return b == u'+';
    case u'!': return b == u'=';
    case u'&': return b == u'&';
    case u'%': return b == u'>';
    case u':': return b == u'=';
    case u'|': return b == u'|';
    case u'<': return b == u'<' || b == u'=' || b == u'>' || b == u'%' || b == u'/' || b == u'!' || b == u'?';
    case u'=': return b == u'<' || b == u'=' || b == u'>';
    case u'>': return b == u'=' || b == u'>';
    default: return false;
  }
}

}  // namespace

int CMyWord::SymbolLength(int pos, bool quoted) const {
  const char16_t* p = m_text + pos;
  // "(+)" is the only three-character symbol. Short-circuit tests never read past the line's
  // terminator.
  if (p[0] == u'(' && p[1] == u'+' && p[2] == u')') return 3;
  if (p[1] != 0 && IsPairSymbol(p[0], p[1], quoted)) return 2;
  return 1;
}

// A minus before a digit starts a number unless it follows a number, a word or a closing bracket.
bool CMyWord::MinusStartsNumber() const {
  // At the line's start a minus before a digit is a sign, so "-5" is one number. In "a -5" or
  // "5-3" it follows a word or number and becomes a symbol, and the same holds after ')' or ']'.
  if (m_count == 0) return true;
  if (m_lastKind == kTokenNumber || m_lastKind == kTokenWord) return false;
  return m_lastChar != u')' && m_lastChar != u']';
}

int CMyWord::ClassifyChar(int pos, char16_t openQuote, bool insideToken, int* covered) const {
  // *covered gives the characters the class spans: 0 at the terminator, 2 for CR LF or a doubled
  // quote, up to 3 for a symbol, else 1.
  const char16_t c = m_text[pos];
  *covered = 1;
  if (c == 0) {
    *covered = 0;
    return kWordEnd;
  }
  if (c == u'\t') return kWordTab;
  if (c == u'\r') {
    if (m_text[pos + 1] == u'\n') *covered = 2;
    return kWordLineEnd;
  }
  // Other control characters report kWordEnd with a cover of 1. Split skips them between tokens,
  // and they stop a quoted text, leaving it open.
  if (c < 32) return kWordEnd;
  if (c == u' ') return kWordSpace;
  if (IsDigit(c)) return kWordDigit;
  if (c == u'-' && !insideToken && openQuote == 0 && IsDigit(m_text[pos + 1]) && MinusStartsNumber())
    return kWordDigit;
  if (IsLetter(c)) return kWordLetter;
  // '`' and every character from 127 up form their own class, which Split joins into words like
  // letters.
  if (c == u'`' || c >= 127) return kWordOther;
  // Inside a quote the other quote mark is a plain symbol and a doubled open quote covers both
  // characters, so only a single matching quote closes.
  if (IsQuote(c)) {
    if (openQuote == 0) return kWordQuote;
    if (c != openQuote) return kWordSymbol;
    if (m_text[pos + 1] == openQuote) {
      *covered = 2;  // a doubled quote stands for one quote character
      return kWordSymbol;
    }
    return kWordQuote;
  }
  *covered = SymbolLength(pos, openQuote != 0);
  return kWordSymbol;
}

// Keeps the kind and first character of the last token for MinusStartsNumber.
void CMyWord::Record(int start, int kind) {
  m_starts[m_count] = start;
  m_lastKind = kind;
  m_lastChar = m_text[start];
  ++m_count;
}

int CMyWord::Split(const char16_t* text) {
  const size_t len = plat::StrLen(text);
  if (len > static_cast<size_t>(kMaxLine)) {
    m_length = 0;  // the old tokens stay, but no replacement may touch them
    return -1;
  }
  std::memcpy(m_text, text ? text : u"", (len + 1) * sizeof(char16_t));
  m_length = static_cast<int32_t>(len);
  m_count = 0;
  m_openQuote = 0;
  m_lastKind = 0;
  m_lastChar = 0;
  bool adjacent = false;  // the last token was a word or number and no blank followed yet
  int pos = 0;
  int cov = 0;
  for (;;) {
    // A blank ends adjacency before SkipBlanks passes it. Only a symbol right after a word or
    // number, with no blank between, can be joined to it.
    if (IsBlank(m_text[pos])) adjacent = false;
    pos = SkipBlanks(m_text, pos);
    // The end position is stored after the last token, so every token i ends at m_starts[i + 1].
    if (m_text[pos] == 0) {
      m_starts[m_count] = pos;
      m_lastKind = kTokenEnd;
      return m_count;
    }
    const int start = pos;
    const int cls = ClassifyChar(pos, 0, false, &cov);
    // A number may hold one point, and a letter or other character inside turns it into a word
    // ("12ab", "1.5x"). A second point ends it, so "1.2.3" splits into "1.2", ".", "3".
    if (cls == kWordDigit) {
      pos += cov;
      int kind = kTokenNumber;
      bool point = false;
      while (m_text[pos] != 0) {
        const int c = ClassifyChar(pos, 0, true, &cov);
        if (c == kWordDigit) {
          pos += cov;
        } else if (c == kWordLetter || c == kWordOther) {
          kind = kTokenWord;
          pos += cov;
        } else if (m_text[pos] == u'.' && !point) {
          point = true;
          ++pos;
        } else {
          break;
        }
      }
      Record(start, kind);
      adjacent = true;
    } else if (cls == kWordLetter || cls == kWordOther) {
      pos += cov;
      for (;;) {
        const int c = ClassifyChar(pos, 0, true, &cov);
        if (c != kWordDigit && c != kWordLetter && c != kWordOther) break;
        pos += cov;
      }
      Record(start, kTokenWord);
      // A word clears the open quote recorded by an earlier quoted token; number and symbol tokens
      // leave it as it is.
      m_openQuote = 0;
      adjacent = true;
    } else if (cls == kWordQuote) {
      const char16_t q = m_text[pos];
      ++pos;
      m_openQuote = q;
      for (;;) {
        const int c = ClassifyChar(pos, q, true, &cov);
        if (c == kWordEnd) break;  // left open at a control character or the end
        pos += cov;
        // The closing quote is included in the token.
        if (c == kWordQuote) {
          m_openQuote = 0;
          break;
        }
      }
      Record(start, kTokenWord);
      adjacent = true;
    } else if (cls == kWordSymbol) {
      pos += cov;
      int kind = kTokenSymbol;
      // A symbol followed directly by a non-blank may join the word or number before it as
      // kTokenJoined. If it starts a connector with no word or number before it, it becomes
      // kTokenConnector.
      if (!IsBlank(m_text[start + 1])) {
        if (adjacent && IsJoinSymbol(m_text[start]))
          kind = kTokenJoined;
        else if (IsConnector(m_text + start))
          kind = adjacent ? kTokenJoined : kTokenConnector;
      }
      Record(start, kind);
      adjacent = false;
    } else {
      // Control characters between tokens are skipped without a token and break adjacency.
      adjacent = false;
      pos += cov > 0 ? cov : 1;
    }
  }
}
