// Reading pasted text: the fields of the four parse modes and the measuring of a paste against
// the sheet's limits before anything is stored.
#include <algorithm>
#include <climits>

#include "core/db.h"
#include "gridview/kav_draw.h"
#include "platform/base/prompt.h"

namespace {

constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';
constexpr char16_t kTab = u'\t';
constexpr char16_t kQuote = u'"';

// Collects a field's stored text: counts every unit, writes the first kPasteCellChars.
struct FieldSink {
  // buffer may be null when a paste is only being measured.
  char16_t* buffer;
  int length = 0;
  void Put(char16_t c) {
    // length keeps counting past the cap, so callers can see that a field is too long while the
    // buffer never overflows.
    if (buffer && length < kPasteCellChars) buffer[length] = c;
    ++length;
  }
  void Finish() {
    // The terminator goes at min(length, kPasteCellChars), so a buffer needs kPasteCellChars + 1
    // units.
    if (buffer) buffer[std::min(length, kPasteCellChars)] = 0;
  }
};

void Stop(const char16_t* text) {
  plat::ShowMessage(text, plat::kCaptionStop, plat::PromptIcon::Error);
}

}  // namespace

// True only when the text opens with a double quote, contains a CR or LF before a closing quote,
// has no TAB before that quote, and the quote is followed by TAB, CR or the end. The unescaped
// length must also stay within kPasteCellChars. A doubled quote counts as one unit and each line
// break counts as two, as stored; for example, quote, a, LF, b, quote counts 4.
bool CMyKavDraw::IsQuotedBreakField(const char16_t* text) {
  if (!text || text[0] != kQuote) return false;
  bool sawBreak = false;
  int count = 0;
  for (const char16_t* p = text + 1; *p; ++p) {
    if (*p == kTab) return false;
    if (*p == kQuote) {
      if (p[1] == kQuote) {
        ++p;
        ++count;
        continue;
      }
      const char16_t next = p[1];
      return sawBreak && (next == kTab || next == kCr || next == 0) && count <= kPasteCellChars;
    }
    if (*p == kCr || *p == kLf) {
      sawBreak = true;
      if (*p == kCr && p[1] == kLf) ++p;
      count += 2;
    } else {
      ++count;
    }
    if (count > kPasteCellChars) return false;
  }
  // A field that never closes its quote is not treated as quoted.
  return false;
}

// Returns a pointer to the character that stopped the field (TAB, CR or terminator) for the caller
// to act on. Only kParseTab unquotes a quoted field, and only one that holds a line break; any
// other field is taken literally with its quotes, which only set quotesMet.
const char16_t* CMyKavDraw::ParseTsvField(int mode, const char16_t* text, char16_t* buffer,
                                          int* lineBreaks, int* length, int* quotesMet) {
  FieldSink out{buffer};
  const char16_t* p = text;
  if (mode == kParseTab && IsQuotedBreakField(text)) {
    *quotesMet = 1;
    for (++p; *p; ++p) {
      if (*p == kQuote) {
        if (p[1] != kQuote) {
          // Steps past the closing quote, so p rests on the TAB, CR or terminator that
          // IsQuotedBreakField required.
          ++p;
          break;
        }
        ++p;
        out.Put(kQuote);
      } else if (*p == kCr) {
        out.Put(kCr);
        if (p[1] == kLf) out.Put(*++p);
        ++*lineBreaks;
      } else if (*p == kLf) {
        out.Put(kCr);
        out.Put(kLf);
        ++*lineBreaks;
      } else {
        out.Put(*p);
      }
    }
  } else {
    for (; *p && *p != kTab && *p != kCr; ++p) {
      // A bare LF is stored as CR LF but isn't counted in lineBreaks. quotesMet and lineBreaks are
      // only ever set or raised, so callers zero them first.
      if (*p == kLf) out.Put(kCr);
      if (*p == kQuote) *quotesMet = 1;
      out.Put(*p);
    }
  }
  out.Finish();
  *length = out.length;
  return p;
}

// A separator or CR ends a field only outside quotes. tabError keeps the first problem found: 1
// for a TAB inside quotes, 2 for a TAB outside them, which can happen only in comma mode because
// there TAB is not the separator.
const char16_t* CMyKavDraw::ParseCsvField(int mode, const char16_t* text, char16_t* buffer,
                                          int* lineBreaks, int* length, int* quotesMet,
                                          int* tabError) {
  const char16_t sep = mode == kParseComma ? u',' : kTab;
  FieldSink out{buffer};
  bool inQuotes = false;
  const char16_t* p = text;
  while (*p) {
    const char16_t c = *p;
    if (!inQuotes) {
      if (c == kCr || c == sep) break;
      // A quote can open mid-field and closes at a single quote, so ab"c,d"e parses as one field,
      // abc,de.
      if (c == kQuote) {
        inQuotes = true;
        *quotesMet = 1;
      } else {
        if (c == kTab && *tabError == 0) *tabError = 2;
        out.Put(c);
      }
      ++p;
      continue;
    }
    if (c == kQuote) {
      if (p[1] == kQuote) {
        out.Put(kQuote);
        ++p;
      } else {
        inQuotes = false;
      }
    } else if (c == kCr) {
      out.Put(kCr);
      if (p[1] == kLf) out.Put(*++p);
      ++*lineBreaks;
    } else if (c == kLf) {
      out.Put(kCr);
      out.Put(kLf);
      ++*lineBreaks;
    } else {
      if (c == kTab && *tabError == 0) *tabError = 1;
      out.Put(c);
    }
    ++p;
  }
  out.Finish();
  *length = out.length;
  return p;
}

// Length, quote and TAB results are dropped here, because storing runs only after MeasurePasteRows
// has checked them.
const char16_t* CMyKavDraw::ParsePasteField(int mode, const char16_t* text, char16_t* buffer,
                                            int* lineBreaks) {
  int length = 0, quotes = 0, tabError = 0;
  if (mode == kParseComma || mode == kParseTabQuoted) {
    return ParseCsvField(mode, text, buffer, lineBreaks, &length, &quotes, &tabError);
  }
  return ParseTsvField(mode, text, buffer, lineBreaks, &length, &quotes);
}

// First tries the whole current record plus the new bytes. Failing that, it measures the record
// without columns startCol..lastCol, which the paste overwrites, and stops with a message if that
// still doesn't fit.
bool CMyKavDraw::RowTakesPaste(int row, int startCol, int lastCol, int bytes) {
  if (bytes + m_sheet->GetRecordSize(row) <= kPasteRowBytes) return true;
  m_sheet->OpenRecord(row);
  const int rest = m_sheet->GetRecordSizeExcept(startCol, lastCol);
  m_sheet->CloseRecordBuffer();
  if (bytes + rest <= kPasteRowBytes) return true;
  Stop(u"１行内のデータサイズが最大値を超えたため登録出来ません。");
  return false;
}

PasteArea CMyKavDraw::MeasurePaste(int mode, int startCol, const char16_t* text, int* quotesMet) {
  return MeasurePasteRows(mode, startCol, m_cursorRow, INT_MAX, text, quotesMet, false,
                          nullptr);
}

// A dry run that parses with a null buffer and returns the covered area, or a default PasteArea
// that callers treat as refused through firstCol < 0. Rows past rowLimit, and every row when
// transposed, are parsed for shape only, with no hidden-row skipping or size check. fieldLengths
// gets one vector per text row.
PasteArea CMyKavDraw::MeasurePasteRows(int mode, int startCol, int startRow, int rowLimit,
                                       const char16_t* text, int* quotesMet, bool transposed,
                                       std::vector<std::vector<int>>* fieldLengths) {
  PasteArea refused;
  *quotesMet = 0;
  if (!m_sheet || !text) return refused;
  const bool csv = mode == kParseComma || mode == kParseTabQuoted;
  const char16_t sep = mode == kParseComma ? u',' : kTab;
  PasteArea area{startCol, startRow, startCol, startRow};
  int row = startRow;
  const char16_t* p = text;
  for (;;) {
    const bool checked = !transposed && row <= rowLimit;
    if (checked) {
      while (row < kViewMaxRows && !m_sheet->IsRecordVisible(row)) ++row;
      if (row >= kViewMaxRows) {
        Stop(u"最大行数を超えるため貼り付け出来ません。");
        return refused;
      }
    }
    if (fieldLengths) fieldLengths->emplace_back();
    int col = startCol, bytes = 0;
    for (;;) {
      int breaks = 0, length = 0, tabError = 0;
      p = csv ? ParseCsvField(mode, p, nullptr, &breaks, &length, quotesMet, &tabError)
              : ParseTsvField(mode, p, nullptr, &breaks, &length, quotesMet);
      if (tabError == 1) {
        Stop(u"ダブルコーテーションの囲み中にタブ文字は使用出来ません。");
        return refused;
      }
      if (tabError == 2 && mode == kParseComma) {
        Stop(u"カンマ区切りでタブ文字は使用出来ません。");
        return refused;
      }
      if (length > kPasteCellChars) {
        Stop(u"１セル内の文字数が最大数を超えるため貼り付け出来ません。");
        return refused;
      }
      // Estimated stored size: 2 per unit plus 2 per field, so fields of 3 and 0 units give 8 + 2
      // = 10.
      bytes += 2 * length + 2;
      if (fieldLengths) fieldLengths->back().push_back(length);
      if (*p != sep) break;
      ++p;
      ++col;
    }
    area.lastCol = std::max(area.lastCol, col);
    if (checked && row < kViewMaxRows) {
      if (!RowTakesPaste(row, startCol, col, bytes)) return refused;
      area.lastRow = row;
    }
    if (*p != kCr) break;
    // A trailing CR LF at the end of the text does not start an extra empty row.
    if (*++p == kLf) ++p;
    if (*p == 0) break;
    ++row;
  }
  if (!transposed) {
    if (area.lastCol >= kViewMaxColumns) {
      Stop(u"最大列数を超えるため貼り付け出来ません。");
      return refused;
    }
    if (row <= rowLimit && row >= kViewMaxRows) {
      Stop(u"最大行数を超えるため貼り付け出来ません。");
      return refused;
    }
  }
  return area;
}
