// The series fill: continuing the texts of a source block to the right and downwards, as numbers
// inside texts, dates, weekday and month names, or by repeating the source.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/db.h"
#include "gridview/kav_draw.h"
#include "platform/base/text.h"

namespace {

// Texts longer than this are not continued: the frame text is repeated as it stands.
constexpr size_t kMaxSeriesText = 500;
// Longer digit runs are not read as numbers (their doubled value would not fit).
constexpr int kMaxSeriesDigits = 10;

// The entries lie back to back in items, each width characters long, count of them; for example,
// the third list is 21 characters for 7 entries of 3.
struct SeriesList {
  const char16_t* items;
  int width;
  int count;
};
constexpr SeriesList kSeriesLists[] = {
    {u"日月火水木金土", 1, 7},
    {u"日曜日月曜日火曜日水曜日木曜日金曜日土曜日", 3, 7},
    {u"SunMonTueWedThuFriSat", 3, 7},
    {u"JanFebMarAprMayJunJulAugSepOctNovDec", 3, 12},
};

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// No overflow check is made, so callers keep count at or below kMaxSeriesDigits; "042" with count
// 3 gives 42.
int64_t DigitsValue(const char16_t* text, int count) {
  int64_t value = 0;
  for (int i = 0; i < count; ++i) value = value * 10 + (text[i] - u'0');
  return value;
}

}  // namespace

void CMyKavDraw::SetPublic(CMyPublic* pub) { m_public = pub; }

// An object given to SetPublic is used but not owned. Without one, an own object is made on the
// first call and kept for every later call.
CMyPublic& CMyKavDraw::Public() {
  if (m_public) return *m_public;
  if (!m_ownPublic) m_ownPublic = std::make_unique<CMyPublic>();
  return *m_ownPublic;
}

// Empty when there is no sheet or BeginRead fails; mode has the meanings of ReadDisplayText.
std::u16string CMyKavDraw::CellText(int col, int row, int mode) {
  if (!m_sheet || !m_sheet->BeginRead(col, row, 0)) return {};
  const char16_t* text = m_sheet->ReadDisplayText(mode);
  return text ? std::u16string(text) : std::u16string();
}

// The block's undo step is recorded first, and a failure returns false before the copy mark or
// recording change. The caller must pass previous back to SetUndoRecording once its writes are
// done.
bool CMyKavDraw::BeginRangeWrite(int col1, int row1, int col2, int row2, uint8_t* previous) {
  if (m_sheet->RecordCellsUndo(kSelBlock, col1, row1, col2, row2) < 0) return false;
  m_sheet->ClearCopyMark();
  *previous = m_sheet->SetUndoRecording(0);
  return true;
}

int CMyKavDraw::CountLeadingDigits(const char16_t* text) {
  int n = 0;
  while (text && IsAsciiDigit(text[n])) ++n;
  return n;
}

const char16_t* CMyKavDraw::NextSeriesText(const char16_t* older, const char16_t* newer, int swap,
                                           char16_t* buffer) {
  if (!older) older = u"";
  if (!newer) newer = u"";
  // The frame is the text whose non-numeric parts carry into the result: the older one, or the
  // newer one when swap is 1. Without a buffer, or when either text is too long, the frame comes
  // back unchanged.
  const char16_t* frame = swap == 1 ? newer : older;
  if (!buffer) return frame;
  if (plat::StrLen(older) > kMaxSeriesText || plat::StrLen(newer) > kMaxSeriesText) return frame;
  // Copies: the buffer may be one of the texts, and the utility object's results are remade by
  // its next call.
  const std::u16string p(frame), q(swap == 1 ? older : newer);
  CMyPublic& pub = Public();
  const char16_t* found = pub.NextDateInSeries(p.c_str(), q.c_str());
  // Dates are tried first, then each list in order, stopping at the first non-empty result.
  for (const SeriesList& list : kSeriesLists) {
    if (found && *found) break;
    found = pub.NextInList(p.c_str(), q.c_str(), list.items, list.width, list.count);
  }
  if (found && *found) {
    plat::StrCopy(buffer, kSeriesTextChars, found);
    return buffer;
  }
  // Otherwise the common prefix is kept up to the first place where both texts have a digit, and
  // that run becomes the next number. For example, with "item07" and "item09" and swap 0: pValue
  // 7, qValue 9, next 11, giving "item11". If the texts differ before any digit, the frame comes
  // back as it stands.
  std::u16string out;
  size_t i = 0;
  for (; i < p.size() && i < q.size(); ++i) {
    if (IsAsciiDigit(p[i]) && IsAsciiDigit(q[i])) {
      const int pRun = CountLeadingDigits(p.c_str() + i), qRun = CountLeadingDigits(q.c_str() + i);
      if (pRun > kMaxSeriesDigits || qRun > kMaxSeriesDigits) break;
      const int64_t pValue = DigitsValue(p.c_str() + i, pRun);
      const int64_t qValue = DigitsValue(q.c_str() + i, qRun);
      const int64_t newValue = swap == 1 ? pValue : qValue;
      const int64_t oldValue = swap == 1 ? qValue : pValue;
      // This is the absolute value of 2·new − old, so the result is never negative; old 9 and new
      // 3 give |6 − 9| = 3.
      const int64_t next = std::max(2 * newValue - oldValue, oldValue - 2 * newValue);
      std::u16string digits;
      for (const char c : std::to_string(next)) digits += static_cast<char16_t>(c);
      const size_t width = static_cast<size_t>(std::max(pRun, qRun));
      // Zero padding happens only when either run starts with '0'. For example, "07" and "08" give
      // "09", while "7" and "8" give "9".
      if ((p[i] == u'0' || q[i] == u'0') && digits.size() < width) {
        digits.insert(0, width - digits.size(), u'0');
      }
      out += digits;
      // The frame's own run length is skipped, so the append resumes after the frame's digits.
      i += static_cast<size_t>(pRun);
      break;
    }
    if (p[i] != q[i]) break;
    out += p[i];
  }
  out.append(p, i, std::u16string::npos);
  plat::StrCopy(buffer, kSeriesTextChars, out.c_str());
  return buffer;
}

// Returns -1 for no sheet, a failed undo step or no visible row to fill downward. It returns 0
// when the target does not start at the source's top-left cell; otherwise 1, or ShowStoreError's
// result after a failed store.
int CMyKavDraw::FillSeriesFromSource() {
  if (!m_sheet) return -1;
  m_sheet->FlushRecord();
  const int tc1 = std::min(m_anchorCol, m_endCol), tc2 = std::max(m_anchorCol, m_endCol);
  const int tr1 = std::min(m_anchorRow, m_endRow), tr2 = std::max(m_anchorRow, m_endRow);
  const int sc1 = std::min(m_fillSource[0], m_fillSource[2]);
  const int sc2 = std::max(m_fillSource[0], m_fillSource[2]);
  const int sr1 = std::min(m_fillSource[1], m_fillSource[3]);
  const int sr2 = std::max(m_fillSource[1], m_fillSource[3]);
  if (tc1 != sc1 || tr1 != sr1 || tc1 < 0 || tr1 < 0) return 0;
  // Known before anything is written, so that a fill with nowhere to go leaves no undo step.
  const int firstBelow = NextVisibleRow(sr2, 1);
  if (tr2 > sr2 && firstBelow < 0) return -1;

  const bool card = m_sheet->IsCardMode();
  uint8_t previous = 0;
  // In card mode each stored cell records its own undo. Otherwise one block step covers the whole
  // target, and per-cell recording is off.
  if (card) {
    // Each stored cell records itself.
    previous = m_sheet->SetUndoRecording(1);
    m_sheet->ClearCopyMark();
  } else if (!BeginRangeWrite(tc1, tr1, tc2, tr2, &previous)) {
    return -1;
  }
  CMyPublic& pub = Public();
  pub.SetDateFormat(u"yyyy/mm/dd");
  std::vector<char16_t> buffer(kSeriesTextChars, 0);
  int result = 1;
  // The next text from an older and a newer cell; the first one of a pass takes the date format
  // from its older text.
  bool formatTaken = false;
  auto next = [&](int oc, int orow, int nc, int nrow) {
    const std::u16string older = CellText(oc, orow, 9), newer = CellText(nc, nrow, 9);
    if (!formatTaken) {
      pub.ParseShortDate(older.c_str(), 1);
      formatTaken = true;
    }
    // swap 0: the older cell's text is the frame.
    return std::u16string(NextSeriesText(older.c_str(), newer.c_str(), 0, buffer.data()));
  };
  auto store = [&](int col, int row, const std::u16string& text) {
    const int stored = m_sheet->SetCellText(col, row, text.c_str(), 0);
    if (stored < 0) result = CMyDB::ShowStoreError(stored);
    return stored >= 0;
  };

  // To the right, over the source's rows.
  const int width = sc2 - sc1 + 1;
  // With two source columns, each cell continues from the two cells just left of it, which may be
  // cells already written by this pass. Otherwise the source columns repeat in turn: width 3 and c
  // = sc2+4 give (3 % 3) = 0, so sc1. A failed store ends the row, and once result is no longer 1
  // the loop ends.
  for (int r = sr1; r <= std::min(sr2, tr2) && result == 1; ++r) {
    if (!m_sheet->IsRecordVisible(r)) continue;
    for (int c = sc2 + 1; c <= tc2; ++c) {
      const std::u16string text =
          width == 2 ? next(c - 2, r, c - 1, r) : CellText(sc1 + (c - sc2 - 1) % width, r, 9);
      if (!store(c, r, text)) break;
    }
  }

  // Downwards, over every column of the target.
  std::vector<int> sourceRows;
  for (int r = sr1; r <= sr2; ++r) {
    if (m_sheet->IsRecordVisible(r)) sourceRows.push_back(r);
  }
  // Reset so that the downward pass takes its date format from its own first older text.
  formatTaken = false;
  // With exactly two visible source rows, each new row continues from the last two rows, and older
  // and newer then shift down onto the rows just written. Otherwise the source rows repeat in
  // turn: three rows and k = 4 give sourceRows[1].
  const bool pairs = sourceRows.size() == 2;
  int older = pairs ? sourceRows[0] : -1, newer = pairs ? sourceRows[1] : -1;
  size_t k = 0;
  for (int r = firstBelow; result == 1 && !sourceRows.empty() && r >= 0 && r <= tr2;
       r = NextVisibleRow(r, 1), ++k) {
    for (int c = tc1; c <= tc2; ++c) {
      const std::u16string text =
          pairs ? next(c, older, c, newer) : CellText(c, sourceRows[k % sourceRows.size()], 9);
      if (!store(c, r, text)) break;
    }
    older = newer;
    newer = r;
  }

  // Recording is restored and the sheet recalculated even after a failed store.
  m_sheet->SetUndoRecording(previous);
  m_sheet->RecalcAll();
  return result;
}

// Only a block selection is filled. The source starts at the block's top-left cell and spans one
// or two filled cells in a direction that is filled. A filled bottom-left cell with an empty
// top-right cell makes a full-height source filled rightward; the mirror case makes a full-width
// source filled downward.
int CMyKavDraw::AutoFillSeries() {
  if (!m_sheet || GetSelectionKind() != kViewSelBlock) return 0;
  m_sheet->FlushRecord();
  int c1, r1, c2, r2;
  GetOperationRange(&c1, &r1, &c2, &r2);
  const bool leftEmpty = CellText(c1, r2, 9).empty();
  const bool topEmpty = CellText(c2, r1, 9).empty();
  int lastCol = c2, lastRow = r2;
  if (!(topEmpty && !leftEmpty)) {
    lastRow = r1;
    const int below = NextVisibleRow(r1, 1);
    // The second source row is taken only when it is the next visible row, inside the block and
    // not empty.
    if (below >= 0 && below <= r2 && !CellText(c1, below, 9).empty()) lastRow = below;
  }
  if (!(!topEmpty && leftEmpty)) {
    lastCol = c1;
    if (c1 + 1 <= c2 && !CellText(c1 + 1, r1, 9).empty()) lastCol = c1 + 1;
  }
  m_fillSource[0] = c1;
  m_fillSource[1] = r1;
  m_fillSource[2] = lastCol;
  m_fillSource[3] = lastRow;
  m_fillDrag = 1;
  const int result = FillSeriesFromSource();
  m_fillDrag = 0;
  return result;
}
