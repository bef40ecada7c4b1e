// Pasting text at the cursor (once, repeated over the selected rows, or transposed) and pasting
// the program's own copy of a range.
#include <algorithm>
#include <vector>

#include "core/db.h"
#include "core/global.h"
#include "gridview/kav_draw.h"
#include "platform/base/number.h"
#include "platform/base/prompt.h"

namespace {

constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';
constexpr char16_t kTab = u'\t';

void Stop(const std::u16string& text) {
  plat::ShowMessage(text, plat::kCaptionStop, plat::PromptIcon::Error);
}

// The first visible row at or below row; kViewMaxRows when none.
int VisibleFrom(CMyDB* sheet, int row) {
  while (row < kViewMaxRows && !sheet->IsRecordVisible(row)) ++row;
  return row;
}

void WarnQuotes(bool breaksInQuotes) {
  plat::ShowMessage(breaksInQuotes ? u"ダブルコーテーション（改行データ）を含む\nテキストを貼付ました。"
                                   : u"ダブルコーテーションを含むテキストを貼付ました。",
                    plat::kCaptionWarning, plat::PromptIcon::Warning);
}

}  // namespace

bool CMyKavDraw::StorePastedCell(int col, int row, const char16_t* text, int update) {
  const int result = m_sheet->SetCellText(col, row, text, update);
  if (result >= 0) return true;
  if (result == -103) {
    Stop(u"１行内のデータサイズが最大値を超えたため貼り付けに失敗しました。(行：" +
         plat::Format("%d", row + 1) + u")");
  } else {
    Stop(u"貼り付けに失敗しました。(ERR:" + plat::Format("%d", result) + u",列:" +
         plat::Format("%d", col + 1) + u",行:" + plat::Format("%d", row + 1) + u")");
  }
  return false;
}

int CMyKavDraw::CheckCardLinkArea(const PasteArea& area) {
  int lastCol = area.lastCol;
  // When a selection is active, the checked width reaches at least its right edge.
  if (m_selState != 0) lastCol = std::max(lastCol, std::max(m_anchorCol, m_endCol));
  // Returns 1 when every cell in the area starts with ${, 0 when none does, and -1 when they are
  // mixed.
  const bool first = StoredText(area.firstCol, area.firstRow).rfind(u"${", 0) == 0;
  for (int r = area.firstRow; r <= area.lastRow; ++r) {
    for (int c = area.firstCol; c <= lastCol; ++c) {
      if ((StoredText(c, r).rfind(u"${", 0) == 0) != first) return -1;
    }
  }
  return first ? 1 : 0;
}

// In card mode a mixed area is refused and per-cell undo recording is turned on. Otherwise the
// written block is first recorded as one undo step and per-cell recording is turned off. *previous
// receives the earlier setting, which callers restore after storing.
bool CMyKavDraw::BeginPasteRecording(int cardMode, const PasteArea& checked,
                                     const PasteArea& written, const char16_t* mixedMessage,
                                     uint8_t* previous) {
  if (cardMode) {
    // In card mode each stored cell records itself.
    if (CheckCardLinkArea(checked) < 0) {
      Stop(mixedMessage);
      return false;
    }
    *previous = m_sheet->SetUndoRecording(1);
    return true;
  }
  if (m_sheet->RecordCellsUndo(kSelBlock, written.firstCol, written.firstRow, written.lastCol,
                               written.lastRow) < 0) {
    return false;
  }
  *previous = m_sheet->SetUndoRecording(0);
  return true;
}

// Everything is measured before anything is stored, so a refused paste changes nothing. A block or
// column selection moves the start to its leftmost column. A block or row selection makes the text
// repeat from the first selected row down to the last.
int CMyKavDraw::PasteText(int mode, const char16_t* text, int cardMode) {
  if (!m_sheet || !text) return -1;
  const char16_t sep = mode == kParseComma ? u',' : kTab;
  m_sheet->FlushRecord();
  int startCol = m_cursorCol;
  if (m_selState != 0 && m_selKind != kViewSelSheet && m_selKind != kViewSelRows) {
    startCol = std::min(m_anchorCol, m_endCol);
    if (startCol < 0) startCol = m_cursorCol;
  }
  const bool repeat = m_selState != 0 && m_selKind != kViewSelSheet && m_selKind != kViewSelColumns;
  int quotes = 0;
  PasteArea area;
  int rowLimit = kViewMaxRows - 1;
  if (!repeat) {
    area = MeasurePaste(mode, startCol, text, &quotes);
    if (area.firstCol < 0) return -1;
  } else {
    // Every repetition is measured on the rows it will be written to.
    const int firstRow = std::min(m_anchorRow, m_endRow);
    rowLimit = std::max(m_anchorRow, m_endRow);
    area = PasteArea{startCol, firstRow, startCol, rowLimit};
    // Each copy is measured from its own start row, and the next one starts after the last row it
    // reached. Example: rows 2..7 with no hidden rows and two-line text give copies at 2, 4 and 6;
    // the last one covers rows 6 and 7, then from becomes 8 and the loop ends. The max keeps from
    // advancing.
    for (int from = firstRow; from <= rowLimit;) {
      int met = 0;
      const PasteArea part = MeasurePasteRows(mode, startCol, from, rowLimit, text, &met, false, nullptr);
      if (part.firstCol < 0) return -1;
      quotes |= met;
      area.lastCol = std::max(area.lastCol, part.lastCol);
      from = std::max(part.lastRow, from) + 1;
    }
  }
  uint8_t previous = 0;
  if (!BeginPasteRecording(cardMode, area, area,
                           u"カードモード中、貼付先に連係しない項目と連係項目が混じる貼付は出来ません。",
                           &previous)) {
    return -1;
  }
  std::vector<char16_t> field(kPasteCellChars + 1, 0);
  const char16_t* p = text;
  int row = area.firstRow, col = startCol, textRows = 0;
  int result = 0;
  bool breaksInQuotes = false, recalc = false, rowStart = true;
  for (;;) {
    if (rowStart) {
      // Hidden rows are skipped here as they were during measuring, so the cells land where they
      // were checked.
      row = VisibleFrom(m_sheet, row);
      if (row >= kViewMaxRows) {
        Stop(u"表示項目が無いため貼り付けは出来ません。");
        result = -1;
        break;
      }
      if (row > rowLimit) break;
      rowStart = false;
    }
    // The first 11 text rows are stored with update 1; later rows use 0 and get one RecalcAll at
    // the end.
    const int update = textRows < 11 ? 1 : 0;
    if (!update) recalc = true;
    int breaks = 0;
    p = ParsePasteField(mode, p, field.data(), &breaks);
    if (breaks > 0) breaksInQuotes = true;
    if (!StorePastedCell(col, row, field.data(), update)) {
      result = -1;
      break;
    }
    if (*p == sep) {
      ++p;
      ++col;
      continue;
    }
    if (*p == kCr) {
      if (*++p == kLf) ++p;
    }
    if (*p == 0) {
      // At the end of the text a single paste stops, while a repeat starts the text again on the
      // next row. The repeat ends once the row passes rowLimit.
      if (!repeat) break;
      p = text;
    }
    ++row;
    ++textRows;
    col = startCol;
    rowStart = true;
  }
  // Recording is restored even after a failure; cells already stored stay stored.
  m_sheet->SetUndoRecording(previous);
  if (recalc) m_sheet->RecalcAll();
  if (result < 0) return result;
  // Returns 1 when quotes were met in TAB-separated text; the warning itself appears only if the
  // global setting asks for it.
  if (quotes && sep == kTab) {
    if (m_global->IsTabDblWarn()) WarnQuotes(breaksInQuotes);
    return 1;
  }
  return 0;
}

// Text row i goes to column cursorCol + i, and field k of each row goes to the k-th visible row
// from the cursor. Measuring runs with transposed set, so rows are checked here against the real
// target rows instead.
int CMyKavDraw::PasteTextTransposed(int mode, const char16_t* text, int cardMode) {
  if (!m_sheet || !text) return -1;
  const char16_t sep = mode == kParseComma ? u',' : kTab;
  m_sheet->FlushRecord();
  int quotes = 0;
  std::vector<std::vector<int>> lengths;
  const PasteArea area = MeasurePasteRows(mode, m_cursorCol, m_cursorRow, kViewMaxRows - 1, text,
                                          &quotes, true, &lengths);
  if (area.firstCol < 0) return -1;
  // The shape actually written: text rows become columns, fields become visible rows.
  const int lastCol = m_cursorCol + static_cast<int>(lengths.size()) - 1;
  if (lastCol >= kViewMaxColumns) {
    Stop(u"最大列を超える貼り付けは出来ません。");
    return -1;
  }
  size_t fields = 0;
  for (const auto& r : lengths) fields = std::max(fields, r.size());
  std::vector<int> targets;
  int row = m_cursorRow;
  for (size_t k = 0; k < fields; ++k) {
    // The first field may use the cursor row itself; each later field searches from the row after
    // the previous target.
    const int next = k > 0 ? row + 1 : row;
    row = VisibleFrom(m_sheet, next);
    if (row >= kViewMaxRows) {
      Stop(next >= kViewMaxRows ? u"最大行を超える貼り付けは出来ません。"
                                : u"表示項目が無いため貼り付けは出来ません。");
      return -1;
    }
    targets.push_back(row);
  }
  // Target row k holds field k of every text row, so text rows whose field k has 3 and 5 units
  // need 8 + 12 = 20 bytes.
  for (size_t k = 0; k < targets.size(); ++k) {
    int bytes = 0;
    for (const auto& r : lengths) {
      if (k < r.size()) bytes += 2 * r[k] + 2;
    }
    if (!RowTakesPaste(targets[k], m_cursorCol, lastCol, bytes)) return -1;
  }
  if (m_selState != 0) {
    Stop(u"縦横入替貼り付けでは範囲指定出来ません。");
    return -1;
  }
  uint8_t previous = 0;
  const PasteArea written{m_cursorCol, m_cursorRow, lastCol, targets.back()};
  if (!BeginPasteRecording(cardMode, area, written,
                           u"連係しない項目と連係項目との混合の恐れがあるため、貼り付け出来ません。",
                           &previous)) {
    return -1;
  }
  std::vector<char16_t> field(kPasteCellChars + 1, 0);
  const char16_t* p = text;
  int col = m_cursorCol, result = 0;
  size_t k = 0;
  bool breaksInQuotes = false;
  for (;;) {
    int breaks = 0;
    p = ParsePasteField(mode, p, field.data(), &breaks);
    if (breaks > 0) breaksInQuotes = true;
    // Cells are stored with update 0, and one RecalcAll follows.
    if (!StorePastedCell(col, targets[k], field.data(), 0)) {
      result = -1;
      break;
    }
    if (*p == sep) {
      ++p;
      ++k;
      continue;
    }
    // After a text row ends, the next one goes to the next column, starting again at the first
    // target row.
    if (*p == kCr && *++p == kLf) ++p;
    if (*p == 0) break;
    ++col;
    k = 0;
  }
  m_sheet->SetUndoRecording(previous);
  m_sheet->RecalcAll();
  if (result < 0) return result;
  if (quotes) {
    WarnQuotes(breaksInQuotes);
    return 1;
  }
  return 0;
}

// 0 and -9999 show nothing, known codes show a fixed message, and any other code is shown in a
// generic failure message.
void CMyKavDraw::ReportPasteResult(int result) {
  const char16_t* text = nullptr;
  switch (result) {
    case 0:
    case -9999: break;
    case -2: text = u"コピーモードでありません。"; break;
    // -3 is a full format or font table of this sheet, so the message says that.
    case -3: text = u"書式またはフォントの数が最大数を超えたため貼り付け出来ません。"; break;
    case -4: text = u"列が最大数を超えての貼り付け出来ません。"; break;
    case -5: text = u"行が最大数を超えての貼り付け出来ません。"; break;
    case -6: text = u"コピー元に複写貼り付けは出来ません。"; break;
    case -7: text = u"コピー元と異なる範囲指定は出来ません。"; break;
    case -8: text = u"カードモード中は貼り付け出来ません。"; break;
    case -103: text = u"１行内のデータサイズが最大値を超えたため貼り付けに失敗しました。"; break;
    default: Stop(u"貼り付けに失敗しました。(" + plat::Format("%d", result) + u")"); break;
  }
  if (text) Stop(text);
}

// The selection is synced first, because the sheet pastes the source's marked copy at its own
// selection.
int CMyKavDraw::PasteInternal(CMyDB* source, int mode) {
  if (!source || !m_sheet) return -1;
  (void)mode;  // the sheet pastes the copy as its mark says
  PassSelectionToSheet();
  const int result = m_sheet->PasteMarked(source);
  ReportPasteResult(result);
  // The code goes back to the caller, so that a failed paste is not taken for a done one.
  return result;
}
