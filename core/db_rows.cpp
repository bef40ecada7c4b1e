// Packed rows: unpacking a row into the record buffer, packing it back, and reading stored rows.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/db.h"
#include "core/row_compact.h"
#include "core/row_probe.h"

namespace {

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void WriteU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

bool CellHasText(const uint8_t* item, int length) {
  if (length < kEmptyCellBytes) return false;
  if (ReadU16(item) & kCellUtf16) return length >= 4 && (item[2] | item[3]) != 0;
  return item[2] != 0;
}

// CheckItem, inline for the walks of this file that check every item of many rows.
__attribute__((always_inline)) inline int CheckItemAt(const uint8_t* item, int avail) {
  if (avail < 2) return -3;
  uint16_t head = ReadU16(item);
  if (head == 0) return 0;
  const uint8_t* p = item + 2;
  const int room = avail - 2;
  // Every read of a row walks its items, so the common cases are checked 16 bytes at a time;
  // the byte loops after them give the answers for what is left, exactly as they stand.
  if (head & kCellUtf16) {
    int n = 0;
#if defined(__SSE2__)
    for (; 2 * n + 16 <= room; n += 8) {
      const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * n));
      const int zero = _mm_movemask_epi8(_mm_cmpeq_epi16(units, _mm_setzero_si128()));
      if (zero) return 2 + 2 * (n + __builtin_ctz(unsigned(zero)) / 2) + 2;
    }
#endif
    for (; 2 * n + 1 < room; ++n) {
      if (!(p[2 * n] | p[2 * n + 1])) return 2 + 2 * n + 2;
    }
    return -3;
  }
  int n = 0;
#if defined(__SSE2__)
  // Signed compares: bytes from 0x80 on count as below kSingleByteLow, as the zero does.
  const __m128i low = _mm_set1_epi8(char(kSingleByteLow));
  const __m128i high = _mm_set1_epi8(char(kSingleByteHigh));
  for (; n + 16 <= room && n + 16 <= kMaxSingleByteChars; n += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n));
    const int zero = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
    const int odd = _mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi8(bytes, low), _mm_cmpgt_epi8(bytes, high)));
    if (odd) {
      const int at = __builtin_ctz(unsigned(odd));
      return (zero >> at) & 1 ? 2 + n + at + 1 : -1;
    }
  }
#endif
  for (; n < room; ++n) {
    if (!p[n]) return 2 + n + 1;
    if (p[n] < kSingleByteLow || p[n] > kSingleByteHigh) return -1;
    if (n + 1 > kMaxSingleByteChars) return -2;
  }
  return -3;
}

// CheckItem of an item with 16 bytes readable from its start, decided from those bytes alone:
// its size, 0 the row's end, -1 a single-byte text with a byte outside 20..125; kUndecided for
// an item longer than they show, which CheckItemAt then checks whole.
constexpr int kUndecided = -4;
__attribute__((always_inline)) inline int QuickCheckItem(const uint8_t* item) {
#if defined(__SSE2__)
  const unsigned head = ReadU16(item);
  if (head == 0) return 0;
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(item));
  const __m128i none = _mm_setzero_si128();
  // The masks are shifted past the header: bit j stands for byte 2 + j of the item.
  if (head & kCellUtf16) {
    const unsigned zero = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(bytes, none))) >> 2;
    return zero ? 4 + __builtin_ctz(zero) : kUndecided;
  }
  const __m128i odd = _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(char(kSingleByteLow))),
                                   _mm_cmpgt_epi8(bytes, _mm_set1_epi8(char(kSingleByteHigh))));
  const unsigned first = unsigned(_mm_movemask_epi8(odd)) >> 2;
  if (!first) return kUndecided;
  const int at = __builtin_ctz(first);
  const unsigned zero = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, none))) >> 2;
  return (zero >> at) & 1 ? 3 + at : -1;
#else
  (void)item;
  return kUndecided;
#endif
}

// RowMayContain of a compact row, from its compact bytes: the text in its compact form, or
// something that search can miss (then the row is read whole).
bool CompactRowMayContain(const LineSlot& slot, const RowTextProbe& probe) {
  return probe.FoundInCompact(slot.Data(), size_t(slot.length)) || row_compact::NeedsReading(slot.Data());
}

}  // namespace

int CMyDB::RowAttrValueSize(int kind) { return kind == kRowAttrHeight ? 2 : 0; }

int CMyDB::RecordHeaderLength(const uint8_t* record, int length) {
  if (length < kRecordHeaderBytes) return length;
  int pos = kRecordHeaderBytes;
  if (!(record[0] & kRecordHasAttrs)) return pos;
  while (pos < length && pos < kHeaderAttrLimit) {
    uint8_t kind = record[pos];
    pos += 1 + RowAttrValueSize(kind & 0x7F);
    if (!(kind & 0x80)) break;
  }
  return std::min(pos, length);
}

int CMyDB::GetItemSize(const uint8_t* item) {
  uint16_t head = ReadU16(item);
  if (head == 0) return 0;
  const uint8_t* p = item + 2;
  if (head & kCellUtf16) {
    int n = 0;
    while (p[2 * n] | p[2 * n + 1]) ++n;
    return 2 + 2 * n + 2;
  }
  int n = 0;
  while (p[n]) ++n;
  return 2 + n + 1;
}

int CMyDB::CheckItem(const uint8_t* item, int avail) { return CheckItemAt(item, avail); }

const uint8_t* CMyDB::GetFirstItem(const uint8_t* record) {
  return record + RecordHeaderLength(record, kHeaderAttrLimit + 8);
}

const uint8_t* CMyDB::GetNextItem(const uint8_t* item) { return item + GetItemSize(item); }

int CMyDB::ColumnFormatIndex(int column) const {
  const ColumnInfo* info = GetColumnInfo(column);
  return info ? info->format : 1;
}

int CMyDB::PaddingColumns(int cellCount, bool noPad) const {
  return noPad ? 0 : std::max(0, m_columnCount - cellCount);
}

int CMyDB::CellPackedSize(int column) const {
  return std::max(m_rec.cells.GetLineLen(column), kEmptyCellBytes);
}

void CMyDB::StoreEmptyCell(int column, int formatIndex) {
  uint8_t cell[kEmptyCellBytes] = {0, 0, 0};
  WriteU16(cell, static_cast<uint16_t>(formatIndex & kFormatIndexMask));
  m_rec.cells.SetLine(column, cell, kEmptyCellBytes);
}

void CMyDB::MakeHeaderIfMissing() {
  if (m_rec.headerLength > 1) return;
  m_rec.header[0] = 0;
  WriteU16(m_rec.header + 1, 1);
  m_rec.header[kRecordHeaderBytes] = 0;
  m_rec.rowFormat = 1;
  m_rec.headerLength = kRecordHeaderBytes;
}

int CMyDB::OpenRecordNoPad(int row, bool noPad) {
  m_rec.noPad = noPad;
  return OpenRecord(row);
}

int CMyDB::OpenRecord(int row) {
  RecordBuffer& r = m_rec;
  r.open = true;
  r.row = row;
  r.headerLength = 0;
  MakeHeaderIfMissing();
  r.cells.Clear();
  r.cellCount = 0;
  r.cellsRead = 0;
  const uint8_t* rec = m_records.GetData(row);
  const int length = m_records.GetLineLen(row);
  if (rec && length > kEmptyRecordBytes) {
    const int headerLength = RecordHeaderLength(rec, length);
    std::memcpy(r.header, rec, headerLength);
    r.header[headerLength] = 0;
    r.headerLength = headerLength;
    r.rowFormat = static_cast<int16_t>(ReadU16(rec + 1) & kFormatIndexMask);
    int pos = headerLength;
    while (r.cellCount < kMaxColumns) {
      int size = CheckItem(rec + pos, length - pos);
      if (size <= 0 && size != -1 && size != -2) break;  // end of the row or bytes run out
      if (size < 0) size = GetItemSize(rec + pos);        // stored text kept as it is
      if (pos + size > length) break;
      r.cells.SetLine(r.cellCount++, rec + pos, size);
      pos += size;
    }
    r.cellsRead = r.cellCount;
  } else {
    for (int c = 0; c < m_columnCount; ++c) StoreEmptyCell(c, ColumnFormatIndex(c));
    r.cellCount = m_columnCount;
  }
  // The exact size, padding cells included, so that the row limit is checked against what the
  // row really packs to.
  r.runningSize = GetPackedSize();
  return 0;
}

int CMyDB::GetPackedSize() const {
  int size = std::max(m_rec.headerLength, kRecordHeaderBytes);
  for (int c = 0; c < m_rec.cellCount; ++c) size += CellPackedSize(c);
  size += kEmptyCellBytes * PaddingColumns(m_rec.cellCount, m_rec.noPad);
  return size + kRowEndBytes;
}

int CMyDB::PackRecord() {
  RecordBuffer& r = m_rec;
  const int needed = GetPackedSize();
  if (needed >= m_packWorking || m_pack.size() < static_cast<size_t>(needed)) {
    m_packWorking = std::max(m_packWorking, needed + kPackSlack);
    m_pack.resize(m_packWorking + 50);
  }
  MakeHeaderIfMissing();
  uint8_t* out = m_pack.data();
  std::memcpy(out, r.header, r.headerLength);
  int pos = r.headerLength;
  for (int c = 0; c < r.cellCount; ++c) {
    int len = r.cells.GetLineLen(c);
    if (len >= kEmptyCellBytes) {
      std::memcpy(out + pos, r.cells.GetData(c), len);
      pos += len;
    } else {
      int format = c < m_columnCount ? ColumnFormatIndex(c) : r.rowFormat;
      WriteU16(out + pos, static_cast<uint16_t>(format & kFormatIndexMask));
      out[pos + 2] = 0;
      pos += kEmptyCellBytes;
    }
  }
  if (!r.noPad) {
    for (int c = r.cellCount; c < m_columnCount; ++c) {
      WriteU16(out + pos, static_cast<uint16_t>(ColumnFormatIndex(c) & kFormatIndexMask));
      out[pos + 2] = 0;
      pos += kEmptyCellBytes;
    }
  }
  WriteU16(out + pos, 0);
  pos += kRowEndBytes;
  m_widest = std::max(m_widest, r.cellCount);
  return pos;
}

int CMyDB::StoreRecord() {
  int result = -1;
  if (m_rec.open && m_rec.row >= 0 && m_rec.row < kMaxRows) {
    int size = PackRecord();
    m_records.SetLine(m_rec.row, m_pack.data(), size);
    result = 0;
  }
  m_rec.open = false;
  m_rec.noPad = false;
  return result;
}

int CMyDB::GetRowCount() const {
  int stored = m_records.GetCount();
  int open = GetOpenRow();
  return std::max(stored, open + 1);
}

int CMyDB::GetRecordSize(int row) const { return row < 0 ? 0 : m_records.GetLineLen(row); }

const uint8_t* CMyDB::GetRecordData(int row) const { return m_records.GetData(row); }

int CMyDB::GetRecordSizeExcept(int first, int last) const {
  // Every column the row will hold once the range is written: its cells, the padding up to the
  // column entries, and the empty cells that fill the gap up to the range.
  int columns = m_rec.cellCount;
  if (!m_rec.noPad) columns = std::max(columns, m_columnCount);
  if (first <= last) columns = std::max(columns, last + 1);
  int size = std::max(m_rec.headerLength, kRecordHeaderBytes) + kRowEndBytes;
  for (int c = 0; c < columns; ++c) {
    if (c >= first && c <= last) continue;
    size += c < m_rec.cellCount ? CellPackedSize(c) : kEmptyCellBytes;
  }
  return size;
}

int CMyDB::GetUsedColumnCount() const {
  if (GetOpenRow() >= 0) return std::max(m_widest, m_rec.cellCount);
  return m_widest;
}

int CMyDB::GetLastFilledColumn(int row, int flag) const {
  if (row < 0) return 0;
  int last = 0;
  if (flag == 1 && GetOpenRow() == row) {
    for (int c = 0; c < m_rec.cellCount; ++c) {
      if (CellHasText(m_rec.cells.GetData(c), m_rec.cells.GetLineLen(c))) last = c + 1;
    }
    return last;
  }
  const uint8_t* rec = m_records.GetData(row);
  const int length = m_records.GetLineLen(row);
  if (!rec || length <= kEmptyRecordBytes) return 0;
  int pos = RecordHeaderLength(rec, length);
  for (int c = 0; c < kMaxColumns; ++c) {
    int size = CheckItem(rec + pos, length - pos);
    if (size == 0 || size == -3) break;
    if (size < 0) size = GetItemSize(rec + pos);
    if (CellHasText(rec + pos, size)) last = c + 1;
    pos += size;
  }
  return last;
}

int CMyDB::GetRecordCellCount(int row) const {
  if (row < 0) return 0;
  const uint8_t* rec = m_records.GetData(row);
  const int length = m_records.GetLineLen(row);
  if (!rec || length <= kEmptyRecordBytes) return 0;
  const int limit = GetUsedColumnCount();
  int pos = RecordHeaderLength(rec, length);
  int count = 0;
  while (count < limit) {
    int size = CheckItem(rec + pos, length - pos);
    if (size == 0 || size == -3) break;
    if (size < 0) size = GetItemSize(rec + pos);
    pos += size;
    ++count;
  }
  return count;
}

const CellFormat& CMyDB::GetColumnFormat(int column) const {
  return GetFormat(ColumnFormatIndex(column));
}

const CellFormat& CMyDB::GetStoredRowFormat(int row) const {
  const uint8_t* rec = row < 0 ? nullptr : m_records.GetData(row);
  if (!rec || m_records.GetLineLen(row) <= kEmptyRecordBytes) return GetFormat(1);
  return GetFormat(ReadU16(rec + 1) & kFormatIndexMask);
}

const CellFormat& CMyDB::GetOpenCellFormat(int column) const {
  if (column < 0 || column >= m_rec.cellCount || m_rec.cells.GetLineLen(column) < kEmptyCellBytes)
    return GetFormat(1);
  return GetFormat(ReadU16(m_rec.cells.GetData(column)) & kFormatIndexMask);
}

void CMyDB::SetOpenCellFormat(int column, int formatIndex) {
  if (column < 0 || column >= kMaxColumns) return;
  const uint16_t index = static_cast<uint16_t>(formatIndex & kFormatIndexMask);
  uint8_t* cell = column < m_rec.cellCount ? m_rec.cells.GetData(column) : nullptr;
  if (cell && m_rec.cells.GetLineLen(column) >= kEmptyCellBytes) {
    WriteU16(cell, static_cast<uint16_t>((ReadU16(cell) & kCellUtf16) | index));
  } else {
    StoreEmptyCell(column, index);
  }
  if (column >= m_rec.cellCount) m_rec.cellCount = column + 1;
  SetModified();
}

const CellFormat& CMyDB::GetOpenRowFormat() const {
  if (m_rec.headerLength <= 1) return GetFormat(1);
  return GetFormat(m_rec.rowFormat);
}

void CMyDB::SetOpenRowFormat(int formatIndex) {
  MakeHeaderIfMissing();
  m_rec.rowFormat = static_cast<int16_t>(formatIndex & kFormatIndexMask);
  WriteU16(m_rec.header + 1, static_cast<uint16_t>(m_rec.rowFormat));
}

void CMyDB::FillEmptyCells(int first, int last, int formatIndex) {
  first = std::max(first, 0);
  last = std::min(last, m_rec.cellCount - 1);
  for (int c = first; c <= last; ++c) StoreEmptyCell(c, formatIndex);
}

void CMyDB::CopyOpenCell(int source, int target, bool formatOnly) {
  if (source == target || source < 0 || target < 0 || source >= m_rec.cellCount ||
      target >= m_rec.cellCount)
    return;
  const int length = m_rec.cells.GetLineLen(source);
  if (formatOnly) {
    if (length < kEmptyCellBytes) return;
    StoreEmptyCell(target, ReadU16(m_rec.cells.GetData(source)) & kFormatIndexMask);
    return;
  }
  m_rec.cells.SetLine(target, m_rec.cells.GetData(source), length);
}

bool CMyDB::RowMayContain(int row, std::u16string_view pattern) const {
  return RowMayContain(row, RowTextProbe(pattern));
}

bool CMyDB::RowMayContain(int row, const RowTextProbe& probe) const {
  if (probe.Empty() || m_cardMode || row < 0 || row == GetOpenRow()) return true;
  if (m_records.IsCompact(row)) return CompactRowMayContain(*m_records.GetSlot(row), probe);
  const uint8_t* rec = m_records.GetData(row);
  const int length = m_records.GetLineLen(row);
  if (!rec || length <= kEmptyRecordBytes) return false;  // every cell reads empty
  if (probe.FoundIn(rec, size_t(length))) return true;
  ItemWalk walk{rec, RecordHeaderLength(rec, length), length, row};
  return FirstRowWithOldItems(&walk, 1) == row;
}

int CMyDB::FirstRowWithOldItems(ItemWalk* walks, int count) {
  // A shown text is a part of its stored text as long as every item is in its plain form; an
  // item kept as an old file had it is converted when read, so such a row is read cell by cell.
  // Finding an item's end needs the item before it; the rows' walks take turns, one item each,
  // so that the processor follows several rows at once.
  unsigned running = (1u << count) - 1, old = 0;
  while (running) {
    for (int i = 0; i < count; ++i) {
      if (!((running >> i) & 1)) continue;
      ItemWalk& w = walks[i];
      int size = w.pos + 16 <= w.length ? QuickCheckItem(w.record + w.pos) : kUndecided;
      if (size == kUndecided) size = CheckItemAt(w.record + w.pos, w.length - w.pos);
      if (size > 0) {
        w.pos += size;
        continue;
      }
      running &= ~(1u << i);
      if (size < 0) old |= 1u << i;
    }
  }
  return old ? walks[__builtin_ctz(old)].row : -1;
}

int CMyDB::NextRowMayContain(int row, int last, int step, const RowTextProbe& probe) const {
  step = step < 0 ? -1 : 1;
  const auto inRange = [&](int r) { return step > 0 ? r <= last : r >= last; };
  const bool readAll = probe.Empty() || m_cardMode;
  const int open = GetOpenRow();
  constexpr int kWalks = 4;
  for (int r = row; inRange(r);) {
    ItemWalk walks[kWalks];
    int count = 0, sure = -1;
    for (; inRange(r) && count < kWalks && sure < 0; r += step) {
      // What IsRecordVisible and RowMayContain look at, from the row's slot.
      const LineSlot* slot = r < 0 ? nullptr : m_records.GetSlot(r);
      const uint8_t* rec = slot ? slot->Data() : nullptr;
      const int length = slot ? slot->length : 0;
      const bool stored = slot && !CRowList::IsEmptyRow(*slot);
      if (stored && (rec[0] & (kRecordHidden | kRecordExtracted))) continue;
      if (readAll || r < 0 || r == open) {
        sure = r;
        continue;
      }
      if (!stored) continue;
      if (slot->Marked()) {
        // Read whole after the walks before it, as a row with an old item is.
        if (CompactRowMayContain(*slot, probe)) sure = r;
        continue;
      }
      if (probe.FoundIn(rec, size_t(length))) {
        sure = r;
        continue;
      }
      walks[count++] = ItemWalk{rec, RecordHeaderLength(rec, length), length, r};
    }
    // The walks hold rows before the sure one.
    const int old = FirstRowWithOldItems(walks, count);
    if (old >= 0) return old;
    if (sure >= 0) return sure;
  }
  return -1;
}

bool CMyDB::CompactRows(std::chrono::microseconds budget) {
  // A card sheet reads through its data sheet, which compacts its own rows.
  if (m_cardMode || !m_records.HasLooseRows()) return true;
  const CRowList::Clock::time_point until = CRowList::Clock::now() + budget;
  if (m_compactNext == 0) m_compactStamp = m_records.LooseStamp();
  const int count = m_records.GetCount();
  const int keep[] = {m_read.row, m_savedRead[0].row, m_savedRead[1].row, GetOpenRow()};
  const int to = m_records.CompactUntil(m_compactNext, count, until, keep, int(std::size(keep))).next;
  if (to < count) {
    m_compactNext = to;
    return false;
  }
  // A store since the pass began may lie behind it: then the next pass looks again.
  m_compactNext = 0;
  if (m_records.LooseStamp() == m_compactStamp) m_records.MarkClean(m_compactStamp);
  return !m_records.HasLooseRows();
}
