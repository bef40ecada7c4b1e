#include "core/line.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "platform/base/files.h"
#include "platform/base/pages.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

namespace {

constexpr const char16_t* kMsgNoMemory = u"メモリが足りません。";
constexpr const char16_t* kMsgReadFailed = u"読込失敗";

// An aligned placement reserves the item, its terminator and slack to grow in place; a tight one
// the item and its terminator (two zero bytes, three after an odd item).
constexpr int kPlacementSlack = 10;
constexpr int kTerminatorRoom = 3;
// An aligned item's reservation is kept in this many bytes in front of it (a whole 8-byte unit,
// so that the item stays aligned).
constexpr int kAlignedHeader = 8;
// A tight list's pool blocks double every this many blocks, up to the largest size: a sheet of
// half a million rows then wastes a fraction of a byte a row on block ends, a small one little.
constexpr int kTightBlocksPerSize = 8;
// The largest block of a tight list: a huge page (see plat::MapPages), so that the blocks of a
// large sheet are made a huge page at a time.
constexpr int kTightBlockMax = 1 << 21;
// Blocks of this size and more are pages mapped for the block alone, so that a block given back
// returns its memory to the system at once: freed through the allocator, a block of the middle of
// the heap would stay resident, and a sheet whose rows were sorted and compacted would keep the
// memory of its loose rows for good.
constexpr int kMappedBlock = 1 << 16;
// List files are read in chunks of this many bytes; a line is cut at this many units.
constexpr int kFileChunkBytes = 2048;
constexpr int kFileLineUnits = 1024;
// A clear keeps the item table of a list up to this many slots.
constexpr int kKeptSlots = 256;
// Pool-block table growth step.
constexpr int kBlockTableStep = 10;
// Most items a list can hold: the slot table's byte size must stay within an int, and sizes are
// checked against this before they are added up, so that no count can overflow.
constexpr int kMaxSlots = INT_MAX / static_cast<int>(sizeof(LineSlot)) - 1;

// Aligned placements start on 8-byte boundaries so that items holding structs (fonts, column
// entries) and UTF-16 text can be read in place.
int AlignUp(int n) { return (n + 7) & ~7; }

// The zero bytes after an item: a whole zero unit, also after an odd item.
void Terminate(uint8_t* dst, int length) {
  dst[length] = 0;
  dst[length + 1] = 0;
  if (length & 1) dst[length + 2] = 0;
}

// Next capacity of a table: a multiple of the step, growing geometrically once it is large so
// that appending half a million rows costs amortised constant time per row. A large table grows
// by an eighth, so that its unused end stays small next to what it holds.
constexpr int kLargeTable = 1 << 16;
int NextCapacity(int capacity, int step) {
  const int part = capacity >= kLargeTable ? capacity / 8 : capacity / 2;
  int extra = std::max(step, (part + step - 1) / step * step);
  return capacity + extra;
}

}  // namespace

CMyLine::CMyLine(int minBlock, int growStep, LinePacking packing)
    : m_minBlock(minBlock > 0 ? minBlock : 1), m_growStep(growStep > 0 ? growStep : 1), m_packing(packing) {
  NewBlock(m_minBlock);
}

CMyLine::~CMyLine() { FreeAll(); }

void CMyLine::ReleaseMemory(PoolBlock& b) {
  if (b.mapped) {
    plat::UnmapPages(b.data, size_t(b.capacity));
  } else {
    std::free(b.data);
  }
  b.data = nullptr;
  b.capacity = 0;
}

void CMyLine::FreeAll() {
  m_reserved = nullptr;
  for (int i = 0; i < m_blockCount; ++i) ReleaseMemory(m_blocks[i]);
  std::free(m_blocks);
  std::free(m_order);
  std::free(m_slots);
  m_blocks = nullptr;
  m_order = nullptr;
  m_orderCount = 0;
  m_blockCount = 0;
  m_blockCapacity = 0;
  m_current = -1;
  m_slots = nullptr;
  m_count = 0;
  m_capacity = 0;
}

int CMyLine::Clear() {
  m_reserved = nullptr;
  GetMaxLength();  // the largest length outlives a clear; settle it before the items go
  // A small list that is cleared over and over (the open row's cells, once per row) keeps its
  // first pool block and its item table, so that a clear allocates nothing.
  if (m_blockCount >= 1 && m_blocks[0].data && m_blocks[0].capacity == m_minBlock &&
      m_capacity <= kKeptSlots) {
    for (int i = 1; i < m_blockCount; ++i) ReleaseMemory(m_blocks[i]);
    m_blockCount = 1;
    m_order[0] = 0;
    m_orderCount = 1;
    m_current = 0;
    PoolBlock& first = m_blocks[0];
    std::memset(first.data, 0, first.used);  // as fresh as a new block
    first.used = 0;
    first.items = 0;
    if (m_count > 0) std::memset(m_slots, 0, sizeof(LineSlot) * m_count);
    m_count = 0;
    return first.capacity;
  }
  FreeAll();
  if (!NewBlock(m_minBlock)) return 0;
  return m_blocks[0].capacity;
}

bool CMyLine::NewBlock(int minimum, bool filling) {
  int size = m_minBlock;
  if (m_packing == LinePacking::Tight) {
    const int doublings = std::min(m_blockCount / kTightBlocksPerSize, 30);
    const long long grown = static_cast<long long>(m_minBlock) << doublings;
    size = static_cast<int>(std::min<long long>(grown, std::max(kTightBlockMax, m_minBlock)));
  }
  size = std::max(size, minimum);
  if (m_blockCount == m_blockCapacity) {
    int capacity = NextCapacity(m_blockCapacity, kBlockTableStep);
    auto* grown = static_cast<PoolBlock*>(std::realloc(m_blocks, sizeof(PoolBlock) * capacity));
    if (!grown) return false;
    m_blocks = grown;
    // A larger block table alone is harmless: its capacity is raised once both have grown.
    auto* order = static_cast<int*>(std::realloc(m_order, sizeof(int) * capacity));
    if (!order) return false;
    m_order = order;
    m_blockCapacity = capacity;
  }
  // (A block of a gigabyte or more is left to the allocator: its size rounded up to whole pages
  // must still be an int.)
  const bool mapped = size >= kMappedBlock && size < (1 << 30);
  uint8_t* data;
  if (mapped) {
    size_t length = 0;
    data = static_cast<uint8_t*>(plat::MapPages(size_t(size), &length, filling));
    if (data) size = int(length);  // the whole of the last page is the block's
  } else {
    data = static_cast<uint8_t*>(std::calloc(1, size));
  }
  if (!data) return false;
  const int at = OrderAfter(data);
  std::memmove(m_order + at + 1, m_order + at, sizeof(int) * (m_orderCount - at));
  m_order[at] = m_blockCount;
  ++m_orderCount;
  m_blocks[m_blockCount] = PoolBlock{data, 0, size, 0, mapped};
  m_current = m_blockCount++;
  return true;
}

int CMyLine::OrderAfter(const uint8_t* p) const {
  int low = 0, high = m_orderCount;
  while (low < high) {
    const int mid = (low + high) / 2;
    if (std::less_equal<const uint8_t*>()(m_blocks[m_order[mid]].data, p)) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low;
}

int CMyLine::BlockOf(const uint8_t* p) const {
  const int at = OrderAfter(p) - 1;
  if (at < 0) return -1;
  const PoolBlock& b = m_blocks[m_order[at]];
  return std::less<const uint8_t*>()(p, b.data + b.capacity) ? m_order[at] : -1;
}

bool CMyLine::ItemHolds(int index, const void* p) const {
  const uint8_t* data = GetData(index);
  const auto* at = static_cast<const uint8_t*>(p);
  // The item's bytes and the zero unit after them.
  return data && !std::less<const uint8_t*>()(at, data) &&
         std::less<const uint8_t*>()(at, data + m_slots[index].length + 2);
}

int CMyLine::GetBlockIndex(int index) const {
  const uint8_t* data = GetData(index);
  return data ? BlockOf(data) : -1;
}

void CMyLine::FreeBlock(int block) {
  if (block <= 0 || block >= m_blockCount || block == m_current) return;
  PoolBlock& b = m_blocks[block];
  // The block's item count is exact, so a count of 0 means no slot names it.
  if (!b.data || b.used <= 0 || b.items > 0) return;
  const int at = OrderAfter(b.data) - 1;
  std::memmove(m_order + at, m_order + at + 1, sizeof(int) * (m_orderCount - at - 1));
  --m_orderCount;
  ReleaseMemory(b);
}

void CMyLine::ItemsInBlock(int block, std::vector<int>& items) const {
  items.clear();
  if (block < 0 || block >= m_blockCount || !m_blocks[block].data) return;
  const uintptr_t start = reinterpret_cast<uintptr_t>(m_blocks[block].data);
  const uintptr_t size = uintptr_t(m_blocks[block].capacity);
  for (int i = 0; i < m_count; ++i) {
    // Unsigned distance: one compare finds the items inside; an unstored slot (address 0) lies
    // outside every block.
    if (reinterpret_cast<uintptr_t>(m_slots[i].Data()) - start < size) items.push_back(i);
  }
}

bool CMyLine::GrowSlots(int needed) {
  if (needed >= 0 && needed < m_capacity) return true;
  int capacity = m_capacity;
  if (needed >= 0 && needed < kMaxSlots) {
    while (needed >= capacity) capacity = std::min(NextCapacity(capacity, m_growStep), kMaxSlots);
  }
  auto* grown = needed >= 0 && needed < kMaxSlots
                    ? static_cast<LineSlot*>(std::realloc(m_slots, sizeof(LineSlot) * capacity))
                    : nullptr;
  if (!grown) {
    // The list stays as it was; only the operation that needed the slot fails.
    plat::ShowMessage(kMsgNoMemory, plat::kCaptionWarning, plat::PromptIcon::Warning);
    return false;
  }
  std::memset(grown + m_capacity, 0, sizeof(LineSlot) * (capacity - m_capacity));
  m_slots = grown;
  m_capacity = capacity;
  return true;
}

int CMyLine::AddSlot() {
  if (!GrowSlots(m_count + 1)) return -1;
  m_slots[m_count] = LineSlot{};
  return ++m_count;
}

void CMyLine::ReleaseSpace(const LineSlot& slot) {
  const int block = slot.Data() ? BlockOf(slot.Data()) : -1;
  if (block < 0) return;
  PoolBlock& b = m_blocks[block];
  if (--b.items <= 0) {
    b.items = 0;
    FreeBlock(block);
  }
}

int CMyLine::Reservation(int length, bool bare) const {
  // Tight: the item and its zero unit, which makes the whole even (two bytes after an even item,
  // three after an odd one), so that the next item starts on an even byte; a bare item itself.
  if (m_packing == LinePacking::Tight) return bare ? length : (length + 3) & ~1;
  return length + kPlacementSlack;
}

int CMyLine::Footprint(int need) const {
  return m_packing == LinePacking::Tight ? need : kAlignedHeader + need;
}

bool CMyLine::CurrentHasRoom(int need, bool bare) const {
  if (m_current < 0) return false;
  const PoolBlock& b = m_blocks[m_current];
  const int skip = m_packing == LinePacking::Tight && !bare ? (b.used & 1) : 0;
  return b.capacity - b.used - skip >= Footprint(need);
}

uint8_t* CMyLine::Carve(int need, bool bare) {
  m_reserved = nullptr;
  PoolBlock& b = m_blocks[m_current];
  if (m_packing == LinePacking::Tight && !bare) b.used += b.used & 1;  // behind a bare item
  uint8_t* dst = b.data + b.used;
  // An aligned reservation moves the front to the next 8-byte boundary.
  const int footprint = Footprint(need);
  const int advance = m_packing == LinePacking::Tight ? footprint : AlignUp(footprint);
  b.used = std::min(b.capacity, b.used + advance);
  b.items++;
  if (m_packing == LinePacking::Tight) return dst;
  const int32_t reserved = need;
  std::memcpy(dst, &reserved, sizeof reserved);
  return dst + kAlignedHeader;
}

bool CMyLine::FitsInPlace(const LineSlot& slot, int length) const {
  // A tight item is rewritten in place whenever the new length and its terminator fit in what its
  // present length reserves (never more than it was given); an aligned one keeps the stricter rule
  // it has always had, against its whole reservation (more than three bytes past it spare).
  // A bare item has no room past it: rewritten, it always moves.
  if (m_packing == LinePacking::Tight) return !slot.Marked() && Reservation(slot.length) >= Reservation(length);
  int32_t reserved = 0;
  std::memcpy(&reserved, slot.Data() - kAlignedHeader, sizeof reserved);
  return reserved > length + kTerminatorRoom;
}

void CMyLine::NoteShorter(int oldLength, int newLength) {
  if (newLength > m_maxLength) {
    m_maxLength = newLength;  // also exact when it was stale: nothing is longer than an old bound
    return;
  }
  if (!m_maxStale && oldLength >= m_maxLength && newLength < oldLength) m_maxStale = true;
}

int CMyLine::ScanMaxLength() const {
  int longest = 0;
  for (int i = 0; i < m_count; ++i) longest = std::max(longest, m_slots[i].length);
  return longest;
}

int CMyLine::GetMaxLength() const {
  if (m_maxStale) {
    m_maxLength = ScanMaxLength();
    m_maxStale = false;
  }
  return m_maxLength;
}

int CMyLine::Store(int index, const void* first, int firstLength, const void* second,
                   int secondLength, bool moveAlways, bool mark) {
  if (index < 0 || firstLength < 0 || secondLength < 0) return 0;
  if (index >= m_count) {
    // Room for every slot up to index first, so that a failure leaves the list as it was.
    if (index >= m_capacity && !GrowSlots(index < kMaxSlots ? index + 1 : -1)) return 0;
    for (int k = m_count; k <= index; ++k) m_slots[k] = LineSlot{};
    m_count = index + 1;
  }
  const int length = firstLength + secondLength;
  LineSlot& slot = m_slots[index];
  const int oldLength = slot.length;
  uint8_t* dst;
  const bool bare = Bare(mark);
  if (slot.Data() && !moveAlways && !bare && FitsInPlace(slot, length)) {
    dst = slot.Data();  // in place: the item keeps its address
    if (first) std::memmove(dst, first, firstLength);
    if (second) std::memmove(dst + firstLength, second, secondLength);
  } else {
    const int need = Reservation(length, bare);
    const int previous = m_current;
    if (!CurrentHasRoom(need, bare) && !NewBlock(Footprint(need))) return 0;
    dst = Carve(need, bare);
    // Copy before the old space is released: the source may be this very item.
    if (first) std::memcpy(dst, first, firstLength);
    if (second) std::memcpy(dst + firstLength, second, secondLength);
    LineSlot old = slot;
    slot = LineSlot::Make(dst, length);
    if (old.Data()) ReleaseSpace(old);
    // The block filled until now is given back once its items are gone: the release of its last
    // item kept it while it was the current one.
    if (m_current != previous) FreeBlock(previous);
  }
  slot.length = length;
  slot.SetMark(mark);
  if (!bare) Terminate(dst, length);
  NoteShorter(oldLength, length);
  return 1;
}

uint8_t* CMyLine::AppendSpace(int length) {
  if (length < 0) return nullptr;
  const int need = Reservation(length);
  if (m_count >= m_capacity || !CurrentHasRoom(need))
    return SetLine(m_count, nullptr, length) ? m_slots[m_count - 1].Data() : nullptr;
  uint8_t* dst = Carve(need);
  m_slots[m_count++] = LineSlot::Make(dst, length);
  Terminate(dst, length);
  NoteShorter(0, length);
  return dst;
}

uint8_t* CMyLine::Reserve(int bound) {
  m_reserved = nullptr;
  if (bound < 0 || bound > INT_MAX / 2) return nullptr;
  // A byte more in a tight list: an unmarked item placed from an odd front moves up a byte.
  const int need = Reservation(bound) + (m_packing == LinePacking::Tight ? 1 : 0);
  if (!CurrentHasRoom(need, true)) {
    const int previous = m_current;
    if (!NewBlock(Footprint(need), true)) return nullptr;
    FreeBlock(previous);  // a block whose items have all gone was kept only while it was current
  }
  const PoolBlock& b = m_blocks[m_current];
  m_reserved = b.data + b.used + (m_packing == LinePacking::Tight ? 0 : kAlignedHeader);
  m_reservedBound = bound;
  return m_reserved;
}

int CMyLine::Place(int index, int length, bool mark) {
  uint8_t* const room = m_reserved;
  m_reserved = nullptr;  // placed or refused, the room is no longer held
  if (!room || index < 0 || length < 0 || length > m_reservedBound) return 0;
  if (index >= m_count) {
    if (index >= m_capacity && !GrowSlots(index < kMaxSlots ? index + 1 : -1)) return 0;
    for (int k = m_count; k <= index; ++k) m_slots[k] = LineSlot{};
    m_count = index + 1;
  }
  // The room lies at the current block's front, which only a store moves; Carve hands it out.
  const bool bare = Bare(mark);
  uint8_t* const dst = Carve(Reservation(length, bare), bare);
  if (dst != room) std::memmove(dst, room, size_t(length));
  LineSlot& slot = m_slots[index];
  const LineSlot old = slot;
  slot = LineSlot::Make(dst, length);
  slot.SetMark(mark);
  if (old.Data()) ReleaseSpace(old);
  if (!bare) Terminate(dst, length);
  NoteShorter(old.length, length);
  return 1;
}

int CMyLine::AddLine(const void* data, int length) { return SetLine(m_count, data, length); }

int CMyLine::SetLine(int index, const void* data, int length) {
  return Store(index, data, length, nullptr, 0);
}

int CMyLine::SetLineMoved(int index, const void* data, int length, bool mark) {
  return Store(index, data, length, nullptr, 0, true, mark);
}

int CMyLine::SetLineParts(int index, const void* first, int firstLength, const void* second,
                          int secondLength) {
  return Store(index, first, firstLength, second, secondLength);
}

int CMyLine::SetString(int index, const char16_t* text) {
  static const char16_t empty = 0;
  if (!text) text = &empty;
  return SetLine(index, text, static_cast<int>(plat::StrLen(text) * 2 + 2));
}

const char16_t* CMyLine::GetString(int index) const {
  const uint8_t* data = GetData(index);
  return data ? reinterpret_cast<const char16_t*>(data) : &m_empty;
}

int CMyLine::InsertLine(int index) { return InsertLines(index, 1); }

int CMyLine::InsertLines(int index, int n) {
  if (n < 1 || index < 0) return 1;
  const int base = std::max(index, m_count);
  if (!GrowSlots(n <= kMaxSlots - base ? base + n : -1)) return 0;
  if (index >= m_count) {
    while (m_count < index + n) {
      if (AddSlot() < 0) return 0;
    }
    return 1;
  }
  std::memmove(m_slots + index + n, m_slots + index, sizeof(LineSlot) * (m_count - index));
  std::memset(m_slots + index, 0, sizeof(LineSlot) * n);
  m_count += n;
  return 1;
}

void CMyLine::DeleteLine(int index) {
  if (index < 0 || index >= m_count) return;
  LineSlot removed = m_slots[index];
  std::memmove(m_slots + index, m_slots + index + 1, sizeof(LineSlot) * (m_count - index - 1));
  m_slots[--m_count] = LineSlot{};
  if (removed.length >= m_maxLength) m_maxStale = true;
  ReleaseSpace(removed);
}

void CMyLine::DeleteLines(int index, int n) {
  if (index < 0 || index >= m_count || n < 1) return;
  n = std::min(n, m_count - index);
  for (int i = index; i < index + n; ++i) {
    if (m_slots[i].length >= m_maxLength) m_maxStale = true;
    ReleaseSpace(m_slots[i]);
  }
  std::memmove(m_slots + index, m_slots + index + n, sizeof(LineSlot) * (m_count - index - n));
  for (int i = m_count - n; i < m_count; ++i) m_slots[i] = LineSlot{};
  m_count -= n;
}

int CMyLine::SwapLines(int a, int b) {
  if (a < 0 || b < 0 || a >= m_count || b >= m_count) return 0;
  std::swap(m_slots[a], m_slots[b]);
  return 1;
}

int CMyLine::LoadFromFile(const std::u16string& path) {
  Clear();
  plat::File file;
  if (!file.Open(path, plat::File::ForRead)) return -1;
  char16_t line[kFileLineUnits + 1];
  int units = 0;
  auto flush = [&]() {
    line[units] = 0;
    int ok = AddLine(line, units * 2 + 2);
    units = 0;
    return ok;
  };
  uint8_t chunk[kFileChunkBytes];
  bool justCut = false;
  for (;;) {
    long long got = 0;
    bool failed = false;
    while (got < kFileChunkBytes) {
      long long n = file.Read(chunk + got, kFileChunkBytes - got);
      if (n < 0) {
        failed = true;
        break;
      }
      if (n == 0) break;
      got += n;
    }
    if (failed) {
      plat::ShowMessage(kMsgReadFailed, plat::kCaptionWarning, plat::PromptIcon::Warning);
      break;
    }
    for (long long i = 0; i + 1 < got; i += 2) {
      char16_t u = static_cast<char16_t>(chunk[i] | (chunk[i + 1] << 8));
      if (u == 13) {
        // A line that filled the buffer was stored already: its CR ends it, not a new item.
        if (!justCut && !flush()) return -2;
        justCut = false;
      } else if (u != 10) {
        line[units++] = u;
        justCut = false;
        if (units == kFileLineUnits) {
          if (!flush()) return -2;
          justCut = true;
        }
      }
    }
    if (got < kFileChunkBytes) break;
  }
  if (units > 0 && !flush()) return -2;
  return m_count;
}

int CMyLine::SaveToFile(const std::u16string& path) const {
  plat::File file;
  // The list replaces the old file only when completely written, so a failed save keeps it.
  if (!file.Open(path, plat::File::Replace)) return -1;
  std::string out;
  for (int i = 0; i < m_count; ++i) {
    const LineSlot& s = m_slots[i];
    if (const uint8_t* data = s.Data()) {
      int limit = (s.length + 1) / 2;
      for (int u = 0; u < limit && (data[2 * u] | data[2 * u + 1]); ++u) {
        out.push_back(static_cast<char>(data[2 * u]));
        out.push_back(static_cast<char>(data[2 * u + 1]));
      }
    }
    out.append("\x0D\x00\x0A\x00", 4);
    if (out.size() >= 65536 || i + 1 == m_count) {
      if (!file.Write(out.data(), out.size())) return -2;
      out.clear();
    }
  }
  return file.Commit() ? m_count : -2;
}
