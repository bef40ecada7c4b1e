// CMyFile: the tab-separated field parser (quoted fields that span lines) and the line reader of
// the options file, all drawing units from the decoded window.
#include <algorithm>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/file.h"
#include "core/file_limits.h"
#include "platform/base/prompt.h"

using namespace filelimits;

int CMyFile::PeekUnit(size_t k) {
  if (m_pos + k < m_window.size() || Available(k + 1) > k) return m_window[m_pos + k];
  return -1;
}

int CMyFile::NextUnit() {
  if (m_pos < m_window.size() || Available(1) > 0) return m_window[m_pos++];
  return -1;
}

// A line end outside quotes ends the field and stays; met by an empty field it is the line's end.
const char16_t* CMyFile::AtLineEnd(int& status) {
  if (!m_field.empty()) {
    status = 1;
    return m_field.c_str();
  }
  SkipLineEnd();
  m_field = u"\r\n";
  status = 2;
  return m_field.c_str();
}

void CMyFile::SkipLineEnd() {
  const int c = NextUnit();
  if (c == u'\r' && PeekUnit() == u'\n') ++m_pos;
}

bool CMyFile::AppendField(char16_t c, int& status) {
  if (m_field.size() >= kMaxField) {
    m_field.clear();
    Fail(-72);
    status = -3;
    return false;
  }
  try {
    m_field += c;
  } catch (const std::bad_alloc&) {
    m_field.clear();
    Fail(-71);
    status = -2;
    return false;
  }
  return true;
}

size_t CMyFile::RunEnd(char16_t a, char16_t b) const {
  const char16_t* w = m_window.data();
  size_t end = m_pos;
  const size_t limit = m_window.size();
#if defined(__SSE2__)
  // Fields are found eight units at a time.
  const __m128i cr = _mm_set1_epi16(short(u'\r')), lf = _mm_set1_epi16(short(u'\n'));
  const __m128i first = _mm_set1_epi16(short(a)), second = _mm_set1_epi16(short(b));
  for (; end + 8 <= limit; end += 8) {
    const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + end));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(u, cr), _mm_cmpeq_epi16(u, lf)),
                                     _mm_or_si128(_mm_cmpeq_epi16(u, first), _mm_cmpeq_epi16(u, second)));
    if (const int mask = _mm_movemask_epi8(hit)) return end + size_t(__builtin_ctz(unsigned(mask))) / 2;
  }
#endif
  while (end < limit) {
    const char16_t c = w[end];
    if (c == u'\r' || c == u'\n' || c == a || c == b) break;
    ++end;
  }
  return end;
}

bool CMyFile::TakeRun(size_t end, int& status) {
  const size_t room = kMaxField - std::min(m_field.size(), kMaxField);
  const size_t n = end - m_pos;
  if (n <= room) {
    try {
      m_field.append(m_window.data() + m_pos, n);
    } catch (const std::bad_alloc&) {
      m_field.clear();
      Fail(-71);
      status = -2;
      return false;
    }
    m_pos = end;
    return true;
  }
  // The field outgrows its limit inside the run: everything up to the unit that does not fit
  // goes in, and that unit is refused as it would be one by one.
  for (size_t k = 0; k <= room; ++k) {
    const char16_t c = m_window[m_pos++];
    if (!AppendField(c, status)) return false;
  }
  return true;
}

bool CMyFile::AppendBreak(int& status) { return AppendField(u'\r', status) && AppendField(u'\n', status); }

const char16_t* CMyFile::EndField(int& status) {
  if (m_readFailed) {
    Fail(-70);
    status = -1;
    return nullptr;
  }
  status = m_field.empty() ? 0 : 1;
  return m_field.c_str();
}

const char16_t* CMyFile::ReadField(int& status) {
  if (!m_file.IsOpen()) {
    status = 0;
    return nullptr;
  }
  m_lineReader = false;
  m_field.clear();
  if (m_separator == u'\t' && (m_quoteMode == kQuoteNever || m_quoteMode == kQuoteOnBreak))
    return ReadTsvField(status);
  return ReadCsvField(status);
}

// Looks ahead from the opening quote at the window's position: 1 when the field is a quoted field
// (a closing quote followed by TAB, a line end or the end of the data, a line break between the
// quotes, no TAB and no stray quote before it, within 5000 characters), 0 when not, -1 on a
// read failure.
int CMyFile::QuotedTsvAhead() {
  size_t j = 1, seen = 0;
  bool lineBreak = false;
  for (;;) {
    if (seen >= kLookahead) return 0;
    int c = PeekUnit(j);
    if (c < 0) return m_readFailed ? -1 : 0;
    if (c == u'"') {
      int d = PeekUnit(j + 1);
      if (d == u'"') {
        j += 2;
        ++seen;
        continue;
      }
      if (d < 0 && m_readFailed) return -1;
      // The end of the data closes a field as a line end would.
      if (d == u'\t' || d == u'\r' || d == u'\n' || d < 0) return lineBreak ? 1 : 0;
      return 0;
    }
    if (c == u'\t') return 0;
    if (c == u'\r' || c == u'\n') lineBreak = true;
    ++j;
    ++seen;
  }
}

const char16_t* CMyFile::ReadTsvField(int& status) {
  int c = PeekUnit();
  if (c < 0) return EndField(status);
  if (c == u'"') {
    int quoted = QuotedTsvAhead();
    if (quoted < 0) {
      Fail(-70);
      status = -1;
      return nullptr;
    }
    if (quoted == 1) {
      ++m_pos;  // the opening quote
      for (;;) {
        if (const size_t end = RunEnd(u'"', u'"'); end > m_pos) {
          if (!TakeRun(end, status)) return nullptr;
          continue;
        }
        c = NextUnit();
        if (c < 0) return EndField(status);
        if (c == u'"') {
          int d = PeekUnit();
          if (d == u'"') {
            ++m_pos;
            if (!AppendField(u'"', status)) return nullptr;
            continue;
          }
          if (d == u'\t') ++m_pos;
          status = 1;
          return m_field.c_str();
        }
        if (c == u'\r' || c == u'\n') {
          if (c == u'\r' && PeekUnit() == u'\n') ++m_pos;
          if (!AppendBreak(status)) return nullptr;
          continue;
        }
        if (!AppendField(char16_t(c), status)) return nullptr;
      }
    }
  }
  for (;;) {
    if (const size_t end = RunEnd(u'\t', u'\t'); end > m_pos) {
      if (!TakeRun(end, status)) return nullptr;
      continue;
    }
    c = PeekUnit();
    if (c < 0) return EndField(status);
    if (c == u'\t') {
      ++m_pos;
      status = 1;
      return m_field.c_str();
    }
    if (c == u'\r' || c == u'\n') return AtLineEnd(status);
    ++m_pos;
    if (!AppendField(char16_t(c), status)) return nullptr;
  }
}

int CMyFile::ReadLine(int split) {
  m_lineReader = true;
  m_field.clear();
  m_lineStarts.clear();
  m_lineRead = false;
  if (!m_file.IsOpen()) return 0;
  bool failedBefore = m_readFailed;
  int c;
  // The macro tool's sources come from any system: there LF and CR LF end a line as CR does.
  // Elsewhere LF is dropped wherever it stands, also after the CR that ended the last line.
  const bool lfEndsLine = m_flavor == FileFlavor::KavMacro;
  if (lfEndsLine) c = PeekUnit();
  else
    while ((c = PeekUnit()) == u'\n') ++m_pos;
  try {
    if (c >= 0) {
      m_lineStarts.push_back(0);
      while ((c = NextUnit()) >= 0 && c != u'\r') {
        if (c == u'\n') {
          if (lfEndsLine) break;
          continue;
        }
        if (c == u'\t' && split == 1) {
          m_field += u'\0';
          m_lineStarts.push_back(uint32_t(m_field.size()));
          continue;
        }
        m_field += char16_t(c);
      }
      if (c == u'\r' && lfEndsLine && PeekUnit() == u'\n') ++m_pos;
      m_field += u'\0';
      m_lineRead = true;
    }
  } catch (const std::bad_alloc&) {
    m_field.clear();
    m_lineStarts.clear();
    plat::ShowMessage(filemsg::kNoMemory, plat::kCaptionWarning, plat::PromptIcon::Warning);
    return -1;
  }
  if (m_readFailed && !failedBefore)
    plat::ShowMessage(filemsg::kLineReadFailed, plat::kCaptionWarning, plat::PromptIcon::Warning);
  return int(m_lineStarts.size());
}

const char16_t* CMyFile::GetLineField(int n) const {
  if (!m_lineRead || n < 0 || size_t(n) >= m_lineStarts.size()) return m_empty.c_str();
  return m_field.c_str() + m_lineStarts[n];
}
