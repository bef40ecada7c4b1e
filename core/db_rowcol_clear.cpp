// Clearing cells of a sheet, and the rule that aligns a cell text left or right.
#include <algorithm>

#include "core/db.h"

int CMyDB::ClearAll(int undoFlag) {
  if (undoFlag == 1 && RecordWholeSheetUndo() < 0) return -1;
  m_columns.Clear();
  m_columnCount = 0;
  m_records.Clear();
  return 0;
}

void CMyDB::ClearCells(int kind, int c1, int r1, int c2, int r2, bool hiddenToo) {
  if (c1 > c2) std::swap(c1, c2);
  if (r1 > r2) std::swap(r1, r2);
  c1 = std::max(c1, 0);
  // Rows past the stored ones hold nothing; opening them would create them.
  const int last = std::min(r2, m_records.GetCount() - 1);
  for (int row = std::max(r1, 0); row <= last; ++row) {
    if (!hiddenToo && !IsRecordVisible(row)) continue;
    OpenRecord(row);
    if (kind == 1) {
      if (c1 < m_rec.cellCount) {
        const int end = std::max(c1, std::min(c2, m_rec.cellCount - 1));
        FillEmptyCells(c1, end, m_rec.rowFormat);
        for (int c = c1; c <= end; ++c) MarkRFuncsDirty(c, row);
      }
    } else {
      for (int c = c1; c <= c2 && c < m_rec.cellCount; ++c) StoreCellText(c, u"", 0);
    }
    EvalFunctions(-1);
    StoreRecord();
  }
}

int CMyDB::ClearRange(int kind, int c1, int r1, int c2, int r2) {
  FlushRecord();
  ClearCells(kind, c1, r1, c2, r2, false);  // hidden rows keep their contents
  RecalcDirtyRFuncs();
  return 0;
}

int CMyDB::ClearSelection(int kind) {
  FlushRecord();
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  GetSelRange(&c1, &r1, &c2, &r2);
  const DBSelKind selKind = GetSelKind();
  if (IsCardMode()) {
    // Through SetCellText, so that the data sheet's fields are cleared and every cell keeps its
    // own undo record; the recalculation is done once at the end when it was held back.
    int stored = 0;
    for (int row = r1; row <= r2; ++row) {
      for (int c = c1; c <= c2; ++c) SetCellText(c, row, u"", stored++ < 11 ? 1 : 0);
    }
    if (stored > 11) RecalcAll();
    return 0;
  }
  uint8_t previous = 0;
  if (m_undo) {
    previous = SetUndoRecording(1);
    if (RecordCellsUndo(selKind, std::clamp(c1, 0, kMaxColumns - 1), std::clamp(r1, 0, kMaxRows - 1),
                        std::clamp(c2, 0, kMaxColumns - 1), std::clamp(r2, 0, kMaxRows - 1)) < 0) {
      SetUndoRecording(previous);
      return -1;
    }
    SetUndoRecording(0);
  }
  ClearRange(kind, c1, r1, c2, r2);
  if (m_undo) SetUndoRecording(previous);
  return 0;
}

namespace {

bool EndsWithin(const char16_t* text, int limit, int* length) {
  int n = 0;
  while (n <= limit && text[n]) ++n;
  *length = n;
  return n <= limit;
}

}  // namespace

int CMyDB::GetTextAlign(const char16_t* text, const CellFormat& format) {
  if (!text) text = u"";
  const int horizontal = format.align & 0x03;
  int length = 0;
  if (horizontal == 2) {
    if (!EndsWithin(text, 64, &length)) return 1;
    return std::find(text, text + length, u'\r') == text + length ? 2 : 1;
  }
  if (horizontal != 0) return horizontal;
  if (!text[0]) return 1;
  if (text[0] == u'+' || text[0] == u'-') ++text;
  if (!EndsWithin(text, 16, &length)) return 1;
  int points = 0;
  for (int i = 0; i < length; ++i) {
    const char16_t ch = text[i];
    if (ch == u'.') {
      if (++points > 1) return 1;
    } else if (ch != u',' && (ch < u'0' || ch > u'9')) {
      return 1;
    }
  }
  return 2;
}
