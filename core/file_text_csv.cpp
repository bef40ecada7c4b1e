// CMyFile: comma-style fields (a quote opens and closes quoting anywhere in a field, a doubled quote
// inside quotes is one quote, a line break inside quotes is CR LF in the text), read one at a time
// or a line at a time. One scanner serves both: it copies the decoded text into the field eight
// units at a time while it looks for the units that end a run, so a plain field costs one pass.
#include <algorithm>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/file.h"
#include "core/file_limits.h"

using namespace filelimits;

namespace {
bool EndsRun(char16_t c, char16_t stop) { return c == u'"' || c == u'\r' || c == u'\n' || c == stop; }
}  // namespace

void CMyFile::AddLineField(size_t start, size_t end) {
  if (size_t(m_fieldCount) == m_fieldEnds.size()) {
    m_fieldStarts.resize(std::max<size_t>(32, 2 * m_fieldEnds.size()));
    m_fieldEnds.resize(m_fieldStarts.size());
  }
  m_fieldStarts[size_t(m_fieldCount)] = start;
  m_fieldEnds[size_t(m_fieldCount++)] = end;
}

CMyFile::FieldEnd CMyFile::ScanCsvField(std::u16string& out, size_t& at, int& status, int most) {
  size_t start = at;
  size_t o = at;
  bool inQuotes = false;
  // Units are read from w[p], p counted from the window's position (avail of them wait there): a
  // refill may move the window, never what lies past the position.
  size_t p = 0;
  size_t avail = m_window.size() - m_pos;
  const char16_t* w = m_window.data() + m_pos;
  // Whether `ahead` units wait from w[p] on. What has been read is given up before a refill, so
  // that the refill can drop it from the window.
  const auto fetch = [&](size_t ahead) {
    if (avail - p < ahead) {
      m_pos += p;
      p = 0;
      avail = Available(ahead);
      w = m_window.data() + m_pos;
    }
    return avail - p >= ahead;
  };
  const auto finish = [&](FieldEnd how) {
    m_pos += p;
    at = o;
    return how;
  };
  const auto refuse = [&](int code, int failure) {
    Fail(code);
    status = failure;
    return finish(FieldEnd::Failed);
  };
  for (;;) {
    // Room for the eight units written whole before the field's part of them is counted, and for
    // a line break after seven of them.
    if (out.size() < o + 16) {
      try {
        out.resize(std::max(o + 64, 2 * out.size()));
      } catch (const std::bad_alloc&) {
        return refuse(-71, -2);
      }
    }
    char16_t* to = out.data();
    const char16_t stop = inQuotes ? u'"' : m_separator;
    if (fetch(8)) {
      size_t run = 0;
#if defined(__SSE2__)
      const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + p));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + o), u);
      const __m128i hit =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(u, _mm_set1_epi16(short(u'\r'))),
                                    _mm_cmpeq_epi16(u, _mm_set1_epi16(short(u'\n')))),
                       _mm_or_si128(_mm_cmpeq_epi16(u, _mm_set1_epi16(short(u'"'))), _mm_cmpeq_epi16(u, _mm_set1_epi16(short(stop)))));
      const int mask = _mm_movemask_epi8(hit);
      run = mask ? size_t(__builtin_ctz(unsigned(mask))) / 2 : 8;
#else
      while (run < 8 && !EndsRun(w[p + run], stop)) {
        to[o + run] = w[p + run];
        ++run;
      }
#endif
      p += run;
      o += run;
      if (o - start > kMaxField) return refuse(-72, -3);
      if (run == 8) continue;
    } else {
      // Fewer than eight units are left in the data.
      while (p < avail && !EndsRun(w[p], stop)) to[o++] = w[p++];
      if (o - start > kMaxField) return refuse(-72, -3);
      if (p >= avail) return finish(FieldEnd::End);
    }
    const char16_t c = w[p];
    if (c == u'"') {
      if (inQuotes && fetch(2) && w[p + 1] == u'"') {
        to[o++] = u'"';
        p += 2;
        if (o - start > kMaxField) return refuse(-72, -3);
      } else {
        inQuotes = !inQuotes;
        ++p;
      }
      continue;
    }
    if (!inQuotes) {
      if (c == u'\r' || c == u'\n') return finish(FieldEnd::LineEnd);
      ++p;
      if (most <= 0) return finish(FieldEnd::Separator);
      // A line's field is kept and the next one scanned on, with no return per field.
      try {
        AddLineField(start, o);
      } catch (const std::bad_alloc&) {
        return refuse(-71, -2);
      }
      if (m_fieldCount >= most) return finish(FieldEnd::Separator);
      start = o;
      continue;
    }
    // A line break inside quotes, whichever its form, is CR LF in the text.
    p += c == u'\r' && fetch(2) && w[p + 1] == u'\n' ? 2 : 1;
    to[o++] = u'\r';
    to[o++] = u'\n';
    if (o - start > kMaxField) return refuse(-72, -3);
  }
}

const char16_t* CMyFile::ReadCsvField(int& status) {
  size_t length = 0;
  const FieldEnd end = ScanCsvField(m_field, length, status);
  if (end == FieldEnd::Failed) {
    m_field.clear();
    return nullptr;
  }
  m_field.resize(length);
  if (end == FieldEnd::LineEnd) return AtLineEnd(status);
  if (end == FieldEnd::End) return EndField(status);
  status = 1;
  return m_field.c_str();
}

int CMyFile::ReadFields(int most) {
  m_lineReader = false;
  m_fieldCount = 0;
  if (!m_file.IsOpen()) return 0;
  size_t at = 0;
  try {
    // Tab-separated lines, whose quoted fields are recognised by looking ahead, come field by field.
    if (m_separator == u'\t' && (m_quoteMode == kQuoteNever || m_quoteMode == kQuoteOnBreak)) {
      for (;;) {
        if (FieldCount() >= most) return 1;
        int status = 0;
        const char16_t* text = ReadField(status);
        if (status != 1) return status;
        if (m_fields.size() < at + m_field.size()) m_fields.resize(std::max(at + m_field.size(), 2 * m_fields.size()));
        std::copy(text, text + m_field.size(), m_fields.data() + at);
        AddLineField(at, at + m_field.size());
        at += m_field.size();
      }
    }
    if (most <= 0) return 1;
    int status = 0;
    const FieldEnd end = ScanCsvField(m_fields, at, status, most);
    // The fields ended by a separator are kept already; the last one starts where they end.
    const size_t start = m_fieldCount > 0 ? m_fieldEnds[size_t(m_fieldCount - 1)] : 0;
    switch (end) {
      case FieldEnd::Separator:
        return 1;
      case FieldEnd::LineEnd:
        // An empty field before the line end is no field, as with ReadField.
        if (at > start) AddLineField(start, at);
        SkipLineEnd();
        return 2;
      case FieldEnd::End:
        if (m_readFailed) {
          Fail(-70);
          return -1;
        }
        if (at > start) AddLineField(start, at);
        return 0;
      case FieldEnd::Failed:
        break;
    }
    return status;
  } catch (const std::bad_alloc&) {
    Fail(-71);
    return -2;
  }
}
