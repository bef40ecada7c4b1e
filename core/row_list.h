// CRowList: the stored rows of a sheet. A row is kept in its compact form (row_compact.h) while
// nobody reads it and is expanded back into its stored bytes, in place, the first time anything
// asks for them. Readers therefore see the stored bytes exactly as before, valid as long as they
// always were: until the row is stored again, or until the owner compacts the list at a moment
// when nothing holds a row's bytes (when the window is idle). An import stores its rows compact.
//
// The list is read and written by one thread at a time, as the sheet is: expanding a row on a
// read changes the list.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/db_limits.h"
#include "core/line.h"

class CMyFile;

class CRowList {
 public:
  CRowList(int minBlock, int growStep);

  int Clear() {
    ++m_changes;
    m_tallies.clear();
    m_emptying = -1;
    return m_lines.Clear();
  }
  int GetCount() const { return m_lines.GetCount(); }

  // The row's stored bytes, expanding a compact row first; null when out of range or never
  // stored (or, for a compact row, when memory for its expansion ran out).
  const uint8_t* GetData(int row) const { return IsCompact(row) ? Expand(row) : m_lines.GetData(row); }
  // Length of the row's stored bytes, without expanding it.
  int GetLineLen(int row) const;
  // Whether a slot holds an empty row (GetLineLen <= kEmptyRecordBytes: no flags, no attributes,
  // no cells), told from the slot alone. A compact row's own length is not its stored length, so
  // a short compact row (a hidden row without cells packs into three bytes) is no empty row: rows
  // that short are never compacted.
  static bool IsEmptyRow(const LineSlot& slot) {
    return !slot.Data() || (!slot.Marked() && slot.length <= kEmptyRecordBytes);
  }
  // The row's first byte, its flags, in either form, without expanding it; null when out of
  // range, never stored, or an empty row.
  const uint8_t* Flags(int row) const;
  // The same byte for changing the row's flags.
  uint8_t* ChangeFlags(int row) {
    Forget(row);
    return const_cast<uint8_t*>(Flags(row));
  }
  // The stored bytes of a row for a reader that only copies them on (the undo record): a compact
  // row is written out into scratch instead of being expanded.
  const uint8_t* CopyOut(int row, std::vector<uint8_t>& scratch) const;

  // Stores a row in its stored form (as CMyLine::SetLine).
  int SetLine(int row, const void* data, int length) {
    ++m_looseStamp;
    Forget(row);
    return m_lines.SetLine(row, data, length);
  }
  // Writes every row, in order, as a record of the tag (an empty row as one of no data) to the
  // file; compact rows are written out on other cores and are not expanded. The bytes written, or
  // -1 when the file refused them (its error code tells why).
  long long WriteRecords(CMyFile& file, uint16_t tag) const;

  // A new row written straight into its final place (CMyLine::Reserve): Reserve gives room for
  // at most bound bytes (null when out of memory), the caller writes the row there, in its stored
  // form for Place or in its compact form (row_compact::RowWriter) for PlaceCompact, and these
  // store it; 1 done, 0 nothing reserved or out of memory. A row reserved and never placed is not
  // stored.
  uint8_t* Reserve(int bound) { return m_lines.Reserve(bound); }
  int Place(int row, int length) {
    ++m_looseStamp;
    Forget(row);
    return m_lines.Place(row, length);
  }
  // A compact row that is no smaller than its stored form is kept in the stored form.
  int PlaceCompact(int row, int length);
  int InsertLines(int row, int n) {
    ForgetFrom(row);
    return m_lines.InsertLines(row, n);
  }
  void DeleteLine(int row) {
    ForgetFrom(row);
    m_lines.DeleteLine(row);
  }
  void DeleteLines(int row, int n) {
    ForgetFrom(row);
    m_lines.DeleteLines(row, n);
  }
  int SwapLines(int a, int b) {
    Forget(a);
    Forget(b);
    return m_lines.SwapLines(a, b);
  }

  // Tallies the owner keeps of a figure of its rows over blocks of kTallyRows rows (the sheet:
  // its row heights, so that the sum over the rows above a deep row costs a step a block). A
  // block's tally is forgotten by every change that may alter one of its rows or move rows into
  // it: a store, a change of flags, a swap, an insertion or deletion (every block from there on),
  // clearing. Expanding and compacting a row keep its bytes and keep the tally.
  static constexpr int kTallyRows = 512;
  struct Tally {
    int32_t sum = 0;     // the figure of the rows that have one of their own
    int32_t others = 0;  // the rows that take the owner's default figure
    bool known = false;
  };
  // The block's kept tally (known false when there is none).
  Tally GetTally(int block) const {
    return block >= 0 && size_t(block) < m_tallies.size() ? m_tallies[size_t(block)] : Tally{};
  }
  // Keeps the tally of a block that lies whole in the list.
  void KeepTally(int block, Tally tally) const;
  // Counts the changes that forget a tally (every change that may alter a row or move rows),
  // so that a figure of the rows kept elsewhere holds while the count is what it was.
  uint64_t GetChangeCount() const { return m_changes; }

  // Compacts the rows from..to-1 that are in their stored form, but the rows in keep (whose
  // bytes a reader still holds). Call it only when nothing else holds a row's bytes.
  // A loose row's pool block is emptied whole: every other row in it (wherever it stands in the
  // list) moves out too, loose rows compacted, so that the block is given back at once. Rows
  // scattered over the blocks (after a sort) would otherwise keep every old block alive until the
  // last of its rows had been compacted, and the list would take its loose and its compact size
  // together. Returns the rows compacted.
  int Compact(int from, int to, const int* keep = nullptr, int keepCount = 0);
  using Clock = std::chrono::steady_clock;
  struct CompactPass {
    int next = 0;       // the row to go on from (to when the rows up to it are done)
    int compacted = 0;  // rows put into their compact form
  };
  // Compact that stops once the clock has reached until (looked at every few rows; a call always
  // moves or passes over a row or more), so that an idle slice stays short whatever the rows.
  CompactPass CompactUntil(int from, int to, Clock::time_point until, const int* keep = nullptr,
                           int keepCount = 0);
  // Counts the stores and expansions that leave a row in its stored form; a pass of compactions
  // over the whole list that saw the count unchanged marks the list clean with it.
  uint64_t LooseStamp() const { return m_looseStamp; }
  void MarkClean(uint64_t stamp) { m_cleanStamp = stamp; }
  bool HasLooseRows() const { return m_looseStamp != m_cleanStamp; }

  // Whether the row is held compact (for walks that search the compact bytes directly).
  bool IsCompact(int row) const {
    const LineSlot* slot = m_lines.GetSlot(row);
    return slot && slot->Marked();
  }
  // The row's slot: the compact or stored bytes as they lie (first byte: the flags).
  const LineSlot* GetSlot(int row) const { return m_lines.GetSlot(row); }
  // Pool blocks in use (CMyLine::GetLiveBlockCount).
  int GetLiveBlockCount() const { return m_lines.GetLiveBlockCount(); }

 private:
  uint8_t* Expand(int row) const;
  // Moves the row out of its pool block, compacted when it is a loose row that gains by it; false
  // when out of memory. *compacted tells which.
  bool MoveOut(int row, bool* compacted);
  void Forget(int row) {
    ++m_changes;
    const size_t block = size_t(row) / kTallyRows;
    if (row >= 0 && block < m_tallies.size()) m_tallies[block].known = false;
  }
  void ForgetFrom(int row) {
    ++m_changes;
    m_tallies.resize(std::min(m_tallies.size(), size_t(std::max(row, 0)) / kTallyRows));
  }

  // Empties the pool block of the list, moving every row out (loose rows compacted) but the
  // kept ones, until late() says the time is up: 1 emptied, 0 stopped, -1 out of memory.
  template <typename Late, typename Kept>
  int EmptyBlock(int block, const Late& late, const Kept& kept, CompactPass& pass);

  mutable CMyLine m_lines;
  // The block a compaction stopped in the middle of: the next call finishes it first, so that
  // slices out of time never leave many blocks half emptied.
  int m_emptying = -1;
  mutable uint64_t m_looseStamp = 0;
  uint64_t m_cleanStamp = 0;
  mutable std::vector<Tally> m_tallies;  // per block; blocks past the end unknown
  uint64_t m_changes = 0;                // GetChangeCount
};
