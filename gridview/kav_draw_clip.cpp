// The selection range handed to the sheet, and the selection written as TAB- or comma-separated
// text for the clipboard.
#include <algorithm>
#include <vector>

#include "core/db.h"
#include "core/global.h"
#include "gridview/kav_draw.h"
#include "platform/base/clipboard.h"

namespace {

constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';
constexpr char16_t kTab = u'\t';

}  // namespace

// With no selection (m_selState 0) the range collapses to the cursor cell. Otherwise anchor and
// end are ordered so that col1 <= col2 and row1 <= row2. Column and whole-sheet selections are
// then widened to every row, and row and whole-sheet selections to every used column.
void CMyKavDraw::GetSelectionRange(int* col1, int* row1, int* col2, int* row2) const {
  if (m_selState == 0) {
    *col1 = *col2 = m_cursorCol;
    *row1 = *row2 = m_cursorRow;
    return;
  }
  // Both are clamped to 0, so a missing or empty sheet gives a 0..0 span instead of 0..-1; a row
  // count of 0 gives max(0, -1) = 0.
  const int lastRow = std::max(0, (m_sheet ? m_sheet->GetRowCount() : 0) - 1);
  const int lastCol = std::max(0, (m_sheet ? m_sheet->GetUsedColumnCount() : 0) - 1);
  *col1 = std::min(m_anchorCol, m_endCol);
  *col2 = std::max(m_anchorCol, m_endCol);
  *row1 = std::min(m_anchorRow, m_endRow);
  *row2 = std::max(m_anchorRow, m_endRow);
  // Example: a column selection from anchor column 5 to end column 2 yields columns 2..5 and rows
  // 0..lastRow.
  if (m_selKind == kViewSelColumns || m_selKind == kViewSelSheet) {
    *row1 = 0;
    *row2 = lastRow;
  }
  if (m_selKind == kViewSelRows || m_selKind == kViewSelSheet) {
    *col1 = 0;
    *col2 = lastCol;
  }
}

// Returns -1 without a sheet, otherwise the result of the sheet call. Column and row selections
// pass ordered bounds; a plain block passes anchor and end as they stand.
int CMyKavDraw::PassSelectionToSheet() {
  if (!m_sheet) return -1;
  if (m_selState == 0) return m_sheet->SetCursor(m_cursorCol, m_cursorRow, 1);
  switch (m_selKind) {
    case kViewSelColumns:
      return m_sheet->SelectColumns(std::min(m_anchorCol, m_endCol), std::max(m_anchorCol, m_endCol));
    case kViewSelRows:
      return m_sheet->SelectRows(std::min(m_anchorRow, m_endRow), std::max(m_anchorRow, m_endRow));
    case kViewSelSheet:
      return m_sheet->SelectAll();
    default:
      return m_sheet->SetSelection(m_anchorCol, m_anchorRow, m_endCol, m_endRow);
  }
}

// Gives an empty string when there is no sheet, when the read can't begin, or when ReadText
// returns null.
std::u16string CMyKavDraw::StoredText(int col, int row) {
  if (!m_sheet || !m_sheet->BeginRead(col, row, 0)) return {};
  const char16_t* text = m_sheet->ReadText();
  return text ? std::u16string(text) : std::u16string();
}

// Writes one field, which ends at its first TAB or terminator, and returns the number of units. A
// null buffer only counts, so callers can size a buffer before filling it. Comma output turns
// every kind except the two always-quote kinds into quote-on-break.
int CMyKavDraw::QuoteCopyField(int comma, int kind, const char16_t* text, char16_t* buffer) {
  if (comma && kind != kCopyQuoteAlways && kind != kCopyQuoteAlwaysSingle) kind = kCopyQuoteOnBreak;
  const char16_t q = kind == kCopyQuoteAlwaysSingle ? u'\'' : u'"';
  // Quoting is ruled out only for TAB output with the never-quote kind.
  const bool canQuote = comma || kind != kCopyQuoteNever;
  bool quoted = kind == kCopyQuoteAlways || kind == kCopyQuoteAlwaysSingle;
  const char16_t* end = text;
  while (*end && *end != kTab) ++end;
  // The scan stops as soon as quoting is decided. Example: TAB output with quote-on-break-or-quote
  // turns a"b into "a""b", because the quote character itself triggers quoting and is doubled.
  for (const char16_t* p = text; p < end && !quoted; ++p) {
    if (*p == kCr && canQuote) quoted = true;
    if (*p == q && (comma || kind != kCopyQuoteOnBreak) && canQuote) quoted = true;
    if (*p == u'"' && comma) quoted = true;
    if (*p == u',' && comma) quoted = true;
  }
  int n = 0;
  auto put = [&](char16_t c) {
    if (buffer) buffer[n] = c;
    ++n;
  };
  if (quoted) put(q);
  for (const char16_t* p = text; p < end; ++p) {
    // A CR or a CR LF pair is written as one CR LF; a lone LF is copied unchanged and by itself
    // never causes quoting.
    if (*p == kCr) {
      if (p + 1 < end && p[1] == kLf) ++p;
      put(kCr);
      put(kLf);
    } else if (*p == q && quoted) {
      put(q);
      put(q);
    } else {
      put(*p);
    }
  }
  if (quoted) put(q);
  return n;
}

// Meant to be called twice, first with a null buffer to count and then with a buffer to fill; no
// terminator is written. Pending edits are flushed, the selection is synced to the sheet, and the
// copy mark is set, with cut passed as 1 or 0. Hidden rows are skipped.
int CMyKavDraw::CopySelectionText(int comma, int quoteKind, char16_t* buffer, int cut) {
  if (!m_sheet) return 0;
  m_sheet->FlushRecord();
  PassSelectionToSheet();
  m_reader->SetCopyMark(m_sheet, cut ? 1 : 0);
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  GetSelectionRange(&c1, &r1, &c2, &r2);
  const char16_t sep = comma ? u',' : kTab;
  // The same normalisation that QuoteCopyField applies is done here so that both agree.
  if (comma && quoteKind != kCopyQuoteAlways && quoteKind != kCopyQuoteAlwaysSingle) quoteKind = kCopyQuoteOnBreak;
  const bool single = c1 == c2 && r1 == r2;
  int n = 0;
  for (int r = r1; r <= r2; ++r) {
    if (!m_sheet->IsRecordVisible(r)) continue;
    bool hasBreak = false;
    for (int c = c1; c <= c2; ++c) {
      if (c > c1) {
        if (buffer) buffer[n] = sep;
        ++n;
      }
      std::u16string text;
      if (m_sheet->BeginRead(c, r, 0)) {
        const char16_t* t = m_sheet->ReadDisplayText(1);
        if (t) text = t;
      }
      hasBreak = hasBreak || text.find_first_of(u"\r\n") != std::u16string::npos;
      n += QuoteCopyField(comma, quoteKind, text.c_str(), buffer ? buffer + n : nullptr);
    }
    // Every row ends in CR LF except a single-cell copy with no line break. So one cell holding
    // abc gives 3 units, and a 2x2 range gives field, sep, field, CR LF per row.
    if (!single || hasBreak) {
      if (buffer) {
        buffer[n] = kCr;
        buffer[n + 1] = kLf;
      }
      n += 2;
    }
  }
  return n;
}

// An unknown tag returns false, which makes CopyToClipboard return -1. Only the default tag
// depends on lineBreaksOnly, which limits quoting to line breaks.
bool CMyKavDraw::DecodeCopyKind(int tag, bool lineBreaksOnly, int* comma, int* quote) {
  *comma = 0;
  switch (tag) {
    case kTextCopyDefault: *quote = lineBreaksOnly ? kCopyQuoteOnBreak : kCopyQuoteOnBreakOrQuote; return true;
    case kTextCopyTabBreak: *quote = kCopyQuoteOnBreak; return true;
    case kTextCopyTabAll: *quote = kCopyQuoteAlways; return true;
    case kTextCopyTabNone: *quote = kCopyQuoteNever; return true;
    case kTextCopyTabBreakQuote: *quote = kCopyQuoteOnBreakOrQuote; return true;
    case kTextCopyComma: *comma = 1; *quote = kCopyQuoteOnBreak; return true;
    case kTextCopyCommaDouble: *comma = 1; *quote = kCopyQuoteAlways; return true;
    case kTextCopyCommaSingle: *comma = 1; *quote = kCopyQuoteAlwaysSingle; return true;
    default: return false;
  }
}

// Counts first, then allocates length + 1 zeroed units and fills them. The view handed to the
// clipboard excludes the trailing zero. Returns the clipboard's SetText result.
int CMyKavDraw::CopyToClipboard(int tag, int cut) {
  int comma = 0, kind = 0;
  if (!DecodeCopyKind(tag, m_global->GetCpDblRetOnly(), &comma, &kind)) return -1;
  const int length = CopySelectionText(comma, kind, nullptr, cut);
  std::vector<char16_t> buffer(static_cast<size_t>(length) + 1, 0);
  CopySelectionText(comma, kind, buffer.data(), cut);
  return plat::CurrentClipboard().SetText(std::u16string_view(buffer.data(), length));
}

// A nonzero GetText result is returned as is and leaves *text untouched.
int CMyKavDraw::ReadClipboardText(std::u16string* text) {
  std::u16string raw;
  const int result = plat::CurrentClipboard().GetText(raw);
  if (result != 0) return result;
  // Other programs here end lines with LF alone; without any CR such a text would paste as one
  // row, so its LFs become row ends.
  if (raw.find(kCr) == std::u16string::npos) {
    text->clear();
    for (char16_t c : raw) {
      // Example: a, LF, b becomes a, CR, LF, b.
      if (c == kLf) text->push_back(kCr);
      text->push_back(c);
    }
  } else {
    *text = std::move(raw);
  }
  return 0;
}
