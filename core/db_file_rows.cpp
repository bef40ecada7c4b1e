// Sheet part of the book file: the rows of a sheet's block, read a run of the file at a time into
// their places in the row list, and checked on a work crew (RowIntake) while the next rows are
// read.
#include <algorithm>
#include <cstring>
#include <new>

#include "core/db.h"
#include "core/db_file_texts.h"
#include "core/file.h"
#include "core/file_limits.h"
#include "core/row_intake.h"
#include "platform/base/number.h"

namespace {

uint16_t U16(const uint8_t* p) { return le::GetU16(p); }

// Bytes of the file a run reads: the first run after a row read on its own is small, in case
// the sheet has few rows, and each run taken whole doubles the next, up to the largest, which
// is small enough that its rows are still in the cache when they are copied into place.
constexpr uint32_t kFirstRunBytes = 32 * 1024;
constexpr uint32_t kLargestRunBytes = 256 * 1024;

}  // namespace

template <typename OnRowFunc>
int CMyDB::WalkRecord(const uint8_t* record, int length, int formats, OnRowFunc&& onRowFunc) {
  if (length <= kEmptyRecordBytes) return 0;
  const uint16_t rowFormat = U16(record + 1);
  if (rowFormat & kCellUtf16) return -5;
  if (rowFormat == 0) return -2;
  if (rowFormat >= formats) return -3;
  int pos = kRecordHeaderBytes;
  if (record[0] & kRecordHasAttrs) {
    for (;;) {
      if (pos >= length || pos >= kHeaderAttrLimit) return -4;
      const uint8_t kind = record[pos];
      pos += 1 + RowAttrValueSize(kind & 0x7F);
      if (pos > kHeaderAttrLimit) return -4;
      if (!(kind & 0x80)) break;
    }
  }
  for (int column = 0;; ++column) {
    if (pos + 2 > length) return -12;
    const uint8_t* item = record + pos;
    if (U16(item) == 0) break;
    if (column >= kMaxColumns) return -11;
    const int size = CheckItem(item, length - pos);
    if (size == -3) return -12;
    if (size < 0) return -13;
    if (size > sheetfile::kMaxItemBytes) return -10;
    // A cell's format must name an entry of the table, as the row's does.
    const int format = U16(item) & kFormatIndexMask;
    if (format == 0 || format >= formats) return -14;
    if (GetCellCalcKind(item) > kFuncRowBase) onRowFunc(column, item);
    pos += size;
  }
  return pos + kRowEndBytes == length ? 0 : -12;
}

int CMyDB::TakeRecord(uint8_t* row, int length, int formats, bool* rowFuncs) {
  // A filter's marks do not outlive the session that set them.
  if (length > kEmptyRecordBytes) row[0] &= ~kRecordExtracted;
  return WalkRecord(row, length, formats, [&](int, const uint8_t*) { *rowFuncs = true; });
}

int CMyDB::SettleRows(RowIntake& intake, bool all) {
  const RowIntake::Verdict verdict = all ? intake.Settle(m_formatCount) : intake.Hand(m_formatCount);
  // "=R:" cells are listed in row order, on this thread alone.
  for (const int row : intake.FuncRows()) {
    WalkRecord(m_records.GetData(row), m_records.GetLineLen(row), m_formatCount,
               [&](int column, const uint8_t* item) { RegisterRFunc(column, row, item); });
  }
  intake.FuncRows().clear();
  if (verdict.row < 0) return 0;
  m_message = std::u16string(sheetmsg::kRowBroken) + plat::IntToText(verdict.code) + u")";
  return -1;
}

int CMyDB::FailAfterRows(RowIntake& intake) {
  // A row before the failure that is broken is the first fault of the file.
  const std::u16string message = m_message;
  if (SettleRows(intake, true) == 0) m_message = message;
  return -1;
}

int CMyDB::ReadRow(CMyFile& file, int length, int row, RowIntake& intake) {
  using namespace sheetmsg;
  // Read straight into the row's place in the list, and kept as read: the window compacts the
  // rows once it is idle, so that opening a book costs no more than reading it. Room for four
  // zero bytes after the row, as a read block has, so that no check walks past it.
  uint8_t* data = m_records.Reserve(length + 2);
  if (!data || !file.ReadInto(data, uint32_t(length))) {
    m_message = kNoMemory;
    return -1;
  }
  std::memset(data + length, 0, 4);
  if (!PlaceReadRow(row, length, intake)) {
    m_message = kNoMemory;
    return -1;
  }
  return intake.Full() ? SettleRows(intake, false) : 0;
}

bool CMyDB::PlaceReadRow(int row, int length, RowIntake& intake) {
  if (!m_records.Place(row, length)) return false;
  // Checked where Place put the row, which need not be the room it was read into.
  return length == 0 || intake.Add(row, m_records.GetSlot(row)->Data(), length);
}

int CMyDB::ReadRowRun(CMyFile& file, int& rows, RowIntake& intake, RowRunState& run) {
  using namespace sheetfile;
  constexpr uint32_t kHeader = filelimits::kRecordHeaderSize;
  // Whatever stops the run (another chunk, a row cut off by the end of the file, a row too long
  // or one too many) is left to the reading of one chunk at a time, which refuses it as ever.
  run.rowsAhead = false;
  if (run.bytes == 0) run.bytes = kFirstRunBytes;
  if (run.roomBytes < run.bytes) {
    run.room.reset(new (std::nothrow) uint8_t[run.bytes]);
    run.roomBytes = run.room ? run.bytes : 0;
    if (!run.room) return 0;  // the rows are read one by one
  }
  uint8_t* const room = run.room.get();
  const uint32_t got = file.Read(room, run.bytes);
  uint32_t at = 0;
  int taken = 0;
  bool edge = true;  // stopped by the end of the run, not by what the file holds
  while (got - at >= kHeader) {
    const uint8_t* header = room + at;
    const uint32_t length = le::GetU32(header + 4);
    if (U16(header) != kChunkRow || length > uint32_t(kMaxRowBytes) || rows >= kMaxRows) {
      edge = false;
      break;
    }
    if (length > got - at - kHeader) break;
    uint8_t* place = m_records.Reserve(int(length));
    if (place) std::memcpy(place, header + kHeader, length);
    if (!place || !PlaceReadRow(rows, int(length), intake)) {
      file.PutBack(got - at);
      m_message = sheetmsg::kNoMemory;
      return -1;
    }
    at += kHeader + length;
    m_loadedBytes += int(kHeader + length);
    ++rows;
    ++taken;
  }
  // The rest is read again by whatever comes next.
  if (!file.PutBack(got - at)) {
    m_message = sheetmsg::kBroken;
    return -1;
  }
  // A run that ended inside a row, short of the end of the file, is followed by a longer one.
  run.rowsAhead = edge && taken > 0 && got == run.bytes;
  run.bytes = run.rowsAhead ? std::min(run.bytes * 2, kLargestRunBytes) : kFirstRunBytes;
  return intake.Full() ? SettleRows(intake, false) : 0;
}
