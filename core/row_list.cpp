#include "core/row_list.h"

#include <algorithm>

#include "core/db_limits.h"
#include "core/row_compact.h"

CRowList::CRowList(int minBlock, int growStep) : m_lines(minBlock, growStep, LinePacking::Tight) {}

int CRowList::GetLineLen(int row) const {
  const LineSlot* slot = m_lines.GetSlot(row);
  if (!slot) return 0;
  return slot->Marked() ? row_compact::StoredLength(slot->Data()) : slot->length;
}

// IsEmptyRow tells a compact row from an empty one by its mark alone (a new row's compact form,
// RowWriter, always has a header and an end marker).
static_assert(row_compact::kSmallestRow > kEmptyRecordBytes, "an empty row is never compacted");

const uint8_t* CRowList::Flags(int row) const {
  const LineSlot* slot = m_lines.GetSlot(row);
  if (!slot || IsEmptyRow(*slot)) return nullptr;
  return slot->Data();
}

uint8_t* CRowList::Expand(int row) const {
  thread_local std::vector<uint8_t> stored;
  const int length = GetLineLen(row);
  if (!m_lines.SetLine(row, CopyOut(row, stored), length)) return nullptr;
  ++m_looseStamp;
  return m_lines.GetData(row);
}

const uint8_t* CRowList::CopyOut(int row, std::vector<uint8_t>& scratch) const {
  const LineSlot* slot = m_lines.GetSlot(row);
  if (!slot || !slot->Marked()) return m_lines.GetData(row);
  scratch.resize(size_t(row_compact::StoredLength(slot->Data())));
  row_compact::Decode(slot->Data(), scratch.data());
  return scratch.data();
}

int CRowList::PlaceCompact(int row, int length) {
  const uint8_t* compact = m_lines.Reserved();
  if (!compact) return 0;
  const int stored = row_compact::StoredLength(compact);
  if (length >= stored) {
    // Nothing gained (a row of a few short cells): kept in its stored form.
    thread_local std::vector<uint8_t> bytes;
    bytes.resize(size_t(stored));
    row_compact::Decode(compact, bytes.data());
    return SetLine(row, bytes.data(), stored);
  }
  Forget(row);
  return m_lines.Place(row, length, true);
}

void CRowList::KeepTally(int block, Tally tally) const {
  if (block < 0 || (block + 1) * kTallyRows > GetCount()) return;
  if (m_tallies.size() <= size_t(block)) m_tallies.resize(size_t(block) + 1);
  tally.known = true;
  m_tallies[size_t(block)] = tally;
}

namespace {

// The clock is looked at every this many rows of a compaction: a row takes a microsecond or two,
// the clock some tens of nanoseconds.
constexpr int kRowsPerClockLook = 16;

// A stored row that may gain by its compact form.
bool IsLoose(const LineSlot& slot) {
  return !slot.Marked() && slot.Data() && slot.length >= row_compact::kSmallestRow;
}

}  // namespace

bool CRowList::MoveOut(int row, bool* compacted) {
  thread_local std::vector<uint8_t> compact;
  const LineSlot slot = *m_lines.GetSlot(row);
  *compacted = false;
  if (IsLoose(slot)) {
    const int size = row_compact::Encode(slot.Data(), slot.length, compact);
    if (size > 0) {
      if (!m_lines.SetLineMoved(row, compact.data(), size, true)) return false;
      *compacted = true;
      return true;
    }
  }
  // A compact row, or a loose one no smaller compact, moves as it is (in the same form).
  return m_lines.SetLineMoved(row, slot.Data(), slot.length, slot.Marked());
}

int CRowList::Compact(int from, int to, const int* keep, int keepCount) {
  return CompactUntil(from, to, Clock::time_point::max(), keep, keepCount).compacted;
}

template <typename Late, typename Kept>
int CRowList::EmptyBlock(int block, const Late& late, const Kept& kept, CompactPass& pass) {
  thread_local std::vector<int> items;
  m_lines.ItemsInBlock(block, items);
  for (size_t k = 0; k < items.size(); ++k) {
    if (k > 0 && late()) {
      m_emptying = block;
      return 0;
    }
    if (kept(items[k])) continue;
    bool compacted = false;
    if (!MoveOut(items[k], &compacted)) return -1;
    pass.compacted += compacted;
  }
  m_emptying = -1;
  return 1;
}

CRowList::CompactPass CRowList::CompactUntil(int from, int to, Clock::time_point until, const int* keep,
                                             int keepCount) {
  CompactPass pass;
  from = std::max(from, 0);
  to = std::min(to, m_lines.GetCount());
  const auto kept = [&](int row) { return std::find(keep, keep + keepCount, row) != keep + keepCount; };
  int looks = 0;
  const auto late = [&] { return ++looks % kRowsPerClockLook == 0 && Clock::now() >= until; };
  // A block left half emptied is finished first (unless it has become the one being filled).
  if (m_emptying >= 0 && m_emptying != m_lines.GetCurrentBlock()) {
    const int emptied = EmptyBlock(m_emptying, late, kept, pass);
    if (emptied < 0) return CompactPass{to, pass.compacted};  // out of memory: the rest stay
    if (emptied == 0) return CompactPass{from, pass.compacted};
  }
  m_emptying = -1;
  thread_local std::vector<uint8_t> compact;
  int row = from;
  while (row < to) {
    if (late()) break;
    const LineSlot& slot = *m_lines.GetSlot(row);
    // A row that gains nothing by its compact form stays where it is.
    if (!IsLoose(slot) || kept(row) || row_compact::Encode(slot.Data(), slot.length, compact) == 0) {
      ++row;
      continue;
    }
    const int block = m_lines.GetBlockIndex(row);
    if (block == m_lines.GetCurrentBlock()) {
      // The block being filled is emptied later, once it is full and another has taken its place.
      bool compacted = false;
      if (!MoveOut(row, &compacted)) return CompactPass{to, pass.compacted};
      pass.compacted += compacted;
      ++row;
      continue;
    }
    // Finding a block's rows takes a pass over all the slots: not begun once the time is up
    // (but by a call that has done nothing yet).
    if (looks > 1 && Clock::now() >= until) break;
    const int emptied = EmptyBlock(block, late, kept, pass);
    if (emptied < 0) return CompactPass{to, pass.compacted};
    if (emptied == 0) break;  // the next call finishes the block and finds this row done
    ++row;
  }
  pass.next = row;
  return pass;
}
