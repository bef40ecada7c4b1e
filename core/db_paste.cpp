// Pasting the marked range of a sheet into this sheet's selection.
#include <algorithm>
#include <vector>

#include "core/db.h"

// PasteMarked fills this plan and PasteCells reads it: the two ranges and how the mark is laid
// over the destination. A false *AsMarked means the destination is filled in that direction by
// repeating the mark.
struct CMyDB::PastePlan {
  bool sameSheet = false;
  int mk = 0, sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;  // the mark
  int dk = 0, dx1 = 0, dy1 = 0, dx2 = 0, dy2 = 0;  // the destination selection
  bool rowsAsMarked = true, columnsAsMarked = true, blockAsMarked = true;
  int lastColumn = 0, lastRow = 0;
  std::vector<int> visibleSource;  // visible source rows sy1..sy2
};

namespace {

// True when the ranges s1..s2 and d1..d2 share an index: 2..5 and 4..8 do, and 1..10 and 3..4 do
// through the last test.
bool Overlap(int s1, int s2, int d1, int d2) {
  return (d1 <= s1 && s1 <= d2) || (d1 <= s2 && s2 <= d2) || (s1 <= d1 && d1 <= s2);
}

bool WholeKind(int kind) { return kind == kSelRows || kind == kSelColumns || kind == kSelSheet; }

// The visible row at or after row, -1 when none before the row limit.
int NextVisibleRow(const CMyDB& sheet, int row) {
  while (row < kMaxRows && !sheet.IsRecordVisible(row)) ++row;
  return row < kMaxRows ? row : -1;
}

}  // namespace

// Returns 0 or a negative code: -8 in card mode, -2 without a mark, -7 for mismatched kinds, -6
// for an overlap within one sheet, -4 or -5 past the last column or row, -9999 when undo cannot be
// recorded, -3 when a column definition fails, or an error from PasteCells.
int CMyDB::PasteMarked(CMyDB* source) {
  if (IsCardMode()) return -8;
  if (!source || !source->HasCopyMark()) return -2;
  FlushRecord();
  source->FlushRecord();

  PastePlan p;
  p.sameSheet = source == this;
  source->GetCopyMark(&p.mk, &p.sx1, &p.sy1, &p.sx2, &p.sy2);
  p.dk = GetSelKind();
  GetSelRange(&p.dx1, &p.dy1, &p.dx2, &p.dy2);
  const bool cellOrBlock = p.dk == kSelCell || p.dk == kSelBlock;
  // A rows mark pasted onto a cell or block in column 0 widens the selection to those whole rows.
  // A columns mark pasted onto row 0 widens it to whole columns. The selection is then read again.
  if (p.mk == kSelRows && cellOrBlock && p.dx1 == 0 && p.dx2 == 0) {
    SelectRows(p.dy1, p.dy2);
  } else if (p.mk == kSelColumns && cellOrBlock && p.dy1 == 0 && p.dy2 == 0) {
    SelectColumns(p.dx1, p.dx2);
  }
  p.dk = GetSelKind();
  GetSelRange(&p.dx1, &p.dy1, &p.dx2, &p.dy2);

  // A whole-rows, whole-columns or whole-sheet mark needs a destination of the same kind. A cell
  // or block mark may not go onto a whole-kind destination.
  if (WholeKind(p.mk) ? p.dk != p.mk : WholeKind(p.dk)) return -7;
  // The range lying where it already is: nothing to do, before any overlap refusal.
  if (p.sameSheet && p.sx1 == p.dx1 && p.sy1 == p.dy1) return 0;

  if (p.mk == kSelRows) {
    if (p.sameSheet && Overlap(p.sy1, p.sy2, p.dy1, p.dy2)) return -6;
    if (p.dy2 > p.dy1) p.rowsAsMarked = false;
  } else if (p.mk == kSelColumns) {
    if (p.sameSheet && Overlap(p.sx1, p.sx2, p.dx1, p.dx2)) return -6;
    if (p.dx2 > p.dx1) p.columnsAsMarked = false;
  } else if (p.mk == kSelCell && p.dk == kSelBlock) {
    // A single cell pasted onto a block fills every cell of the block.
    p.blockAsMarked = false;
  } else if (p.mk != kSelSheet) {
    if (p.sameSheet && Overlap(p.sy1, p.sy2, p.dy1, p.dy2) && Overlap(p.sx1, p.sx2, p.dx1, p.dx2))
      return -6;
    if (p.dy2 > p.dy1) p.rowsAsMarked = false;
  }

  for (int row = p.sy1; row <= p.sy2; ++row) {
    if (source->IsRecordVisible(row)) p.visibleSource.push_back(row);
  }
  const bool asMarked = p.rowsAsMarked && p.blockAsMarked;
  // Example: marked columns 2..4 pasted as marked at column 7 end at column 9. When they are
  // repeated, they end at dx2.
  p.lastColumn = p.columnsAsMarked && p.blockAsMarked ? p.dx1 + (p.sx2 - p.sx1) : p.dx2;
  p.lastRow = p.dy2;
  if (asMarked) {
    p.lastRow = p.dy1 + (p.sy2 - p.sy1);
    // The end row walks the visible destination rows, one for each visible source row. Source rows
    // 5..7 pasted at row 10 with row 11 hidden land on 10, 12 and 13, so lastRow is 13. Running
    // out of visible rows gives kMaxRows and then -5.
    if (!p.visibleSource.empty()) {
      int row = p.dy1 - 1;
      for (size_t i = 0; i < p.visibleSource.size() && row < kMaxRows; ++i) {
        row = NextVisibleRow(*this, row + 1);
        if (row < 0) row = kMaxRows;
      }
      p.lastRow = row;
    }
  }
  if (p.lastColumn >= kMaxColumns) return -4;
  if (p.lastRow >= kMaxRows) return -5;

  // Undo covers the destination, plus the source when a cut within one sheet clears it. Recording
  // is then turned off so the single cell writes are not recorded a second time.
  if (RecordRangeUndo(p.dk, p.dx1, p.dy1, p.lastColumn, p.lastRow) < 0) return -9999;
  if (p.sameSheet && source->IsCutMark() &&
      RecordRangeUndo(p.mk, p.sx1, p.sy1, p.sx2, p.sy2) < 0)
    return -9999;
  const uint8_t previous = SetUndoRecording(0);

  int result = 0;
  if (p.dk == kSelSheet && !p.sameSheet) CopySheetDefaults(source);
  if (p.dk == kSelColumns || p.dk == kSelSheet) {
    if (p.columnsAsMarked) {
      const int n = p.sx2 - p.sx1;
      for (int i = 0; i <= n && result == 0; ++i) {
        const int k = p.sx1 < p.dx1 ? n - i : i;  // a move to the right runs from the right
        if (CopyColumnDefFrom(p.dx1 + k, source, p.sx1 + k) < 0) result = -3;
      }
    } else {
      // Destination columns take the marked columns in turn: columns 2..3 onto 5..9 give 2, 3, 2,
      // 3, 2.
      for (int c = p.dx1, from = p.sx1; c <= p.lastColumn && result == 0; ++c) {
        if (CopyColumnDefFrom(c, source, from) < 0) result = -3;
        from = from >= p.sx2 ? p.sx1 : from + 1;
      }
    }
  }
  if (result == 0) result = PasteCells(source, p);
  if (result == 0 && p.sameSheet && source->IsCutMark()) ClearCutSource(p);
  // This runs even after a failure, before undo recording is restored.
  RecalcDirtyRFuncs();
  SetUndoRecording(previous);
  SetModified();
  if (result != 0) return result;

  // On success the mark moves to the pasted range, with its width taken from the mark.
  m_markX1 = p.dx1;
  m_markY1 = p.dy1;
  m_markX2 = p.dx1 + (p.sx2 - p.sx1);
  m_markY2 = p.lastRow;
  return 0;
}

int CMyDB::PasteCells(CMyDB* source, const PastePlan& p) {
  const std::vector<int>& rows = p.visibleSource;
  if (p.rowsAsMarked && p.columnsAsMarked && p.blockAsMarked) {
    // Pair each visible source row with the next visible destination row.
    std::vector<int> targets;
    int row = p.dy1 - 1;
    for (size_t i = 0; i < rows.size(); ++i) {
      row = NextVisibleRow(*this, row + 1);
      targets.push_back(row);
    }
    // When the destination starts below the source, rows are copied last to first. That way,
    // within one sheet, a source row is read before an earlier step could write over it.
    const bool upwards = p.sy1 < p.dy1;
    for (size_t k = 0; k < rows.size(); ++k) {
      const size_t i = upwards ? rows.size() - 1 - k : k;
      const int r = CopyRowCellsFrom(p.dk, p.dx1, targets[i], source, rows[i], p.sx1, p.sx2);
      if (r < 0) return r;
    }
    return 0;
  }
  // The single source cell at (sx1, sy1) fills every visible destination row from dx1 to dx2.
  if (!p.blockAsMarked) {
    for (int row = p.dy1; row <= p.dy2; ++row) {
      if (!IsRecordVisible(row)) continue;
      const int r = FillRowCellsFrom(p.dk, p.dx1, p.dx2, row, source, p.sy1, p.sx1, p.sx1);
      if (r < 0) return r;
    }
    return 0;
  }
  if (!p.columnsAsMarked) {
    // Source rows map one for one, hidden rows included, while the marked columns repeat up to
    // lastColumn.
    for (int i = 0; i <= p.sy2 - p.sy1; ++i) {
      const int r =
          FillRowCellsFrom(p.dk, p.dx1, p.lastColumn, p.dy1 + i, source, p.sy1 + i, p.sx1, p.sx2);
      if (r < 0) return r;
    }
    return 0;
  }
  // Rows repeated down the destination until it passes its last row.
  if (rows.empty()) return 0;
  // Example: visible source rows 3 and 4 over visible rows 10..14 give 3, 4, 3, 4, 3.
  size_t i = 0;
  for (int row = NextVisibleRow(*this, p.dy1); row >= 0 && row <= p.dy2;
       row = NextVisibleRow(*this, row + 1)) {
    const int r = CopyRowCellsFrom(p.dk, p.dx1, row, source, rows[i], p.sx1, p.sx2);
    if (r < 0) return r;
    i = (i + 1) % rows.size();
  }
  return 0;
}

// A cut within one sheet empties what moved away and is not now covered by the destination.
void CMyDB::ClearCutSource(const PastePlan& p) {
  // Clears the source rows above the destination, then those below lastRow, then, within the
  // shared rows, the columns left of dx1 and right of lastColumn. Example: columns 1..3 of rows
  // 2..6 moved to rows 4..8 clear rows 2..3 only.
  const int top = std::min(p.sy2, p.dy1 - 1);
  if (p.sy1 <= top) ClearRange(1, p.sx1, p.sy1, p.sx2, top);
  const int bottom = std::max(p.sy1, p.lastRow + 1);
  if (bottom <= p.sy2) ClearRange(1, p.sx1, bottom, p.sx2, p.sy2);
  const int in1 = std::max(p.sy1, p.dy1), in2 = std::min(p.sy2, p.lastRow);
  if (in1 > in2) return;
  if (p.sx1 < p.dx1) ClearRange(1, p.sx1, in1, std::min(p.sx2, p.dx1 - 1), in2);
  if (p.lastColumn < p.sx2) ClearRange(1, std::max(p.sx1, p.lastColumn + 1), in1, p.sx2, in2);
}
