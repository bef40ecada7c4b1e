// Row flags and row attributes: the header bytes of a packed row.
#include <algorithm>
#include <cstring>

#include "core/db.h"

int CMyDB::DeleteRowAttr(int kind) {
  uint8_t* h = m_rec.header;
  int prev = 0;  // the byte whose bit 7 says another attribute follows
  int pos = kRecordHeaderBytes;
  while ((h[prev] & 0x80) && pos < m_rec.headerLength) {
    const uint8_t kindByte = h[pos];
    const int span = 1 + RowAttrValueSize(kindByte & 0x7F);
    if ((kindByte & 0x7F) == kind) {
      if (!(kindByte & 0x80)) {
        h[prev] &= 0x7F;
        m_rec.headerLength = pos;
      } else {
        std::memmove(h + pos, h + pos + span, m_rec.headerLength - pos - span);
        m_rec.headerLength -= span;
      }
      h[m_rec.headerLength] = 0;
      return 1;
    }
    prev = pos;
    pos += span;
  }
  return 0;
}

int CMyDB::PutRowAttr(int kind, int value) {
  DeleteRowAttr(kind);
  MakeHeaderIfMissing();
  uint8_t* h = m_rec.header;
  const int size = RowAttrValueSize(kind);
  if (m_rec.headerLength + 1 + size > kHeaderCopyBytes) return 0;
  int last = 0;
  int pos = kRecordHeaderBytes;
  while ((h[last] & 0x80) && pos < m_rec.headerLength) {
    last = pos;
    pos += 1 + RowAttrValueSize(h[pos] & 0x7F);
  }
  h[last] |= 0x80;
  pos = m_rec.headerLength;
  h[pos++] = static_cast<uint8_t>(kind & 0x7F);
  for (int i = 0; i < size; ++i) h[pos++] = static_cast<uint8_t>(value >> (8 * i));
  m_rec.headerLength = pos;
  h[pos] = 0;
  return 0;
}

bool CMyDB::GetRowAttr(int row, int kind, int* value) const {
  const uint8_t* rec = row < 0 ? nullptr : m_records.GetData(row);
  const int length = m_records.GetLineLen(row);
  if (!rec || length <= kEmptyRecordBytes || !(rec[0] & kRecordHasAttrs)) return false;
  const int end = RecordHeaderLength(rec, length);
  int pos = kRecordHeaderBytes;
  while (pos < end) {
    const uint8_t kindByte = rec[pos];
    const int size = RowAttrValueSize(kindByte & 0x7F);
    if ((kindByte & 0x7F) == kind && pos + 1 + size <= end) {
      const uint8_t* v = rec + pos + 1;
      int result = 0;
      if (size == 1) result = static_cast<int8_t>(v[0]);
      if (size == 2) result = v[0] | (v[1] << 8);
      if (size == 4) result = static_cast<int32_t>(v[0] | (v[1] << 8) | (v[2] << 16) |
                                                   (static_cast<uint32_t>(v[3]) << 24));
      if (value) *value = result;
      return true;
    }
    if (!(kindByte & 0x80)) break;
    pos += 1 + size;
  }
  return false;
}

int CMyDB::GetRowHeight(int row) const {
  if (GetRecordFlag(3, row)) return 0;
  int height = 0;
  if (GetRowAttr(row, kRowAttrHeight, &height)) return height;
  return m_defaultRowHeight;
}

CRowList::Tally CMyDB::TallyRowHeights(int from, int to) const {
  // One pass over the slots, with GetRowHeight's answer taken from the record's first byte for
  // all but rows with attributes.
  CRowList::Tally tally;
  // Each row costs one read of its record's first byte, a cache miss more often than not: the
  // record some rows ahead is asked for early, so that the misses overlap.
  constexpr int kAhead = 16;
  for (int row = from; row < to; ++row) {
    if (row + kAhead < to) __builtin_prefetch(m_records.GetSlot(row + kAhead)->Data());
    const LineSlot* slot = m_records.GetSlot(row);
    const uint8_t* rec = slot->Data();
    if (CRowList::IsEmptyRow(*slot)) {
      ++tally.others;
    } else if (!(rec[0] & (kRecordHidden | kRecordExtracted))) {
      int height = 0;
      if ((rec[0] & kRecordHasAttrs) && GetRowAttr(row, kRowAttrHeight, &height)) {
        tally.sum += height;
      } else {
        ++tally.others;
      }
    }
  }
  return tally;
}

int CMyDB::SumRowHeights(int from, int to) const {
  // The view adds up every row above its top whenever it draws: whole blocks of rows are taken
  // from the row list's tallies (made here the first time they are asked for), the rows before
  // the first and after the last whole block are added up one by one.
  constexpr int kBlock = CRowList::kTallyRows;
  from = std::max(from, 0);
  const int stored = std::max(std::min(to, m_records.GetCount()), from);
  const auto add = [&](CRowList::Tally& into, const CRowList::Tally& t) {
    into.sum += t.sum;
    into.others += t.others;
  };
  CRowList::Tally total;
  const int firstWhole = std::min(stored, (from + kBlock - 1) / kBlock * kBlock);
  add(total, TallyRowHeights(from, firstWhole));
  int row = firstWhole;
  for (; row + kBlock <= stored; row += kBlock) {
    CRowList::Tally block = m_records.GetTally(row / kBlock);
    if (!block.known) {
      block = TallyRowHeights(row, row + kBlock);
      m_records.KeepTally(row / kBlock, block);
    }
    add(total, block);
  }
  add(total, TallyRowHeights(row, stored));
  return total.sum + (total.others + std::max(to - stored, 0)) * m_defaultRowHeight;
}

bool CMyDB::SetRecordFlag(int kind, int row, bool on) {
  if (row < 0 || row >= m_records.GetCount() || (kind != 1 && kind != 2)) return false;
  FlushRecord();
  if (m_records.GetLineLen(row) <= kEmptyRecordBytes) {
    OpenRecord(row);  // an empty row gets a header to carry the flag
    StoreRecord();
  }
  // The flags byte leads a row in either of its forms: a compact row is not expanded for it.
  uint8_t* rec = m_records.ChangeFlags(row);
  if (!rec) return false;
  const uint8_t bit = kind == 1 ? kRecordHidden : kRecordExtracted;
  rec[0] = on ? (rec[0] | bit) : (rec[0] & ~bit);
  return true;
}

bool CMyDB::GetRecordFlag(int kind, int row) const {
  const uint8_t* rec = row < 0 ? nullptr : m_records.Flags(row);
  if (!rec) return false;
  uint8_t mask = kind == 1 ? kRecordHidden
               : kind == 2 ? kRecordExtracted
               : kind == 3 ? (kRecordHidden | kRecordExtracted) : 0;
  return (rec[0] & mask) != 0;
}

int CMyDB::CountVisibleRecords(int a, int b) const {
  if (a > b) std::swap(a, b);
  int count = 0;
  for (int row = a; row <= b; ++row) {
    if (IsRecordVisible(row)) ++count;
  }
  return count;
}

int CMyDB::ClearFilteredFlags() {
  const int count = m_records.GetCount();
  for (int row = 0; row < count; ++row) {
    if (uint8_t* rec = m_records.ChangeFlags(row)) rec[0] &= ~kRecordExtracted;
  }
  // The open row's header copy would bring the flag back when stored.
  if (m_rec.headerLength > 0) m_rec.header[0] &= ~kRecordExtracted;
  return count;
}
