// Reading, finding and replacing the tokens of a split line.
#include <cstring>

#include "macroruntime/word.h"
#include "platform/base/text.h"

// Copies m_text[from, to) into m_result, capped at kMaxLine characters and optionally without
// trailing spaces. Every returned text shares m_result, so each call overwrites the text of the
// call before.
const char16_t* CMyWord::Result(int from, int to, bool trimSpaces) {
  if (to - from > kMaxLine) to = from + kMaxLine;
  if (trimSpaces)
    while (to > from && m_text[to - 1] == u' ') --to;
  const int n = to > from ? to - from : 0;
  std::memcpy(m_result, m_text + from, n * sizeof(char16_t));
  m_result[n] = 0;
  return m_result;
}

const char16_t* CMyWord::GetWord(int i, int stripQuotes) {
  if (i < 0 || i >= m_count) return m_empty;
  const int start = m_starts[i];
  // A token runs up to the next token's start, so its trailing spaces belong to it and are removed
  // here.
  int end = m_starts[i + 1];
  while (end > start && m_text[end - 1] == u' ') --end;
  const int len = end - start;
  const char16_t q = m_text[start];
  // Quotes are stripped only when stripQuotes is 1 and the token begins and ends with the same
  // quote mark: 'it''s' gives it's.
  if (stripQuotes == 1 && len >= 2 && len <= kMaxLine && (q == u'\'' || q == u'"') && m_text[end - 1] == q) {
    int n = 0;
    for (int p = start + 1; m_text[p] != 0 && n < kMaxLine; ++p) {
      if (m_text[p] == q) {
        if (m_text[p + 1] != q) break;
        ++p;  // a doubled quote gives one quote
      }
      m_result[n++] = m_text[p];
    }
    m_result[n] = 0;
    return m_result;
  }
  return Result(start, end, false);
}

const char16_t* CMyWord::GetWords(int i, int n, int trim) {
  // A negative count means every token from i onward; an i of -1 starts at the line's beginning.
  if (n < 0) n = m_count + 1;
  if (i < -1 || n == 0 || i >= m_count) return m_empty;
  const int from = i == -1 ? 0 : m_starts[i];
  // A count past the words there are means up to the end; counted wide, so a huge count does
  // not wrap to a negative index.
  const long long last = static_cast<long long>(i) + n;
  const int to = last < m_count ? m_starts[last] : m_length;
  return Result(from, to, trim == 1);
}

int CMyWord::FindWord(int start, const char16_t* text, int ignoreCase) const {
  // Compares each token from start onward, without its trailing spaces, to the whole of text; the
  // first match's index is returned.
  if (start < 0 || start >= m_count) return -1;
  const std::u16string_view wanted = plat::View(text);
  for (int i = start; i < m_count; ++i) {
    int end = m_starts[i + 1];
    while (end > m_starts[i] && m_text[end - 1] == u' ') --end;
    const std::u16string_view word(m_text + m_starts[i], end - m_starts[i]);
    const bool equal = ignoreCase ? plat::StrICmpAscii(word, wanted) == 0 : word == wanted;
    if (equal) return i;
  }
  return -1;
}

int CMyWord::ReplaceWord(int i, const char16_t* text) {
  if (i < 0 || i >= m_count) return -1;
  const int start = m_starts[i];
  int end = m_starts[i + 1];
  if (end > m_length) return 0;  // after a failed split the tokens no longer match the line
  while (end > start && m_text[end - 1] == u' ') --end;
  const int newLen = static_cast<int>(plat::StrLen(text));
  const int diff = newLen - (end - start);
  // Only growth is limited. The memmove shifts the tail together with its terminator, and the
  // later starts move by diff.
  if (diff > 0 && m_length + diff > kMaxLine) return -1;
  // Spaces trimmed from the old token stay in place after the new text.
  std::memmove(m_text + end + diff, m_text + end, (m_length - end + 1) * sizeof(char16_t));
  if (newLen > 0) std::memcpy(m_text + start, text, newLen * sizeof(char16_t));
  for (int k = i + 1; k <= m_count; ++k) m_starts[k] += diff;
  m_length = static_cast<int32_t>(plat::StrLen(m_text));
  return 0;
}
